// CONVERT and CAST as the server converts, and the check the triggers of integer and decimal columns call.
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

// tsql_fuera_de_tipo(value, 'type'): whether a value stored in a column of an integer or decimal type is not as
// the server keeps it: a text, a fraction in an integer column, more decimals than the scale, out of range. The
// column's triggers then convert it with tsql_cast, which also raises the server's error (245, 8114, 8115).
void FueraDeTipo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int clase = sqlite3_value_type(argv[0]);
    if (clase == SQLITE_NULL) return sqlite3_result_int(ctx, 0);
    const char* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!texto || !*texto) return sqlite3_result_int(ctx, 0);
    const TipoDeColumna* tipo = &LeeTipoDeColumna(texto);
    if (clase != SQLITE_INTEGER && clase != SQLITE_FLOAT) return sqlite3_result_int(ctx, 1);
    switch (tipo->familia) {
        case TipoDeColumna::Familia::Entero: {
            if (clase == SQLITE_FLOAT) return sqlite3_result_int(ctx, 1);
            const long long i = sqlite3_value_int64(argv[0]);
            return sqlite3_result_int(ctx, i < tipo->minimo || i > tipo->maximo ? 1 : 0);
        }
        case TipoDeColumna::Familia::Decimal: {
            const double d = sqlite3_value_double(argv[0]);
            double r = 0;
            return sqlite3_result_int(
                ctx, RedondeaDecimal(tipo->precision, tipo->escala, d, r) != Escala::Cabe || r != d ? 1 : 0);
        }
        case TipoDeColumna::Familia::Otra:
            break;
    }
    sqlite3_result_int(ctx, 0);
}

}  // namespace

int RegistraConversiones(sqlite3* db) {
    static const FuncionSql kFunciones[] = {
        {"convert", 2, Convert, true},
        {"convert", 3, Convert, true},
        {"tsql_cast", 2, Cast, true},
        {"tsql_fuera_de_tipo", 2, FueraDeTipo, true},
    };
    return RegistraTabla(db, kFunciones);
}

}  // namespace sqlext
