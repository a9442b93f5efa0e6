// Connections, record sets, fields and provider errors, as the system's database code uses them over ADO.
// A Connection resolves its connection string to an engine (Motor): embedded SQLite, ODBC, or the scripted
// engine of the tests. A provider failure fills the connection's Errors collection and raises the run-time
// error with the provider's number; the error rules of the database object read both.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "Motor.h"
#include "Variant.h"

class Errors {
  public:
    long Count() const { return static_cast<long>(lista_.size()); }
    const ErrorProveedor& Item(long i) const { return lista_.at(i); }
    void Clear() { lista_.clear(); }
    void Add(const ErrorProveedor& e) { lista_.push_back(e); }

  private:
    QList<ErrorProveedor> lista_;
};

// The columns of a schema rowset, as every engine reports them: tables (adSchemaTables) or columns
// (adSchemaColumns); empty for any other.
QList<Columna> ColumnasDelEsquema(long tipo);

class Recordset;

class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Open(const QString& connectionString, const QString& userId = {}, const QString& password = {},
              long options = -1);
    void Close();  // closing a closed connection raises 3704
    long State() const;

    // Runs a statement; recordsAffected receives the provider's count. A statement that returns rows hands them
    // to resultado when one is given.
    void Execute(const QString& sql, long* recordsAffected = nullptr, long options = -1,
                 Recordset* resultado = nullptr);
    void OpenSchema(long schema, const QList<Variant>& restricciones, Recordset& resultado);

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    Errors& errors() { return errores_; }  // the Errors collection
    // The row sets a batch gave before it failed, in order, its messages and errors placed among them
    // (ErrorProveedor's lugar): what the server's tool prints of a failed batch.
    const std::vector<Resultado>& ConjuntosDelFallo() const { return conjuntosDelFallo_; }
    long CommandTimeout() const { return tiempoEspera_; }
    void SetCommandTimeout(long segundos);
    long CursorLocation() const { return ubicacionCursor_; }
    void SetCursorLocation(long ubicacion) { ubicacionCursor_ = ubicacion; }
    long IsolationLevel() const { return aislamiento_; }
    void SetIsolationLevel(long nivel) { aislamiento_ = nivel; }
    QString DefaultDatabase() const;
    void SetDefaultDatabase(const QString& nombre);
    QString ConnectionString() const;

    // The engine behind an open connection (for record sets of this layer).
    Motor& motor();

    // Tests: every connection opened from now on gets its engine from this factory (nullptr restores the
    // resolution by connection string).
    using FabricaMotor = std::function<std::unique_ptr<Motor>(const QString& cadena)>;
    static void FijaFabricaDePrueba(FabricaMotor fabrica);

  private:
    friend class Recordset;
    friend class Command;
    // Hands a result to the caller: its messages to Errors, its count, its rows to resultado.
    void Entrega(Resultado r, const QString& sql, long* recordsAffected, Recordset* resultado);
    // Runs an engine call; an ErrorMotor fills the collection and becomes the run-time error.
    template <typename F>
    auto Protegido(F&& f) -> decltype(f());

    std::unique_ptr<Motor> motor_;
    QString cadena_;
    Errors errores_;
    std::vector<Resultado> conjuntosDelFallo_;
    long tiempoEspera_ = 30;
    long ubicacionCursor_ = ado::adUseServer;
    long aislamiento_ = ado::adXactReadCommitted;
};

// A statement run again and again with other values: its text marks each value with "?" (outside literals, quoted
// names and comments), and Execute takes the values in order. The embedded engine translates the text once and
// keeps its prepared statement for every run; another engine gets the values written in as literals.
class Command {
  public:
    Connection* ActiveConnection() const { return conexion_; }
    void SetActiveConnection(Connection* conexion) { conexion_ = conexion; }
    QString CommandText() const { return texto_; }
    void SetCommandText(const QString& texto);
    // Too few values raise the provider's -2147217904, too many 3001. A statement that returns rows hands them to
    // resultado when one is given.
    void Execute(long* recordsAffected = nullptr, const QList<Variant>& parameters = {},
                 Recordset* resultado = nullptr);

  private:
    Connection* conexion_ = nullptr;
    QString texto_;
    QList<qsizetype> marcas_;  // where the text's "?" stand
};

class Field {
  public:
    QString Name() const;
    int Type() const;
    long DefinedSize() const;
    // The decimals of an exact decimal whose scale is known; 255 for another field, as ADO gives it.
    int NumericScale() const;
    Variant Value() const;
    void SetValue(const Variant& valor);  // only on an updatable record set, else 3251

  private:
    friend class Recordset;
    Field(Recordset* rs, int indice) : rs_(rs), indice_(indice) {}
    Recordset* rs_;
    int indice_;
};

class Recordset {
  public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void Open(const QString& source, Connection& conexion, long cursorType = ado::adOpenForwardOnly,
              long lockType = ado::adLockReadOnly, long options = -1);
    void Close();  // closing a closed record set raises 3704
    long State() const;

    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    long RecordCount() const;  // -1 on a forward-only cursor, as ADO reports it
    // The remaining rows from the current one, as rows of values (the platform's GetRows is column-major;
    // this returns them row by row).
    QList<QList<Variant>> GetRows();

    long FieldCount() const;
    Field Fields(int indice);             // 3265 when out of range
    Field Fields(const QString& nombre);  // by name, ignoring case; 3265 when absent
    Variant Valor(const QString& nombre) { return Fields(nombre).Value(); }

    void AddNew();
    void Update();  // writes the pending row to the base table
    void CancelUpdate();
    long EditMode() const;
    long CursorType() const { return tipoCursor_; }
    long LockType() const { return tipoBloqueo_; }

    // Fills the record set from a result already in hand (Execute, OpenSchema, the tests).
    void Carga(Resultado resultado, Connection* conexion, const QString& tablaBase, long cursorType, long lockType);

    // The row sets the batch gave before this one, its last, in order.
    const std::vector<Resultado>& ConjuntosAnteriores() const { return datos_.anteriores; }

  private:
    friend class Field;
    void ExigeAbierto() const;
    void ExigeFilaActual() const;

    Connection* conexion_ = nullptr;
    Resultado datos_;
    QString tablaBase_;
    QString fuente_;  // the statement read, whose base table is found when a row is first written
    long estado_ = ado::adStateClosed;
    long tipoCursor_ = ado::adOpenForwardOnly;
    long tipoBloqueo_ = ado::adLockReadOnly;
    long posicion_ = 0;  // 0-based row; -1 before the first (BOF), size() after the last (EOF)
    long modoEdicion_ = ado::adEditNone;
    QList<Variant> pendiente_;  // the row being added or edited
};
