// The batch runner: the steps of a translated batch run in order, with the server's rules for errors.
#include "AdaptaTSql.h"

#include <algorithm>
#include <utility>

#include "ErrorEjecucion.h"
#include "Esquema.h"
#include "Palabras.h"
#include "Tokens.h"

using namespace Qt::StringLiterals;

using namespace tsql;

namespace {

// A variable's value as a literal in the statement that reads it.
QString Literal(const Variant& v) {
    return v.EsNull() || v.EsEmpty() ? u"NULL"_s : LiteralSqlite(ParametroDe(v));
}

// A batch's variables: those it declared, and @@ROWCOUNT and @@ERROR after its last statement.
struct Variables {
    QHash<QString, Variant> declaradas;
    qint32 filas = 0, error = 0;

    // A statement's rows, and its error's number, 0 when it ran.
    void Anota(qsizetype filasDelPaso, long errorDelPaso) {
        filas = static_cast<qint32>(filasDelPaso), error = static_cast<qint32>(errorDelPaso);
    }
};

// The statement with each @variable replaced by its value; an undeclared one is the server's error 137.
QString Sustituye(const QString& sql, const Variables& variables) {
    if (!sql.contains(u'@')) return sql;
    const std::vector<Token> tokens = Tokeniza(sql, false);
    QString salida;
    qsizetype desde = 0;
    for (const Token& t : tokens) {
        if (t.clase != Clase::Palabra || sql[t.ini] != u'@') continue;
        const QString nombre = sql.mid(t.ini, t.largo).toLower();
        Variant valor;
        if (nombre == u"@@rowcount" || nombre == u"@@error") {
            valor = Variant(nombre == u"@@rowcount" ? variables.filas : variables.error);
        } else if (auto it = variables.declaradas.constFind(nombre); it != variables.declaradas.constEnd()) {
            valor = it.value();
        } else {
            throw ErrorMotor({{Err::ErrorSentencia,
                               QStringLiteral("Must declare the scalar variable \"%1\".").arg(sql.mid(t.ini, t.largo)),
                               QString(), QStringLiteral("42000"), 137}});
        }
        salida += QStringView(sql).mid(desde, t.ini - desde);
        salida += Literal(valor);
        desde = t.ini + t.largo;
    }
    salida += QStringView(sql).mid(desde);
    return salida;
}

// An INSERT, UPDATE or DELETE: an INSERT's values converted to its columns' types, its IDENTITY column minded.
Resultado CorreEscritura(const PasoLote& p, const std::vector<ParametroTSql>& parametros, const Variables& variables,
                         SesionTSql& sesion, const Corre& corre) {
    PasoLote convertido;
    const PasoLote& paso = ConvierteInsercion(p, parametros, sesion, corre, convertido);
    return corre(paso, Sustituye(PreparaInsercion(paso, paso.sql, sesion, corre), variables));
}

// Errors after which the server goes on with the next statement of the batch.
bool TerminaSoloLaSentencia(const ErrorMotor& e) {
    if (e.errores.isEmpty()) return false;
    const long n = e.errores.front().NativeError;
    return n == 2627 || n == 2601 || n == 547 || n == 515 || n == 8152 || n == 544 || n == 8101 || n == 8106 ||
           n == 8107 || n == 1505 || n == 1779 || n == 1781 || n == 1752 || n == 3728 || n == 219 || n == 50000 ||
           n == 1776;
}

// The steps the runner completes with the schema as it is: true when p was one, now done.
bool CompletaPaso(const PasoLote& p, SesionTSql& sesion, const Corre& corre) {
    switch (p.clase) {
        case PasoLote::Clase::Opcion:
            if (p.variables.value(0) != u"IDENTITY_INSERT") return false;
            FijaIdentidadExplicita(p, sesion, corre);
            return true;
        case PasoLote::Clase::Restriccion:
            CambiaRestriccion(p, sesion, corre);
            return true;
        case PasoLote::Clase::TipoAlias:
            CreaTipoAlias(p, corre);
            return true;
        case PasoLote::Clase::Renombre:
            Renombra(p, corre);
            return true;
        case PasoLote::Clase::ConAlias:
            EjecutaLote(TraduceLote(ConTiposAlias(p, corre)), sesion, corre);
            return true;
        case PasoLote::Clase::Comprobacion:
            Q_ASSERT(p.variables.size() == 2);  // the object and its kind
            try {
                corre(p, p.sql);
            } catch (const ErrorMotor& e) {
                corre(p, u"DROP "_s + p.variables[1] + u' ' + Entrecomilla(p.variables[0]));
                if (p.variables[1] == u"VIEW") throw;
                throw ErrorMotor(e.errores + QList<ErrorProveedor>{{Err::ErrorSentencia,
                                                                    u"Could not create constraint or index. See "
                                                                    u"previous errors."_s,
                                                                    QString(), u"42000"_s, 1750}},
                                 e.numero);
            }
            return true;
        default:
            return false;
    }
}

// PRINT's message, or an informational RAISERROR's, as the server's provider sends it; nothing for a step that
// gives none.
QList<ErrorProveedor> AnotaMensaje(const PasoLote& p, const Resultado& r) {
    if (p.clase != PasoLote::Clase::Mensaje || r.filas.isEmpty() || r.filas.front().isEmpty() ||
        r.filas.front().front().EsNull())
        return {};
    return {{0, r.filas.front().front().ATexto(), QString(), u"01000"_s, p.valor ? 50000 : 0}};
}

// A table's integer and decimal columns, read by the step (r), given their triggers again as the translator gives
// them to a definition.
void RehaceTipos(const PasoLote& p, const Resultado& r, const Corre& corre) {
    QStringList columnas;
    for (const QList<Variant>& fila : r.filas) {
        if (fila.size() < 3) continue;
        const QString tipo = fila[2].ATexto().trimmed();
        if (!EsTipoExacto(tipo.section(u'(', 0, 0).trimmed())) continue;
        // A column with a default keeps its trigger after INSERT, which converts the default.
        columnas << u'[' + fila[1].ATexto().replace(u"]"_s, u"]]"_s) + u"] "_s + tipo +
                        (fila.size() > 4 && !fila[4].EsNull() ? u" DEFAULT 0"_s : QString());
    }
    if (columnas.isEmpty()) return;
    const LoteTSql definicion =
        TraduceLote(u"CREATE TABLE ["_s + QString(p.variables.value(0)).replace(u"]"_s, u"]]"_s) + u"] ("_s +
                    columnas.join(u", "_s) + u')');
    for (const PasoLote& d : definicion.pasos)
        if (d.sql.contains(u"TRIGGER \"tsql_n_"_s)) corre(d, d.sql);
}

// SELECT @v = ...: the last row's values to the step's variables, each declared before.
void Asigna(const PasoLote& p, const Resultado& r, QHash<QString, Variant>& variables) {
    if (r.filas.isEmpty()) return;
    for (qsizetype j = 0; j < p.variables.size() && j < r.filas.back().size(); ++j) {
        if (!variables.contains(p.variables[j].toLower()))
            throw ErrorMotor(
                {{Err::ErrorSentencia, QStringLiteral("Must declare the scalar variable \"%1\".").arg(p.variables[j]),
                  QString(), QStringLiteral("42000"), 137}});
        variables.insert(p.variables[j].toLower(), r.filas.back()[j]);
    }
}

// The rows @@ROWCOUNT gives after a step ran: a SELECT's, an assignment's, the rows a statement changed; none
// after an option or PRINT.
qsizetype FilasDelPaso(const PasoLote& p, const Resultado& r) {
    switch (p.clase) {
        case PasoLote::Clase::Opcion:
        case PasoLote::Clase::Mensaje:
        case PasoLote::Clase::Tipos:
            return 0;
        case PasoLote::Clase::Asigna:
            return r.filas.size();
        default:
            return r.tieneFilas ? r.filas.size() : p.cuenta ? std::max(r.afectados, 0L) : 0;
    }
}

// What a batch has given so far: its row sets, the rows its statements changed, its messages, and the errors of the
// statements it went past, each message and error placed among the row sets.
struct SalidaDeLote {
    Resultado ultimo;
    std::vector<Resultado> anteriores;
    long afectados = -1;
    QList<ErrorProveedor> mensajes;
    QList<ErrorProveedor> pendientes;

    // How many things the batch has given: row sets, messages, errors.
    qsizetype Dados() const {
        return static_cast<qsizetype>(anteriores.size()) + (ultimo.tieneFilas ? 1 : 0) + mensajes.size() +
               pendientes.size();
    }

    // Messages or errors placed among what a step or a nested batch gave, placed after what this batch gave.
    static QList<ErrorProveedor> Situados(QList<ErrorProveedor> lista, qsizetype tras) {
        for (ErrorProveedor& m : lista) m.lugar += tras;
        return lista;
    }
    void AgregaConjuntos(std::vector<Resultado>& otros) {
        for (Resultado& otro : otros) {
            if (ultimo.tieneFilas) anteriores.push_back(std::exchange(ultimo, {}));
            anteriores.push_back(std::move(otro));
        }
        otros.clear();
    }

    // A step's messages, and a nested batch's earlier row sets, which come after this batch's so far.
    void Junta(Resultado& r) {
        if (!r.mensajes.isEmpty()) mensajes += Situados(std::exchange(r.mensajes, {}), Dados());
        AgregaConjuntos(r.anteriores);
    }

    // A statement's row set, or the rows it changed when they count.
    void Guarda(Resultado r, bool cuenta) {
        if (r.tieneFilas) {
            if (ultimo.tieneFilas) anteriores.push_back(std::move(ultimo));
            ultimo = std::move(r);
        } else if (cuenta && r.afectados >= 0) {
            afectados = (afectados < 0 ? 0 : afectados) + r.afectados;
        }
    }

    // A statement's failure the batch goes past, with what a nested batch gave before it.
    void Pasa(ErrorMotor e) {
        const qsizetype tras = Dados();
        mensajes += Situados(std::move(e.mensajes), tras);
        pendientes += Situados(std::move(e.errores), tras);
        AgregaConjuntos(e.conjuntos);
    }

    // The row sets so far, the last among them.
    std::vector<Resultado> Todos() {
        if (ultimo.tieneFilas) anteriores.push_back(std::exchange(ultimo, {}));
        return std::move(anteriores);
    }

    // The batch ends with e, after the errors it went past, with the messages and row sets given before.
    [[noreturn]] void Falla(ErrorMotor e) {
        const long numero = e.numero;
        Pasa(std::move(e));
        ErrorMotor fallo(std::move(pendientes), numero);
        fallo.mensajes = std::move(mensajes);
        fallo.conjuntos = Todos();
        throw fallo;
    }

    // The batch's result: its last row set with the earlier ones, or the rows it changed; the errors it went past
    // are raised now, with what the batch gave.
    Resultado Final() {
        if (!pendientes.isEmpty()) {
            ErrorMotor fallo(std::move(pendientes));
            fallo.mensajes = std::move(mensajes);
            fallo.conjuntos = Todos();
            throw fallo;
        }
        if (!ultimo.tieneFilas) ultimo.afectados = afectados;
        ultimo.mensajes = std::move(mensajes);
        ultimo.anteriores = std::move(anteriores);
        return std::move(ultimo);
    }
};

// The transaction undone with the batch, when there is one.
void Deshace(const Corre& corre) {
    try {
        corre(PasoLote{}, u"ROLLBACK"_s);
    } catch (const ErrorMotor&) {
        // no transaction was open
    }
}

// What the steps of a statement made, undone after one of them failed.
void DeshaceSentencia(const Corre& corre) {
    try {
        corre(PasoLote{}, u"ROLLBACK TO tsql_sentencia"_s);
        corre(PasoLote{}, u"RELEASE tsql_sentencia"_s);
    } catch (const ErrorMotor&) {
        // the failure ended the transaction, and the savepoint with it
    }
}

}  // namespace

Resultado EjecutaLote(const LoteTSql& lote, SesionTSql& sesion,
                      const std::function<Resultado(const PasoLote&, const QString&)>& corre) {
    Variables variables;
    SalidaDeLote salida;
    const size_t n = lote.pasos.size();
    int salvaguarda = -1;  // the step that releases the savepoint of the statement running, while one is open
    for (size_t i = 0; i < n;) {
        const PasoLote& p = lote.pasos[i];
        if (static_cast<int>(i) > salvaguarda) salvaguarda = -1;
        switch (p.clase) {
            case PasoLote::Clase::Declara:
                variables.declaradas.insert(p.variables.front().toLower(), Variant::Null());
                ++i;
                continue;
            case PasoLote::Clase::Opcion:
                // IDENTITY_INSERT, and what the connection keeps (sql), are steps that run.
                if (p.variables.value(0) == u"IDENTITY_INSERT" || !p.sql.isEmpty()) break;
                (p.variables.value(0) == u"NOCOUNT"_s ? sesion.nocount : sesion.xactAbort) = p.valor;
                ++i;
                continue;
            case PasoLote::Clase::Salta:
                // Jumps go forward, at most to the batch's end: the batch ends.
                Q_ASSERT(p.destino > static_cast<int>(i) && static_cast<size_t>(p.destino) <= n);
                i = static_cast<size_t>(p.destino);
                continue;
            default:
                break;
        }
        try {
            if (p.clase == PasoLote::Clase::Salvaguarda) {
                Q_ASSERT(p.destino > static_cast<int>(i) && static_cast<size_t>(p.destino) < n);
                corre(p, p.sql);
                salvaguarda = p.destino;
                ++i;
                continue;
            }
            // What the schema was read for is read again once it changes.
            if (p.definicion) sesion.OlvidaEsquema();
            if (CompletaPaso(p, sesion, corre)) {
                variables.Anota(0, 0);
                ++i;
                continue;
            }
            Resultado r = p.clase == PasoLote::Clase::Anidado ? EjecutaLote(TraduceLote(p.sql), sesion, corre)
                          : p.cuenta ? CorreEscritura(p, lote.parametros, variables, sesion, corre)
                                     : corre(p, Sustituye(p.sql, variables));
            salida.Junta(r);
            if (p.clase == PasoLote::Clase::Si) {
                Q_ASSERT(p.destino > static_cast<int>(i) && static_cast<size_t>(p.destino) <= n);
                const bool cierto =
                    !r.filas.isEmpty() && !r.filas.front().isEmpty() && r.filas.front().front().ALargo() != 0;
                i = cierto ? i + 1 : static_cast<size_t>(p.destino);
                continue;
            }
            variables.Anota(FilasDelPaso(p, r), 0);
            if (p.clase == PasoLote::Clase::Opcion || p.clase == PasoLote::Clase::Mensaje)
                salida.mensajes += salida.Situados(AnotaMensaje(p, r), salida.Dados());
            else if (p.clase == PasoLote::Clase::Tipos)
                RehaceTipos(p, r, corre);
            else if (p.clase == PasoLote::Clase::Asigna)
                Asigna(p, r, variables.declaradas);
            else
                salida.Guarda(std::move(r), p.cuenta && !sesion.nocount);
        } catch (ErrorMotor& e) {
            for (ErrorProveedor& error : e.errores)
                if (error.linea == 0) error.linea = p.linea;
            // A statement of several steps is undone whole, and the batch goes on after it.
            if (salvaguarda >= 0) DeshaceSentencia(corre);
            if (salvaguarda >= 0 || p.clase == PasoLote::Clase::Salvaguarda)
                i = static_cast<size_t>(salvaguarda >= 0 ? salvaguarda : p.destino);
            salvaguarda = -1;
            if (!TerminaSoloLaSentencia(e) || sesion.xactAbort) {
                // XACT_ABORT: the server rolls the transaction back with the batch.
                if (sesion.xactAbort) Deshace(corre);
                salida.Falla(e);
            }
            variables.Anota(0, e.errores.front().NativeError);
            salida.Pasa(e);
        }
        ++i;
    }
    return salida.Final();
}
