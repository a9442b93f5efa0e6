#include "Tipos.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sqlext {

// Errors raised by the functions carry the server's number between # ahead of its text; the provider's error
// mapping reads it back.
void Falla(sqlite3_context* ctx, int numero, const char* texto, const char* valor) {
    char mensaje[512];
    if (valor)
        std::snprintf(mensaje, sizeof mensaje, "#%d# %s'%.200s'", numero, texto, valor);
    else
        std::snprintf(mensaje, sizeof mensaje, "#%d# %s", numero, texto);
    sqlite3_result_error(ctx, mensaje, -1);
}

// A text read as a number the way the server converts it: blanks around, a sign, digits, one point and an
// exponent for the approximate types. False when anything else is there.
bool LeeNumeroTexto(const char* s, int n, bool entero, double& d, long long& i, bool& esEntero) {
    const char* p = s;
    const char* fin = s + n;
    while (p < fin && (*p == ' ' || *p == '\t')) ++p;
    while (fin > p && (fin[-1] == ' ' || fin[-1] == '\t')) --fin;
    if (p == fin) {
        d = 0, i = 0, esEntero = true;  // the server reads a blank text as zero
        return true;
    }
    std::string t(p, static_cast<size_t>(fin - p));
    char* finNumero = nullptr;
    errno = 0;
    const long long v = std::strtoll(t.c_str(), &finNumero, 10);
    if (*finNumero == '\0' && errno == 0) {
        i = v, d = static_cast<double>(v), esEntero = true;
        return true;
    }
    if (entero) return false;
    for (char c : t)
        if (!(c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' || (c >= '0' && c <= '9'))) return false;
    d = std::strtod(t.c_str(), &finNumero);
    if (*finNumero != '\0') return false;
    esEntero = false;
    return true;
}

// A type's name alone: "varchar(10)" reads "varchar".
bool TipoEs(const char* tipo, const char* nombre) {
    const size_t n = std::strlen(nombre);
    return sqlite3_strnicmp(tipo, nombre, static_cast<int>(n)) == 0 &&
           (tipo[n] == '\0' || tipo[n] == '(' || tipo[n] == ' ');
}

bool EsTipoEntero(const char* t) {
    return TipoEs(t, "int") || TipoEs(t, "integer") || TipoEs(t, "smallint") || TipoEs(t, "bigint") ||
           TipoEs(t, "tinyint") || TipoEs(t, "bit");
}

bool EsTipoDecimal(const char* t) {
    return TipoEs(t, "float") || TipoEs(t, "real") || TipoEs(t, "decimal") || TipoEs(t, "numeric") ||
           TipoEs(t, "money") || TipoEs(t, "smallmoney");
}

bool EsTipoFecha(const char* t) {
    return TipoEs(t, "datetime") || TipoEs(t, "smalldatetime") || TipoEs(t, "date") || TipoEs(t, "datetime2");
}

bool EsTipoTexto(const char* t) {
    return TipoEs(t, "varchar") || TipoEs(t, "nvarchar") || TipoEs(t, "char") || TipoEs(t, "nchar") ||
           TipoEs(t, "text") || TipoEs(t, "ntext");
}

// A number out of any value for arithmetic and conversion; raises 245 (int) or 8114 (other numbers) for a
// text that is no number. Returns false when it raised.
bool ANumero(sqlite3_context* ctx, sqlite3_value* v, bool entero, double& d, long long& i, bool& esEntero) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            i = sqlite3_value_int64(v), d = static_cast<double>(i), esEntero = true;
            return true;
        case SQLITE_FLOAT:
            d = sqlite3_value_double(v), i = static_cast<long long>(d), esEntero = false;
            return true;
        default: {
            const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
            if (!LeeNumeroTexto(s, sqlite3_value_bytes(v), entero, d, i, esEntero)) {
                if (entero)
                    Falla(ctx, 245, "Conversion failed when converting the varchar value ", s);
                else
                    Falla(ctx, 8114, "Error converting data type varchar to numeric.");
                return false;
            }
            return true;
        }
    }
}

// The length a text type declares, "varchar(10)" gives 10; 30 when none is written, as the server's CONVERT.
int LargoDeclarado(const char* tipo) {
    const char* p = std::strchr(tipo, '(');
    if (!p) return 30;
    if (sqlite3_strnicmp(p + 1, "max", 3) == 0) return -1;
    return std::atoi(p + 1);
}

// The range each integer type holds.
void RangoEntero(const char* tipo, long long& minimo, long long& maximo) {
    minimo = TipoEs(tipo, "tinyint") ? 0 : TipoEs(tipo, "smallint") ? -32768 : -2147483648LL;
    maximo = TipoEs(tipo, "tinyint") ? 255 : TipoEs(tipo, "smallint") ? 32767 : 2147483647LL;
    if (TipoEs(tipo, "bigint")) minimo = INT64_MIN, maximo = INT64_MAX;
    if (TipoEs(tipo, "bit")) minimo = 0, maximo = 1;
}

namespace {

// 10^n for a decimal's precision or scale (0 to 38, checked before), as pow gives it: every write of a money value
// asks for three.
double PotenciaDeDiez(int n) {
    static const auto kPotencias = [] {
        std::array<double, 39> p{};
        for (int i = 0; i < static_cast<int>(p.size()); ++i) p[static_cast<size_t>(i)] = std::pow(10.0, i);
        return p;
    }();
    return kPotencias[static_cast<size_t>(n)];
}

}  // namespace

void PrecisionYEscala(const char* tipo, int& precision, int& escala) {
    precision = 18, escala = 0;
    if (TipoEs(tipo, "money") || TipoEs(tipo, "smallmoney")) {
        precision = 19, escala = 4;
    } else if (const char* p = std::strchr(tipo, '(')) {
        precision = std::atoi(p + 1);
        if (const char* coma = std::strchr(p, ',')) escala = std::atoi(coma + 1);
    }
}

Escala RedondeaDecimal(const char* tipo, double d, double& r, int& precision) {
    int escala = 0;
    PrecisionYEscala(tipo, precision, escala);
    return RedondeaDecimal(precision, escala, d, r);
}

Escala RedondeaDecimal(int precision, int escala, double d, double& r) {
    if (precision < 1 || precision > 38 || escala < 0 || escala > precision) return Escala::TipoInvalido;
    double escalado = d * PotenciaDeDiez(escala);
    // Fifteen digits of the scaled value, rounded: what the server's decimal keeps of it. Below 1e9 the fifteen
    // digits keep six decimals, which move the value less than 1e-6: rounded to a whole number it is the value
    // rounded, unless the value stands that near a half. Every write of a money value asks, so the digits are
    // written out only then.
    const double entero = std::round(escalado);
    if (std::fabs(escalado) < 1e9 && std::fabs(std::fabs(escalado - entero) - 0.5) > 1e-6) {
        escalado = entero;
    } else if (std::fabs(escalado) >= 1e15 || escalado != entero) {
        char cifras[64];
        std::snprintf(cifras, sizeof cifras, "%.15g", escalado);
        escalado = std::round(std::strtod(cifras, nullptr));
    }
    if (std::fabs(escalado) >= PotenciaDeDiez(precision)) return Escala::Desborda;
    r = escalado / PotenciaDeDiez(escala);
    return Escala::Cabe;
}

static TipoDeColumna LeeTipoDeColumnaDe(const char* tipo) {
    TipoDeColumna t;
    if (EsTipoEntero(tipo)) {
        t.familia = TipoDeColumna::Familia::Entero;
        RangoEntero(tipo, t.minimo, t.maximo);
    } else if (EsTipoDecimal(tipo) && !TipoEs(tipo, "float") && !TipoEs(tipo, "real")) {
        t.familia = TipoDeColumna::Familia::Decimal;
        PrecisionYEscala(tipo, t.precision, t.escala);
    }
    return t;
}

// The type read, from the last few read: a table's triggers and an INSERT's conversions ask for the same few types
// on every write, and SQLite keeps no function data across a trigger's runs.
const TipoDeColumna& LeeTipoDeColumna(const char* tipo) {
    struct Leido {
        std::string texto;
        TipoDeColumna tipo;
    };
    thread_local std::array<Leido, 8> leidos;
    thread_local size_t siguiente = 0;
    for (const Leido& l : leidos)
        if (!l.texto.empty() && l.texto == tipo) return l.tipo;
    Leido& nuevo = leidos[siguiente++ % leidos.size()];
    nuevo = {tipo, LeeTipoDeColumnaDe(tipo)};
    return nuevo.tipo;
}

bool NumeroFueraDeTipo(const TipoDeColumna& tipo, int clase, long long i, double d) {
    if (clase != SQLITE_INTEGER && clase != SQLITE_FLOAT) return true;
    switch (tipo.familia) {
        case TipoDeColumna::Familia::Entero:
            return clase == SQLITE_FLOAT || i < tipo.minimo || i > tipo.maximo;
        case TipoDeColumna::Familia::Decimal: {
            double r = 0;
            return RedondeaDecimal(tipo.precision, tipo.escala, d, r) != Escala::Cabe || r != d;
        }
        case TipoDeColumna::Familia::Otra:
            break;
    }
    return false;
}

}  // namespace sqlext
