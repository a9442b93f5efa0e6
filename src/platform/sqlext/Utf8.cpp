#include "Utf8.h"

namespace sqlext {

// Reads one UTF-8 character at p (before fin) and advances p; a broken sequence reads as its first byte.
unsigned Lee(const unsigned char*& p, const unsigned char* fin) {
    unsigned c = *p++;
    int mas = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (mas == 0) return c;
    if (fin - p < mas) return c;
    unsigned cp = c & (0x3F >> mas);
    for (int i = 0; i < mas; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    p += mas;
    return cp;
}

// Writes one character as UTF-8; returns the bytes written (at most 4).
int Escribe(unsigned c, char* p) {
    if (c < 0x80) return p[0] = static_cast<char>(c), 1;
    if (c < 0x800) return p[0] = static_cast<char>(0xC0 | (c >> 6)), p[1] = static_cast<char>(0x80 | (c & 0x3F)), 2;
    if (c < 0x10000) {
        p[0] = static_cast<char>(0xE0 | (c >> 12));
        p[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        p[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    p[0] = static_cast<char>(0xF0 | (c >> 18));
    p[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    p[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    p[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

int SinBlancosFinales(const void* texto, int largo) {
    const char* s = static_cast<const char*>(texto);
    while (largo > 0 && s[largo - 1] == ' ') --largo;
    return largo;
}

int CuentaCaracteres(const unsigned char* p, const unsigned char* fin) {
    int n = 0;
    while (p < fin) {
        Lee(p, fin);
        ++n;
    }
    return n;
}

// The first n characters of a UTF-8 text, in bytes.
int BytesDeCaracteres(const unsigned char* s, int bytes, int caracteres) {
    const unsigned char* p = s;
    const unsigned char* fin = s + bytes;
    while (p < fin && caracteres-- > 0) Lee(p, fin);
    return static_cast<int>(p - s);
}

}  // namespace sqlext
