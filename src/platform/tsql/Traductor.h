// The statement translator: one statement of a batch, a token range, written in SQLite's dialect.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>
#include <vector>

#include "AdaptaTSql.h"
#include "Palabras.h"
#include "Tokens.h"

namespace tsql {

// Translates one statement (a token range of the batch) to SQLite. One pass over the tokens, copying the text
// between rewrites; what a rewrite needs to write before text already written (the LIMIT wrapper of a TOP in a
// UNION, the function call that replaces a chain of + and -) is inserted at a position remembered per
// parenthesis level, so the output stays linear in the input.
class Traductor {
  public:
    Traductor(const QString& s, const std::vector<Token>& t, qsizetype desde, qsizetype hasta, int& contador)
        : s_(s), t_(t), desde_(desde), hasta_(hasta), contador_(contador) {
        Q_ASSERT(0 <= desde && desde <= hasta && hasta <= qsizetype(t.size()));
    }

    QString Traduce();

    QStringList despues;    // statements that complete this one (the triggers of date columns, defaults)
    QStringList previas;    // statements that must run before this one (triggers a dropped column leaves broken)
    QString rehaceTipos;    // a table whose integer and decimal triggers are made again after this one
    QStringList asignadas;  // SELECT @v = ...: the variables, in column order
    QList<TipoColumna> tiposColumnas;
    QStringList tablas;
    bool cuenta = false;
    bool definicion = false;
    // A statement the runner completes: the class of its step, an INSERT's table and named columns, ALTER TABLE's
    // constraint, the view CREATE VIEW makes, the columns declared with alias types.
    PasoLote::Clase clase = PasoLote::Clase::Sentencia;
    QString tablaPaso;
    QStringList columnasPaso;
    PasoLote::CambioDeRestriccion restriccion;
    QString vista;
    QString claves;  // CREATE TABLE with REFERENCES: the table, whose foreign keys are read once it is made
    QList<PasoLote::TipoDeAlias> alias;

  private:
    enum class TipoNivel { Parentesis, Caso, Cast };
    struct Limite {
        bool activo = false;
        QString filas;
        bool porcentaje = false;
        qsizetype inicio = -1;
    };
    struct Nivel {
        TipoNivel tipo = TipoNivel::Parentesis;
        Limite limite;
        qsizetype inicioSelect = -1;
        bool compuesto = false;
        qsizetype ordenEn = -1;
        qsizetype inicioCadena = -1;
        QStringList operaciones;
        qsizetype inicioTermino = -1;
        bool nuevoTermino = true;
        qsizetype operando = -1;
        bool enSet = false;
        bool enOrden = false;
        qsizetype itemOrden = -1;
        bool listaSelect = false;
        bool nuevoItem = false;
        QString alias;               // "alias = expression" in a select list: written after the expression
        bool distinto = false;       // the select list's rows are compared: DISTINCT, or UNION/EXCEPT/INTERSECT
        int compuestoDistinto = -1;  // whether this level's compound removes duplicates; -1 not read yet
        qsizetype itemSelect = -1;   // the current select item: its first token, its place in the output,
        qsizetype inicioItem = -1;   // and where its expression ends when an alias follows it
        qsizetype finItem = -1;
        qsizetype aliasItem = -1;
        qsizetype finPromedio = -1;  // an item that is an AVG written otherwise: its last token, the name it had
        QString nombrePromedio;
        QString cierre;
        bool columnas = false;
        bool nuevaColumna = false;
        bool derivada = false;  // a table derived in a FROM, under levels that are all such tables
        bool enFrom = false;
    };
    struct PlanColumna {
        qsizetype nombre = -1, tipo = -1, finTipo = -1, identidad = -1, finIdentidad = -1, clave = -1;
        qsizetype persistida = -1;  // PERSISTED of a computed column
        bool texto = false, fecha = false, collate = false;
        bool conDefecto = false;    // a DEFAULT the column's INSERT trigger must convert
        bool claveDeTabla = false;  // the table's PRIMARY KEY (column), moved to the column
        QString nombreClave;        // the name that key's constraint has, which goes with it
        long largo = -1;
    };

    QStringView Texto(qsizetype k) const { return TextoEn(s_, t_, k); }
    Token Tok(qsizetype k) const { return TokenEn(s_, t_, k); }
    bool Es(qsizetype k, QLatin1StringView w) const {
        return k >= desde_ && k < hasta_ && Tok(k).clase == Clase::Palabra && IgualPalabra(Texto(k), w);
    }
    bool EsSimbolo(qsizetype k, QStringView c) const {
        return k >= desde_ && k < hasta_ && Tok(k).clase == Clase::Simbolo && Texto(k) == c;
    }
    bool EsNombre(qsizetype k) const {
        return k >= desde_ && k < hasta_ &&
               (Tok(k).clase == Clase::Nombre ||
                (Tok(k).clase == Clase::Palabra && !EsReservada(Texto(k)) && !Texto(k).startsWith(u'@')));
    }
    // The schema dbo written as a prefix, "dbo.", "[dbo]." or "\"dbo\".": SQLite's database has one schema.
    bool EsEsquemaDbo(qsizetype k) const {
        if (!EsSimbolo(Sig(k + 1), u".")) return false;
        if (Es(k, QLatin1StringView("dbo"))) return true;
        return k >= desde_ && k < hasta_ && Tok(k).clase == Clase::Nombre &&
               NombrePlano(Texto(k)).compare(u"dbo", Qt::CaseInsensitive) == 0;
    }
    qsizetype Sig(qsizetype k) const {
        while (k < hasta_ && (Tok(k).clase == Clase::Blanco || Tok(k).clase == Clase::Comentario)) ++k;
        return k;
    }
    qsizetype Ant(qsizetype k) const {
        --k;
        while (k >= desde_ && (Tok(k).clase == Clase::Blanco || Tok(k).clase == Clase::Comentario)) --k;
        return k;
    }
    // Past the statement's last token (a parenthesis nothing closes) the end is the statement's own end.
    qsizetype FinDe(qsizetype k) const {
        if (k >= hasta_) return hasta_ > desde_ ? Tok(hasta_ - 1).ini + Tok(hasta_ - 1).largo : s_.size();
        return Tok(k).ini + Tok(k).largo;
    }
    qsizetype InicioDe(qsizetype k) const {
        if (k >= hasta_) return hasta_ > desde_ ? FinDe(hasta_ - 1) : s_.size();
        return Tok(k).ini - (Tok(k).prefijoN ? 1 : 0);
    }
    // The ')' that closes the '(' at k; hasta_ when none does.
    qsizetype Cierre(qsizetype k) const {
        int nivel = 0;
        for (; k < hasta_; ++k) {
            if (Tok(k).clase != Clase::Simbolo) continue;
            if (Texto(k) == u"(") ++nivel;
            if (Texto(k) == u")" && --nivel == 0) return k;
        }
        return hasta_;
    }

    void CopiaHasta(qsizetype posicion) {
        if (posicion > copiaDesde_) salida_ += QStringView(s_).mid(copiaDesde_, posicion - copiaDesde_);
        if (posicion > copiaDesde_) copiaDesde_ = posicion;
    }
    void Salta(qsizetype k) { copiaDesde_ = FinDe(k); }

    // The pass, in its order: the statement's kind and head, each token, the end.
    void Clasifica();
    void TraduceCabeza();
    void TraduceCabezaDeTabla(qsizetype k);
    void TraduceAccionDeAlter(qsizetype accion);
    qsizetype CuerpoDeWith(qsizetype k) const;
    qsizetype TrasEsquema(qsizetype k) const;
    void TraduceInsercion();
    void TraduceIndice(qsizetype k);
    bool TraduceRestriccion(qsizetype accion);
    QString DefinicionDeRestriccion(qsizetype k, const QString& nombre);
    QString ListaDeColumnas(qsizetype abre, qsizetype& cierre) const;
    void AnotaTipoDeAlias(qsizetype tipo, qsizetype finTipo);
    void OmiteAlmacenamiento();
    void TraduceToken(qsizetype& k);
    bool Omite(qsizetype& k);
    void AnotaInicios(qsizetype k, Nivel& n);
    bool EmpiezaItem(qsizetype& k, Nivel& n);
    bool EscribeTipoDeColumna(qsizetype& k);
    void TraduceSimbolo(qsizetype& k, Nivel& n);
    void AbreNivel(qsizetype& k, Nivel& n);
    void CierraNivel(qsizetype k, Nivel& n);
    void TraduceNombre(qsizetype& k, const Nivel& n);
    void TraduceNumero(qsizetype k);
    bool TraduceCatalogo(qsizetype& k);
    bool TraduceArgumento(qsizetype& k);
    void TraduceReservada(qsizetype& k, Nivel& n);
    void TraduceSelect(qsizetype& k, Nivel& n);
    void TraduceTipoDeCast(qsizetype& k, Nivel& n);
    bool TraduceClausula(qsizetype& k, Nivel& n);
    void TraduceFrom(qsizetype k);
    void TraduceOtraReservada(qsizetype& k);
    void TraducePalabra(qsizetype& k, Nivel& n);
    void TraduceLlamada(qsizetype& k, Nivel& n);
    bool TraducePromedio(qsizetype& k, Nivel& n);
    void CierraSentencia();
    void EscribeDisparadores();

    qsizetype FinDeSugerencias(qsizetype parentesis) const;
    void TraduceTop(qsizetype j, qsizetype& k, Nivel& n);
    qsizetype SaltaTop(qsizetype top, QString& filas, bool& porcentaje) const;
    void EscribeComunes();
    bool EsOperandoFinal(qsizetype k) const;
    bool OperandoEsColumna(const Nivel& n, qsizetype hasta) const;
    void CortaCadena(Nivel& n);
    void CierraItemOrden(Nivel& n, qsizetype k);
    void CierraItemSelect(Nivel& n, qsizetype k);
    bool CompuestoDistinto(qsizetype k) const;
    bool EsMiembroEntreParentesis(qsizetype abre) const;
    QString EnteroDePromedio(qsizetype k, qsizetype desde, qsizetype hasta) const;
    bool ColumnasDeExpresionEntera(qsizetype desde, qsizetype hasta, QStringList& columnas) const;
    QString SondaDeEnteros(qsizetype k, const QStringList& columnas) const;
    QString Promedio(qsizetype k, QString& primero) const;
    void EscribeLimite(Nivel& n);
    void ApuntaTipoDeItem(qsizetype k);
    void AgregaTabla(qsizetype k);
    bool EsLlamada(qsizetype k) const;
    void PlaneaColumna(qsizetype k);
    void AgregaDefectoCalculado(qsizetype k, qsizetype defecto, qsizetype finDefecto, qsizetype restriccion,
                                const std::vector<std::pair<qsizetype, qsizetype>>& noNulo);
    bool TieneClavePrimaria() const;
    bool MueveClaveDeTabla(qsizetype k);
    void TraduceSinDefinicion(qsizetype desde, qsizetype hasta, QString& texto);

    const QString& s_;
    const std::vector<Token>& t_;
    qsizetype desde_;
    qsizetype hasta_;
    int& contador_;  // numbers the names the translation makes up, unique in the batch

    QString salida_;
    qsizetype copiaDesde_ = 0;
    std::vector<Nivel> niveles_;
    qsizetype primera_ = -1;
    qsizetype nombreTabla_ = -1;  // the table's name in CREATE TABLE and ALTER TABLE
    enum class Tipo { Otra, Select, Insert, Update, Delete, CreaTabla, AlteraTabla, Crea, Borra } tipo_ = Tipo::Otra;
    bool sinTiposDeColumna_ = false;
    // Pending rewrites named by the token they wait for.
    qsizetype parteEn_ = -1;        // the date part argument of DATEADD, DATEDIFF, DATEPART
    qsizetype tipoConvertEn_ = -1;  // the type argument of CONVERT
    bool siguienteEsCast_ = false;  // the next '(' opens a CAST
    QString trasParentesis_;        // written after the next '('
    QString cierrePendiente_;       // written after the ')' of the next '('
    PlanColumna plan_;
    std::vector<std::pair<qsizetype, qsizetype>> omitidos_;  // token ranges left out
    std::vector<std::pair<qsizetype, QString>> antes_;       // text written before a token
    qsizetype columnaAlterEn_ = -1;                          // the column ALTER TABLE ADD defines
    QString tablaSqlite_, tablaPlana_;
    bool temporal_ = false;
    struct ColumnaTipada {
        QString nombre, plano, tipo;
        bool conDefecto = false;
    };
    std::vector<ColumnaTipada> fechas_;
    std::vector<ColumnaTipada> numeros_;  // integer and decimal columns, their type as written
    QStringList comunes_;                 // the common table expressions TOP n PERCENT became, written ahead
    qsizetype primerSelect_ = -1;         // where the statement's first SELECT begins in the output
    QString sqlRestriccion_;              // ALTER TABLE's constraint, as SQLite declares it
};

}  // namespace tsql
