#include "Tokens.h"

#include <array>
#include <cctype>
#include <cstring>

#include "Errores.h"

using namespace Qt::StringLiterals;

namespace tsql {

bool EsLetra(QChar c) {
    return c.isLetter() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

bool EsBlanco(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

namespace {

// Past a quoted text from its opening mark at i: a doubled closing mark stays inside. False when it never closes.
bool SaltaCitado(const QString& s, qsizetype& i, QChar cierre) {
    const qsizetype n = s.size();
    for (++i; i < n; ++i) {
        if (s[i] != cierre) continue;
        if (i + 1 < n && s[i + 1] == cierre) {
            ++i;
            continue;
        }
        ++i;
        return true;
    }
    return false;
}

// Past a comment from its /* at i; the server's comments nest. False when one is left open.
bool SaltaComentario(const QString& s, qsizetype& i) {
    const qsizetype n = s.size();
    int nivel = 0;
    while (i < n) {
        if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
            ++nivel, i += 2;
        } else if (s[i] == u'*' && i + 1 < n && s[i + 1] == u'/') {
            i += 2;
            if (--nivel == 0) return true;
        } else {
            ++i;
        }
    }
    return nivel == 0;
}

// Past a number from i: digits and points, and an exponent when digits follow its sign.
void SaltaNumero(const QString& s, qsizetype& i) {
    const qsizetype n = s.size();
    while (i < n && (s[i].isDigit() || s[i] == u'.')) ++i;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < n && s[j].isDigit()) {
            i = j;
            while (i < n && s[i].isDigit()) ++i;
        }
    }
}

[[noreturn]] void FallaCitado(const QString& s, qsizetype inicio) {
    FallaSintaxis(
        105, QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(s.mid(inicio + 1, 100)));
}

}  // namespace

// Splits the text into tokens; an unclosed literal, name or comment is the server's error for it.
std::vector<Token> Tokeniza(const QString& s, bool estricto) {
    std::vector<Token> tokens;
    const qsizetype n = s.size();
    tokens.reserve(n / 3 + 4);
    qsizetype i = 0;
    auto agrega = [&](Clase c, qsizetype ini, qsizetype fin) { tokens.push_back({c, ini, fin - ini, false}); };
    while (i < n) {
        const QChar c = s[i];
        const qsizetype ini = i;
        if (EsBlanco(c)) {
            while (i < n && EsBlanco(s[i])) ++i;
            agrega(Clase::Blanco, ini, i);
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n' && s[i] != u'\r') ++i;
            agrega(Clase::Comentario, ini, i);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            if (!SaltaComentario(s, i) && estricto)
                FallaSintaxis(113, QStringLiteral("Missing end comment mark '*/'."));
            agrega(Clase::Comentario, ini, i);
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'')) {
            if (c != u'\'') ++i;  // the N prefix stays out of the token
            const qsizetype inicioLiteral = i;
            if (!SaltaCitado(s, i, u'\'') && estricto) FallaCitado(s, inicioLiteral);
            agrega(Clase::Literal, inicioLiteral, i);
            tokens.back().prefijoN = c != u'\'';
        } else if (c == u'[' || c == u'"') {
            if (!SaltaCitado(s, i, c == u'[' ? u']' : u'"') && estricto) FallaCitado(s, ini);
            agrega(Clase::Nombre, ini, i);
        } else if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
            // A binary constant, 0x alone the empty one.
            i += 2;
            while (i < n && std::isxdigit(static_cast<unsigned char>(s[i].toLatin1()))) ++i;
            agrega(Clase::Numero, ini, i);
        } else if (c == u'$' && i + 1 < n && (s[i + 1].isDigit() || s[i + 1] == u'.')) {
            // A money constant: the currency symbol, then a number.
            ++i;
            while (i < n && (s[i].isDigit() || s[i] == u'.')) ++i;
            agrega(Clase::Numero, ini, i);
        } else if (EsLetra(c)) {
            while (i < n && (EsLetra(s[i]) || s[i].isDigit())) ++i;
            agrega(Clase::Palabra, ini, i);
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            SaltaNumero(s, i);
            agrega(Clase::Numero, ini, i);
        } else {
            ++i;
            // Two-character comparisons are one token.
            if (i < n && ((c == u'<' && (s[i] == u'=' || s[i] == u'>')) || (c == u'>' && s[i] == u'=') ||
                          (c == u'!' && (s[i] == u'=' || s[i] == u'<' || s[i] == u'>'))))
                ++i;
            agrega(Clase::Simbolo, ini, i);
        }
    }
    return tokens;
}

bool IgualPalabra(QStringView w, QLatin1StringView palabra) {
    return w.size() == palabra.size() && w.compare(palabra, Qt::CaseInsensitive) == 0;
}

bool EnLista(QStringView w, std::initializer_list<QLatin1StringView> lista) {
    for (QLatin1StringView p : lista)
        if (IgualPalabra(w, p)) return true;
    return false;
}

// Words that are never a column's name in the texts the system writes: they end an operand. Looked up by
// length and first letter without building a text: the translator asks for every word.
bool EsReservada(QStringView w) {
    static const char* const kReservadas[] = {
        "SELECT",    "FROM",       "WHERE",      "AND",          "OR",       "NOT",    "IN",       "IS",      "LIKE",
        "BETWEEN",   "EXISTS",     "AS",         "ON",           "JOIN",     "INNER",  "LEFT",     "RIGHT",   "OUTER",
        "FULL",      "CROSS",      "GROUP",      "ORDER",        "BY",       "HAVING", "UNION",    "ALL",     "EXCEPT",
        "INTERSECT", "DISTINCT",   "PERCENT",    "INSERT",       "INTO",     "VALUES", "UPDATE",   "SET",     "DELETE",
        "CASE",      "WHEN",       "THEN",       "ELSE",         "END",      "ASC",    "DESC",     "WITH",    "COLLATE",
        "CREATE",    "TABLE",      "ALTER",      "DROP",         "ADD",      "INDEX",  "VIEW",     "PRIMARY", "KEY",
        "FOREIGN",   "REFERENCES", "CONSTRAINT", "DEFAULT",      "UNIQUE",   "CHECK",  "IDENTITY", "NULL",    "ESCAPE",
        "OVER",      "COLUMN",     "CLUSTERED",  "NONCLUSTERED", "TRUNCATE", "APPLY",  "PIVOT",    "UNPIVOT", "OUTPUT",
        "OPTION",    "FOR",        "OFFSET",     "FETCH",        "ANY",      "SOME",   "IF",       "BEGIN",   "DECLARE",
        "COMMIT",    "ROLLBACK"};
    static const auto kIndice = [] {
        std::array<std::vector<const char*>, 26 * 13> indice;
        for (const char* p : kReservadas) indice[(p[0] - 'A') * 13 + std::strlen(p)].push_back(p);
        return indice;
    }();
    if (w.size() < 2 || w.size() > 12) return false;
    char16_t inicial = w[0].unicode();
    if (inicial >= u'a' && inicial <= u'z') inicial -= 32;
    if (inicial < u'A' || inicial > u'Z') return false;
    for (const char* p : kIndice[(inicial - u'A') * 13 + w.size()])
        if (w.compare(QLatin1StringView(p), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace tsql
