// SQLite's interface for every file of the extension: the library itself inside the embedded provider, the routines
// SQLite hands over when the loadable module is loaded.
#pragma once

#ifdef PAVENKO_EXTENSION_CARGABLE
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
