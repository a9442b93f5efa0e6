// The server's date functions on SQLite: GETDATE, DATEADD, DATEDIFF, DATEPART, and the conversion the triggers
// of date columns call.
#include "Familias.h"

#include <cstring>
#include <ctime>

#include "Fecha.h"
#include "Tipos.h"

namespace sqlext {

namespace {

// TSQL_FECHA(value [, style]): the value as a stored date; NULL for NULL. A value that is no date raises the
// server's 241; the triggers of date columns call it on every write.
void FechaDe(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A NULL value gives NULL before any parsing, so a trigger passes NULL through. Without a
    // second argument the style is 0.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int estilo = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    Fecha f;
    // The day, month and year order comes from this connection's session, so a date with slashes
    // and no style reads as the last SET DATEFORMAT on this connection left it.
    if (!LeeFechaValor(argv[0], estilo, f, OrdenDeFechas(sqlite3_context_db_handle(ctx))))
        return Falla(ctx, 241, "Conversion failed when converting date and/or time from character string.");
    ResultaFecha(ctx, f);
}

// TSQL_ES_FECHA(value): 1 when the value is NULL or already a stored date, so a trigger leaves it alone.
void EsFechaGuardada(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL || EsCanonicaValor(argv[0]));
}

// GETDATE(): the workstation's local date and time, stored as every date is.
void GetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    timespec ahora{};
    // Only whole seconds go through localtime_r. The nanoseconds are added after, since a tm has
    // no field finer than a second.
    clock_gettime(CLOCK_REALTIME, &ahora);
    std::tm local{};
    localtime_r(&ahora.tv_sec, &local);
    Fecha f;
    // tm_year counts from 1900 and tm_mon from 0. A tm of year 124, month 11 becomes 2024-12.
    f.anio = local.tm_year + 1900, f.mes = local.tm_mon + 1, f.dia = local.tm_mday;
    f.hora = local.tm_hour, f.minuto = local.tm_min, f.segundo = local.tm_sec;
    // Nanoseconds are truncated to milliseconds: 123456789 ns gives 123. EnTercios then rounds
    // them to a datetime's three-hundredths.
    f.milis = static_cast<int>(ahora.tv_nsec / 1000000);
    EnTercios(f);
    ResultaFecha(ctx, f);
}

// The parts DATEADD, DATEDIFF and DATEPART name, with their abbreviations.
enum class Parte { Anio, Trimestre, Mes, DiaDelAnio, Dia, Semana, DiaSemana, Hora, Minuto, Segundo, Milisegundo, Nada };

// Matching ignores case. A NULL part gives Nada, and so does an unknown word; callers turn Nada
// into error 155. "y" means day of year and "m" means month, not year or minute.
Parte ParteDe(sqlite3_value* v) {
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!p) return Parte::Nada;
    struct Nombre {
        const char* nombre;
        Parte parte;
    };
    static const Nombre kPartes[] = {
        {"year", Parte::Anio},
        {"yy", Parte::Anio},
        {"yyyy", Parte::Anio},
        {"quarter", Parte::Trimestre},
        {"qq", Parte::Trimestre},
        {"q", Parte::Trimestre},
        {"month", Parte::Mes},
        {"mm", Parte::Mes},
        {"m", Parte::Mes},
        {"dayofyear", Parte::DiaDelAnio},
        {"dy", Parte::DiaDelAnio},
        {"y", Parte::DiaDelAnio},
        {"day", Parte::Dia},
        {"dd", Parte::Dia},
        {"d", Parte::Dia},
        {"week", Parte::Semana},
        {"wk", Parte::Semana},
        {"ww", Parte::Semana},
        {"weekday", Parte::DiaSemana},
        {"dw", Parte::DiaSemana},
        {"hour", Parte::Hora},
        {"hh", Parte::Hora},
        {"minute", Parte::Minuto},
        {"mi", Parte::Minuto},
        {"n", Parte::Minuto},
        {"second", Parte::Segundo},
        {"ss", Parte::Segundo},
        {"s", Parte::Segundo},
        {"millisecond", Parte::Milisegundo},
        {"ms", Parte::Milisegundo},
    };
    for (const Nombre& n : kPartes)
        if (sqlite3_stricmp(p, n.nombre) == 0) return n.parte;
    return Parte::Nada;
}

// Always reads with style 0 and the session's order. On failure the 241 error is already set, so
// the caller must return without setting another result.
bool FechaArgumento(sqlite3_context* ctx, sqlite3_value* v, Fecha& f) {
    if (LeeFechaValor(v, 0, f, OrdenDeFechas(sqlite3_context_db_handle(ctx)))) return true;
    Falla(ctx, 241, "Conversion failed when converting date and/or time from character string.");
    return false;
}

// DATEADD(part, n, date).
void DateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NULLs are checked first. The date is then read, raising 241, and the number parsed, all
    // before the switch can raise 155. So a bad part with a NULL date yields NULL.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const Parte parte = ParteDe(argv[0]);
    Fecha f;
    if (!FechaArgumento(ctx, argv[2], f)) return;
    double dn = 0;
    long long n = 0;
    bool esEntero = false;
    // Only n feeds the switch below.
    if (!ANumero(ctx, argv[1], true, dn, n, esEntero)) return;
    // Months are counted from year 0, and the day is clamped to the new month's length. For
    // example, 2024-01-31 plus 1 month gives total 24289, so the date is 2024-02 and day 31
    // becomes 29. A year below 1 takes its month lengths from 2000, and Valida judges the result.
    auto meses = [&](long long m) {
        long long total = f.anio * 12LL + (f.mes - 1) + m;
        f.anio = static_cast<int>(total / 12), f.mes = static_cast<int>(total % 12 + 1);
        if (f.dia > DiasDelMes(f.anio < 1 ? 2000 : f.anio, f.mes))
            f.dia = DiasDelMes(f.anio < 1 ? 2000 : f.anio, f.mes);
    };
    long long ms = 0;
    switch (parte) {
        case Parte::Anio:
            meses(n * 12);
            break;
        case Parte::Trimestre:
            meses(n * 3);
            break;
        case Parte::Mes:
            meses(n);
            break;
        case Parte::DiaDelAnio:
        case Parte::Dia:
        case Parte::DiaSemana:
            // Day of year and weekday add whole days, as day does. For example, n = 2 adds
            // 172800000 ms.
            ms = n * 86400000LL;
            break;
        case Parte::Semana:
            ms = n * 7 * 86400000LL;
            break;
        case Parte::Hora:
            ms = n * 3600000LL;
            break;
        case Parte::Minuto:
            ms = n * 60000LL;
            break;
        case Parte::Segundo:
            ms = n * 1000LL;
            break;
        case Parte::Milisegundo:
            ms = n;
            break;
        case Parte::Nada:
            return Falla(ctx, 155, "The datepart given to DATEADD is not a recognized option.");
    }
    // Going through the millisecond count carries into days, months and years: 23:30 plus 1 hour
    // is 00:30 of the next day.
    if (ms != 0) DesdeMilis(AMilis(f) + ms, f);
    // Both paths meet here. A result outside the range Valida accepts raises 517 instead of
    // returning a date.
    if (!Valida(f)) return Falla(ctx, 517, "Adding a value to a 'datetime' column caused an overflow.");
    ResultaFecha(ctx, f);
}

// Day of the week, 1 for Sunday (the server's first day in us_english).
int DiaSemana(const Fecha& f) {
    // Day 0 (1900-01-01) gives (0+1)%7+1 = 2, Monday. The extra +7 keeps days before 1900 in
    // range: day -1 gives 0, so 1, Sunday.
    return static_cast<int>(((DiaJuliano(f.anio, f.mes, f.dia) + 1) % 7 + 7) % 7) + 1;
}

// DATEDIFF(part, from, to): the boundaries of that part crossed between the two dates.
void DateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    Fecha a, b;
    if (!FechaArgumento(ctx, argv[1], a) || !FechaArgumento(ctx, argv[2], b)) return;
    // Whole day numbers are shared by the day, week, hour and minute parts.
    const long long da = DiaJuliano(a.anio, a.mes, a.dia), db = DiaJuliano(b.anio, b.mes, b.dia);
    long long r = 0;
    switch (ParteDe(argv[0])) {
        case Parte::Anio:
            // Boundaries crossed, not time elapsed. For example, 2024-12-31 to 2025-01-01 is 1
            // year, and months and days are ignored.
            r = b.anio - a.anio;
            break;
        case Parte::Trimestre:
            r = (b.anio * 4LL + (b.mes - 1) / 3) - (a.anio * 4LL + (a.mes - 1) / 3);
            break;
        case Parte::Mes:
            r = (b.anio * 12LL + b.mes) - (a.anio * 12LL + a.mes);
            break;
        case Parte::DiaDelAnio:
        case Parte::Dia:
        case Parte::DiaSemana:
            r = db - da;
            break;
        case Parte::Semana:
            // Each date moves back to the Sunday that opens its week, so the difference is an
            // exact multiple of 7. A Saturday to the next day's Sunday gives 1.
            r = (db - DiaSemana(b) + 1 - (da - DiaSemana(a) + 1)) / 7;
            break;
        case Parte::Hora:
            // Minutes and smaller parts are ignored, so 10:59 to 11:00 is 1 hour.
            r = (db * 24 + b.hora) - (da * 24 + a.hora);
            break;
        case Parte::Minuto:
            r = (db * 1440 + b.hora * 60 + b.minuto) - (da * 1440 + a.hora * 60 + a.minuto);
            break;
        case Parte::Segundo:
            // Seconds truncate each date's millisecond total before subtracting, so .999 to the
            // next .000 counts 1.
            r = (AMilis(b) / 1000) - (AMilis(a) / 1000);
            break;
        case Parte::Milisegundo:
            r = AMilis(b) - AMilis(a);
            break;
        case Parte::Nada:
            return Falla(ctx, 155, "The datepart given to DATEDIFF is not a recognized option.");
    }
    sqlite3_result_int64(ctx, r);
}

// DATEPART(part, date); YEAR, MONTH and DAY are DATEPART of their part.
void DatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    Fecha f;
    if (!FechaArgumento(ctx, argv[1], f)) return;
    int r = 0;
    switch (ParteDe(argv[0])) {
        case Parte::Anio:
            r = f.anio;
            break;
        case Parte::Trimestre:
            r = (f.mes - 1) / 3 + 1;
            break;
        case Parte::Mes:
            r = f.mes;
            break;
        case Parte::DiaDelAnio:
            // Day of year counts from 1. For example, February 1 gives 31 + 1 = 32.
            r = static_cast<int>(DiaJuliano(f.anio, f.mes, f.dia) - DiaJuliano(f.anio, 1, 1) + 1);
            break;
        case Parte::Dia:
            r = f.dia;
            break;
        case Parte::Semana: {
            const long long enero = DiaJuliano(f.anio, 1, 1);
            Fecha primero = f;
            primero.mes = 1, primero.dia = 1;
            // Week 1 holds January 1, and each Sunday starts the next week. In 2025, January 1 is
            // a Wednesday (4). January 4 gives (3+3)/7+1 = 1, and Sunday January 5 gives (4+3)/7+1
            // = 2.
            r = static_cast<int>((DiaJuliano(f.anio, f.mes, f.dia) - enero + DiaSemana(primero) - 1) / 7 + 1);
            break;
        }
        case Parte::DiaSemana:
            r = DiaSemana(f);
            break;
        case Parte::Hora:
            r = f.hora;
            break;
        case Parte::Minuto:
            r = f.minuto;
            break;
        case Parte::Segundo:
            r = f.segundo;
            break;
        case Parte::Milisegundo:
            r = f.milis;
            break;
        case Parte::Nada:
            return Falla(ctx, 155, "The datepart given to DATEPART is not a recognized option.");
    }
    sqlite3_result_int(ctx, r);
}

}  // namespace

// tsql_fecha is listed once for each argument count it accepts, one and two.
int RegistraFechas(sqlite3* db) {
    static const FuncionSql kFunciones[] = {
        {"getdate", 0, GetDate, false},   {"tsql_fecha", 1, FechaDe, true},
        {"tsql_fecha", 2, FechaDe, true}, {"tsql_es_fecha", 1, EsFechaGuardada, true},
        {"dateadd", 3, DateAdd, true},    {"datediff", 3, DateDiff, true},
        {"datepart", 2, DatePart, true},
    };
    return RegistraTabla(db, kFunciones);
}

}  // namespace sqlext
