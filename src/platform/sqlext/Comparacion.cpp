// The server's comparison of texts: the collation SQLSERVER (letter case and trailing blanks ignored, as the
// server's usual collation compares; a stored date beside a date literal compared as dates), and its LIKE.
#include "Familias.h"

#include "Fecha.h"
#include "Intercalacion.h"
#include "Utf8.h"

namespace sqlext {

namespace {

using intercalacion::Base;
using intercalacion::Mayuscula;

int ComparaNivel(const unsigned char* pa, const unsigned char* finA, const unsigned char* pb, const unsigned char* finB,
                 bool base) {
    while (pa < finA && pb < finB) {
        unsigned ca = Mayuscula(Lee(pa, finA));
        unsigned cb = Mayuscula(Lee(pb, finB));
        if (base) ca = Base(ca), cb = Base(cb);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (pa < finA) return 1;
    if (pb < finB) return -1;
    return 0;
}

// Letter case and trailing blanks ignored; letters first by their base letter, then accents decide.
int ComparaSqlServer(void* db, int largoA, const void* a, int largoB, const void* b) {
    const unsigned char* pa = static_cast<const unsigned char*>(a);
    const unsigned char* pb = static_cast<const unsigned char*>(b);
    const unsigned char* finA = pa + SinBlancosFinales(a, largoA);
    const unsigned char* finB = pb + SinBlancosFinales(b, largoB);
    if (int fechas = 0; ComparaComoFechas(a, largoA, b, largoB, fechas, static_cast<sqlite3*>(db))) return fechas;
    const int r = ComparaNivel(pa, finA, pb, finB, true);
    return r != 0 ? r : ComparaNivel(pa, finA, pb, finB, false);
}

// The server's LIKE: % and _, [abc], [a-z] and [^...] classes, an optional escape character, letter case ignored
// beyond ASCII. Recursion only at %, at most once per pattern position.
bool Coincide(const unsigned char* p, const unsigned char* finP, const unsigned char* s, const unsigned char* finS,
              unsigned escape) {
    while (p < finP) {
        const unsigned char* antes = p;
        unsigned c = Lee(p, finP);
        if (escape && c == escape && p < finP) {
            c = Lee(p, finP);
            if (s >= finS || Mayuscula(Lee(s, finS)) != Mayuscula(c)) return false;
            continue;
        }
        if (c == '%') {
            while (p < finP && *p == '%') ++p;
            if (p == finP) return true;
            for (const unsigned char* t = s; t <= finS;) {
                if (Coincide(p, finP, t, finS, escape)) return true;
                if (t == finS) break;
                Lee(t, finS);
            }
            return false;
        }
        if (s >= finS) return false;
        const unsigned cs = Mayuscula(Lee(s, finS));
        if (c == '_') continue;
        if (c == '[') {
            const unsigned char* q = p;
            bool niega = false;
            if (q < finP && *q == '^') niega = true, ++q;
            bool dentro = false, cerrado = false;
            bool primero = true;
            while (q < finP) {
                unsigned a = Lee(q, finP);
                if (a == ']' && !primero) {
                    cerrado = true;
                    break;
                }
                primero = false;
                if (q + 1 < finP && *q == '-' && q[1] != ']') {
                    ++q;
                    const unsigned z = Lee(q, finP);
                    if (cs >= Mayuscula(a) && cs <= Mayuscula(z)) dentro = true;
                } else if (Mayuscula(a) == cs) {
                    dentro = true;
                }
            }
            if (!cerrado) {
                // An unclosed bracket is the character itself.
                if (cs != '[') return false;
                p = antes + 1;
                continue;
            }
            if (dentro == niega) return false;
            p = q;
            continue;
        }
        if (Mayuscula(c) != cs) return false;
    }
    return s == finS;
}

// like(pattern, text [, escape]): what SQLite calls for "text LIKE pattern".
void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const unsigned char* p = sqlite3_value_text(argv[0]);
    const unsigned char* finP = p + sqlite3_value_bytes(argv[0]);
    const unsigned char* s = sqlite3_value_text(argv[1]);
    const unsigned char* finS = s + sqlite3_value_bytes(argv[1]);
    unsigned escape = 0;
    if (argc > 2) {
        const unsigned char* e = sqlite3_value_text(argv[2]);
        const unsigned char* finE = e + sqlite3_value_bytes(argv[2]);
        if (e < finE) escape = Lee(e, finE);
    }
    sqlite3_result_int(ctx, Coincide(p, finP, s, finS, escape) ? 1 : 0);
}

}  // namespace

int RegistraComparacion(sqlite3* db) {
    static const FuncionSql kFunciones[] = {
        {"like", 2, Like, true},
    };
    const int rc = sqlite3_create_collation(db, "SQLSERVER", SQLITE_UTF8, db, ComparaSqlServer);
    if (rc != SQLITE_OK) return rc;
    return RegistraTabla(db, kFunciones);
}

}  // namespace sqlext
