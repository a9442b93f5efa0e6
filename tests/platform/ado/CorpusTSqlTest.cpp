// The T-SQL corpus: statements as the system and its users write them, each run on a fresh database through
// Connection/Recordset on the embedded engine and on the ODBC engine over the SQLite ODBC driver, with the rows
// SQL Server returns for them (as its documentation gives them) or the error it raises; and what the embedded
// server refuses, refused by name before anything runs.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "AdaptaTSql.h"
#include "BaseDePrueba.h"
#include "ErrorEjecucion.h"

namespace {

// A value as the corpus writes it: dates to the millisecond, numbers without a locale, NULL by name.
QString Escribe(const Variant& v) {
    if (v.EsNull() || v.EsEmpty()) return QStringLiteral("NULL");
    if (v.Tipo() == TipoVariant::Date) return v.AFecha().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (v.Tipo() == TipoVariant::Double || v.Tipo() == TipoVariant::Single || v.Tipo() == TipoVariant::Currency)
        return QString::number(v.ADouble(), 'g', 15);
    if (v.Tipo() == TipoVariant::Boolean) return v.ABooleano() ? QStringLiteral("1") : QStringLiteral("0");
    return v.ATexto();
}

struct Caso {
    const char* nombre;
    const char* preparacion;  // a batch run first, its errors ignored only when the case expects an error there
    const char* consulta;     // the statement whose rows are compared; empty: the preparation's error is
    const char* filas;        // "a|b;c|d", or "!245" for the error SQL Server raises
};

// Each row of the embedded server's known faults, the constructs it supports, and the program's own statements.
const Caso kCorpus[] = {
    {"identidad",
     "CREATE TABLE CLI (Id INT IDENTITY(1,1) PRIMARY KEY, Nombre VARCHAR(20))\r\n"
     "INSERT INTO CLI (Nombre) VALUES ('Juan')\r\nINSERT INTO CLI (Nombre) VALUES (N'Peña')",
     "SELECT Id, Nombre FROM CLI ORDER BY Id", "1|Juan;2|Peña"},
    {"identidad con clave de tabla",
     "CREATE TABLE [dbo].[CLI] ([Id] [int] IDENTITY(1,1) NOT NULL, [Nombre] [varchar](20) NULL, [Alta] [datetime] "
     "NULL, CONSTRAINT [PK_CLI] PRIMARY KEY CLUSTERED ([Id] ASC))\r\nINSERT INTO CLI (Nombre, Alta) VALUES ('a', "
     "'20241226')\r\nINSERT INTO CLI (Nombre) VALUES ('b')",
     "SELECT Id, Nombre, Alta FROM CLI ORDER BY Id DESC", "2|b|NULL;1|a|2024-12-26 00:00:00.000"},
    {"ultima identidad",
     "CREATE TABLE CLI (Id INT IDENTITY(1,1) PRIMARY KEY, Nombre VARCHAR(20));"
     "INSERT INTO CLI (Nombre) VALUES ('Juan'); INSERT INTO CLI (Nombre) VALUES ('Ana')",
     "SELECT @@IDENTITY, SCOPE_IDENTITY()", "2|2"},
    {"identidad tras una tabla sin identidad",
     "CREATE TABLE CLI (Id INT IDENTITY(1,1) PRIMARY KEY, Nombre VARCHAR(20)); CREATE TABLE L (a int);"
     "INSERT INTO CLI (Nombre) VALUES ('Juan'); INSERT INTO L VALUES (5)",
     "SELECT @@IDENTITY, SCOPE_IDENTITY()", "NULL|NULL"},
    {"identidad sin inserciones", "", "SELECT @@IDENTITY", "NULL"},
    {"identidad de tabla temporal",
     "CREATE TABLE #T (Id int IDENTITY(1,1) PRIMARY KEY, a int); INSERT INTO #T (a) VALUES (7);"
     "INSERT INTO #T (a) VALUES (8)",
     "SELECT SCOPE_IDENTITY(), a FROM #T WHERE Id = @@IDENTITY", "2|8"},
    {"variables de su tipo", "",
     "DECLARE @n INT = 2.7, @s VARCHAR(3) = 'abcdef', @d DATETIME = '20241226', @p DECIMAL(10,2) = 2.345, "
     "@c VARCHAR = N'ñu', @t varchar(10)\r\nSET @t = 'abcdefghijkl'\r\nSELECT @n, @s, @d, @p, @c, @t",
     "2|abc|2024-12-26 00:00:00.000|2.35|ñ|abcdefghij"},
    {"variables asignadas en un select", "CREATE TABLE P (Precio money); INSERT INTO P VALUES (1.23456)",
     "DECLARE @m smallint, @x int; SELECT @m = Precio * 10, @x = 4.9 FROM P; SET @x = @x + '3'; SELECT @m, @x", "12|7"},
    {"variable entera de un texto", "", "DECLARE @n int; SET @n = '12abc'; SELECT @n", "!245"},
    {"conversiones a decimal", "",
     "SELECT CAST(2.345 AS DECIMAL(10,2)), CAST(2.5 AS DECIMAL), CAST(-2.5 AS NUMERIC(5,0)), CONVERT(money, 1.23456),"
     " CAST('0.125' AS decimal(9,2)), CAST(1.005 AS decimal(5,2))",
     "2.35|3|-3|1.2346|0.13|1.01"},
    {"entero en un texto corto", "", "SELECT CAST(10 AS varchar(1)), CONVERT(char(3), -42), CAST(123 AS varchar(3))",
     "*|-42|123"},
    {"desborde de tinyint", "", "SELECT CAST(300 AS TINYINT)", "!8115"},
    {"desborde de int", "", "SELECT CONVERT(int, 3000000000)", "!8115"},
    {"desborde de decimal", "", "SELECT CAST(123.45 AS DECIMAL(4,2))", "!8115"},
    {"union de miembros entre parentesis",
     "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('juan'); INSERT INTO CLI VALUES ('Ana')",
     "SELECT COUNT(*) FROM ((SELECT UPPER(Nombre) AS n FROM CLI) UNION (SELECT 'Juan ')) u", "2"},
    {"top en miembros entre parentesis",
     "CREATE TABLE N (a int); INSERT INTO N VALUES (2); INSERT INTO N VALUES (1); INSERT INTO N VALUES (3)",
     "(SELECT TOP 1 a FROM N ORDER BY a) UNION ALL (SELECT TOP 1 a FROM N ORDER BY a DESC)", "1;3"},
    {"alias con igual en una subconsulta", "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('juan')",
     "SELECT n FROM (SELECT n = UPPER(Nombre) FROM CLI) d WHERE n IN (SELECT x = 'JUAN')", "JUAN"},
    {"largo de una fecha", "CREATE TABLE V (Alta datetime); INSERT INTO V VALUES ('20241226 10:30')",
     "SELECT LEN(GETDATE()), LEN(Alta), LEN(CONVERT(varchar(10), Alta, 103)) FROM V", "19|19|10"},
    {"texto mas fecha", "CREATE TABLE V (Alta datetime); INSERT INTO V VALUES ('20241226')",
     "SELECT 'Alta: ' + Alta FROM V", "!241"},
    {"texto mas fecha actual", "", "SELECT GETDATE() + ' '", "!241"},
    // What a column stores is what the server would store: a fraction in an integer column truncated, the scale
    // rounded, a text converted; or the server's conversion error, and nothing stored.
    {"columnas numericas guardan su tipo",
     "CREATE TABLE P (n int, d decimal(10,2), m money, b bit, t tinyint); INSERT INTO P VALUES (1.7, 2.345, "
     "1.23456, 5, '7'); INSERT INTO P (n) VALUES ('12'); UPDATE P SET d = d * 3 WHERE n = 1",
     "SELECT n, d, m, b, t FROM P ORDER BY n", "1|7.05|1.2346|1|7;12|NULL|NULL|NULL|NULL"},
    {"columnas numericas agregadas",
     "CREATE TABLE P (a int); ALTER TABLE P ADD b decimal(5,1); ALTER TABLE P ADD c smallint;"
     "INSERT INTO P VALUES (1.9, 2.25, -3.5)",
     "SELECT a, b, c FROM P", "1|2.3|-3"},
    {"columnas quitadas",
     "CREATE TABLE P (a int, d datetime, b decimal(5,1), c money); ALTER TABLE P ADD e tinyint;"
     "ALTER TABLE P DROP COLUMN a; ALTER TABLE P DROP COLUMN d; ALTER TABLE P DROP COLUMN e;"
     "INSERT INTO P VALUES (2.25, 1.23456)",
     "SELECT b, c FROM P", "2.3|1.2346"},
    // Whatever the INSERT's source: rows of VALUES, a SELECT, the columns' defaults (one added later too, and after a
    // column is dropped).
    {"insercion desde una consulta",
     "CREATE TABLE S (a varchar(10), d varchar(20)); INSERT INTO S VALUES ('1.23456', '20240105 10:00');"
     "CREATE TABLE C (m money, n int, f date); INSERT INTO C (m, n, f) SELECT a, LEN(a) + 0.5, d FROM S;"
     "INSERT INTO C VALUES (2.22229, 3.5, '2024-02-02T10:00:00'), ('4.44449', '4', '20240304 23:59')",
     "SELECT m, n, f FROM C ORDER BY m",
     "1.2346|7|2024-01-05 00:00:00.000;2.2223|3|2024-02-02 00:00:00.000;4.4445|4|2024-03-04 00:00:00.000"},
    {"expresiones comunes ante una escritura y DROP IF EXISTS",
     "DROP TABLE IF EXISTS W; CREATE TABLE W (Nota varchar(10), m money); WITH x AS (SELECT 'h' AS v, 1.23456 AS i) "
     "INSERT INTO W (Nota, m) SELECT v, i FROM x; WITH x AS (SELECT 'h' AS v) UPDATE W SET Nota = 'a' WHERE Nota IN "
     "(SELECT v FROM x); WITH y (v) AS (SELECT 'z') DELETE FROM W WHERE Nota IN (SELECT v FROM y); DROP TABLE IF "
     "EXISTS W2",
     "SELECT Nota, m FROM W", "a|1.2346"},
    {"valores por defecto convertidos",
     "CREATE TABLE D (x int, n int DEFAULT 2.7, d date, m money);"
     "ALTER TABLE D ADD CONSTRAINT DF_D_d DEFAULT ('20240301 10:00') FOR d; ALTER TABLE D DROP CONSTRAINT DF_D_d;"
     "ALTER TABLE D ADD CONSTRAINT DF_D_d DEFAULT ('20240302 10:00') FOR d; ALTER TABLE D ADD e datetime DEFAULT "
     "'20240102'; ALTER TABLE D DROP COLUMN x; INSERT INTO D DEFAULT VALUES",
     "SELECT n, d, m, e FROM D", "2|2024-03-02 00:00:00.000|NULL|2024-01-02 00:00:00.000"},
    {"texto en columna entera", "CREATE TABLE P (n int); INSERT INTO P VALUES ('12abc')", "SELECT COUNT(*) FROM P",
     "!245"},
    {"desborde de columna decimal", "CREATE TABLE P (d decimal(4,2)); INSERT INTO P VALUES (123.4)", "", "!8115"},
    {"desborde de columna tinyint", "CREATE TABLE #P (t tinyint); INSERT INTO #P VALUES (1); UPDATE #P SET t = t - 2",
     "", "!8115"},
    {"funciones numericas", "",
     "SELECT ROUND(123.456, -1), ROUND(125, -1), ROUND(2.567, 1, 1), FLOOR(-2.5), CEILING(2.1), SIGN(-2), "
     "POWER(2, 10), POWER(2, -1), SQRT(16)",
     "120|130|2.5|-3|3|-1|1024|0|4"},
    {"funciones de texto", "", "SELECT SPACE(2) + '|', REPLICATE(N'ñ', 3), REPLICATE('x', -1), REVERSE(N'Peña')",
     "  ||ñññ|NULL|añeP"},
    {"precision de datetime",
     "CREATE TABLE V (Alta datetime, B datetime2); INSERT INTO V VALUES ('20241231 23:59:59.999', "
     "'20241231 23:59:59.999'); INSERT INTO V VALUES ('20240101 10:00:00.005', '20240101 10:00:00.005')",
     "SELECT Alta, B, CAST('2024-12-26 10:30:00.002' AS datetime) FROM V ORDER BY Alta",
     "2024-01-01 10:00:00.007|2024-01-01 10:00:00.005|2024-12-26 10:30:00.003;"
     "2025-01-01 00:00:00.000|2024-12-31 23:59:59.999|2024-12-26 10:30:00.003"},
    {"suma de textos",
     "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('Juan')\r\n"
     "UPDATE CLI SET Nombre = Nombre + 'x'",
     "SELECT Nombre FROM CLI", "Juanx"},
    {"nocount y delete",
     "CREATE TABLE B (a int); INSERT INTO B VALUES (1); INSERT INTO B VALUES (2)\r\n"
     "SET NOCOUNT ON\r\nDELETE FROM B",
     "SELECT COUNT(*) FROM B", "0"},
    {"nocount y update", "CREATE TABLE B (a int); INSERT INTO B VALUES (1)\r\nSET NOCOUNT ON\r\nUPDATE B SET a = 7",
     "SELECT a FROM B", "7"},
    {"fechas comparadas",
     "CREATE TABLE V (Id int, Alta DATETIME)\r\nINSERT INTO V VALUES (1, '20241226')\r\n"
     "INSERT INTO V VALUES (2, '2024-12-25T10:30:00')",
     "SELECT Id FROM V WHERE Alta >= '20241226'", "1"},
    {"fecha maxima",
     "CREATE TABLE V (Id int, Alta DATETIME); INSERT INTO V VALUES (1, '20241226');"
     "INSERT INTO V VALUES (2, '2024-12-25T10:30:00')",
     "SELECT MAX(Alta), MIN(Alta) FROM V", "2024-12-26 00:00:00.000|2024-12-25 10:30:00.000"},
    {"fechas ordenadas",
     "CREATE TABLE V (Id int, Alta SMALLDATETIME); INSERT INTO V VALUES (1, '26/12/2024');"
     "INSERT INTO V VALUES (2, '2024-12-25 23:59'); INSERT INTO V VALUES (3, '20230101')",
     "SELECT Id FROM V ORDER BY Alta DESC", "1;2;3"},
    {"fecha invalida", "CREATE TABLE V (Alta DATETIME); INSERT INTO V VALUES ('31/02/2024')", "", "!241"},
    {"convert y cast", "",
     "SELECT CONVERT(datetime, '25/12/2024', 103), CAST('20241226' AS DATETIME), DATEDIFF(day, GETDATE(), GETDATE() + "
     "1)",
     "2024-12-25 00:00:00.000|2024-12-26 00:00:00.000|1"},
    {"estilos de convert", "",
     "SELECT CONVERT(varchar(10), CONVERT(datetime, '20241226 08:05:09'), 103), CONVERT(char(8), "
     "CONVERT(datetime, '2024-12-26'), 112), CONVERT(varchar(19), CONVERT(datetime, '26/12/2024 08:05:09', 103), 120), "
     "CONVERT(varchar(30), CONVERT(datetime, '2024-12-26T08:05:09.120'), 126)",
     "26/12/2024|20241226|2024-12-26 08:05:09|2024-12-26T08:05:09.120"},
    {"intercalacion en expresiones", "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('JUAN')",
     "SELECT COUNT(*) FROM CLI WHERE LTRIM(RTRIM(Nombre)) = 'juan' AND ISNULL(Nombre, '') = 'Juan'", "1"},
    // Rows compared by DISTINCT, UNION, EXCEPT and INTERSECT compare text expressions under the server's collation.
    {"distinct de expresiones",
     "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('juan'); INSERT INTO CLI VALUES ('JUAN ')",
     "SELECT COUNT(*) FROM (SELECT DISTINCT UPPER(Nombre) + '' AS n FROM CLI) d1, (SELECT DISTINCT LTRIM(Nombre) n "
     "FROM CLI) d2",
     "1"},
    {"union de expresiones",
     "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('juan'); INSERT INTO CLI VALUES (N'Peña')",
     "SELECT COUNT(*) FROM (SELECT LTRIM(Nombre) AS n FROM CLI UNION SELECT 'JUAN ' UNION SELECT N'PEÑA') u", "2"},
    {"union all las conserva", "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('juan')",
     "SELECT COUNT(*) FROM (SELECT LTRIM(Nombre) AS n FROM CLI UNION ALL SELECT 'JUAN') u", "2"},
    {"except de expresiones",
     "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('juan'); INSERT INTO CLI VALUES ('Ana')",
     "SELECT n FROM (SELECT UPPER(Nombre) + '' AS n FROM CLI EXCEPT SELECT 'juan ') e", "ANA"},
    // AVG of an integer type is of that type, truncated toward zero; of decimal, money and float it keeps decimals
    // (whole decimals are stored as integers: the declared type decides, not the value).
    {"promedio por tipo",
     "CREATE TABLE P (n int, s smallint, t tinyint, b bigint, d decimal(10,2), m money, f float);"
     "INSERT INTO P VALUES (1, -1, 3, 5, 1, 1, 1); INSERT INTO P VALUES (2, -2, 4, 6, 2, 2, 2)",
     "SELECT AVG(n), AVG(s), AVG(t), AVG(b), AVG(d), AVG(m), AVG(f) FROM P", "1|-1|3|5|1.5|1.5|1.5"},
    {"promedio agrupado",
     "CREATE TABLE Q (g varchar(5), n int); INSERT INTO Q VALUES ('a', 1); INSERT INTO Q VALUES ('a', 2);"
     "INSERT INTO Q VALUES ('b', 2); INSERT INTO Q VALUES ('b', 3); INSERT INTO Q VALUES ('b', 3)",
     "SELECT g, AVG(DISTINCT q.n) FROM dbo.Q AS q WITH (NOLOCK) GROUP BY g HAVING AVG(n) > 1", "b|2"},
    {"promedio en una union de tablas",
     "CREATE TABLE A (k int, n int); CREATE TABLE B (k int, x decimal(9,2)); INSERT INTO A VALUES (1, 1);"
     "INSERT INTO A VALUES (1, 2); INSERT INTO A VALUES (1, 2); INSERT INTO B VALUES (1, 1.5)",
     "SELECT AVG(A.n), AVG(n), AVG(b.x), AVG(DISTINCT a.n) FROM A a INNER JOIN B b ON a.k = b.k AND b.x > '1'",
     "1|1|1.5|1"},
    {"promedio de vista y tabla derivada",
     "CREATE TABLE A (n int); INSERT INTO A VALUES (-1); INSERT INTO A VALUES (-2); CREATE VIEW V AS SELECT n FROM A;"
     "CREATE TABLE #T (n smallint); INSERT INTO #T VALUES (4); INSERT INTO #T VALUES (5)",
     "SELECT (SELECT AVG(n) FROM V), (SELECT AVG(m) FROM (SELECT n AS m FROM A WHERE n < '5') d), AVG(n) FROM #T",
     "-1|-1|4"},
    // A column a derived table computes has no declared type: whole values whose average is not whole could be
    // of an int or a decimal expression, and are refused; otherwise the answer is the same for both.
    {"promedio de columna calculada sin tipo",
     "CREATE TABLE A (n int); INSERT INTO A VALUES (1); INSERT INTO A VALUES (2)",
     "SELECT AVG(m) FROM (SELECT n * 3 AS m FROM A) d", "!0"},
    {"promedio de columnas calculadas", "CREATE TABLE A (n int); INSERT INTO A VALUES (1); INSERT INTO A VALUES (2)",
     "SELECT AVG(m), AVG(r) FROM (SELECT n * 2 AS m, n * 1.5 AS r FROM A) d", "3|2.25"},
    {"promedio de expresiones",
     "CREATE TABLE A (k int, n int); INSERT INTO A VALUES (1, 1); INSERT INTO A VALUES (2, 2)",
     "SELECT AVG(n * 3), AVG(CASE WHEN k = 1 THEN 1 ELSE 0 END), AVG(n * 1.5), AVG(CAST(n AS int) + LEN('ab')),"
     " AVG(ISNULL(n, 0) + 1), AVG(CASE k WHEN 1 THEN 0.5 ELSE n END) FROM A",
     "4|0|2.25|3|2|1.25"},
    {"intercalacion en IN y CASE", "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('Peña')",
     "SELECT CASE WHEN UPPER(Nombre) IN ('peña', 'x') THEN 'si' ELSE 'no' END FROM CLI", "si"},
    {"if not exists",
     "CREATE TABLE CLI (Nombre VARCHAR(20))\r\n"
     "IF NOT EXISTS (SELECT * FROM CLI WHERE Nombre = 'Ana') INSERT INTO CLI (Nombre) VALUES ('Ana')\r\n"
     "IF NOT EXISTS (SELECT * FROM CLI WHERE Nombre = 'ANA') INSERT INTO CLI (Nombre) VALUES ('Ana')",
     "SELECT COUNT(*) FROM CLI", "1"},
    {"if else con bloques",
     "CREATE TABLE CLI (Nombre VARCHAR(20), N int)\r\n"
     "IF EXISTS (SELECT * FROM CLI) BEGIN INSERT INTO CLI VALUES ('mal', 1) END ELSE BEGIN "
     "INSERT INTO CLI VALUES ('bien', 1); INSERT INTO CLI VALUES ('bien', 2) END",
     "SELECT Nombre, N FROM CLI ORDER BY N", "bien|1;bien|2"},
    {"variables", "", "DECLARE @n INT, @t varchar(10) = 'Ñu'\r\nSET @n = 5\r\nSELECT @n + 1, @t + 'x'", "6|Ñux"},
    {"select asigna", "CREATE TABLE CLI (N int); INSERT INTO CLI VALUES (4); INSERT INTO CLI VALUES (9)",
     "DECLARE @m int\r\nSELECT @m = MAX(N) FROM CLI\r\nSELECT @m * 2", "18"},
    {"left right", "", "SELECT LEFT(N'Peñarol', 4), RIGHT('Peñarol', 4), SUBSTRING('Ñandú', 2, 3)", "Peña|arol|and"},
    {"dateadd datediff datepart", "",
     "SELECT DATEADD(day, 1, '20241231'), DATEADD(month, 1, '20240131'), DATEDIFF(month, '20240131', '20240201'), "
     "DATEPART(weekday, '20241226'), YEAR('20241226'), MONTH('20241226'), DAY('20241226')",
     "2025-01-01 00:00:00.000|2024-02-29 00:00:00.000|1|5|2024|12|26"},
    {"mayusculas unicode", "", "SELECT UPPER(N'ñandú'), LOWER(N'ÁRBOL Ñ')", "ÑANDÚ|árbol ñ"},
    {"like con clases",
     "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('Juan'); INSERT INTO CLI VALUES (N'Ñandú');"
     "INSERT INTO CLI VALUES ('Pedro')",
     "SELECT Nombre FROM CLI WHERE Nombre LIKE '[J]%' OR Nombre LIKE N'ñan%' OR Nombre LIKE '[^A-OQ-Z]e_ro' ORDER BY "
     "Nombre",
     "Juan;Ñandú;Pedro"},
    {"convert invalido", "", "SELECT CONVERT(INT, '12abc')", "!245"},
    {"suma con texto no numerico", "", "SELECT 'a' + 1", "!245"},
    {"suma por precedencia", "", "SELECT '1' + 1, 'a' + 'b', NULL + 'x', 2 - '1'", "2|ab|NULL|1"},
    {"texto demasiado largo",
     "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('123456789012345678901234')", "", "!8152"},
    {"blancos finales no cuentan en el largo",
     "CREATE TABLE CLI (Nombre VARCHAR(3)); INSERT INTO CLI VALUES ('abc   ')", "SELECT LEN(Nombre) FROM CLI", "3"},
    {"texto largo no se guarda",
     "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('123456789012345678901234')",
     "SELECT COUNT(*) FROM CLI", "!8152"},
    {"top en union",
     "CREATE TABLE A (x int); INSERT INTO A VALUES (1); INSERT INTO A VALUES (2); CREATE TABLE B (y int);"
     "INSERT INTO B VALUES (3); INSERT INTO B VALUES (4)",
     "SELECT TOP 1 x FROM A UNION ALL SELECT TOP 1 y FROM B", "1;3"},
    {"nombre con corchete", "CREATE TABLE [T x] ([a]]b] int); INSERT INTO [T x] ([a]]b]) VALUES (5)",
     "SELECT [a]]b] FROM [T x]", "5"},
    {"default getdate al agregar",
     "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('a');"
     "ALTER TABLE dbo.CLI ADD Alta datetime Not Null CONSTRAINT DF_CLI_Alta DEFAULT (getdate());"
     "INSERT INTO CLI (Nombre) VALUES ('b')",
     "SELECT COUNT(*) FROM CLI WHERE Alta > '20200101'", "2"},
    {"lote sigue tras 2627",
     "CREATE TABLE CLI (Id int PRIMARY KEY); INSERT INTO CLI VALUES (1)\r\nINSERT INTO CLI VALUES (1)\r\n"
     "INSERT INTO CLI VALUES (2)",
     "SELECT COUNT(*) FROM CLI", "!2627"},
    {"xact_abort detiene el lote",
     "CREATE TABLE CLI (Id int PRIMARY KEY); INSERT INTO CLI VALUES (1)\r\nSET XACT_ABORT ON\r\n"
     "INSERT INTO CLI VALUES (1)\r\nINSERT INTO CLI VALUES (2)",
     "", "!2627"},
    {"top percent anidado",
     "CREATE TABLE N (a int); INSERT INTO N VALUES (1); INSERT INTO N VALUES (2); INSERT INTO N VALUES (3);"
     "INSERT INTO N VALUES (4); INSERT INTO N VALUES (5)",
     "SELECT TOP 50 PERCENT a FROM (SELECT TOP 60 PERCENT a FROM N ORDER BY a DESC) x ORDER BY a", "3;4"},
    {"texto en castellano",
     "CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES (N'Peña'); INSERT INTO CLI VALUES ('pena');"
     "INSERT INTO CLI VALUES (N'ÁRBOL')",
     "SELECT Nombre FROM CLI WHERE Nombre = 'PEÑA' OR Nombre = N'árbol' ORDER BY Nombre", "ÁRBOL;Peña"},
    {"alias con igual", "", "SELECT Total = 1 + 2, 'Nombre' = 'x'", "3|x"},
    {"update con from",
     "CREATE TABLE A (k int, v varchar(5)); CREATE TABLE B (k int, v varchar(5)); INSERT INTO A VALUES (1, 'a');"
     "INSERT INTO B VALUES (1, 'b'); UPDATE A SET v = B.v FROM B WHERE A.k = B.k",
     "SELECT v FROM A", "b"},
    {"tabla temporal", "CREATE TABLE #T (a int); INSERT INTO #T VALUES (3)", "SELECT a FROM #T", "3"},
// A management tool's script: constraints added after the data, checks switched off to load rows, explicit
// identity values, index names per table, views checked, alias types.
#define CLI_VTA                                                                                                    \
    "CREATE TABLE [dbo].[CLI] ([Id] [int] NOT NULL, [Nombre] [varchar](20) NULL, CONSTRAINT [PK_CLI] PRIMARY KEY " \
    "CLUSTERED ([Id] ASC)); CREATE TABLE [dbo].[VTA] ([Nro] [int] NOT NULL, [Cli] [int] NULL);"                    \
    "CREATE INDEX [IX_Cli] ON [dbo].[VTA] ([Cli]); INSERT INTO CLI VALUES (1, 'a');"
    {"restricciones agregadas tras los datos",
     CLI_VTA "INSERT INTO VTA VALUES (10, 1)\r\nALTER TABLE [dbo].[VTA]  WITH CHECK ADD  CONSTRAINT [FK_VTA_CLI] "
             "FOREIGN KEY([Cli]) REFERENCES [dbo].[CLI] ([Id])\r\nALTER TABLE [dbo].[VTA] CHECK CONSTRAINT "
             "[FK_VTA_CLI]\r\nALTER TABLE [dbo].[VTA] ADD CONSTRAINT [CK_VTA] CHECK (([Nro]>(0)))\r\nALTER TABLE "
             "[dbo].[VTA] ADD  CONSTRAINT [DF_VTA_Cli]  DEFAULT ((1)) FOR [Cli]\r\nALTER TABLE [dbo].[VTA] ADD "
             "CONSTRAINT [UQ_VTA] UNIQUE NONCLUSTERED ([Nro] ASC)\r\nINSERT INTO VTA (Nro) VALUES (12)\r\n"
             "DROP INDEX [IX_Cli] ON [dbo].[VTA]\r\nALTER TABLE VTA DROP CONSTRAINT [CK_VTA]\r\n"
             "INSERT INTO VTA VALUES (-1, NULL)",
     "SELECT Nro, Cli FROM VTA ORDER BY Nro", "-1|NULL;10|1;12|1"},
    {"clave foranea agregada se cumple",
     CLI_VTA "ALTER TABLE VTA ADD CONSTRAINT FK_VTA_CLI FOREIGN KEY (Cli) REFERENCES CLI (Id); INSERT INTO VTA "
             "VALUES (10, 2)",
     "", "!547"},
    {"clave foranea agregada a filas que la violan",
     CLI_VTA "INSERT INTO VTA VALUES (10, 2); ALTER TABLE VTA WITH CHECK ADD CONSTRAINT FK_VTA_CLI FOREIGN KEY (Cli) "
             "REFERENCES CLI (Id)",
     "", "!547"},
    {"clave foranea agregada sin comprobar",
     CLI_VTA "INSERT INTO VTA VALUES (10, 2); ALTER TABLE VTA WITH NOCHECK ADD CONSTRAINT FK_VTA_CLI FOREIGN KEY "
             "(Cli) REFERENCES CLI (Id)",
     "SELECT Nro, Cli FROM VTA", "10|2"},
    {"clave foranea agregada a columnas que no son clave",
     CLI_VTA "ALTER TABLE CLI WITH NOCHECK ADD CONSTRAINT FK_CLI_VTA FOREIGN KEY (Id) REFERENCES VTA (Nro)", "",
     "!1776 There are no primary or candidate keys in the referenced table 'dbo.VTA' that match the referencing "
     "column list in the foreign key 'FK_CLI_VTA'."},
    {"tabla con clave foranea a columnas que no son clave",
     "CREATE TABLE C (Id varchar(5)); CREATE TABLE P (c varchar(5) REFERENCES C (Id)); CREATE TABLE P (c int)", "",
     "!1776"},
    {"check agregado a filas que lo violan",
     CLI_VTA "INSERT INTO VTA VALUES (0, 1); ALTER TABLE VTA ADD CONSTRAINT CK_VTA CHECK (Nro > 0)", "", "!547"},
    {"clave primaria agregada a duplicados",
     CLI_VTA "INSERT INTO VTA VALUES (10, 1); INSERT INTO VTA VALUES (10, 1); ALTER TABLE VTA ADD CONSTRAINT PK_VTA "
             "PRIMARY KEY (Nro)",
     "", "!1505"},
    {"nocheck constraint all carga en cualquier orden",
     "CREATE TABLE CLI (Id int PRIMARY KEY); CREATE TABLE VTA (Nro int, Cli int REFERENCES CLI (Id))\r\n"
     "ALTER TABLE [dbo].[VTA] NOCHECK CONSTRAINT ALL\r\nINSERT INTO VTA VALUES (10, 7)\r\nINSERT INTO CLI VALUES (7)"
     "\r\nALTER TABLE [dbo].[VTA] CHECK CONSTRAINT ALL",
     "SELECT Nro, Cli FROM VTA", "10|7"},
    {"check constraint all vuelve a controlar",
     "CREATE TABLE CLI (Id int PRIMARY KEY); CREATE TABLE VTA (Nro int, Cli int REFERENCES CLI (Id))\r\n"
     "ALTER TABLE VTA NOCHECK CONSTRAINT ALL\r\nALTER TABLE VTA CHECK CONSTRAINT ALL\r\nINSERT INTO VTA VALUES (10, 7)",
     "", "!547"},
    {"identity_insert",
     "CREATE TABLE CLI (Id INT IDENTITY(1,1) PRIMARY KEY, Nombre VARCHAR(20))\r\nSET IDENTITY_INSERT [dbo].[CLI] ON"
     "\r\nINSERT [dbo].[CLI] ([Id], [Nombre]) VALUES (5, N'a')\r\nSET IDENTITY_INSERT [dbo].[CLI] OFF\r\n"
     "INSERT INTO CLI (Nombre) VALUES ('b')\r\nDELETE FROM CLI\r\nALTER TABLE CLI ADD CONSTRAINT CK_CLI "
     "CHECK (Id > 0)\r\nINSERT INTO CLI VALUES ('c')",
     "SELECT Id, Nombre FROM CLI ORDER BY Id", "7|c"},
    {"valor de identidad sin identity_insert",
     "CREATE TABLE CLI (Id INT IDENTITY(1,1) PRIMARY KEY, Nombre VARCHAR(20)); INSERT INTO CLI (Id, Nombre) VALUES "
     "(5, 'a')",
     "", "!544"},
    {"identity_insert en dos tablas",
     "CREATE TABLE A (Id INT IDENTITY(1,1) PRIMARY KEY); CREATE TABLE B (Id INT IDENTITY(1,1) PRIMARY KEY);"
     "SET IDENTITY_INSERT A ON; SET IDENTITY_INSERT B ON",
     "", "!8107"},
    {"insert sin columnas en tabla con identidad",
     "CREATE TABLE CLI (Id INT IDENTITY(1,1) PRIMARY KEY, Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('Juan')",
     "SELECT Id, Nombre FROM CLI", "1|Juan"},
    {"insert sin columnas con un valor de mas",
     "CREATE TABLE CLI (Id INT IDENTITY(1,1) PRIMARY KEY, Nombre VARCHAR(20)); INSERT INTO CLI VALUES (1, 'Juan')", "",
     "!213"},
    {"indices de igual nombre en dos tablas",
     "CREATE TABLE A (x int); CREATE TABLE B (x int); CREATE INDEX IX_Nombre ON A (x); CREATE INDEX IX_Nombre ON "
     "dbo.B (x); DROP INDEX A.IX_Nombre; DROP INDEX IX_Nombre ON B; CREATE INDEX IX_Nombre ON A (x); INSERT INTO A "
     "VALUES (1)",
     "SELECT x FROM A", "1"},
    {"indice repetido en una tabla", "CREATE TABLE A (x int); CREATE INDEX IX ON A (x); CREATE INDEX IX ON A (x)", "",
     "!1913"},
    {"vista sobre una tabla que no existe", "CREATE VIEW V AS SELECT a FROM NoExiste", "", "!208"},
    {"nombre entero en el mensaje", "", "SELECT * FROM [Lineas Venta]", "!208 Invalid object name 'Lineas Venta'."},
    {"nombre entero de una tabla que ya esta", "CREATE TABLE [Lineas Venta] (a int)",
     "CREATE TABLE [Lineas Venta] (b int)", "!2714 There is already an object named 'Lineas Venta' in the database."},
    {"tipo de alias de sp_addtype",
     "EXEC sp_addtype N'tipoNombre', N'nvarchar(3)', N'NOT NULL'\r\nEXEC dbo.sp_addtype @typename = N'tipoLibre', "
     "@phystype = N'varchar(2)'\r\nCREATE TABLE T (a tipoNombre NULL, b [dbo].[tipoNombre], c tipoLibre);"
     "INSERT INTO T (b) VALUES ('x')",
     "SELECT a, b, c FROM T", "NULL|x|NULL"},
    {"tipo de alias no nulo",
     "EXEC sp_addtype N'tipoNombre', N'nvarchar(3)', N'NOT NULL'; CREATE TABLE T (a "
     "int, b tipoNombre); INSERT INTO T (a) VALUES (1)",
     "", "!515"},
    {"tipo de alias borrado",
     "CREATE TYPE tipoCod FROM varchar(3)\r\nDROP TYPE IF EXISTS [dbo].[tipoCod]\r\nDROP TYPE IF EXISTS tipoCod\r\n"
     "CREATE TABLE T (a tipoCod)",
     "", "!2715"},
    {"tipo de alias con su largo",
     "CREATE TYPE [dbo].[tipoCod] FROM [varchar](3) NOT NULL\r\nCREATE TABLE T (a [dbo].[tipoCod]);"
     "INSERT INTO T VALUES ('abcd')",
     "", "!8152"},
#undef CLI_VTA
    // The program's own statements, as it sends them.
    {"consulta de acceso",
     "CREATE TABLE TA_TAREAS (USUARIO varchar(50), TAREA varchar(20)); CREATE TABLE TA_MENU (Clave varchar(20) "
     "PRIMARY KEY, Proceso varchar(100), Nombre varchar(100)); INSERT INTO TA_TAREAS VALUES ('CAJERO', 'T01');"
     "INSERT INTO TA_MENU VALUES ('T01', 'C:\\APP\\PAVENKO.EXE', 'Impresora fiscal')",
     "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre  FROM TA_TAREAS  with(nolock) INNER "
     "JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave  WHERE (TA_TAREAS.USUARIO = 'cajero ') AND (TA_MENU.Proceso LIKE "
     "'%Pavenko%')",
     "CAJERO|C:\\APP\\PAVENKO.EXE|T01|Impresora fiscal"},
    {"lectura de configuracion",
     "CREATE TABLE TA_CONFIGURACION (Clave varchar(100) NOT NULL PRIMARY KEY, Valor varchar(255), ValorAux "
     "varchar(255)); INSERT INTO TA_CONFIGURACION VALUES ('TPV_SERVER', 'DEMOSRV', 'x')",
     "SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'tpv_server'", "DEMOSRV|x"},
    {"busqueda del catalogo",
     "CREATE TABLE ARTICULOS (Codigo varchar(20) PRIMARY KEY, Descripcion varchar(60)); INSERT INTO ARTICULOS "
     "VALUES ('A1', 'Agua')",
     "SELECT TOP 1  * FROM ARTICULOS with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='a1'", "A1|Agua"},
    {"registro de acceso",
     "CREATE TABLE Control_Acceso (Id int IDENTITY(1,1) PRIMARY KEY, Maquina varchar(50), Usuario varchar(50), "
     "Ingreso datetime); INSERT INTO Control_Acceso (Maquina, Usuario, Ingreso) VALUES ('PC1', 'cajero', "
     "GETDATE())",
     "Select TOP 1 Id, Maquina, Usuario, YEAR(Ingreso) - YEAR(GETDATE()) from Control_Acceso  with(nolock) ",
     "1|PC1|cajero|0"},
    {"lote de AUX_ERR",
     "CREATE TABLE AUX_ERR (Proceso varchar(50), Fecha varchar(20), Error int, SQL text)\r\n"
     "BEGIN TRANSACTION \r\r\rINSERT INTO AUX_ERR (Proceso, Fecha, Error, SQL) VALUES ('P1', '01/02/2026', 5, "
     "'a''b')\r\rCOMMIT TRANSACTION",
     "select  top 1 * from AUX_ERR  with(nolock) ", "P1|01/02/2026|5|a'b"},
    // A management tool's script: quoted schema, storage clauses, the catalogue its guards read, binary and money
    // literals, the session's date format, and the statements its tools go past.
    {"esquema entre comillas",
     "CREATE TABLE \"dbo\".\"Clientes\" (\"Id\" int PRIMARY KEY, \"Nombre\" varchar(20))\r\n"
     "CREATE TABLE \"dbo\".\"Pedidos\" (\"Id\" int PRIMARY KEY, \"Cliente\" int REFERENCES \"dbo\".\"Clientes\" "
     "(\"Id\"))\r\nCREATE INDEX \"IX_Pedidos\" ON \"dbo\".\"Pedidos\"(\"Cliente\")\r\n"
     "INSERT INTO \"dbo\".\"Clientes\" VALUES (1, 'a')\r\nINSERT INTO \"dbo\".\"Pedidos\" VALUES (7, 1)",
     "SELECT p.\"Id\", c.Nombre FROM \"dbo\".\"Pedidos\" p JOIN \"dbo\".\"Clientes\" c ON c.Id = p.Cliente", "7|a"},
    {"grupo de archivos y opciones de indice",
     "CREATE TABLE [dbo].[Fotos] ([Id] [int] NOT NULL, [Foto] [image] NULL, CONSTRAINT [PK_Fotos] PRIMARY KEY "
     "CLUSTERED ([Id] ASC) WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, "
     "ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON) ON [PRIMARY]) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]\r\nGO\r\n"
     "CREATE NONCLUSTERED INDEX [IX_F] ON [dbo].[Fotos] ([Id] ASC) WITH (PAD_INDEX = OFF, SORT_IN_TEMPDB = OFF, "
     "DROP_EXISTING = OFF, ONLINE = OFF) ON [PRIMARY]\r\nCREATE INDEX IX_G ON Fotos (Id) WITH FILLFACTOR = 90\r\n"
     "CREATE INDEX IX_H ON Fotos (Id) INCLUDE (Foto)\r\n"
     "INSERT INTO Fotos (Id) VALUES (3)",
     "SELECT Id FROM Fotos", "3"},
    {"guardas de los guiones",
     "CREATE TABLE [dbo].[Pedidos] (a int)\r\nINSERT INTO Pedidos VALUES (1)\r\nGO\r\n"
     "IF EXISTS (SELECT * FROM dbo.sysobjects WHERE id = OBJECT_ID(N'[dbo].[Pedidos]') AND OBJECTPROPERTY(id, "
     "N'IsUserTable') = 1) DROP TABLE [dbo].[Pedidos]\r\nCREATE TABLE [dbo].[Pedidos] (a int)\r\n"
     "IF OBJECT_ID('dbo.T', 'U') IS NOT NULL DROP TABLE dbo.T\r\nCREATE TABLE T (b int)\r\nINSERT INTO T VALUES (2)"
     "\r\nGO\r\nIF OBJECT_ID('dbo.T', 'U') IS NOT NULL DROP TABLE dbo.T\r\nCREATE TABLE T (b int)\r\n"
     "IF EXISTS (SELECT * FROM sys.objects WHERE object_id = OBJECT_ID(N'[dbo].[T]') AND type in (N'U')) "
     "INSERT INTO T VALUES (5)",
     "SELECT (SELECT COUNT(*) FROM Pedidos), b FROM T", "0|5"},
    {"variable float de valor entero", "", "DECLARE @x float = 12.0\r\nSELECT @x / 5", "2.4"},
    {"catalogo de indices",
     "CREATE TABLE P (Codigo varchar(10) CONSTRAINT UQ_P UNIQUE, Nombre varchar(20))\r\nCREATE INDEX IX_Nombre ON P "
     "(Nombre)\r\nCREATE UNIQUE INDEX [IX Cod] ON dbo.P (Codigo, Nombre)\r\nIF EXISTS (SELECT * FROM sys.indexes "
     "WHERE object_id = OBJECT_ID(N'[dbo].[P]') AND name = N'IX_Nombre') DROP INDEX [IX_Nombre] ON [dbo].[P]",
     "SELECT name, is_unique, is_unique_constraint, (SELECT COUNT(*) FROM dbo.sysindexes WHERE name = 'ix cod') FROM "
     "sys.indexes WHERE object_id = OBJECT_ID('P') ORDER BY name",
     "NULL|1|1|1;IX Cod|1|0|1"},
    // The guards a script writes before adding a constraint find it by its name: OBJECT_ID, the constraints' views.
    {"catalogo de restricciones",
     "CREATE TABLE C (Id int PRIMARY KEY); CREATE TABLE P (Id int CONSTRAINT PK_P PRIMARY KEY, IdC int, x AS (IdC + "
     "1), n int "
     "CONSTRAINT DF_P_n DEFAULT (0)); ALTER TABLE P WITH CHECK ADD CONSTRAINT FK_P_C FOREIGN KEY (IdC) REFERENCES C "
     "(Id); ALTER TABLE P ADD CONSTRAINT CK_P_n CHECK (n >= 0)",
     "SELECT (SELECT COUNT(*) FROM sys.foreign_keys WHERE object_id = OBJECT_ID(N'[dbo].[FK_P_C]') AND "
     "parent_object_id = OBJECT_ID(N'[dbo].[P]') AND referenced_object_id = OBJECT_ID('C')), (SELECT "
     "parent_column_id FROM sys.check_constraints WHERE object_id = OBJECT_ID(N'[dbo].[CK_P_n]')), (SELECT "
     "parent_column_id FROM sys.default_constraints WHERE name = 'df_p_n'), (SELECT type FROM sys.key_constraints "
     "WHERE parent_object_id = OBJECT_ID('P')), (SELECT COUNT(*) FROM sys.objects WHERE object_id = "
     "OBJECT_ID(N'[dbo].[DF_P_n]') AND type = 'D'), (SELECT COUNT(*) FROM dbo.sysobjects WHERE id = "
     "OBJECT_ID(N'[FK_P_C]') AND OBJECTPROPERTY(id, N'IsForeignKey') = 1), OBJECT_ID('FK_P_C', 'U'), (SELECT "
     "OBJECT_NAME(parent_object_id) + '.' + "
     "OBJECT_NAME(object_id) FROM sys.foreign_keys)",
     "1|0|4|PK|1|1|NULL|P.FK_P_C"},
    // What the management tool writes when it checks for each object: a view made by sp_executesql, replication
    // options, row identifiers.
    {"texto ejecutado por exec",
     "CREATE TABLE T (a int); INSERT INTO T VALUES (1)\r\nIF NOT EXISTS (SELECT * FROM sys.views WHERE object_id = "
     "OBJECT_ID(N'[dbo].[V]'))\r\nEXEC dbo.sp_executesql @statement = N'CREATE VIEW [dbo].[V] AS SELECT a, ''x'' AS "
     "b FROM T'\r\nEXEC ('INSERT INTO T VALUES (2)')",
     "SELECT COUNT(*), MAX(b) FROM V", "2|x"},
    {"sin replicacion",
     "CREATE TABLE P (Id int IDENTITY(1,1) NOT FOR REPLICATION NOT NULL PRIMARY KEY, g uniqueidentifier ROWGUIDCOL "
     "NOT NULL DEFAULT (NEWID()), r int, CONSTRAINT CK_r CHECK NOT FOR REPLICATION (r > 0)); INSERT INTO P (r) "
     "VALUES (5); INSERT INTO P (r) VALUES (6)",
     "SELECT MAX(Id), MAX(LEN(g)), COUNT(DISTINCT g), SUM(r) FROM P", "2|36|2|11"},
    {"columnas calculadas",
     "CREATE TABLE L (c int, p money, t AS (c * p), d AS (c * 2) PERSISTED); INSERT INTO L (c, p) VALUES (3, 2.5);"
     "ALTER TABLE L ADD CONSTRAINT CK_c CHECK (c > 0)",
     "SELECT t, d, (SELECT SUM(is_computed) FROM sys.columns WHERE object_id = OBJECT_ID('L')), (SELECT "
     "MAX(ORDINAL_POSITION) FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'L') FROM L",
     "7.5|6|2|4"},
    {"tipos max y fecha con precision",
     "CREATE TABLE M (a nvarchar(max), b varbinary(MAX), f datetime2(7)); INSERT INTO M VALUES (N'x', 0x0102, "
     "'20240115 10:30')",
     "SELECT a, COL_LENGTH('M', 'a'), CONVERT(varchar(19), f, 120) FROM M", "x|-1|2024-01-15 10:30:00"},
    {"filas y transacciones de la sesion", "CREATE TABLE T (k int PRIMARY KEY, v int); INSERT INTO T VALUES (1, 0)",
     "UPDATE T SET v = 1 WHERE k = 2; IF @@ROWCOUNT = 0 INSERT INTO T VALUES (2, 1); UPDATE T SET v = v + 1; DECLARE "
     "@n int = @@ROWCOUNT; SELECT @n, @@ERROR, @@TRANCOUNT, COUNT(*) FROM T",
     "2|0|0|2"},
    {"semilla y opciones de almacenamiento",
     "CREATE TABLE S (Id int IDENTITY(1000,1) PRIMARY KEY, n int)\r\nALTER TABLE [dbo].[S] SET (LOCK_ESCALATION = "
     "TABLE)\r\nCREATE STATISTICS st_n ON dbo.S (n)\r\nINSERT INTO S (n) VALUES (1)",
     "SELECT Id FROM S", "1000"},
    // The table designer's script: a new table without a key, the rows copied under IDENTITY_INSERT, the old table
    // dropped, the new one renamed, its key added on the IDENTITY column.
    {"tabla rehecha por el disenador",
     "CREATE TABLE Clientes (Id int IDENTITY(1,1) PRIMARY KEY, Nombre nvarchar(20)); INSERT INTO Clientes (Nombre) "
     "VALUES (N'Ana')\r\nCREATE TABLE dbo.Tmp_Clientes (Id int NOT NULL IDENTITY (1, 1), Nombre nvarchar(50) NULL) "
     "ON [PRIMARY]\r\nSET IDENTITY_INSERT dbo.Tmp_Clientes ON\r\nIF EXISTS(SELECT * FROM dbo.Clientes) EXEC('INSERT "
     "INTO dbo.Tmp_Clientes (Id, Nombre) SELECT Id, Nombre FROM dbo.Clientes WITH (HOLDLOCK TABLOCKX)')\r\nSET "
     "IDENTITY_INSERT dbo.Tmp_Clientes OFF\r\nDROP TABLE dbo.Clientes\r\nEXECUTE sp_rename N'dbo.Tmp_Clientes', "
     "N'Clientes', 'OBJECT'\r\nALTER TABLE dbo.Clientes ADD CONSTRAINT PK_Clientes PRIMARY KEY CLUSTERED (Id) WITH( "
     "STATISTICS_NORECOMPUTE = OFF) ON [PRIMARY]\r\nINSERT INTO Clientes (Nombre) VALUES (N'Beto')\r\nEXEC "
     "sp_rename 'Clientes.Nombre', 'Razon', 'COLUMN'",
     "SELECT Id, Razon, (SELECT type FROM sys.key_constraints WHERE name = 'PK_Clientes') FROM Clientes ORDER BY Id",
     "1|Ana|PK;2|Beto|PK"},
    // The designer's next change makes Tmp_T again, and a renamed date column's name is taken by a new one: each
    // finds its triggers' names free, and the renamed ones still keep their columns typed; an index made before the
    // rename is found under the table's new name.
    {"tabla rehecha dos veces",
     "CREATE TABLE T (Id int PRIMARY KEY, Precio money, Alta datetime); INSERT INTO T VALUES (1, 2.5, '20240101')\r\n"
     "CREATE TABLE Tmp_T (Id int NOT NULL, Precio money NULL, Alta datetime NULL)\r\nCREATE INDEX IX_Alta ON "
     "dbo.Tmp_T (Alta)\r\nINSERT INTO Tmp_T SELECT * FROM T\r\nDROP TABLE T\r\nEXECUTE sp_rename N'dbo.Tmp_T', "
     "N'T', 'OBJECT'\r\nDROP INDEX IX_Alta ON dbo.T\r\nCREATE TABLE Tmp_T (Id int NOT "
     "NULL, Precio money NULL, Alta datetime NULL)\r\nINSERT INTO Tmp_T SELECT * FROM T\r\nDROP TABLE T\r\nEXECUTE "
     "sp_rename N'dbo.Tmp_T', N'T', 'OBJECT'\r\nEXEC sp_rename 'T.Alta', 'Fecha', 'COLUMN'\r\nALTER TABLE T ADD "
     "Alta datetime\r\nUPDATE T SET Precio = 1.23456, Fecha = '20240315', Alta = '20250101'",
     "SELECT Precio, CONVERT(varchar(10), Fecha, 120), CONVERT(varchar(10), Alta, 120) FROM T",
     "1.2346|2024-03-15|2025-01-01"},
    // Tables and columns whose names join alike at an underscore each get the triggers that keep them typed.
    {"nombres que se juntan igual",
     "CREATE TABLE Ventas_Detalle (n int); CREATE TABLE Ventas (a int, F_Alta datetime)\r\nALTER TABLE Ventas ADD "
     "Detalle int\r\nCREATE TABLE Ventas_F (Alta datetime)\r\nINSERT INTO Ventas VALUES (1, '20240102', 2.7); "
     "INSERT INTO Ventas_Detalle VALUES (3.9); INSERT INTO Ventas_F VALUES ('20240103')",
     "SELECT a, Detalle, n, CONVERT(varchar(10), F_Alta, 120), (SELECT CONVERT(varchar(10), Alta, 120) FROM "
     "Ventas_F) FROM Ventas, Ventas_Detalle",
     "1|2|3|2024-01-02|2024-01-03"},
    // "Generate Scripts" declares an IDENTITY table's key after its columns; the designer drops it and adds another.
    {"clave de una identidad quitada y puesta",
     "CREATE TABLE U (Id int IDENTITY(1,1) NOT NULL, N varchar(10), CONSTRAINT PK_U PRIMARY KEY CLUSTERED (Id "
     "ASC)); INSERT INTO U (N) VALUES ('a')\r\nALTER TABLE U DROP CONSTRAINT PK_U\r\nINSERT INTO U (N) VALUES "
     "('b')\r\nALTER TABLE U ADD CONSTRAINT PK_U2 PRIMARY KEY (Id)",
     "SELECT Id, N, OBJECT_ID('PK_U'), (SELECT type FROM sys.key_constraints WHERE name = 'PK_U2') FROM U ORDER BY "
     "Id",
     "1|a|NULL|PK;2|b|NULL|PK"},
    {"clave foranea de una columna quitada",
     "CREATE TABLE C (Id int PRIMARY KEY); CREATE TABLE P (IdC int CONSTRAINT FK_P_C REFERENCES C (Id) ON DELETE "
     "CASCADE NOT NULL); ALTER TABLE P DROP CONSTRAINT FK_P_C; INSERT INTO P VALUES (9)",
     "SELECT IdC, (SELECT COUNT(*) FROM sys.foreign_keys) FROM P", "9|0"},
    {"restriccion de nombre tomado", "CREATE TABLE P (a int CONSTRAINT CK_A CHECK (a > 0))",
     "ALTER TABLE P ADD CONSTRAINT CK_A CHECK (a < 10)", "!2714"},
    {"catalogo de objetos",
     "CREATE TABLE Pedidos (Id int, Nombre nvarchar(30) NOT NULL, Alta datetime)\r\n"
     "CREATE VIEW VPedidos AS SELECT Id FROM Pedidos\r\nCREATE TABLE #T (a int)",
     "SELECT o.name, o.xtype, s.type, s.type_desc, t.name, v.name, OBJECTPROPERTY(o.id, 'IsView'), "
     "OBJECTPROPERTY(id, N'IsUserTable'), CASE WHEN OBJECT_ID(o.name, 'V') = o.id THEN 1 ELSE 0 END FROM sysobjects o "
     "JOIN sys.objects s ON "
     "s.object_id = o.id LEFT JOIN sys.tables t ON t.object_id = o.id LEFT JOIN sys.views v ON v.object_id = "
     "s.object_id WHERE o.name LIKE '%pedidos' ORDER BY o.name",
     "Pedidos|U |U |USER_TABLE|Pedidos|NULL|0|1|0;VPedidos|V |V |VIEW|NULL|VPedidos|1|0|1"},
    {"catalogo de una tabla que no esta", "CREATE TABLE #T (a int)",
     "SELECT OBJECT_ID('Nada'), OBJECTPROPERTY(OBJECT_ID('Nada'), 'IsUserTable'), CASE WHEN "
     "OBJECT_ID('tempdb..#T') IS NULL THEN 0 ELSE 1 END, OBJECT_ID('tempdb..#Otra'), (SELECT COUNT(*) FROM "
     "sys.objects), (SELECT schema_id FROM sys.schemas WHERE name = 'DBO')",
     "NULL|NULL|1|NULL|0|1"},
    {"information_schema",
     "CREATE TABLE Pedidos (Id int, Nombre nvarchar(30) NOT NULL, Alta datetime)\r\n"
     "CREATE VIEW VPedidos AS SELECT Id FROM Pedidos",
     "SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE FROM INFORMATION_SCHEMA.TABLES ORDER BY TABLE_NAME",
     "CORPUS|dbo|Pedidos|BASE TABLE;CORPUS|dbo|VPedidos|VIEW"},
    {"information_schema de columnas", "CREATE TABLE Pedidos (Id int, Nombre nvarchar(30) NOT NULL, Alta datetime)",
     "SELECT c.TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE, IS_NULLABLE, CHARACTER_MAXIMUM_LENGTH FROM "
     "INFORMATION_SCHEMA.COLUMNS c WHERE c.TABLE_NAME = 'pedidos' ORDER BY ORDINAL_POSITION",
     "Pedidos|Id|1|int|YES|NULL;Pedidos|Nombre|2|nvarchar|NO|30;Pedidos|Alta|3|datetime|YES|NULL"},
    {"columnas del catalogo",
     "CREATE TABLE Pedidos (Id int IDENTITY(1,1) PRIMARY KEY, Nombre nvarchar(30) NOT NULL, Total decimal(10,2), "
     "Alta datetime)\r\nIF NOT EXISTS (SELECT * FROM sys.columns WHERE object_id = OBJECT_ID(N'[dbo].[Pedidos]') "
     "AND name = N'Nota') ALTER TABLE Pedidos ADD Nota varchar(5)\r\nIF COL_LENGTH('dbo.Pedidos', 'Nota') IS NULL "
     "ALTER TABLE Pedidos ADD Otra int",
     "SELECT c.name, c.column_id, c.is_nullable, c.is_identity, COL_LENGTH('Pedidos', c.name), i.NUMERIC_PRECISION, "
     "i.NUMERIC_SCALE, i.CHARACTER_OCTET_LENGTH FROM sys.columns c JOIN INFORMATION_SCHEMA.COLUMNS i ON "
     "i.COLUMN_NAME = c.name WHERE c.object_id = OBJECT_ID('Pedidos') ORDER BY c.column_id",
     "Id|1|0|1|4|10|0|NULL;Nombre|2|0|0|60|NULL|NULL|60;Total|3|1|0|9|10|2|NULL;Alta|4|1|0|8|NULL|NULL|NULL;"
     "Nota|5|1|0|5|NULL|NULL|5"},
    {"literales binarios",
     "CREATE TABLE F (Id int, Foto image, Logo varbinary(10))\r\n"
     "INSERT INTO F VALUES (1, 0x414243, 0x)",
     "SELECT COUNT(*) FROM F WHERE Foto = 0x414243 AND Logo = 0x", "1"},
    {"literales de moneda", "", "SELECT $20.00, -$3.5, $5 + 1", "20|-3.5|6"},
    {"formato de fecha de la sesion",
     "CREATE TABLE V (Alta datetime)\r\nSET DATEFORMAT mdy\r\nGO\r\nINSERT INTO V VALUES ('7/4/1996')",
     "SELECT Alta FROM V WHERE Alta = '07/04/1996' AND Alta < CONVERT(datetime, '7/5/96')", "1996-07-04 00:00:00.000"},
    {"formato de fecha ydm",
     "CREATE TABLE V (Alta datetime)\r\nDECLARE @f char(3) = 'ydm'\r\nSET DATEFORMAT @f\r\n"
     "INSERT INTO V VALUES ('96/4/7')\r\nINSERT INTO V VALUES ('1996-04-07')",
     "SELECT Alta FROM V", "1996-07-04 00:00:00.000;1996-07-04 00:00:00.000"},
    {"formato de fecha invalido", "SET DATEFORMAT xyz", "", "!2741"},
    {"instrucciones que los guiones pasan",
     "CREATE TABLE T (a int)\r\nUSE corpus\r\nPRINT 'cargando'\r\nUPDATE STATISTICS T\r\nCHECKPOINT\r\n"
     "RAISERROR('aviso', 10, 1)\r\nINSERT INTO T VALUES (1)",
     "SELECT a FROM T", "1"},
    // Statements kept by their shape: the text's own errors.
    {"literal sin cerrar que termina en comillas dobladas", "", "SELECT 'a''", "!105"},
};

// Constructs the embedded server refuses, by name, before running any of the batch.
const char* const kRechazos[] = {
    "EXEC sp_who",
    "SELECT ROW_NUMBER() OVER (ORDER BY a) FROM T",
    "ALTER TABLE T ALTER COLUMN a int",
    "ALTER TABLE T ADD CONSTRAINT a CHECK (x > 0), CONSTRAINT b CHECK (y > 0)",
    "CREATE TYPE TT AS TABLE (a int)",
    "MERGE T USING U ON T.a = U.a WHEN MATCHED THEN DELETE;",
    "WHILE 1 = 1 SELECT 1",
    "BEGIN TRY SELECT 1 END TRY BEGIN CATCH SELECT 2 END CATCH",
    "SELECT a INTO T2 FROM T",
    "SELECT * FROM T CROSS APPLY U",
    "SELECT TOP 1 WITH TIES a FROM T ORDER BY a",
    "CREATE PROCEDURE P AS SELECT 1",
    "DECLARE @t TABLE (a int)",
    "USE OTRA",
    "SELECT STUFF('abc', 1, 1, 'x')",
    "SELECT a FROM T FOR XML AUTO",
    "CREATE TABLE T (Id int IDENTITY(1,1), a int PRIMARY KEY)",
    "UPDATE T SET a = 1 FROM T INNER JOIN U ON T.a = U.a",
    "DELETE T FROM T INNER JOIN U ON T.a = U.a",
    "SELECT @@FETCH_STATUS",
    "SET @n += 1",
    // Valid T-SQL that only SQLite's parser finds it cannot take: refused aloud too, never as the syntax error
    // the program keeps silent.
    "SELECT * FROM (VALUES (1),(2)) AS v(a)",
    "SELECT a FROM T GROUP BY ALL a",
    "UPDATE TOP (1) T SET a = 2",
    "SELECT T.a FROM T INNER LOOP JOIN U ON T.a = U.a",
    "SELECT a FROM T TABLESAMPLE (10 PERCENT)",
};

class CorpusTSql : public ConBaseDePrueba, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ConBaseDePrueba::SetUp();
        AgregaServidorOdbc();
    }
    // A fresh, empty database, opened on the engine the test is for.
    void AbreNueva() {
        if (cn.State() == ado::adStateOpen) cn.Close();
        QFile::remove(ArchivoBase(QStringLiteral("CORPUS")));
        QFile archivo(ArchivoBase(QStringLiteral("CORPUS")));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        cn.Open((GetParam() ? QStringLiteral("PROVIDER=SQLOLEDB;Server=odbcsrv;Database =CORPUS;UId=sa;Pwd=x;")
                            : Cadena(QStringLiteral("CORPUS"))));
    }
    static QString Filas(Recordset& rs) {
        QStringList filas;
        while (!rs.Eof()) {
            QStringList valores;
            for (int i = 0; i < rs.FieldCount(); ++i) valores << Escribe(rs.Fields(i).Value());
            filas << valores.join(u'|');
            rs.MoveNext();
        }
        return filas.join(u';');
    }
};

TEST_P(CorpusTSql, DaLasFilasOElErrorDelServidor) {
    for (const Caso& c : kCorpus) {
        AbreNueva();
        const QString esperado = QString::fromUtf8(c.filas);
        QString obtenido;
        try {
            if (*c.preparacion) cn.Execute(QString::fromUtf8(c.preparacion));
            if (*c.consulta) {
                Recordset rs;
                rs.Open(QString::fromUtf8(c.consulta), cn);
                obtenido = Filas(rs);
            }
        } catch (const ErrorEjecucion& e) {
            obtenido = cn.errors().Count() > 0 ? u'!' + QString::number(cn.errors().Item(0).NativeError)
                                               : u'?' + e.Description();
            // A case that writes the message checks its text too.
            if (esperado.contains(u' ') && cn.errors().Count() > 0) obtenido += u' ' + cn.errors().Item(0).Description;
        }
        EXPECT_EQ(obtenido.toStdString(), esperado.toStdString()) << c.nombre;
    }
}

// A column the server will not drop (an index reads it) stays, and so do the triggers that keep the table's
// columns typed, which the drop had to take down first.
TEST_P(CorpusTSql, UnaColumnaQueNoSeQuitaDejaLaTablaComoEstaba) {
    AbreNueva();
    cn.Execute(QStringLiteral("CREATE TABLE T (a int, b int, f datetime); CREATE INDEX IX_T ON T (b)"));
    EXPECT_THROW(cn.Execute(QStringLiteral("ALTER TABLE T DROP COLUMN b")), ErrorEjecucion);
    cn.Execute(QStringLiteral("INSERT INTO T (a, b, f) VALUES (3.7, 1, '20240105')"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT a, b, CONVERT(varchar(10), f, 120) FROM T"), cn);
    EXPECT_EQ(Filas(rs).toStdString(), "3|1|2024-01-05");
}

// After a statement-level error the batch goes on, as the server's does without XACT_ABORT; with it, it stops.
TEST_P(CorpusTSql, ElLoteSigueTrasUnErrorDeSentencia) {
    const std::pair<const char*, int> casos[] = {
        {"INSERT INTO CLI VALUES (1)\r\nINSERT INTO CLI VALUES (2)", 2},
        {"SET XACT_ABORT ON\r\nINSERT INTO CLI VALUES (1)\r\nINSERT INTO CLI VALUES (2)", 1},
        // The failed statement's number in @@ERROR, the rows the next one changed in @@ROWCOUNT.
        {"INSERT INTO CLI VALUES (1)\r\nIF @@ERROR = 2627 INSERT INTO CLI VALUES (3)\r\nIF @@ROWCOUNT = 1 INSERT INTO "
         "CLI VALUES (4)",
         3},
    };
    for (const auto& [lote, filas] : casos) {
        AbreNueva();
        cn.Execute(QStringLiteral("CREATE TABLE CLI (Id int PRIMARY KEY); INSERT INTO CLI VALUES (1)"));
        EXPECT_THROW(cn.Execute(QString::fromUtf8(lote)), ErrorEjecucion) << lote;
        EXPECT_EQ(cn.errors().Item(0).NativeError, 2627) << lote;
        Recordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM CLI"), cn);
        EXPECT_EQ(rs.Fields(0).Value().ALargo(), filas) << lote;
    }
}

// DISTINCT and UNION on an unaliased text expression at the top: one row for 'juan' and 'JUAN ', and the column
// keeps the name it has without them.
TEST_P(CorpusTSql, DistinctDeExpresionSinNombre) {
    AbreNueva();
    cn.Execute(
        QStringLiteral("CREATE TABLE CLI (Nombre VARCHAR(20)); INSERT INTO CLI VALUES ('juan');"
                       "INSERT INTO CLI VALUES ('JUAN ')"));
    const std::pair<const char*, const char*> casos[] = {
        {"SELECT DISTINCT UPPER(Nombre) + '' FROM CLI", "SELECT UPPER(Nombre) + '' FROM CLI"},
        {"SELECT DISTINCT TOP 5 LTRIM(Nombre) FROM CLI", "SELECT LTRIM(Nombre) FROM CLI"},
        {"SELECT LTRIM(Nombre) FROM CLI WHERE Nombre = 'juan' UNION SELECT LTRIM(Nombre) FROM CLI",
         "SELECT LTRIM(Nombre) FROM CLI"},
    };
    for (const auto& [distinto, simple] : casos) {
        Recordset rs, referencia;
        rs.Open(QString::fromUtf8(distinto), cn);
        referencia.Open(QString::fromUtf8(simple), cn);
        EXPECT_EQ(rs.Fields(0).Name(), referencia.Fields(0).Name()) << distinto;
        const QString filas = Filas(rs);
        EXPECT_FALSE(filas.isEmpty()) << distinto;
        EXPECT_EQ(filas.count(u';'), 0) << distinto << ": " << filas.toStdString();
    }
}

// Rows changed count for INSERT, UPDATE and DELETE only: a definition reports -1 even after a DELETE.
TEST_P(CorpusTSql, FilasAfectadasSoloDeDatos) {
    AbreNueva();
    long afectadas = 0;
    cn.Execute(QStringLiteral("CREATE TABLE A (x int); INSERT INTO A VALUES (1); INSERT INTO A VALUES (2)"));
    cn.Execute(QStringLiteral("DELETE FROM A"), &afectadas);
    EXPECT_EQ(afectadas, 2);
    cn.Execute(QStringLiteral("CREATE TABLE B (y int)"), &afectadas);
    EXPECT_EQ(afectadas, -1);
    cn.Execute(QStringLiteral("INSERT INTO A VALUES (3)\r\nINSERT INTO A VALUES (4)\r\nCREATE TABLE C (z int)"),
               &afectadas);
    EXPECT_EQ(afectadas, 2);
}

// After SET NOCOUNT ON the server sends no counts for the rest of the connection: RecordsAffected is -1 and the
// statements still run; SET NOCOUNT OFF counts again.
TEST_P(CorpusTSql, NocountSinFilasAfectadas) {
    AbreNueva();
    long afectadas = 0;
    cn.Execute(QStringLiteral("CREATE TABLE A (x int); INSERT INTO A VALUES (1); INSERT INTO A VALUES (2)"));
    const std::pair<const char*, long> casos[] = {
        {"SET NOCOUNT ON\r\nDELETE FROM A WHERE x = 1", -1},
        {"INSERT INTO A VALUES (5)\r\nUPDATE A SET x = x + 1", -1},
        {"SET NOCOUNT OFF\r\nDELETE FROM A WHERE x = 6", 1},
        {"UPDATE A SET x = 0", 1},
    };
    for (const auto& [lote, filas] : casos) {
        afectadas = 0;
        cn.Execute(QString::fromUtf8(lote), &afectadas);
        EXPECT_EQ(afectadas, filas) << lote;
    }
    Recordset rs;
    rs.Open(QStringLiteral("SELECT x FROM A"), cn);
    EXPECT_EQ(Filas(rs), QStringLiteral("0"));
}

TEST_P(CorpusTSql, RechazaLoQueNoAdmitePorSuNombre) {
    AbreNueva();
    for (const char* sql : kRechazos) {
        try {
            cn.Execute(QString::fromUtf8(sql));
            ADD_FAILURE() << "ran: " << sql;
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.Number(), -2147217837) << sql;
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("El servidor embebido no admite "))) << sql;
            EXPECT_NE(e.Number(), Err::ErrorNoEspecificado);
            EXPECT_NE(e.Number(), Err::ErrorSentencia);
        }
    }
    // Nothing of a refused batch runs.
    EXPECT_THROW(cn.Execute(QStringLiteral("CREATE TABLE R (a int)\r\nEXEC sp_who")), ErrorEjecucion);
    EXPECT_THROW(cn.Execute(QStringLiteral("SELECT * FROM R")), ErrorEjecucion);
    EXPECT_EQ(cn.errors().Item(0).NativeError, 208);
}

// Expression columns report the server's types: COUNT int, SUM of money money, MAX of a date a date.
TEST_P(CorpusTSql, TiposDeLasColumnasDeExpresion) {
    AbreNueva();
    cn.Execute(QStringLiteral("CREATE TABLE P (Precio money, Alta datetime); INSERT INTO P VALUES (1.5, '20240101')"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*), SUM(Precio), MAX(Alta), CONVERT(int, '7') FROM P"), cn);
    if (!GetParam()) {
        EXPECT_EQ(rs.Fields(0).Type(), ado::adInteger);
        EXPECT_EQ(rs.Fields(1).Type(), ado::adCurrency);
        EXPECT_EQ(rs.Fields(2).Type(), ado::adDBTimeStamp);
        EXPECT_EQ(rs.Fields(3).Type(), ado::adInteger);
    }
    EXPECT_EQ(Escribe(rs.Fields(1).Value()), QStringLiteral("1.5"));
    // An average keeps the name of its call, however it is computed.
    Recordset promedio;
    promedio.Open(QStringLiteral("SELECT AVG( [Precio] ), AVG(Precio) AS p FROM dbo.P"), cn);
    EXPECT_EQ(promedio.Fields(0).Name(), QStringLiteral("AVG( \"Precio\" )"));
    EXPECT_EQ(promedio.Fields(1).Name(), QStringLiteral("p"));
    EXPECT_EQ(Escribe(rs.Fields(2).Value()), QStringLiteral("2024-01-01 00:00:00.000"));
    // An average is of its column's type, but smallint and tinyint average as int.
    cn.Execute(QStringLiteral("CREATE TABLE Q (b bigint, s smallint); INSERT INTO Q VALUES (5000000000, 3)"));
    Recordset tipos;
    tipos.Open(QStringLiteral("SELECT AVG(b), AVG(s), MAX(s), AVG(s * 2), AVG(b + 0.5), s + 1 FROM Q"), cn);
    if (!GetParam()) {
        EXPECT_EQ(tipos.Fields(0).Type(), ado::adBigInt);
        EXPECT_EQ(tipos.Fields(1).Type(), ado::adInteger);
        EXPECT_EQ(tipos.Fields(2).Type(), ado::adSmallInt);
        // Expressions the statement does not type take the type of their first value.
        EXPECT_EQ(tipos.Fields(3).Type(), ado::adInteger);
        EXPECT_EQ(tipos.Fields(4).Type(), ado::adDouble);
        EXPECT_EQ(tipos.Fields(5).Type(), ado::adInteger);
    }
    EXPECT_EQ(Escribe(tipos.Fields(0).Value()), QStringLiteral("5000000000"));
}

// A picture as a script writes it, a binary constant of 21,000 hex digits, is stored whole as a blob.
TEST_P(CorpusTSql, LiteralBinarioDeUnaImagen) {
    AbreNueva();
    const QString foto = QStringLiteral("0x") + QStringLiteral("1C2F").repeated(5250);
    cn.Execute(QStringLiteral("CREATE TABLE F (Foto image); INSERT INTO F VALUES (%1)").arg(foto));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM F WHERE Foto = %1 AND Foto <> 0x1C2F").arg(foto), cn);
    EXPECT_EQ(Filas(rs), QStringLiteral("1"));
}

// RAISERROR's message reaches the caller with its arguments in place, and the batch goes on past it.
TEST_P(CorpusTSql, RaiserrorConSusArgumentos) {
    AbreNueva();
    EXPECT_THROW(cn.Execute(QStringLiteral("CREATE TABLE T (a int)\r\nDECLARE @n int = 7\r\n"
                                           "RAISERROR(N'Falta el cliente %s (%d), 100%%', 16, 1, N'Ana', @n)\r\n"
                                           "INSERT INTO T VALUES (1)")),
                 ErrorEjecucion);
    EXPECT_EQ(cn.errors().Item(0).NativeError, 50000);
    EXPECT_EQ(cn.errors().Item(0).Description, QStringLiteral("Falta el cliente Ana (7), 100%"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM T"), cn);
    EXPECT_EQ(Filas(rs), QStringLiteral("1"));
}

// Ten nested TOP n PERCENT run and keep, at each level, that share of the rows rounded up.
TEST_P(CorpusTSql, DiezTopPercentAnidados) {
    AbreNueva();
    QString inserta = QStringLiteral("CREATE TABLE N (a int)\r\nBEGIN TRANSACTION\r\n");
    for (int i = 1; i <= 1000; ++i) inserta += QStringLiteral("INSERT INTO N VALUES (%1)\r\n").arg(i);
    inserta += QStringLiteral("COMMIT TRANSACTION");
    cn.Execute(inserta);
    QString sql = QStringLiteral("SELECT TOP 90 PERCENT a FROM N ORDER BY a");
    for (int nivel = 2; nivel <= 10; ++nivel)
        sql = QStringLiteral("SELECT TOP 90 PERCENT a FROM (%1) t%2 ORDER BY a").arg(sql).arg(nivel);
    Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*), MAX(a) FROM (%1) todo").arg(sql), cn);
    // 1000, 900, 810, 729, 657, 592, 533, 480, 432, 389, 351: each level keeps ceiling(90% of the rows before it).
    EXPECT_EQ(rs.Fields(0).Value().ALargo(), 351);
    EXPECT_EQ(rs.Fields(1).Value().ALargo(), 351);
}

// A command run with values of every kind: bound by the embedded engine, written in as literals for ODBC, the rows
// read back are the values given (money rounded as the server rounds it). A "?" in a literal is no
// mark, nor is one in a quoted name; an INSERT the runner completes runs as text; the count of values and the
// server's errors hold.
TEST_P(CorpusTSql, OrdenConValores) {
    AbreNueva();
    cn.Execute(
        QStringLiteral("CREATE TABLE V (Id int IDENTITY(1,1) PRIMARY KEY, Importe money, Cantidad int, Fecha "
                       "datetime, Nombre varchar(20), Activo bit, Tasa float)"));
    Command orden;
    orden.SetActiveConnection(&cn);
    orden.SetCommandText(
        QStringLiteral("INSERT INTO V (Importe, Cantidad, Fecha, Nombre, Activo, Tasa) VALUES (?, ?, ?, ?, ?, ?)"));
    const Variant nulo = Variant::Null();
    orden.Execute(nullptr, {Moneda::DesdeEscalado(123456), 3, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 997)),
                            "O'Brien ?", true, 0.1});
    orden.Execute(nullptr, {12.34567, -7, QDateTime(QDate(1999, 12, 31), QTime(0, 0)), "", false, 1e20});
    orden.Execute(nullptr, {nulo, nulo, nulo, nulo, nulo, nulo});
    Command sinColumnas;
    sinColumnas.SetActiveConnection(&cn);
    sinColumnas.SetCommandText(QStringLiteral("INSERT INTO V VALUES (?, ?, ?, ?, ?, ?)"));
    sinColumnas.Execute(nullptr, {2.25, 1, QDateTime(QDate(2000, 1, 1), QTime(12, 30)), "Ñandú", true, -0.5});
    Recordset todas;
    todas.Open(QStringLiteral("SELECT * FROM V ORDER BY Id"), cn);
    EXPECT_EQ(Filas(todas), QStringLiteral("1|12.3456|3|2024-02-29 23:59:58.997|O'Brien ?|1|0.1;"
                                           "2|12.3457|-7|1999-12-31 00:00:00.000||0|1e+20;"
                                           "3|NULL|NULL|NULL|NULL|NULL|NULL;"
                                           "4|2.25|1|2000-01-01 12:30:00.000|Ñandú|1|-0.5"));
    Command consulta;
    consulta.SetActiveConnection(&cn);
    consulta.SetCommandText(
        QStringLiteral("SELECT [?] = Nombre FROM V WHERE Cantidad > ? AND Nombre <> '?' ORDER BY Id"));
    Recordset rs;
    consulta.Execute(nullptr, {0}, &rs);
    EXPECT_EQ(Filas(rs), QStringLiteral("O'Brien ?;Ñandú"));
    // A batch of two statements writes its values into each.
    consulta.SetCommandText(
        QStringLiteral("INSERT INTO V (Nombre, Cantidad) VALUES (?, ?)\r\n"
                       "SELECT Nombre + ? FROM V WHERE Cantidad = ?"));
    Recordset lote;
    consulta.Execute(nullptr, {"D'Ana", 9, "!", 9}, &lote);
    EXPECT_EQ(Filas(lote), QStringLiteral("D'Ana!"));
    auto error = [&](const QList<Variant>& valores) {
        cn.errors().Clear();
        try {
            orden.Execute(nullptr, valores);
        } catch (const ErrorEjecucion& e) {
            return cn.errors().Count() ? cn.errors().Item(0).NativeError : e.Number();
        }
        return 0L;
    };
    EXPECT_EQ(error({1}), Err::FaltanValores);
    EXPECT_EQ(error({1, 2, 3, 4, 5, 6, 7}), Err::ArgumentosIncorrectos);
    EXPECT_EQ(error({nulo, nulo, nulo, QString(21, u'x'), nulo, nulo}), 8152);
    EXPECT_EQ(error({nulo, 1e10, nulo, nulo, nulo, nulo}), 8115);
}

// A lookup sent again with other values reads their rows through the statement kept for its shape; a value among
// its columns names the column as its text did.
TEST_P(CorpusTSql, ConsultaRepetidaConOtrosValores) {
    AbreNueva();
    cn.Execute(
        QStringLiteral("CREATE TABLE A (Codigo varchar(10), Nombre varchar(20))\r\n"
                       "INSERT INTO A VALUES ('A1', 'Uno')\r\nINSERT INTO A VALUES ('A2', 'Dos')"));
    QStringList leido;
    for (const char* codigo : {"A1", "A2", "A3", "A2"}) {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Nombre FROM A WHERE Codigo = '%1'").arg(QLatin1String(codigo)), cn);
        leido << Filas(rs);
        Recordset conTexto;
        conTexto.Open(QStringLiteral("SELECT '%1', Codigo FROM A WHERE Codigo = 'A1'").arg(QLatin1String(codigo)), cn);
        leido << conTexto.Fields(0).Name() + u'=' + Filas(conTexto);
    }
    EXPECT_EQ(leido.join(u' '), QStringLiteral("Uno 'A1'=A1|A1 Dos 'A2'=A2|A1  'A3'=A3|A1 Dos 'A2'=A2|A1"));
}

INSTANTIATE_TEST_SUITE_P(Motores, CorpusTSql, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Odbc" : "Embebido"; });

// A file that is not a database is refused when the database opens, as the server refuses an unusable one.
TEST_F(ConBaseDePrueba, ArchivoQueNoEsBaseSeRechazaAlAbrir) {
    QFile archivo(ArchivoBase(QStringLiteral("ROTA")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(QByteArray("Standard Jet DB\0\0\0\0 esto no es una base", 40));
    archivo.close();
    EXPECT_THROW(cn.Open(Cadena(QStringLiteral("ROTA"))), ErrorEjecucion);
    ASSERT_EQ(cn.errors().Count(), 1);
    EXPECT_EQ(cn.errors().Item(0).NativeError, 5172);
    EXPECT_NE(cn.State(), ado::adStateOpen);
    EXPECT_THROW(
        cn.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ArchivoBase(QStringLiteral("ROTA"))),
        ErrorEjecucion);
    EXPECT_EQ(cn.errors().Item(0).SQLState, QStringLiteral("3343"));
}

// The translation is linear in its input: nested TOP PERCENT, long chains of +, many literals.
TEST(TraduceTSql, SalidaLinealYLiteralesIntactos) {
    QString anidada = QStringLiteral("SELECT TOP 10 PERCENT a FROM T ORDER BY a");
    for (int i = 0; i < 25; ++i)
        anidada = QStringLiteral("SELECT TOP 50 PERCENT a FROM (%1) x ORDER BY a").arg(anidada);
    QString cadena = QStringLiteral("SELECT a");
    for (int i = 0; i < 2000; ++i) cadena += QStringLiteral(" + 'x''y' - b");
    for (const QString& sql : {anidada, cadena}) {
        QElapsedTimer reloj;
        reloj.start();
        const QString traducida = TraduceTSql(sql);
        EXPECT_LT(traducida.size(), 8 * sql.size() + 200);
        EXPECT_LT(reloj.elapsed(), 2000);
    }
    const QString literales = QStringLiteral("SELECT N'ñ''a -- b', '/* c */', [a]]b], \"q\"\"r\" FROM [dbo].[T]");
    const QString traducida = TraduceTSql(literales);
    for (const char* intacto : {"'ñ''a -- b'", "'/* c */'", "\"a]b\"", "\"q\"\"r\""})
        EXPECT_TRUE(traducida.contains(QString::fromUtf8(intacto))) << intacto << " in " << traducida.toStdString();
    EXPECT_THROW(TraduceTSql(QStringLiteral("SELECT 'abierto")), ErrorMotor);
    // The translations kept by shape give each text its own literals back.
    CacheTSql cache;
    for (const char* sql :
         {"SELECT a FROM T WHERE b = 'uno' AND c = N'dós'", "SELECT a FROM T WHERE b = 'x''y' AND c = N''",
          "SELECT 'Alias' = 1", "SET LANGUAGE 'Spanish'"}) {
        const LoteTSql lote = cache.Traduce(QString::fromUtf8(sql), true);
        QStringList pasos;
        for (const PasoLote& p : lote.pasos) pasos << p.sql;
        EXPECT_EQ(pasos.join(u'\n'), TraduceTSql(QString::fromUtf8(sql))) << sql;
    }
    EXPECT_THROW(TraduceTSql(QStringLiteral("SELECT [abierto")), ErrorMotor);
    EXPECT_THROW(TraduceTSql(QStringLiteral("SELECT 1 /* abierto")), ErrorMotor);
}

}  // namespace
