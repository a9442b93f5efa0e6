// The embedded SQLite engine: opening a server's database, running adapted batches statement by statement with
// their prepared statements kept for reuse, reading results into rows of Variants, schema rowsets from the
// catalogue, and writing record-set rows back to their table.
#include "MotorSqlite.h"

#include <sqlite3.h>
#include <strings.h>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "AdaptaTSql.h"
#include "ErrorEjecucion.h"
#include "ErroresSqlite.h"
#include "Esquema.h"
#include "ExtensionSql.h"
#include "FilaUbicada.h"
#include "Literales.h"
#include "Texto.h"
#include "Tipos.h"

namespace {

struct TipoDeclarado {
    const char* nombre;
    int tipo;
    long tamano;  // when the declaration gives no length
};

// SQL Server's column types as ADO reports them.
const TipoDeclarado kTipos[] = {
    {"varchar", ado::adVarChar, 8000},
    {"nvarchar", ado::adVarWChar, 4000},
    {"char", ado::adChar, 1},
    {"nchar", ado::adWChar, 1},
    {"text", ado::adLongVarChar, 2147483647},
    {"ntext", ado::adLongVarWChar, 1073741823},
    {"int", ado::adInteger, 4},
    {"integer", ado::adInteger, 4},
    {"smallint", ado::adSmallInt, 2},
    {"tinyint", ado::adUnsignedTinyInt, 1},
    {"bigint", ado::adBigInt, 8},
    {"bit", ado::adBoolean, 2},
    {"boolean", ado::adBoolean, 2},
    {"datetime", ado::adDBTimeStamp, 16},
    {"smalldatetime", ado::adDBTimeStamp, 16},
    {"datetime2", ado::adDBTimeStamp, 16},
    {"date", ado::adDBDate, 6},
    {"money", ado::adCurrency, 8},
    {"smallmoney", ado::adCurrency, 8},
    {"float", ado::adDouble, 8},
    {"double", ado::adDouble, 8},
    {"real", ado::adSingle, 4},
    {"decimal", ado::adNumeric, 19},
    {"numeric", ado::adNumeric, 19},
    {"uniqueidentifier", ado::adGUID, 16},
    {"varbinary", ado::adVarBinary, 8000},
    {"image", ado::adLongVarBinary, 2147483647},
};

bool EsFechaAdo(int tipo) {
    return tipo == ado::adDBTimeStamp || tipo == ado::adDate || tipo == ado::adDBDate;
}

template <typename C>
int Digitos(const C* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned c = static_cast<unsigned>(p[i]);
        if (c < '0' || c > '9') return -1;
        v = v * 10 + static_cast<int>(c - '0');
    }
    return v;
}

// A stored date from its characters, UTF-8 bytes or UTF-16 units alike.
template <typename C>
std::optional<QDateTime> LeeFecha(const C* p, int n) {
    int anio = -1, mes = -1, dia = -1, resto = 0;
    if (n >= 10 && p[4] == '-' && p[7] == '-') {
        anio = Digitos(p, 4), mes = Digitos(p + 5, 2), dia = Digitos(p + 8, 2), resto = 10;
    } else if (n >= 8 && p[2] == '/' && p[5] == '/') {
        dia = Digitos(p, 2), mes = Digitos(p + 3, 2);
        const bool largo = n >= 10 && Digitos(p + 8, 2) >= 0;
        anio = Digitos(p + 6, largo ? 4 : 2), resto = largo ? 10 : 8;
        if (!largo && anio >= 0) anio += anio < 30 ? 2000 : 1900;
    }
    if (anio < 0 || mes < 0 || dia < 0) return std::nullopt;
    int hora = 0, minuto = 0, segundo = 0, milis = 0;
    if (n >= resto + 6 && (p[resto] == ' ' || p[resto] == 'T') && p[resto + 3] == ':') {
        hora = Digitos(p + resto + 1, 2), minuto = Digitos(p + resto + 4, 2);
        if (n >= resto + 9 && p[resto + 6] == ':') segundo = Digitos(p + resto + 7, 2);
        if (n >= resto + 13 && p[resto + 9] == '.') milis = Digitos(p + resto + 10, 3);
    }
    const QDate fecha(anio, mes, dia);
    const QTime hora_(hora, minuto, segundo < 0 ? 0 : segundo, milis < 0 ? 0 : milis);
    if (!fecha.isValid() || !hora_.isValid()) return std::nullopt;
    // The workstation's offset from UTC for that day and hour, looked up once: a local-time QDateTime asks the
    // C library's time zone for each value, which dominated reading a result. The value is the same instant and
    // shows the same date and time.
    static thread_local QHash<qint64, int> desplazamientos;
    const qint64 llave = fecha.toJulianDay() * 24 + hora;
    auto it = desplazamientos.constFind(llave);
    if (it == desplazamientos.constEnd()) {
        const QDateTime local(fecha, QTime(hora, 0));
        if (!local.isValid()) return local;
        if (desplazamientos.size() > 200000) desplazamientos.clear();  // about 23 years of hours
        it = desplazamientos.insert(llave, local.offsetFromUtc());
    }
    return QDateTime(fecha, hora_, Qt::OffsetFromUTC, it.value());
}

}  // namespace

std::optional<QDateTime> LeeFechaGuardada(const QString& t) {
    return LeeFecha(t.utf16(), static_cast<int>(t.size()));
}

namespace {

Variant LeeValor(sqlite3_stmt* st, int i, int tipo) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
            return Variant::Null();
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(st, i);
            switch (tipo) {
                case ado::adBoolean:
                    return Variant(v != 0);
                case ado::adCurrency:
                    return Variant(Moneda::DesdeEscalado(v * 10000));
                case ado::adDouble:
                case ado::adSingle:
                case ado::adNumeric:
                    return Variant(static_cast<double>(v));
                case ado::adSmallInt:
                case ado::adTinyInt:
                case ado::adUnsignedTinyInt:
                    if (v >= SHRT_MIN && v <= SHRT_MAX) return Variant(static_cast<qint16>(v));
                    break;
                default:
                    break;
            }
            if (v >= INT_MIN && v <= INT_MAX) return Variant(static_cast<qint32>(v));
            return Variant(static_cast<double>(v));
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(st, i);
            if (tipo == ado::adCurrency) return Variant(Moneda::DesdeDouble(v));
            return Variant(v);
        }
        default: {
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            const int largo = sqlite3_column_bytes(st, i);
            if (EsFechaAdo(tipo))
                if (auto f = LeeFecha(s, largo)) return Variant(*f);
            return Variant(QString::fromUtf8(s, largo));
        }
    }
}

// Binds a value as the server would store it: bit true as 1, dates in ISO form, currency as its decimal value.
void Enlaza(sqlite3_stmt* st, int i, const Variant& v) {
    switch (v.Tipo()) {
        case TipoVariant::Empty:
        case TipoVariant::Null:
            sqlite3_bind_null(st, i);
            break;
        case TipoVariant::Boolean:
            sqlite3_bind_int(st, i, v.ABooleano() ? 1 : 0);
            break;
        case TipoVariant::Integer:
        case TipoVariant::Long:
            sqlite3_bind_int(st, i, v.ALargo());
            break;
        case TipoVariant::Double:
        case TipoVariant::Single:
        case TipoVariant::Currency:
            sqlite3_bind_double(st, i, v.ADouble());
            break;
        case TipoVariant::Date: {
            const QByteArray t = TextoDeFechaGuardada(v.AFecha()).toLatin1();
            sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.ATexto().toUtf8();
            sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
    }
}

// A literal of the statement's text, bound as SQLite would have read it written.
void Enlaza(sqlite3_stmt* st, int i, const ParametroTSql& p) {
    switch (p.clase) {
        case ParametroTSql::Clase::Entero:
            sqlite3_bind_int64(st, i, p.entero);
            break;
        case ParametroTSql::Clase::Real:
            sqlite3_bind_double(st, i, p.real);
            break;
        case ParametroTSql::Clase::Texto: {
            const QByteArray t = p.texto.toUtf8();
            sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
    }
}

// A new row's value as its column keeps it: converted where it goes into a date, integer or decimal column, which
// has no trigger after INSERT to do it.
QString Marca(sqlite3* db, const QString& tabla, const QString& columna) {
    const char* declarado = nullptr;
    if (sqlite3_table_column_metadata(db, nullptr, tabla.toUtf8().constData(), columna.toUtf8().constData(), &declarado,
                                      nullptr, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !declarado)
        return QStringLiteral("?");
    const QString tipo = tsql::TipoConvertido(QString::fromUtf8(declarado));
    return tipo.isEmpty() ? QStringLiteral("?") : QStringLiteral("tsql_columna(?, '%1')").arg(tipo);
}

// A command's step that its kept statement cannot run, before anything of it ran.
struct SinGuardada {};

// A command's value as the shape takes it: a number or a text bound (a date in the form dates are kept, which
// goes into a date column unconverted), a Null written in.
ValorAparte Aparte(const Variant& v) {
    if (v.EsNull() || v.EsEmpty()) return {};
    return {true, ParametroDe(v)};
}

QString Entrecomilla(const QString& nombre) {
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A restriction of a schema rowset: absent, Null or blank restricts nothing.
bool Cumple(const QList<Variant>& restricciones, int i, const QString& valor) {
    if (i >= restricciones.size()) return true;
    const Variant& r = restricciones[i];
    if (r.EsEmpty() || r.EsNull() || Recorta(r.ATexto()).isEmpty()) return true;
    return IgualesTexto(Recorta(r.ATexto()), valor);
}

// How long a statement waits for another program's lock: the command time-out, at most ten minutes; a time-out
// of 0 (no limit) or below waits those ten minutes, never not at all. Past that the statement fails with the
// server's lock time-out, so a transaction left open by another program never stops this one for good.
constexpr long kEsperaMaxima = 600;
int MilisegundosDeEspera(long segundos) {
    return static_cast<int>((segundos <= 0 || segundos > kEsperaMaxima ? kEsperaMaxima : segundos) * 1000);
}

}  // namespace

void TipoDeDeclaracion(const char* declarado, int& tipo, long& tamano) {
    tipo = 0;
    tamano = 0;
    while (*declarado == ' ') ++declarado;
    size_t largo = 0;
    while (declarado[largo] && declarado[largo] != '(' && declarado[largo] != ' ') ++largo;
    for (const TipoDeclarado& t : kTipos) {
        if (std::strlen(t.nombre) != largo || strncasecmp(declarado, t.nombre, largo) != 0) continue;
        tipo = t.tipo;
        tamano = t.tamano;
        const char* parentesis = std::strchr(declarado + largo, '(');
        const bool conLargo = tipo == ado::adVarChar || tipo == ado::adVarWChar || tipo == ado::adChar ||
                              tipo == ado::adWChar || tipo == ado::adVarBinary;
        if (parentesis && conLargo) {
            char* fin = nullptr;
            const long n = std::strtol(parentesis + 1, &fin, 10);
            if (fin != parentesis + 1) tamano = n;
        }
        return;
    }
}

void TipoDeDeclaracion(const QString& declarado, int& tipo, long& tamano) {
    TipoDeDeclaracion(declarado.toUtf8().constData(), tipo, tamano);
}

// The scale a decimal(p, s) declares, as the extension reads it, 0 for decimal(p); -1 for a type that writes none
// (its values' own decimals are shown then).
int EscalaDeclarada(const QString& declarado) {
    if (!declarado.contains(u'(')) return -1;
    int precision = 0, escala = 0;
    sqlext::PrecisionYEscala(declarado.toUtf8().constData(), precision, escala);
    return escala;
}

MotorSqlite::~MotorSqlite() {
    Cierra();
}

sqlite3* MotorSqlite::AbreArchivo(const QString& archivo, const QString& base) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString mensaje = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        if (destino_.dialecto == Destino::Dialecto::Access)
            throw ErrorMotor({{Err::ErrorNoEspecificado, mensaje, destino_.origen, QStringLiteral("3051"), -1032}});
        throw ErrorMotor({ErrorBaseDesconocida(base, destino_.origen)});
    }
    // Another program's lock is waited for from the first read on, the catalogue's included.
    sqlite3_busy_timeout(db, MilisegundosDeEspera(tiempoEspera_));
    // A file that is not a database is refused here, not at its first statement: its header, then its catalogue.
    // A catalogue that stays locked, or that cannot be reached, is that failure, not a damaged file.
    QFile archivoBase(archivo);
    QByteArray cabecera;
    if (archivoBase.open(QIODevice::ReadOnly)) cabecera = archivoBase.read(16);
    int lectura = SQLITE_NOTADB;
    if (cabecera.isEmpty() || cabecera == QByteArray("SQLite format 3", 16))
        lectura = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff;
    if (lectura != SQLITE_OK && lectura != SQLITE_NOTADB && lectura != SQLITE_CORRUPT) {
        const QString mensaje = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw ErrorMotor(ErroresDeSqlite(lectura, mensaje, destino_.origen));
    }
    if (lectura != SQLITE_OK) {
        sqlite3_close(db);
        if (destino_.dialecto == Destino::Dialecto::Access)
            throw ErrorMotor(
                {{Err::ErrorNoEspecificado, QStringLiteral("Unrecognized database format '%1'.").arg(archivo),
                  destino_.origen, QStringLiteral("3343"), -1206}});
        throw ErrorMotor({{Err::ErrorNoEspecificado,
                           QStringLiteral("The header for file '%1' is not a valid database file header. The "
                                          "FILE SIZE property is incorrect.")
                               .arg(archivo),
                           destino_.origen, QStringLiteral("42000"), 5172}});
    }
    RegistraExtensionSql(db);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    // The write-ahead log lets one program read while another writes: the window's reads and the night close's
    // writes go on at once. The mode stays with the file. Switching needs the file to itself, so while another
    // program holds it the switch is left to a later open instead of being waited for.
    sqlite3_busy_timeout(db, 0);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, MilisegundosDeEspera(tiempoEspera_));
    return db;
}

void MotorSqlite::Abre(const QString& cadena) {
    destino_ = ResuelveDestino(cadena);
    // A Jet file: it must exist; nothing is created.
    if (destino_.dialecto == Destino::Dialecto::Access) {
        if (!QFileInfo(destino_.archivo).isFile())
            throw ErrorMotor(
                {{Err::ErrorNoEspecificado, QStringLiteral("Could not find file '%1'.").arg(destino_.archivo),
                  destino_.origen, QStringLiteral("3024"), -1811}});
        db_ = AbreArchivo(destino_.archivo, destino_.archivo);
        base_ = destino_.archivo;
        return;
    }
    // The server is its folder.
    if (!QFileInfo(destino_.carpeta).isDir())
        throw ErrorMotor(
            {{Err::ErrorNoEspecificado,
              QStringLiteral("[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied."),
              destino_.origen, QStringLiteral("08001"), 17}});
    // No database named: the server's empty master.
    if (Recorta(destino_.base).isEmpty()) {
        sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        RegistraExtensionSql(db_);
        base_ = QStringLiteral("master");
        return;
    }
    FijaBaseDeDatos(destino_.base);
}

void MotorSqlite::FijaBaseDeDatos(const QString& nombre) {
    const QString base = Recorta(nombre);
    if (db_ && IgualesTexto(base, base_)) return;
    if (destino_.dialecto == Destino::Dialecto::Access) return;  // a Jet file is its only database
    // The server's database names ignore letter case, as the file system here does not.
    QString archivo;
    const QStringList archivos = QDir(destino_.carpeta).entryList({QStringLiteral("*.db")}, QDir::Files);
    for (const QString& a : archivos)
        if (IgualesTexto(a, base + QStringLiteral(".db"))) archivo = QDir(destino_.carpeta).filePath(a);
    if (archivo.isEmpty()) throw ErrorMotor({ErrorBaseDesconocida(base, destino_.origen)});
    sqlite3* nuevo = AbreArchivo(archivo, base);
    Cierra();
    db_ = nuevo;
    base_ = base;
}

void MotorSqlite::SueltaGuardadas() {
    for (sqlite3_stmt* st : std::as_const(guardadas_)) sqlite3_finalize(st);
    guardadas_.clear();
    ultimaGuardada_.clear();
    ultimoGuardado_ = nullptr;
    columnasGuardadas_.clear();  // a statement made later may have a finalized one's address
    sqlite3_finalize(version_);
    version_ = nullptr;
}

// Another program may have changed the schema since this one read it (a table made again with other types): what
// the runner read of it is read again. Asked outside a transaction only: inside one, asking would take the read
// lock early, and the transaction's first write could then not wait for another program's.
void MotorSqlite::RevisaEsquema() {
    if (!sqlite3_get_autocommit(db_)) return;
    if (!version_ && sqlite3_prepare_v3(db_, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &version_,
                                        nullptr) != SQLITE_OK)
        return;
    const int version = sqlite3_step(version_) == SQLITE_ROW ? sqlite3_column_int(version_, 0) : versionLeida_;
    sqlite3_reset(version_);
    if (version == versionLeida_) return;
    versionLeida_ = version;
    sesion_.OlvidaEsquema();
    // A statement that reads a table checks the schema it was prepared with, and SQLite reads it anew.
    sqlite3_exec(db_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
}

void MotorSqlite::Cierra() {
    claves_.clear();
    sesion_.OlvidaBase();
    SueltaGuardadas();
    versionLeida_ = -1;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void MotorSqlite::Falla(int rc) {
    throw ErrorMotor(ErroresDeSqlite(rc & 0xff, QString::fromUtf8(sqlite3_errmsg(db_)), destino_.origen));
}

// A refused commit (a lock not granted within the wait, a deferred constraint) leaves SQLite's transaction open,
// holding its locks against every other program for as long as this one runs: it is undone, as the server undoes
// a transaction whose commit fails, and the refusal raised.
void MotorSqlite::DeshaceTrasFallo(int rc) {
    const QString mensaje = QString::fromUtf8(sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw ErrorMotor(ErroresDeSqlite(rc & 0xff, mensaje, destino_.origen));
}

sqlite3_stmt* MotorSqlite::Prepara(const QString& sentencia) {
    const QByteArray texto = sentencia.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db_, texto.constData(), static_cast<int>(texto.size()), &st, nullptr);
    if (rc != SQLITE_OK) Falla(rc);
    return st;  // nullptr for a text of comments only
}

// The kept statement of a text with parameters, prepared on its first use; nullptr when SQLite does not take
// it so (a parameter where its grammar wants a constant): the text with its literals is run instead.
sqlite3_stmt* MotorSqlite::Guardada(const QString& sentencia) {
    if (ultimoGuardado_ && sentencia == ultimaGuardada_) return ultimoGuardado_;
    if (sqlite3_stmt* st = guardadas_.value(sentencia)) {
        ultimaGuardada_ = sentencia, ultimoGuardado_ = st;
        return st;
    }
    const QByteArray texto = sentencia.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, texto.constData(), static_cast<int>(texto.size()), SQLITE_PREPARE_PERSISTENT, &st,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    if (!st) return nullptr;
    // Only the literals' parameters ?n, n its place (a place no step of the batch uses has no name).
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const char* nombre = sqlite3_bind_parameter_name(st, i);
        if (nombre && (nombre[0] != '?' || std::atoi(nombre + 1) != i)) {
            sqlite3_finalize(st);
            return nullptr;
        }
    }
    if (guardadas_.size() >= 256) SueltaGuardadas();
    guardadas_.insert(sentencia, st);
    ultimaGuardada_ = sentencia, ultimoGuardado_ = st;
    return st;
}

// An expression column's type as the server reports it: COUNT int, SUM of a money column money, CONVERT its
// type; the declared type of the column an aggregate reads is found in the statement's tables.
void MotorSqlite::TipoDeExpresion(const PasoLote& paso, int i, Columna& c) {
    const TipoColumna& tipo = paso.tiposColumnas[i];
    if (tipo.origen == TipoColumna::Origen::Motor) return;
    if (tipo.origen == TipoColumna::Origen::Escrito) {
        TipoDeDeclaracion(tipo.nombre, c.tipo, c.tamano);
        if (c.tipo == ado::adNumeric) c.escala = EscalaDeclarada(tipo.nombre);
        return;
    }
    const bool promedio = tipo.origen == TipoColumna::Origen::PromedioDeColumna;
    const QByteArray columna = tipo.nombre.toUtf8();
    for (const QString& tabla : paso.tablas) {
        const char* declarado = nullptr;
        if (sqlite3_table_column_metadata(db_, nullptr, tabla.toUtf8().constData(), columna.constData(), &declarado,
                                          nullptr, nullptr, nullptr, nullptr) == SQLITE_OK &&
            declarado) {
            const QString nombre = QString::fromUtf8(declarado).section(u'(', 0, 0).trimmed();
            const bool corto = nombre.compare(QLatin1String("smallint"), Qt::CaseInsensitive) == 0 ||
                               nombre.compare(QLatin1String("tinyint"), Qt::CaseInsensitive) == 0;
            TipoDeDeclaracion(promedio && corto ? QStringLiteral("int") : QString::fromUtf8(declarado), c.tipo,
                              c.tamano);
            // The server's AVG of decimal(p, s) keeps at least six decimals.
            if (c.tipo == ado::adNumeric) {
                c.escala = EscalaDeclarada(QString::fromUtf8(declarado));
                if (promedio) c.escala = std::max(c.escala, 6);
            }
            return;
        }
    }
}

bool MotorSqlite::EsClave(const QString& tabla, const QString& columna) {
    const QString llave = tabla + QLatin1Char('.') + columna;
    auto it = claves_.find(llave);
    if (it != claves_.end()) return it.value();
    int clave = 0;
    sqlite3_table_column_metadata(db_, nullptr, tabla.toUtf8().constData(), columna.toUtf8().constData(), nullptr,
                                  nullptr, nullptr, &clave, nullptr);
    claves_.insert(llave, clave != 0);
    return clave != 0;
}

// The columns of a prepared statement's result, as the layer reports them; an expression whose type the
// statement does not say has type 0 until its first value.
QList<Columna> MotorSqlite::Columnas(sqlite3_stmt* st, const PasoLote* paso) {
    const int columnas = sqlite3_column_count(st);
    QList<Columna> resultado;
    resultado.reserve(columnas);
    const char* tablaAnterior = nullptr;
    QString tablaBase;
    for (int i = 0; i < columnas; ++i) {
        Columna c;
        const char* nombre = sqlite3_column_name(st, i);
        c.nombre = QString::fromUtf8(nombre);
        if (const char* decl = sqlite3_column_decltype(st, i)) {
            TipoDeDeclaracion(decl, c.tipo, c.tamano);
            if (c.tipo == ado::adNumeric) c.escala = EscalaDeclarada(QString::fromUtf8(decl));
        } else {
            // An expression whose type the statement does not say takes it from its first value.
            c.tipo = 0;
            if (paso && paso->tiposColumnas.size() == columnas) TipoDeExpresion(*paso, i, c);
        }
        if (const char* tabla = sqlite3_column_table_name(st, i)) {
            // One text for the table of every column, the name again when the column is not renamed.
            if (!tablaAnterior || std::strcmp(tabla, tablaAnterior) != 0) tablaBase = QString::fromUtf8(tabla);
            tablaAnterior = tabla;
            c.tablaBase = tablaBase;
            const char* origen = sqlite3_column_origin_name(st, i);
            c.columnaBase = std::strcmp(origen, nombre) == 0 ? c.nombre : QString::fromUtf8(origen);
        }
        resultado.push_back(std::move(c));
    }
    return resultado;
}

// Steps a prepared statement to its end: its rows when it has columns, else the rows it changed. The step it
// runs for names the types of its expression columns.
Resultado MotorSqlite::Corre(sqlite3_stmt* st, const PasoLote* paso, bool guardada) {
    // A kept statement is reset for its next use, which binds every value again; any other is finalized.
    auto suelta = [st, guardada] {
        if (!guardada) {
            sqlite3_finalize(st);
            return;
        }
        sqlite3_reset(st);
    };
    Resultado r;
    const int columnas = sqlite3_column_count(st);
    r.tieneFilas = columnas > 0;
    std::vector<int> tipos(static_cast<size_t>(columnas));
    const int preparaciones = guardada ? sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
    if (!guardada) {
        r.columnas = Columnas(st, paso);
    } else {
        // The columns a kept statement gives stay until SQLite prepares it anew, for a change of the schema.
        auto it = columnasGuardadas_.find(st);
        if (it == columnasGuardadas_.end() || it->preparaciones != preparaciones)
            it = columnasGuardadas_.insert(st, {preparaciones, Columnas(st, paso)});
        r.columnas = it->columnas;
    }
    for (int i = 0; i < columnas; ++i) tipos[i] = r.columnas[i].tipo;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QList<Variant> fila;
        fila.reserve(columnas);
        for (int i = 0; i < columnas; ++i) {
            if (tipos[i] == 0) {
                // An expression: its first value decides the type the column reports.
                const int clase = sqlite3_column_type(st, i);
                const sqlite3_int64 entero = clase == SQLITE_INTEGER ? sqlite3_column_int64(st, i) : 0;
                tipos[i] = clase == SQLITE_INTEGER
                               ? (entero >= INT_MIN && entero <= INT_MAX ? ado::adInteger : ado::adBigInt)
                           : clase == SQLITE_FLOAT ? ado::adDouble
                           : clase == SQLITE_NULL  ? 0
                                                   : ado::adVarWChar;
                if (tipos[i] != 0) {
                    r.columnas[i].tipo = tipos[i];
                    r.columnas[i].tamano = tipos[i] == ado::adVarWChar ? 4000 : 8;
                }
            }
            fila.push_back(LeeValor(st, i, tipos[i]));
        }
        r.filas.push_back(std::move(fila));
    }
    // Prepared anew as it ran: another program changed the schema, and what the runner read of the tables is old.
    if (guardada && sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0) != preparaciones) sesion_.OlvidaEsquema();
    if (rc != SQLITE_DONE) {
        const QString mensaje = QString::fromUtf8(sqlite3_errmsg(db_));
        suelta();
        throw ErrorMotor(ErroresDeSqlite(rc & 0xff, mensaje, destino_.origen));
    }
    for (int i = 0; i < columnas; ++i) {
        Columna& c = r.columnas[i];
        if (c.tipo == 0) c.tipo = ado::adVarWChar, c.tamano = 4000;
    }
    if (!r.tieneFilas) r.afectados = sqlite3_stmt_readonly(st) || (paso && !paso->cuenta) ? -1 : sqlite3_changes(db_);
    suelta();
    return r;
}

Resultado MotorSqlite::Ejecuta(const QString& sql) {
    // The translation is kept by the text's shape: the system sends the same statements with other values.
    auto traduce = [this, &sql](bool guardada) {
        try {
            return guardada ? traducciones_.Traduce(sql) : TraduceLote(sql);
        } catch (ErrorMotor& e) {
            for (ErrorProveedor& error : e.errores)
                if (error.Source.isEmpty()) error.Source = destino_.origen;
            throw;
        }
    };
    try {
        return CorreLote(traduce(true));
    } catch (const SinGuardada&) {
        return CorreLote(traduce(false));  // nothing ran: the text translated with its literals runs instead
    }
}

std::optional<Resultado> MotorSqlite::EjecutaConValores(const QString& sql, const QList<qsizetype>& marcas,
                                                        const QList<Variant>& valores) {
    std::vector<ValorAparte> aparte;
    aparte.reserve(static_cast<size_t>(valores.size()));
    for (const Variant& v : valores) aparte.push_back(Aparte(v));
    std::optional<LoteTSql> lote =
        traducciones_.TraduceConValores(sql, marcas, aparte, [&valores](size_t i) { return LiteralTSql(valores[i]); });
    if (!lote) return std::nullopt;
    try {
        return CorreLote(*lote);
    } catch (const SinGuardada&) {
        return std::nullopt;  // nothing ran: the text with its literals runs instead
    }
}

Resultado MotorSqlite::CorreLote(const LoteTSql& lote) {
    RevisaEsquema();
    return EjecutaLote(lote, sesion_, [this, &lote](const PasoLote& paso, const QString& sentencia) {
        // The kept statement serves while the runner sends the step as translated (an INSERT without a column
        // list into an IDENTITY table comes completed with its columns, and runs as text).
        if (!paso.sqlParametros.isEmpty() && sentencia == paso.sql)
            if (sqlite3_stmt* st = Guardada(paso.sqlParametros);
                st && static_cast<size_t>(sqlite3_bind_parameter_count(st)) <= lote.parametros.size()) {
                const int n = sqlite3_bind_parameter_count(st);
                for (int i = 0; i < n; ++i) Enlaza(st, i + 1, lote.parametros[static_cast<size_t>(i)]);
                return Corre(st, &paso, true);
            }
        // The step of a marked batch, or the runner's copy of it with its values converted.
        if (lote.marcado && !paso.sqlParametros.isEmpty()) throw SinGuardada{};
        sqlite3_stmt* st = Prepara(sentencia);
        if (!st) return Resultado{};
        if (sentencia == u"COMMIT") {
            const int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) DeshaceTrasFallo(rc);
            return Resultado{};
        }
        Resultado r = Corre(st, &paso);
        if (paso.definicion) claves_.clear();
        return r;
    });
}

void MotorSqlite::IniciaTransaccion() {
    RevisaEsquema();
    if (const int rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr); rc != SQLITE_OK) Falla(rc);
}
void MotorSqlite::ConfirmaTransaccion() {
    if (const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) DeshaceTrasFallo(rc);
}
void MotorSqlite::DeshaceTransaccion() {
    if (const int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); rc != SQLITE_OK) Falla(rc);
}

void MotorSqlite::FijaTiempoEspera(long segundos) {
    tiempoEspera_ = segundos;
    if (db_) sqlite3_busy_timeout(db_, MilisegundosDeEspera(segundos));
}

Resultado MotorSqlite::Esquema(long tipo, const QList<Variant>& restricciones) {
    Resultado r;
    r.tieneFilas = true;
    const QString esquema = QStringLiteral("dbo");
    // Tables and views of the catalogue, the catalogue itself as a system table.
    QList<std::pair<QString, QString>> tablas{{QStringLiteral("sqlite_master"), QStringLiteral("SYSTEM TABLE")}};
    Resultado lista =
        Ejecuta(QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name"));
    for (const auto& f : lista.filas) {
        const QString nombre = f[0].ATexto();
        // The layer's own tables (tsql_tipos, the alias types) are the system's, as SQLite's are.
        const bool sistema = nombre.startsWith(QStringLiteral("sqlite_")) || nombre.startsWith(QStringLiteral("tsql_"));
        const QString clase = sistema                    ? QStringLiteral("SYSTEM TABLE")
                              : f[1].ATexto() == u"view" ? QStringLiteral("VIEW")
                                                         : QStringLiteral("TABLE");
        tablas.push_back({nombre, clase});
    }
    if (tipo == ado::adSchemaTables) {
        r.columnas = ColumnasDelEsquema(ado::adSchemaTables);
        for (const auto& [nombre, clase] : tablas)
            if (Cumple(restricciones, 0, base_) && Cumple(restricciones, 1, esquema) &&
                Cumple(restricciones, 2, nombre) && Cumple(restricciones, 3, clase))
                r.filas.push_back({Variant(base_), Variant(esquema), Variant(nombre), Variant(clase)});
        return r;
    }
    if (tipo != ado::adSchemaColumns)
        throw ErrorMotor({{-2147217839,
                           QStringLiteral("Object or data matching the name, range, or selection criteria was not "
                                          "found within the scope of this operation."),
                           destino_.origen, QString(), 0}});
    r.columnas = ColumnasDelEsquema(ado::adSchemaColumns);
    if (!Cumple(restricciones, 0, base_) || !Cumple(restricciones, 1, esquema)) return r;
    for (const auto& [nombre, clase] : tablas) {
        if (!Cumple(restricciones, 2, nombre) || nombre == u"sqlite_master") continue;
        Resultado info = Ejecuta(QStringLiteral("PRAGMA table_info(") + Entrecomilla(nombre) + QLatin1Char(')'));
        for (const auto& f : info.filas) {
            // cid, name, type, notnull, dflt_value, pk
            const QString columna = f[1].ATexto();
            if (!Cumple(restricciones, 3, columna)) continue;
            int tipoAdo = 0;
            long tamano = 0;
            TipoDeDeclaracion(f[2].ATexto(), tipoAdo, tamano);
            if (tipoAdo == 0) tipoAdo = ado::adVarWChar;
            const bool conLargo = tipoAdo == ado::adVarChar || tipoAdo == ado::adVarWChar || tipoAdo == ado::adChar ||
                                  tipoAdo == ado::adWChar || tipoAdo == ado::adLongVarChar;
            r.filas.push_back({Variant(base_), Variant(esquema), Variant(nombre), Variant(columna),
                               Variant(static_cast<qint32>(f[0].ALargo() + 1)), f[4],
                               Variant(f[3].ALargo() == 0 && f[5].ALargo() == 0), Variant(static_cast<qint32>(tipoAdo)),
                               conLargo ? Variant(static_cast<qint32>(tamano)) : Variant::Null()});
        }
    }
    return r;
}

void MotorSqlite::GrabaFila(const QString& tabla, const QList<Columna>& descritas, const QList<Variant>& original,
                            const QList<Variant>& nueva) {
    QList<Columna> columnas = descritas;
    for (Columna& c : columnas)
        if (!c.tablaBase.isEmpty()) c.clave = EsClave(c.tablaBase, c.columnaBase);
    auto nombre = [&](int i) {
        return Entrecomilla(columnas[i].columnaBase.isEmpty() ? columnas[i].nombre : columnas[i].columnaBase);
    };
    QList<int> cambiadas;
    for (int i = 0; i < columnas.size(); ++i)
        if (!nueva[i].EsEmpty() && (original.isEmpty() || !(nueva[i] == original[i]))) cambiadas.push_back(i);

    QString sql;
    QList<Variant> valores, claves;
    QStringList condiciones;
    if (original.isEmpty()) {
        // A new row: the assigned columns, the rest left to their defaults.
        if (cambiadas.isEmpty()) {
            sql = QStringLiteral("INSERT INTO ") + Entrecomilla(tabla) + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList nombres, marcas;
            for (int i : cambiadas) {
                const QString& base = columnas[i].columnaBase.isEmpty() ? columnas[i].nombre : columnas[i].columnaBase;
                nombres << nombre(i), marcas << Marca(db_, tabla, base), valores << nueva[i];
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Entrecomilla(tabla), nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        }
    } else {
        // An edited row: that one row, found by its key, or by all its values when the result has no key. A text
        // is compared as it is, not under the column's collation, which takes 'abc' for 'ABC'; a date as a date,
        // whatever form the file keeps it in.
        if (cambiadas.isEmpty()) return;
        QStringList asignaciones;
        for (int i : cambiadas) asignaciones << nombre(i) + QStringLiteral(" = ?"), valores << nueva[i];
        bool conClave = false;
        for (const Columna& c : columnas) conClave = conClave || c.clave;
        for (int i = 0; i < columnas.size(); ++i) {
            if (conClave && !columnas[i].clave) continue;
            if (columnas[i].tablaBase.isEmpty() && !conClave) continue;
            const TipoVariant tipo = original[i].Tipo();
            condiciones << nombre(i) + (tipo == TipoVariant::String ? QStringLiteral(" IS ? COLLATE BINARY")
                                        : tipo == TipoVariant::Date ? QStringLiteral(" IS ? COLLATE SQLSERVER")
                                                                    : QStringLiteral(" IS ?"));
            claves << original[i];
        }
        if (condiciones.isEmpty()) throw ErrorDeFilaUbicada(2, destino_.origen);
        valores += claves + claves;
        sql = ActualizacionDeUnaFila(Entrecomilla(tabla), asignaciones, condiciones);
    }
    sqlite3_stmt* st = Prepara(sql);
    for (int i = 0; i < valores.size(); ++i) Enlaza(st, i + 1, valores[i]);
    Corre(st);
    if (original.isEmpty() || sqlite3_changes(db_) == 1) return;
    // Nothing changed: the old values are counted to tell a row gone or changed from one that is not alone.
    sqlite3_stmt* cuenta = Prepara(CuentaDeFilasUbicadas(Entrecomilla(tabla), condiciones));
    for (int i = 0; i < claves.size(); ++i) Enlaza(cuenta, i + 1, claves[i]);
    throw ErrorDeFilaUbicada(Corre(cuenta).filas.value(0).value(0).ALargo(), destino_.origen);
}
