// PavenkoSql as a database administrator runs it: the built program copied into a program folder with an embedded
// server, a script as SQL Server's management tool writes it loaded batch by batch, what it prints, its exit code,
// and the figures the loaded database gives through the layer.
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QThread>

#include "Ado.h"
#include "BloqueoAjeno.h"
#include "Soporte.h"

namespace {

struct Corrida {
    int codigo = -1;
    QString salida;
};

class PavenkoSql : public ConEntorno {
  protected:
    void SetUp() override {
        ConEntorno::SetUp();
        // The program and the extension it loads into a SQLite file behind ODBC, side by side as installed.
        ASSERT_TRUE(QFile::copy(QStringLiteral(PAVENKO_SQL), Ruta("PavenkoSql")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PAVENKO_SQLEXT), Ruta("libpavenko_sqlext.so")));
        QDir(Carpeta()).mkpath(QStringLiteral("datos"));
        Escribe("Servidores.ini", "[TIENDASRV]\r\nMotor=sqlite\r\nCarpeta=datos\r\n");
        Escribe("datos/TIENDA.db", {});
    }
    void Escribe(const QString& nombre, const QByteArray& bytes) {
        QFile f(Ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Corrida Ejecuta(const QStringList& argumentos, const QString& servidor = QStringLiteral("TiendaSrv")) {
        QProcess p;
        p.setWorkingDirectory(Carpeta());
        p.start(Ruta("PavenkoSql"), QStringList{"-S", servidor, "-d", "tienda"} + argumentos);
        Corrida c;
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "PavenkoSql did not end normally: " << p.readAllStandardError().toStdString();
            return c;
        }
        c.codigo = p.exitCode();
        c.salida = QString::fromUtf8(p.readAllStandardOutput());
        return c;
    }
    // One value through the layer, as the programs read it.
    Variant Valor(const QString& sql) {
        Connection cn;
        cn.Open(QStringLiteral("Provider=SQLOLEDB;Server=TIENDASRV;Database=TIENDA;"));
        Recordset rs;
        rs.Open(sql, cn);
        return rs.Fields(0).Value();
    }
};

// As "Generate Scripts" writes it, with a failing batch, a batch run twice and a procedure the server embedded
// in the program does not take.
const char* const kGuion = R"(SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
CREATE TABLE [dbo].[Clientes](
	[Codigo] [varchar](10) NOT NULL,
	[Nombre] [nvarchar](40) NULL,
	[Limite] [money] NOT NULL,
 CONSTRAINT [PK_Clientes] PRIMARY KEY ([Codigo])
)
GO
CREATE TABLE [dbo].[Visitas](
	[Id] [int] IDENTITY(1,1) NOT NULL PRIMARY KEY,
	[Cliente] [varchar](10) NOT NULL REFERENCES [dbo].[Clientes] ([Codigo]),
	[Fecha] [datetime] NULL
)
GO
INSERT [dbo].[Clientes] ([Codigo], [Nombre], [Limite]) VALUES (N'C1', N'Peña', 100.5)
INSERT [dbo].[Clientes] ([Codigo], [Nombre], [Limite]) VALUES (N'C2', NULL, 20)
GO
CREATE VIEW [dbo].[V_Grandes] AS
SELECT Codigo, Nombre, Limite FROM [dbo].[Clientes] WHERE Limite > 50
GO
INSERT [dbo].[Visitas] ([Cliente], [Fecha]) VALUES (N'C1', '20260102')
 go 2
-- the table misnamed on the batch's fourth line
UPDATE [dbo].[Clientes] SET Limite = 0
  WHERE Codigo IN
    (SELECT Cliente FROM [dbo].[Visita])
GO
CREATE PROCEDURE [dbo].[Saldo] @c varchar(10) AS
BEGIN
	SELECT Limite FROM Clientes WHERE Codigo = @c
END
GO
SELECT Codigo, Nombre, Limite FROM [dbo].[V_Grandes]
GO
)";

TEST_F(PavenkoSql, CargaElGuionLoteALoteYSigueTrasUnLoteFallido) {
    Escribe("tienda.sql", QByteArray(kGuion));
    const Corrida c = Ejecuta({"-i", "tienda.sql"});
    EXPECT_EQ(c.codigo, 0);
    const QString esperado =
        QStringList{
            "",
            "(2 rows affected)",
            "",
            "(1 rows affected)",
            "",
            "(1 rows affected)",
            "Msg 208, Level 16, State 1, Line 4",
            "Invalid object name 'Visita'.",
            "Msg 0, Level 16, State 1, Line 1",
            "El servidor embebido no admite CREATE PROCEDURE.",
            "Codigo     Nombre                                   Limite               ",
            "---------- ---------------------------------------- ---------------------",
            "C1         Peña" + QString(36 + 1 + 13, u' ') + "100.5000",  // Nombre 40 wide, Limite 21 to the right
            "",
            "(1 rows affected)",
            "",
        }
            .join(u'\n');
    EXPECT_EQ(c.salida.toStdString(), esperado.toStdString());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Visitas").ALargo(), 2);
    EXPECT_DOUBLE_EQ(Valor("SELECT SUM(Limite) FROM Clientes").ADouble(), 120.5);
    EXPECT_EQ(Valor("SELECT Nombre FROM V_Grandes").ATexto(), "Peña");
}

// PRINT's message and an informational RAISERROR's are written as the server's tool writes them, the text alone,
// and the script goes on.
TEST_F(PavenkoSql, EscribeLosMensajesDePrint) {
    Escribe("mensajes.sql",
            "DECLARE @n int = 2\r\nPRINT 'Cargando ' + CAST(@n AS varchar(3)) + N' clientes'\r\n"
            "RAISERROR('Aviso %d', 10, 1, 7)\r\nGO\r\nSELECT 1 AS Uno\r\n");
    const Corrida c = Ejecuta({"-i", "mensajes.sql"});
    EXPECT_EQ(c.codigo, 0);
    EXPECT_TRUE(c.salida.startsWith(QStringLiteral("Cargando 2 clientes\nAviso 7\nUno"))) << c.salida.toStdString();
}

TEST_F(PavenkoSql, ConMenosBSeDetieneEnElPrimerLoteFallidoYSaleCon1) {
    Escribe("tienda.sql", QByteArray(kGuion));
    const Corrida c = Ejecuta({"-b", "-i", "tienda.sql"});
    EXPECT_EQ(c.codigo, 1);
    EXPECT_TRUE(c.salida.endsWith("Msg 208, Level 16, State 1, Line 4\nInvalid object name 'Visita'.\n"))
        << c.salida.toStdString();
}

TEST_F(PavenkoSql, LeeElGuionEnCadaCodificacion) {
    ASSERT_EQ(Ejecuta({"-Q", "CREATE TABLE Nombres (Codificacion varchar(20), Nombre nvarchar(20))"}).codigo, 0);
    struct Caso {
        const char* nombre;
        QStringConverter::Encoding codificacion;
        bool marca;
    };
    const Caso casos[] = {
        {"UTF-8", QStringConverter::Utf8, false},
        {"UTF-8 BOM", QStringConverter::Utf8, true},
        {"UTF-16LE BOM", QStringConverter::Utf16LE, true},
        {"UTF-16BE BOM", QStringConverter::Utf16BE, true},
    };
    for (const Caso& caso : casos) {
        const QString guion =
            QStringLiteral("INSERT INTO Nombres VALUES ('%1', N'Peña Ñandú')\r\nGO\r\n").arg(caso.nombre);
        QStringEncoder codifica(caso.codificacion,
                                caso.marca ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        Escribe("guion.sql", codifica.encode(guion));
        EXPECT_EQ(Ejecuta({"-i", "guion.sql"}).codigo, 0) << caso.nombre;
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT Nombre FROM Nombres WHERE Codificacion = '%1'").arg(caso.nombre)).ATexto(),
            "Peña Ñandú")
            << caso.nombre;
    }
}

// While it waits for a database another program holds, the process list shows the password blanked.
TEST_F(PavenkoSql, LaClaveNoQuedaEnLaListaDeProcesos) {
    ASSERT_EQ(Ejecuta({"-Q", "CREATE TABLE Cajas (IdCaja int)"}).codigo, 0);
    BloqueoAjeno otro(Ruta("datos/TIENDA.db"), QStringLiteral("BEGIN EXCLUSIVE"), 5);
    ASSERT_TRUE(otro.Tomado());
    QProcess p;
    p.start(Ruta("PavenkoSql"),
            {"-S", "TiendaSrv", "-d", "tienda", "-U", "sa", "-P", "secreto", "-Q", "INSERT INTO Cajas VALUES (1)"});
    ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(1500);  // past the reading of its command line, well inside the wait
    QFile linea(QStringLiteral("/proc/%1/cmdline").arg(p.processId()));
    ASSERT_TRUE(linea.open(QIODevice::ReadOnly));
    const QByteArray argumentos = linea.readAll();
    EXPECT_FALSE(argumentos.contains("secreto")) << argumentos.toStdString();
    EXPECT_TRUE(argumentos.contains("-P")) << argumentos.toStdString();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
}

TEST_F(PavenkoSql, ElMismoComandoLlegaAUnServidorOdbc) {
    Escribe("Servidores.ini",
            "[TIENDASRV]\r\nMotor=sqlite\r\nCarpeta=datos\r\n[CENTRAL]\r\nMotor=odbc\r\nCadena=Driver="
            "SQLite3;Database=" +
                Ruta("datos/TIENDA.db").toUtf8() + ";\r\n");
    ASSERT_EQ(Ejecuta({"-Q", "CREATE TABLE Cajas (IdCaja int); INSERT INTO Cajas VALUES (7)"}).codigo, 0);
    const Corrida c = Ejecuta({"-Q", "SELECT IdCaja FROM Cajas"}, QStringLiteral("central"));
    EXPECT_EQ(c.codigo, 0);
    EXPECT_EQ(c.salida.toStdString(), "IdCaja     \n-----------\n          7\n\n(1 rows affected)\n");
}

}  // namespace
