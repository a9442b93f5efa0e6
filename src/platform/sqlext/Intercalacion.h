// The server's text collation letter by letter: the capital a letter compares as, and the base letter an accented
// capital sorts with. The SQLite extension compares with it, and the lookup windows sort and search with it.
#pragma once

namespace intercalacion {

// Upper and lower case beyond ASCII: Latin-1, Latin Extended-A, Greek and Cyrillic, the scripts a workstation
// of this system writes. Accents are kept: "ñ" is "Ñ", never "N".
inline unsigned Mayuscula(unsigned c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c & 1) ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

inline unsigned Minuscula(unsigned c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c & 1) ? c : c + 1;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// The letter an accented Latin-1 capital is written on: Á sorts with A, Ñ with N, as the server sorts them.
inline unsigned Base(unsigned c) {
    static const char kBases[] =
        "AAAAAAACEEEEIIII"
        "DNOOOOO*OUUUUYTS";  // U+00C0 to U+00DF
    if (c >= 0xC0 && c <= 0xDF && c != 0xD7) return static_cast<unsigned char>(kBases[c - 0xC0]);
    return c;
}

}  // namespace intercalacion
