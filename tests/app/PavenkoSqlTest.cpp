// PavenkoSql as a database administrator runs it: the built program copied into a program folder with an embedded
// server, a script as SQL Server's management tool writes it loaded batch by batch, what it prints, its exit code,
// and the figures the loaded database gives through the layer.
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QThread>

#include <sqlite3.h>

#include "Ado.h"
#include "BloqueoAjeno.h"
#include "Esperado.h"
#include "Soporte.h"

using namespace Qt::StringLiterals;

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
SELECT Codigo, Nombre, Limite, CAST('20260102' AS date) AS Dia, CAST(Limite AS decimal(9,2)) AS Tope FROM [dbo].[V_Grandes]
GO
SELECT name FROM sys.views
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
            "Codigo     Nombre                                   Limite                Dia        Tope                "
            " ",
            "---------- ---------------------------------------- --------------------- ---------- "
            "---------------------",
            // Nombre 40 wide, Limite 21 to the right, a date its 10, a decimal with its scale's decimals
            "C1         Peña" + QString(36 + 1 + 13, u' ') + "100.5000 2026-01-02" + QString(1 + 15, u' ') + "100.50",
            "",
            "(1 rows affected)",
            // A catalogue view's name as wide as the names it holds
            "name     ",
            "---------",
            "V_Grandes",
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

// PRINT's message and an informational RAISERROR's are written as the server's tool writes them, the text alone;
// a statement's error does not end its batch, and what the batch gives is written in the order it came, each error
// with the line its statement starts on.
TEST_F(PavenkoSql, EscribeLosMensajesLosErroresYLasFilasEnElOrdenEnQueVienen) {
    Escribe("mensajes.sql",
            "DECLARE @n int = 2\r\nPRINT 'Cargando ' + CAST(@n AS varchar(3)) + N' clientes'\r\n"
            "RAISERROR('Aviso %d', 10, 1, 7)\r\nGO\r\nSELECT 1 AS Uno WHERE 'en dos\r\nlineas' <> ''\r\n"
            "RAISERROR('Falla %d', 16, 1, 3)\r\n"
            "PRINT 'Sigue'\r\nSELECT 2 AS Dos\r\nGO\r\nPRINT 'Antes del error'\r\nSELECT * FROM NoEsta\r\n");
    const Corrida c = Ejecuta({"-i", "mensajes.sql"});
    EXPECT_EQ(c.codigo, 0);
    const QString esperado = QStringList{"Cargando 2 clientes",
                                         "Aviso 7",
                                         "Uno        ",
                                         "-----------",
                                         "          1",
                                         "",
                                         "(1 rows affected)",
                                         "Msg 50000, Level 16, State 1, Line 3",
                                         "Falla 3",
                                         "Sigue",
                                         "Dos        ",
                                         "-----------",
                                         "          2",
                                         "",
                                         "(1 rows affected)",
                                         "Antes del error",
                                         "Msg 208, Level 16, State 1, Line 2",
                                         "Invalid object name 'NoEsta'.",
                                         ""}
                                 .join(u'\n');
    EXPECT_EQ(c.salida.toStdString(), esperado.toStdString());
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

// What a shop brings: its database as the management tool's "Generate Scripts" writes it (UTF-16 with its mark, CRLF),
// alias types, constraints added after the data, pictures, month-first dates, identity insert, a view and a
// procedure; then the figures the shop knows it by, read through the layer as the programs read them.
TEST_F(PavenkoSql, CargaLaBaseDeUnaTiendaComoLaEscribeLaHerramientaDelServidor) {
    QFile fuente(QStringLiteral(GUIONES "/Almacen.sql"));
    ASSERT_TRUE(fuente.open(QIODevice::ReadOnly));
    QString guion = QString::fromUtf8(fuente.readAll());
    guion.replace(u"\n"_s, u"\r\n"_s);
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    Escribe("almacen.sql", utf16.encode(guion));

    const Corrida c = Ejecuta({"-i", "almacen.sql"});
    EXPECT_EQ(c.codigo, 0);
    ComparaConEsperado(QStringLiteral(GUIONES "/Almacen.salida"), c.salida);

    struct Cifra {
        const char* consulta;
        const char* valor;
    };
    const Cifra cifras[] = {
        {"SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE'", "6"},
        {"SELECT COUNT(*) FROM [Detalle Pedidos]", "7"},
        {"SELECT IdCategoria FROM Categorias WHERE Nombre = 'Granos'", "6"},
        {"SELECT MAX(IdTransportista) FROM Transportistas", "2"},
        {"SELECT CONVERT(varchar(10), FechaPedido, 120) FROM Pedidos WHERE IdPedido = 10248", "1996-07-04"},
        {"SELECT CONVERT(varchar(10), MAX(FechaPedido), 120) FROM Pedidos", "1996-12-25"},
        {"SELECT SUM(Flete) FROM Pedidos", "151.16"},
        {"SELECT SUM(PrecioUnidad) FROM Productos WHERE Suspendido = 0", "65.85"},
        {"SELECT Ventas FROM [Ventas por Categoria] WHERE Categoria = N'Lácteos'", "896.7"},
        {"SELECT SUM(Ventas) FROM [Ventas por Categoria]", "1930.7"},
        {"SELECT COUNT(*) FROM Clientes WHERE Telefono IS NULL", "2"},
    };
    for (const Cifra& cifra : cifras) {
        const Variant v = Valor(QString::fromUtf8(cifra.consulta));
        const bool numero = v.Tipo() == TipoVariant::Currency || v.Tipo() == TipoVariant::Double;
        EXPECT_EQ((numero ? QString::number(v.ADouble(), 'g', 15) : v.ATexto()).toStdString(), cifra.valor)
            << cifra.consulta;
    }

    // The pictures are the script's bytes, an empty one empty and not NULL.
    sqlite3* base = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Ruta("datos/TIENDA.db").toUtf8().constData(), &base, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* imagenes = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(base, "SELECT group_concat(quote(Imagen), ';') FROM Categorias ORDER BY IdCategoria",
                                 -1, &imagenes, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(imagenes), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(imagenes, 0)),
                 "X'151C2F00020000000D000E0014002100FFFFFFFF4269746D617020496D616765';X'';NULL;NULL");
    sqlite3_finalize(imagenes);
    sqlite3_close(base);

    // The constraints added after the data hold for what comes next, and the alias type keeps its NOT NULL.
    const Corrida rechazos =
        Ejecuta({"-Q",
                 "INSERT Pedidos (IdCliente) VALUES (N'NADIE')\n"
                 "INSERT [Detalle Pedidos] (IdPedido, IdProducto, PrecioUnidad, Cantidad) VALUES (10251, 1, 18, 0)\n"
                 "INSERT Clientes (Compania) VALUES (N'Sin código')\n"
                 "INSERT [Detalle Pedidos] (IdPedido, IdProducto, PrecioUnidad, Cantidad) VALUES (10251, 1, 18, 2)"});
    EXPECT_EQ(rechazos.salida.count(u"Msg 547, Level 16"_s), 2) << rechazos.salida.toStdString();
    EXPECT_EQ(rechazos.salida.count(u"Msg 515, Level 16"_s), 1) << rechazos.salida.toStdString();
    EXPECT_EQ(Valor("SELECT Descuento FROM [Detalle Pedidos] WHERE IdPedido = 10251 AND IdProducto = 1").ATexto(), "0");

    // Run again, the guarded constraints are found and not added twice.
    Escribe("restricciones.sql", (u"IF NOT EXISTS"_s + guion.section(u"IF NOT EXISTS"_s, 1)).toUtf8());
    EXPECT_EQ(Ejecuta({"-i", "restricciones.sql"}).salida.toStdString(), "");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM sys.foreign_keys WHERE parent_object_id = OBJECT_ID('Pedidos')").ATexto(),
              "2");

    // The script's own guards find what it made, and each index name is the table's own.
    EXPECT_EQ(Ejecuta({"-Q", "DROP INDEX Nombre ON Productos"}).salida, "");
    const QString guardas = guion.section(u"/****** Object:  Table [dbo].[Categorias]"_s, 0, 0)
                                .section(u"GO\r\n"_s, 3);  // past USE and the two types
    Escribe("guardas.sql", guardas.toUtf8());
    EXPECT_EQ(Ejecuta({"-i", "guardas.sql"}).salida, "");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES").ATexto(), "3");
}

// While it waits for a database another program holds, the process list shows the password blanked.
// Another program makes a table again with other types while this one keeps its INSERT prepared: this one's next
// row goes in as the new column keeps it.
TEST_F(PavenkoSql, OtroProgramaCambiaLosTiposDeUnaTablaEnUso) {
    Connection cn;
    cn.Open(QStringLiteral("Provider=SQLOLEDB;Server=TIENDASRV;Database=TIENDA;"));
    cn.Execute(QStringLiteral("CREATE TABLE Mov (Valor int)"));
    Command orden;
    orden.SetActiveConnection(&cn);
    orden.SetCommandText(QStringLiteral("INSERT INTO Mov (Valor) VALUES (?)"));
    orden.Execute(nullptr, {QStringLiteral("7")});
    ASSERT_EQ(Ejecuta({"-Q", "DROP TABLE Mov; CREATE TABLE Mov (Valor datetime)"}).codigo, 0);
    orden.Execute(nullptr, {QStringLiteral("2024-01-05T10:30:00")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONVERT(varchar(23), Valor, 121) FROM Mov")).ATexto(),
              QStringLiteral("2024-01-05 10:30:00.000"));
}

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
    // Each row set of the batch is written, in order, on either server.
    for (const QString& servidor : {u"tiendasrv"_s, u"central"_s}) {
        const Corrida c = Ejecuta({"-Q", "SELECT IdCaja FROM Cajas; SELECT IdCaja + 1 AS Otra FROM Cajas"}, servidor);
        EXPECT_EQ(c.codigo, 0);
        EXPECT_EQ(c.salida.toStdString(),
                  "IdCaja     \n-----------\n          7\n\n(1 rows affected)\n"
                  "Otra       \n-----------\n          8\n\n(1 rows affected)\n")
            << servidor.toStdString();
    }
}

}  // namespace
