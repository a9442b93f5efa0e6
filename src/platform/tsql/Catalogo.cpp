// The server's catalogue views over the file's own catalogue: sysobjects, sys.objects, sys.schemas, sys.tables,
// sys.views, sys.columns, sys.indexes, sysindexes, the constraints' views (sys.foreign_keys, sys.check_constraints,
// sys.default_constraints, sys.key_constraints), INFORMATION_SCHEMA.TABLES and COLUMNS, each written where a FROM
// names it as a subquery over sqlite_master (and pragma_table_xinfo for the columns), so nothing is kept in the user's
// file. The objects are the file's tables and views, without SQLite's own and the layer's (tsql_tipos, the alias
// types), and the constraints their tables' texts name (tsql_restricciones); temporary tables are not listed, as the
// server keeps them in tempdb. An object's number is tsql_id_objeto(name), the number OBJECT_ID gives.
#include "Traductor.h"

using namespace Qt::StringLiterals;

namespace tsql {

namespace {

struct VistaDeCatalogo {
    const char* esquema;  // "sys", "information_schema", or "" for sysobjects, also under dbo
    const char* nombre;
    const char* sql;
};

#define TSQL_OBJETOS                                                                              \
    "FROM sqlite_master WHERE type IN ('table', 'view') AND substr(name, 1, 7) <> 'sqlite_' AND " \
    "substr(name, 1, 5) <> 'tsql_'"
#define TSQL_TIPO "CASE type WHEN 'view' THEN 'V ' ELSE 'U ' END COLLATE SQLSERVER"
#define TSQL_OBJETO                                                                                                    \
    "SELECT tsql_id_objeto(name) AS object_id, name COLLATE SQLSERVER AS name, NULL AS principal_id, 1 AS schema_id, " \
    "0 AS parent_object_id, " TSQL_TIPO                                                                                \
    " AS type, CASE type WHEN 'view' THEN 'VIEW' ELSE 'USER_TABLE' END COLLATE "                                       \
    "SQLSERVER AS type_desc, 0 AS is_ms_shipped " TSQL_OBJETOS

// The named constraints of the file's tables, one row each: its table, name, code (F, C, D, PK, UQ), the column that
// declares it, the table a foreign key references, and a CHECK's or DEFAULT's text.
#define TSQL_RESTRICCIONES                                                                                             \
    "FROM (SELECT m.name AS tabla, json_extract(r.value, '$[0]') AS nombre, json_extract(r.value, '$[1]') AS codigo, " \
    "json_extract(r.value, '$[2]') AS columna, json_extract(r.value, '$[3]') AS referida, json_extract(r.value, "      \
    "'$[4]') AS definicion FROM sqlite_master m, json_each(tsql_restricciones(m.sql)) r WHERE m.type = 'table' AND "   \
    "substr(m.name, 1, 7) <> 'sqlite_' AND substr(m.name, 1, 5) <> 'tsql_')"
#define TSQL_CODIGO "substr(codigo || ' ', 1, 2) COLLATE SQLSERVER"
#define TSQL_RESTRICCION                                                                                           \
    "SELECT tsql_id_objeto(nombre) AS object_id, nombre COLLATE SQLSERVER AS name, NULL AS principal_id, 1 AS "    \
    "schema_id, tsql_id_objeto(tabla) AS parent_object_id, " TSQL_CODIGO                                           \
    " AS type, CASE codigo WHEN 'F' THEN "                                                                         \
    "'FOREIGN_KEY_CONSTRAINT' WHEN 'C' THEN 'CHECK_CONSTRAINT' WHEN 'D' THEN 'DEFAULT_CONSTRAINT' WHEN 'PK' THEN " \
    "'PRIMARY_KEY_CONSTRAINT' ELSE 'UNIQUE_CONSTRAINT' END COLLATE SQLSERVER AS type_desc, 0 AS is_ms_shipped"
#define TSQL_COLUMNA_DE_RESTRICCION \
    "coalesce((SELECT cid + 1 FROM pragma_table_xinfo(tabla) WHERE name = columna), 0) AS parent_column_id"

// A table's indexes: those CREATE INDEX made, named as the script named them (kept as "table.name"), and those of its
// PRIMARY KEY and UNIQUE constraints, unnamed. None is clustered: SQLite keeps a table in its own order.
#define TSQL_INDICES                                                                                                  \
    "SELECT tsql_id_objeto(m.name) AS object_id, CASE WHEN l.origin <> 'c' THEN NULL WHEN substr(l.name, 1, "         \
    "length(m.name) + 1) = m.name || '.' THEN substr(l.name, length(m.name) + 2) ELSE l.name END COLLATE SQLSERVER "  \
    "AS name, l.seq + 2 AS index_id, 2 AS type, 'NONCLUSTERED' COLLATE SQLSERVER AS type_desc, l.\"unique\" AS "      \
    "is_unique, CASE l.origin WHEN 'pk' THEN 1 ELSE 0 END AS is_primary_key, CASE l.origin WHEN 'u' THEN 1 ELSE 0 "   \
    "END AS is_unique_constraint, 0 AS is_disabled, l.partial AS has_filter FROM sqlite_master m, "                   \
    "pragma_index_list(m.name) l WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_' AND substr(m.name, 1, " \
    "5) <> 'tsql_'"

const VistaDeCatalogo kVistas[] = {
    {"", "sysobjects",
     "SELECT tsql_id_objeto(name) AS id, name COLLATE SQLSERVER AS name, " TSQL_TIPO " AS xtype, 1 AS uid, 0 AS "
     "parent_obj, " TSQL_TIPO " AS type " TSQL_OBJETOS
     " UNION ALL SELECT tsql_id_objeto(nombre), nombre COLLATE SQLSERVER, " TSQL_CODIGO ", 1, tsql_id_objeto(tabla), "
     "CASE WHEN codigo IN ('PK', 'UQ') THEN 'K ' ELSE " TSQL_CODIGO " END " TSQL_RESTRICCIONES},
    {"sys", "objects", TSQL_OBJETO " UNION ALL " TSQL_RESTRICCION " " TSQL_RESTRICCIONES},
    // The schemas every database has, by the server's numbers; a file's objects are all dbo's.
    {"sys", "schemas",
     "SELECT 'dbo' COLLATE SQLSERVER AS name, 1 AS schema_id, 1 AS principal_id UNION ALL SELECT 'guest', 2, 2 UNION "
     "ALL SELECT 'INFORMATION_SCHEMA', 3, 4 UNION ALL SELECT 'sys', 4, 4"},
    {"sys", "foreign_keys",
     TSQL_RESTRICCION ", tsql_id_objeto(referida) AS referenced_object_id, NULL AS key_index_id, 0 AS is_disabled, 0 "
                      "AS is_not_for_replication, 0 AS is_not_trusted, 0 AS delete_referential_action, 0 AS "
                      "update_referential_action " TSQL_RESTRICCIONES " WHERE codigo = 'F'"},
    {"sys", "check_constraints",
     TSQL_RESTRICCION ", 0 AS is_disabled, 0 AS is_not_trusted, " TSQL_COLUMNA_DE_RESTRICCION
                      ", definicion AS definition " TSQL_RESTRICCIONES " WHERE codigo = 'C'"},
    {"sys", "default_constraints",
     TSQL_RESTRICCION ", " TSQL_COLUMNA_DE_RESTRICCION ", definicion AS definition " TSQL_RESTRICCIONES
                      " WHERE codigo = 'D'"},
    {"sys", "key_constraints",
     TSQL_RESTRICCION ", NULL AS unique_index_id, 0 AS is_system_named " TSQL_RESTRICCIONES
                      " WHERE codigo IN ('PK', 'UQ')"},
    {"sys", "indexes", TSQL_INDICES},
    {"", "sysindexes", "SELECT object_id AS id, index_id AS indid, name FROM (" TSQL_INDICES ")"},
    {"sys", "tables", TSQL_OBJETO " AND type = 'table'"},
    {"sys", "views", TSQL_OBJETO " AND type = 'view'"},
    {"information_schema", "tables",
     "SELECT tsql_db_name() COLLATE SQLSERVER AS TABLE_CATALOG, 'dbo' COLLATE SQLSERVER AS TABLE_SCHEMA, name COLLATE "
     "SQLSERVER AS TABLE_NAME, CASE type WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END COLLATE SQLSERVER AS "
     "TABLE_TYPE " TSQL_OBJETOS},
    // The declared type as the translator kept it (SQLite's INTEGER of an IDENTITY key is int): its name is
    // DATA_TYPE, its length CHARACTER_MAXIMUM_LENGTH in characters (max is -1, text and ntext the server's fixed
    // ones) and CHARACTER_OCTET_LENGTH in bytes, its precision and scale those of the server's type.
    {"information_schema", "columns",
     "SELECT tsql_db_name() COLLATE SQLSERVER AS TABLE_CATALOG, 'dbo' COLLATE SQLSERVER AS TABLE_SCHEMA, t COLLATE "
     "SQLSERVER AS TABLE_NAME, name COLLATE SQLSERVER AS COLUMN_NAME, cid + 1 AS ORDINAL_POSITION, dflt_value AS "
     "COLUMN_DEFAULT, CASE WHEN \"notnull\" OR pk THEN 'NO' ELSE 'YES' END COLLATE SQLSERVER AS IS_NULLABLE, tipo "
     "COLLATE SQLSERVER AS DATA_TYPE, CASE WHEN tipo IN ('char', 'varchar', 'nchar', 'nvarchar', 'binary', "
     "'varbinary') THEN coalesce(n, 1) WHEN tipo IN ('text', 'image') THEN 2147483647 WHEN tipo = 'ntext' THEN "
     "1073741823 END AS CHARACTER_MAXIMUM_LENGTH, CASE WHEN tipo IN ('char', 'varchar', 'binary', 'varbinary') THEN "
     "coalesce(n, 1) WHEN tipo IN ('nchar', 'nvarchar') THEN CASE WHEN n = -1 THEN -1 ELSE 2 * coalesce(n, 1) END WHEN "
     "tipo IN ('text', 'image') THEN 2147483647 WHEN tipo = 'ntext' THEN 2147483646 END AS CHARACTER_OCTET_LENGTH, "
     "CASE tipo WHEN 'int' THEN 10 WHEN 'bigint' THEN 19 WHEN 'smallint' THEN 5 WHEN 'tinyint' THEN 3 WHEN 'money' "
     "THEN 19 WHEN 'smallmoney' THEN 10 WHEN 'float' THEN 53 WHEN 'real' THEN 24 WHEN 'decimal' THEN coalesce(n, 18) "
     "WHEN 'numeric' THEN coalesce(n, 18) END AS NUMERIC_PRECISION, CASE WHEN tipo IN ('float', 'real') THEN 2 WHEN "
     "tipo IN ('int', 'bigint', 'smallint', 'tinyint', 'money', 'smallmoney', 'decimal', 'numeric') THEN 10 END AS "
     "NUMERIC_PRECISION_RADIX, CASE WHEN tipo IN ('int', 'bigint', 'smallint', 'tinyint') THEN 0 WHEN tipo IN "
     "('money', 'smallmoney') THEN 4 WHEN tipo IN ('decimal', 'numeric') THEN CASE WHEN instr(largo, ',') > 0 THEN "
     "CAST(substr(largo, instr(largo, ',') + 1) AS INTEGER) ELSE 0 END END AS NUMERIC_SCALE, CASE tipo WHEN "
     "'datetime' THEN 3 WHEN 'smalldatetime' THEN 0 WHEN 'date' THEN 0 WHEN 'datetime2' THEN 7 END AS "
     "DATETIME_PRECISION FROM (SELECT *, CASE WHEN largo IS NULL THEN NULL WHEN lower(largo) LIKE 'max%' THEN -1 "
     "ELSE CAST(largo AS INTEGER) END AS n FROM (SELECT m.name AS t, c.cid, c.name, c.dflt_value, c.\"notnull\", "
     "c.pk, replace(lower(substr(trim(c.type), 1, min(instr(trim(c.type) || '(', '('), instr(trim(c.type) || ' ', "
     "' ')) - 1)), 'integer', 'int') AS tipo, CASE WHEN instr(c.type, '(') > 0 THEN trim(substr(c.type, "
     "instr(c.type, '(') + 1)) END AS largo FROM sqlite_master m, pragma_table_xinfo(m.name) c WHERE c.hidden <> 1 "
     "AND m.type IN ('table', 'view') AND substr(m.name, 1, 7) <> 'sqlite_' AND substr(m.name, 1, 5) <> 'tsql_'))"},
    // A column is an IDENTITY when it is its table's AUTOINCREMENT key, computed when it is SQLite's generated
    // column (hidden 2 or 3; 1 is a virtual table's hidden column).
    {"sys", "columns",
     "SELECT tsql_id_objeto(m.name) AS object_id, c.name COLLATE SQLSERVER AS name, c.cid + 1 AS column_id, CASE "
     "WHEN c.\"notnull\" OR c.pk THEN 0 ELSE 1 END AS is_nullable, CASE WHEN c.pk = 1 AND instr(upper(m.sql), "
     "'AUTOINCREMENT') > 0 THEN 1 ELSE 0 END AS is_identity, CASE WHEN c.hidden IN (2, 3) THEN 1 ELSE 0 END AS "
     "is_computed FROM sqlite_master m, pragma_table_xinfo(m.name) c WHERE c.hidden <> 1 AND m.type IN ('table', "
     "'view') AND substr(m.name, 1, 7) <> 'sqlite_' AND substr(m.name, 1, 5) <> 'tsql_'"},
};

#undef TSQL_OBJETOS
#undef TSQL_TIPO
#undef TSQL_OBJETO
#undef TSQL_INDICES
#undef TSQL_RESTRICCIONES
#undef TSQL_CODIGO
#undef TSQL_RESTRICCION
#undef TSQL_COLUMNA_DE_RESTRICCION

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
