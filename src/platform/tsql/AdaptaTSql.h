// The T-SQL translator: the system writes SQL Server text; SQLite receives the same batch as steps in its own
// dialect, with SQL Server's meaning, or the batch is refused whole before anything runs.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Motor.h"

// A result column's type as the server reports it, where SQLite's reading of an expression would differ.
struct TipoColumna {
    enum class Origen {
        Motor,              // the engine's own reading
        Escrito,            // nombre is the type: COUNT gives "int", CONVERT its type
        DeColumna,          // nombre is a column of the step's tablas: its declared type (SUM, MIN, MAX, ISNULL)
        PromedioDeColumna,  // AVG of the column nombre: its declared type, but a smallint or tinyint averages as int
    };
    Origen origen = Origen::Motor;
    QString nombre;
};

// One step of a translated batch.
struct PasoLote {
    enum class Clase {
        Sentencia,     // sql runs
        Si,            // sql gives one row whose first value is 1 or 0; on 0 the batch goes on at destino
        Salta,         // the batch goes on at destino
        Declara,       // variables[0] is declared, NULL until assigned
        Asigna,        // sql's last row (if any) is assigned to variables, in column order
        Opcion,        // SET XACT_ABORT or NOCOUNT (variables[0]): valor; SET IDENTITY_INSERT (variables[1] the
                       // table); or, with sql, what the connection keeps (SET DATEFORMAT, USE): sql runs, its rows
                       // dropped
        Tipos,         // sql reads a table's columns (PRAGMA table_info): its integer and decimal columns get their
                       // triggers again, after a column of it is dropped
        Mensaje,       // sql gives one row whose first value, unless NULL, is an informational message: PRINT's, or
                       // (valor) RAISERROR's up to severity 10
        Restriccion,   // ALTER TABLE tabla's constraints change as restriccion says (sql: the constraint, in SQLite)
        Comprobacion,  // sql reads what was just made, variables[1] (VIEW, TABLE) variables[0]: when it fails, it goes
        TipoAlias,     // the alias type variables[0] is made: base type variables[1], NOT NULL when valor; with no
                       // base type it goes (valor: IF EXISTS)
        ConAlias,      // sql is a T-SQL statement declaring columns of the alias types in alias: translated and run
                       // with their base types written in
        Anidado,       // sql is a batch of its own, EXEC's text (sp_executesql): translated and run when the step runs,
                       // its variables its own
        Salvaguarda,  // sql opens a savepoint for the steps of one statement up to destino, which releases it: when one
                      // of them fails, all are undone and the batch goes on after destino
        Renombre,     // sql renames a table or (valor) a column of table variables[0] from variables[1] to
                      // variables[2]: the layer's triggers and indexes named after it take the new name
    };
    // What ALTER TABLE does to a table's constraints.
    struct CambioDeRestriccion {
        enum class Accion {
            Agrega,     // ADD: sql is the constraint (for DEFAULT, the default clause of columna)
            Quita,      // DROP CONSTRAINT nombre
            Controla,   // CHECK CONSTRAINT: foreign keys enforced again
            NoControla  // NOCHECK CONSTRAINT: foreign keys not enforced
        } accion = Accion::Agrega;
        QString clase;  // PRIMARY KEY, FOREIGN KEY, CHECK, UNIQUE, DEFAULT
        QString nombre;
        QString columna;
        bool compruebaFilas = true;  // WITH CHECK: the rows already there must comply
    };
    // A column declared with an alias type: where its type stands in sql, and whether the column says NULL or
    // NOT NULL itself.
    struct TipoDeAlias {
        QString nombre;
        qsizetype inicio = 0, largo = 0;
        bool nulidadEscrita = false;
    };
    Clase clase = Clase::Sentencia;
    QString sql;
    int linea = 0;  // the line of the batch its statement starts on, from 1
    QStringList variables;
    int destino = -1;
    bool cuenta = false;      // an INSERT, UPDATE or DELETE: its rows count in RecordsAffected
    bool definicion = false;  // the schema changes
    bool valor = false;
    // A SELECT's result columns, in order, typed as the server reports them; empty when the engine's own reading
    // serves every column (SELECT *, a compound, a statement that is no SELECT).
    QList<TipoColumna> tiposColumnas;
    QStringList tablas;
    // An INSERT's table and the columns it names (none: it names none); ALTER TABLE's table.
    QString tabla;
    QStringList columnas;
    CambioDeRestriccion restriccion;
    QList<TipoDeAlias> alias;
    // sql with the text's literals as parameters ?n, the lote's parametros[n - 1] their values: an INSERT,
    // UPDATE or DELETE of a text kept by its shape. Empty when the literals are written in sql only.
    QString sqlParametros;
};

// A literal of the text, bound to its parameter: a string without its quotes, an integer or a decimal number.
struct ParametroTSql {
    enum class Clase { Texto, Entero, Real };
    Clase clase = Clase::Texto;
    QString texto;
    qint64 entero = 0;
    double real = 0;
};

// A value of the program as a parameter: a number as a number (a boolean 1 or 0), a date in the form dates are
// stored in, a text as it is. Not for a Null or an Empty, which bind no parameter.
ParametroTSql ParametroDe(const Variant& valor);
// A parameter written into SQLite text, as SQLite reads it back: a text quoted, a fraction with its point.
QString LiteralSqlite(const ParametroTSql& p);
// A date in the form the embedded server stores dates: "yyyy-MM-dd HH:mm:ss.zzz".
QString TextoDeFechaGuardada(const QDateTime& fecha);

// A command's value, apart from its text: bound at a marker of the shape when ligado, else its literal written
// into the shape.
struct ValorAparte {
    bool ligado = false;
    ParametroTSql parametro;
};

struct LoteTSql {
    std::vector<PasoLote> pasos;
    std::vector<ParametroTSql> parametros;
    // The one step's text still holds the shape's markers, its values' literals never written (a statement sent
    // again): it runs only through its kept statement.
    bool marcado = false;
};

// The batch translated. Raises ErrorMotor with the server's error for an unclosed literal, name or comment,
// and with ErrorNoAdmite for a construct the embedded server does not support: nothing of the batch runs.
LoteTSql TraduceLote(const QString& texto);

namespace tsql {
struct FormaTraducida;
struct ConversionDeInsercion;
}  // namespace tsql

// Translations kept by the shape of their text: each literal stands apart, so a statement sent again with
// other values is not translated again; in an INSERT, UPDATE or DELETE the numbers too, and its steps get their
// text with parameters, so that the engine's prepared statement serves every value. Raises as TraduceLote does.
class CacheTSql {
  public:
    CacheTSql() = default;
    // It keeps an iterator into itself.
    CacheTSql(const CacheTSql&) = delete;
    CacheTSql& operator=(const CacheTSql&) = delete;
    // A batch of one step with a kept statement comes marked, its literals not written, unless conLiterales.
    LoteTSql Traduce(const QString& texto, bool conLiterales = false);
    // A text whose values come apart at marcas (a command's "?"): translated by its shape with the bound values'
    // markers, the text not read again; literal(i) writes value i as T-SQL where the shape takes no marker for it
    // (a Null, a number where numbers do not stand apart). nullopt when the shape does not translate apart from
    // its values (or fails): the caller runs the text with the literals written in, which gives the text's own
    // error.
    std::optional<LoteTSql> TraduceConValores(const QString& texto, const QList<qsizetype>& marcas,
                                              const std::vector<ValorAparte>& valores,
                                              const std::function<QString(size_t)>& literal);

  private:
    // What a command's text was last run with: where its numbers stop standing apart, and the translation of
    // its shape when every value was bound, by the kinds of its values.
    struct Orden {
        qsizetype numerosHasta = 0;
        QString clases;
        std::shared_ptr<const tsql::FormaTraducida> forma;
    };
    QHash<QString, Orden> ordenes_;
    // The command last sent: sent again, it is found without hashing its text. Valid until ordenes_ changes.
    QString ultimoTexto_;
    QHash<QString, Orden>::iterator ultimaOrden_;
    // nullptr: the shape does not translate apart from its values.
    QHash<QString, std::shared_ptr<const tsql::FormaTraducida>> formas_;
};

// The translation of a batch as one text, its steps one a line: what a fuzzer or a reader checks. Raises as
// TraduceLote does.
QString TraduceTSql(const QString& texto);

// The statements of a batch without control flow, each rewritten for SQLite, in order; a batch with IF,
// DECLARE or variables is refused. Kept for callers that run statements themselves.
QStringList AdaptaTSql(const QString& texto);

// Session state the steps of a batch read and change: SET XACT_ABORT, SET NOCOUNT (no rows counted).
struct SesionTSql {
    bool xactAbort = false;
    bool nocount = false;
    QString identidadExplicita;  // the table SET IDENTITY_INSERT ON names
    QStringList sinControl;      // tables under NOCHECK CONSTRAINT, in lower case
    // What INSERT needs of a table (its IDENTITY column, its columns and the types of those whose values are
    // converted), read once until the schema changes.
    struct Tabla {
        bool existe = false;
        QString identidad;
        QStringList columnas;
        QStringList tipos;  // "money", "decimal(10,2)", "datetime"; empty for a column of another type
    };
    QHash<QString, Tabla> tablas;
    QString ultimaTabla;  // the last one asked for, and what was read of it
    Tabla datosUltimaTabla;
    // How an INSERT with parameters converts its values, by its text, read with the tables; the last one found
    // apart, as the system sends the same INSERT row after row.
    QHash<QString, std::shared_ptr<const tsql::ConversionDeInsercion>> conversiones;
    QString ultimaInsercion;
    std::shared_ptr<const tsql::ConversionDeInsercion> ultimaConversion;

    // The schema changed: what was read of it is read again.
    void OlvidaEsquema() {
        tablas.clear();
        ultimaTabla.clear();
        datosUltimaTabla = {};
        conversiones.clear();
        ultimaInsercion.clear();
        ultimaConversion.reset();
    }

    // Another file, or none: what was read of the old one, and its switches, go with it.
    void OlvidaBase() {
        identidadExplicita.clear();
        sinControl.clear();
        OlvidaEsquema();
    }
};

// Runs a translated batch through corre, which runs one SQLite text. As on the server, a statement failing
// with a constraint, truncation or duplicate error lets the rest of the batch run unless XACT_ABORT is on;
// its errors are raised when the batch ends. Any other error ends the batch.
Resultado EjecutaLote(const LoteTSql& lote, SesionTSql& sesion,
                      const std::function<Resultado(const PasoLote&, const QString&)>& corre);

// The server's function names the translator gives their meaning, and those it refuses by name: the two tables
// that must agree with the server's own list.
QStringList FuncionesTraducidas();
QStringList FuncionesNoAdmitidas();

// The refusal of a construct: a provider error no caller keeps silent, "El servidor embebido no admite ...".
ErrorProveedor ErrorNoAdmite(const QString& construccion);

// The table a single-table SELECT reads ("select top 1 * from AUX_ERR with(nolock)" reads AUX_ERR), without
// owner prefix or brackets; empty when the statement reads from a join, a subquery or several tables.
QString TablaBaseDe(const QString& sentencia);
