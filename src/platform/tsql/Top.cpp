// TOP n [PERCENT]: SELECT TOP n ... is SELECT ... LIMIT n, written when the TOP's level closes; TOP (n) keeps its
// parentheses; TOP 100 PERCENT keeps every row; TOP n PERCENT counts the rows through a common table expression.
// In a compound's member it becomes SELECT * FROM (...) LIMIT n.
#include "Traductor.h"

#include "Errores.h"

using namespace Qt::StringLiterals;

namespace tsql {

// TOP at j in the SELECT at k: left out of the text, its rows kept for the level's LIMIT; k moves past it. A TOP
// SaltaTop cannot read (an expression without parentheses) stays in the text, for SQLite to refuse.
void Traductor::TraduceTop(qsizetype j, qsizetype& k, Nivel& n) {
    Q_ASSERT(Es(j, "TOP"_L1) && n.listaSelect);
    QString filas;
    bool porcentaje = false;
    const qsizetype despues = SaltaTop(j, filas, porcentaje);
    if (despues <= 0) return;
    CopiaHasta(Tok(j).ini);
    if (!filas.isEmpty()) n.limite = {true, filas, porcentaje, n.inicioSelect};
    copiaDesde_ = InicioDe(despues);
    k = despues - 1;
}

// Skips "TOP n [PERCENT]" or "TOP (n)"; returns the token after it and the rows it keeps (empty for 100
// PERCENT, which keeps all).
qsizetype Traductor::SaltaTop(qsizetype top, QString& filas, bool& porcentaje) const {
    qsizetype k = Sig(top + 1);
    if (EsSimbolo(k, u"(")) {
        const qsizetype fin = Cierre(k);
        if (fin >= hasta_) return -1;
        for (qsizetype j = k; j <= fin; ++j) filas += Texto(j);
        k = Sig(fin + 1);
    } else if (k < hasta_ &&
               (Tok(k).clase == Clase::Numero || (Tok(k).clase == Clase::Palabra && Texto(k).startsWith(u'@')))) {
        filas = Texto(k).toString();
        k = Sig(k + 1);
    } else {
        return -1;
    }
    porcentaje = Es(k, "PERCENT"_L1);
    if (porcentaje) {
        bool numero = false;
        if (filas.toDouble(&numero) >= 100 && numero) filas.clear();
        k = Sig(k + 1);
    }
    if (Es(k, "WITH"_L1) && Es(Sig(k + 1), "TIES"_L1)) NoAdmite(QStringLiteral("TOP ... WITH TIES"));
    return k;
}

// The rows a TOP keeps, written when its SELECT ends: a LIMIT at its end; a member of a UNION becomes a
// subquery with its LIMIT (SQLite limits only a whole compound), before the compound's ORDER BY. A share of
// the rows names the SELECT once, as a common table expression, and counts it there.
void Traductor::EscribeLimite(Nivel& n) {
    if (!n.limite.activo) return;
    const Limite l = n.limite;
    n.limite = {};
    const qsizetype fin = n.compuesto && n.ordenEn > l.inicio ? n.ordenEn : salida_.size();
    const QString cola = salida_.mid(fin);
    salida_.truncate(fin);
    while (!salida_.isEmpty() && EsBlanco(salida_.back())) salida_.chop(1);
    if (!l.porcentaje) {
        if (n.compuesto) salida_.insert(l.inicio, u"SELECT * FROM ("_s);
        salida_ += u" LIMIT "_s + l.filas + (n.compuesto ? u")"_s : QString());
    } else {
        // The SELECT is named once and counted there. A table derived in a FROM (never correlated) goes ahead of
        // the statement as a common table expression, so nesting does not deepen SQLite's parse.
        const QString nombre = u"tsql_p"_s + QString::number(++contador_);
        bool entero = false;
        l.filas.toLongLong(&entero);
        const QString filas = entero ? u"(COUNT(*) * "_s + l.filas + u" + 99) / 100"_s
                                     : u"CAST(COUNT(*) * "_s + l.filas + u" / 100.0 + 0.9999999 AS INTEGER)"_s;
        const QString seleccion = salida_.mid(l.inicio);
        salida_.truncate(l.inicio);
        const bool alzable = n.derivada || (&n == &niveles_.front() && !Es(primera_, "WITH"_L1) &&
                                            (tipo_ == Tipo::Select || tipo_ == Tipo::Insert));
        if (alzable && !Es(primera_, "WITH"_L1)) {
            comunes_ << nombre + u" AS MATERIALIZED ("_s + seleccion + u"), "_s + nombre + u"l AS (SELECT * FROM "_s +
                            nombre + u" LIMIT (SELECT "_s + filas + u" FROM "_s + nombre + u"))"_s;
            salida_ += u"SELECT * FROM "_s + nombre + u'l';
        } else {
            salida_ += u"SELECT * FROM (WITH "_s + nombre + u" AS MATERIALIZED ("_s + seleccion +
                       u") SELECT * FROM "_s + nombre + u" LIMIT (SELECT "_s + filas + u" FROM "_s + nombre + u"))"_s;
        }
    }
    if (!cola.isEmpty()) salida_ += u' ' + cola;
}

// The common table expressions TOP n PERCENT became go ahead of the statement (of its SELECT, in a CREATE VIEW).
void Traductor::EscribeComunes() {
    if (comunes_.isEmpty()) return;
    const qsizetype en = tipo_ == Tipo::Crea ? (primerSelect_ < 0 ? 0 : primerSelect_) : 0;
    salida_.insert(en, u"WITH "_s + comunes_.join(u", "_s) + u' ');
}

}  // namespace tsql
