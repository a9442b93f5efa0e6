// The server's text functions where SQLite's differ or are missing: LEN, CHARINDEX, REPLICATE, SPACE, REVERSE,
// UPPER and LOWER beyond ASCII, LEFT, RIGHT, SUBSTRING, REPLACE.
#include "Familias.h"

#include <cstring>
#include <string>

#include "Fecha.h"
#include "Intercalacion.h"
#include "Tipos.h"
#include "Utf8.h"

namespace sqlext {

namespace {

using intercalacion::Mayuscula;
using intercalacion::Minuscula;

// LEN(x): characters without the trailing blanks, as the server counts them.
void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (const int fecha = LargoDeFecha(argv[0]); fecha >= 0) return sqlite3_result_int(ctx, fecha);
    const unsigned char* s = sqlite3_value_text(argv[0]);
    const int largo = SinBlancosFinales(s, sqlite3_value_bytes(argv[0]));
    sqlite3_result_int(ctx, CuentaCaracteres(s, s + largo));
}

// CHARINDEX(buscado, texto [, inicio]): first position from 1, letter case ignored; 0 when absent.
void CharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const unsigned char* buscado = sqlite3_value_text(argv[0]);
    const unsigned char* finBuscado = buscado + sqlite3_value_bytes(argv[0]);
    const unsigned char* texto = sqlite3_value_text(argv[1]);
    const unsigned char* finTexto = texto + sqlite3_value_bytes(argv[1]);
    const int inicio = argc > 2 ? sqlite3_value_int(argv[2]) : 1;
    if (buscado == finBuscado) return sqlite3_result_int(ctx, 0);
    int posicion = 1;
    for (const unsigned char* p = texto; p < finTexto; ++posicion) {
        if (posicion >= inicio) {
            const unsigned char* a = p;
            const unsigned char* b = buscado;
            bool iguales = true;
            while (b < finBuscado) {
                if (a >= finTexto || Mayuscula(Lee(a, finTexto)) != Mayuscula(Lee(b, finBuscado))) {
                    iguales = false;
                    break;
                }
            }
            if (iguales) return sqlite3_result_int(ctx, posicion);
        }
        Lee(p, finTexto);
    }
    sqlite3_result_int(ctx, 0);
}

// REPLICATE(s, n) and SPACE(n): NULL for a negative count; at most 8,000 bytes, as a varchar holds.
void Repite(sqlite3_context* ctx, const char* texto, int bytes, long long veces) {
    if (veces < 0) return sqlite3_result_null(ctx);
    if (bytes == 0 || veces == 0) return sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    const long long total = std::min<long long>(static_cast<long long>(bytes) * veces, 8000);
    std::string r;
    r.reserve(static_cast<size_t>(total));
    while (static_cast<long long>(r.size()) + bytes <= total) r.append(texto, static_cast<size_t>(bytes));
    sqlite3_result_text(ctx, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

void Replicate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    Repite(ctx, texto, sqlite3_value_bytes(argv[0]), sqlite3_value_int64(argv[1]));
}

void Space(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    Repite(ctx, " ", 1, sqlite3_value_int64(argv[0]));
}

// REVERSE(s): its characters backwards.
void Reverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const unsigned char* p = sqlite3_value_text(argv[0]);
    const unsigned char* fin = p + sqlite3_value_bytes(argv[0]);
    std::string r(static_cast<size_t>(fin - p), '\0');
    size_t hasta = r.size();
    while (p < fin) {
        const unsigned char* inicio = p;
        Lee(p, fin);
        const size_t largo = static_cast<size_t>(p - inicio);
        hasta -= largo;
        std::memcpy(&r[hasta], inicio, largo);
    }
    sqlite3_result_text(ctx, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

// UPPER and LOWER with the case of every script above, not only ASCII's.
void CambiaCaso(sqlite3_context* ctx, sqlite3_value* v, bool mayus) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const unsigned char* p = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    const unsigned char* fin = p + n;
    char* salida = static_cast<char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(n) * 2 + 4));
    if (!salida) return sqlite3_result_error_nomem(ctx);
    int largo = 0;
    while (p < fin) {
        const unsigned c = Lee(p, fin);
        largo += Escribe(mayus ? Mayuscula(c) : Minuscula(c), salida + largo);
    }
    sqlite3_result_text(ctx, salida, largo, sqlite3_free);
}

void Upper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    CambiaCaso(ctx, argv[0], true);
}

void Lower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    CambiaCaso(ctx, argv[0], false);
}

// LEFT(text, n) and RIGHT(text, n) in characters.
void Extremo(sqlite3_context* ctx, sqlite3_value** argv, bool izquierda) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[1]);
    if (n < 0) return Falla(ctx, 536, "Invalid length parameter passed to the LEFT or RIGHT function.");
    const unsigned char* s = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    const int total = CuentaCaracteres(s, s + bytes);
    if (izquierda) {
        const int b = BytesDeCaracteres(s, bytes, n > total ? total : static_cast<int>(n));
        return sqlite3_result_text(ctx, reinterpret_cast<const char*>(s), b, SQLITE_TRANSIENT);
    }
    const int saltar = n >= total ? 0 : total - static_cast<int>(n);
    const int b = BytesDeCaracteres(s, bytes, saltar);
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(s) + b, bytes - b, SQLITE_TRANSIENT);
}

void Left(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Extremo(ctx, argv, true);
}

void Right(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Extremo(ctx, argv, false);
}

// SUBSTRING(text, start, length): positions from 1; those before 1 count against the length, as the server does.
void Substring(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const long long inicio = sqlite3_value_int64(argv[1]);
    const long long largo = sqlite3_value_int64(argv[2]);
    if (largo < 0) return Falla(ctx, 537, "Invalid length parameter passed to the substring function.");
    const unsigned char* s = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    long long desde = inicio < 1 ? 1 : inicio;
    long long hasta = inicio + largo;  // first position not taken
    if (hasta <= desde) return sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    const int total = CuentaCaracteres(s, s + bytes);
    if (desde > total) return sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    if (hasta > total + 1) hasta = total + 1;
    const int b0 = BytesDeCaracteres(s, bytes, static_cast<int>(desde - 1));
    const int b1 = BytesDeCaracteres(s, bytes, static_cast<int>(hasta - 1));
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(s) + b0, b1 - b0, SQLITE_TRANSIENT);
}

// Whether the characters at p equal the pattern's, letter case ignored; advances p past them when they do.
bool IgualesDesde(const unsigned char*& p, const unsigned char* fin, const unsigned char* b,
                  const unsigned char* finB) {
    const unsigned char* a = p;
    while (b < finB) {
        if (a >= fin || Mayuscula(Lee(a, fin)) != Mayuscula(Lee(b, finB))) return false;
    }
    p = a;
    return true;
}

// REPLACE(text, sought, replacement), the sought text found without regard to case as the server's collation
// finds it.
void Replace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const unsigned char* s = sqlite3_value_text(argv[0]);
    const unsigned char* fin = s + sqlite3_value_bytes(argv[0]);
    const unsigned char* b = sqlite3_value_text(argv[1]);
    const unsigned char* finB = b + sqlite3_value_bytes(argv[1]);
    const unsigned char* r = sqlite3_value_text(argv[2]);
    const int largoR = sqlite3_value_bytes(argv[2]);
    if (b == finB) return sqlite3_result_value(ctx, argv[0]);
    std::string salida;
    salida.reserve(static_cast<size_t>(fin - s));
    const unsigned char* p = s;
    while (p < fin) {
        const unsigned char* q = p;
        if (IgualesDesde(q, fin, b, finB)) {
            salida.append(reinterpret_cast<const char*>(r), static_cast<size_t>(largoR));
            p = q;
            continue;
        }
        const unsigned char* c = p;
        Lee(p, fin);
        salida.append(reinterpret_cast<const char*>(c), static_cast<size_t>(p - c));
    }
    sqlite3_result_text(ctx, salida.data(), static_cast<int>(salida.size()), SQLITE_TRANSIENT);
}

}  // namespace

int RegistraTextos(sqlite3* db) {
    static const FuncionSql kFunciones[] = {
        {"len", 1, Len, true},
        {"charindex", 2, CharIndex, true},
        {"charindex", 3, CharIndex, true},
        {"tsql_replicate", 2, Replicate, true},
        {"tsql_space", 1, Space, true},
        {"tsql_reverse", 1, Reverse, true},
        {"upper", 1, Upper, true},
        {"lower", 1, Lower, true},
        {"tsql_left", 2, Left, true},
        {"tsql_right", 2, Right, true},
        {"tsql_substring", 3, Substring, true},
        {"tsql_replace", 3, Replace, true},
    };
    return RegistraTabla(db, kFunciones);
}

}  // namespace sqlext
