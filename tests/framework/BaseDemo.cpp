// The demo server of the framework tests.
#include "BaseDemo.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "DB_Dll.h"
#include "ErrorEjecucion.h"
#include "ExtensionSql.h"
#include "GuionSql.h"
#include "Sesion.h"

namespace {

sqlite3* Abre(const QString& archivo) {
    sqlite3* db = nullptr;
    if (sqlite3_open(archivo.toUtf8().constData(), &db) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << archivo.toStdString();
    RegistraExtensionSql(db);
    return db;
}

void EjecutaEn(const QString& archivo, const QString& sql) {
    sqlite3* db = Abre(archivo);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << error;
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

// A demo database as the run script makes it: an empty file of the server, its T-SQL script run batch by batch
// through the layer, with the loader PavenkoSql uses (whose own tests run it as a process).
void CreaBase(const QString& archivo, const QString& base, const QString& guion) {
    QFile vacio(archivo);
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly)) << archivo.toStdString();
    vacio.close();
    QFile f(QStringLiteral(PAVENKO_DEMO_DIR "/") + guion);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << guion.toStdString();
    Connection cn;
    try {
        cn.Open(QStringLiteral("Provider=SQLOLEDB;Server=DEMOSRV;Database=") + base + QStringLiteral(";"));
        CargaGuion(cn, DecodificaGuion(f.readAll()));
    } catch (const ErrorEjecucion& e) {
        FAIL() << guion.toStdString() << ": " << e.Description().toStdString();
    }
}

}  // namespace

void ConBaseDemo::SetUp() {
    ConEntorno::SetUp();
    QDir(Carpeta()).mkpath(QStringLiteral("datos"));
    QFile ini(Ruta(QStringLiteral("Servidores.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DEMOSRV]\r\nMotor=sqlite\r\nCarpeta=datos\r\n");
    ini.close();
    CreaBase(ArchivoBase(QStringLiteral("DEMO")), QStringLiteral("DEMO"), QStringLiteral("empresa.sql"));
    CreaBase(ArchivoBase(QStringLiteral("TK_ESTADISTICAS")), QStringLiteral("TK_ESTADISTICAS"),
             QStringLiteral("estadisticas.sql"));
    sesion().Reinicia();
    FijaTerminacion([this] { ++terminaciones; });
}

void ConBaseDemo::TearDown() {
    sesion().Reinicia();
    FijaTerminacion({});
    ConEntorno::TearDown();
}

QString ConBaseDemo::ParametrosDemo(const QString& usuario) {
    return QStringLiteral("@Server=DEMOSRV; @DbName=DEMO; @Usuario=") + usuario +
           QStringLiteral("; @Password=demo; @UsuarioLogeado=") + usuario + QStringLiteral("; @Caja=3;veld@");
}

void ConBaseDemo::Conecta(const QString& usuario) {
    DB_Dll& db = sesion().gDB();
    db.gServidor = QStringLiteral("DEMOSRV");
    db.gDBName = QStringLiteral("DEMO");
    db.gUsuario = usuario;
    db.gUserPassWord = QStringLiteral("demo");
    db.OpenServerADODB(false, 3, QString(), true, true);
    ASSERT_TRUE(db.gOpenFlag);
    ASSERT_EQ(db.gCnn.State(), ado::adStateOpen);
    sesion().gUsuarioLogeado = usuario;
}

QList<QStringList> ConBaseDemo::Filas(const QString& base, const QString& sql) const {
    QList<QStringList> filas;
    sqlite3* db = Abre(ArchivoBase(base));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fila;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            filas << fila;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return filas;
}

void ConBaseDemo::Ejecuta(const QString& base, const QString& sql) const {
    EjecutaEn(ArchivoBase(base), sql);
}
