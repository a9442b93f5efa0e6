// The engine under a connection: what it answers (a result's columns and rows) and how it fails (the provider
// errors it raises). Both the record-set layer and the T-SQL translator's batch runner speak in these terms.
#pragma once

#include <QList>
#include <QString>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "Variant.h"

// ADO constants the system passes.
namespace ado {
constexpr long adStateClosed = 0;
constexpr long adStateOpen = 1;
constexpr long adOpenForwardOnly = 0;
constexpr long adOpenKeyset = 1;
constexpr long adOpenDynamic = 2;
constexpr long adOpenStatic = 3;
constexpr long adLockReadOnly = 1;
constexpr long adLockPessimistic = 2;
constexpr long adLockOptimistic = 3;
constexpr long adUseServer = 2;
constexpr long adUseClient = 3;
constexpr long adXactReadUncommitted = 256;
constexpr long adXactReadCommitted = 4096;
constexpr long adSchemaColumns = 4;
constexpr long adSchemaTables = 20;
constexpr long adEditNone = 0;
constexpr long adEditInProgress = 1;
constexpr long adEditAdd = 2;
constexpr long adCmdText = 1;
constexpr long adCmdTable = 2;
constexpr long adCmdTableDirect = 512;
// Field types (DataTypeEnum).
constexpr int adSmallInt = 2;
constexpr int adInteger = 3;
constexpr int adSingle = 4;
constexpr int adDouble = 5;
constexpr int adCurrency = 6;
constexpr int adDate = 7;
constexpr int adBoolean = 11;
constexpr int adTinyInt = 16;
constexpr int adUnsignedTinyInt = 17;
constexpr int adGUID = 72;
constexpr int adBinary = 128;
constexpr int adDBDate = 133;
constexpr int adBigInt = 20;
constexpr int adNumeric = 131;
constexpr int adDBTimeStamp = 135;
constexpr int adChar = 129;
constexpr int adWChar = 130;
constexpr int adVarChar = 200;
constexpr int adLongVarChar = 201;
constexpr int adVarWChar = 202;
constexpr int adLongVarWChar = 203;
constexpr int adVarBinary = 204;
constexpr int adLongVarBinary = 205;
}  // namespace ado
// One error of the provider's collection.
struct ErrorProveedor {
    long Number = 0;  // the provider's HRESULT, e.g. -2147217873
    QString Description;
    QString Source;
    QString SQLState;
    long NativeError = 0;  // the engine's own number, as SQL Server gives it: 2627, 547, 8152...
    // Where a batch's message or error came among all the batch gave (row sets, messages, errors), from 0: the
    // order the server's tool prints them in.
    qsizetype lugar = 0;
    int linea = 0;  // the line of the batch its statement starts on, when the engine knows it; else 0
};

// A column of a result as the engine describes it.
struct Columna {
    QString nombre;
    int tipo = ado::adVarWChar;  // ADO type code
    long tamano = 0;             // DefinedSize
    QString tablaBase;           // the table the column comes from, when known
    QString columnaBase;
    bool clave = false;  // part of the base table's primary key
    int escala = -1;     // NumericScale of an exact decimal whose scale is known, else -1
};

// A whole result: its columns and rows.
struct Resultado {
    QList<Columna> columnas;
    QList<QList<Variant>> filas;
    long afectados = -1;      // rows affected, for statements that change data
    bool tieneFilas = false;  // the statement returned a row set (possibly empty)
    // The informational messages the batch sent, in order: PRINT's (native 0) and RAISERROR's up to severity 10
    // (native 50000), with SQL state 01000, as the server's provider puts them in the Errors collection.
    QList<ErrorProveedor> mensajes;
    // The result sets the batch gave before this one, its last, in order: what the server's tool prints too.
    std::vector<Resultado> anteriores;
};

// An engine behind a connection. Every failure raises ErrorMotor.
class Motor {
  public:
    virtual ~Motor() = default;
    virtual void Abre(const QString& cadena) = 0;
    virtual void Cierra() = 0;
    // Runs one text (one statement or a batch) and returns the last result.
    virtual Resultado Ejecuta(const QString& sql) = 0;
    // Runs a text whose "?" (at marcas) take the values in order, when the engine binds values itself; nullopt
    // when it does not, and the caller writes them into the text.
    virtual std::optional<Resultado> EjecutaConValores(const QString& sql, const QList<qsizetype>& marcas,
                                                       const QList<Variant>& valores) {
        static_cast<void>(sql), static_cast<void>(marcas), static_cast<void>(valores);
        return std::nullopt;
    }
    virtual void IniciaTransaccion() = 0;
    virtual void ConfirmaTransaccion() = 0;
    virtual void DeshaceTransaccion() = 0;
    // Schema rowsets: tables (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE) and columns
    // (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE, ...).
    virtual Resultado Esquema(long tipo, const QList<Variant>& restricciones) = 0;
    // Writes one row of a record set back to its base table: an insert when original is empty.
    virtual void GrabaFila(const QString& tabla, const QList<Columna>& columnas, const QList<Variant>& original,
                           const QList<Variant>& nueva) = 0;
    virtual void FijaBaseDeDatos(const QString& nombre) = 0;
    virtual QString BaseDeDatos() const = 0;
    virtual void FijaTiempoEspera(long segundos) = 0;
    virtual QString CadenaInforme() const = 0;  // the connection string as the connection reports it
};

// A failure of an engine, carrying the provider errors to put in the collection (the first decides the number).
class ErrorMotor : public std::exception {
  public:
    explicit ErrorMotor(QList<ErrorProveedor> errores, long numero = 0) : errores(std::move(errores)), numero(numero) {}
    QList<ErrorProveedor> errores;
    long numero;  // the run-time error raised, when not the first provider error's (3709 for a lost link)
    // The informational messages the batch sent before it failed (PRINT's), which go in the collection first.
    QList<ErrorProveedor> mensajes;
    // The row sets the batch gave before it failed, in order: a failed statement does not end a batch.
    std::vector<Resultado> conjuntos;
    const char* what() const noexcept override { return "ErrorMotor"; }
};
