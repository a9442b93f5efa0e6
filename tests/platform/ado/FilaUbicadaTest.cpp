// An edited row of a table without a key is written back to that row only: found by its exact values, and
// refused with nothing changed when its values cannot tell it from another row. On a PostgreSQL server through its
// ODBC driver, on the embedded server, and on the same file through the SQLite ODBC driver.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "BaseDePrueba.h"
#include "ErrorEjecucion.h"
#include "ServidorPostgres.h"

namespace {

class FilaUbicada : public ConBaseDePrueba {
  protected:
    static void SetUpTestSuite() {
        servidor = new ServidorPostgres;
        servidor->Crea();
    }
    static void TearDownTestSuite() {
        delete servidor;
        servidor = nullptr;
    }
    void SetUp() override {
        ConBaseDePrueba::SetUp();
        ASSERT_TRUE(servidor->Error().isEmpty()) << servidor->Error().toStdString();
        AgregaServidorOdbc();
        QFile ini(Ruta(QStringLiteral("Servidores.ini")));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(("[PGSRV]\r\nMotor=odbc\r\nCadena=" + servidor->CadenaOdbc() + "\r\n").toUtf8());
    }
    static QString CadenaDe(const QString& nombre) {
        const bool postgres = nombre == QStringLiteral("PGSRV");
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=") + nombre + QStringLiteral(";Database =") +
               (postgres ? QStringLiteral("PRUEBA;UId=pavenko") : QStringLiteral("DEMO;UId=sa")) +
               QStringLiteral(";Pwd=x;");
    }
    // The table made on the server itself, outside the layer under test.
    void CreaTabla(const QString& nombre, const QString& columnas, const QString& filas) {
        const QString sql = QStringLiteral("DROP TABLE IF EXISTS EDITADA; CREATE TABLE EDITADA (") + columnas +
                            QStringLiteral("); INSERT INTO EDITADA VALUES ") + filas + QLatin1Char(';');
        if (nombre == QStringLiteral("PGSRV"))
            ASSERT_TRUE(servidor->Psql(sql)) << servidor->Error().toStdString();
        else
            Directo(sql);
    }
    // Every row's NOMBRE, in the order of their characters.
    QString Quedan() {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT NOMBRE FROM EDITADA"), cn, ado::adOpenStatic);
        QStringList nombres;
        for (; !rs.Eof(); rs.MoveNext()) nombres << rs.Fields(0).Value().ATexto();
        std::sort(nombres.begin(), nombres.end());
        return nombres.join(u'|');
    }

    static ServidorPostgres* servidor;
};
ServidorPostgres* FilaUbicada::servidor = nullptr;

const std::string kDemasiadas =
    "Key column information is insufficient or incorrect. Too many rows were affected by update.";

TEST_F(FilaUbicada, SoloEsaFilaCambiaONingunaCambia) {
    struct Caso {
        const char* servidor;  // PGSRV, the embedded SRV01, or ODBCSRV: SRV01's files through the SQLite driver
        const char* columnas;
        const char* filas;
        const char* editada;  // the NOMBRE of the row edited to "nuevo"
        bool rechazada;
        const char* quedan;
    };
    const Caso casos[] = {
        // Two equal rows: editing one would change both.
        {"PGSRV", "NOMBRE varchar(20), IMPORTE numeric(19,4)", "('uno', 1), ('uno', 1)", "uno", true, "uno|uno"},
        {"SRV01", "NOMBRE varchar(20) COLLATE SQLSERVER, IMPORTE money", "('uno', 1), ('uno', 1)", "uno", true,
         "uno|uno"},
        {"ODBCSRV", "NOMBRE varchar(20) COLLATE SQLSERVER, IMPORTE money", "('uno', 1), ('uno', 1)", "uno", true,
         "uno|uno"},
        // Only a long text: a server cannot compare it, so nothing tells one row from another; SQLite can.
        {"PGSRV", "NOMBRE text", "('uno'), ('dos')", "uno", true, "dos|uno"},
        {"SRV01", "NOMBRE text COLLATE SQLSERVER", "('uno'), ('dos')", "uno", false, "dos|nuevo"},
        // Rows that differ only in letter case, under a collation that ignores it.
        {"PGSRV", "NOMBRE varchar(20)", "('abc'), ('ABC')", "ABC", false, "abc|nuevo"},
        {"SRV01", "NOMBRE varchar(20) COLLATE SQLSERVER", "('abc'), ('ABC')", "ABC", false, "abc|nuevo"},
        {"ODBCSRV", "NOMBRE varchar(20) COLLATE SQLSERVER", "('abc'), ('ABC')", "ABC", false, "abc|nuevo"},
        // A date and an amount beside the text, found by their values whatever form the file keeps them in.
        {"PGSRV", "NOMBRE varchar(20), ALTA timestamp(3), P numeric(19,4)", "('uno', '2026-03-01 08:15:00', 1.5)",
         "uno", false, "nuevo"},
        {"SRV01", "NOMBRE varchar(20), ALTA datetime, P money", "('uno', '2026-03-01 08:15:00', 1.5)", "uno", false,
         "nuevo"},
        {"ODBCSRV", "NOMBRE varchar(20), ALTA datetime, P money", "('uno', '2026-03-01 08:15:00', 1.5)", "uno", false,
         "nuevo"},
    };
    for (const Caso& c : casos) {
        const QString nombre = QString::fromLatin1(c.servidor);
        const std::string cual = std::string(c.servidor) + " " + c.columnas + " " + c.filas;
        CreaTabla(nombre, QString::fromUtf8(c.columnas), QString::fromUtf8(c.filas));
        cn.Open(CadenaDe(nombre));
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM EDITADA"), cn, ado::adOpenDynamic, ado::adLockOptimistic);
        while (!rs.Eof() && rs.Valor(QStringLiteral("NOMBRE")).ATexto() != QString::fromUtf8(c.editada)) rs.MoveNext();
        ASSERT_FALSE(rs.Eof()) << cual;
        rs.Fields(QStringLiteral("NOMBRE")).SetValue(QStringLiteral("nuevo"));
        try {
            rs.Update();
            EXPECT_FALSE(c.rechazada) << cual;
        } catch (const ErrorEjecucion& e) {
            EXPECT_TRUE(c.rechazada) << cual << ": " << e.Description().toStdString();
            EXPECT_EQ(e.Number(), Err::ErrorNoEspecificado) << cual;
            EXPECT_EQ(e.Description().toStdString(), kDemasiadas) << cual;
            rs.CancelUpdate();
        }
        rs.Close();
        EXPECT_EQ(Quedan().toStdString(), c.quedan) << cual;
        cn.Close();
    }
}

}  // namespace
