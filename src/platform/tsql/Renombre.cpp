// sp_rename as the runner completes it: the layer names a table's triggers after the table and the column they keep
// typed, and SQLite renames neither with the table or the column. A trigger left under the old name stops a table
// made later under that name (the table designer's script makes Tmp_T again for its next change) from making its
// own, and a column dropped later from finding the triggers that name it.
#include "Esquema.h"
#include "Palabras.h"

using namespace Qt::StringLiterals;

namespace tsql {

namespace {

// The name a trigger of the layer takes, or an empty one when it is not the renamed object's: tsql_f_<table>_<date
// column>_i/_u, tsql_n_<table>_i/_u (or _<first column>_i/_u, added by ALTER TABLE), tsql_d_<table>_<column>.
QString NombreNuevo(const QString& disparador, const QString& viejo, const QString& nuevo, bool columna) {
    for (const QLatin1StringView prefijo : {"tsql_f_"_L1, "tsql_n_"_L1, "tsql_d_"_L1}) {
        if (!disparador.startsWith(prefijo + viejo, Qt::CaseInsensitive)) continue;
        const QString resto = disparador.mid(prefijo.size() + viejo.size());
        // A column's triggers end in the column and _i or _u (its default's in the column); a table's are all its own.
        const bool suyo = columna ? (prefijo == "tsql_d_"_L1 ? resto.isEmpty() : resto == u"_i" || resto == u"_u")
                                  : resto.isEmpty() || resto.startsWith(u'_');
        if (suyo) return prefijo + nuevo + resto;
    }
    return {};
}

}  // namespace

void Renombra(const PasoLote& paso, const Corre& corre) {
    Q_ASSERT(paso.variables.size() == 3);  // the table as it is named after the step, the old name and the new
    corre(paso, paso.sql);
    const Resultado disparadores =
        corre(PasoLote{}, u"SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = "_s +
                              LiteralSql(paso.variables[0]) + u" COLLATE NOCASE"_s);
    for (const QList<Variant>& fila : disparadores.filas) {
        const QString nombre = fila.value(0).ATexto();
        const QString nuevo = NombreNuevo(nombre, paso.variables[1], paso.variables[2], paso.valor);
        QString sql = fila.value(1).ATexto();
        const qsizetype donde = sql.indexOf(Entrecomilla(nombre));
        if (nuevo.isEmpty() || donde < 0) continue;
        sql.replace(donde, Entrecomilla(nombre).size(), Entrecomilla(nuevo));
        corre(PasoLote{}, u"DROP TRIGGER "_s + Entrecomilla(nombre));
        corre(PasoLote{}, sql);
    }
}

}  // namespace tsql
