#include "Funciones.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include "AdaptaTSql.h"

using namespace Qt::StringLiterals;

namespace tsql {

namespace {

// The server's other built-in functions: refused by name. A name neither here nor in kFuncionesTSql is unknown to
// the server too, and gets its error 195.
const char* const kOtras[] = {
    "ROW_NUMBER",
    "RANK",
    "DENSE_RANK",
    "NTILE",
    "LAG",
    "LEAD",
    "FIRST_VALUE",
    "LAST_VALUE",
    "STUFF",
    "STR",
    "CHAR",
    "NCHAR",
    "ASCII",
    "UNICODE",
    "PATINDEX",
    "SOUNDEX",
    "DIFFERENCE",
    "QUOTENAME",
    "FORMAT",
    "CONCAT",
    "CONCAT_WS",
    "STRING_AGG",
    "STRING_SPLIT",
    "TRIM",
    "TRANSLATE",
    "DATENAME",
    "DATEFROMPARTS",
    "EOMONTH",
    "SYSDATETIME",
    "GETUTCDATE",
    "SYSUTCDATETIME",
    "ISDATE",
    "ISNUMERIC",
    "IIF",
    "CHOOSE",
    "SQUARE",
    "EXP",
    "LOG",
    "LOG10",
    "PI",
    "RAND",
    "SIN",
    "COS",
    "TAN",
    "ATAN",
    "ASIN",
    "ACOS",
    "DB_ID",
    "USER_NAME",
    "SUSER_SNAME",
    "SUSER_NAME",
    "HOST_NAME",
    "APP_NAME",
    "COLUMNPROPERTY",
    "IDENT_CURRENT",
    "IDENT_SEED",
    "IDENT_INCR",
    "ERROR_MESSAGE",
    "ERROR_NUMBER",
    "TRY_CONVERT",
    "TRY_CAST",
    "PARSE",
    "TRY_PARSE",
    "CHECKSUM",
    "BINARY_CHECKSUM",
    "HASHBYTES",
    "STDEV",
    "STDEVP",
    "VAR",
    "VARP",
    "GROUPING",
    "DATALENGTH",
    "SERVERPROPERTY",
    "DATABASEPROPERTYEX",
    "OPENQUERY",
    "OPENROWSET",
    "OPENXML",
    "JSON_VALUE",
    "JSON_QUERY",
    "ISJSON",
    "DATETIMEFROMPARTS",
    "DATEDIFF_BIG",
    "SWITCHOFFSET",
    "CHECKSUM_AGG",
    "CURSOR_STATUS",
    "FILEPROPERTY",
    "INDEXPROPERTY",
    "TYPE_NAME",
    "TYPEPROPERTY",
    "SCHEMA_NAME",
    "SCHEMA_ID",
    "NEWSEQUENTIALID",
    "ROWCOUNT_BIG",
    "XACT_STATE",
    "COMPRESS",
    "DECOMPRESS",
    "SESSION_CONTEXT",
    "CURRENT_TIMESTAMP",
    "APPROX_COUNT_DISTINCT",
    "GROUPING_ID",
    "CUME_DIST",
    "PERCENTILE_CONT",
    "PERCENTILE_DISC",
    "PERCENT_RANK",
    "ATN2",
    "COT",
    "DEGREES",
    "RADIANS",
    "STRING_ESCAPE",
    "DATETIME2FROMPARTS",
    "DATETIMEOFFSETFROMPARTS",
    "SMALLDATETIMEFROMPARTS",
    "SYSDATETIMEOFFSET",
    "TIMEFROMPARTS",
    "TODATETIMEOFFSET",
};

}  // namespace

bool EsFuncionDelServidor(QStringView w) {
    static const QHash<QString, bool> kIndice = [] {
        QHash<QString, bool> h;
        for (const char* p : kOtras) h.insert(QString::fromLatin1(p), true);
        return h;
    }();
    return kIndice.contains(w.toString().toUpper());
}

const FuncionTSql* BuscaFuncion(QStringView w) {
    for (const FuncionTSql& f : kFuncionesTSql)
        if (w.compare(QLatin1StringView(f.servidor), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

}  // namespace tsql

QStringList FuncionesTraducidas() {
    QStringList r;
    for (const FuncionTSql& f : kFuncionesTSql) r << QString::fromLatin1(f.servidor);
    return r;
}

QStringList FuncionesNoAdmitidas() {
    QStringList r;
    for (const char* p : tsql::kOtras) r << QString::fromLatin1(p);
    return r;
}
