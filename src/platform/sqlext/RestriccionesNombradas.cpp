#include "RestriccionesNombradas.h"

#include <cstring>

#include "Sqlite.h"

namespace sqlext {

namespace {

// One token of SQLite's own text: a word, a name in quotes or brackets (unquoted), a string literal, or one symbol.
struct Pieza {
    enum class Clase { Fin, Palabra, Nombre, Literal, Simbolo } clase = Clase::Fin;
    const char* inicio = nullptr;
    const char* fin = nullptr;
    std::string texto;  // a name without its quotes; a word or symbol as it stands
};

bool EsDePalabra(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c >= 0x80;
}

class Lector {
  public:
    explicit Lector(const char* sql) : p_(sql) {}

    Pieza Siguiente() {
        SaltaBlancos();
        Pieza t;
        t.inicio = p_;
        if (!*p_) return t;
        const char c = *p_;
        if (c == '"' || c == '`' || c == '[') {
            const char cierre = c == '[' ? ']' : c;
            t.clase = Pieza::Clase::Nombre;
            for (++p_; *p_; ++p_) {
                if (*p_ == cierre && cierre != ']' && p_[1] == cierre) {
                    t.texto += *p_++;
                } else if (*p_ == cierre) {
                    ++p_;
                    break;
                } else {
                    t.texto += *p_;
                }
            }
        } else if (c == '\'') {
            t.clase = Pieza::Clase::Literal;
            for (++p_; *p_; ++p_) {
                if (*p_ == '\'' && p_[1] == '\'') {
                    ++p_;
                } else if (*p_ == '\'') {
                    ++p_;
                    break;
                }
            }
        } else if (EsDePalabra(static_cast<unsigned char>(c))) {
            t.clase = Pieza::Clase::Palabra;
            while (EsDePalabra(static_cast<unsigned char>(*p_))) t.texto += *p_++;
        } else {
            t.clase = Pieza::Clase::Simbolo;
            t.texto = *p_++;
        }
        t.fin = p_;
        return t;
    }

  private:
    void SaltaBlancos() {
        for (;;) {
            while (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n') ++p_;
            if (p_[0] == '-' && p_[1] == '-') {
                while (*p_ && *p_ != '\n') ++p_;
            } else if (p_[0] == '/' && p_[1] == '*') {
                const char* fin = std::strstr(p_ + 2, "*/");
                p_ = fin ? fin + 2 : p_ + std::strlen(p_);
            } else {
                return;
            }
        }
    }

    const char* p_;
};

bool Es(const Pieza& t, const char* palabra) {
    return t.clase == Pieza::Clase::Palabra && sqlite3_stricmp(t.texto.c_str(), palabra) == 0;
}

bool EsSimbolo(const Pieza& t, char c) {
    return t.clase == Pieza::Clase::Simbolo && t.texto[0] == c;
}

bool EsNombre(const Pieza& t) {
    return t.clase == Pieza::Clase::Nombre || t.clase == Pieza::Clase::Palabra;
}

// The code the server gives the constraint a word starts, empty for one it does not list as an object (NOT NULL,
// COLLATE).
std::string TipoDe(const Pieza& t) {
    if (Es(t, "PRIMARY")) return "PK";
    if (Es(t, "UNIQUE")) return "UQ";
    if (Es(t, "CHECK")) return "C";
    if (Es(t, "FOREIGN") || Es(t, "REFERENCES")) return "F";
    if (Es(t, "DEFAULT")) return "D";
    return {};
}

}  // namespace

std::vector<RestriccionNombrada> LeeRestricciones(const char* sql) {
    std::vector<RestriccionNombrada> leidas;
    Lector lector(sql);
    Pieza t = lector.Siguiente();
    while (t.clase != Pieza::Clase::Fin && !EsSimbolo(t, '(')) t = lector.Siguiente();
    int nivel = 1;
    bool alComienzo = true;  // of a column's or a table constraint's definition
    std::string columna;
    RestriccionNombrada* abierta = nullptr;  // the last one read, while its REFERENCES or its value is to come
    const char* inicioValor = nullptr;       // of a CHECK's condition or a DEFAULT's value in parentheses
    for (t = lector.Siguiente(); t.clase != Pieza::Clase::Fin && nivel > 0; t = lector.Siguiente()) {
        if (EsSimbolo(t, '(')) ++nivel;
        if (EsSimbolo(t, ')')) --nivel;
        if (inicioValor) {
            if (nivel == 1 && EsSimbolo(t, ')')) {
                abierta->definicion.assign(inicioValor, t.fin);
                abierta = nullptr, inicioValor = nullptr;
            }
            continue;
        }
        const bool abre = nivel == 2 && EsSimbolo(t, '(');
        if (nivel != 1 && !abre) continue;
        if (EsSimbolo(t, ',')) {
            alComienzo = true, abierta = nullptr;
            continue;
        }
        if (alComienzo) {
            alComienzo = false;
            columna = TipoDe(t).empty() && !Es(t, "CONSTRAINT") && EsNombre(t) ? t.texto : std::string();
        }
        if (abierta && (abierta->tipo == "C" || abierta->tipo == "D") && abre) {
            inicioValor = t.inicio;
            continue;
        }
        if (abierta && abierta->tipo == "D") {
            // A DEFAULT's value not in parentheses: one literal or number, a sign before it.
            const char* inicio = t.inicio;
            if (EsSimbolo(t, '-') || EsSimbolo(t, '+')) t = lector.Siguiente();
            abierta->definicion.assign(inicio, t.fin ? t.fin : inicio);
            abierta = nullptr;
            continue;
        }
        if (abierta && abierta->tipo == "F" && Es(t, "REFERENCES")) {
            if (const Pieza tabla = lector.Siguiente(); EsNombre(tabla)) abierta->referida = tabla.texto;
            abierta = nullptr;
            continue;
        }
        if (!Es(t, "CONSTRAINT")) continue;
        const Pieza nombre = lector.Siguiente();
        const Pieza clase = lector.Siguiente();
        if (EsSimbolo(clase, '(')) ++nivel;
        const std::string tipo = TipoDe(clase);
        abierta = nullptr;
        if (!EsNombre(nombre) || tipo.empty() || sqlite3_strnicmp(nombre.texto.c_str(), "tsql_", 5) == 0) continue;
        leidas.push_back({nombre.texto, tipo, columna, {}, {}});
        abierta = &leidas.back();
        if (Es(clase, "REFERENCES")) {
            if (const Pieza tabla = lector.Siguiente(); EsNombre(tabla)) abierta->referida = tabla.texto;
            abierta = nullptr;
        }
    }
    return leidas;
}

}  // namespace sqlext
