// The batch parser: statements split by their grammar; IF/ELSE, BEGIN...END, DECLARE and SET read into steps.
#include "AdaptaTSql.h"

#include <utility>

#include "ErrorEjecucion.h"
#include "Errores.h"
#include "Palabras.h"
#include "Tokens.h"
#include "Traductor.h"

using namespace Qt::StringLiterals;

namespace tsql {

namespace {

// Words that begin a statement of a batch.
bool EmpiezaSentencia(QStringView w) {
    return EnLista(w, {"INSERT"_L1,  "UPDATE"_L1,    "DELETE"_L1,   "CREATE"_L1,  "DROP"_L1,      "ALTER"_L1,
                       "BEGIN"_L1,   "COMMIT"_L1,    "ROLLBACK"_L1, "SAVE"_L1,    "TRUNCATE"_L1,  "EXEC"_L1,
                       "EXECUTE"_L1, "SELECT"_L1,    "SET"_L1,      "IF"_L1,      "DECLARE"_L1,   "ELSE"_L1,
                       "END"_L1,     "WHILE"_L1,     "PRINT"_L1,    "RETURN"_L1,  "USE"_L1,       "MERGE"_L1,
                       "GOTO"_L1,    "RAISERROR"_L1, "THROW"_L1,    "WAITFOR"_L1, "CHECKPOINT"_L1});
}

// Reads a batch into steps: statements split by their grammar, IF/ELSE, BEGIN...END, DECLARE and SET.
class Analizador {
  public:
    explicit Analizador(const QString& s) : s_(s), t_(Tokeniza(s, true)), n_(static_cast<qsizetype>(t_.size())) {}

    LoteTSql Analiza() {
        qsizetype k = Sig(0);
        while (k < n_) Instruccion(k);
        return std::move(lote_);
    }

  private:
    QStringView Texto(qsizetype k) const { return TextoEn(s_, t_, k); }
    Token Tok(qsizetype k) const { return TokenEn(s_, t_, k); }
    bool Es(qsizetype k, QLatin1StringView w) const {
        return k >= 0 && k < n_ && Tok(k).clase == Clase::Palabra && IgualPalabra(Texto(k), w);
    }
    bool EsSimbolo(qsizetype k, QStringView c) const {
        return k >= 0 && k < n_ && Tok(k).clase == Clase::Simbolo && Texto(k) == c;
    }
    qsizetype Sig(qsizetype k) const {
        while (k < n_ && (Tok(k).clase == Clase::Blanco || Tok(k).clase == Clase::Comentario)) ++k;
        return k;
    }
    // Whether token k is a line break (blanks holding one), or lies outside the text.
    bool FinDeLinea(qsizetype k) const {
        if (k < 0 || k >= n_) return true;
        if (Tok(k).clase != Clase::Blanco) return false;
        const QStringView b = QStringView(s_).mid(Tok(k).ini, Tok(k).largo);
        return b.contains(u'\n') || b.contains(u'\r');
    }
    // A line holding only GO separates batches for the server's tools; here it ends a statement.
    bool EsGo(qsizetype k) const { return Es(k, "GO"_L1) && FinDeLinea(k - 1) && FinDeLinea(k + 1); }

    [[noreturn]] void Sintaxis(qsizetype k) const {
        if (k >= n_) FallaSintaxis(102, QStringLiteral("Incorrect syntax near the end of the batch."));
        FallaSintaxis(156, QStringLiteral("Incorrect syntax near the keyword '%1'.").arg(Texto(k).toString()));
    }

    // The first token after the statement that begins at primera: a ';', a GO line, or a word that begins
    // another statement and cannot go on with this one, at the outer level.
    qsizetype FinDeSentencia(qsizetype primera) const {
        // A statement may open with a parenthesis: (SELECT ...) UNION (SELECT ...).
        int nivel = EsSimbolo(primera, u"(") ? 1 : 0, casos = 0;
        qsizetype anterior = primera;
        bool conSet = false, conFilas = false;
        const bool crea = Es(primera, "CREATE"_L1) || Es(primera, "ALTER"_L1);
        qsizetype cabeza = primera;  // WITH's statement, once its common table expressions are read
        for (qsizetype k = Sig(primera + 1); k < n_; k = Sig(k + 1)) {
            const Token& t = Tok(k);
            if (t.clase == Clase::Simbolo) {
                if (Texto(k) == u"(") ++nivel;
                if (Texto(k) == u")" && nivel > 0) --nivel;
                if (Texto(k) == u";" && nivel == 0) return k;
            }
            if (t.clase == Clase::Palabra && nivel == 0) {
                if (Es(k, "CASE"_L1)) ++casos;
                if (Es(k, "END"_L1) && casos > 0) {
                    --casos;
                    anterior = k;
                    continue;
                }
                if (EsGo(k)) return k;
                if (casos == 0 && EmpiezaSentencia(Texto(k))) {
                    const bool accion = Es(k, "DELETE"_L1) || Es(k, "UPDATE"_L1);
                    bool sigue = crea && Es(anterior, "ON"_L1) && accion;
                    sigue = sigue || (Es(cabeza, "WITH"_L1) && (accion || Es(k, "INSERT"_L1)));
                    // DROP TABLE IF EXISTS T: no IF statement.
                    sigue = sigue || (Es(primera, "DROP"_L1) && Es(k, "IF"_L1) && Es(Sig(k + 1), "EXISTS"_L1));
                    sigue = sigue || (Es(anterior, "FOR"_L1) && Es(k, "UPDATE"_L1));
                    // ALTER TABLE T DROP COLUMN, ALTER COLUMN; not the next ALTER TABLE.
                    sigue = sigue || (crea && (Es(k, "DROP"_L1) || Es(k, "ALTER"_L1)) && Es(primera, "ALTER"_L1) &&
                                      !EnLista(Texto(Sig(k + 1)),
                                               {"TABLE"_L1, "VIEW"_L1, "INDEX"_L1, "TYPE"_L1, "PROCEDURE"_L1, "PROC"_L1,
                                                "FUNCTION"_L1, "TRIGGER"_L1, "SCHEMA"_L1, "DATABASE"_L1}));
                    if (Es(k, "SELECT"_L1))
                        sigue = sigue || Es(anterior, "UNION"_L1) || Es(anterior, "ALL"_L1) ||
                                Es(anterior, "EXCEPT"_L1) || Es(anterior, "INTERSECT"_L1) ||
                                (crea && Es(anterior, "AS"_L1)) || (Es(cabeza, "INSERT"_L1) && !conFilas) ||
                                (Es(cabeza, "WITH"_L1) && !conFilas);
                    // ALTER TABLE T SET (options) goes on too.
                    if (Es(k, "SET"_L1))
                        sigue = sigue || (Es(cabeza, "UPDATE"_L1) && !conSet) ||
                                (crea && (Es(anterior, "DELETE"_L1) || Es(anterior, "UPDATE"_L1))) ||
                                (Es(primera, "ALTER"_L1) && EsSimbolo(Sig(k + 1), u"("));
                    if (!sigue) return k;
                    if (Es(cabeza, "WITH"_L1) && (accion || Es(k, "INSERT"_L1) || Es(k, "SELECT"_L1))) cabeza = k;
                    if (Es(k, "SET"_L1)) conSet = true;
                    if (Es(k, "SELECT"_L1)) conFilas = true;
                }
                if (Es(k, "VALUES"_L1)) conFilas = true;
            }
            anterior = k;
        }
        return n_;
    }

    // Translates tokens [desde, hasta) as one statement.
    Traductor Traduce(qsizetype desde, qsizetype hasta, QString& sql) {
        Traductor t(s_, t_, desde, hasta, contador_);
        sql = t.Traduce();
        return t;
    }

    void AgregaSentencia(qsizetype desde, qsizetype hasta) {
        QString sql;
        Traductor t = Traduce(desde, hasta, sql);
        if (!t.alias.isEmpty()) {
            // Alias types are the database's: the runner writes their base types in and translates it then.
            PasoLote p;
            p.clase = PasoLote::Clase::ConAlias;
            const qsizetype inicio = Tok(Sig(desde)).ini;
            p.sql = s_.mid(inicio, (hasta < n_ ? Tok(hasta).ini : s_.size()) - inicio);
            p.alias = t.alias;
            p.definicion = true;
            lote_.pasos.push_back(std::move(p));
            return;
        }
        // A statement of several steps (a table and its triggers, a column dropped with them) is made whole or not
        // at all.
        const bool varios = t.clase == PasoLote::Clase::Sentencia && t.asignadas.isEmpty() &&
                            (!t.previas.isEmpty() || !t.despues.isEmpty() || !t.rehaceTipos.isEmpty());
        const size_t salvaguarda = varios ? AbreSalvaguarda() : 0;
        for (const QString& d : t.previas) {
            PasoLote previa;
            previa.sql = d;
            previa.definicion = true;
            lote_.pasos.push_back(std::move(previa));
        }
        PasoLote p;
        p.sql = sql;
        if (!t.asignadas.isEmpty()) {
            p.clase = PasoLote::Clase::Asigna;
            p.variables = t.asignadas;
            // Each value takes its variable's type, as the server converts on assignment.
            QStringList columnas, valores;
            bool convierte = false;
            for (qsizetype i = 0; i < t.asignadas.size(); ++i) {
                columnas << u"c"_s + QString::number(i);
                const QString tipo = tipos_.value(t.asignadas[i].toLower());
                convierte = convierte || !tipo.isEmpty();
                valores << (tipo.isEmpty() ? columnas.back() : ConvierteA(columnas.back(), tipo));
            }
            if (convierte)
                p.sql = u"WITH tsql_asigna("_s + columnas.join(u", "_s) + u") AS ("_s + sql + u") SELECT "_s +
                        valores.join(u", "_s) + u" FROM tsql_asigna"_s;
        } else {
            p.clase = t.clase;
            p.cuenta = t.cuenta;
            p.definicion = t.definicion;
            p.tiposColumnas = t.tiposColumnas;
            p.tablas = t.tablas;
            p.tabla = t.tablaPaso;
            p.columnas = t.columnasPaso;
            p.restriccion = t.restriccion;
        }
        lote_.pasos.push_back(std::move(p));
        // The server refuses a view over what does not exist: the view is read once made, and goes if it fails.
        if (!t.vista.isEmpty())
            Agrega(PasoLote::Clase::Comprobacion, u"SELECT * FROM "_s + Entrecomilla(t.vista) + u" LIMIT 0"_s,
                   {t.vista, u"VIEW"_s});
        // Nor a foreign key to columns that are no key of the table referred to: SQLite finds it on reading them.
        if (!t.claves.isEmpty())
            Agrega(PasoLote::Clase::Comprobacion, u"PRAGMA foreign_key_check("_s + Entrecomilla(t.claves) + u')',
                   {t.claves, u"TABLE"_s});
        for (const QString& d : t.despues) {
            PasoLote extra;
            extra.sql = d;
            extra.definicion = true;
            lote_.pasos.push_back(std::move(extra));
        }
        if (!t.rehaceTipos.isEmpty()) {
            PasoLote tipos;
            tipos.clase = PasoLote::Clase::Tipos;
            tipos.sql = u"PRAGMA table_info("_s + Entrecomilla(t.rehaceTipos) + u')';
            tipos.variables = {t.rehaceTipos};
            lote_.pasos.push_back(std::move(tipos));
        }
        if (varios) CierraSalvaguarda(salvaguarda);
    }

    // The savepoint that keeps the steps of one statement whole, opened at the step it returns and released after
    // the steps added since.
    size_t AbreSalvaguarda() {
        Agrega(PasoLote::Clase::Salvaguarda, u"SAVEPOINT tsql_sentencia"_s);
        return lote_.pasos.size() - 1;
    }
    void CierraSalvaguarda(size_t salvaguarda) {
        Q_ASSERT(lote_.pasos[salvaguarda].clase == PasoLote::Clase::Salvaguarda);
        lote_.pasos[salvaguarda].destino = static_cast<int>(lote_.pasos.size());
        Agrega(PasoLote::Clase::Sentencia, u"RELEASE tsql_sentencia"_s);
    }

    void Agrega(PasoLote::Clase clase, const QString& sql, const QStringList& variables = {}) {
        PasoLote p;
        p.clase = clase;
        p.sql = sql;
        p.variables = variables;
        lote_.pasos.push_back(std::move(p));
    }

    // SET @v = expression and the initial value of DECLARE: the expression as a one-row SELECT, converted to the
    // variable's type.
    void AgregaAsignacion(const QString& variable, qsizetype desde, qsizetype hasta) {
        if (Sig(desde) >= hasta) Sintaxis(hasta);
        QString sql;
        Traduce(desde, hasta, sql);
        const QString tipo = tipos_.value(variable.toLower());
        Agrega(PasoLote::Clase::Asigna, u"SELECT "_s + (tipo.isEmpty() ? sql : ConvierteA(u'(' + sql + u')', tipo)),
               {variable});
    }

    // The extension's conversion to a variable's declared type.
    static QString ConvierteA(const QString& valor, const QString& tipo) {
        return u"tsql_cast("_s + valor + u", '"_s + QString(tipo).replace(u"'"_s, u"''"_s) + u"')"_s;
    }

    // A declared type the extension converts to, as CAST writes it; empty for one it does not know (the value is
    // then kept as given). A text type without a length is one character long in a declaration.
    static QString TipoDeVariable(QString tipo) {
        tipo.remove(u' ');
        const QString nombre = tipo.section(u'(', 0, 0).toLower();
        if (!EsTipoExacto(nombre) && !EsTipoFecha(nombre) && !EsTipoTexto(nombre) &&
            !EnLista(nombre, {"float"_L1, "real"_L1}))
            return {};
        if (nombre.endsWith(u"char"_s) && !tipo.contains(u'(')) tipo += u"(1)"_s;
        return tipo;
    }

    // One instruction of the batch from k, k left past it: control flow, transactions and variables read into
    // steps here, the statements SQLite runs translated; the server's other instructions refused by name.
    // One statement, its steps marked with the line of the batch it starts on; a statement within IF or BEGIN
    // marks its own.
    void Instruccion(qsizetype& k) {
        k = Sig(k);
        const size_t antes = lote_.pasos.size();
        const int linea = k < n_ ? LineaDe(Tok(k).ini) : 0;
        try {
            UnaInstruccion(k);
        } catch (ErrorMotor& e) {
            // What the batch cannot take is reported on the line its statement starts on.
            for (ErrorProveedor& error : e.errores)
                if (error.linea == 0) error.linea = linea;
            throw;
        }
        for (size_t i = antes; i < lote_.pasos.size(); ++i)
            if (lote_.pasos[i].linea == 0) lote_.pasos[i].linea = linea;
    }

    // The line of the batch a place in it is on, counted on from the last place asked for.
    int LineaDe(qsizetype en) {
        if (en < contadoHasta_) contadoHasta_ = 0, lineas_ = 1;
        lineas_ += static_cast<int>(QStringView(s_).mid(contadoHasta_, en - contadoHasta_).count(u'\n'));
        contadoHasta_ = en;
        return lineas_;
    }

    void UnaInstruccion(qsizetype& k) {
        if (k >= n_) return;
        if (EsSimbolo(k, u";") || EsGo(k)) {
            k = Sig(k + 1);
            return;
        }
        const Token& t = Tok(k);
        if (t.clase != Clase::Palabra && !EsSimbolo(k, u"(")) Sintaxis(k);
        const QStringView w = Texto(k);

        if (Es(k, "IF"_L1)) return Si(k);
        if (Es(k, "BEGIN"_L1)) return Empieza(k);
        if (Es(k, "COMMIT"_L1) || Es(k, "ROLLBACK"_L1)) return TerminaTransaccion(k);
        if (Es(k, "SAVE"_L1)) return Guarda(k);
        if (Es(k, "DECLARE"_L1)) return Declara(k);
        if (Es(k, "SET"_L1)) return Asigna(k);
        if ((Es(k, "EXEC"_L1) || Es(k, "EXECUTE"_L1)) && (AgregaTipoAlias(k) || AgregaRenombre(k) || AgregaTexto(k)))
            return;
        if (Es(k, "CREATE"_L1) && Es(Sig(k + 1), "TYPE"_L1)) return CreaTipo(k);
        if (Es(k, "DROP"_L1) && Es(Sig(k + 1), "TYPE"_L1)) return BorraTipo(k);
        if (EnLista(w, {"PRINT"_L1, "CHECKPOINT"_L1, "USE"_L1, "RAISERROR"_L1}) ||
            (EnLista(w, {"UPDATE"_L1, "CREATE"_L1, "DROP"_L1}) && Es(Sig(k + 1), "STATISTICS"_L1)) ||
            EsEscaladaDeBloqueos(k))
            return Pasa(k);
        if (EnLista(w, {"EXEC"_L1,     "EXECUTE"_L1, "MERGE"_L1,    "WHILE"_L1,       "RETURN"_L1,     "GOTO"_L1,
                        "THROW"_L1,    "WAITFOR"_L1, "OPEN"_L1,     "FETCH"_L1,       "CLOSE"_L1,      "DEALLOCATE"_L1,
                        "GRANT"_L1,    "REVOKE"_L1,  "DENY"_L1,     "BULK"_L1,        "DBCC"_L1,       "BACKUP"_L1,
                        "RESTORE"_L1,  "KILL"_L1,    "SHUTDOWN"_L1, "RECONFIGURE"_L1, "UPDATETEXT"_L1, "WRITETEXT"_L1,
                        "READTEXT"_L1, "BREAK"_L1,   "CONTINUE"_L1}))
            NoAdmite(QStringLiteral("la instrucción %1").arg(w.toString().toUpper()));
        if (Es(k, "ELSE"_L1) || Es(k, "END"_L1)) Sintaxis(k);
        if (t.clase == Clase::Palabra && !EnLista(w, {"SELECT"_L1, "WITH"_L1, "INSERT"_L1, "UPDATE"_L1, "DELETE"_L1,
                                                      "CREATE"_L1, "ALTER"_L1, "DROP"_L1, "TRUNCATE"_L1, "PRAGMA"_L1}))
            FallaSintaxis(102, QStringLiteral("Incorrect syntax near '%1'.").arg(w.toString()));
        const qsizetype fin = FinDeSentencia(k);
        if (Es(k, "PRAGMA"_L1)) {
            // The layer's own reads of SQLite's catalogue go as they are.
            Agrega(PasoLote::Clase::Sentencia, s_.mid(Tok(k).ini, (fin < n_ ? Tok(fin).ini : s_.size()) - Tok(k).ini));
            k = fin;
            return;
        }
        AgregaSentencia(k, fin);
        k = fin;
    }

    // ALTER TABLE name SET (LOCK_ESCALATION = ...), which the tool's table designer writes: how the server takes its
    // locks, where SQLite locks the file.
    bool EsEscaladaDeBloqueos(qsizetype k) {
        if (!Es(k, "ALTER"_L1) || !Es(Sig(k + 1), "TABLE"_L1)) return false;
        qsizetype j = Sig(Sig(k + 1) + 1);
        while (EsSimbolo(Sig(j + 1), u".")) j = Sig(Sig(j + 1) + 1);
        const qsizetype set = Sig(j + 1);
        return Es(set, "SET"_L1) && EsSimbolo(Sig(set + 1), u"(") && Es(Sig(Sig(set + 1) + 1), "LOCK_ESCALATION"_L1);
    }

    // The statements a script's tools go past: PRINT sends its message; CHECKPOINT, UPDATE, CREATE and DROP
    // STATISTICS and a table's LOCK_ESCALATION (SQLite writes, plans and locks by itself) do nothing; USE of the
    // database in use changes nothing, of another is refused when it runs; RAISERROR raises its message as the error
    // 50000 from severity 11, and below sends it as PRINT.
    void Pasa(qsizetype& k) {
        const qsizetype fin = FinDeSentencia(k);
        if (Es(k, "PRINT"_L1)) {
            if (Sig(k + 1) >= fin) Sintaxis(fin);
            QString mensaje;
            Traduce(Sig(k + 1), fin, mensaje);
            Agrega(PasoLote::Clase::Mensaje, u"SELECT "_s + ConvierteA(mensaje.trimmed(), u"nvarchar(max)"_s));
        }
        if (Es(k, "USE"_L1)) {
            const qsizetype base = Sig(k + 1);
            if (base >= fin || (Tok(base).clase != Clase::Palabra && Tok(base).clase != Clase::Nombre)) Sintaxis(base);
            AgregaSesion(u"SELECT tsql_usa('"_s + NombrePlano(Texto(base)).replace(u"'"_s, u"''"_s) + u"')"_s);
        }
        if (Es(k, "RAISERROR"_L1)) Levanta(k, fin);
        k = fin;
    }

    // RAISERROR (message, severity, state [, argument...]) [WITH ...]: the extension raises it when the step runs,
    // with the message's variables and arguments as they are then.
    void Levanta(qsizetype k, qsizetype fin) {
        const qsizetype abre = Sig(k + 1);
        if (!EsSimbolo(abre, u"(")) NoAdmite(QStringLiteral("RAISERROR sin paréntesis"));
        std::vector<qsizetype> comas;
        int nivel = 0;
        qsizetype cierre = abre;
        for (qsizetype j = abre; j < fin; j = Sig(j + 1)) {
            if (EsSimbolo(j, u"(")) ++nivel;
            if (EsSimbolo(j, u")") && --nivel == 0) {
                cierre = j;
                break;
            }
            if (nivel == 1 && EsSimbolo(j, u",")) comas.push_back(j);
        }
        if (comas.size() < 2 || cierre == abre) Sintaxis(cierre == abre ? fin : cierre);
        if (Tok(Sig(abre + 1)).clase == Clase::Numero)
            NoAdmite(QStringLiteral("RAISERROR de un mensaje de sys.messages"));
        // The message, the severity, and the arguments after the state.
        QStringList argumentos;
        comas.push_back(cierre);
        for (size_t i = 0; i < comas.size(); ++i) {
            if (i == 2) continue;
            QString sql;
            Traduce(Sig((i == 0 ? abre : comas[i - 1]) + 1), comas[i], sql);
            argumentos << sql.trimmed();
        }
        Agrega(PasoLote::Clase::Mensaje, u"SELECT tsql_raiserror("_s + argumentos.join(u", "_s) + u')');
        lote_.pasos.back().valor = true;
    }

    // A step the session runs for what it sets or raises, its result dropped.
    void AgregaSesion(const QString& sql) {
        PasoLote p;
        p.clase = PasoLote::Clase::Opcion;
        p.sql = sql;
        lote_.pasos.push_back(std::move(p));
    }

    // IF condition statement [ELSE statement]: a step that tests the condition and jumps past the statement
    // when it is false, and past the ELSE part from the end of the IF part.
    void Si(qsizetype& k) {
        const qsizetype desde = Sig(k + 1);
        qsizetype fin = desde;
        int nivel = 0, casos = 0;
        for (; fin < n_; fin = Sig(fin + 1)) {
            if (EsSimbolo(fin, u"(")) ++nivel;
            if (EsSimbolo(fin, u")")) --nivel;
            if (nivel != 0 || Tok(fin).clase != Clase::Palabra) continue;
            if (Es(fin, "CASE"_L1)) ++casos;
            if (Es(fin, "END"_L1) && casos > 0) {
                --casos;
                continue;
            }
            if (casos == 0 && EmpiezaSentencia(Texto(fin))) break;
        }
        if (fin <= desde || fin >= n_) Sintaxis(fin);
        QString condicion;
        Traduce(desde, fin, condicion);
        const size_t si = lote_.pasos.size();
        Agrega(PasoLote::Clase::Si, u"SELECT CASE WHEN "_s + condicion + u" THEN 1 ELSE 0 END"_s);
        k = fin;
        Instruccion(k);
        k = Sig(k);
        while (EsSimbolo(k, u";")) k = Sig(k + 1);
        if (Es(k, "ELSE"_L1)) {
            const size_t salta = lote_.pasos.size();
            Agrega(PasoLote::Clase::Salta, QString());
            lote_.pasos[si].destino = static_cast<int>(lote_.pasos.size());
            k = Sig(k + 1);
            Instruccion(k);
            lote_.pasos[salta].destino = static_cast<int>(lote_.pasos.size());
        } else {
            lote_.pasos[si].destino = static_cast<int>(lote_.pasos.size());
        }
    }

    // BEGIN [TRAN|TRANSACTION|WORK] [name] begins a transaction; BEGIN alone a block, its statements up to END.
    // BEGIN TRY and distributed transactions are refused.
    void Empieza(qsizetype& k) {
        const qsizetype s = Sig(k + 1);
        if (Es(s, "TRY"_L1) || Es(s, "CATCH"_L1)) NoAdmite(QStringLiteral("BEGIN TRY ... CATCH"));
        if (Es(s, "DISTRIBUTED"_L1)) NoAdmite(QStringLiteral("las transacciones distribuidas"));
        if (Es(s, "TRAN"_L1) || Es(s, "TRANSACTION"_L1) || Es(s, "WORK"_L1) || s >= n_ || EsSimbolo(s, u";") ||
            EsGo(s)) {
            k = Es(s, "TRAN"_L1) || Es(s, "TRANSACTION"_L1) || Es(s, "WORK"_L1) ? Sig(s + 1) : s;
            SaltaNombreDeTransaccion(k);
            Agrega(PasoLote::Clase::Sentencia, u"BEGIN"_s);
            return;
        }
        // A block: its statements up to END.
        k = s;
        while (k < n_ && !Es(k, "END"_L1)) {
            Instruccion(k);
            k = Sig(k);
        }
        if (k >= n_) Sintaxis(k);
        k = Sig(k + 1);
    }

    // COMMIT and ROLLBACK [TRAN] [name]: a rollback to a savepoint SAVE TRAN named is SQLite's ROLLBACK TO.
    void TerminaTransaccion(qsizetype& k) {
        const bool confirma = Es(k, "COMMIT"_L1);
        qsizetype s = Sig(k + 1);
        if (Es(s, "TRAN"_L1) || Es(s, "TRANSACTION"_L1) || Es(s, "WORK"_L1)) s = Sig(s + 1);
        QString punto;
        if (s < n_ && (Tok(s).clase == Clase::Palabra || Tok(s).clase == Clase::Nombre) &&
            !EmpiezaSentencia(Texto(s)) && !EsGo(s)) {
            punto = NombrePlano(Texto(s));
            s = Sig(s + 1);
        }
        k = s;
        if (!confirma && !punto.isEmpty() && puntos_.contains(punto.toLower()))
            Agrega(PasoLote::Clase::Sentencia, u"ROLLBACK TO "_s + Entrecomilla(punto));
        else
            Agrega(PasoLote::Clase::Sentencia, confirma ? u"COMMIT"_s : u"ROLLBACK"_s);
    }

    // SAVE TRAN name is SQLite's SAVEPOINT.
    void Guarda(qsizetype& k) {
        qsizetype s = Sig(k + 1);
        if (!Es(s, "TRAN"_L1) && !Es(s, "TRANSACTION"_L1)) Sintaxis(s);
        s = Sig(s + 1);
        if (s >= n_ || (Tok(s).clase != Clase::Palabra && Tok(s).clase != Clase::Nombre)) Sintaxis(s);
        const QString punto = NombrePlano(Texto(s));
        puntos_ << punto.toLower();
        Agrega(PasoLote::Clase::Sentencia, u"SAVEPOINT "_s + Entrecomilla(punto));
        k = Sig(s + 1);
    }

    // DECLARE @v type [= value], ...: each variable declared with its type, and assigned when a value follows.
    // Table variables and cursors are refused.
    void Declara(qsizetype& k) {
        qsizetype j = Sig(k + 1);
        const qsizetype fin = FinDeSentencia(k);
        for (;;) {
            if (j >= fin || Tok(j).clase != Clase::Palabra || !Texto(j).startsWith(u'@')) Sintaxis(j);
            const QString variable = Texto(j).toString();
            j = Sig(j + 1);
            if (Es(j, "AS"_L1)) j = Sig(j + 1);
            if (Es(j, "TABLE"_L1)) NoAdmite(QStringLiteral("las variables de tabla"));
            if (Es(j, "CURSOR"_L1) || Es(j, "CURSOR"_L1)) NoAdmite(QStringLiteral("los cursores"));
            if (j >= fin || (Tok(j).clase != Clase::Palabra && Tok(j).clase != Clase::Nombre)) Sintaxis(j);
            const qsizetype inicioTipo = j;
            j = Sig(j + 1);
            if (EsSimbolo(j, u"(")) {
                while (j < fin && !EsSimbolo(j, u")")) ++j;
                j = Sig(j + 1);
            }
            QString tipo;
            for (qsizetype x = inicioTipo; x < j && x < fin; x = Sig(x + 1))
                tipo += Tok(x).clase == Clase::Nombre ? NombrePlano(Texto(x)) : Texto(x).toString();
            tipos_.insert(variable.toLower(), TipoDeVariable(tipo));
            Agrega(PasoLote::Clase::Declara, QString(), {variable});
            qsizetype finValor = j;
            if (EsSimbolo(j, u"=")) {
                int nivel = 0;
                for (finValor = Sig(j + 1); finValor < fin; finValor = Sig(finValor + 1)) {
                    if (EsSimbolo(finValor, u"(")) ++nivel;
                    if (EsSimbolo(finValor, u")")) --nivel;
                    if (nivel == 0 && EsSimbolo(finValor, u",")) break;
                }
                AgregaAsignacion(variable, Sig(j + 1), finValor);
            }
            if (!EsSimbolo(finValor, u",")) break;
            j = Sig(finValor + 1);
        }
        k = fin;
    }

    // SET @v = expression assigns; SET of anything else is a session option.
    void Asigna(qsizetype& k) {
        const qsizetype s = Sig(k + 1);
        const qsizetype fin = FinDeSentencia(k);
        if (s < n_ && Tok(s).clase == Clase::Palabra && Texto(s).startsWith(u'@')) {
            const qsizetype igual = Sig(s + 1);
            if (!EsSimbolo(igual, u"=")) {
                if (Tok(igual).clase == Clase::Simbolo && EsSimbolo(Sig(igual + 1), u"="))
                    NoAdmite(QStringLiteral("la asignación compuesta %1=").arg(Texto(igual).toString()));
                Sintaxis(igual);
            }
            AgregaAsignacion(Texto(s).toString(), Sig(igual + 1), fin);
            k = fin;
            return;
        }
        Opcion(s, fin);
        k = fin;
    }

    // The procedure EXEC at k calls, past its schema dbo or sys.
    qsizetype Procedimiento(qsizetype k) {
        qsizetype j = Sig(k + 1);
        if ((Es(j, "dbo"_L1) || Es(j, "sys"_L1) || Texto(j).compare(u"[dbo]", Qt::CaseInsensitive) == 0 ||
             Texto(j).compare(u"[sys]", Qt::CaseInsensitive) == 0) &&
            EsSimbolo(Sig(j + 1), u"."))
            j = Sig(Sig(j + 1) + 1);
        return j;
    }

    // EXEC [dbo.]sp_executesql [@statement =] N'...' and EXEC ('...'): the text runs as a batch of its own, as the
    // management tool's scripts make a view or a procedure after checking it is not there. With parameters, or a
    // text built of variables, it is refused. False for any other procedure.
    bool AgregaTexto(qsizetype& k) {
        const qsizetype fin = FinDeSentencia(k);
        qsizetype j = Procedimiento(k);
        const bool parentesis = EsSimbolo(Sig(k + 1), u"(");
        if (parentesis) {
            j = Sig(k + 1);
        } else if (j >= n_ || NombrePlano(Texto(j)).compare(u"sp_executesql", Qt::CaseInsensitive) != 0) {
            return false;
        }
        j = Sig(j + 1);
        if (!parentesis && Texto(j).compare(u"@statement", Qt::CaseInsensitive) == 0 && EsSimbolo(Sig(j + 1), u"="))
            j = Sig(Sig(j + 1) + 1);
        const qsizetype sigue = Sig(j + 1);
        if (j >= fin || Tok(j).clase != Clase::Literal ||
            (parentesis ? !EsSimbolo(sigue, u")") || Sig(sigue + 1) < fin : sigue < fin))
            NoAdmite(parentesis ? u"EXEC de un texto que no es un literal"_s : u"sp_executesql con parámetros"_s);
        const QStringView literal = Texto(j);
        Agrega(PasoLote::Clase::Anidado, literal.mid(1, literal.size() - 2).toString().replace(u"''"_s, u"'"_s));
        lote_.pasos.back().definicion = true;
        k = fin;
        return true;
    }

    // A procedure's arguments after its name at nombre, by position or by the names given, in that order: a
    // literal's text, or the token as written.
    QStringList Argumentos(qsizetype nombre, qsizetype fin, std::initializer_list<QLatin1StringView> nombres) {
        QStringList argumentos(static_cast<qsizetype>(nombres.size()));
        qsizetype posicion = 0;
        for (qsizetype j = Sig(nombre + 1); j < fin; j = Sig(j + 1)) {
            if (EsSimbolo(j, u",")) continue;
            qsizetype cual = posicion++;
            if (Texto(j).startsWith(u'@') && EsSimbolo(Sig(j + 1), u"=")) {
                cual = -1;
                qsizetype n = 0;
                for (const QLatin1StringView nombrado : nombres) {
                    if (Texto(j).compare(nombrado, Qt::CaseInsensitive) == 0) cual = n;
                    ++n;
                }
                j = Sig(Sig(j + 1) + 1);
            }
            QString valor = Texto(j).toString();
            if (Tok(j).clase == Clase::Literal) valor = valor.mid(1, valor.size() - 2).replace(u"''"_s, u"'"_s);
            if (cual >= 0 && cual < argumentos.size()) argumentos[cual] = valor;
        }
        return argumentos;
    }

    // EXEC [dbo.]sp_rename 'dbo.T', 'U' [, 'OBJECT'] and 'T.c', 'd', 'COLUMN': SQLite's ALTER TABLE ... RENAME, with
    // the server's caution as a message. The table designer's scripts rename the table they made in place of the
    // old one. An index or another kind of object is refused.
    bool AgregaRenombre(qsizetype& k) {
        const qsizetype j = Procedimiento(k);
        if (j >= n_ || NombrePlano(Texto(j)).compare(u"sp_rename", Qt::CaseInsensitive) != 0) return false;
        const qsizetype fin = FinDeSentencia(k);
        const QStringList a = Argumentos(j, fin, {"@objname"_L1, "@newname"_L1, "@objtype"_L1});
        if (a[0].isEmpty() || a[1].isEmpty()) Sintaxis(fin);
        QStringList partes;
        for (const QString& parte : a[0].split(u'.')) partes << NombrePlano(parte);
        const QString clase = a[2].trimmed().toUpper();
        const QString nuevo = NombrePlano(a[1]);
        // The rename and what is renamed with it, whole.
        const size_t salvaguarda = AbreSalvaguarda();
        if (clase.isEmpty() || clase == u"OBJECT") {
            Agrega(PasoLote::Clase::Renombre,
                   u"ALTER TABLE "_s + Entrecomilla(partes.back()) + u" RENAME TO "_s + Entrecomilla(nuevo),
                   {nuevo, partes.back(), nuevo});
        } else if (clase == u"COLUMN" && partes.size() >= 2) {
            const QString tabla = partes[partes.size() - 2];
            Agrega(PasoLote::Clase::Renombre,
                   u"ALTER TABLE "_s + Entrecomilla(tabla) + u" RENAME COLUMN "_s + Entrecomilla(partes.back()) +
                       u" TO "_s + Entrecomilla(nuevo),
                   {tabla, partes.back(), nuevo});
            lote_.pasos.back().valor = true;
        } else {
            NoAdmite(u"sp_rename de "_s + (clase.isEmpty() ? a[0] : clase));
        }
        lote_.pasos.back().definicion = true;
        CierraSalvaguarda(salvaguarda);
        Agrega(PasoLote::Clase::Mensaje,
               u"SELECT 'Caution: Changing any part of an object name could break scripts and stored procedures.'"_s);
        k = fin;
        return true;
    }

    // EXEC [dbo.]sp_addtype name, base [, nullability], its arguments by position or by name: an alias type.
    // False for any other procedure.
    bool AgregaTipoAlias(qsizetype& k) {
        const qsizetype j = Procedimiento(k);
        if (j >= n_ || NombrePlano(Texto(j)).compare(u"sp_addtype", Qt::CaseInsensitive) != 0) return false;
        const qsizetype fin = FinDeSentencia(k);
        QStringList argumentos = Argumentos(j, fin, {"@typename"_L1, "@phystype"_L1, "@nulltype"_L1});
        for (QString& a : argumentos) a = NombrePlano(a);
        if (argumentos[0].isEmpty() || argumentos[1].isEmpty()) Sintaxis(fin);
        const QString nulo = argumentos[2].simplified().toUpper();
        Agrega(PasoLote::Clase::TipoAlias, QString(), {argumentos[0], argumentos[1]});
        lote_.pasos.back().valor = nulo == u"NOT NULL" || nulo == u"NONULL";
        lote_.pasos.back().definicion = true;
        k = fin;
        return true;
    }

    // CREATE TYPE [dbo].name FROM base [NULL | NOT NULL]: an alias type. Table types are refused.
    void CreaTipo(qsizetype& k) {
        const qsizetype fin = FinDeSentencia(k);
        qsizetype nombre = Sig(Sig(k + 1) + 1);
        if (EsSimbolo(Sig(nombre + 1), u".")) nombre = Sig(Sig(nombre + 1) + 1);
        const qsizetype desde = Sig(nombre + 1);
        if (!Es(desde, "FROM"_L1)) NoAdmite(QStringLiteral("CREATE TYPE ... AS TABLE"));
        QString base;
        bool noNulo = false;
        for (qsizetype j = Sig(desde + 1); j < fin; j = Sig(j + 1)) {
            if (Es(j, "NOT"_L1) && Es(Sig(j + 1), "NULL"_L1)) noNulo = true;
            if (Es(j, "NOT"_L1) || Es(j, "NULL"_L1)) continue;
            base += Tok(j).clase == Clase::Nombre ? NombrePlano(Texto(j)) : Texto(j).toString();
        }
        if (base.isEmpty()) Sintaxis(fin);
        Agrega(PasoLote::Clase::TipoAlias, QString(), {NombrePlano(Texto(nombre)), base});
        lote_.pasos.back().valor = noNulo;
        lote_.pasos.back().definicion = true;
        k = fin;
    }

    // DROP TYPE [IF EXISTS] [dbo].name: an alias type goes.
    void BorraTipo(qsizetype& k) {
        qsizetype nombre = Sig(Sig(k + 1) + 1);
        const bool siExiste = Es(nombre, "IF"_L1) && Es(Sig(nombre + 1), "EXISTS"_L1);
        // IF would begin a statement: the end is looked for past EXISTS.
        const qsizetype fin = FinDeSentencia(siExiste ? Sig(nombre + 1) : k);
        if (siExiste) nombre = Sig(Sig(nombre + 1) + 1);
        if (EsSimbolo(Sig(nombre + 1), u".")) nombre = Sig(Sig(nombre + 1) + 1);
        if (nombre >= fin) Sintaxis(fin);
        Agrega(PasoLote::Clase::TipoAlias, QString(), {NombrePlano(Texto(nombre))});
        lote_.pasos.back().valor = siExiste;
        lote_.pasos.back().definicion = true;
        k = fin;
    }

    void SaltaNombreDeTransaccion(qsizetype& k) {
        if (k < n_ && (Tok(k).clase == Clase::Palabra || Tok(k).clase == Clase::Nombre) &&
            !EmpiezaSentencia(Texto(k)) && !EsGo(k) && !Es(k, "WITH"_L1))
            k = Sig(k + 1);
    }

    // SET of a session option: those that change nothing here go; XACT_ABORT and NOCOUNT are kept for the session,
    // DATEFORMAT by the connection; those that would change a result are refused unless set as the embedded server
    // always is.
    void Opcion(qsizetype s, qsizetype fin) {
        if (s >= fin || Tok(s).clase != Clase::Palabra) Sintaxis(s);
        const QStringView opcion = Texto(s);
        QString valor;
        for (qsizetype j = Sig(s + 1); j < fin; j = Sig(j + 1)) valor += Texto(j).toString().toUpper() + u' ';
        valor = valor.trimmed();
        if (EnLista(opcion,
                    {"ANSI_NULLS"_L1, "ANSI_WARNINGS"_L1, "ANSI_PADDING"_L1, "ANSI_NULL_DFLT_ON"_L1,
                     "QUOTED_IDENTIFIER"_L1, "ARITHABORT"_L1, "LOCK_TIMEOUT"_L1, "DEADLOCK_PRIORITY"_L1, "TEXTSIZE"_L1,
                     "STATISTICS"_L1, "TRANSACTION"_L1, "NUMERIC_ROUNDABORT"_L1, "CONCAT_NULL_YIELDS_NULL"_L1}))
            return;
        if (IgualPalabra(opcion, "IDENTITY_INSERT"_L1)) {
            // SET IDENTITY_INSERT [dbo].T ON: the table, and whether explicit values go into its IDENTITY column.
            qsizetype tabla = Sig(s + 1);
            if (EsSimbolo(Sig(tabla + 1), u".")) tabla = Sig(Sig(tabla + 1) + 1);
            const qsizetype estado = Sig(tabla + 1);
            if (tabla >= fin || (!Es(estado, "ON"_L1) && !Es(estado, "OFF"_L1))) Sintaxis(estado);
            Agrega(PasoLote::Clase::Opcion, QString(), {u"IDENTITY_INSERT"_s, NombrePlano(Texto(tabla))});
            lote_.pasos.back().valor = Es(estado, "ON"_L1);
            return;
        }
        if (IgualPalabra(opcion, "XACT_ABORT"_L1) || IgualPalabra(opcion, "NOCOUNT"_L1)) {
            PasoLote p;
            p.clase = PasoLote::Clase::Opcion;
            p.variables << opcion.toString().toUpper();
            p.valor = valor == u"ON";
            lote_.pasos.push_back(std::move(p));
            return;
        }
        if (IgualPalabra(opcion, "DATEFORMAT"_L1)) {
            // The order dates with slashes are read in, for the rest of the connection: a word, a text or a
            // variable's value.
            AgregaSesion(u"SELECT tsql_dateformat("_s +
                         (valor.startsWith(u'@') ? valor : u'\'' + valor.remove(u'\'').remove(u'"').toLower() + u'\'') +
                         u')');
            return;
        }
        const bool igual =
            (IgualPalabra(opcion, "DATEFIRST"_L1) && valor == u"7") ||
            (IgualPalabra(opcion, "ROWCOUNT"_L1) && valor == u"0") ||
            (IgualPalabra(opcion, "IMPLICIT_TRANSACTIONS"_L1) && valor == u"OFF") ||
            (IgualPalabra(opcion, "LANGUAGE"_L1) && (valor.contains(u"SPANISH"_s) || valor.contains(u"ESPAÑOL"_s)));
        if (!igual) NoAdmite(QStringLiteral("SET %1 %2").arg(opcion.toString().toUpper(), valor));
    }

    const QString& s_;
    std::vector<Token> t_;
    qsizetype n_;
    LoteTSql lote_;
    QHash<QString, QString> tipos_;  // each declared variable's type, as TipoDeVariable gives it
    int contador_ = 0;
    QStringList puntos_;          // savepoints named by SAVE TRAN
    qsizetype contadoHasta_ = 0;  // LineaDe's place, on line lineas_
    int lineas_ = 1;
};

}  // namespace

}  // namespace tsql

using namespace tsql;

LoteTSql TraduceLote(const QString& texto) {
    return Analizador(texto).Analiza();
}

QString TraduceTSql(const QString& texto) {
    const LoteTSql lote = TraduceLote(texto);
    QStringList lineas;
    for (const PasoLote& p : lote.pasos) lineas << p.sql;
    return lineas.join(u'\n');
}

QStringList AdaptaTSql(const QString& texto) {
    const LoteTSql lote = TraduceLote(texto);
    QStringList sentencias;
    int libera = -1;
    for (size_t i = 0; i < lote.pasos.size(); ++i) {
        const PasoLote& p = lote.pasos[i];
        // What only checks a definition just made, or keeps it whole, is not the statement's.
        if (p.clase == PasoLote::Clase::Salvaguarda) libera = p.destino;
        if ((p.clase == PasoLote::Clase::Opcion && p.sql.isEmpty()) || p.clase == PasoLote::Clase::Comprobacion ||
            p.clase == PasoLote::Clase::Salvaguarda || static_cast<int>(i) == libera)
            continue;
        if (p.clase != PasoLote::Clase::Sentencia && p.clase != PasoLote::Clase::Opcion)
            NoAdmite(QStringLiteral("IF, DECLARE, variables ni DROP COLUMN en este camino"));
        if (!p.sql.trimmed().isEmpty()) sentencias << p.sql;
    }
    return sentencias;
}
