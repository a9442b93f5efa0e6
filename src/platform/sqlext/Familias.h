// The families of the server's functions on SQLite. Each file registers its own on a connection, and that is all it
// exports; ExtensionSql.cpp registers them all.
#pragma once

#include <cstddef>

#include "Sqlite.h"

namespace sqlext {

// One row of a family's table: SQLite's name for the function, its argument count, its implementation, and whether
// the same arguments always give the same answer.
struct FuncionSql {
    const char* nombre;
    int argumentos;
    void (*funcion)(sqlite3_context*, int, sqlite3_value**);
    bool determinista;
};

int RegistraTabla(sqlite3* db, const FuncionSql* funciones, std::size_t cuantas);

template <std::size_t N>
int RegistraTabla(sqlite3* db, const FuncionSql (&funciones)[N]) {
    return RegistraTabla(db, funciones, N);
}

int RegistraComparacion(sqlite3* db);   // the collation SQLSERVER and LIKE
int RegistraTextos(sqlite3* db);        // LEN, CHARINDEX, UPPER, LEFT, SUBSTRING, REPLACE...
int RegistraFechas(sqlite3* db);        // GETDATE, DATEADD, DATEDIFF, DATEPART, the date columns' conversion
int RegistraConversiones(sqlite3* db);  // CONVERT, CAST, the integer and decimal columns' check
int RegistraOperadores(sqlite3* db);    // + and -
int RegistraNumeros(sqlite3* db);       // ROUND, FLOOR, CEILING, SIGN, POWER, SQRT
int RegistraPromedio(sqlite3* db);      // AVG typed
int RegistraIdentidad(sqlite3* db);     // @@IDENTITY, SCOPE_IDENTITY(), NEWID()
int RegistraCatalogo(sqlite3* db);      // OBJECT_ID, OBJECTPROPERTY, COL_LENGTH, DB_NAME, USE
int RegistraSesion(sqlite3* db);        // SET DATEFORMAT, RAISERROR, @@TRANCOUNT

}  // namespace sqlext
