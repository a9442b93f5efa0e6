// The operators + and - by the server's type precedence.
#include "Familias.h"

#include <cstring>
#include <string>

#include "Fecha.h"
#include "Tipos.h"

namespace sqlext {

namespace {

// a + b and a - b by the server's type precedence: two texts concatenate; a date and a number move the date by
// days; a text beside a number is converted to a number (245 when it is none); NULL gives NULL.
void Opera(sqlite3_context* ctx, sqlite3_value** argv, bool suma) {
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (ta == SQLITE_BLOB || tb == SQLITE_BLOB) return Falla(ctx, 8117, "Operand data type varbinary is invalid.");
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) {
        // A text beside a stored date is converted to a date, as datetime ranks above varchar: two dates do not add.
        if (const bool fa = EsCanonicaValor(argv[0]), fb = EsCanonicaValor(argv[1]); fa || fb) {
            Fecha f;
            if (!(fa && fb) && !LeeFechaValor(argv[fa ? 1 : 0], 0, f, OrdenDeFechas(sqlite3_context_db_handle(ctx))))
                return Falla(ctx, 241, "Conversion failed when converting date and/or time from character string.");
            return Falla(ctx, 8117, "Operand data type datetime is invalid for this operator.");
        }
        if (!suma) return Falla(ctx, 8117, "Operand data type varchar is invalid for subtract operator.");
        const int la = sqlite3_value_bytes(argv[0]), lb = sqlite3_value_bytes(argv[1]);
        char* t = static_cast<char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(la) + lb + 1));
        if (!t) return sqlite3_result_error_nomem(ctx);
        std::memcpy(t, sqlite3_value_text(argv[0]), static_cast<size_t>(la));
        std::memcpy(t + la, sqlite3_value_text(argv[1]), static_cast<size_t>(lb));
        return sqlite3_result_text(ctx, t, la + lb, sqlite3_free);
    }
    // A stored date and a number: days, the fraction a part of the day.
    const bool fechaA = EsCanonicaValor(argv[0]), fechaB = EsCanonicaValor(argv[1]);
    if (fechaA || fechaB) {
        if (fechaA && fechaB) return Falla(ctx, 8117, "Operand data type datetime is invalid for this operator.");
        if (fechaB && !suma) return Falla(ctx, 8117, "Operand data type datetime is invalid for subtract operator.");
        Fecha f;
        LeeFechaValor(argv[fechaA ? 0 : 1], 0, f);
        double dias = 0;
        long long entero = 0;
        bool esEntero = false;
        if (!ANumero(ctx, argv[fechaA ? 1 : 0], false, dias, entero, esEntero)) return;
        const long long delta = static_cast<long long>(dias * 86400000.0 + (dias >= 0 ? 0.5 : -0.5));
        DesdeMilis(AMilis(f) + (suma ? delta : -delta), f);
        if (!Valida(f)) return Falla(ctx, 517, "Adding a value to a 'datetime' column caused an overflow.");
        return ResultaFecha(ctx, f);
    }
    double da = 0, db = 0;
    long long ia = 0, ib = 0;
    bool ea = false, eb = false;
    // A text beside an integer converts to int (245 if it is no integer); beside a decimal, to that.
    const bool entero = (ta == SQLITE_INTEGER || tb == SQLITE_INTEGER) && ta != SQLITE_FLOAT && tb != SQLITE_FLOAT;
    if (!ANumero(ctx, argv[0], entero, da, ia, ea) || !ANumero(ctx, argv[1], entero, db, ib, eb)) return;
    if (ea && eb) {
        long long r = 0;
        if (suma ? __builtin_add_overflow(ia, ib, &r) : __builtin_sub_overflow(ia, ib, &r))
            return Falla(ctx, 8115, "Arithmetic overflow error converting expression to data type bigint.");
        return sqlite3_result_int64(ctx, r);
    }
    sqlite3_result_double(ctx, suma ? da + db : da - db);
}

void Suma(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Opera(ctx, argv, true);
}

void Resta(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Opera(ctx, argv, false);
}

}  // namespace

int RegistraOperadores(sqlite3* db) {
    static const FuncionSql kFunciones[] = {
        {"tsql_suma", 2, Suma, true},
        {"tsql_resta", 2, Resta, true},
    };
    return RegistraTabla(db, kFunciones);
}

}  // namespace sqlext
