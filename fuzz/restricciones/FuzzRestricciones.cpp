// Fuzzes the reading of a table's named constraints from its CREATE TABLE text, which comes from the file and may be
// anything: the reading ends, every constraint has a known code, and what it quotes of the text (a CHECK's condition,
// a DEFAULT's value) is a piece of the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "RestriccionesNombradas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string sql(reinterpret_cast<const char*>(datos), largo);
    for (const sqlext::RestriccionNombrada& r : sqlext::LeeRestricciones(sql.c_str())) {
        const bool conocido = r.tipo == "PK" || r.tipo == "UQ" || r.tipo == "F" || r.tipo == "C" || r.tipo == "D";
        if (!conocido || sql.find(r.definicion) == std::string::npos) std::abort();
    }
    return 0;
}
