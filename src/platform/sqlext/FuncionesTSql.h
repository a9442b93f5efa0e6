// The server's functions the embedded server answers, and what SQLite calls them: the translator writes each call
// under its SQLite name, and the extension (or SQLite itself) answers that name with these argument counts. A
// function not here is refused: SQLite's own (LENGTH, SUBSTR, ...) would answer what the server answers with an
// error, and the server's others would answer differently. A test prepares every name on an embedded connection.
#pragma once

struct FuncionTSql {
    const char* servidor;             // the server's name
    const char* sqlite;               // SQLite's name; nullptr: the name as written
    int minimo, maximo;               // the arguments SQLite receives; maximo -1: any number from minimo
    const char* tipo;                 // the type the server reports for the result; "=" the argument's, "" unknown
    bool parte = false;               // the first argument is a date part, written as a word
    const char* parteFija = nullptr;  // YEAR, MONTH, DAY: DATEPART of that part, given as the first argument
};

inline constexpr FuncionTSql kFuncionesTSql[] = {
    {"COUNT", nullptr, 1, 1, "int"},
    {"COUNT_BIG", "COUNT", 1, 1, "bigint"},
    {"SUM", nullptr, 1, 1, "="},
    {"MIN", nullptr, 1, 1, "="},
    {"MAX", nullptr, 1, 1, "="},
    {"AVG", nullptr, 1, 1, "="},
    {"ISNULL", "IFNULL", 2, 2, "="},
    {"COALESCE", nullptr, 2, -1, ""},
    {"NULLIF", nullptr, 2, 2, "="},
    {"ABS", nullptr, 1, 1, "="},
    {"ROUND", "tsql_round", 2, 3, "="},
    {"FLOOR", "tsql_floor", 1, 1, "="},
    {"CEILING", "tsql_ceiling", 1, 1, "="},
    {"SIGN", "tsql_sign", 1, 1, "="},
    {"POWER", "tsql_power", 2, 2, "="},
    {"SQRT", "tsql_sqrt", 1, 1, "float"},
    {"REPLICATE", "tsql_replicate", 2, 2, ""},
    {"SPACE", "tsql_space", 1, 1, ""},
    {"REVERSE", "tsql_reverse", 1, 1, ""},
    {"LEN", nullptr, 1, 1, "int"},
    {"CHARINDEX", nullptr, 2, 3, "int"},
    {"LTRIM", nullptr, 1, 1, ""},
    {"RTRIM", nullptr, 1, 1, ""},
    {"UPPER", nullptr, 1, 1, ""},
    {"LOWER", nullptr, 1, 1, ""},
    {"LEFT", "tsql_left", 2, 2, ""},
    {"RIGHT", "tsql_right", 2, 2, ""},
    {"SUBSTRING", "tsql_substring", 3, 3, ""},
    {"REPLACE", "tsql_replace", 3, 3, ""},
    {"GETDATE", nullptr, 0, 0, "datetime"},
    {"DATEADD", nullptr, 3, 3, "datetime", true},
    {"DATEDIFF", nullptr, 3, 3, "int", true},
    {"DATEPART", nullptr, 2, 2, "int", true},
    {"YEAR", "datepart", 2, 2, "int", false, "year"},
    {"MONTH", "datepart", 2, 2, "int", false, "month"},
    {"DAY", "datepart", 2, 2, "int", false, "day"},
    {"SCOPE_IDENTITY", "tsql_identidad", 0, 0, "numeric"},
    {"NEWID", "tsql_newid", 0, 0, "uniqueidentifier"},
    {"CONVERT", nullptr, 2, 3, ""},
    {"CAST", "tsql_cast", 2, 2, ""},
    {"OBJECT_ID", "tsql_object_id", 1, 2, "int"},
    {"OBJECT_NAME", "tsql_object_name", 1, 2, "nvarchar"},
    {"OBJECTPROPERTY", "tsql_objectproperty", 2, 2, "int"},
    {"DB_NAME", "tsql_db_name", 0, 0, "nvarchar"},
    {"COL_LENGTH", "tsql_col_length", 2, 2, "smallint"},
};

// The functions the translator's own rewrites call: the typed AVG and its probe, + and -, the checks of the date,
// integer and decimal columns' triggers and the conversion of an INSERT's values, @@IDENTITY, a table's IDENTITY column
// for INSERT, LIKE (SQLite calls like() for the operator), the catalogue views' object numbers, SET DATEFORMAT,
// RAISERROR and USE.
struct AuxiliarTSql {
    const char* sqlite;
    int minimo, maximo;
};

inline constexpr AuxiliarTSql kAuxiliaresTSql[] = {
    {"tsql_avg", 2, 2},        {"tsql_enteros", 1, 1},
    {"tsql_suma", 2, 2},       {"tsql_resta", 2, 2},
    {"tsql_es_fecha", 1, 1},   {"tsql_fuera_de_tipo", 2, 2},
    {"tsql_columna", 2, 2},    {"tsql_cast", 2, 2},
    {"tsql_identidad", 0, 0},  {"like", 2, 3},
    {"tsql_tabla", 1, 1},      {"tsql_id_objeto", 1, 1},
    {"tsql_dateformat", 1, 1}, {"tsql_raiserror", 2, -1},
    {"tsql_usa", 1, 1},
};
