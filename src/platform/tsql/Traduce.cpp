// The statement translator's pass: the head read first, then every token in its place, then what the statement's
// end closes and the column triggers a definition needs.
#include "Traductor.h"

#include "ErrorEjecucion.h"
#include "Errores.h"
#include "Funciones.h"
#include "Motor.h"
#include "Palabras.h"

using namespace Qt::StringLiterals;

namespace tsql {

QString Traductor::Traduce() {
    Q_ASSERT(niveles_.empty());  // a translator translates its statement once
    copiaDesde_ = InicioDe(Sig(desde_));
    primera_ = CuerpoDeWith(Sig(desde_));
    niveles_.push_back({});
    Clasifica();
    TraduceCabeza();
    // ALTER TABLE's constraints: the runner makes the table again with the constraint the head wrote.
    if (clase == PasoLote::Clase::Restriccion) return sqlRestriccion_;
    for (qsizetype k = desde_; k < hasta_; ++k) TraduceToken(k);
    CierraSentencia();
    EscribeDisparadores();
    if (tipo_ != Tipo::Select || niveles_.front().compuesto) tiposColumnas.clear();
    return salida_;
}

// WITH's common table expressions ahead of an INSERT, UPDATE or DELETE: the statement is read from that word, its
// head and kind as without them. Any other statement (WITH ... SELECT among them) from its first word k.
qsizetype Traductor::CuerpoDeWith(qsizetype k) const {
    if (!Es(k, "WITH"_L1)) return k;
    int nivel = 0;
    for (qsizetype j = Sig(k + 1); j < hasta_; j = Sig(j + 1)) {
        if (EsSimbolo(j, u"(")) ++nivel;
        if (EsSimbolo(j, u")")) --nivel;
        if (nivel == 0 && (Es(j, "INSERT"_L1) || Es(j, "UPDATE"_L1) || Es(j, "DELETE"_L1))) return j;
        if (nivel == 0 && Es(j, "SELECT"_L1)) break;
    }
    return k;
}

// One token in its place: the text the head scheduled before it, a range left out, the starts it marks, then its
// own rewrite by its class. k moves past the tokens a rewrite consumes.
void Traductor::TraduceToken(qsizetype& k) {
    const Token t = Tok(k);
    if (t.clase == Clase::Blanco || t.clase == Clase::Comentario) return;
    Q_ASSERT(!niveles_.empty());  // the statement's own level is never closed by a ')'
    for (const auto& [en, texto] : antes_)
        if (k == en) {
            CopiaHasta(InicioDe(k));
            salida_ += texto;
        }
    if (k == columnaAlterEn_) PlaneaColumna(k);
    if (Omite(k)) return;
    Nivel& n = niveles_.back();
    AnotaInicios(k, n);
    if (n.listaSelect && n.nuevoItem && !Es(k, "DISTINCT"_L1) && !Es(k, "ALL"_L1) && EmpiezaItem(k, n)) return;
    if (EscribeTipoDeColumna(k)) return;
    switch (t.clase) {
        case Clase::Simbolo:
            return TraduceSimbolo(k, n);
        case Clase::Literal:
            // N'...' is a literal like any other.
            if (t.prefijoN) {
                CopiaHasta(t.ini - 1);
                copiaDesde_ = t.ini;
            }
            return;
        case Clase::Numero:
            return TraduceNumero(k);
        case Clase::Nombre:
            return TraduceNombre(k, n);
        default:
            break;
    }
    Q_ASSERT(t.clase == Clase::Palabra);
    if (TraduceArgumento(k)) return;
    if (EsReservada(Texto(k)) &&
        !((Es(k, "LEFT"_L1) || Es(k, "RIGHT"_L1)) && EsSimbolo(Sig(k + 1), u"(") && EsLlamada(k)))
        return TraduceReservada(k, n);
    TraducePalabra(k, n);
}

// A token range the head left out (TRUNCATE's TABLE, DROP INDEX's table): true when k began one, now at its end.
bool Traductor::Omite(qsizetype& k) {
    for (const auto& [de, a] : omitidos_)
        if (k == de) {
            CopiaHasta(InicioDe(k));
            copiaDesde_ = InicioDe(Sig(a + 1));
            k = a;
            return true;
        }
    return false;
}

// The starts a token marks in its level: a column definition (read ahead), the end of a select item's expression
// before its alias ("expr AS a", "expr a"), the start of an operand (where the calls for a chain of + and - go).
void Traductor::AnotaInicios(qsizetype k, Nivel& n) {
    const Token t = Tok(k);
    const QStringView w = Texto(k);
    const bool palabra = t.clase == Clase::Palabra;
    const bool reservada = palabra && EsReservada(w);
    if (n.nuevaColumna) {
        n.nuevaColumna = false;
        if (!(palabra && EnLista(w, {"CONSTRAINT"_L1, "PRIMARY"_L1, "FOREIGN"_L1, "UNIQUE"_L1, "CHECK"_L1, "INDEX"_L1,
                                     "COLUMN"_L1})))
            PlaneaColumna(k);
        else if (Es(k, "COLUMN"_L1))
            n.nuevaColumna = true;
    }
    if (n.listaSelect && n.itemSelect >= 0 && k > n.itemSelect && n.aliasItem < 0 &&
        (Es(k, "AS"_L1) || (EsNombre(k) && !EsSimbolo(Sig(k + 1), u".") && !EsSimbolo(Sig(k + 1), u"(") &&
                            (EsOperandoFinal(Ant(k)) || Es(Ant(k), "END"_L1))))) {
        CopiaHasta(InicioDe(k));
        CortaCadena(n);
        n.finItem = salida_.size();
        n.aliasItem = k;
    }
    const bool signo = t.clase == Clase::Simbolo && (w == u"+" || w == u"-");
    const bool operandoInicia = (palabra && (!reservada || Es(k, "CASE"_L1) || Es(k, "NULL"_L1))) ||
                                t.clase == Clase::Nombre || t.clase == Clase::Literal || t.clase == Clase::Numero ||
                                EsSimbolo(k, u"(") || (signo && !EsOperandoFinal(Ant(k)));
    if (n.nuevoTermino && operandoInicia) {
        CopiaHasta(InicioDe(k));
        n.inicioTermino = salida_.size();
        n.nuevoTermino = false;
        n.operando = k;
    }
}

// A select item begins at k. "SELECT @v = expression" assigns the variable (the step reads the column);
// "SELECT alias = expression" is "expression AS alias", at any level. True when k moved past the '='.
bool Traductor::EmpiezaItem(qsizetype& k, Nivel& n) {
    const Token t = Tok(k);
    const QStringView w = Texto(k);
    n.nuevoItem = false;
    CopiaHasta(InicioDe(k));
    n.itemSelect = k;
    n.inicioItem = salida_.size();
    if (niveles_.size() == 1 && EsSimbolo(Sig(k + 1), u"=") && t.clase == Clase::Palabra && w.startsWith(u'@') &&
        !w.startsWith(u"@@")) {
        asignadas << w.toString();
        n.itemSelect = -1;
        CopiaHasta(InicioDe(k));
        copiaDesde_ = FinDe(Sig(k + 1));
        k = Sig(k + 1);
        n.nuevoTermino = true;
        n.nuevoItem = false;
        const qsizetype item = Sig(k + 1);
        if (item < hasta_) ApuntaTipoDeItem(item);
        return true;
    }
    if (EsSimbolo(Sig(k + 1), u"=") && (EsNombre(k) || t.clase == Clase::Literal)) {
        n.alias =
            t.clase == Clase::Literal
                ? u'"' + w.mid(1, w.size() - 2).toString().replace(u"''"_s, u"'"_s).replace(u"\""_s, u"\"\""_s) + u'"'
                : NombreSqlite(w);
        CopiaHasta(InicioDe(k));
        copiaDesde_ = FinDe(Sig(k + 1));
        k = Sig(k + 1);
        n.nuevoTermino = true;
        n.itemSelect = Sig(k + 1);
        n.inicioItem = salida_.size();
        const qsizetype item = Sig(k + 1);
        if (item < hasta_ && niveles_.size() == 1) ApuntaTipoDeItem(item);
        return true;
    }
    if (niveles_.size() == 1) ApuntaTipoDeItem(k);
    return false;
}

// Symbols: parentheses open and close levels; a comma ends an item; a comparison of texts gets the server's
// collation unless a column (which has it) is compared; a + or - between operands becomes tsql_suma or
// tsql_resta; !< and !> are >= and <=; compound assignment and bit operators are refused.
void Traductor::TraduceSimbolo(qsizetype& k, Nivel& n) {
    const Token t = Tok(k);
    const QStringView w = Texto(k);
    const bool signo = w == u"+" || w == u"-";
    if (w == u"(") return AbreNivel(k, n);
    if (w == u")") return CierraNivel(k, n);
    if (w == u",") {
        CopiaHasta(t.ini);
        CortaCadena(n);
        CierraItemOrden(n, k);
        if (n.enOrden) n.itemOrden = Sig(k + 1);
        if (n.listaSelect) {
            CierraItemSelect(n, k);
            n.nuevoItem = true;
        }
        if (n.columnas) n.nuevaColumna = true;
        return;
    }
    if (w == u"=" || w == u"<" || w == u">" || w == u"<=" || w == u">=" || w == u"<>" || w == u"!=" || w == u"!<" ||
        w == u"!>") {
        CopiaHasta(t.ini);
        const bool columna = OperandoEsColumna(n, k);
        CortaCadena(n);
        if (!n.enSet && !columna) salida_ += u" COLLATE SQLSERVER "_s;
        if (w == u"!<" || w == u"!>") {
            salida_ += w == u"!<" ? u">="_s : u"<="_s;
            Salta(k);
        }
        if (EnLista(Texto(Sig(k + 1)), {"ALL"_L1, "ANY"_L1, "SOME"_L1}) && Tok(Sig(k + 1)).clase == Clase::Palabra)
            NoAdmite(QStringLiteral("comparaciones con ALL, ANY o SOME"));
        return;
    }
    if (signo || w == u"*" || w == u"/" || w == u"%") {
        if (EsSimbolo(Sig(k + 1), u"=") && Sig(k + 1) == k + 1)
            NoAdmite(QStringLiteral("la asignación compuesta %1=").arg(w.toString()));
        if (signo && EsOperandoFinal(Ant(k)) && n.inicioTermino >= 0) {
            CopiaHasta(t.ini);
            if (n.inicioCadena < 0) n.inicioCadena = n.inicioTermino;
            salida_ += n.operaciones.isEmpty() ? u","_s : u"),"_s;
            n.operaciones << (w == u"+" ? u"tsql_suma("_s : u"tsql_resta("_s);
            Salta(k);
        }
        return;
    }
    if (w == u"|" || w == u"&" || w == u"^" || w == u"~") NoAdmite(QStringLiteral("los operadores de bits"));
}

// A '(' opens a level (a CAST's, a derived table's, CREATE TABLE's column list), or closes table hints, which go.
void Traductor::AbreNivel(qsizetype& k, Nivel& n) {
    const qsizetype tras = FinDeSugerencias(k);
    if (tras > 0) {
        CopiaHasta(Tok(k).ini);
        copiaDesde_ = FinDe(tras - 1);
        k = tras - 1;
        return;
    }
    Nivel nuevo;
    nuevo.tipo = siguienteEsCast_ ? TipoNivel::Cast : TipoNivel::Parentesis;
    siguienteEsCast_ = false;
    nuevo.cierre = cierrePendiente_;
    cierrePendiente_.clear();
    nuevo.derivada = (niveles_.size() == 1 || n.derivada) &&
                     (Es(Ant(k), "FROM"_L1) || Es(Ant(k), "JOIN"_L1) || (EsSimbolo(Ant(k), u",") && n.enFrom));
    if (tipo_ == Tipo::CreaTabla && niveles_.size() == 1 && Ant(k) == nombreTabla_) {
        nuevo.columnas = true;
        nuevo.nuevaColumna = true;
    }
    if (!trasParentesis_.isEmpty()) {
        CopiaHasta(FinDe(k));
        salida_ += trasParentesis_;
        trasParentesis_.clear();
    }
    niveles_.push_back(nuevo);  // n is no longer the current level
}

// A ')' closes its level: its chain of + and -, its ORDER BY item, its TOP's LIMIT, and the text its opening
// scheduled after it. A ')' nothing opened is the statement's own.
void Traductor::CierraNivel(qsizetype k, Nivel& n) {
    if (niveles_.size() == 1) return;
    CopiaHasta(Tok(k).ini);
    CortaCadena(n);
    CierraItemOrden(n, k);
    EscribeLimite(n);
    const QString cierre = n.cierre;
    niveles_.pop_back();
    if (!cierre.isEmpty()) {
        CopiaHasta(FinDe(k));
        salida_ += cierre;
    }
}

// Binary constants are SQLite's blobs, 0x1C2F as X'1C2F' (an odd digit count has its leading zero, as the
// server reads it); a money constant is its number, $20.00 as 20.00.
void Traductor::TraduceNumero(qsizetype k) {
    const QStringView w = Texto(k);
    if (w.startsWith(u'$')) {
        CopiaHasta(Tok(k).ini);
        copiaDesde_ = Tok(k).ini + 1;
        return;
    }
    if (w.size() < 2 || (w[1] != u'x' && w[1] != u'X')) return;
    CopiaHasta(Tok(k).ini);
    salida_ += w.size() % 2 == 1 ? u"X'0"_s : u"X'"_s;
    salida_ += w.mid(2);
    salida_ += u'\'';
    Salta(k);
}

// Bracketed and quoted names: [dbo]. and "dbo". go, UPDATE T SET [T].c names the column alone, [a b] is "a b".
void Traductor::TraduceNombre(qsizetype& k, const Nivel& n) {
    const Token t = Tok(k);
    const QStringView w = Texto(k);
    if (EsEsquemaDbo(k)) {
        CopiaHasta(t.ini);
        copiaDesde_ = FinDe(Sig(k + 1));
        k = Sig(k + 1);
        return;
    }
    if (n.enSet && niveles_.size() == 1 && EsSimbolo(Sig(k + 1), u".") && EsNombre(Sig(Sig(k + 1) + 1)) &&
        (Es(Ant(k), "SET"_L1) || EsSimbolo(Ant(k), u","))) {
        CopiaHasta(t.ini);
        copiaDesde_ = FinDe(Sig(k + 1));
        k = Sig(k + 1);
        return;
    }
    if (w.startsWith(u'[')) {
        CopiaHasta(t.ini);
        salida_ += NombreSqlite(w);
        Salta(k);
    }
}

// The arguments a function call scheduled: DATEADD's date part is a text for the extension, and so is CONVERT's
// type with its length, CONVERT(varchar(10), x, 103) being convert('varchar(10)', x, 103).
bool Traductor::TraduceArgumento(qsizetype& k) {
    const Token t = Tok(k);
    if (k == parteEn_) {
        CopiaHasta(t.ini);
        salida_ += u'\'' + Texto(k).toString() + u'\'';
        Salta(k);
        return true;
    }
    if (k != tipoConvertEn_) return false;
    qsizetype fin = k;
    if (EsSimbolo(Sig(k + 1), u"(")) fin = Cierre(Sig(k + 1));
    QString tipo;
    for (qsizetype j = k; j <= fin && j < hasta_; ++j)
        if (Tok(j).clase != Clase::Blanco) tipo += Texto(j);
    CopiaHasta(t.ini);
    salida_ += u'\'' + tipo + u'\'';
    copiaDesde_ = FinDe(fin);
    k = fin;
    return true;
}

// Words that are not reserved: @@IDENTITY is tsql_identidad(), @@TRANCOUNT tsql_trancount(), @@ROWCOUNT and @@ERROR
// the runner's (other @@ names are refused), #T is "#T", dbo. goes,
// UPDATE T SET T.c names the column alone, a call is the server's function's, a user function is refused.
void Traductor::TraducePalabra(qsizetype& k, Nivel& n) {
    const Token t = Tok(k);
    const QStringView w = Texto(k);
    if (w.startsWith(u"@@")) {
        if (IgualPalabra(w, "@@ROWCOUNT"_L1) || IgualPalabra(w, "@@ERROR"_L1)) return;
        const bool identidad = IgualPalabra(w, "@@IDENTITY"_L1);
        if (!identidad && !IgualPalabra(w, "@@TRANCOUNT"_L1)) NoAdmite(w.toString().toUpper());
        CopiaHasta(t.ini);
        salida_ += identidad ? u"tsql_identidad()"_s : u"tsql_trancount()"_s;
        Salta(k);
        return;
    }
    if (w.startsWith(u'#')) {
        CopiaHasta(t.ini);
        salida_ += Entrecomilla(w.toString());
        Salta(k);
        return;
    }
    if (TraduceCatalogo(k)) return;
    if (EsEsquemaDbo(k) || (n.enSet && niveles_.size() == 1 && EsSimbolo(Sig(k + 1), u".") &&
                            EsNombre(Sig(Sig(k + 1) + 1)) && (Es(Ant(k), "SET"_L1) || EsSimbolo(Ant(k), u",")))) {
        CopiaHasta(t.ini);
        copiaDesde_ = FinDe(Sig(k + 1));
        k = Sig(k + 1);
        return;
    }
    if (EsLlamada(k)) return TraduceLlamada(k, n);
    if (EsSimbolo(Sig(k + 1), u".") && Tok(Sig(Sig(k + 1) + 1)).clase == Clase::Palabra &&
        EsSimbolo(Sig(Sig(Sig(k + 1) + 1) + 1), u"(") && !EsReservada(Texto(Sig(Sig(k + 1) + 1))))
        NoAdmite(QStringLiteral("las funciones de usuario (%1)").arg(Texto(Sig(Sig(k + 1) + 1)).toString()));
}

// A call of the server's function: written under SQLite's name from kFuncionesTSql, its date part or type argument
// scheduled; AVG typed. The server's functions the embedded server has not are refused, and a name the server has
// not is its error 195.
void Traductor::TraduceLlamada(qsizetype& k, Nivel& n) {
    const QStringView w = Texto(k);
    const FuncionTSql* f = BuscaFuncion(w);
    if (!f && EsFuncionDelServidor(w)) NoAdmite(QStringLiteral("la función %1").arg(w.toString().toUpper()));
    if (!f)
        throw ErrorMotor(
            {{Err::ErrorSentencia, QStringLiteral("'%1' is not a recognized built-in function name.").arg(w.toString()),
              QString(), QStringLiteral("42000"), 195}});
    if (IgualPalabra(w, "AVG"_L1) && TraducePromedio(k, n)) return;
    const qsizetype abre = Sig(k + 1);
    if (f->sqlite) {
        CopiaHasta(Tok(k).ini);
        salida_ += QLatin1StringView(f->sqlite);
        Salta(k);
    }
    if (f->parte) parteEn_ = Sig(abre + 1);
    if (f->parteFija) trasParentesis_ = u'\'' + QString::fromLatin1(f->parteFija) + u"', "_s;
    if (IgualPalabra(w, "CONVERT"_L1)) tipoConvertEn_ = Sig(abre + 1);
    if (IgualPalabra(w, "CAST"_L1)) siguienteEsCast_ = true;
}

// The statement's end closes what is open.
void Traductor::CierraSentencia() {
    CopiaHasta(InicioDe(hasta_));
    while (niveles_.size() > 1) {
        CortaCadena(niveles_.back());
        niveles_.pop_back();
    }
    Nivel& n = niveles_.back();
    CortaCadena(n);
    CierraItemOrden(n, hasta_);
    if (n.listaSelect) CierraItemSelect(n, hasta_);
    EscribeLimite(n);
    EscribeComunes();
}

}  // namespace tsql
