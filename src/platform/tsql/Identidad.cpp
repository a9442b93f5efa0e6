// IDENTITY columns as INSERT meets them: explicit values only under SET IDENTITY_INSERT, and an INSERT without a
// column list giving values for every column but the IDENTITY one, as on the server.
#include <QFileInfo>

#include "ErrorEjecucion.h"
#include "Esquema.h"
#include "Palabras.h"
#include "Tokens.h"

using namespace Qt::StringLiterals;

namespace tsql {

namespace {

[[noreturn]] void Falla(long nativo, const QString& texto) {
    throw ErrorMotor({{Err::ErrorSentencia, texto, QString(), QStringLiteral("42000"), nativo}});
}

// What INSERT needs of a table, read once until the schema changes: SQLite's AUTOINCREMENT key is the IDENTITY.
// The extension reads it from the schema the connection holds, opening no transaction. Kept also under the name as
// written, found so without lowering it for every INSERT.
SesionTSql::Tabla LeeTabla(const QString& tabla, SesionTSql& sesion, const Corre& corre) {
    if (auto it = sesion.tablas.constFind(tabla); it != sesion.tablas.constEnd()) return *it;
    const QString clave = tabla.toLower();
    if (auto it = sesion.tablas.constFind(clave); it != sesion.tablas.constEnd()) {
        const SesionTSql::Tabla leida = *it;
        return *sesion.tablas.insert(tabla, leida);
    }
    SesionTSql::Tabla t;
    const Variant v = corre(PasoLote{}, u"SELECT tsql_tabla("_s + LiteralSql(tabla) + u')').filas.value(0).value(0);
    if (!v.EsNull() && !v.EsEmpty()) {
        t.existe = true;
        QStringList lineas = v.ATexto().split(u'\n');
        t.identidad = lineas.takeFirst();
        for (const QString& linea : lineas) {
            t.columnas << linea.section(u'\t', 0, 0);
            t.tipos << (t.columnas.back() == t.identidad ? QString() : TipoConvertido(linea.section(u'\t', 1)));
        }
    }
    sesion.tablas.insert(clave, t);
    return *sesion.tablas.insert(tabla, t);
}

}  // namespace

const SesionTSql::Tabla& TablaDeInsercion(const QString& tabla, SesionTSql& sesion, const Corre& corre) {
    // The table of the last INSERT, found without hashing its name, as rows go into one table after another.
    if (!sesion.ultimaTabla.isNull() && tabla == sesion.ultimaTabla) return sesion.datosUltimaTabla;
    sesion.datosUltimaTabla = LeeTabla(tabla, sesion, corre);
    sesion.ultimaTabla = tabla;
    return sesion.datosUltimaTabla;
}

QString LiteralSql(const QString& texto) {
    return u'\'' + QString(texto).replace(u"'"_s, u"''"_s) + u'\'';
}

QString NombreDeBase(const Corre& corre) {
    const Resultado r = corre(PasoLote{}, u"PRAGMA database_list"_s);
    for (const QList<Variant>& f : r.filas)
        if (f.size() > 2 && f[1].ATexto() == u"main" && !f[2].ATexto().isEmpty())
            return QFileInfo(f[2].ATexto()).completeBaseName();
    return u"master"_s;
}

QString PreparaInsercion(const PasoLote& paso, const QString& sql, SesionTSql& sesion, const Corre& corre) {
    if (paso.tabla.isEmpty()) return sql;
    const SesionTSql::Tabla& t = TablaDeInsercion(paso.tabla, sesion, corre);
    if (t.identidad.isEmpty()) return sql;
    const bool explicita = sesion.identidadExplicita.compare(paso.tabla, Qt::CaseInsensitive) == 0;
    if (!paso.columnas.isEmpty()) {
        if (!explicita && paso.columnas.contains(t.identidad, Qt::CaseInsensitive))
            Falla(544, QStringLiteral("Cannot insert explicit value for identity column in table '%1' when "
                                      "IDENTITY_INSERT is set to OFF.")
                           .arg(paso.tabla));
        return sql;
    }
    if (explicita)
        Falla(8101, QStringLiteral("An explicit value for the identity column in table '%1' can only be specified "
                                   "when a column list is used and IDENTITY_INSERT is ON.")
                        .arg(paso.tabla));
    // The list goes where the source starts, there being none; DEFAULT VALUES takes none.
    const std::vector<Token> tokens = Tokeniza(sql, false);
    const qsizetype fuente = InicioDeFuente(sql, tokens);
    if (fuente < 0 || IgualPalabra(TextoEn(sql, tokens, fuente), "DEFAULT"_L1)) return sql;
    const qsizetype lugar = tokens[size_t(fuente)].ini;
    QStringList columnas;
    for (const QString& c : t.columnas)
        if (c != t.identidad) columnas << Entrecomilla(c);
    return sql.left(lugar) + u'(' + columnas.join(u", "_s) + u") "_s + sql.mid(lugar);
}

void FijaIdentidadExplicita(const PasoLote& paso, SesionTSql& sesion, const Corre& corre) {
    Q_ASSERT(paso.variables.size() == 2);  // IDENTITY_INSERT and its table
    const QString tabla = paso.variables[1];
    if (!paso.valor) {
        if (sesion.identidadExplicita.compare(tabla, Qt::CaseInsensitive) == 0) sesion.identidadExplicita.clear();
        return;
    }
    const SesionTSql::Tabla& t = TablaDeInsercion(tabla, sesion, corre);
    if (!t.existe) Falla(208, QStringLiteral("Invalid object name '%1'.").arg(tabla));
    if (t.identidad.isEmpty())
        Falla(
            8106,
            QStringLiteral("Table '%1' does not have the identity property. Cannot perform SET operation.").arg(tabla));
    if (!sesion.identidadExplicita.isEmpty() && sesion.identidadExplicita.compare(tabla, Qt::CaseInsensitive) != 0)
        Falla(8107, QStringLiteral("IDENTITY_INSERT is already ON for table '%1.dbo.%2'. Cannot perform SET operation "
                                   "for table '%3'.")
                        .arg(NombreDeBase(corre), sesion.identidadExplicita, tabla));
    sesion.identidadExplicita = tabla;
}

}  // namespace tsql
