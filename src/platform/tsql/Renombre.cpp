// sp_rename as the runner completes it: the layer names a table's triggers after the table and the column they keep
// typed, and its indexes after the table, and SQLite renames none of them with the table or the column. A trigger
// left under the old name stops a table made later under that name (the table designer's script makes Tmp_T again
// for its next change) from making its own, and a column dropped later from finding the triggers that name it; an
// index so left is not found by DROP INDEX.
#include "Esquema.h"
#include "Palabras.h"

using namespace Qt::StringLiterals;

namespace tsql {

namespace {

// The name a trigger of the layer takes, or an empty one when it is not the renamed object's: tsql_f_<table>_<date
// column>_i/_u, tsql_n_<table>_i/_u (or _<first column>_i/_u, added by ALTER TABLE), tsql_d_<table>_<column>, each
// part with its '_' doubled, or not in a file made before they were.
QString NombreNuevo(const QString& disparador, const PasoLote& paso) {
    const QString& tabla = paso.variables[0];
    const bool columna = paso.valor;
    for (const bool doblados : {true, false}) {
        auto parte = [doblados](const QString& n) { return doblados ? ParteDeDisparador(n) : n; };
        const QString viejo = columna ? parte(tabla) + u'_' + parte(paso.variables[1]) : parte(paso.variables[1]);
        const QString nuevo = columna ? parte(tabla) + u'_' + parte(paso.variables[2]) : parte(paso.variables[2]);
        for (const QLatin1StringView prefijo : {"tsql_f_"_L1, "tsql_n_"_L1, "tsql_d_"_L1}) {
            if (!disparador.startsWith(prefijo + viejo, Qt::CaseInsensitive)) continue;
            const QString resto = disparador.mid(prefijo.size() + viejo.size());
            // A column's triggers end in the column and _i or _u (its default's in the column); a table's are all
            // its own.
            const bool suyo = columna ? (prefijo == "tsql_d_"_L1 ? resto.isEmpty() : resto == u"_i" || resto == u"_u")
                                      : resto.isEmpty() || resto.startsWith(u'_');
            if (suyo) return prefijo + nuevo + resto;
        }
    }
    return {};
}

// The name an index takes: the server's index names are the table's own, kept here as "table.index".
QString NombreDeIndice(const QString& indice, const QString& viejo, const QString& nuevo) {
    if (!indice.startsWith(viejo + u'.', Qt::CaseInsensitive)) return {};
    return nuevo + indice.mid(viejo.size());
}

// A trigger or an index of the renamed table (fila: its type, name and text) made again under its new name, when
// the rename changes it.
void RenombraObjeto(const PasoLote& paso, const QList<Variant>& fila, const Corre& corre) {
    const QString clase = fila.value(0).ATexto(), nombre = fila.value(1).ATexto();
    const QString nuevo = clase == u"trigger" ? NombreNuevo(nombre, paso)
                          : paso.valor        ? QString()
                                              : NombreDeIndice(nombre, paso.variables[1], paso.variables[2]);
    QString sql = fila.value(2).ATexto();
    const qsizetype donde = sql.indexOf(Entrecomilla(nombre));
    if (nuevo.isEmpty() || donde < 0) return;
    sql.replace(donde, Entrecomilla(nombre).size(), Entrecomilla(nuevo));
    corre(PasoLote{}, u"DROP "_s + clase.toUpper() + u' ' + Entrecomilla(nombre));
    corre(PasoLote{}, sql);
}

}  // namespace

void Renombra(const PasoLote& paso, const Corre& corre) {
    Q_ASSERT(paso.variables.size() == 3);  // the table as it is named after the step, the old name and the new
    corre(paso, paso.sql);
    const Resultado objetos = corre(PasoLote{},
                                    u"SELECT type, name, sql FROM sqlite_master WHERE type IN "
                                    u"('trigger', 'index') AND sql IS NOT NULL AND tbl_name = "_s +
                                        LiteralSql(paso.variables[0]) + u" COLLATE NOCASE"_s);
    for (const QList<Variant>& fila : objetos.filas) RenombraObjeto(paso, fila, corre);
}

}  // namespace tsql
