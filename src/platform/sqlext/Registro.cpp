#include "Familias.h"

namespace sqlext {

int RegistraTabla(sqlite3* db, const FuncionSql* funciones, std::size_t cuantas) {
    const int deterministica = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = SQLITE_OK;
    for (std::size_t i = 0; i < cuantas && rc == SQLITE_OK; ++i) {
        const FuncionSql& f = funciones[i];
        rc = sqlite3_create_function(db, f.nombre, f.argumentos, f.determinista ? deterministica : SQLITE_UTF8, nullptr,
                                     f.funcion, nullptr, nullptr);
    }
    return rc;
}

}  // namespace sqlext
