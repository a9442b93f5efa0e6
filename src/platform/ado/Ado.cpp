// Connection, Recordset and Field over an engine. Record sets hold their whole result (a client-side cursor);
// edits and new rows go back to the base table through the engine when Update is called.
#include "Ado.h"

#include <cmath>

#include "AdaptaTSql.h"
#include "ErrorEjecucion.h"
#include "Literales.h"
#include "MotorOdbc.h"
#include "MotorSqlite.h"
#include "Servidores.h"
#include "Texto.h"

namespace {

// A function-local static, built on first use, holds the test factory; it starts empty, and an
// empty std::function tests false in CreaMotor.
Connection::FabricaMotor& FabricaDePrueba() {
    static Connection::FabricaMotor fabrica;
    return fabrica;
}

// These are the Source values attached to errors raised by each class of this layer.
const QString kOrigenConexion = QStringLiteral("ADODB.Connection");
const QString kOrigenRecordset = QStringLiteral("ADODB.Recordset");
const QString kOrigenField = QStringLiteral("ADODB.Field");
const QString kOrigenCommand = QStringLiteral("ADODB.Command");

// Number raised with kTextoNoActualizable when a value is set or a row added on a read-only record
// set.
constexpr long kNoActualizable = 3251;
const QString kTextoNoActualizable = QStringLiteral(
    "El conjunto de registros actual no admite actualizaciones. Puede ser una limitación del proveedor o del tipo "
    "de bloqueo seleccionado.");

// The test factory wins when set; otherwise an ODBC destination gets MotorOdbc and any other
// destination gets MotorSqlite. The engine is only built here, not opened.
std::unique_ptr<Motor> CreaMotor(const QString& cadena) {
    if (FabricaDePrueba()) return FabricaDePrueba()(cadena);
    if (ResuelveDestino(cadena).motor == Destino::Motor::Odbc) return std::make_unique<MotorOdbc>();
    return std::make_unique<MotorSqlite>();
}

}  // namespace

// ---- Connection ----

Connection::Connection() = default;
// A closed connection has no engine, so only an open one is closed on destruction.
Connection::~Connection() {
    if (motor_) motor_->Cierra();
}

// Passing an empty factory makes CreaMotor resolve engines by connection string again.
void Connection::FijaFabricaDePrueba(FabricaMotor fabrica) {
    FabricaDePrueba() = std::move(fabrica);
}

// conjuntosDelFallo_ is cleared first, so it only describes the latest call. Errors is not cleared
// here; callers that want a fresh collection clear it beforehand. Exceptions other than ErrorMotor
// pass through untouched.
template <typename F>
auto Connection::Protegido(F&& f) -> decltype(f()) {
    conjuntosDelFallo_.clear();
    try {
        return f();
    } catch (const ErrorMotor& e) {
        conjuntosDelFallo_ = e.conjuntos;
        for (const ErrorProveedor& mensaje : e.mensajes) errores_.Add(mensaje);
        for (const ErrorProveedor& error : e.errores) errores_.Add(error);
        // With no provider errors, the engine's number is used, or ErrorNoEspecificado when it is
        // 0.
        if (e.errores.isEmpty()) Lanza(e.numero ? e.numero : Err::ErrorNoEspecificado, {}, kOrigenConexion);
        const ErrorProveedor& primero = e.errores.front();
        // A non-zero engine number overrides the first error's number, but the description and
        // source still come from that first error. Example: numero 0 and first error 208 raises
        // 208.
        Lanza(e.numero ? e.numero : primero.Number, primero.Description, primero.Source);
    }
}

// The trailing options argument is ignored. A non-empty user and password are appended to the
// string. For example, "Data Source=x" with user "u" becomes "Data Source=x;User ID=u".
void Connection::Open(const QString& connectionString, const QString& userId, const QString& password, long) {
    if (motor_) Lanza(Err::ObjetoAbierto, {}, kOrigenConexion);
    errores_.Clear();
    QString cadena = connectionString;
    if (!userId.isEmpty()) cadena += QStringLiteral(";User ID=") + userId;
    if (!password.isEmpty()) cadena += QStringLiteral(";Password=") + password;
    std::unique_ptr<Motor> motor = Protegido([&] { return CreaMotor(cadena); });
    // The timeout is set before Abre so it also governs the open itself.
    Protegido([&] {
        motor->FijaTiempoEspera(tiempoEspera_);
        motor->Abre(cadena);
    });
    // motor_ is only assigned once Abre succeeds. A failed open therefore leaves the connection
    // closed, and the local engine is destroyed.
    motor_ = std::move(motor);
    cadena_ = cadena;
}

void Connection::Close() {
    if (!motor_) Lanza(Err::ObjetoCerrado, {}, kOrigenConexion);
    // The string stays as the connection last reported it, so that it can be opened again.
    cadena_ = motor_->CadenaInforme();
    // motor_ is emptied before Cierra runs, so the connection reads as closed even if Cierra
    // raises.
    std::unique_ptr<Motor> motor = std::move(motor_);
    motor->Cierra();
}

long Connection::State() const {
    return motor_ ? ado::adStateOpen : ado::adStateClosed;
}

// Shared by Execute, Command and Recordset. Any of them on a closed connection raises
// ConexionInutilizable.
Motor& Connection::motor() {
    if (!motor_) Lanza(Err::ConexionInutilizable, {}, kOrigenConexion);
    return *motor_;
}

// motor() is checked before Errors is cleared, so a call on a closed connection keeps the previous
// collection. The options argument is ignored.
void Connection::Execute(const QString& sql, long* recordsAffected, long, Recordset* resultado) {
    Motor& m = motor();
    errores_.Clear();
    Entrega(Protegido([&] { return m.Ejecuta(sql); }), sql, recordsAffected, resultado);
}

// Provider messages reach Errors even when the call succeeds. Rows are loaded only when the caller
// passed a record set and the result has rows. The base table comes from the statement text, so
// Update can later write back to it.
void Connection::Entrega(Resultado r, const QString& sql, long* recordsAffected, Recordset* resultado) {
    for (const ErrorProveedor& mensaje : r.mensajes) errores_.Add(mensaje);
    if (recordsAffected) *recordsAffected = r.afectados;
    if (resultado && r.tieneFilas) {
        const QString tabla = TablaBaseDe(sql);
        resultado->Carga(std::move(r), this, tabla, ado::adOpenForwardOnly, ado::adLockReadOnly);
    }
}

// The schema result is loaded read-only with no base table, even when it holds no rows.
void Connection::OpenSchema(long schema, const QList<Variant>& restricciones, Recordset& resultado) {
    Motor& m = motor();
    errores_.Clear();
    Resultado r = Protegido([&] { return m.Esquema(schema, restricciones); });
    resultado.Carga(std::move(r), this, {}, ado::adOpenStatic, ado::adLockReadOnly);
}

// The three transaction calls only delegate to the engine and do not clear Errors first.
void Connection::BeginTrans() {
    Motor& m = motor();
    Protegido([&] { m.IniciaTransaccion(); });
}
void Connection::CommitTrans() {
    Motor& m = motor();
    Protegido([&] { m.ConfirmaTransaccion(); });
}
void Connection::RollbackTrans() {
    Motor& m = motor();
    Protegido([&] { m.DeshaceTransaccion(); });
}

// The value is kept while the connection is closed and is applied by the next Open.
void Connection::SetCommandTimeout(long segundos) {
    tiempoEspera_ = segundos;
    if (motor_) motor_->FijaTiempoEspera(segundos);
}

QString Connection::DefaultDatabase() const {
    return motor_ ? motor_->BaseDeDatos() : QString();
}

void Connection::SetDefaultDatabase(const QString& nombre) {
    Motor& m = motor();
    errores_.Clear();
    Protegido([&] { m.FijaBaseDeDatos(nombre); });
}

// While open, this reports the engine's view of the string; after Close, the copy saved then.
QString Connection::ConnectionString() const {
    return motor_ ? motor_->CadenaInforme() : cadena_;
}

// ---- Command ----

void Command::SetCommandText(const QString& texto) {
    texto_ = texto;
    // Marks are recomputed on every text change, so Execute always counts them against the current
    // text.
    marcas_ = MarcasDeParametros(texto);
}

// Checks run in this order: connection, clearing Errors, value count, then finiteness. For
// example, "SELECT ? + ?" has two marks, so one value raises FaltanValores and three raise
// ArgumentosIncorrectos.
void Command::Execute(long* recordsAffected, const QList<Variant>& parameters, Recordset* resultado) {
    if (!conexion_) Lanza(Err::ConexionInutilizable, {}, kOrigenCommand);
    Motor& m = conexion_->motor();
    conexion_->errores_.Clear();
    if (parameters.size() < marcas_.size()) Lanza(Err::FaltanValores, {}, kOrigenCommand);
    if (parameters.size() > marcas_.size()) Lanza(Err::ArgumentosIncorrectos, {}, kOrigenCommand);
    // No column of the server holds an infinity or a NaN.
    for (const Variant& v : parameters)
        if ((v.Tipo() == TipoVariant::Double || v.Tipo() == TipoVariant::Single) && !std::isfinite(v.ADouble()))
            Lanza(Err::ArgumentosIncorrectos, {}, kOrigenCommand);
    Resultado r = conexion_->Protegido([&] {
        // An empty optional means the engine does not bind values. The values are then written
        // into the text as literals, and the statement is run as plain SQL.
        std::optional<Resultado> ligado = m.EjecutaConValores(texto_, marcas_, parameters);
        return ligado ? std::move(*ligado) : m.Ejecuta(EscribeParametros(texto_, marcas_, parameters));
    });
    // The command text is handed on as the statement, so any rows returned get its base table.
    conexion_->Entrega(std::move(r), texto_, recordsAffected, resultado);
}

// ---- Field ----

QString Field::Name() const {
    // The field metadata readers do not check that the record set is open. The index was
    // range-checked when Fields built this Field.
    return rs_->datos_.columnas[indice_].nombre;
}
int Field::Type() const {
    return rs_->datos_.columnas[indice_].tipo;
}
long Field::DefinedSize() const {
    return rs_->datos_.columnas[indice_].tamano;
}

int Field::NumericScale() const {
    const int escala = rs_->datos_.columnas[indice_].escala;
    // A negative scale means it is unknown, so -1 reads as 255 while 2 reads as 2.
    return escala < 0 ? 255 : escala;
}

Variant Field::Value() const {
    rs_->ExigeAbierto();
    // While a row is being added or edited, the pending value is read instead. An unassigned,
    // Empty slot reads as Null.
    if (rs_->modoEdicion_ != ado::adEditNone) {
        const Variant& v = rs_->pendiente_[indice_];
        return v.EsEmpty() ? Variant::Null() : v;
    }
    // Outside an edit, reading at BOF or EOF raises BofEof.
    rs_->ExigeFilaActual();
    return rs_->datos_.filas[rs_->posicion_][indice_];
}

void Field::SetValue(const Variant& valor) {
    rs_->ExigeAbierto();
    if (rs_->tipoBloqueo_ == ado::adLockReadOnly) Lanza(kNoActualizable, kTextoNoActualizable, kOrigenField);
    // The first assignment copies the current row into pendiente_, so columns left untouched keep
    // their values. Nothing reaches the engine until Update.
    if (rs_->modoEdicion_ == ado::adEditNone) {
        // Assigning to the current row starts its edit.
        rs_->ExigeFilaActual();
        rs_->pendiente_ = rs_->datos_.filas[rs_->posicion_];
        rs_->modoEdicion_ = ado::adEditInProgress;
    }
    rs_->pendiente_[indice_] = valor;
}

// ---- Recordset ----

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::ExigeAbierto() const {
    if (estado_ != ado::adStateOpen) Lanza(Err::ObjetoCerrado, {}, kOrigenRecordset);
}

void Recordset::ExigeFilaActual() const {
    ExigeAbierto();
    // Valid positions run from 0 to size()-1. Both -1 and size() raise BofEof.
    if (posicion_ < 0 || posicion_ >= datos_.filas.size()) Lanza(Err::BofEof, {}, kOrigenRecordset);
}

void Recordset::Open(const QString& source, Connection& conexion, long cursorType, long lockType, long options) {
    if (estado_ == ado::adStateOpen) Lanza(Err::ObjetoAbierto, {}, kOrigenRecordset);
    Motor& m = conexion.motor();
    // With a table option, a source such as "Clientes" becomes "SELECT * FROM Clientes".
    const QString sql = (options == ado::adCmdTable || options == ado::adCmdTableDirect)
                            ? QStringLiteral("SELECT * FROM ") + source
                            : source;
    conexion.errores_.Clear();
    Resultado r = conexion.Protegido([&] { return m.Ejecuta(sql); });
    // A statement that returns no rows leaves the record set closed, as the provider does.
    if (!r.tieneFilas) return;
    Carga(std::move(r), &conexion, {}, cursorType, lockType);
    // Set after Carga, which clears fuente_. Update later derives the base table from it.
    fuente_ = sql;
}

void Recordset::Carga(Resultado resultado, Connection* conexion, const QString& tablaBase, long cursorType,
                      long lockType) {
    // Resetting the position to 0 makes an empty result read as both BOF and EOF, because Bof and
    // Eof test isEmpty. Any pending edit is discarded.
    datos_ = std::move(resultado);
    conexion_ = conexion;
    tablaBase_ = tablaBase;
    fuente_.clear();
    // A client-side cursor is always static, whatever was asked.
    tipoCursor_ = conexion && conexion->CursorLocation() == ado::adUseClient ? ado::adOpenStatic : cursorType;
    tipoBloqueo_ = lockType;
    estado_ = ado::adStateOpen;
    posicion_ = 0;
    modoEdicion_ = ado::adEditNone;
    pendiente_.clear();
}

void Recordset::Close() {
    ExigeAbierto();
    // An edit in progress must be saved or cancelled first.
    if (modoEdicion_ != ado::adEditNone) Lanza(Err::OperacionNoPermitida, {}, kOrigenRecordset);
    estado_ = ado::adStateClosed;
    datos_ = {};
    conexion_ = nullptr;
    posicion_ = 0;
}

long Recordset::State() const {
    return estado_;
}

bool Recordset::Bof() const {
    ExigeAbierto();
    // Position -1 is reached only when MovePrevious runs from row 0.
    return datos_.filas.isEmpty() || posicion_ < 0;
}

bool Recordset::Eof() const {
    ExigeAbierto();
    return datos_.filas.isEmpty() || posicion_ >= datos_.filas.size();
}

void Recordset::MoveFirst() {
    ExigeAbierto();
    // A pending edit or new row is written first. If that write fails, the position does not move.
    if (modoEdicion_ != ado::adEditNone) Update();
    if (datos_.filas.isEmpty()) Lanza(Err::BofEof, {}, kOrigenRecordset);
    posicion_ = 0;
}

void Recordset::MoveLast() {
    ExigeAbierto();
    if (modoEdicion_ != ado::adEditNone) Update();
    if (datos_.filas.isEmpty()) Lanza(Err::BofEof, {}, kOrigenRecordset);
    posicion_ = datos_.filas.size() - 1;
}

void Recordset::MoveNext() {
    // Eof also checks that the set is open. Moving forward from the last row puts the position at
    // size(), which is EOF.
    if (Eof()) Lanza(Err::BofEof, {}, kOrigenRecordset);
    if (modoEdicion_ != ado::adEditNone) Update();
    ++posicion_;
}

void Recordset::MovePrevious() {
    if (Bof()) Lanza(Err::BofEof, {}, kOrigenRecordset);
    if (modoEdicion_ != ado::adEditNone) Update();
    --posicion_;
}

long Recordset::RecordCount() const {
    ExigeAbierto();
    // A forward-only cursor reports -1 even though every row is held. Connections with a client
    // cursor location load static cursors, so those report the real count.
    if (tipoCursor_ == ado::adOpenForwardOnly) return -1;
    return static_cast<long>(datos_.filas.size());
}

QList<QList<Variant>> Recordset::GetRows() {
    ExigeFilaActual();
    // Example: with 5 rows at position 3, rows 3 and 4 are returned and the position becomes 5
    // (EOF).
    QList<QList<Variant>> filas = datos_.filas.mid(posicion_);
    posicion_ = datos_.filas.size();
    return filas;
}

long Recordset::FieldCount() const {
    ExigeAbierto();
    return static_cast<long>(datos_.columnas.size());
}

Field Recordset::Fields(int indice) {
    ExigeAbierto();
    if (indice < 0 || indice >= datos_.columnas.size()) Lanza(Err::ElementoNoEncontrado, {}, kOrigenRecordset);
    return Field(this, indice);
}

Field Recordset::Fields(const QString& nombre) {
    ExigeAbierto();
    for (int i = 0; i < datos_.columnas.size(); ++i)
        if (IgualesTexto(datos_.columnas[i].nombre, nombre)) return Field(this, i);
    Lanza(Err::ElementoNoEncontrado, {}, kOrigenRecordset);
}

void Recordset::AddNew() {
    ExigeAbierto();
    if (tipoBloqueo_ == ado::adLockReadOnly) Lanza(kNoActualizable, kTextoNoActualizable, kOrigenRecordset);
    // A pending edit is written before the new row starts. The position stays put until Update
    // appends the row.
    if (modoEdicion_ != ado::adEditNone) Update();
    // One default value per column; Value and Update treat an Empty slot as unassigned.
    pendiente_ = QList<Variant>(datos_.columnas.size());
    modoEdicion_ = ado::adEditAdd;
}

void Recordset::Update() {
    ExigeAbierto();
    // Calling Update with nothing pending does nothing, so the Move methods can call it freely.
    if (modoEdicion_ == ado::adEditNone) return;
    if (!conexion_) Lanza(Err::ConexionInutilizable, {}, kOrigenRecordset);
    // The base table is derived from the source statement on the first write and cached for later
    // ones.
    if (tablaBase_.isEmpty()) tablaBase_ = TablaBaseDe(fuente_);
    if (tablaBase_.isEmpty())
        Lanza(Err::ErrorNoEspecificado,
              QStringLiteral("Insufficient base table information for updating or refreshing."), kOrigenRecordset);
    Motor& m = conexion_->motor();
    const bool nueva = modoEdicion_ == ado::adEditAdd;
    // A new row has no original. An edited row passes its stored values so the engine can locate
    // and compare the row.
    const QList<Variant> original = nueva ? QList<Variant>() : datos_.filas[posicion_];
    conexion_->errores_.Clear();
    // The cached rows change only after GrabaFila succeeds. On failure the edit stays pending.
    conexion_->Protegido([&] { m.GrabaFila(tablaBase_, datos_.columnas, original, pendiente_); });
    // The written row becomes the current one; unassigned columns of a new row read as Null.
    QList<Variant> fila = pendiente_;
    // Example: a new three-column row with only column 1 set to 7 is stored as [Null, 7, Null],
    // and the position moves to it.
    for (int i = 0; i < fila.size(); ++i)
        if (fila[i].EsEmpty()) fila[i] = nueva ? Variant::Null() : original[i];
    if (nueva) {
        datos_.filas.push_back(fila);
        posicion_ = datos_.filas.size() - 1;
    } else {
        datos_.filas[posicion_] = fila;
    }
    modoEdicion_ = ado::adEditNone;
    pendiente_.clear();
}

void Recordset::CancelUpdate() {
    ExigeAbierto();
    // The cached rows are untouched, so a cancelled AddNew leaves the position where it was.
    modoEdicion_ = ado::adEditNone;
    pendiente_.clear();
}

long Recordset::EditMode() const {
    ExigeAbierto();
    return modoEdicion_;
}

QList<Columna> ColumnasDelEsquema(long tipo) {
    // Text columns are declared as adVarWChar of size 128, and integer columns as adInteger of
    // size 4.
    auto texto = [](const char* n) { return Columna{QString::fromLatin1(n), ado::adVarWChar, 128, {}, {}, false}; };
    auto entero = [](const char* n) { return Columna{QString::fromLatin1(n), ado::adInteger, 4, {}, {}, false}; };
    if (tipo == ado::adSchemaTables)
        return {texto("TABLE_CATALOG"), texto("TABLE_SCHEMA"), texto("TABLE_NAME"), texto("TABLE_TYPE")};
    if (tipo == ado::adSchemaColumns)
        return {texto("TABLE_CATALOG"),
                texto("TABLE_SCHEMA"),
                texto("TABLE_NAME"),
                texto("COLUMN_NAME"),
                entero("ORDINAL_POSITION"),
                texto("COLUMN_DEFAULT"),
                Columna{QStringLiteral("IS_NULLABLE"), ado::adBoolean, 2, {}, {}, false},
                entero("DATA_TYPE"),
                entero("CHARACTER_MAXIMUM_LENGTH")};
    // Any other schema type has no declared columns.
    return {};
}
