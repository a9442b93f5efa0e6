// The server's catalogue views over the file's own catalogue: sysobjects, sys.objects, sys.tables, sys.views,
// INFORMATION_SCHEMA.TABLES and COLUMNS, each written where a FROM names it as a subquery over sqlite_master (and
// pragma_table_info for the columns), so nothing is kept in the user's file. The objects are the file's tables and
// views, without SQLite's own; temporary tables are not listed, as the server keeps them in tempdb. An object's
// number is tsql_id_objeto(name), the number OBJECT_ID gives.
#include "Traductor.h"

using namespace Qt::StringLiterals;

namespace tsql {

namespace {

struct VistaDeCatalogo {
    const char* esquema;  // "sys", "information_schema", or "" for sysobjects, also under dbo
    const char* nombre;
    const char* sql;
};

#define TSQL_OBJETOS "FROM sqlite_master WHERE type IN ('table', 'view') AND substr(name, 1, 7) <> 'sqlite_'"
#define TSQL_TIPO "CASE type WHEN 'view' THEN 'V ' ELSE 'U ' END COLLATE SQLSERVER"
#define TSQL_OBJETO                                                                                                    \
    "SELECT tsql_id_objeto(name) AS object_id, name COLLATE SQLSERVER AS name, NULL AS principal_id, 1 AS schema_id, " \
    "0 AS parent_object_id, " TSQL_TIPO                                                                                \
    " AS type, CASE type WHEN 'view' THEN 'VIEW' ELSE 'USER_TABLE' END COLLATE "                                       \
    "SQLSERVER AS type_desc, 0 AS is_ms_shipped " TSQL_OBJETOS

const VistaDeCatalogo kVistas[] = {
    {"", "sysobjects",
     "SELECT tsql_id_objeto(name) AS id, name COLLATE SQLSERVER AS name, " TSQL_TIPO " AS xtype, 1 AS uid, 0 AS "
     "parent_obj, " TSQL_TIPO " AS type " TSQL_OBJETOS},
    {"sys", "objects", TSQL_OBJETO},
    {"sys", "tables", TSQL_OBJETO " AND type = 'table'"},
    {"sys", "views", TSQL_OBJETO " AND type = 'view'"},
    {"information_schema", "tables",
     "SELECT tsql_db_name() COLLATE SQLSERVER AS TABLE_CATALOG, 'dbo' COLLATE SQLSERVER AS TABLE_SCHEMA, name COLLATE "
     "SQLSERVER AS TABLE_NAME, CASE type WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END COLLATE SQLSERVER AS "
     "TABLE_TYPE " TSQL_OBJETOS},
    // The declared type as the translator kept it: its name is DATA_TYPE (SQLite's INTEGER of an IDENTITY key is
    // int), its length CHARACTER_MAXIMUM_LENGTH (max is -1, text and ntext the server's fixed ones).
    {"information_schema", "columns",
     "SELECT tsql_db_name() COLLATE SQLSERVER AS TABLE_CATALOG, 'dbo' COLLATE SQLSERVER AS TABLE_SCHEMA, t COLLATE "
     "SQLSERVER AS TABLE_NAME, name COLLATE SQLSERVER AS COLUMN_NAME, cid + 1 AS ORDINAL_POSITION, dflt_value AS "
     "COLUMN_DEFAULT, CASE WHEN \"notnull\" OR pk THEN 'NO' ELSE 'YES' END COLLATE SQLSERVER AS IS_NULLABLE, CASE "
     "tipo WHEN 'integer' THEN 'int' ELSE tipo END COLLATE SQLSERVER AS DATA_TYPE, CASE WHEN tipo IN ('char', "
     "'varchar', 'nchar', 'nvarchar', 'binary', 'varbinary') THEN CASE WHEN largo IS NULL THEN 1 WHEN lower(largo) "
     "LIKE 'max%' THEN -1 ELSE CAST(largo AS INTEGER) END WHEN tipo IN ('text', 'image') THEN 2147483647 WHEN tipo = "
     "'ntext' THEN 1073741823 END AS CHARACTER_MAXIMUM_LENGTH FROM (SELECT m.name AS t, c.cid, c.name, "
     "c.dflt_value, c.\"notnull\", c.pk, lower(substr(trim(c.type), 1, min(instr(trim(c.type) || '(', '('), "
     "instr(trim(c.type) || ' ', ' ')) - 1)) AS tipo, CASE WHEN instr(c.type, '(') > 0 THEN trim(substr(c.type, "
     "instr(c.type, '(') + 1)) END AS largo FROM sqlite_master m, pragma_table_info(m.name) c WHERE m.type IN "
     "('table', 'view') AND substr(m.name, 1, 7) <> 'sqlite_')"},
};

#undef TSQL_OBJETOS
#undef TSQL_TIPO
#undef TSQL_OBJETO

}  // namespace

// A catalogue view named at k in a FROM or JOIN ("sysobjects", "dbo.sysobjects", "sys.objects",
// "INFORMATION_SCHEMA.COLUMNS"): written as its subquery, under its own name unless an alias follows. k moves to
// the view's name; false when k names none.
bool Traductor::TraduceCatalogo(qsizetype& k) {
    qsizetype nombre = k, inicio = k;
    QLatin1StringView esquema;
    if ((Es(k, "sys"_L1) || Es(k, "INFORMATION_SCHEMA"_L1)) && EsSimbolo(Sig(k + 1), u".")) {
        esquema = Es(k, "sys"_L1) ? "sys"_L1 : "information_schema"_L1;
        nombre = Sig(Sig(k + 1) + 1);
    } else if (EsSimbolo(Ant(k), u".") && EsEsquemaDbo(Ant(Ant(k)))) {
        inicio = Ant(Ant(k));
    }
    const qsizetype antes = Ant(inicio);
    if (!(Es(antes, "FROM"_L1) || Es(antes, "JOIN"_L1) || (EsSimbolo(antes, u",") && niveles_.back().enFrom)) ||
        nombre >= hasta_ || Tok(nombre).clase == Clase::Simbolo || EsSimbolo(Sig(nombre + 1), u".") ||
        EsSimbolo(Sig(nombre + 1), u"("))
        return false;
    const QString plano = NombrePlano(Texto(nombre));
    for (const VistaDeCatalogo& v : kVistas) {
        if (esquema != QLatin1StringView(v.esquema) || plano.compare(QLatin1StringView(v.nombre), Qt::CaseInsensitive))
            continue;
        CopiaHasta(InicioDe(k));
        salida_ += u'(' + QLatin1StringView(v.sql) + u')';
        const qsizetype sigue = Sig(nombre + 1);
        if (!Es(sigue, "AS"_L1) && !EsNombre(sigue)) salida_ += u' ' + plano;
        copiaDesde_ = FinDe(nombre);
        k = nombre;
        return true;
    }
    return false;
}

}  // namespace tsql
