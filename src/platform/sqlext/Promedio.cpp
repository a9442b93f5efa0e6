// AVG typed as the server types it: an integer column's average is an integer.
#include "Familias.h"

#include "Tipos.h"

namespace sqlext {

namespace {

// Whether a declared type is one of the server's integer types, whose AVG is of that type.
bool EsDeclaradoEntero(const char* declarado) {
    return declarado && EsTipoEntero(declarado) && !TipoEs(declarado, "bit");
}

// tsql_enteros('SELECT a, b FROM ...'): 1 when every column of the probe is declared with an integer type, as SQLite
// reads a column's declared type through joins, views and derived tables; 0 when one is declared otherwise or the
// probe does not prepare; 2 when the rest are integers but a view or derived table computes one (no declared
// type). Read once for each run of the statement.
void SonEnteras(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (const auto* leido = static_cast<const int*>(sqlite3_get_auxdata(ctx, 0)))
        return sqlite3_result_int(ctx, *leido);
    const auto* sql = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_stmt* st = nullptr;
    int enteras = 0;
    if (sql && sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), sql, -1, &st, nullptr) == SQLITE_OK && st &&
        sqlite3_column_count(st) > 0) {
        enteras = 1;
        for (int i = 0; i < sqlite3_column_count(st) && enteras != 0; ++i) {
            const char* declarado = sqlite3_column_decltype(st, i);
            if (!declarado)
                enteras = 2;
            else if (!EsDeclaradoEntero(declarado))
                enteras = 0;
        }
    }
    sqlite3_finalize(st);
    if (auto* guardado = static_cast<int*>(sqlite3_malloc(sizeof(int)))) {
        *guardado = enteras;
        sqlite3_set_auxdata(ctx, 0, guardado, sqlite3_free);
    }
    sqlite3_result_int(ctx, enteras);
}

// tsql_avg(flag, x): AVG(x); when the flag says x is an integer expression (1), the server's integer average,
// truncated toward zero. With a computed column of unknown type (2), whole values whose average is not whole could
// be either: refused rather than answered one way.
struct Promedio {
    double suma;
    long long sumaEntera;
    long long cuenta;
    bool real;
    bool desborde;
    int entero;
};

void PasoPromedio(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* p = static_cast<Promedio*>(sqlite3_aggregate_context(ctx, sizeof(Promedio)));
    if (!p) return sqlite3_result_error_nomem(ctx);
    if (p->cuenta == 0) p->entero = sqlite3_value_int(argv[0]);
    sqlite3_value* v = argv[1];
    switch (sqlite3_value_numeric_type(v)) {
        case SQLITE_NULL:
            return;
        case SQLITE_INTEGER: {
            const long long i = sqlite3_value_int64(v);
            if (__builtin_add_overflow(p->sumaEntera, i, &p->sumaEntera)) p->desborde = true;
            p->suma += static_cast<double>(i);
            break;
        }
        default:
            p->suma += sqlite3_value_double(v);
            p->real = true;
            break;
    }
    ++p->cuenta;
}

void FinPromedio(sqlite3_context* ctx) {
    const auto* p = static_cast<const Promedio*>(sqlite3_aggregate_context(ctx, 0));
    if (!p || p->cuenta == 0) return sqlite3_result_null(ctx);
    if (p->entero == 0 || (p->entero == 2 && p->real))
        return sqlite3_result_double(ctx, p->suma / static_cast<double>(p->cuenta));
    if (p->entero == 2 && !p->desborde && p->sumaEntera % p->cuenta != 0)
        return sqlite3_result_error(ctx,
                                    "El servidor embebido no admite AVG de una columna que calcula una vista o una "
                                    "tabla derivada, cuyo tipo no conoce",
                                    -1);
    if (p->desborde) return Falla(ctx, 8115, "Arithmetic overflow error converting expression to data type bigint.");
    if (p->real) return sqlite3_result_int64(ctx, static_cast<long long>(p->suma / static_cast<double>(p->cuenta)));
    sqlite3_result_int64(ctx, p->sumaEntera / p->cuenta);
}

}  // namespace

int RegistraPromedio(sqlite3* db) {
    static const FuncionSql kFunciones[] = {
        {"tsql_enteros", 1, SonEnteras, false},
    };
    const int rc = sqlite3_create_function(db, "tsql_avg", 2, SQLITE_UTF8, nullptr, nullptr, PasoPromedio, FinPromedio);
    if (rc != SQLITE_OK) return rc;
    return RegistraTabla(db, kFunciones);
}

}  // namespace sqlext
