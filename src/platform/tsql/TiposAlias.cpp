// Alias types (sp_addtype, CREATE TYPE ... FROM): kept in the database's own table tsql_tipos, and written as
// their base type, with its NOT NULL, into the statements that declare columns of them.
#include <algorithm>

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

bool HayTablaDeTipos(const Corre& corre) {
    return !corre(PasoLote{}, u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'tsql_tipos'"_s)
                .filas.isEmpty();
}

// The column a type stands in, counted from 1 as the server counts it: the commas before it in the column list.
int Columna(const QString& sql, qsizetype en) {
    int nivel = 0, columna = 1;
    for (const Token& t : Tokeniza(sql, false)) {
        if (t.ini >= en) break;
        if (t.clase != Clase::Simbolo) continue;
        const QChar c = sql[t.ini];
        if (c == u'(') ++nivel;
        if (c == u')') --nivel;
        if (c == u',' && nivel == 1) ++columna;
    }
    return columna;
}

}  // namespace

void CreaTipoAlias(const PasoLote& paso, const Corre& corre) {
    Q_ASSERT(paso.variables.size() == 1 || paso.variables.size() == 2);  // the name, and the base type to make it
    const QString nombre = paso.variables[0];
    if (paso.variables.size() == 1) {
        const bool hay =
            HayTablaDeTipos(corre) &&
            !corre(PasoLote{}, u"SELECT 1 FROM tsql_tipos WHERE nombre = "_s + LiteralSql(nombre)).filas.isEmpty();
        if (!hay && !paso.valor)
            Falla(218, QStringLiteral("Cannot find the type '%1', because it does not exist or you do not have "
                                      "permission.")
                           .arg(nombre));
        if (hay) corre(paso, u"DELETE FROM tsql_tipos WHERE nombre = "_s + LiteralSql(nombre));
        return;
    }
    const QString base = paso.variables[1].simplified();
    if (!EsTipoDelServidor(base.section(u'(', 0, 0).trimmed()))
        Falla(243, QStringLiteral("Type %1 is not a defined system type.").arg(base));
    corre(paso,
          u"CREATE TABLE IF NOT EXISTS tsql_tipos (nombre TEXT PRIMARY KEY COLLATE NOCASE, base TEXT NOT NULL, "
          u"nulo INTEGER NOT NULL)"_s);
    if (!corre(PasoLote{}, u"SELECT 1 FROM tsql_tipos WHERE nombre = "_s + LiteralSql(nombre)).filas.isEmpty())
        Falla(219,
              QStringLiteral("The type '%1' already exists, or you do not have permission to create it.").arg(nombre));
    corre(paso, u"INSERT INTO tsql_tipos VALUES ("_s + LiteralSql(nombre) + u", "_s + LiteralSql(base) + u", "_s +
                    (paso.valor ? u"0"_s : u"1"_s) + u')');
}

QString ConTiposAlias(const PasoLote& paso, const Corre& corre) {
    const bool hayTabla = HayTablaDeTipos(corre);
    QList<PasoLote::TipoDeAlias> alias = paso.alias;
    // From the end, so that each place still holds when the one after it is written.
    std::sort(alias.begin(), alias.end(), [](const auto& a, const auto& b) { return a.inicio > b.inicio; });
    QString sql = paso.sql;
    for (const PasoLote::TipoDeAlias& a : alias) {
        QString base;
        bool noNulo = false;
        // sysname is the server's own alias type.
        if (a.nombre.compare(u"sysname", Qt::CaseInsensitive) == 0) base = u"nvarchar(128)"_s, noNulo = true;
        if (base.isEmpty() && hayTabla) {
            const Resultado r =
                corre(PasoLote{}, u"SELECT base, nulo FROM tsql_tipos WHERE nombre = "_s + LiteralSql(a.nombre));
            if (!r.filas.isEmpty())
                base = r.filas.front().value(0).ATexto(), noNulo = r.filas.front().value(1).ALargo() == 0;
        }
        if (base.isEmpty())
            Falla(2715, QStringLiteral("Column, parameter, or variable #%1: Cannot find data type %2.")
                            .arg(Columna(paso.sql, a.inicio))
                            .arg(a.nombre));
        sql.replace(a.inicio, a.largo, base + (noNulo && !a.nulidadEscrita ? u" NOT NULL"_s : QString()));
    }
    return sql;
}

}  // namespace tsql
