// The translator's two tables of the server's functions against the engine: each function it translates is
// answered on a real SQLite file, and each other function of the server's reference is refused by its name, never
// called unknown; a name in either table that the server does not have fails.
#include "AdaptaTSql.h"
#include "BaseDePrueba.h"
#include "ErrorEjecucion.h"

namespace {

// The functions the embedded server answers, each as a call it must answer; the name is what comes before "(".
const char* const kRespondidas =
    "COUNT(*);COUNT_BIG(*);SUM(2);MIN(2);MAX(2);AVG(2);ISNULL(NULL, 1);COALESCE(NULL, 1);NULLIF(1, 2);ABS(-1);"
    "ROUND(1.25, 1);FLOOR(1.5);CEILING(1.5);SIGN(-2);POWER(2, 3);SQRT(4);REPLICATE('a', 3);SPACE(2);"
    "REVERSE('ab');LEN('ab');CHARINDEX('b', 'ab');LTRIM(' a');RTRIM('a ');UPPER('a');LOWER('A');LEFT('ab', 1);"
    "RIGHT('ab', 1);SUBSTRING('abc', 2, 1);REPLACE('ab', 'a', 'c');GETDATE();DATEADD(day, 1, '20260315');"
    "DATEDIFF(day, '20260301', '20260315');DATEPART(month, '20260315');YEAR('20260315');MONTH('20260315');"
    "DAY('20260315');SCOPE_IDENTITY();CONVERT(varchar(10), 12);CAST(12 AS varchar(10));";

// The server's other built-in functions, by the categories of its reference: aggregate, analytic and ranking,
// mathematical, string, date and time, logical, conversion, JSON, metadata, security, system and rowset.
const char* const kDelServidor =
    "APPROX_COUNT_DISTINCT CHECKSUM_AGG GROUPING GROUPING_ID STDEV STDEVP STRING_AGG VAR VARP CUME_DIST "
    "FIRST_VALUE LAG LAST_VALUE LEAD PERCENTILE_CONT PERCENTILE_DISC PERCENT_RANK DENSE_RANK NTILE RANK "
    "ROW_NUMBER ACOS ASIN ATAN ATN2 COS COT DEGREES EXP LOG LOG10 PI RADIANS RAND SIN SQUARE TAN ASCII CHAR "
    "CONCAT CONCAT_WS DIFFERENCE FORMAT NCHAR PATINDEX QUOTENAME SOUNDEX STR STRING_ESCAPE STRING_SPLIT STUFF "
    "TRANSLATE TRIM UNICODE CURRENT_TIMESTAMP DATEDIFF_BIG DATEFROMPARTS DATENAME DATETIME2FROMPARTS "
    "DATETIMEFROMPARTS DATETIMEOFFSETFROMPARTS EOMONTH GETUTCDATE ISDATE SMALLDATETIMEFROMPARTS SWITCHOFFSET "
    "SYSDATETIME SYSDATETIMEOFFSET SYSUTCDATETIME TIMEFROMPARTS TODATETIMEOFFSET CHOOSE IIF PARSE TRY_CAST "
    "TRY_CONVERT TRY_PARSE ISNUMERIC ISJSON JSON_QUERY JSON_VALUE COL_LENGTH COLUMNPROPERTY DATABASEPROPERTYEX "
    "DB_ID DB_NAME FILEPROPERTY INDEXPROPERTY OBJECT_ID OBJECT_NAME OBJECTPROPERTY SCHEMA_ID SCHEMA_NAME "
    "SERVERPROPERTY TYPE_NAME TYPEPROPERTY IDENT_CURRENT IDENT_INCR IDENT_SEED SUSER_NAME SUSER_SNAME "
    "USER_NAME SESSION_CONTEXT APP_NAME BINARY_CHECKSUM CHECKSUM COMPRESS CURSOR_STATUS DATALENGTH DECOMPRESS "
    "ERROR_MESSAGE ERROR_NUMBER HASHBYTES HOST_NAME NEWID NEWSEQUENTIALID ROWCOUNT_BIG XACT_STATE OPENQUERY "
    "OPENROWSET OPENXML ";

QStringList Lista(const char* texto, char separador) {
    return QString::fromLatin1(texto).split(QLatin1Char(separador), Qt::SkipEmptyParts);
}

class FuncionesTSql : public ConBaseDePrueba {
  protected:
    // The engine's answer to one SELECT: empty when it gave its row, else the error's description.
    QString Responde(const QString& expresion) {
        try {
            Recordset rs;
            rs.Open(QStringLiteral("SELECT ") + expresion, cn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
            return rs.Eof() ? QStringLiteral("no row") : QString();
        } catch (const ErrorEjecucion& e) {
            return e.Description();
        }
    }
};

TEST_F(FuncionesTSql, CadaFuncionTraducidaLaRespondeElMotor) {
    cn.Open(Cadena());
    QMap<QString, QString> llamadas;
    for (const QString& llamada : Lista(kRespondidas, ';')) llamadas[llamada.section(QLatin1Char('('), 0, 0)] = llamada;
    for (const QString& nombre : FuncionesTraducidas()) {
        if (!llamadas.contains(nombre)) {
            ADD_FAILURE() << nombre.toStdString() << " is translated but is no function the server answers";
            continue;
        }
        EXPECT_EQ(Responde(llamadas[nombre]).toStdString(), "") << llamadas[nombre].toStdString();
    }
}

TEST_F(FuncionesTSql, LasDemasFuncionesDelServidorSeRechazanPorSuNombre) {
    cn.Open(Cadena());
    const QStringList delServidor = Lista(kDelServidor, ' ');
    for (const QString& nombre : delServidor)
        EXPECT_EQ(Responde(nombre + QStringLiteral("(1)")).toStdString(),
                  QStringLiteral("El servidor embebido no admite la función %1.").arg(nombre).toStdString());
    for (const QString& nombre : FuncionesNoAdmitidas())
        EXPECT_TRUE(delServidor.contains(nombre))
            << nombre.toStdString() << " is refused but is no function of the server";
}

}  // namespace
