// The server's built-in functions: those the embedded server gives, under SQLite's name, and those it refuses.
#pragma once

#include <QStringView>

#include "FuncionesTSql.h"

namespace tsql {

// The server's other built-in functions: refused by name. A name neither here nor in kFuncionesTSql is unknown
// to the server too, and gets its error 195.
bool EsFuncionDelServidor(QStringView w);

// The row of kFuncionesTSql for a name as written, in any case; nullptr when the embedded server has none.
const FuncionTSql* BuscaFuncion(QStringView w);

}  // namespace tsql
