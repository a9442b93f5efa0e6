// @@IDENTITY and SCOPE_IDENTITY(): tsql_identidad().
#include "Familias.h"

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

}  // namespace

int RegistraIdentidad(sqlite3* db) {
    auto* ultima = new UltimaInsercion;
    const int rc = sqlite3_create_function_v2(db, "tsql_identidad", 0, SQLITE_UTF8, ultima, Identidad, nullptr, nullptr,
                                              [](void* p) { delete static_cast<UltimaInsercion*>(p); });
    if (rc == SQLITE_OK) sqlite3_update_hook(db, AnotaInsercion, ultima);
    return rc;
}

}  // namespace sqlext
