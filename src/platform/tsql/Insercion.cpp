// An INSERT's values as its table's date, integer and decimal columns keep them. The runner writes the conversion
// into the statement, so that a table needs no trigger after INSERT, whose statement journal and trigger program
// would cost every single-row INSERT; values bound apart that are so already (a number that fits, a date in its
// stored form) are bound as they are, and the kept statement runs unconverted.
#include <algorithm>
#include <memory>

#include "Esquema.h"
#include "Fecha.h"
#include "Palabras.h"
#include "Tipos.h"
#include "Tokens.h"

using namespace Qt::StringLiterals;

namespace tsql {

// How an INSERT with parameters converts its values.
struct ConversionDeInsercion {
    // A parameter of the VALUES row going into a typed column.
    struct Marca {
        size_t parametro = 0;
        enum class Familia { Fecha, Dia, Numero } familia = Familia::Numero;
        sqlext::TipoDeColumna numero;
    };
    // Every value of the one VALUES row going into a typed column is a parameter (marcas) or NULL: when each
    // parameter's value is as its column keeps it, the text runs as it is.
    bool directa = false;
    std::vector<Marca> marcas;
    QStringList tipos;      // the type each value of the source converts to, empty for none
    QString sqlParametros;  // the text with parameters, its values converted
};

namespace {

using Conversion = ConversionDeInsercion;

// A value converted to its column's type.
QString Convertido(QStringView valor, const QString& tipo) {
    QString texto = u"tsql_columna("_s;
    texto += valor;
    return texto + u", '"_s + tipo + u"')"_s;
}

// The rows of VALUES, each value whose column is typed converted; the source as it is when its rows do not give
// one value a column. Each value converted, with its type, to convertidos; the count of rows to filas.
QString ConvierteFilas(const QString& sql, const std::vector<Token>& t, size_t desde, const QStringList& tipos,
                       std::vector<std::pair<QString, QString>>* convertidos = nullptr, int* filas = nullptr) {
    QString salida = sql.left(t[desde].ini);
    qsizetype copiado = t[desde].ini;
    int nivel = 0;
    qsizetype columna = 0, inicioValor = -1;
    auto sinConvertir = [&] {
        if (convertidos) convertidos->clear();
        if (filas) *filas = 0;
        return sql;
    };
    for (size_t i = desde; i < t.size(); ++i) {
        if (t[i].clase != Clase::Simbolo) continue;
        const QChar c = sql[t[i].ini];
        if (c == u'(' && ++nivel == 1) {
            columna = 0, inicioValor = t[i].ini + 1;
        } else if ((c == u',' && nivel == 1) || (c == u')' && nivel-- == 1)) {
            if (columna >= tipos.size()) return sinConvertir();
            const QStringView valor = QStringView(sql).mid(inicioValor, t[i].ini - inicioValor);
            const QStringView limpio = valor.trimmed();
            salida += QStringView(sql).mid(copiado, inicioValor - copiado);
            if (tipos[columna].isEmpty() || IgualPalabra(limpio, "NULL"_L1) || IgualPalabra(limpio, "DEFAULT"_L1)) {
                salida += valor;
            } else {
                salida += Convertido(valor, tipos[columna]);
                if (convertidos) convertidos->push_back({limpio.toString(), tipos[columna]});
            }
            copiado = t[i].ini;
            ++columna, inicioValor = t[i].ini + 1;
            if (c == u')' && columna != tipos.size()) return sinConvertir();
            if (c == u')' && filas) ++*filas;
        }
    }
    salida += QStringView(sql).mid(copiado);
    return salida;
}

// A SELECT as the source: its columns named in a common table expression, and converted as they are read from it.
QString ConvierteConsulta(const QString& sql, qsizetype inicio, const QStringList& tipos) {
    QStringList nombres, valores;
    for (qsizetype i = 0; i < tipos.size(); ++i) {
        const QString nombre = u"\"tsql_"_s + QString::number(i + 1) + u'"';
        nombres << nombre;
        valores << (tipos[i].isEmpty() ? nombre : Convertido(nombre, tipos[i]));
    }
    return sql.left(inicio) + u"WITH \"tsql_fuente\" ("_s + nombres.join(u", "_s) + u") AS ("_s + sql.mid(inicio) +
           u") SELECT "_s + valores.join(u", "_s) + u" FROM \"tsql_fuente\""_s;
}

// The text with its values converted to the types of the columns they go into.
QString ConvierteTexto(const QString& sql, const QStringList& tipos) {
    const std::vector<Token> t = Tokeniza(sql, false);
    const qsizetype inicio = InicioDeFuente(sql, t);
    if (inicio < 0) return sql;
    const QStringView primera = TextoEn(sql, t, inicio);
    if (IgualPalabra(primera, "VALUES"_L1)) return ConvierteFilas(sql, t, size_t(inicio), tipos);
    if (IgualPalabra(primera, "DEFAULT"_L1)) return sql;
    return ConvierteConsulta(sql, t[size_t(inicio)].ini, tipos);
}

// The types of the columns an INSERT's values go into: those it names, or all but the IDENTITY one.
QStringList TiposDeDestino(const PasoLote& p, const SesionTSql::Tabla& t) {
    QStringList tipos;
    if (p.columnas.isEmpty()) {
        for (qsizetype i = 0; i < t.columnas.size(); ++i)
            if (t.columnas[i] != t.identidad) tipos << t.tipos[i];
        return tipos;
    }
    for (const QString& columna : p.columnas) {
        QString tipo;
        for (qsizetype i = 0; i < t.columnas.size(); ++i)
            if (t.columnas[i].compare(columna, Qt::CaseInsensitive) == 0) tipo = t.tipos[i];
        tipos << tipo;
    }
    return tipos;
}

// A parameter's number when the value is one alone ("?3" gives 2), else -1.
qsizetype Parametro(QStringView valor) {
    valor = valor.trimmed();
    if (valor.size() < 2 || valor[0] != u'?') return -1;
    bool ok = false;
    const qsizetype n = valor.mid(1).toLongLong(&ok);
    return ok && n > 0 ? n - 1 : -1;
}

// The text with parameters converted, and which values of its one VALUES row are parameters that may go in
// unconverted.
void LeeMarcas(const QString& sqlParametros, Conversion& c) {
    const std::vector<Token> t = Tokeniza(sqlParametros, false);
    const qsizetype inicio = InicioDeFuente(sqlParametros, t);
    if (inicio < 0 || !IgualPalabra(TextoEn(sqlParametros, t, inicio), "VALUES"_L1)) {
        c.sqlParametros = ConvierteTexto(sqlParametros, c.tipos);
        return;
    }
    std::vector<std::pair<QString, QString>> convertidos;
    int filas = 0;
    c.sqlParametros = ConvierteFilas(sqlParametros, t, size_t(inicio), c.tipos, &convertidos, &filas);
    // A row of several, or a value that is neither a parameter nor NULL, is converted by SQLite every time.
    if (filas != 1) return;
    for (const auto& [valor, tipo] : convertidos) {
        const qsizetype parametro = Parametro(valor);
        if (parametro < 0) return;
        const QByteArray latin = tipo.toLatin1();
        Conversion::Marca m;
        m.parametro = size_t(parametro);
        m.familia = !sqlext::EsTipoFecha(latin.constData())     ? Conversion::Marca::Familia::Numero
                    : sqlext::TipoEs(latin.constData(), "date") ? Conversion::Marca::Familia::Dia
                                                                : Conversion::Marca::Familia::Fecha;
        m.numero = sqlext::LeeTipoDeColumna(latin.constData());
        c.marcas.push_back(m);
    }
    c.directa = true;
}

// Whether a parameter's value goes into its column as it is, as tsql_columna would leave it.
bool ComoLaColumna(const ParametroTSql& p, const Conversion::Marca& m) {
    if (m.familia != Conversion::Marca::Familia::Numero) {
        if (p.clase != ParametroTSql::Clase::Texto || p.texto.size() != 23) return false;
        char texto[23];
        for (qsizetype i = 0; i < 23; ++i) texto[i] = p.texto[i].unicode() < 128 ? char(p.texto[i].unicode()) : '?';
        return sqlext::EsCanonica(texto, 23) &&
               (m.familia == Conversion::Marca::Familia::Fecha || QStringView(p.texto).mid(11) == u"00:00:00.000");
    }
    if (m.numero.familia == sqlext::TipoDeColumna::Familia::Otra) return true;
    switch (p.clase) {
        case ParametroTSql::Clase::Entero:
            return !sqlext::NumeroFueraDeTipo(m.numero, SQLITE_INTEGER, p.entero, double(p.entero));
        case ParametroTSql::Clase::Real:
            return !sqlext::NumeroFueraDeTipo(m.numero, SQLITE_FLOAT, 0, p.real);
        case ParametroTSql::Clase::Texto:
            break;
    }
    return false;
}

// The conversion of an INSERT with parameters, read on its first run until the schema changes.
std::shared_ptr<const Conversion> ConversionDe(const PasoLote& p, SesionTSql& sesion, const Corre& corre) {
    if (sesion.ultimaConversion && p.sqlParametros == sesion.ultimaInsercion) return sesion.ultimaConversion;
    auto it = sesion.conversiones.constFind(p.sqlParametros);
    if (it == sesion.conversiones.constEnd()) {
        auto c = std::make_shared<Conversion>();
        c->tipos = TiposDeDestino(p, TablaDeInsercion(p.tabla, sesion, corre));
        if (!std::all_of(c->tipos.cbegin(), c->tipos.cend(), [](const QString& t) { return t.isEmpty(); })) {
            LeeMarcas(p.sqlParametros, *c);
        } else {
            c->directa = true;
        }
        // Texts the system builds with their values written in have a shape each: the oldest go.
        if (sesion.conversiones.size() >= 256) sesion.conversiones.clear();
        it = sesion.conversiones.insert(p.sqlParametros, std::move(c));
    }
    sesion.ultimaInsercion = p.sqlParametros, sesion.ultimaConversion = *it;
    return *it;
}

}  // namespace

qsizetype InicioDeFuente(const QString& sql, const std::vector<Token>& t) {
    int nivel = 0;
    size_t i = 0;
    auto sig = [&](size_t j) {
        while (j < t.size() && (t[j].clase == Clase::Blanco || t[j].clase == Clase::Comentario)) ++j;
        return j;
    };
    auto es = [&](size_t j, QLatin1StringView w) {
        return j < t.size() && t[j].clase == Clase::Palabra && IgualPalabra(TextoEn(sql, t, qsizetype(j)), w);
    };
    auto simbolo = [&](size_t j, char16_t c) {
        return j < t.size() && t[j].clase == Clase::Simbolo && sql[t[j].ini] == c;
    };
    for (; i < t.size() && !(nivel == 0 && es(i, "INSERT"_L1)); ++i) {
        if (simbolo(i, u'(')) ++nivel;
        if (simbolo(i, u')')) --nivel;
    }
    i = sig(i + 1);
    if (es(i, "INTO"_L1)) i = sig(i + 1);
    if (i >= t.size()) return -1;
    for (i = sig(i + 1); simbolo(i, u'.'); i = sig(sig(i + 1) + 1)) {
    }
    // A column list, not a source in parentheses: (SELECT ...).
    if (simbolo(i, u'(') && !es(sig(i + 1), "SELECT"_L1) && !es(sig(i + 1), "WITH"_L1)) {
        for (nivel = 0; i < t.size(); ++i) {
            if (simbolo(i, u'(')) ++nivel;
            if (simbolo(i, u')') && --nivel == 0) break;
        }
        i = sig(i + 1);
    }
    return i < t.size() ? qsizetype(i) : -1;
}

QString TipoConvertido(const QString& declarado) {
    const QString tipo = declarado.trimmed().toLower();
    const QString palabra = tipo.section(u'(', 0, 0).section(u' ', 0, 0);
    if (EsTipoFecha(palabra)) return palabra;
    if (EsTipoExacto(palabra)) return QString(tipo).remove(u' ');
    return {};
}

const PasoLote& ConvierteInsercion(const PasoLote& p, const std::vector<ParametroTSql>& parametros, SesionTSql& sesion,
                                   const Corre& corre, PasoLote& convertido) {
    if (p.tabla.isEmpty()) return p;
    if (!p.sqlParametros.isEmpty()) {
        const std::shared_ptr<const Conversion> c = ConversionDe(p, sesion, corre);
        if (c->directa && std::all_of(c->marcas.cbegin(), c->marcas.cend(), [&](const Conversion::Marca& m) {
                return m.parametro < parametros.size() && ComoLaColumna(parametros[m.parametro], m);
            }))
            return p;
        convertido = p;
        convertido.sqlParametros = c->sqlParametros;
        convertido.sql = ConvierteTexto(p.sql, c->tipos);
        return convertido;
    }
    const SesionTSql::Tabla& t = TablaDeInsercion(p.tabla, sesion, corre);
    if (std::all_of(t.tipos.cbegin(), t.tipos.cend(), [](const QString& tipo) { return tipo.isEmpty(); })) return p;
    convertido = p;
    convertido.sql = ConvierteTexto(p.sql, TiposDeDestino(p, t));
    return convertido;
}

}  // namespace tsql
