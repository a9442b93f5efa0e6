// Texts as UTF-8 bytes, character by character: what the functions that count, cut and compare characters share.
#pragma once

namespace sqlext {

// Reads one UTF-8 character at p (before fin) and advances p; a broken sequence reads as its first byte.
unsigned Lee(const unsigned char*& p, const unsigned char* fin);

// Writes one character as UTF-8; returns the bytes written (at most 4).
int Escribe(unsigned c, char* p);

int SinBlancosFinales(const void* texto, int largo);

int CuentaCaracteres(const unsigned char* p, const unsigned char* fin);

// The first n characters of a UTF-8 text, in bytes.
int BytesDeCaracteres(const unsigned char* s, int bytes, int caracteres);

}  // namespace sqlext
