// The tokens of a T-SQL text: literals, bracketed and quoted names and comments kept whole.
#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>
#include <vector>

namespace tsql {

enum class Clase { Blanco, Comentario, Literal, Nombre, Palabra, Numero, Simbolo };

struct Token {
    Clase clase;
    qsizetype ini;
    qsizetype largo;
    bool prefijoN = false;  // a literal written N'...': the token starts at the quote
};

// Token k of the text and its text. Outside the tokens (a lookahead past an unfinished statement) there is no
// text, and no token but an empty comment at the end.
inline Token TokenEn(const QString& s, const std::vector<Token>& t, qsizetype k) {
    if (k < 0 || k >= qsizetype(t.size())) return {Clase::Comentario, s.size(), 0};
    return t[size_t(k)];
}
inline QStringView TextoEn(const QString& s, const std::vector<Token>& t, qsizetype k) {
    if (k < 0 || k >= qsizetype(t.size())) return {};
    return QStringView(s).mid(t[size_t(k)].ini, t[size_t(k)].largo);
}

bool EsLetra(QChar c);

bool EsBlanco(QChar c);

// Splits the text into tokens; an unclosed literal, name or comment is the server's error for it.
std::vector<Token> Tokeniza(const QString& s, bool estricto);

bool IgualPalabra(QStringView w, QLatin1StringView palabra);

bool EnLista(QStringView w, std::initializer_list<QLatin1StringView> lista);

// Words that are never a column's name in the texts the system writes: they end an operand. Looked up by
// length and first letter without building a text: the translator asks for every word.
bool EsReservada(QStringView w);

}  // namespace tsql
