// The translator's two tables of the server's functions against the engine: each function it translates is
// answered on a real SQLite file, and each other function of the server's reference is refused by its name, never
// called unknown; a name in either table that the server does not have fails.
#include "AdaptaTSql.h"
#include "BaseDePrueba.h"
#include "ErrorEjecucion.h"

namespace {

// The functions the embedded server answers, each with a call it must answer.
const std::pair<const char*, const char*> kRespondidas[] = {
    {"COUNT", "COUNT(*)"},
    {"COUNT_BIG", "COUNT_BIG(*)"},
    {"SUM", "SUM(2)"},
    {"MIN", "MIN(2)"},
    {"MAX", "MAX(2)"},
    {"AVG", "AVG(2)"},
    {"ISNULL", "ISNULL(NULL, 1)"},
    {"COALESCE", "COALESCE(NULL, 1)"},
    {"NULLIF", "NULLIF(1, 2)"},
    {"ABS", "ABS(-1)"},
    {"ROUND", "ROUND(1.25, 1)"},
    {"FLOOR", "FLOOR(1.5)"},
    {"CEILING", "CEILING(1.5)"},
    {"SIGN", "SIGN(-2)"},
    {"POWER", "POWER(2, 3)"},
    {"SQRT", "SQRT(4)"},
    {"REPLICATE", "REPLICATE('a', 3)"},
    {"SPACE", "SPACE(2)"},
    {"REVERSE", "REVERSE('ab')"},
    {"LEN", "LEN('ab')"},
    {"CHARINDEX", "CHARINDEX('b', 'ab')"},
    {"LTRIM", "LTRIM(' a')"},
    {"RTRIM", "RTRIM('a ')"},
    {"UPPER", "UPPER('a')"},
    {"LOWER", "LOWER('A')"},
    {"LEFT", "LEFT('ab', 1)"},
    {"RIGHT", "RIGHT('ab', 1)"},
    {"SUBSTRING", "SUBSTRING('abc', 2, 1)"},
    {"REPLACE", "REPLACE('ab', 'a', 'c')"},
    {"GETDATE", "GETDATE()"},
    {"DATEADD", "DATEADD(day, 1, '20260315')"},
    {"DATEDIFF", "DATEDIFF(day, '20260301', '20260315')"},
    {"DATEPART", "DATEPART(month, '20260315')"},
    {"YEAR", "YEAR('20260315')"},
    {"MONTH", "MONTH('20260315')"},
    {"DAY", "DAY('20260315')"},
    {"SCOPE_IDENTITY", "SCOPE_IDENTITY()"},
    {"CONVERT", "CONVERT(varchar(10), 12)"},
    {"CAST", "CAST(12 AS varchar(10))"},
};

// The server's other built-in functions, by the categories of its reference: aggregate, analytic and ranking,
// mathematical, string, date and time, logical, conversion, JSON, metadata, security, system and rowset.
const char* const kDelServidor[] = {
    "APPROX_COUNT_DISTINCT",
    "CHECKSUM_AGG",
    "GROUPING",
    "GROUPING_ID",
    "STDEV",
    "STDEVP",
    "STRING_AGG",
    "VAR",
    "VARP",
    "CUME_DIST",
    "FIRST_VALUE",
    "LAG",
    "LAST_VALUE",
    "LEAD",
    "PERCENTILE_CONT",
    "PERCENTILE_DISC",
    "PERCENT_RANK",
    "DENSE_RANK",
    "NTILE",
    "RANK",
    "ROW_NUMBER",
    "ACOS",
    "ASIN",
    "ATAN",
    "ATN2",
    "COS",
    "COT",
    "DEGREES",
    "EXP",
    "LOG",
    "LOG10",
    "PI",
    "RADIANS",
    "RAND",
    "SIN",
    "SQUARE",
    "TAN",
    "ASCII",
    "CHAR",
    "CONCAT",
    "CONCAT_WS",
    "DIFFERENCE",
    "FORMAT",
    "NCHAR",
    "PATINDEX",
    "QUOTENAME",
    "SOUNDEX",
    "STR",
    "STRING_ESCAPE",
    "STRING_SPLIT",
    "STUFF",
    "TRANSLATE",
    "TRIM",
    "UNICODE",
    "CURRENT_TIMESTAMP",
    "DATEDIFF_BIG",
    "DATEFROMPARTS",
    "DATENAME",
    "DATETIME2FROMPARTS",
    "DATETIMEFROMPARTS",
    "DATETIMEOFFSETFROMPARTS",
    "EOMONTH",
    "GETUTCDATE",
    "ISDATE",
    "SMALLDATETIMEFROMPARTS",
    "SWITCHOFFSET",
    "SYSDATETIME",
    "SYSDATETIMEOFFSET",
    "SYSUTCDATETIME",
    "TIMEFROMPARTS",
    "TODATETIMEOFFSET",
    "CHOOSE",
    "IIF",
    "PARSE",
    "TRY_CAST",
    "TRY_CONVERT",
    "TRY_PARSE",
    "ISNUMERIC",
    "ISJSON",
    "JSON_QUERY",
    "JSON_VALUE",
    "COL_LENGTH",
    "COLUMNPROPERTY",
    "DATABASEPROPERTYEX",
    "DB_ID",
    "DB_NAME",
    "FILEPROPERTY",
    "INDEXPROPERTY",
    "OBJECT_ID",
    "OBJECT_NAME",
    "OBJECTPROPERTY",
    "SCHEMA_ID",
    "SCHEMA_NAME",
    "SERVERPROPERTY",
    "TYPE_NAME",
    "TYPEPROPERTY",
    "IDENT_CURRENT",
    "IDENT_INCR",
    "IDENT_SEED",
    "SUSER_NAME",
    "SUSER_SNAME",
    "USER_NAME",
    "SESSION_CONTEXT",
    "APP_NAME",
    "BINARY_CHECKSUM",
    "CHECKSUM",
    "COMPRESS",
    "CURSOR_STATUS",
    "DATALENGTH",
    "DECOMPRESS",
    "ERROR_MESSAGE",
    "ERROR_NUMBER",
    "HASHBYTES",
    "HOST_NAME",
    "NEWID",
    "NEWSEQUENTIALID",
    "ROWCOUNT_BIG",
    "XACT_STATE",
    "OPENQUERY",
    "OPENROWSET",
    "OPENXML",
};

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
    for (const QString& nombre : FuncionesTraducidas()) {
        const auto* fila = std::find_if(std::begin(kRespondidas), std::end(kRespondidas),
                                        [&](const auto& r) { return nombre == QLatin1String(r.first); });
        if (fila == std::end(kRespondidas)) {
            ADD_FAILURE() << nombre.toStdString() << " is translated but is no function the server answers";
            continue;
        }
        EXPECT_EQ(Responde(QLatin1String(fila->second)).toStdString(), "") << fila->second;
    }
}

TEST_F(FuncionesTSql, LasDemasFuncionesDelServidorSeRechazanPorSuNombre) {
    cn.Open(Cadena());
    for (const char* nombre : kDelServidor)
        EXPECT_EQ(
            Responde(QLatin1String(nombre) + QStringLiteral("(1)")).toStdString(),
            QStringLiteral("El servidor embebido no admite la función %1.").arg(QLatin1String(nombre)).toStdString());
    for (const QString& nombre : FuncionesNoAdmitidas())
        EXPECT_TRUE(std::any_of(std::begin(kDelServidor), std::end(kDelServidor),
                                [&](const char* n) { return nombre == QLatin1String(n); }))
            << nombre.toStdString() << " is refused but is no function of the server";
}

}  // namespace
