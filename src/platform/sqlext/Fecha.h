// Dates as the server holds them, to the millisecond, and the one text form they are stored in.
#pragma once

#include <cstddef>

#include "Sqlite.h"

namespace sqlext {

// A date and time as the server holds it, to the millisecond.
struct Fecha {
    int anio = 1900, mes = 1, dia = 1, hora = 0, minuto = 0, segundo = 0, milis = 0;
};

bool Bisiesto(int a);

int DiasDelMes(int a, int m);

bool Valida(const Fecha& f);

// Days from 1900-01-01, the server's day zero (civil calendar arithmetic, valid for every year here).
long long DiaJuliano(int a, int m, int d);

void DesdeDias(long long z, Fecha& f);

long long AMilis(const Fecha& f);

void DesdeMilis(long long ms, Fecha& f);

// The one form dates are stored in: "yyyy-mm-dd hh:mi:ss.mmm", which sorts as the dates do.
int Canonica(const Fecha& f, char* salida);

// A date written as the server reads a literal or a CONVERT with its style: "yyyymmdd", "yyyy-mm-dd",
// "yyyy-mm-ddThh:mi:ss", "yyyy/mm/dd", and with slashes "dd/mm/yyyy" (style 103, and the day first of a Spanish
// login) or "mm/dd/yyyy" (style 101), each with an optional time.
// The order of day, month and year a date with slashes and no style is read in (SET DATEFORMAT): day first unless
// the connection set another.
struct OrdenFecha {
    char partes[3] = {'d', 'm', 'y'};
};

OrdenFecha OrdenDeFechas(const sqlite3* db);

bool LeeFechaTexto(const char* s, int n, int estilo, Fecha& f, OrdenFecha orden = {});

// Any value as a date: a text as above, a number as days from 1900-01-01 (the fraction is the time of day).
bool LeeFechaValor(sqlite3_value* v, int estilo, Fecha& f, OrdenFecha orden = {});

// A datetime keeps time in three-hundredths of a second: its milliseconds end in 0, 3 or 7 (.999 is the next
// second), as the server rounds them.
void EnTercios(Fecha& f);

void ResultaFecha(sqlite3_context* ctx, const Fecha& f);

// Whether a text is a stored date (the canonical form), so that arithmetic on it is arithmetic on a date.
bool EsCanonica(const char* s, int n);

// A stored date (the canonical form) beside any date literal compares as a date: true when they are so, with
// the comparison in r. A date with slashes reads in the order db's session set.
bool ComparaComoFechas(const void* a, int largoA, const void* b, int largoB, int& r, const sqlite3* db);

bool EsCanonicaValor(sqlite3_value* v);

// A date as text in one of the server's styles.
int FormateaFecha(const Fecha& f, int estilo, char* s, size_t n);

// A stored date's length as text: the server writes a date for text in style 0 ("Dec 26 2024 12:00AM"). -1 for
// any other value.
int LargoDeFecha(sqlite3_value* v);

}  // namespace sqlext
