// Reserved words: where a SELECT, a CASE, a CAST's type, a clause or a compound begins, and the words SQLite writes
// otherwise (COLLATE's names, DEFAULT's call, CLUSTERED) or has not (APPLY, PIVOT, OVER, FOR ...).
#include "Traductor.h"

#include "Errores.h"
#include "Palabras.h"

using namespace Qt::StringLiterals;

namespace tsql {

void Traductor::TraduceReservada(qsizetype& k, Nivel& n) {
    if (Es(k, "SELECT"_L1)) return TraduceSelect(k, n);
    if (Es(k, "CASE"_L1)) {
        Nivel caso;
        caso.tipo = TipoNivel::Caso;
        niveles_.push_back(caso);  // n is no longer the current level
        return;
    }
    if (Es(k, "END"_L1) && n.tipo == TipoNivel::Caso) {
        Q_ASSERT(niveles_.size() > 1);  // a CASE's level is never the statement's
        CopiaHasta(Tok(k).ini);
        CortaCadena(n);
        niveles_.pop_back();
        return;
    }
    if (Es(k, "AS"_L1) && n.tipo == TipoNivel::Cast) return TraduceTipoDeCast(k, n);
    CopiaHasta(InicioDe(k));
    if (!Es(k, "NULL"_L1)) {
        if (Es(k, "IN"_L1) || Es(k, "BETWEEN"_L1) ||
            (Es(k, "NOT"_L1) && (Es(Sig(k + 1), "IN"_L1) || Es(Sig(k + 1), "BETWEEN"_L1)))) {
            // IN and BETWEEN compare texts with the server's collation, as = does.
            const bool columna = OperandoEsColumna(n, k);
            const bool hayOperando = n.operando >= 0;
            CortaCadena(n);
            if (!columna && hayOperando) salida_ += u" COLLATE SQLSERVER "_s;
            if (Es(k, "NOT"_L1)) {
                k = Sig(k + 1);
                CopiaHasta(FinDe(k));
            }
            return;
        }
        CortaCadena(n);
    }
    if (TraduceClausula(k, n)) return;
    TraduceOtraReservada(k);
}

// SELECT [DISTINCT] [TOP n] ...: the select list begins, its rows compared or not.
void Traductor::TraduceSelect(qsizetype& k, Nivel& n) {
    CopiaHasta(Tok(k).ini);
    CortaCadena(n);
    n.inicioSelect = salida_.size();
    if (niveles_.size() == 1 && primerSelect_ < 0) primerSelect_ = salida_.size();
    n.listaSelect = true;
    n.nuevoItem = true;
    n.enOrden = false;
    if (n.compuestoDistinto < 0) n.compuestoDistinto = CompuestoDistinto(k) ? 1 : 0;
    n.distinto = Es(Sig(k + 1), "DISTINCT"_L1) || n.compuestoDistinto == 1;
    qsizetype j = Sig(k + 1);
    if (Es(j, "DISTINCT"_L1) || Es(j, "ALL"_L1)) j = Sig(j + 1);
    if (Es(j, "TOP"_L1)) TraduceTop(j, k, n);
}

// CAST(x AS varchar(10)) is tsql_cast(x, 'varchar(10)'): at AS, the type becomes the second argument.
void Traductor::TraduceTipoDeCast(qsizetype& k, Nivel& n) {
    CopiaHasta(Tok(k).ini);
    CortaCadena(n);
    qsizetype fin = Sig(k + 1);
    const qsizetype primeraDelTipo = fin;
    if (EsSimbolo(Sig(fin + 1), u"(")) fin = Cierre(Sig(fin + 1));
    QString tipo;
    for (qsizetype j = primeraDelTipo; j <= fin && j < hasta_; ++j)
        if (Tok(j).clase != Clase::Blanco) tipo += Texto(j);
    while (!salida_.isEmpty() && EsBlanco(salida_.back())) salida_.chop(1);
    salida_ += u", '"_s + tipo + u'\'';
    copiaDesde_ = fin < hasta_ ? FinDe(fin) : copiaDesde_;
    k = fin;
}

// The words that end a select list or an ORDER BY item: compounds, ORDER BY and GROUP BY, ASC and DESC, FROM,
// WHERE, HAVING, INTO, ON, JOIN, SET. The statement's tables are noted at FROM and JOIN. True when k was one.
bool Traductor::TraduceClausula(qsizetype& k, Nivel& n) {
    if (Es(k, "UNION"_L1) || Es(k, "EXCEPT"_L1) || Es(k, "INTERSECT"_L1)) {
        CierraItemOrden(n, k);
        if (n.listaSelect) CierraItemSelect(n, k);
        n.listaSelect = false;
        n.compuesto = true;
        EscribeLimite(n);
        n.ordenEn = -1;
        n.enOrden = false;
        return true;
    }
    if ((Es(k, "ORDER"_L1) || Es(k, "GROUP"_L1)) && Es(Sig(k + 1), "BY"_L1)) {
        n.enFrom = false;
        CierraItemOrden(n, k);
        if (n.listaSelect) CierraItemSelect(n, k);
        n.listaSelect = false;
        if (Es(k, "ORDER"_L1)) n.ordenEn = salida_.size();
        n.enOrden = true;
        k = Sig(k + 1);
        n.itemOrden = Sig(k + 1);
        return true;
    }
    if (Es(k, "ASC"_L1) || Es(k, "DESC"_L1)) {
        CierraItemOrden(n, k);
        return true;
    }
    if (Es(k, "FROM"_L1) || Es(k, "WHERE"_L1) || Es(k, "HAVING"_L1) || Es(k, "INTO"_L1) || Es(k, "ON"_L1)) {
        CierraItemOrden(n, k);
        n.enOrden = false;
        if (n.listaSelect) CierraItemSelect(n, k);
        if (Es(k, "INTO"_L1) && n.listaSelect) NoAdmite(QStringLiteral("SELECT ... INTO"));
        n.listaSelect = false;
        n.enSet = false;
        n.enFrom = Es(k, "FROM"_L1);
        if (Es(k, "FROM"_L1) && niveles_.size() == 1) TraduceFrom(k);
        return true;
    }
    if (Es(k, "JOIN"_L1)) {
        if (tipo_ == Tipo::Delete) NoAdmite(QStringLiteral("DELETE con JOIN"));
        if (niveles_.size() == 1) AgregaTabla(k + 1);
        return true;
    }
    if (Es(k, "SET"_L1)) {
        if (tipo_ == Tipo::Update && niveles_.size() == 1) n.enSet = true;
        return true;
    }
    return false;
}

// The statement's FROM: its first table noted; UPDATE ... FROM naming the updated table again (SQLite would join it
// to itself) and DELETE ... FROM ... FROM are refused.
void Traductor::TraduceFrom(qsizetype k) {
    AgregaTabla(k + 1);
    if (tipo_ == Tipo::Update) {
        qsizetype objetivo = Sig(primera_ + 1);
        if (EsEsquemaDbo(objetivo)) objetivo = Sig(Sig(objetivo + 1) + 1);
        const QString plano = objetivo < hasta_ ? NombrePlano(Texto(objetivo)) : QString();
        for (qsizetype j = k + 1; j < hasta_ && !Es(j, "WHERE"_L1); ++j)
            if ((Tok(j).clase == Clase::Palabra || Tok(j).clase == Clase::Nombre) &&
                NombrePlano(Texto(j)).compare(plano, Qt::CaseInsensitive) == 0)
                NoAdmite(QStringLiteral("UPDATE ... FROM que nombra otra vez la tabla actualizada"));
    }
    if (tipo_ == Tipo::Delete && Sig(primera_ + 1) != k) NoAdmite(QStringLiteral("DELETE ... FROM ... FROM"));
}

// WITH (hints) goes; COLLATE names the server's collations as SQLite's (case-insensitive ones SQLSERVER,
// case-sensitive BINARY); CLUSTERED and NONCLUSTERED go; DEFAULT getdate() is DEFAULT (getdate()); what SQLite has
// not is refused by name.
void Traductor::TraduceOtraReservada(qsizetype& k) {
    const Token t = Tok(k);
    const QStringView w = Texto(k);
    if (Es(k, "WITH"_L1)) {
        if (EsSimbolo(Sig(k + 1), u"(")) {
            const qsizetype tras = FinDeSugerencias(Sig(k + 1));
            if (tras > 0) {
                CopiaHasta(t.ini);
                copiaDesde_ = FinDe(tras - 1);
                k = tras - 1;
                return;
            }
        }
        if (k != primera_ && k != Sig(desde_) && !Es(Ant(k), "AS"_L1))
            NoAdmite(QStringLiteral("WITH %1").arg(Texto(Sig(k + 1)).toString()));
        return;
    }
    if (Es(k, "COLLATE"_L1)) {
        const qsizetype nombre = Sig(k + 1);
        if (nombre >= hasta_) return;
        const QString c = Texto(nombre).toString().toUpper();
        QString sqlite;
        if (c == u"SQLSERVER" || c == u"NOCASE" || c == u"BINARY" || c == u"RTRIM") return;
        if (c.contains(u"_CI_"_s) || c.endsWith(u"_CI"_s))
            sqlite = u"SQLSERVER"_s;
        else if (c.contains(u"_CS_"_s) || c.endsWith(u"_BIN"_s) || c.endsWith(u"_BIN2"_s))
            sqlite = u"BINARY"_s;
        else
            NoAdmite(QStringLiteral("la intercalación %1").arg(Texto(nombre).toString()));
        CopiaHasta(Tok(nombre).ini);
        salida_ += sqlite;
        Salta(nombre);
        k = nombre;
        return;
    }
    if (Es(k, "CLUSTERED"_L1) || Es(k, "NONCLUSTERED"_L1)) {
        CopiaHasta(t.ini);
        Salta(k);
        return;
    }
    if (Es(k, "DEFAULT"_L1)) {
        const qsizetype v = Sig(k + 1);
        if (v < hasta_ && Tok(v).clase == Clase::Palabra && EsSimbolo(Sig(v + 1), u"(")) {
            CopiaHasta(FinDe(k));
            salida_ += u" ("_s;
            cierrePendiente_ = u")"_s;
        }
        return;
    }
    if (Es(k, "TABLE"_L1) && tipo_ == Tipo::Select) return;
    if (EnLista(w,
                {"APPLY"_L1, "PIVOT"_L1, "UNPIVOT"_L1, "OUTPUT"_L1, "OPTION"_L1, "OVER"_L1, "OFFSET"_L1, "FETCH"_L1}))
        NoAdmite(w.toString().toUpper());
    if (Es(k, "FOR"_L1)) NoAdmite(QStringLiteral("FOR %1").arg(Texto(Sig(k + 1)).toString().toUpper()));
}

}  // namespace tsql
