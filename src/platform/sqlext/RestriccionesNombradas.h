// The named constraints a table's CREATE TABLE text declares, as the server lists them in its catalogue: SQLite keeps
// their names nowhere but in that text.
#pragma once

#include <string>
#include <vector>

namespace sqlext {

struct RestriccionNombrada {
    std::string nombre;
    std::string tipo;        // the server's code: "PK", "UQ", "F", "C", "D"
    std::string columna;     // the column that declares it, empty for a table's constraint
    std::string referida;    // the table a FOREIGN KEY references
    std::string definicion;  // a CHECK's condition, a DEFAULT's value, as written
};

// The constraints named with CONSTRAINT in a CREATE TABLE text, in their order; the layer's own (tsql_...) are left
// out. An unreadable text gives what was read of it.
std::vector<RestriccionNombrada> LeeRestricciones(const char* sql);

}  // namespace sqlext
