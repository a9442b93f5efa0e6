#include "Traductor.h"

#include "ErrorEjecucion.h"
#include "Errores.h"
#include "Funciones.h"
#include "Motor.h"
#include "Palabras.h"

using namespace Qt::StringLiterals;

namespace tsql {

QString Traductor::Traduce() {
    copiaDesde_ = InicioDe(Sig(desde_));
    primera_ = Sig(desde_);
    niveles_.push_back({});
    qsizetype abierta = primera_;
    while (EsSimbolo(abierta, u"(")) abierta = Sig(abierta + 1);
    if (Es(abierta, "SELECT"_L1) || Es(primera_, "WITH"_L1)) tipo_ = Tipo::Select;
    // A compound's member in parentheses, (SELECT ...) UNION (SELECT ...), which SQLite's grammar has not: each
    // becomes SELECT * FROM (SELECT ...).
    for (qsizetype k = Sig(desde_); k < hasta_; k = Sig(k + 1)) {
        if (EsSimbolo(k, u"(") && Es(Sig(k + 1), "SELECT"_L1) && EsMiembroEntreParentesis(k))
            antes_.push_back({k, u"SELECT * FROM "_s});
    }
    if (Es(primera_, "INSERT"_L1)) tipo_ = Tipo::Insert;
    if (Es(primera_, "UPDATE"_L1)) tipo_ = Tipo::Update;
    if (Es(primera_, "DELETE"_L1)) tipo_ = Tipo::Delete;
    if (Es(primera_, "CREATE"_L1)) tipo_ = Tipo::Crea;
    if (Es(primera_, "DROP"_L1)) tipo_ = Tipo::Borra;
    cuenta = tipo_ == Tipo::Insert || tipo_ == Tipo::Update || tipo_ == Tipo::Delete;
    definicion = tipo_ == Tipo::Crea || tipo_ == Tipo::Borra || Es(primera_, "ALTER"_L1);

    // The statement's head: the forms SQL Server allows and SQLite does not.
    if (Es(primera_, "TRUNCATE"_L1) && Es(Sig(primera_ + 1), "TABLE"_L1)) {
        omitidos_.push_back({primera_, Sig(primera_ + 1)});
        antes_.push_back({Sig(Sig(primera_ + 1) + 1), u"DELETE FROM "_s});
        tipo_ = Tipo::Delete;
    }
    if (tipo_ == Tipo::Insert && !Es(Sig(primera_ + 1), "INTO"_L1)) antes_.push_back({Sig(primera_ + 1), u"INTO "_s});
    if (tipo_ == Tipo::Delete && Es(primera_, "DELETE"_L1) && !Es(Sig(primera_ + 1), "FROM"_L1))
        antes_.push_back({Sig(primera_ + 1), u"FROM "_s});
    qsizetype nombreTabla = -1;
    if (tipo_ == Tipo::Crea || Es(primera_, "ALTER"_L1)) {
        qsizetype k = Sig(primera_ + 1);
        if (Es(k, "TABLE"_L1)) {
            tipo_ = tipo_ == Tipo::Crea ? Tipo::CreaTabla : Tipo::AlteraTabla;
            nombreTabla = Sig(k + 1);
            if ((Es(nombreTabla, "dbo"_L1) ||
                 (nombreTabla < hasta_ && Texto(nombreTabla).compare(u"[dbo]", Qt::CaseInsensitive) == 0)) &&
                EsSimbolo(Sig(nombreTabla + 1), u"."))
                nombreTabla = Sig(Sig(nombreTabla + 1) + 1);
            if (nombreTabla < hasta_) {
                tablaPlana_ = NombrePlano(Texto(nombreTabla));
                temporal_ = tablaPlana_.startsWith(u'#');
                tablaSqlite_ = temporal_ || Tok(nombreTabla).clase == Clase::Nombre ? Entrecomilla(tablaPlana_)
                                                                                    : Texto(nombreTabla).toString();
            }
            if (temporal_ && tipo_ == Tipo::CreaTabla) antes_.push_back({k, u"TEMP "_s});
            if (tipo_ == Tipo::AlteraTabla) {
                const qsizetype accion = Sig(nombreTabla + 1);
                if (Es(accion, "ALTER"_L1)) NoAdmite(QStringLiteral("ALTER TABLE ... ALTER COLUMN"));
                if (Es(accion, "ADD"_L1) && (Es(Sig(accion + 1), "CONSTRAINT"_L1) ||
                                             Es(Sig(accion + 1), "PRIMARY"_L1) || Es(Sig(accion + 1), "FOREIGN"_L1) ||
                                             Es(Sig(accion + 1), "UNIQUE"_L1) || Es(Sig(accion + 1), "CHECK"_L1)))
                    NoAdmite(QStringLiteral("ALTER TABLE ... ADD CONSTRAINT"));
                if (Es(accion, "DROP"_L1) && !Es(Sig(accion + 1), "COLUMN"_L1))
                    NoAdmite(QStringLiteral("ALTER TABLE ... DROP CONSTRAINT"));
                if (Es(accion, "DROP"_L1)) {
                    // SQLite will not drop a column a trigger names: the column's own triggers go first, and the
                    // table's integer and decimal ones are made again for the columns left.
                    const QString columna = NombrePlano(Texto(Sig(Sig(accion + 1) + 1)));
                    for (const QString& nombre :
                         {u"tsql_n_"_s + tablaPlana_ + u"_i"_s, u"tsql_n_"_s + tablaPlana_ + u"_u"_s,
                          u"tsql_n_"_s + tablaPlana_ + u'_' + columna + u"_i"_s,
                          u"tsql_n_"_s + tablaPlana_ + u'_' + columna + u"_u"_s,
                          u"tsql_f_"_s + tablaPlana_ + u'_' + columna + u"_i"_s,
                          u"tsql_f_"_s + tablaPlana_ + u'_' + columna + u"_u"_s,
                          u"tsql_d_"_s + tablaPlana_ + u'_' + columna})
                        previas << u"DROP TRIGGER IF EXISTS "_s + Entrecomilla(nombre);
                    rehaceTipos = tablaPlana_;
                }
                if (Es(accion, "WITH"_L1) || Es(accion, "NOCHECK"_L1) || Es(accion, "CHECK"_L1))
                    NoAdmite(QStringLiteral("ALTER TABLE ... CHECK CONSTRAINT"));
                if (Es(accion, "ADD"_L1)) {
                    columnaAlterEn_ = Es(Sig(accion + 1), "COLUMN"_L1) ? Sig(Sig(accion + 1) + 1) : Sig(accion + 1);
                    // SQLite adds one column a statement.
                    int nivel = 0;
                    for (qsizetype j = accion; j < hasta_; ++j) {
                        if (EsSimbolo(j, u"(")) ++nivel;
                        if (EsSimbolo(j, u")")) --nivel;
                        if (nivel == 0 && EsSimbolo(j, u","))
                            NoAdmite(QStringLiteral("varias columnas en un ALTER TABLE ADD"));
                    }
                    // "ADD COLUMN" is SQLite's; the server writes ADD alone.
                    if (!Es(Sig(accion + 1), "COLUMN"_L1)) antes_.push_back({Sig(accion + 1), u"COLUMN "_s});
                }
            } else if (tipo_ == Tipo::CreaTabla) {
                if (!EsSimbolo(Sig(nombreTabla + 1), u"(")) NoAdmite(QStringLiteral("CREATE TABLE sin columnas"));
            }
        } else if (Es(k, "VIEW"_L1) || Es(k, "INDEX"_L1) || Es(k, "UNIQUE"_L1) || Es(k, "CLUSTERED"_L1) ||
                   Es(k, "NONCLUSTERED"_L1)) {
            if (Es(primera_, "ALTER"_L1)) NoAdmite(QStringLiteral("ALTER %1").arg(Texto(k).toString().toUpper()));
        } else {
            NoAdmite(QStringLiteral("%1 %2").arg(Texto(primera_).toString().toUpper(),
                                                 k < hasta_ ? Texto(k).toString().toUpper() : QString()));
        }
    }
    if (tipo_ == Tipo::Borra && Es(Sig(primera_ + 1), "INDEX"_L1)) {
        // DROP INDEX T.IX and DROP INDEX IX ON T are SQLite's DROP INDEX IX.
        const qsizetype a = Sig(Sig(primera_ + 1) + 1);
        if (EsSimbolo(Sig(a + 1), u".")) omitidos_.push_back({a, Sig(a + 1)});
        const qsizetype on = Sig(a + 1);
        if (Es(on, "ON"_L1)) omitidos_.push_back({on, hasta_ - 1});
    }

    for (qsizetype k = desde_; k < hasta_; ++k) {
        const Token& t = Tok(k);
        if (t.clase == Clase::Blanco || t.clase == Clase::Comentario) continue;
        for (const auto& [en, texto] : antes_)
            if (k == en) {
                CopiaHasta(InicioDe(k));
                salida_ += texto;
            }
        if (k == columnaAlterEn_) PlaneaColumna(k);
        if (!omitidos_.empty()) {
            bool omitido = false;
            for (const auto& [de, a] : omitidos_)
                if (k == de) {
                    CopiaHasta(InicioDe(k));
                    copiaDesde_ = InicioDe(Sig(a + 1));
                    k = a;
                    omitido = true;
                    break;
                }
            if (omitido) continue;
        }
        Nivel* n = &niveles_.back();
        const QStringView w = Texto(k);
        const bool palabra = t.clase == Clase::Palabra;
        const bool reservada = palabra && EsReservada(w);

        // A column definition starts: read it ahead.
        if (n->nuevaColumna) {
            n->nuevaColumna = false;
            if (!(palabra && EnLista(w, {"CONSTRAINT"_L1, "PRIMARY"_L1, "FOREIGN"_L1, "UNIQUE"_L1, "CHECK"_L1,
                                         "INDEX"_L1, "COLUMN"_L1})))
                PlaneaColumna(k);
            else if (Es(k, "COLUMN"_L1))
                n->nuevaColumna = true;
        }
        // A select item's alias ("expr AS a", "expr a"): its expression ends here.
        if (n->listaSelect && n->itemSelect >= 0 && k > n->itemSelect && n->aliasItem < 0 &&
            (Es(k, "AS"_L1) || (EsNombre(k) && !EsSimbolo(Sig(k + 1), u".") && !EsSimbolo(Sig(k + 1), u"(") &&
                                (EsOperandoFinal(Ant(k)) || Es(Ant(k), "END"_L1))))) {
            CopiaHasta(InicioDe(k));
            CortaCadena(*n);
            n->finItem = salida_.size();
            n->aliasItem = k;
        }
        // The start of an operand: where the calls for a chain of + and - will go.
        const bool signo = t.clase == Clase::Simbolo && (w == u"+" || w == u"-");
        const bool operandoInicia = (palabra && (!reservada || Es(k, "CASE"_L1) || Es(k, "NULL"_L1))) ||
                                    t.clase == Clase::Nombre || t.clase == Clase::Literal || t.clase == Clase::Numero ||
                                    EsSimbolo(k, u"(") || (signo && !EsOperandoFinal(Ant(k)));
        if (n->nuevoTermino && operandoInicia) {
            CopiaHasta(InicioDe(k));
            n->inicioTermino = salida_.size();
            n->nuevoTermino = false;
            n->operando = k;
        }
        bool itemNuevo = false;
        if (n->listaSelect && n->nuevoItem && !Es(k, "DISTINCT"_L1) && !Es(k, "ALL"_L1)) {
            n->nuevoItem = false;
            CopiaHasta(InicioDe(k));
            n->itemSelect = k;
            n->inicioItem = salida_.size();
            itemNuevo = true;
        }
        if (itemNuevo) {
            // "SELECT @v = expression" assigns; "SELECT alias = expression" names the column, at any level.
            if (niveles_.size() == 1 && EsSimbolo(Sig(k + 1), u"=") && palabra && w.startsWith(u'@') &&
                !w.startsWith(u"@@")) {
                asignadas << w.toString();
                n->itemSelect = -1;
                CopiaHasta(InicioDe(k));
                copiaDesde_ = FinDe(Sig(k + 1));
                k = Sig(k + 1);
                n->nuevoTermino = true;
                n->nuevoItem = false;
                const qsizetype item = Sig(k + 1);
                if (item < hasta_) ApuntaTipoDeItem(item);
                continue;
            }
            if (EsSimbolo(Sig(k + 1), u"=") && (EsNombre(k) || t.clase == Clase::Literal)) {
                n->alias =
                    t.clase == Clase::Literal
                        ? u'"' +
                              w.mid(1, w.size() - 2).toString().replace(u"''"_s, u"'"_s).replace(u"\""_s, u"\"\""_s) +
                              u'"'
                        : NombreSqlite(w);
                CopiaHasta(InicioDe(k));
                copiaDesde_ = FinDe(Sig(k + 1));
                k = Sig(k + 1);
                n->nuevoTermino = true;
                n->itemSelect = Sig(k + 1);
                n->inicioItem = salida_.size();
                const qsizetype item = Sig(k + 1);
                if (item < hasta_ && niveles_.size() == 1) ApuntaTipoDeItem(item);
                continue;
            }
            if (niveles_.size() == 1) ApuntaTipoDeItem(k);
        }

        if (plan_.tipo == k) {
            // A column's type: INTEGER for IDENTITY (SQLite's key that numbers itself), the server's collation
            // on texts and dates, and the declared length checked as the server checks it.
            CopiaHasta(t.ini);
            if (plan_.identidad >= 0) {
                salida_ += plan_.claveDeTabla ? u"INTEGER PRIMARY KEY AUTOINCREMENT"_s : u"INTEGER"_s;
            } else {
                salida_ += NombrePlano(w);
                salida_ += QStringView(s_).mid(FinDe(k), FinDe(plan_.finTipo) - FinDe(k));
            }
            // A date column keeps texts as texts ("20241226" is not the number 20241226): TEXT affinity, the
            // declared type still read as its first word.
            if (plan_.fecha) salida_ += u" TEXT"_s;
            copiaDesde_ = FinDe(plan_.finTipo);
            const QString nombre = NombreSqlite(Texto(plan_.nombre));
            if ((plan_.texto || plan_.fecha) && !plan_.collate) salida_ += u" COLLATE SQLSERVER"_s;
            if (plan_.texto && plan_.largo > 0)
                salida_ += u" CONSTRAINT tsql_8152 CHECK (length(rtrim("_s + nombre + u", ' ')) <= "_s +
                           QString::number(plan_.largo) + u')';
            if (plan_.fecha) fechas_.push_back({nombre, NombrePlano(Texto(plan_.nombre)), NombrePlano(w).toLower()});
            if (plan_.identidad < 0 && EsTipoExacto(NombrePlano(w))) {
                QString tipo = NombrePlano(w).toLower();
                for (qsizetype j = Sig(k + 1); j <= plan_.finTipo && j < hasta_; j = Sig(j + 1)) tipo += Texto(j);
                numeros_.push_back({nombre, NombrePlano(Texto(plan_.nombre)), tipo});
            }
            k = plan_.finTipo;
            continue;
        }
        if (plan_.identidad == k) {
            CopiaHasta(t.ini);
            copiaDesde_ = FinDe(plan_.finIdentidad);
            k = plan_.finIdentidad;
            continue;
        }
        if (plan_.clave == k && plan_.identidad >= 0) {
            CopiaHasta(FinDe(k));
            salida_ += u" AUTOINCREMENT"_s;
            continue;
        }

        if (t.clase == Clase::Simbolo) {
            if (w == u"(") {
                const qsizetype tras = FinDeSugerencias(k);
                if (tras > 0) {
                    CopiaHasta(t.ini);
                    copiaDesde_ = FinDe(tras - 1);
                    k = tras - 1;
                    continue;
                }
                Nivel nuevo;
                nuevo.tipo = siguienteEsCast_ ? TipoNivel::Cast : TipoNivel::Parentesis;
                siguienteEsCast_ = false;
                nuevo.cierre = cierrePendiente_;
                cierrePendiente_.clear();
                nuevo.derivada =
                    (niveles_.size() == 1 || n->derivada) &&
                    (Es(Ant(k), "FROM"_L1) || Es(Ant(k), "JOIN"_L1) || (EsSimbolo(Ant(k), u",") && n->enFrom));
                if (tipo_ == Tipo::CreaTabla && niveles_.size() == 1 && Ant(k) == nombreTabla) {
                    nuevo.columnas = true;
                    nuevo.nuevaColumna = true;
                }
                if (!trasParentesis_.isEmpty()) {
                    CopiaHasta(FinDe(k));
                    salida_ += trasParentesis_;
                    trasParentesis_.clear();
                }
                niveles_.push_back(nuevo);
                continue;
            }
            if (w == u")") {
                if (niveles_.size() == 1) continue;
                CopiaHasta(t.ini);
                CortaCadena(*n);
                CierraItemOrden(*n, k);
                EscribeLimite(*n);
                const QString cierre = n->cierre;
                niveles_.pop_back();
                if (!cierre.isEmpty()) {
                    CopiaHasta(FinDe(k));
                    salida_ += cierre;
                }
                continue;
            }
            if (w == u",") {
                CopiaHasta(t.ini);
                CortaCadena(*n);
                CierraItemOrden(*n, k);
                if (n->enOrden) n->itemOrden = Sig(k + 1);
                if (n->listaSelect) {
                    CierraItemSelect(*n, k);
                    n->nuevoItem = true;
                }
                if (n->columnas) n->nuevaColumna = true;
                continue;
            }
            if (w == u"=" || w == u"<" || w == u">" || w == u"<=" || w == u">=" || w == u"<>" || w == u"!=" ||
                w == u"!<" || w == u"!>") {
                CopiaHasta(t.ini);
                const bool columna = OperandoEsColumna(*n, k);
                CortaCadena(*n);
                if (!n->enSet && !columna) salida_ += u" COLLATE SQLSERVER "_s;
                if (w == u"!<" || w == u"!>") {
                    salida_ += w == u"!<" ? u">="_s : u"<="_s;
                    Salta(k);
                }
                if (EnLista(Texto(Sig(k + 1)), {"ALL"_L1, "ANY"_L1, "SOME"_L1}) &&
                    Tok(Sig(k + 1)).clase == Clase::Palabra)
                    NoAdmite(QStringLiteral("comparaciones con ALL, ANY o SOME"));
                continue;
            }
            if (signo || w == u"*" || w == u"/" || w == u"%") {
                if (EsSimbolo(Sig(k + 1), u"=") && Sig(k + 1) == k + 1)
                    NoAdmite(QStringLiteral("la asignación compuesta %1=").arg(w.toString()));
                if (signo && EsOperandoFinal(Ant(k)) && n->inicioTermino >= 0) {
                    CopiaHasta(t.ini);
                    if (n->inicioCadena < 0) n->inicioCadena = n->inicioTermino;
                    salida_ += n->operaciones.isEmpty() ? u","_s : u"),"_s;
                    n->operaciones << (w == u"+" ? u"tsql_suma("_s : u"tsql_resta("_s);
                    Salta(k);
                }
                continue;
            }
            if (w == u"|" || w == u"&" || w == u"^" || w == u"~") NoAdmite(QStringLiteral("los operadores de bits"));
            continue;
        }

        if (t.clase == Clase::Literal) {
            if (t.prefijoN) {
                CopiaHasta(t.ini - 1);
                copiaDesde_ = t.ini;
            }
            continue;
        }
        if (t.clase == Clase::Numero) continue;
        if (t.clase == Clase::Nombre) {
            if (w.compare(u"[dbo]", Qt::CaseInsensitive) == 0 && EsSimbolo(Sig(k + 1), u".")) {
                CopiaHasta(t.ini);
                copiaDesde_ = FinDe(Sig(k + 1));
                k = Sig(k + 1);
                continue;
            }
            if (n->enSet && niveles_.size() == 1 && EsSimbolo(Sig(k + 1), u".") && EsNombre(Sig(Sig(k + 1) + 1)) &&
                (Es(Ant(k), "SET"_L1) || EsSimbolo(Ant(k), u","))) {
                CopiaHasta(t.ini);
                copiaDesde_ = FinDe(Sig(k + 1));
                k = Sig(k + 1);
                continue;
            }
            if (w.startsWith(u'[')) {
                CopiaHasta(t.ini);
                salida_ += NombreSqlite(w);
                Salta(k);
            }
            continue;
        }

        // Words.
        if (k == parteEn_) {
            CopiaHasta(t.ini);
            salida_ += u'\'' + w.toString() + u'\'';
            Salta(k);
            continue;
        }
        if (k == tipoConvertEn_) {
            // CONVERT(varchar(10), x, 103): the type, with its length, is a text argument of the extension's.
            qsizetype fin = k;
            if (EsSimbolo(Sig(k + 1), u"(")) fin = Cierre(Sig(k + 1));
            QString tipo;
            for (qsizetype j = k; j <= fin && j < hasta_; ++j)
                if (Tok(j).clase != Clase::Blanco) tipo += Texto(j);
            CopiaHasta(t.ini);
            salida_ += u'\'' + tipo + u'\'';
            copiaDesde_ = FinDe(fin);
            k = fin;
            continue;
        }
        if (reservada && !((Es(k, "LEFT"_L1) || Es(k, "RIGHT"_L1)) && EsSimbolo(Sig(k + 1), u"(") && EsLlamada(k))) {
            if (Es(k, "SELECT"_L1)) {
                CopiaHasta(t.ini);
                CortaCadena(*n);
                n->inicioSelect = salida_.size();
                if (niveles_.size() == 1 && primerSelect_ < 0) primerSelect_ = salida_.size();
                n->listaSelect = true;
                n->nuevoItem = true;
                n->enOrden = false;
                if (n->compuestoDistinto < 0) n->compuestoDistinto = CompuestoDistinto(k) ? 1 : 0;
                n->distinto = Es(Sig(k + 1), "DISTINCT"_L1) || n->compuestoDistinto == 1;
                qsizetype j = Sig(k + 1);
                if (Es(j, "DISTINCT"_L1) || Es(j, "ALL"_L1)) j = Sig(j + 1);
                if (Es(j, "TOP"_L1)) {
                    QString filas;
                    bool porcentaje = false;
                    const qsizetype despues = SaltaTop(j, filas, porcentaje);
                    if (despues > 0) {
                        CopiaHasta(Tok(j).ini);
                        if (!filas.isEmpty()) n->limite = {true, filas, porcentaje, n->inicioSelect};
                        copiaDesde_ = InicioDe(despues);
                        k = despues - 1;
                    }
                }
                continue;
            }
            if (Es(k, "CASE"_L1)) {
                Nivel caso;
                caso.tipo = TipoNivel::Caso;
                niveles_.push_back(caso);
                continue;
            }
            if (Es(k, "END"_L1) && n->tipo == TipoNivel::Caso) {
                CopiaHasta(t.ini);
                CortaCadena(*n);
                niveles_.pop_back();
                continue;
            }
            if (Es(k, "AS"_L1) && n->tipo == TipoNivel::Cast) {
                // CAST(x AS varchar(10)) is tsql_cast(x, 'varchar(10)').
                CopiaHasta(t.ini);
                CortaCadena(*n);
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
                continue;
            }
            CopiaHasta(InicioDe(k));
            const bool operandoSigue = Es(k, "NULL"_L1);
            if (!operandoSigue) {
                if (Es(k, "IN"_L1) || Es(k, "BETWEEN"_L1) ||
                    (Es(k, "NOT"_L1) && (Es(Sig(k + 1), "IN"_L1) || Es(Sig(k + 1), "BETWEEN"_L1)))) {
                    const bool columna = OperandoEsColumna(*n, k);
                    const bool hayOperando = n->operando >= 0;
                    CortaCadena(*n);
                    if (!columna && hayOperando) salida_ += u" COLLATE SQLSERVER "_s;
                    if (Es(k, "NOT"_L1)) {
                        k = Sig(k + 1);
                        CopiaHasta(FinDe(k));
                    }
                    continue;
                }
                CortaCadena(*n);
            }
            if (Es(k, "UNION"_L1) || Es(k, "EXCEPT"_L1) || Es(k, "INTERSECT"_L1)) {
                CierraItemOrden(*n, k);
                if (n->listaSelect) CierraItemSelect(*n, k);
                n->listaSelect = false;
                n->compuesto = true;
                EscribeLimite(*n);
                n->ordenEn = -1;
                n->enOrden = false;
                continue;
            }
            if ((Es(k, "ORDER"_L1) || Es(k, "GROUP"_L1)) && Es(Sig(k + 1), "BY"_L1)) {
                n->enFrom = false;
                CierraItemOrden(*n, k);
                if (n->listaSelect) CierraItemSelect(*n, k);
                n->listaSelect = false;
                if (Es(k, "ORDER"_L1)) n->ordenEn = salida_.size();
                n->enOrden = true;
                k = Sig(k + 1);
                n->itemOrden = Sig(k + 1);
                continue;
            }
            if (Es(k, "ASC"_L1) || Es(k, "DESC"_L1)) {
                CierraItemOrden(*n, k);
                continue;
            }
            if (Es(k, "FROM"_L1) || Es(k, "WHERE"_L1) || Es(k, "HAVING"_L1) || Es(k, "INTO"_L1) || Es(k, "ON"_L1)) {
                CierraItemOrden(*n, k);
                n->enOrden = false;
                if (n->listaSelect) CierraItemSelect(*n, k);
                if (Es(k, "INTO"_L1) && n->listaSelect) NoAdmite(QStringLiteral("SELECT ... INTO"));
                n->listaSelect = false;
                n->enSet = false;
                n->enFrom = Es(k, "FROM"_L1);
                if (Es(k, "FROM"_L1) && niveles_.size() == 1) {
                    AgregaTabla(k + 1);
                    if (tipo_ == Tipo::Update) {
                        // UPDATE ... FROM naming the updated table again joins it to itself in SQLite.
                        qsizetype objetivo = Sig(primera_ + 1);
                        if (Es(objetivo, "dbo"_L1)) objetivo = Sig(Sig(objetivo + 1) + 1);
                        const QString plano = objetivo < hasta_ ? NombrePlano(Texto(objetivo)) : QString();
                        for (qsizetype j = k + 1; j < hasta_ && !Es(j, "WHERE"_L1); ++j)
                            if ((Tok(j).clase == Clase::Palabra || Tok(j).clase == Clase::Nombre) &&
                                NombrePlano(Texto(j)).compare(plano, Qt::CaseInsensitive) == 0)
                                NoAdmite(QStringLiteral("UPDATE ... FROM que nombra otra vez la tabla actualizada"));
                    }
                    if (tipo_ == Tipo::Delete && Sig(primera_ + 1) != k)
                        NoAdmite(QStringLiteral("DELETE ... FROM ... FROM"));
                }
                continue;
            }
            if (Es(k, "JOIN"_L1)) {
                if (tipo_ == Tipo::Delete) NoAdmite(QStringLiteral("DELETE con JOIN"));
                if (niveles_.size() == 1) AgregaTabla(k + 1);
                continue;
            }
            if (Es(k, "SET"_L1)) {
                if (tipo_ == Tipo::Update && niveles_.size() == 1) n->enSet = true;
                continue;
            }
            if (Es(k, "WITH"_L1)) {
                if (EsSimbolo(Sig(k + 1), u"(")) {
                    const qsizetype tras = FinDeSugerencias(Sig(k + 1));
                    if (tras > 0) {
                        CopiaHasta(t.ini);
                        copiaDesde_ = FinDe(tras - 1);
                        k = tras - 1;
                        continue;
                    }
                }
                if (k != primera_ && !Es(Ant(k), "AS"_L1))
                    NoAdmite(QStringLiteral("WITH %1").arg(Texto(Sig(k + 1)).toString()));
                continue;
            }
            if (Es(k, "COLLATE"_L1)) {
                // The server's collation names: case-insensitive ones are SQLSERVER, case-sensitive BINARY.
                const qsizetype nombre = Sig(k + 1);
                if (nombre >= hasta_) continue;
                const QString c = Texto(nombre).toString().toUpper();
                QString sqlite;
                if (c == u"SQLSERVER" || c == u"NOCASE" || c == u"BINARY" || c == u"RTRIM") continue;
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
                continue;
            }
            if (Es(k, "CLUSTERED"_L1) || Es(k, "NONCLUSTERED"_L1)) {
                CopiaHasta(t.ini);
                Salta(k);
                continue;
            }
            if (Es(k, "DEFAULT"_L1)) {
                // DEFAULT getdate() is DEFAULT (getdate()) for SQLite.
                const qsizetype v = Sig(k + 1);
                if (v < hasta_ && Tok(v).clase == Clase::Palabra && EsSimbolo(Sig(v + 1), u"(")) {
                    CopiaHasta(FinDe(k));
                    salida_ += u" ("_s;
                    cierrePendiente_ = u")"_s;
                }
                continue;
            }
            if (Es(k, "TABLE"_L1) && tipo_ == Tipo::Select) continue;
            if (EnLista(w, {"APPLY"_L1, "PIVOT"_L1, "UNPIVOT"_L1, "OUTPUT"_L1, "OPTION"_L1, "OVER"_L1, "OFFSET"_L1,
                            "FETCH"_L1}))
                NoAdmite(w.toString().toUpper());
            if (Es(k, "FOR"_L1)) NoAdmite(QStringLiteral("FOR %1").arg(Texto(Sig(k + 1)).toString().toUpper()));
            continue;
        }

        // Words that are not reserved: names, functions, variables.
        if (w.startsWith(u"@@")) {
            if (IgualPalabra(w, "@@IDENTITY"_L1)) {
                CopiaHasta(t.ini);
                salida_ += u"tsql_identidad()"_s;
                Salta(k);
                continue;
            }
            NoAdmite(w.toString().toUpper());
        }
        if (w.startsWith(u'#')) {
            CopiaHasta(t.ini);
            salida_ += Entrecomilla(w.toString());
            Salta(k);
            continue;
        }
        if (IgualPalabra(w, "dbo"_L1) && EsSimbolo(Sig(k + 1), u".")) {
            CopiaHasta(t.ini);
            copiaDesde_ = FinDe(Sig(k + 1));
            k = Sig(k + 1);
            continue;
        }
        if (n->enSet && niveles_.size() == 1 && EsSimbolo(Sig(k + 1), u".") && EsNombre(Sig(Sig(k + 1) + 1)) &&
            (Es(Ant(k), "SET"_L1) || EsSimbolo(Ant(k), u","))) {
            // UPDATE T SET T.Campo = ...: SQLite names the column alone.
            CopiaHasta(t.ini);
            copiaDesde_ = FinDe(Sig(k + 1));
            k = Sig(k + 1);
            continue;
        }
        if (EsLlamada(k)) {
            const FuncionTSql* f = BuscaFuncion(w);
            if (!f && EsFuncionDelServidor(w)) NoAdmite(QStringLiteral("la función %1").arg(w.toString().toUpper()));
            if (!f)
                throw ErrorMotor({{Err::ErrorSentencia,
                                   QStringLiteral("'%1' is not a recognized built-in function name.").arg(w.toString()),
                                   QString(), QStringLiteral("42000"), 195}});
            if (IgualPalabra(w, "AVG"_L1)) {
                QString primero;
                const QString promedio = Promedio(k, primero);
                if (!promedio.isEmpty()) {
                    CopiaHasta(t.ini);
                    salida_ += promedio;
                    const qsizetype cierra = Cierre(Sig(k + 1));
                    if (n->listaSelect && n->itemSelect == k) {
                        n->finPromedio = cierra;
                        n->nombrePromedio.clear();
                        for (qsizetype j = k; j <= cierra; ++j)
                            n->nombrePromedio +=
                                Tok(j).clase == Clase::Nombre ? NombreSqlite(Texto(j)) : Texto(j).toString();
                    }
                    if (primero.isEmpty()) {
                        // The whole call was written.
                        k = cierra;
                        copiaDesde_ = FinDe(k);
                    } else {
                        // Only the name: the argument is translated as it comes, after the flag.
                        Salta(k);
                        antes_.push_back({Sig(Sig(k + 1) + 1), primero});
                    }
                    continue;
                }
            }
            const qsizetype abre = Sig(k + 1);
            if (f->sqlite) {
                CopiaHasta(t.ini);
                salida_ += QLatin1StringView(f->sqlite);
                Salta(k);
            }
            if (f->parte) parteEn_ = Sig(abre + 1);
            if (f->parteFija) trasParentesis_ = u'\'' + QString::fromLatin1(f->parteFija) + u"', "_s;
            if (IgualPalabra(w, "CONVERT"_L1)) tipoConvertEn_ = Sig(abre + 1);
            if (IgualPalabra(w, "CAST"_L1)) siguienteEsCast_ = true;
            continue;
        }
        if (EsSimbolo(Sig(k + 1), u".") && Tok(Sig(Sig(k + 1) + 1)).clase == Clase::Palabra &&
            EsSimbolo(Sig(Sig(Sig(k + 1) + 1) + 1), u"(") && !EsReservada(Texto(Sig(Sig(k + 1) + 1))))
            NoAdmite(QStringLiteral("las funciones de usuario (%1)").arg(Texto(Sig(Sig(k + 1) + 1)).toString()));
    }

    // The statement's end closes what is open.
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

    if (!comunes_.isEmpty()) {
        const qsizetype en = tipo_ == Tipo::Crea ? (primerSelect_ < 0 ? 0 : primerSelect_) : 0;
        salida_.insert(en, u"WITH "_s + comunes_.join(u", "_s) + u' ');
    }
    // A pair of triggers after INSERT and after UPDATE OF the columns, the body the same.
    const QString crea = u"CREATE "_s + (temporal_ ? u"TEMP "_s : QString()) + u"TRIGGER "_s;
    auto pareja = [&](const QString& nombre, const QString& columnas, const QString& cuerpo) {
        despues << crea + Entrecomilla(nombre + u"_i"_s) + u" AFTER INSERT ON "_s + tablaSqlite_ + cuerpo;
        despues << crea + Entrecomilla(nombre + u"_u"_s) + u" AFTER UPDATE OF "_s + columnas + u" ON "_s +
                       tablaSqlite_ + cuerpo;
    };
    // Dates are kept in one form whatever form they are written in: the triggers of each date column.
    for (const ColumnaTipada& c : fechas_) {
        const QString condicion = c.tipo == u"date" ? u"tsql_es_fecha(NEW."_s + c.nombre + u") = 0 OR substr(NEW."_s +
                                                          c.nombre + u", 12) <> '00:00:00.000'"_s
                                                    : u"tsql_es_fecha(NEW."_s + c.nombre + u") = 0"_s;
        pareja(u"tsql_f_"_s + tablaPlana_ + u'_' + c.plano, c.nombre,
               u" FOR EACH ROW WHEN "_s + condicion + u" BEGIN UPDATE "_s + tablaSqlite_ + u" SET "_s + c.nombre +
                   u" = convert('"_s + c.tipo + u"', NEW."_s + c.nombre + u") WHERE rowid = NEW.rowid; END"_s);
    }
    // Integer and decimal columns keep what the server would store: a fraction truncated in an integer column,
    // the declared scale rounded, a text converted, or the server's error (245, 8114, 8115). One pair of triggers
    // for all of a table's such columns, as each trigger adds to the cost of preparing a statement on it.
    if (!numeros_.empty()) {
        QStringList fuera, conversiones, columnas;
        for (const ColumnaTipada& c : numeros_) {
            const QString tipo = u'\'' + QString(c.tipo).replace(u"'"_s, u"''"_s) + u'\'';
            fuera << u"tsql_fuera_de_tipo(NEW."_s + c.nombre + u", "_s + tipo + u')';
            conversiones << c.nombre + u" = tsql_cast(NEW."_s + c.nombre + u", "_s + tipo + u')';
            columnas << c.nombre;
        }
        // ALTER TABLE ADD names its column, so that a table's columns added one by one get their own triggers.
        const QString nombre = tipo_ == Tipo::AlteraTabla ? tablaPlana_ + u'_' + numeros_.front().plano : tablaPlana_;
        pareja(u"tsql_n_"_s + nombre, columnas.join(u", "_s),
               u" FOR EACH ROW WHEN "_s + fuera.join(u" OR "_s) + u" BEGIN UPDATE "_s + tablaSqlite_ + u" SET "_s +
                   conversiones.join(u", "_s) + u" WHERE rowid = NEW.rowid; END"_s);
    }
    if (tipo_ != Tipo::Select || niveles_.front().compuesto) tiposColumnas.clear();
    return salida_;
}

}  // namespace tsql
