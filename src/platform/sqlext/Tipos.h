// Values as the server converts them: its error numbers, a text read as a number, the type names CONVERT and
// the column triggers pass.
#pragma once

#include "Sqlite.h"

namespace sqlext {

// Errors raised by the functions carry the server's number between # ahead of its text; the provider's error
// mapping reads it back.
void Falla(sqlite3_context* ctx, int numero, const char* texto, const char* valor = nullptr);

// A text read as a number the way the server converts it: blanks around, a sign, digits, one point and an
// exponent for the approximate types. False when anything else is there.
bool LeeNumeroTexto(const char* s, int n, bool entero, double& d, long long& i, bool& esEntero);

// A type's name alone: "varchar(10)" reads "varchar".
bool TipoEs(const char* tipo, const char* nombre);

bool EsTipoEntero(const char* t);

bool EsTipoDecimal(const char* t);

bool EsTipoFecha(const char* t);

bool EsTipoTexto(const char* t);

// A number out of any value for arithmetic and conversion; raises 245 (int) or 8114 (other numbers) for a
// text that is no number. Returns false when it raised.
bool ANumero(sqlite3_context* ctx, sqlite3_value* v, bool entero, double& d, long long& i, bool& esEntero);

// The length a text type declares, "varchar(10)" gives 10; 30 when none is written, as the server's CONVERT.
int LargoDeclarado(const char* tipo);

// A number as decimal(p,s) or money keeps it: s (4) decimals, rounded half away from zero on the decimal digits
// the value was written with; decimal without (p,s) is decimal(18,0).
enum class Escala { Cabe, Desborda, TipoInvalido };
Escala RedondeaDecimal(const char* tipo, double d, double& r, int& precision);

// The precision and scale a decimal type declares (money 19 and 4, decimal without them 18 and 0).
void PrecisionYEscala(const char* tipo, int& precision, int& escala);

// A number rounded to a precision and scale already read.
Escala RedondeaDecimal(int precision, int escala, double d, double& r);

// The range each integer type holds.
void RangoEntero(const char* tipo, long long& minimo, long long& maximo);

// A column's type as its check reads it: integer with its range, exact decimal with its precision and scale, or
// another.
struct TipoDeColumna {
    enum class Familia { Entero, Decimal, Otra } familia = Familia::Otra;
    long long minimo = 0, maximo = 0;
    int precision = 0, escala = 0;
};

// The type read, from the last few read: a table's triggers and an INSERT's conversions ask for the same few types
// on every write, and SQLite keeps no function data across a trigger's runs.
const TipoDeColumna& LeeTipoDeColumna(const char* tipo);

// Whether a value of SQLite's class clase (its integer i, its real d) is not as a column of the type keeps it: a
// text, a fraction in an integer column, more decimals than the scale, out of range.
bool NumeroFueraDeTipo(const TipoDeColumna& tipo, int clase, long long i, double d);

}  // namespace sqlext
