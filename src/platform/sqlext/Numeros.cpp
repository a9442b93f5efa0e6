// The server's numeric functions where SQLite's differ: ROUND, FLOOR, CEILING, SIGN, POWER, SQRT.
#include "Familias.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Tipos.h"

namespace sqlext {

namespace {

// ROUND(x, n [, f]): to n decimals (n < 0: tens, hundreds...), half away from zero on the digits the value was
// written with; f other than 0 truncates. An integer stays an integer.
void Round(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int n = sqlite3_value_int(argv[1]);
    const bool trunca = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    double d = 0;
    long long entero = 0;
    bool esEntero = false;
    if (!ANumero(ctx, argv[0], false, d, entero, esEntero)) return;
    if (esEntero && n >= 0) return sqlite3_result_int64(ctx, entero);
    if (n > 30 || n < -30)
        return esEntero ? sqlite3_result_int64(ctx, n > 0 ? entero : 0) : sqlite3_result_double(ctx, n > 0 ? d : 0);
    const double escala = std::pow(10.0, n);
    char cifras[64];
    std::snprintf(cifras, sizeof cifras, "%.15g", d * escala);
    const double escalado = std::strtod(cifras, nullptr);
    const double r = (trunca ? std::trunc(escalado) : std::round(escalado)) / escala;
    if (esEntero) return sqlite3_result_int64(ctx, static_cast<long long>(r));
    sqlite3_result_double(ctx, r);
}

// FLOOR, CEILING and SIGN keep their argument's type: an integer stays one.
void Redondeo(sqlite3_context* ctx, sqlite3_value* v, double (*f)(double)) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return sqlite3_result_null(ctx);
    double d = 0;
    long long entero = 0;
    bool esEntero = false;
    if (!ANumero(ctx, v, false, d, entero, esEntero)) return;
    if (esEntero) return sqlite3_result_int64(ctx, f ? entero : (entero > 0) - (entero < 0));
    sqlite3_result_double(ctx, f ? f(d) : static_cast<double>((d > 0) - (d < 0)));
}

void Floor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Redondeo(ctx, argv[0], [](double x) { return std::floor(x); });
}

void Ceiling(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Redondeo(ctx, argv[0], [](double x) { return std::ceil(x); });
}

void Sign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Redondeo(ctx, argv[0], nullptr);
}

// POWER(x, y) is of x's type: an integer base gives an integer, truncated (POWER(2, -1) is 0).
void Power(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    double x = 0, y = 0;
    long long ix = 0, iy = 0;
    bool ex = false, ey = false;
    if (!ANumero(ctx, argv[0], false, x, ix, ex) || !ANumero(ctx, argv[1], false, y, iy, ey)) return;
    const double r = std::pow(x, y);
    if (std::isnan(r)) return Falla(ctx, 3623, "An invalid floating point operation occurred.");
    if (!ex) return sqlite3_result_double(ctx, r);
    if (!(r > -2147483649.0 && r < 2147483648.0))
        return Falla(ctx, 8115, "Arithmetic overflow error converting expression to data type int.");
    sqlite3_result_int64(ctx, static_cast<long long>(r));
}

void Sqrt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    double x = 0;
    long long i = 0;
    bool e = false;
    if (!ANumero(ctx, argv[0], false, x, i, e)) return;
    if (x < 0) return Falla(ctx, 3623, "An invalid floating point operation occurred.");
    sqlite3_result_double(ctx, std::sqrt(x));
}

}  // namespace

int RegistraNumeros(sqlite3* db) {
    static const FuncionSql kFunciones[] = {
        {"tsql_round", 2, Round, true},     {"tsql_round", 3, Round, true}, {"tsql_floor", 1, Floor, true},
        {"tsql_ceiling", 1, Ceiling, true}, {"tsql_sign", 1, Sign, true},   {"tsql_power", 2, Power, true},
        {"tsql_sqrt", 1, Sqrt, true},
    };
    return RegistraTabla(db, kFunciones);
}

}  // namespace sqlext
