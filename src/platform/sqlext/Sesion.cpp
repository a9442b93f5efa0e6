// What a session sets and raises: SET DATEFORMAT (the order a date written with slashes is read in, kept for the
// connection), RAISERROR, and @@TRANCOUNT.
#include <cstring>
#include <map>
#include <string>

#include "Familias.h"
#include "Fecha.h"
#include "Tipos.h"

namespace sqlext {

namespace {

// The order of each open connection that set one; the others read day first, as the program's Spanish login.
// A connection's entry goes when it closes (the function's user data is destroyed with it).
std::map<const sqlite3*, OrdenFecha>& Ordenes() {
    static std::map<const sqlite3*, OrdenFecha> ordenes;
    return ordenes;
}

// tsql_dateformat('mdy'): SET DATEFORMAT for the rest of the connection.
void FijaOrden(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    static const char* const kOrdenes[] = {"mdy", "dmy", "ymd", "ydm", "myd", "dym"};
    for (const char* o : kOrdenes)
        if (texto && sqlite3_stricmp(texto, o) == 0) {
            OrdenFecha orden;
            std::memcpy(orden.partes, o, 3);
            Ordenes()[sqlite3_context_db_handle(ctx)] = orden;
            return sqlite3_result_null(ctx);
        }
    const std::string mensaje =
        std::string("SET DATEFORMAT date order '") + (texto ? texto : "") + "' is not supported.";
    Falla(ctx, 2741, mensaje.c_str());
}

// tsql_raiserror(message, severity [, argument...]): the message, its %s, %d, %i and %u (flags and width aside)
// replaced by the arguments in order and %% by %. From severity 11 it is the error 50000; up to 10 it is the
// result, an informational message.
void RaisError(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 2) return sqlite3_result_null(ctx);
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    std::string mensaje;
    int siguiente = 2;
    for (; p && *p; ++p) {
        if (*p != '%') {
            mensaje += *p;
            continue;
        }
        const char* q = p + 1;
        while (*q && std::strchr("-+ #0123456789.*lh", *q)) ++q;
        if (*q == '%') {
            mensaje += '%';
        } else if (*q && std::strchr("sdiuxXo", *q)) {
            const auto* valor =
                siguiente < argc ? reinterpret_cast<const char*>(sqlite3_value_text(argv[siguiente++])) : nullptr;
            mensaje += valor ? valor : "(null)";
        } else {
            mensaje.append(p, static_cast<size_t>(q - p));
            --q;
        }
        p = q;
        if (!*p) break;
    }
    if (sqlite3_value_int(argv[1]) <= 10)
        return sqlite3_result_text(ctx, mensaje.c_str(), static_cast<int>(mensaje.size()), SQLITE_TRANSIENT);
    Falla(ctx, 50000, mensaje.c_str());
}

// @@TRANCOUNT: 1 inside the connection's transaction, 0 outside; the embedded server does not nest them.
void TranCount(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, sqlite3_get_autocommit(sqlite3_context_db_handle(ctx)) ? 0 : 1);
}

}  // namespace

OrdenFecha OrdenDeFechas(const sqlite3* db) {
    const auto it = Ordenes().find(db);
    return it == Ordenes().end() ? OrdenFecha{} : it->second;
}

int RegistraSesion(sqlite3* db) {
    int rc = sqlite3_create_function_v2(db, "tsql_dateformat", 1, SQLITE_UTF8, db, FijaOrden, nullptr, nullptr,
                                        [](void* p) { Ordenes().erase(static_cast<const sqlite3*>(p)); });
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "tsql_raiserror", -1, SQLITE_UTF8, nullptr, RaisError, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "tsql_trancount", 0, SQLITE_UTF8, nullptr, TranCount, nullptr, nullptr);
    return rc;
}

}  // namespace sqlext
