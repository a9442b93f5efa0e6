// PavenkoSql: loads and inspects a company database from the command line, as SQL Server's sqlcmd does, through
// the program's own database layer: the server name is resolved as the programs resolve it (Servidores.ini, the
// embedded server, ODBC), so a shop's scripts load the same way into any of them.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Ado.h"
#include "ErrorEjecucion.h"
#include "GuionSql.h"
#include "SalidaSql.h"

namespace {

struct Opciones {
    QString servidor;
    QString base;
    QString usuario;
    QString clave;
    QStringList archivos;
    QString consulta;
    bool hayConsulta = false;
    bool detieneAlFallar = false;  // -b: the first failed batch ends the run, exit code 1
};

void Escribe(std::FILE* salida, const QStringList& lineas) {
    for (const QString& linea : lineas) {
        const QByteArray bytes = linea.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), salida);
    }
    std::fflush(salida);
}

// The command line as sqlcmd takes it: each option's value joined to it (-Sserver) or as the next word; -i takes
// every following word that is no option, and commas between names. The password's characters are blanked in
// the program's own arguments as soon as they are read, so the process list does not show them.
bool LeeLinea(int argc, char** argv, Opciones& o) {
    bool hayClave = false;
    for (int i = 1; i < argc; ++i) {
        const char* palabra = argv[i];
        if (palabra[0] != '-' || palabra[1] == '\0') return false;
        const char opcion = palabra[1];
        if (opcion == 'b' && palabra[2] == '\0') {
            o.detieneAlFallar = true;
            continue;
        }
        char* valor = palabra[2] != '\0' ? argv[i] + 2 : (i + 1 < argc ? argv[++i] : nullptr);
        if (!valor) return false;
        const QString texto = QString::fromLocal8Bit(valor);
        switch (opcion) {
            case 'S':
                o.servidor = texto;
                break;
            case 'd':
                o.base = texto;
                break;
            case 'U':
                o.usuario = texto;
                break;
            case 'P':
                o.clave = texto;
                hayClave = true;
                std::memset(valor, ' ', std::strlen(valor));
                break;
            case 'Q':
                o.consulta = texto;
                o.hayConsulta = true;
                break;
            case 'i':
                o.archivos << texto.split(QLatin1Char(','), Qt::SkipEmptyParts);
                while (i + 1 < argc && argv[i + 1][0] != '-')
                    o.archivos << QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts);
                break;
            default:
                return false;
        }
    }
    // Without -P the password comes from the environment, as sqlcmd takes it.
    if (!hayClave) o.clave = qEnvironmentVariable("SQLCMDPASSWORD");
    return !o.servidor.isEmpty() && (o.hayConsulta != !o.archivos.isEmpty());
}

// The connection string the programs build from @Server and @DbName, every value braced so that a password
// holding ';' stays a password.
QString Cadena(const Opciones& o) {
    auto v = [](QString valor) {
        return QLatin1Char('{') + valor.replace(u'}', QStringLiteral("}}")) + QLatin1Char('}');
    };
    return QStringLiteral("Provider=SQLOLEDB;Server=") + v(o.servidor) + QStringLiteral(";Database=") + v(o.base) +
           QStringLiteral(";UID=") + v(o.usuario) + QStringLiteral(";PWD=") + v(o.clave) + QStringLiteral(";");
}

// The messages and errors of the provider's collection, in the order the batch gave them.
QList<ErrorProveedor> Avisos(Connection& cn) {
    QList<ErrorProveedor> avisos;
    for (long i = 0; i < cn.errors().Count(); ++i) avisos << cn.errors().Item(i);
    std::stable_sort(avisos.begin(), avisos.end(),
                     [](const ErrorProveedor& a, const ErrorProveedor& b) { return a.lugar < b.lugar; });
    return avisos;
}

// A batch's row sets (the earlier ones, then ultimo when there is one), each with its count unless SET NOCOUNT ON,
// and its messages and errors among them where they came: a message as the server's tool writes it, the text alone.
void EscribeSalida(const std::vector<Resultado>& anteriores, Recordset* ultimo, const QList<ErrorProveedor>& avisos,
                   const QString& lote, bool sinCuentas) {
    const size_t conjuntos = anteriores.size() + (ultimo ? 1 : 0);
    qsizetype aviso = 0;
    size_t conjunto = 0;
    for (qsizetype lugar = 0; aviso < avisos.size() || conjunto < conjuntos; ++lugar) {
        if (aviso < avisos.size() && (avisos[aviso].lugar <= lugar || conjunto == conjuntos)) {
            const ErrorProveedor& a = avisos[aviso++];
            Escribe(stdout,
                    a.SQLState == QStringLiteral("01000") ? QStringList{a.Description} : FormateaError(a, lote));
            continue;
        }
        Recordset anterior;
        if (conjunto < anteriores.size())
            anterior.Carga(anteriores[conjunto], nullptr, {}, ado::adOpenStatic, ado::adLockReadOnly);
        const QStringList tabla = FormateaResultado(conjunto < anteriores.size() ? anterior : *ultimo);
        ++conjunto;
        Escribe(stdout, tabla);
        if (!sinCuentas) Escribe(stdout, {QString(), QStringLiteral("(%1 rows affected)").arg(tabla.size() - 2)});
    }
}

// The errors of a failure, with the row sets and messages the batch gave before and among them; the run-time
// error when the collection holds none.
void EscribeErrores(Connection& cn, const ErrorEjecucion& e, const QString& lote, bool sinCuentas) {
    if (cn.errors().Count() == 0)
        Escribe(stdout, FormateaError({e.Number(), e.Description(), e.Source(), {}, e.Number()}, lote));
    else
        EscribeSalida(cn.ConjuntosDelFallo(), nullptr, Avisos(cn), lote, sinCuentas);
}

// Runs one batch and writes what it gives; false when it failed. Under SET NOCOUNT ON no count is written.
bool EjecutaLote(Connection& cn, const QString& lote, bool& sinCuentas) {
    static const QRegularExpression nocount(QStringLiteral("\\bSET\\s+NOCOUNT\\s+(ON|OFF)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch& m : nocount.globalMatch(lote))
        sinCuentas = m.captured(1).compare(QStringLiteral("ON"), Qt::CaseInsensitive) == 0;
    Recordset rs;
    long afectados = -1;
    try {
        cn.Execute(lote, &afectados, -1, &rs);
    } catch (const ErrorEjecucion& e) {
        EscribeErrores(cn, e, lote, sinCuentas);
        return false;
    }
    if (rs.State() == ado::adStateOpen) {
        EscribeSalida(rs.ConjuntosAnteriores(), &rs, Avisos(cn), lote, sinCuentas);
        return true;
    }
    EscribeSalida({}, nullptr, Avisos(cn), lote, sinCuentas);
    if (afectados >= 0) Escribe(stdout, {QString(), QStringLiteral("(%1 rows affected)").arg(afectados)});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before Qt sees it, so that the password is blanked at once.
    Opciones o;
    const bool entendida = LeeLinea(argc, argv, o);
    int argcQt = 1;
    char* argvQt[] = {argv[0], nullptr};
    QCoreApplication app(argcQt, argvQt);
    QCoreApplication::setApplicationName(QStringLiteral("PavenkoSql"));
    if (!entendida) {
        Escribe(stderr, {QStringLiteral("Uso: PavenkoSql -S <servidor> -d <base> [-U <usuario> -P <clave>] "
                                        "(-i <archivo>... | -Q \"<consulta>\") [-b]"),
                         QStringLiteral("  sin -P, la clave de la variable SQLCMDPASSWORD")});
        return 1;
    }

    // One connection for the whole run.
    Connection cn;
    try {
        cn.Open(Cadena(o));
    } catch (const ErrorEjecucion& e) {
        EscribeErrores(cn, e, {}, false);
        return 1;
    }

    // Each script in turn, its batches in order; a failed batch stops the run only under -b.
    bool sinCuentas = false;
    const QStringList entradas = o.hayConsulta ? QStringList{QString()} : o.archivos;
    for (const QString& archivo : entradas) {
        QList<Lote> lotes{Lote{o.consulta, 1, 1}};
        if (!o.hayConsulta) {
            QFile f(archivo);
            if (!f.open(QIODevice::ReadOnly)) {
                Escribe(stderr, {QStringLiteral("PavenkoSql: '%1': Invalid filename.").arg(archivo)});
                return 1;
            }
            lotes = DivideEnLotes(DecodificaGuion(f.readAll()));
        }
        for (const Lote& lote : lotes)
            for (int vez = 0; vez < lote.veces; ++vez)
                if (!EjecutaLote(cn, lote.texto, sinCuentas) && o.detieneAlFallar) return 1;
    }
    return 0;
}
