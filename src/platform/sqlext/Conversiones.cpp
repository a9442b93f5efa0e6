// CONVERT and CAST as the server converts, the check the triggers of integer and decimal columns call, and a value
// as a typed column keeps it.
#include "Familias.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Fecha.h"
#include "Tipos.h"
#include "Utf8.h"

namespace sqlext {

namespace {

// CONVERT('type', value [, style]), also what CAST(value AS type) becomes: the server's conversions. Numbers
// from texts strictly (245 for int types, 8114 for the others); dates from the literal forms and the styles
// 101, 103, 112, 120, 126; dates to text in those styles; a text type's length cuts the text.
void Convert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const char* tipo = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int estilo = argc > 2 ? sqlite3_value_int(argv[2]) : 0;
    double d = 0;
    long long i = 0;
    bool esEntero = false;
    if (EsTipoEntero(tipo)) {
        if (!ANumero(ctx, argv[1], true, d, i, esEntero)) return;
        if (TipoEs(tipo, "bit")) return sqlite3_result_int(ctx, (esEntero ? i != 0 : d != 0) ? 1 : 0);
        if (!esEntero) {
            if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0))
                return Falla(ctx, 8115, "Arithmetic overflow error converting expression to data type bigint.");
            i = static_cast<long long>(d);
        }
        // Each integer type holds its own range; beyond it the server raises an overflow, never wraps.
        long long minimo = 0, maximo = 0;
        RangoEntero(tipo, minimo, maximo);
        if (i < minimo || i > maximo) {
            char mensaje[96];
            std::snprintf(mensaje, sizeof mensaje, "Arithmetic overflow error converting expression to data type %s.",
                          TipoEs(tipo, "tinyint")    ? "tinyint"
                          : TipoEs(tipo, "smallint") ? "smallint"
                                                     : "int");
            return Falla(ctx, 8115, mensaje);
        }
        return sqlite3_result_int64(ctx, i);
    }
    if (EsTipoDecimal(tipo)) {
        if (!ANumero(ctx, argv[1], false, d, i, esEntero)) return;
        if (TipoEs(tipo, "float") || TipoEs(tipo, "real")) return sqlite3_result_double(ctx, d);
        double r = 0;
        int precision = 0;
        switch (RedondeaDecimal(tipo, d, r, precision)) {
            case Escala::Cabe:
                // A whole number stays exact, beyond a double's 53 bits too.
                if (esEntero) return sqlite3_result_int64(ctx, i);
                return sqlite3_result_double(ctx, r);
            case Escala::Desborda:
                return Falla(ctx, 8115, "Arithmetic overflow error converting numeric to data type numeric.");
            case Escala::TipoInvalido: {
                char mensaje[96];
                std::snprintf(mensaje, sizeof mensaje, "The size (%d) given to the type is not valid.", precision);
                return Falla(ctx, 1002, mensaje);
            }
        }
    }
    if (EsTipoFecha(tipo)) {
        Fecha f;
        if (!LeeFechaValor(argv[1], estilo, f, OrdenDeFechas(sqlite3_context_db_handle(ctx))))
            return Falla(ctx, 241, "Conversion failed when converting date and/or time from character string.");
        if (TipoEs(tipo, "date")) f.hora = f.minuto = f.segundo = f.milis = 0;
        if (TipoEs(tipo, "smalldatetime")) {
            const long long ms = (AMilis(f) + 30000) / 60000 * 60000;
            DesdeMilis(ms, f);
        }
        if (TipoEs(tipo, "datetime")) EnTercios(f);
        return ResultaFecha(ctx, f);
    }
    if (!EsTipoTexto(tipo)) {
        char mensaje[160];
        std::snprintf(mensaje, sizeof mensaje, "El servidor embebido no admite CONVERT al tipo %.60s.", tipo);
        return Falla(ctx, 40000, mensaje);
    }
    const int largo = LargoDeclarado(tipo);
    // An integer too long for the text is written "*", never cut.
    if (sqlite3_value_type(argv[1]) == SQLITE_INTEGER && largo >= 0 && sqlite3_value_bytes(argv[1]) > largo)
        return sqlite3_result_text(ctx, "*", 1, SQLITE_STATIC);
    char salida[64];
    const char* texto = nullptr;
    int bytes = 0;
    Fecha f;
    const bool fecha = sqlite3_value_type(argv[1]) == SQLITE_TEXT &&
                       (EsCanonicaValor(argv[1]) ||
                        (estilo != 0 && LeeFechaValor(argv[1], 0, f, OrdenDeFechas(sqlite3_context_db_handle(ctx)))));
    if (fecha && LeeFechaValor(argv[1], 0, f, OrdenDeFechas(sqlite3_context_db_handle(ctx)))) {
        bytes = FormateaFecha(f, estilo, salida, sizeof salida);
        texto = salida;
    } else {
        texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        bytes = sqlite3_value_bytes(argv[1]);
    }
    if (largo >= 0) bytes = BytesDeCaracteres(reinterpret_cast<const unsigned char*>(texto), bytes, largo);
    sqlite3_result_text(ctx, texto, bytes, SQLITE_TRANSIENT);
}

// tsql_cast(value, 'type'): CAST(value AS type).
void Cast(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* argumentos[] = {argv[1], argv[0]};
    Convert(ctx, 2, argumentos);
}

// Whether a value written into a column of the type tipo is as the server keeps it: NULL, a stored date in a date
// column (a date's at midnight), a number that fits an integer or decimal column as it is; any value in a column of
// another type.
bool ComoLaColumna(sqlite3_value* v, const char* tipo) {
    const int clase = sqlite3_value_type(v);
    if (clase == SQLITE_NULL || !tipo || !*tipo) return true;
    if (EsTipoFecha(tipo)) {
        if (!EsCanonicaValor(v)) return false;
        return !TipoEs(tipo, "date") ||
               std::strcmp(reinterpret_cast<const char*>(sqlite3_value_text(v)) + 11, "00:00:00.000") == 0;
    }
    const TipoDeColumna& t = LeeTipoDeColumna(tipo);
    return t.familia == TipoDeColumna::Familia::Otra ||
           !NumeroFueraDeTipo(t, clase, sqlite3_value_int64(v), sqlite3_value_double(v));
}

// tsql_fuera_de_tipo(value, 'type'): whether a value stored in a column of an integer or decimal type is not as
// the server keeps it: a text, a fraction in an integer column, more decimals than the scale, out of range. The
// column's triggers then convert it with tsql_cast, which also raises the server's error (245, 8114, 8115).
void FueraDeTipo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const char* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || !texto || !*texto) return sqlite3_result_int(ctx, 0);
    sqlite3_result_int(ctx, NumeroFueraDeTipo(LeeTipoDeColumna(texto), sqlite3_value_type(argv[0]),
                                              sqlite3_value_int64(argv[0]), sqlite3_value_double(argv[0])));
}

// tsql_columna(value, 'type'): a value written into a column of a date, integer or decimal type as the column keeps
// it: as it is when it is so already, else as CAST converts it, with the server's errors. The batch runner wraps
// an INSERT's values in it.
void AColumna(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (ComoLaColumna(argv[0], reinterpret_cast<const char*>(sqlite3_value_text(argv[1]))))
        return sqlite3_result_value(ctx, argv[0]);
    Cast(ctx, 2, argv);
}

}  // namespace

int RegistraConversiones(sqlite3* db) {
    static const FuncionSql kFunciones[] = {
        {"convert", 2, Convert, true},       {"convert", 3, Convert, true},
        {"tsql_cast", 2, Cast, true},        {"tsql_fuera_de_tipo", 2, FueraDeTipo, true},
        {"tsql_columna", 2, AColumna, true},
    };
    return RegistraTabla(db, kFunciones);
}

}  // namespace sqlext
