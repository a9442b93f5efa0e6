// The server's functions against the engine: each name the translator maps is registered with every number of
// arguments it takes, and answered on a real SQLite file; each other function of the server's reference is refused
// by its name, never called unknown; a name in either table that the server does not have fails.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "AdaptaTSql.h"
#include "BaseDePrueba.h"
#include "ErrorEjecucion.h"
#include "ExtensionSql.h"
#include "FuncionesTSql.h"

namespace {

// The functions the embedded server answers, each as a call it must answer; the name is what comes before "(".
const char* const kRespondidas =
    "COUNT(*);COUNT_BIG(*);SUM(2);MIN(2);MAX(2);AVG(2);ISNULL(NULL, 1);COALESCE(NULL, 1);NULLIF(1, 2);ABS(-1);"
    "ROUND(1.25, 1);FLOOR(1.5);CEILING(1.5);SIGN(-2);POWER(2, 3);SQRT(4);REPLICATE('a', 3);SPACE(2);"
    "REVERSE('ab');LEN('ab');CHARINDEX('b', 'ab');LTRIM(' a');RTRIM('a ');UPPER('a');LOWER('A');LEFT('ab', 1);"
    "RIGHT('ab', 1);SUBSTRING('abc', 2, 1);REPLACE('ab', 'a', 'c');GETDATE();DATEADD(day, 1, '20260315');"
    "DATEDIFF(day, '20260301', '20260315');DATEPART(month, '20260315');YEAR('20260315');MONTH('20260315');"
    "DAY('20260315');SCOPE_IDENTITY();NEWID();CONVERT(varchar(10), 12);CAST(12 AS varchar(10));"
    "OBJECT_ID('sqlite_master');OBJECT_NAME(1);OBJECTPROPERTY(1, 'IsView');DB_NAME();COL_LENGTH('T', 'a');";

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
    "TRY_CONVERT TRY_PARSE ISNUMERIC ISJSON JSON_QUERY JSON_VALUE COLUMNPROPERTY DATABASEPROPERTYEX "
    "DB_ID FILEPROPERTY INDEXPROPERTY SCHEMA_ID SCHEMA_NAME "
    "SERVERPROPERTY TYPE_NAME TYPEPROPERTY IDENT_CURRENT IDENT_INCR IDENT_SEED SUSER_NAME SUSER_SNAME "
    "USER_NAME SESSION_CONTEXT APP_NAME BINARY_CHECKSUM CHECKSUM COMPRESS CURSOR_STATUS DATALENGTH DECOMPRESS "
    "ERROR_MESSAGE ERROR_NUMBER HASHBYTES HOST_NAME NEWSEQUENTIALID ROWCOUNT_BIG XACT_STATE OPENQUERY "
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

// Whether "SELECT nombre(?, ...)" prepares; the engine's message when it does not ("no such function", "wrong
// number of arguments").
std::string Prepara(sqlite3* db, const char* nombre, int argumentos) {
    std::string sql = std::string("SELECT ") + nombre + "(";
    for (int i = 0; i < argumentos; ++i) sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    sqlite3_finalize(st);
    return rc == SQLITE_OK ? std::string() : sql + ": " + sqlite3_errmsg(db);
}

TEST_F(FuncionesTSql, CadaNombreTraducidoEstaRegistrado) {
    sqlite3* abierta = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &abierta), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(abierta, sqlite3_close);
    ASSERT_EQ(RegistraExtensionSql(db.get()), SQLITE_OK);
    for (const FuncionTSql& f : kFuncionesTSql) {
        const int hasta = f.maximo < 0 ? f.minimo + 2 : f.maximo;
        for (int n = f.minimo; n <= hasta; ++n)
            EXPECT_EQ(Prepara(db.get(), f.sqlite ? f.sqlite : f.servidor, n), "") << f.servidor;
    }
    for (const AuxiliarTSql& f : kAuxiliaresTSql)
        for (int n = f.minimo; n <= f.maximo; ++n) EXPECT_EQ(Prepara(db.get(), f.sqlite, n), "") << f.sqlite;
}

}  // namespace
