// @@IDENTITY and SCOPE_IDENTITY(): tsql_identidad(); a table's IDENTITY column and columns: tsql_tabla(); NEWID():
// tsql_newid().
#include "Familias.h"

#include <cstdio>
#include <string>

namespace sqlext {

namespace {

// @@IDENTITY and SCOPE_IDENTITY(): the key the connection's last INSERT gave a table with IDENTITY (AUTOINCREMENT
// here), NULL when that insert went to a table without one, as the server answers. The hook only notes the row;
// whether its table numbers itself is read when asked, since the hook may not use the connection.
struct UltimaInsercion {
    std::string esquema, tabla;
    sqlite3_int64 fila = 0;
    bool hay = false;
};

void AnotaInsercion(void* estado, int operacion, const char* esquema, const char* tabla, sqlite3_int64 fila) {
    if (operacion != SQLITE_INSERT) return;
    auto* u = static_cast<UltimaInsercion*>(estado);
    u->esquema = esquema ? esquema : "main";
    u->tabla = tabla ? tabla : "";
    u->fila = fila;
    u->hay = true;
}

void Identidad(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* u = static_cast<const UltimaInsercion*>(sqlite3_user_data(ctx));
    if (!u->hay) return sqlite3_result_null(ctx);
    // A table with AUTOINCREMENT has its row in its schema's sqlite_sequence once a row went in.
    std::string sql = "SELECT 1 FROM \"";
    for (char c : u->esquema) sql += c == '"' ? std::string("\"\"") : std::string(1, c);
    sql += "\".sqlite_sequence WHERE name = ?";
    sqlite3_stmt* st = nullptr;
    bool numerada = false;
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, u->tabla.c_str(), -1, SQLITE_TRANSIENT);
        numerada = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    if (!numerada) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, u->fila);
}

// tsql_tabla(name): what an INSERT needs of a table, read from the schema the connection holds, so that asking
// opens no read transaction (which, inside a transaction, would keep the INSERT after it from waiting for another
// program's write): the IDENTITY (AUTOINCREMENT) column's name, then each column's, one a line, with its declared type
// after a tab; NULL when there is no such table.
void Tabla(sqlite3_context* ctx, int, sqlite3_value** v) {
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
    if (!texto) return sqlite3_result_null(ctx);
    const std::string nombre = texto;
    std::string sql = "SELECT * FROM \"";
    for (char c : nombre) sql += c == '"' ? std::string("\"\"") : std::string(1, c);
    sql += "\"";
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return sqlite3_result_null(ctx);
    }
    std::string identidad, columnas;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const char* columna = sqlite3_column_name(st, i);
        int numerada = 0;
        if (sqlite3_table_column_metadata(db, nullptr, nombre.c_str(), columna, nullptr, nullptr, nullptr, nullptr,
                                          &numerada) == SQLITE_OK &&
            numerada)
            identidad = columna;
        const char* tipo = sqlite3_column_decltype(st, i);
        columnas += std::string("\n") + columna + "\t" + (tipo ? tipo : "");
    }
    sqlite3_finalize(st);
    const std::string resultado = identidad + columnas;
    sqlite3_result_text(ctx, resultado.c_str(), static_cast<int>(resultado.size()), SQLITE_TRANSIENT);
}

// NEWID(): a new random identifier, written as the server writes a uniqueidentifier (upper case, in five groups),
// of version 4.
void NewId(sqlite3_context* ctx, int, sqlite3_value**) {
    unsigned char b[16];
    sqlite3_randomness(sizeof b, b);
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char texto[40];
    const int n =
        std::snprintf(texto, sizeof texto, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                      b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    sqlite3_result_text(ctx, texto, n, SQLITE_TRANSIENT);
}

}  // namespace

int RegistraIdentidad(sqlite3* db) {
    auto* ultima = new UltimaInsercion;
    int rc = sqlite3_create_function_v2(db, "tsql_identidad", 0, SQLITE_UTF8, ultima, Identidad, nullptr, nullptr,
                                        [](void* p) { delete static_cast<UltimaInsercion*>(p); });
    if (rc != SQLITE_OK) return rc;
    sqlite3_update_hook(db, AnotaInsercion, ultima);
    rc = sqlite3_create_function_v2(db, "tsql_tabla", 1, SQLITE_UTF8, nullptr, Tabla, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    return sqlite3_create_function_v2(db, "tsql_newid", 0, SQLITE_UTF8, nullptr, NewId, nullptr, nullptr, nullptr);
}

}  // namespace sqlext
