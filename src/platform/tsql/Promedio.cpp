// AVG typed as the server types it: whether its argument is an integer expression.
#include "Traductor.h"

#include "AdaptaTSql.h"
#include "Errores.h"
#include "Funciones.h"
#include "Palabras.h"

using namespace Qt::StringLiterals;

namespace tsql {

namespace {

// While a probe's FROM is translated, its AVGs stay SQLite's: the probe reads declared types only, and nesting
// stays linear.
thread_local bool sondeando = false;

}  // namespace

// The AVG's flag: whether its argument is an integer expression, as the server types it: integer literals,
// integer columns, CAST/CONVERT to an integer type, the functions that give int, and what a CASE gives (its
// conditions do not count); ISNULL, COALESCE, ABS, ROUND and the like give their argument's type. The columns
// are read when the statement runs, through a probe of the query's FROM (joins, views, derived and temporary
// tables), as tsql_enteros. "1" with no column; empty when the argument is not an integer one or not this plain.
QString Traductor::EnteroDePromedio(qsizetype k, qsizetype desde, qsizetype hasta) const {
    QStringList columnas;
    if (!ColumnasDeExpresionEntera(desde, hasta, columnas)) return {};
    if (columnas.isEmpty()) return u"1"_s;
    return SondaDeEnteros(k, columnas);
}

// Whether the expression from desde to hasta is an integer one as the server types it, with the columns it reads
// (whose types the probe reads) in columnas.
bool Traductor::ColumnasDeExpresionEntera(qsizetype desde, qsizetype hasta, QStringList& columnas) const {
    static const QStringList kDanEntero = {u"LEN"_s,   u"DATALENGTH"_s, u"DATEDIFF"_s,  u"DATEPART"_s, u"YEAR"_s,
                                           u"MONTH"_s, u"DAY"_s,        u"CHARINDEX"_s, u"COUNT"_s};
    static const QStringList kComoSuArgumento = {u"ISNULL"_s,  u"COALESCE"_s, u"ABS"_s,  u"ROUND"_s, u"FLOOR"_s,
                                                 u"CEILING"_s, u"NULLIF"_s,   u"SIGN"_s, u"POWER"_s};
    // From a WHEN (or a simple CASE's input) to its THEN, at the same depth.
    auto hastaThen = [&](qsizetype j) {
        int nivel = 0, casos = 0;
        for (j = Sig(j + 1); j < hasta; j = Sig(j + 1)) {
            if (EsSimbolo(j, u"(")) ++nivel;
            if (EsSimbolo(j, u")")) --nivel;
            if (Es(j, "CASE"_L1)) ++casos;
            if (Es(j, "END"_L1)) --casos;
            if (nivel == 0 && casos == 0 && (Es(j, "THEN"_L1) || Es(j, "WHEN"_L1))) return j;
        }
        return hasta;
    };
    for (qsizetype j = desde; j < hasta; j = Sig(j + 1)) {
        const Token t = Tok(j);
        const QStringView w = Texto(j);
        if (t.clase == Clase::Numero) {
            if (w.contains(u'.') || w.contains(u'e') || w.contains(u'E')) return false;
            continue;
        }
        if (t.clase == Clase::Literal) return false;
        if (t.clase == Clase::Simbolo) {
            if (EsSimbolo(j, u"(") && Es(Sig(j + 1), "SELECT"_L1)) return false;
            if (!EnLista(w, {"("_L1, ")"_L1, "+"_L1, "-"_L1, "*"_L1, "/"_L1, "%"_L1, ","_L1})) return false;
            continue;
        }
        if (Es(j, "NULL"_L1) || Es(j, "THEN"_L1) || Es(j, "ELSE"_L1) || Es(j, "END"_L1)) continue;
        if (Es(j, "CASE"_L1)) {
            if (!Es(Sig(j + 1), "WHEN"_L1)) j = hastaThen(j) - 1;  // a simple CASE's input
            continue;
        }
        if (Es(j, "WHEN"_L1)) {
            j = hastaThen(j);
            if (!Es(j, "THEN"_L1)) return false;
            continue;
        }
        if (t.clase == Clase::Palabra && EsSimbolo(Sig(j + 1), u"(")) {
            const qsizetype abre = Sig(j + 1);
            const qsizetype cierra = Cierre(abre);
            const QString funcion = w.toString().toUpper();
            if (funcion == u"CAST"_s || funcion == u"CONVERT"_s) {
                qsizetype tipo = Sig(abre + 1);
                if (funcion == u"CAST"_s) {
                    int nivel = 0;
                    for (tipo = abre; tipo < cierra; tipo = Sig(tipo + 1)) {
                        if (EsSimbolo(tipo, u"(")) ++nivel;
                        if (EsSimbolo(tipo, u")")) --nivel;
                        if (nivel == 1 && Es(tipo, "AS"_L1)) break;
                    }
                    tipo = Sig(tipo + 1);
                }
                if (tipo >= cierra || !EsTipoEntero(NombrePlano(Texto(tipo)))) return false;
                j = cierra;
                continue;
            }
            if (kDanEntero.contains(funcion)) {
                j = cierra;
                continue;
            }
            if (kComoSuArgumento.contains(funcion)) {
                j = abre;
                continue;
            }
            return false;
        }
        if (EsNombre(j)) {
            QString columna = Texto(j).toString();
            while (EsSimbolo(Sig(j + 1), u".") && EsNombre(Sig(Sig(j + 1) + 1))) {
                j = Sig(Sig(j + 1) + 1);
                columna += u'.' + Texto(j).toString();
            }
            columnas << columna;
            continue;
        }
        return false;
    }
    return true;
}

// tsql_enteros over a probe of the query's FROM reading the columns: the query's SELECT, then its FROM and where
// that ends, at this parenthesis level, translated as SQLite reads it. Empty when the query is not this plain.
QString Traductor::SondaDeEnteros(qsizetype k, const QStringList& columnas) const {
    int nivel = 0;
    qsizetype x = k - 1;
    for (; x >= desde_; --x) {
        if (EsSimbolo(x, u")")) ++nivel;
        if (EsSimbolo(x, u"(") && --nivel < 0) return {};
        if (nivel == 0 && Es(x, "SELECT"_L1)) break;
    }
    if (x < desde_) return {};
    for (; x < hasta_; ++x) {
        if (EsSimbolo(x, u"(")) ++nivel;
        if (EsSimbolo(x, u")") && --nivel < 0) return {};
        if (nivel == 0 && Es(x, "FROM"_L1)) break;
    }
    if (x >= hasta_) return {};
    QString sonda = u"SELECT "_s + columnas.join(u", "_s) + u' ';
    for (; x < hasta_; ++x) {
        if (EsSimbolo(x, u"(")) ++nivel;
        if (EsSimbolo(x, u")") && --nivel < 0) break;
        if (nivel == 0 && EnLista(Texto(x), {"WHERE"_L1, "GROUP"_L1, "ORDER"_L1, "HAVING"_L1, "UNION"_L1, "EXCEPT"_L1,
                                             "INTERSECT"_L1, "OPTION"_L1, "FOR"_L1}))
            break;
        // Literals do not change a column's type; NULL keeps the cache's placeholders out of the probe.
        sonda += Tok(x).clase == Clase::Literal ? u"NULL"_s : Texto(x).toString();
    }
    QString traducida;
    struct Sondeo {
        Sondeo() { sondeando = true; }
        ~Sondeo() { sondeando = false; }
    };
    try {
        const Sondeo sondeo;
        traducida = TraduceTSql(sonda);
    } catch (...) {
        return {};
    }
    if (traducida.contains(u'\n') || traducida.contains(u'\x01')) return {};
    return u"tsql_enteros('"_s + traducida.replace(u"'"_s, u"''"_s) + u"')"_s;
}

// AVG as the server computes it: over an integer expression, an integer truncated toward zero. AVG(x) becomes
// tsql_avg(flag, x), the flag from EnteroDePromedio; AVG(DISTINCT column) a CASE on the flag between SQLite's
// average and SUM/COUNT. Empty when SQLite's AVG already gives the server's answer, or the argument is not
// this plain.
QString Traductor::Promedio(qsizetype k, QString& primero) const {
    if (sondeando) return {};
    const qsizetype abre = Sig(k + 1);
    const qsizetype cierra = Cierre(abre);
    if (cierra >= hasta_) return {};
    qsizetype j = Sig(abre + 1);
    if (!Es(j, "DISTINCT"_L1) && !Es(j, "ALL"_L1)) {
        if (j >= cierra) return {};
        const QString entero = EnteroDePromedio(k, j, cierra);
        if (entero.isEmpty()) return {};
        primero = entero + u", "_s;
        return u"tsql_avg"_s;
    }
    const QString modo = Texto(j).toString() + u' ';
    j = Sig(j + 1);
    if (!EsNombre(j)) return {};
    QString referencia = NombreSqlite(Texto(j));
    qsizetype s = Sig(j + 1);
    if (EsSimbolo(s, u".")) {
        j = Sig(s + 1);
        if (!EsNombre(j)) return {};
        referencia += u'.' + NombreSqlite(Texto(j));
        s = Sig(j + 1);
    }
    if (s != cierra) return {};
    const QString entero = EnteroDePromedio(k, Sig(Sig(abre + 1) + 1), cierra);
    if (entero.isEmpty()) return {};
    const QString argumento = modo + referencia;
    return u"CASE WHEN "_s + entero + u" THEN CAST(SUM("_s + argumento + u") / COUNT("_s + argumento +
           u") AS INTEGER) ELSE AVG("_s + argumento + u") END"_s;
}

// AVG(x) in place: tsql_avg with its flag, the whole call written or only its name (the argument then translated
// as it comes, after the flag). A select item that is such an AVG keeps the name the server gives its column.
// False when AVG stays SQLite's.
bool Traductor::TraducePromedio(qsizetype& k, Nivel& n) {
    QString primero;
    const QString promedio = Promedio(k, primero);
    if (promedio.isEmpty()) return false;
    CopiaHasta(Tok(k).ini);
    salida_ += promedio;
    const qsizetype cierra = Cierre(Sig(k + 1));
    if (n.listaSelect && n.itemSelect == k) {
        n.finPromedio = cierra;
        n.nombrePromedio.clear();
        for (qsizetype j = k; j <= cierra; ++j)
            n.nombrePromedio += Tok(j).clase == Clase::Nombre ? NombreSqlite(Texto(j)) : Texto(j).toString();
    }
    if (primero.isEmpty()) {
        k = cierra;
        copiaDesde_ = FinDe(k);
    } else {
        Salta(k);
        antes_.push_back({Sig(Sig(k + 1) + 1), primero});
    }
    return true;
}

}  // namespace tsql
