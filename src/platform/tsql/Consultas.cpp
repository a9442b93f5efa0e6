// The SELECT parts of the statement translator: table hints, TOP, select items, ORDER BY, compounds.
#include "Traductor.h"

#include "Errores.h"
#include "Funciones.h"
#include "Palabras.h"

using namespace Qt::StringLiterals;

namespace tsql {

qsizetype Traductor::FinDeSugerencias(qsizetype parentesis) const {
    bool alguna = false;
    for (qsizetype k = Sig(parentesis + 1); k < hasta_; k = Sig(k + 1)) {
        if (EsSimbolo(k, u")")) return alguna ? k + 1 : -1;
        if (EsSimbolo(k, u",")) continue;
        if (Tok(k).clase != Clase::Palabra || !EsSugerencia(Texto(k))) return -1;
        alguna = true;
    }
    return -1;
}

// An ORDER BY or GROUP BY item that is an expression sorts and groups under the server's collation.
void Traductor::CierraItemOrden(Nivel& n, qsizetype k) {
    if (!n.enOrden || n.itemOrden < 0) return;
    bool columna = true, numero = false;
    int cuantos = 0;
    for (qsizetype j = Sig(n.itemOrden); j < k; j = Sig(j + 1)) {
        ++cuantos;
        if (Tok(j).clase == Clase::Numero) numero = true;
        if (!EsNombre(j) && !EsSimbolo(j, u".")) columna = false;
    }
    if (cuantos > 0 && !columna && !(numero && cuantos == 1)) salida_ += u" COLLATE SQLSERVER "_s;
    n.itemOrden = -1;
}

// Whether the parenthesis at k encloses a member of a compound: a UNION, EXCEPT or INTERSECT before or after it.
bool Traductor::EsMiembroEntreParentesis(qsizetype abre) const {
    const qsizetype antes = Ant(abre), despues = Sig(Cierre(abre) + 1);
    return Es(antes, "UNION"_L1) || Es(antes, "ALL"_L1) || Es(antes, "EXCEPT"_L1) || Es(antes, "INTERSECT"_L1) ||
           Es(despues, "UNION"_L1) || Es(despues, "EXCEPT"_L1) || Es(despues, "INTERSECT"_L1);
}

// Whether the compound the SELECT at k starts removes duplicates: a UNION without ALL, EXCEPT or INTERSECT at its
// level.
bool Traductor::CompuestoDistinto(qsizetype k) const {
    // A member in parentheses belongs to the compound around them, before or after it.
    auto operador = [this](qsizetype j) {
        return (Es(j, "UNION"_L1) && !Es(Sig(j + 1), "ALL"_L1)) || Es(j, "EXCEPT"_L1) || Es(j, "INTERSECT"_L1);
    };
    qsizetype miembro = k;
    for (qsizetype abre = Ant(k); EsSimbolo(abre, u"("); abre = Ant(abre)) {
        if (!EsMiembroEntreParentesis(abre)) break;
        miembro = abre;
        k = Cierre(abre);
    }
    if (miembro != k) {
        int nivel = 0;
        for (qsizetype j = miembro - 1; j >= desde_; --j) {
            if (EsSimbolo(j, u")")) ++nivel;
            if (EsSimbolo(j, u"(") && --nivel < 0) break;
            if (nivel == 0 && operador(j)) return true;
        }
    }
    int nivel = 0;
    for (qsizetype j = k + 1; j < hasta_; ++j) {
        if (EsSimbolo(j, u"(")) ++nivel;
        if (EsSimbolo(j, u")") && --nivel < 0) return false;
        if (nivel == 0 && operador(j)) return true;
    }
    return false;
}

// The end of an item of a select list (the token k follows it). Where rows are compared (DISTINCT, UNION), an
// expression compares under the server's collation, and keeps the name SQLite gives it without one: its text.
// "alias = expression" gets its alias.
void Traductor::CierraItemSelect(Nivel& n, qsizetype k) {
    // An AVG written otherwise keeps the name SQLite gave the call.
    const bool promedio = n.itemSelect >= 0 && n.finPromedio >= 0 && Sig(n.finPromedio + 1) == k && n.alias.isEmpty();
    bool nombrado = false;
    if (n.distinto && n.itemSelect >= 0) {
        const qsizetype fin = n.aliasItem >= 0 ? n.aliasItem : k;
        bool columna = true, numero = false, todas = false, intercalado = false;
        int cuantos = 0;
        for (qsizetype j = Sig(n.itemSelect); j < fin; j = Sig(j + 1)) {
            ++cuantos;
            if (Tok(j).clase == Clase::Numero) numero = true;
            todas = EsSimbolo(j, u"*");
            if (Es(j, "COLLATE"_L1)) intercalado = true;
            if (!EsNombre(j) && !EsSimbolo(j, u".")) columna = false;
        }
        if (cuantos > 0 && !columna && !todas && !intercalado && !(numero && cuantos == 1)) {
            const qsizetype en = n.finItem >= 0 ? n.finItem : salida_.size();
            QString marca = u" COLLATE SQLSERVER"_s;
            if (n.finItem < 0 && n.alias.isEmpty() && promedio)
                marca += u" AS \""_s + QString(n.nombrePromedio).replace(u"\""_s, u"\"\""_s) + u'"';
            else if (n.finItem < 0 && n.alias.isEmpty())
                marca += u" AS \""_s +
                         salida_.mid(n.inicioItem, en - n.inicioItem).trimmed().replace(u"\""_s, u"\"\""_s) + u'"';
            salida_.insert(en, marca + u' ');
            nombrado = true;
        }
    }
    if (promedio && !nombrado)
        salida_ += u" AS \""_s + QString(n.nombrePromedio).replace(u"\""_s, u"\"\""_s) + u"\" "_s;
    n.finPromedio = -1;
    n.itemSelect = n.inicioItem = n.finItem = n.aliasItem = -1;
    if (!n.alias.isEmpty()) {
        salida_ += u" AS "_s + n.alias + u' ';
        n.alias.clear();
    }
}

void Traductor::AgregaTabla(qsizetype k) {
    k = Sig(k);
    if (EsEsquemaDbo(k)) k = Sig(Sig(k + 1) + 1);
    if (k < hasta_ && (Tok(k).clase == Clase::Nombre || EsNombre(k))) tablas << NombrePlano(Texto(k));
}

void Traductor::ApuntaTipoDeItem(qsizetype k) {
    if (sinTiposDeColumna_) return;
    if (EsSimbolo(k, u"*") || (EsNombre(k) && EsSimbolo(Sig(k + 1), u".") && EsSimbolo(Sig(Sig(k + 1) + 1), u"*"))) {
        sinTiposDeColumna_ = true;
        tiposColumnas.clear();
        return;
    }
    TipoColumna tipo;
    if (Tok(k).clase == Clase::Palabra && EsSimbolo(Sig(k + 1), u"(")) {
        const qsizetype abre = Sig(k + 1);
        const qsizetype cierra = Cierre(abre);
        const qsizetype tras = Sig(cierra + 1);
        const bool solo = tras >= hasta_ || EsSimbolo(tras, u",") || Es(tras, "AS"_L1) || Es(tras, "FROM"_L1) ||
                          EsNombre(tras) || Tok(tras).clase == Clase::Literal;
        if (const FuncionTSql* f = BuscaFuncion(Texto(k)); f && solo && cierra < hasta_) {
            const QLatin1StringView informado(f->tipo);
            if (!informado.isEmpty() && informado != "="_L1) tipo = {TipoColumna::Origen::Escrito, informado};
            if (informado == "="_L1) {
                // The argument's column: its declared type is the result's.
                qsizetype ultimo = -1;
                bool columna = true;
                for (qsizetype j = Sig(abre + 1); j < cierra; j = Sig(j + 1)) {
                    if (EsNombre(j))
                        ultimo = j;
                    else if (!EsSimbolo(j, u".") && !Es(j, "DISTINCT"_L1))
                        columna = false;
                }
                if (columna && ultimo >= 0)
                    tipo = {IgualPalabra(Texto(k), "AVG"_L1) ? TipoColumna::Origen::PromedioDeColumna
                                                             : TipoColumna::Origen::DeColumna,
                            NombrePlano(Texto(ultimo))};
            }
            // CONVERT(type, …) and CAST(… AS type): the type written, with its length.
            qsizetype t = -1;
            if (IgualPalabra(Texto(k), "CONVERT"_L1)) t = Sig(abre + 1);
            if (IgualPalabra(Texto(k), "CAST"_L1)) {
                for (qsizetype j = Sig(abre + 1); j < cierra; j = Sig(j + 1)) {
                    if (EsSimbolo(j, u"("))
                        j = Cierre(j);
                    else if (Es(j, "AS"_L1))
                        t = Sig(j + 1);
                }
            }
            if (t >= 0 && t < cierra) {
                const qsizetype fin = EsSimbolo(Sig(t + 1), u"(") ? Cierre(Sig(t + 1)) : t;
                if (fin < cierra) tipo = {TipoColumna::Origen::Escrito, s_.mid(InicioDe(t), FinDe(fin) - InicioDe(t))};
            }
        }
    }
    tiposColumnas << tipo;
}

}  // namespace tsql
