// The SQLite side of SQL Server's behaviour: every family of the server's functions, registered on one connection.
// Built twice from this folder: into the embedded provider, and as the loadable extension an ODBC connection names
// with LoadExt.
#ifdef PAVENKO_EXTENSION_CARGABLE
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>
#endif

#include <initializer_list>

#include "ExtensionSql.h"
#include "Familias.h"

namespace {

int Registra(sqlite3* db) {
    using namespace sqlext;
    for (int (*registra)(sqlite3*) :
         {RegistraComparacion, RegistraTextos, RegistraFechas, RegistraConversiones, RegistraOperadores,
          RegistraNumeros, RegistraPromedio, RegistraIdentidad, RegistraCatalogo, RegistraSesion}) {
        const int rc = registra(db);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace

#ifdef PAVENKO_EXTENSION_CARGABLE
// The entry point SQLite derives from the file name libpavenko_sqlext.so, and the generic one.
extern "C" int sqlite3_pavenkosqlext_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return Registra(db);
}
extern "C" int sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    return sqlite3_pavenkosqlext_init(db, error, api);
}
#else
int RegistraExtensionSql(sqlite3* db) {
    return Registra(db);
}
#endif
