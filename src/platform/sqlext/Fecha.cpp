#include "Fecha.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace sqlext {

bool Bisiesto(int a) {
    return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
}

int DiasDelMes(int a, int m) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Bisiesto(a) ? 29 : dias[m - 1];
}

bool Valida(const Fecha& f) {
    return f.anio >= 1753 && f.anio <= 9999 && f.mes >= 1 && f.mes <= 12 && f.dia >= 1 &&
           f.dia <= DiasDelMes(f.anio, f.mes) && f.hora >= 0 && f.hora < 24 && f.minuto >= 0 && f.minuto < 60 &&
           f.segundo >= 0 && f.segundo < 60 && f.milis >= 0 && f.milis < 1000;
}

// Days from 1900-01-01, the server's day zero (civil calendar arithmetic, valid for every year here).
long long DiaJuliano(int a, int m, int d) {
    a -= m <= 2;
    const long long era = (a >= 0 ? a : a - 399) / 400;
    const long long yoe = a - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 - (-25567);  // 1970-01-01 is day 25567 after 1900-01-01
}

void DesdeDias(long long z, Fecha& f) {
    z += -25567 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    f.dia = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    f.mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    f.anio = static_cast<int>(yoe + era * 400 + (f.mes <= 2));
}

long long AMilis(const Fecha& f) {
    return DiaJuliano(f.anio, f.mes, f.dia) * 86400000LL + f.hora * 3600000LL + f.minuto * 60000LL +
           f.segundo * 1000LL + f.milis;
}

void DesdeMilis(long long ms, Fecha& f) {
    long long dias = ms / 86400000LL;
    long long resto = ms % 86400000LL;
    if (resto < 0) resto += 86400000LL, --dias;
    DesdeDias(dias, f);
    f.hora = static_cast<int>(resto / 3600000), f.minuto = static_cast<int>(resto / 60000 % 60);
    f.segundo = static_cast<int>(resto / 1000 % 60), f.milis = static_cast<int>(resto % 1000);
}

// The one form dates are stored in: "yyyy-mm-dd hh:mi:ss.mmm", which sorts as the dates do.
int Canonica(const Fecha& f, char* salida) {
    const bool enRango = f.anio >= 0 && f.anio <= 9999 && f.mes >= 0 && f.mes <= 99 && f.dia >= 0 && f.dia <= 99 &&
                         f.hora >= 0 && f.hora <= 99 && f.minuto >= 0 && f.minuto <= 99 && f.segundo >= 0 &&
                         f.segundo <= 99 && f.milis >= 0 && f.milis <= 999;
    if (!enRango)
        return std::snprintf(salida, 24, "%04d-%02d-%02d %02d:%02d:%02d.%03d", f.anio, f.mes, f.dia, f.hora, f.minuto,
                             f.segundo, f.milis);
    // Written digit by digit: every stored date passes here, and the formatted print was most of a date's write.
    auto cifras = [&salida](int v, int n, int desde) {
        for (int k = desde + n - 1; k >= desde; --k, v /= 10) salida[k] = static_cast<char>('0' + v % 10);
    };
    cifras(f.anio, 4, 0);
    salida[4] = '-';
    cifras(f.mes, 2, 5);
    salida[7] = '-';
    cifras(f.dia, 2, 8);
    salida[10] = ' ';
    cifras(f.hora, 2, 11);
    salida[13] = ':';
    cifras(f.minuto, 2, 14);
    salida[16] = ':';
    cifras(f.segundo, 2, 17);
    salida[19] = '.';
    cifras(f.milis, 3, 20);
    salida[23] = '\0';
    return 23;
}

namespace {

int Numero(const char*& p, const char* fin, int maximo) {
    int v = 0, n = 0;
    while (p < fin && n < maximo && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0'), ++n;
    return n == 0 ? -1 : v;
}

// The time part after a date: [ |T]hh:mi[:ss[.mmm]][AM|PM]; true when it reads to the end.
bool LeeHora(const char* p, const char* fin, Fecha& f) {
    while (p < fin && (*p == ' ' || *p == 'T')) ++p;
    if (p == fin) return true;
    f.hora = Numero(p, fin, 2);
    if (f.hora < 0 || p >= fin || *p++ != ':') return false;
    f.minuto = Numero(p, fin, 2);
    if (f.minuto < 0) return false;
    if (p < fin && *p == ':') {
        ++p;
        f.segundo = Numero(p, fin, 2);
        if (f.segundo < 0) return false;
        if (p < fin && (*p == '.' || *p == ':')) {
            ++p;
            const char* ini = p;
            int v = Numero(p, fin, 3);
            if (v < 0) return false;
            for (long d = p - ini; d < 3; ++d) v *= 10;
            while (p < fin && *p >= '0' && *p <= '9') ++p;  // digits beyond the millisecond
            f.milis = v;
        }
    }
    while (p < fin && *p == ' ') ++p;
    if (fin - p >= 2 && (p[1] == 'M' || p[1] == 'm')) {
        const bool pm = p[0] == 'P' || p[0] == 'p';
        if (!pm && p[0] != 'A' && p[0] != 'a') return false;
        if (f.hora > 12) return false;
        if (f.hora == 12) f.hora = 0;
        if (pm) f.hora += 12;
        p += 2;
    }
    while (p < fin && *p == ' ') ++p;
    return p == fin;
}

}  // namespace

// A date written as the server reads a literal or a CONVERT with its style: "yyyymmdd", "yyyy-mm-dd",
// "yyyy-mm-ddThh:mi:ss", "yyyy/mm/dd", and with slashes "dd/mm/yyyy" (style 103, and the day first of a Spanish
// login) or "mm/dd/yyyy" (style 101), each with an optional time. Without a style the order is the session's.
bool LeeFechaTexto(const char* s, int n, int estilo, Fecha& f, OrdenFecha orden) {
    const char* p = s;
    const char* fin = s + n;
    while (p < fin && *p == ' ') ++p;
    while (fin > p && fin[-1] == ' ') --fin;
    f = Fecha{};
    const char* ini = p;
    const int a = Numero(p, fin, 8);
    if (a < 0) return false;
    const long digitos = p - ini;
    if (digitos == 8 && (p == fin || *p == ' ' || *p == 'T')) {
        f.anio = a / 10000, f.mes = a / 100 % 100, f.dia = a % 100;
    } else if (digitos == 4 && p < fin && (*p == '-' || *p == '/' || *p == '.')) {
        const char sep = *p++;
        f.anio = a;
        f.mes = Numero(p, fin, 2);
        if (p >= fin || *p++ != sep) return false;
        f.dia = Numero(p, fin, 2);
        // Under ydm the year first is followed by the day, but for the ISO form with its time after a T.
        if (estilo == 0 && orden.partes[0] == 'y' && orden.partes[1] == 'd' && (p >= fin || *p != 'T'))
            std::swap(f.mes, f.dia);
    } else if ((digitos == 1 || digitos == 2) && p < fin && (*p == '/' || *p == '-' || *p == '.')) {
        // Three numbers in the session's order (SET DATEFORMAT), or in the style's: 101 and 110 month first, the
        // others day first.
        if (estilo == 101 || estilo == 1 || estilo == 110 || estilo == 10)
            orden = {{'m', 'd', 'y'}};
        else if (estilo != 0)
            orden = {};
        const char sep = *p++;
        int partes[3] = {a, 0, 0};
        long cifras[3] = {digitos, 0, 0};
        for (int i = 1; i < 3; ++i) {
            const char* inicio = p;
            partes[i] = Numero(p, fin, orden.partes[i] == 'y' ? 4 : 2);
            cifras[i] = p - inicio;
            if (partes[i] < 0 || (i == 1 && (p >= fin || *p++ != sep))) return false;
        }
        for (int i = 0; i < 3; ++i) {
            if (orden.partes[i] == 'd') f.dia = partes[i];
            if (orden.partes[i] == 'm') f.mes = partes[i];
            if (orden.partes[i] == 'y')
                f.anio = cifras[i] <= 2 ? partes[i] + (partes[i] < 50 ? 2000 : 1900) : partes[i];
        }
    } else {
        return false;
    }
    if (!LeeHora(p, fin, f)) return false;
    return Valida(f);
}

// Any value as a date: a text as above, a number as days from 1900-01-01 (the fraction is the time of day).
bool LeeFechaValor(sqlite3_value* v, int estilo, Fecha& f, OrdenFecha orden) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            // Eight digits are a date written yyyymmdd that a column's numeric affinity made a number.
            if (sqlite3_value_type(v) == SQLITE_INTEGER) {
                const sqlite3_int64 n = sqlite3_value_int64(v);
                if (n >= 17530101 && n <= 99991231) {
                    f = Fecha{};
                    f.anio = static_cast<int>(n / 10000), f.mes = static_cast<int>(n / 100 % 100),
                    f.dia = static_cast<int>(n % 100);
                    return Valida(f);
                }
            }
            const double dias = sqlite3_value_double(v);
            if (dias < -53690 || dias > 2958463) return false;
            DesdeMilis(static_cast<long long>(dias * 86400000.0 + (dias >= 0 ? 0.5 : -0.5)), f);
            return true;
        }
        case SQLITE_TEXT:
            return LeeFechaTexto(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), estilo,
                                 f, orden);
        default:
            return false;
    }
}

// A datetime keeps time in three-hundredths of a second: its milliseconds end in 0, 3 or 7 (.999 is the next
// second), as the server rounds them.
void EnTercios(Fecha& f) {
    const long long total = AMilis(f);
    const long long segundos = total / 1000, milis = total % 1000;
    const long long tercios = (milis * 3 + 5) / 10;
    DesdeMilis(segundos * 1000 + (tercios * 10 + 1) / 3, f);
}

void ResultaFecha(sqlite3_context* ctx, const Fecha& f) {
    char texto[32];
    const int n = Canonica(f, texto);
    sqlite3_result_text(ctx, texto, n, SQLITE_TRANSIENT);
}

// Whether a text is a stored date (the canonical form), so that arithmetic on it is arithmetic on a date.
bool EsCanonica(const char* s, int n) {
    return n == 23 && s[4] == '-' && s[7] == '-' && s[10] == ' ' && s[13] == ':' && s[16] == ':' && s[19] == '.';
}

bool ComparaComoFechas(const void* a, int largoA, const void* b, int largoB, int& r, const sqlite3* db) {
    const char* sa = static_cast<const char*>(a);
    const char* sb = static_cast<const char*>(b);
    if (EsCanonica(sa, largoA) == EsCanonica(sb, largoB)) return false;
    Fecha fa, fb;
    const OrdenFecha orden = OrdenDeFechas(db);
    if (!LeeFechaTexto(sa, largoA, 0, fa, orden) || !LeeFechaTexto(sb, largoB, 0, fb, orden)) return false;
    const long long ma = AMilis(fa), mb = AMilis(fb);
    r = ma < mb ? -1 : ma > mb ? 1 : 0;
    return true;
}

bool EsCanonicaValor(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_TEXT &&
           EsCanonica(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

namespace {

const char* const kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// A date as text in one of the server's styles.
int FormateaFecha(const Fecha& f, int estilo, char* s, size_t n) {
    const int h12 = f.hora % 12 == 0 ? 12 : f.hora % 12;
    const char* ampm = f.hora < 12 ? "AM" : "PM";
    switch (estilo) {
        case 1:
            return std::snprintf(s, n, "%02d/%02d/%02d", f.mes, f.dia, f.anio % 100);
        case 101:
            return std::snprintf(s, n, "%02d/%02d/%04d", f.mes, f.dia, f.anio);
        case 3:
            return std::snprintf(s, n, "%02d/%02d/%02d", f.dia, f.mes, f.anio % 100);
        case 103:
            return std::snprintf(s, n, "%02d/%02d/%04d", f.dia, f.mes, f.anio);
        case 8:
        case 108:
            return std::snprintf(s, n, "%02d:%02d:%02d", f.hora, f.minuto, f.segundo);
        case 12:
            return std::snprintf(s, n, "%02d%02d%02d", f.anio % 100, f.mes, f.dia);
        case 112:
            return std::snprintf(s, n, "%04d%02d%02d", f.anio, f.mes, f.dia);
        case 20:
        case 120:
            return std::snprintf(s, n, "%04d-%02d-%02d %02d:%02d:%02d", f.anio, f.mes, f.dia, f.hora, f.minuto,
                                 f.segundo);
        case 21:
        case 121:
            return Canonica(f, s);
        case 126:
            return f.milis ? std::snprintf(s, n, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", f.anio, f.mes, f.dia, f.hora,
                                           f.minuto, f.segundo, f.milis)
                           : std::snprintf(s, n, "%04d-%02d-%02dT%02d:%02d:%02d", f.anio, f.mes, f.dia, f.hora,
                                           f.minuto, f.segundo);
        default:  // 0 and 100: "Dec 26 2024 10:30AM"
            return std::snprintf(s, n, "%s %2d %04d %2d:%02d%s", kMeses[f.mes - 1], f.dia, f.anio, h12, f.minuto, ampm);
    }
}

// A stored date's length as text: the server writes a date for text in style 0 ("Dec 26 2024 12:00AM"). -1 for
// any other value.
int LargoDeFecha(sqlite3_value* v) {
    Fecha f;
    if (sqlite3_value_type(v) != SQLITE_TEXT || !EsCanonicaValor(v) || !LeeFechaValor(v, 0, f)) return -1;
    char texto[64];
    return FormateaFecha(f, 0, texto, sizeof texto);
}

}  // namespace sqlext
