// The operands and chains of + and - the statement translator reads.
#include "Traductor.h"

#include "Errores.h"
#include "Funciones.h"
#include "Palabras.h"

using namespace Qt::StringLiterals;

namespace tsql {

// Whether token k ends an operand, so that a + or - after it is binary.
bool Traductor::EsOperandoFinal(qsizetype k) const {
    if (k < desde_) return false;
    switch (Tok(k).clase) {
        case Clase::Nombre:
        case Clase::Literal:
        case Clase::Numero:
            return true;
        case Clase::Palabra:
            return !EsReservada(Texto(k)) || Es(k, "END"_L1) || Es(k, "NULL"_L1);
        case Clase::Simbolo:
            return Texto(k) == u")";
        default:
            return false;
    }
}

// Whether the operand before a comparison is a column alone ("Nombre", "T.Nombre", "[T].[Nombre]"): its own
// collation decides then. Any other operand is compared under the server's collation.
bool Traductor::OperandoEsColumna(const Nivel& n, qsizetype hasta) const {
    if (n.operando < 0) return false;
    bool nombre = true;
    for (qsizetype k = Sig(n.operando); k < hasta; k = Sig(k + 1)) {
        if (nombre != EsNombre(k) && !(nombre && Tok(k).clase == Clase::Palabra && Texto(k).startsWith(u'#')))
            return false;
        if (!nombre && !EsSimbolo(k, u".")) return false;
        nombre = !nombre;
    }
    return !nombre;
}

// Ends a chain of + and - at this level: the calls that stand for it are written before its first term.
void Traductor::CortaCadena(Nivel& n) {
    if (n.inicioCadena >= 0 && !n.operaciones.isEmpty()) {
        salida_ += u')';
        QString prefijo;
        for (qsizetype i = n.operaciones.size() - 1; i >= 0; --i) prefijo += n.operaciones[i];
        salida_.insert(n.inicioCadena, prefijo);
    }
    n.inicioCadena = -1;
    n.operaciones.clear();
    n.nuevoTermino = true;
    n.operando = -1;
}

// Whether the word at k calls a function: a '(' follows, and it stands where an expression does.
bool Traductor::EsLlamada(qsizetype k) const {
    if (!EsSimbolo(Sig(k + 1), u"(")) return false;
    const qsizetype p = Ant(k);
    // An expression translated alone (an IF's condition, a SET's value) may begin with a call.
    if (p < desde_) return !EsReservada(Texto(k)) || Es(k, "LEFT"_L1) || Es(k, "RIGHT"_L1);
    if (Tok(p).clase == Clase::Simbolo) return Texto(p) != u".";
    if (Tok(p).clase != Clase::Palabra) return false;
    if (Es(p, "ON"_L1)) return tipo_ != Tipo::Crea && tipo_ != Tipo::CreaTabla;
    return EnLista(Texto(p),
                   {"SELECT"_L1, "WHERE"_L1,   "AND"_L1,     "OR"_L1,      "NOT"_L1,      "WHEN"_L1, "THEN"_L1,
                    "ELSE"_L1,   "CASE"_L1,    "BY"_L1,      "HAVING"_L1,  "DISTINCT"_L1, "SET"_L1,  "IS"_L1,
                    "LIKE"_L1,   "BETWEEN"_L1, "IN"_L1,      "DEFAULT"_L1, "CHECK"_L1,    "ALL"_L1,  "RETURN"_L1,
                    "VALUES"_L1, "TOP"_L1,     "PERCENT"_L1, "ESCAPE"_L1});
}

}  // namespace tsql
