// The server's catalogue functions over the file's own catalogue (sqlite_master): OBJECT_ID, OBJECT_NAME,
// OBJECTPROPERTY, COL_LENGTH, DB_NAME, the object numbers the catalogue views give, a table's named constraints for the
// views that list them, and USE of the database in use.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Familias.h"
#include "Intercalacion.h"
#include "RestriccionesNombradas.h"
#include "Utf8.h"

namespace sqlext {

namespace {

// An object's number: a hash of its name without regard to case, so that it stays the same while the object keeps
// its name (a table rebuilt, the file compacted) and no catalogue of numbers has to be kept in the file.
sqlite3_int64 NumeroDeObjeto(const unsigned char* p, int bytes) {
    const unsigned char* fin = p + bytes;
    unsigned long long h = 14695981039346656037ULL;
    while (p < fin) {
        h ^= intercalacion::Mayuscula(Lee(p, fin));
        h *= 1099511628211ULL;
    }
    // Positive and never 0, as the server's object numbers; several bits of the hash folded into 31.
    const auto n = static_cast<sqlite3_int64>((h ^ (h >> 31)) & 0x7FFFFFFF);
    return n == 0 ? 1 : n;
}

sqlite3_int64 NumeroDeObjeto(const std::string& nombre) {
    return NumeroDeObjeto(reinterpret_cast<const unsigned char*>(nombre.data()), static_cast<int>(nombre.size()));
}

// Two names alike without regard to case, as the server's collation compares them.
bool IgualesSinCaso(const std::string& a, const std::string& b) {
    const auto* p = reinterpret_cast<const unsigned char*>(a.data());
    const auto* q = reinterpret_cast<const unsigned char*>(b.data());
    const unsigned char* finP = p + a.size();
    const unsigned char* finQ = q + b.size();
    while (p < finP && q < finQ)
        if (intercalacion::Mayuscula(Lee(p, finP)) != intercalacion::Mayuscula(Lee(q, finQ))) return false;
    return p == finP && q == finQ;
}

// tsql_id_objeto(name): the number of the object so named.
void IdObjeto(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* nombre = sqlite3_value_text(argv[0]);
    if (!nombre) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, NumeroDeObjeto(nombre, sqlite3_value_bytes(argv[0])));
}

// The last part of a name as the server writes it, "[dbo].[Pedidos]", "dbo.T", "tempdb..#T": without its
// database and schema, brackets or quotes.
std::string UltimaParte(const char* s) {
    std::string parte;
    for (const char* p = s; *p;) {
        if (*p == '.') {
            parte.clear();
            ++p;
        } else if (*p == '[' || *p == '"') {
            const char cierre = *p == '[' ? ']' : '"';
            for (++p; *p; ++p) {
                if (*p == cierre && p[1] == cierre) {
                    parte += *p++;
                } else if (*p == cierre) {
                    ++p;
                    break;
                } else {
                    parte += *p;
                }
            }
        } else {
            parte += *p++;
        }
    }
    while (!parte.empty() && parte.back() == ' ') parte.pop_back();
    return parte;
}

// A named constraint of one of the file's tables, by its name or, when nombre is empty, by its number; its code in
// tipo.
bool BuscaRestriccion(sqlite3* db, const std::string& nombre, sqlite3_int64 numero, std::string& tipo,
                      std::string& hallado) {
    sqlite3_stmt* st = nullptr;
    bool hay = false;
    if (sqlite3_prepare_v2(db,
                           "SELECT sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL AND substr(name, 1, "
                           "7) <> 'sqlite_'",
                           -1, &st, nullptr) == SQLITE_OK) {
        while (!hay && sqlite3_step(st) == SQLITE_ROW) {
            for (const RestriccionNombrada& r :
                 LeeRestricciones(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))) {
                hay = nombre.empty() ? NumeroDeObjeto(r.nombre) == numero : IgualesSinCaso(r.nombre, nombre);
                if (hay) {
                    tipo = r.tipo, hallado = r.nombre;
                    break;
                }
            }
        }
    }
    sqlite3_finalize(st);
    return hay;
}

// A text as a JSON string.
void EscribeJson(std::string& salida, const std::string& texto) {
    salida += '"';
    for (const char c : texto) {
        if (c == '"' || c == '\\') {
            salida += '\\';
            salida += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            salida += escape;
        } else {
            salida += c;
        }
    }
    salida += '"';
}

// tsql_restricciones(create_table_sql): the table's named constraints as a JSON array of [name, code, column,
// referenced table, definition], which the catalogue views read with json_each.
void Restricciones(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* sql = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    std::string json = "[";
    for (const RestriccionNombrada& r : LeeRestricciones(sql ? sql : "")) {
        if (json.size() > 1) json += ',';
        json += '[';
        for (const std::string* parte : {&r.nombre, &r.tipo, &r.columna, &r.referida, &r.definicion}) {
            if (parte != &r.nombre) json += ',';
            EscribeJson(json, *parte);
        }
        json += ']';
    }
    json += ']';
    sqlite3_result_text(ctx, json.c_str(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
}

// The catalogue's row for an object: found by its name, or by its number when nombre is empty. Temporary tables
// (#T) are in the connection's temp schema, as the server keeps them in tempdb. tipo is "table", "view" or a
// constraint's code ("F", "C", "D", "PK", "UQ"), hallado its name as the catalogue keeps it. False when there is none.
bool BuscaObjeto(sqlite3* db, const std::string& nombre, sqlite3_int64 numero, std::string& tipo,
                 std::string& hallado) {
    const char* sql = nombre.empty() ? "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') UNION ALL "
                                       "SELECT name, type FROM sqlite_temp_master WHERE type IN ('table', 'view')"
                      : nombre[0] == '#' ? "SELECT name, type FROM sqlite_temp_master WHERE type IN ('table', 'view') "
                                           "AND name = ?1 COLLATE SQLSERVER"
                                         : "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') AND "
                                           "name = ?1 COLLATE SQLSERVER AND substr(name, 1, 7) <> 'sqlite_'";
    sqlite3_stmt* st = nullptr;
    bool hay = false;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        if (!nombre.empty()) sqlite3_bind_text(st, 1, nombre.c_str(), -1, SQLITE_TRANSIENT);
        while (!hay && sqlite3_step(st) == SQLITE_ROW) {
            const auto* n = sqlite3_column_text(st, 0);
            hay = !nombre.empty() || NumeroDeObjeto(n, sqlite3_column_bytes(st, 0)) == numero;
            if (hay) {
                hallado = reinterpret_cast<const char*>(n);
                tipo = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            }
        }
    }
    sqlite3_finalize(st);
    // A temporary table's constraints are no object of the database.
    if (hay || (!nombre.empty() && nombre[0] == '#')) return hay;
    return BuscaRestriccion(db, nombre, numero, tipo, hallado);
}

// OBJECT_ID(name [, type]): the object's number, NULL when there is none (or none of that type: U a table, V a
// view, F, C, D, PK, UQ a table's named constraint; the embedded server has no object of the other types).
void ObjectId(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!texto) return sqlite3_result_null(ctx);
    const std::string nombre = UltimaParte(texto);
    std::string tipo, hallado;
    if (nombre.empty() || !BuscaObjeto(sqlite3_context_db_handle(ctx), nombre, 0, tipo, hallado))
        return sqlite3_result_null(ctx);
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        std::string pedido = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        while (!pedido.empty() && pedido.back() == ' ') pedido.pop_back();
        const char* suyo = tipo == "view" ? "V" : tipo == "table" ? "U" : tipo.c_str();
        if (sqlite3_stricmp(pedido.c_str(), suyo) != 0) return sqlite3_result_null(ctx);
    }
    sqlite3_result_int64(ctx, NumeroDeObjeto(nombre));
}

// OBJECT_NAME(id [, database id]): the name of the object so numbered, NULL when there is none; the database's
// number is not read, the embedded server opens one.
void ObjectName(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string tipo, hallado;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        !BuscaObjeto(sqlite3_context_db_handle(ctx), {}, sqlite3_value_int64(argv[0]), tipo, hallado))
        return sqlite3_result_null(ctx);
    sqlite3_result_text(ctx, hallado.c_str(), static_cast<int>(hallado.size()), SQLITE_TRANSIENT);
}

// OBJECTPROPERTY(id, property): 1 or 0 for the properties that tell a table, a view and each kind of constraint
// apart, and from what the embedded server has none of; NULL for an unknown object or property, as the server
// answers.
void ObjectProperty(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* propiedad = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    std::string tipo, hallado;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || !propiedad ||
        !BuscaObjeto(sqlite3_context_db_handle(ctx), {}, sqlite3_value_int64(argv[0]), tipo, hallado))
        return sqlite3_result_null(ctx);
    struct Propiedad {
        const char* nombre;
        const char* tipo;  // of the objects that have it
    };
    static const Propiedad kPropiedades[] = {{"IsUserTable", "table"}, {"IsTable", "table"},  {"IsView", "view"},
                                             {"IsForeignKey", "F"},    {"IsCheckCnst", "C"},  {"IsDefaultCnst", "D"},
                                             {"IsPrimaryKey", "PK"},   {"IsUniqueCnst", "UQ"}};
    for (const Propiedad& p : kPropiedades)
        if (sqlite3_stricmp(propiedad, p.nombre) == 0) return sqlite3_result_int(ctx, tipo == p.tipo);
    if (sqlite3_stricmp(propiedad, "IsConstraint") == 0)
        return sqlite3_result_int(ctx, tipo != "table" && tipo != "view");
    static const char* const kNunca[] = {"IsProcedure",      "IsTrigger",      "IsScalarFunction", "IsTableFunction",
                                         "IsInlineFunction", "IsDefault",      "IsRule",           "IsSystemTable",
                                         "IsMSShipped",      "IsExtendedProc", "IsReplProc",       "IsQueue"};
    for (const char* p : kNunca)
        if (sqlite3_stricmp(propiedad, p) == 0) return sqlite3_result_int(ctx, 0);
    sqlite3_result_null(ctx);
}

// The bytes the server gives a column of a declared type ("nvarchar(30)" 60, "decimal(10,2)" 9): -1 for max, 0
// for a type it does not know.
int BytesDeTipo(const char* tipo) {
    while (*tipo == ' ') ++tipo;
    std::string nombre;
    for (; *tipo && *tipo != '(' && *tipo != ' '; ++tipo)
        nombre += static_cast<char>(intercalacion::Minuscula(static_cast<unsigned char>(*tipo)));
    const char* abre = std::strchr(tipo, '(');
    const bool maximo = abre && sqlite3_strnicmp(abre + 1, "max", 3) == 0;
    const int n = abre ? std::atoi(abre + 1) : 0;
    struct Fijo {
        const char* nombre;
        int bytes;
    };
    static const Fijo kFijos[] = {
        {"int", 4},       {"integer", 4},    {"smallint", 2}, {"tinyint", 1},  {"bigint", 8},           {"bit", 1},
        {"money", 8},     {"smallmoney", 4}, {"real", 4},     {"datetime", 8}, {"smalldatetime", 4},    {"date", 3},
        {"datetime2", 8}, {"text", 16},      {"ntext", 16},   {"image", 16},   {"uniqueidentifier", 16}};
    for (const Fijo& f : kFijos)
        if (nombre == f.nombre) return f.bytes;
    if (nombre == "float") return n > 0 && n <= 24 ? 4 : 8;
    if (nombre == "char" || nombre == "varchar" || nombre == "binary" || nombre == "varbinary")
        return maximo ? -1 : n > 0 ? n : 1;
    if (nombre == "nchar" || nombre == "nvarchar") return maximo ? -1 : 2 * (n > 0 ? n : 1);
    if (nombre == "decimal" || nombre == "numeric") {
        const int precision = n > 0 ? n : 18;
        return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17;
    }
    return 0;
}

// COL_LENGTH(table, column): the column's bytes by its declared type; NULL when the table or the column is not
// there.
void ColLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* tabla = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const auto* columna = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!tabla || !columna) return sqlite3_result_null(ctx);
    const std::string nombre = UltimaParte(tabla);
    sqlite3_stmt* st = nullptr;
    int bytes = 0;
    bool hay = false;
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx),
                           "SELECT type FROM pragma_table_info(?1, ?2) WHERE name = ?3 COLLATE SQLSERVER", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, nombre.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, !nombre.empty() && nombre[0] == '#' ? "temp" : "main", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, columna, -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            hay = true;
            const auto* tipo = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            bytes = BytesDeTipo(tipo ? tipo : "");
        }
    }
    sqlite3_finalize(st);
    if (!hay || bytes == 0) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, bytes);
}

// The database in use: the file's name without its folder and ".db"; "master" for the empty in-memory one a
// connection without a database opens.
std::string BaseEnUso(sqlite3_context* ctx) {
    const char* archivo = sqlite3_db_filename(sqlite3_context_db_handle(ctx), "main");
    std::string nombre = archivo && *archivo ? archivo : "master";
    if (const auto barra = nombre.find_last_of('/'); barra != std::string::npos) nombre.erase(0, barra + 1);
    if (nombre.size() > 3 && sqlite3_stricmp(nombre.c_str() + nombre.size() - 3, ".db") == 0)
        nombre.resize(nombre.size() - 3);
    return nombre;
}

// DB_NAME().
void DbName(sqlite3_context* ctx, int, sqlite3_value**) {
    const std::string nombre = BaseEnUso(ctx);
    sqlite3_result_text(ctx, nombre.c_str(), static_cast<int>(nombre.size()), SQLITE_TRANSIENT);
}

// tsql_usa(database): USE of the database in use changes nothing; the embedded server does not switch a connection
// to another file, and says so.
void Usa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* pedida = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const std::string actual = BaseEnUso(ctx);
    if (pedida && sqlite3_stricmp(pedida, actual.c_str()) == 0) return sqlite3_result_null(ctx);
    std::string mensaje = "El servidor embebido no admite USE de otra base de datos: ";
    mensaje += pedida ? pedida : "";
    sqlite3_result_error(ctx, mensaje.c_str(), -1);
}

}  // namespace

int RegistraCatalogo(sqlite3* db) {
    static const FuncionSql kFunciones[] = {
        {"tsql_id_objeto", 1, IdObjeto, true},
        {"tsql_restricciones", 1, Restricciones, true},
        {"tsql_object_id", 1, ObjectId, false},
        {"tsql_object_id", 2, ObjectId, false},
        {"tsql_objectproperty", 2, ObjectProperty, false},
        {"tsql_object_name", 1, ObjectName, false},
        {"tsql_object_name", 2, ObjectName, false},
        {"tsql_db_name", 0, DbName, false},
        {"tsql_col_length", 2, ColLength, false},
        {"tsql_usa", 1, Usa, false},
    };
    return RegistraTabla(db, kFunciones);
}

}  // namespace sqlext
