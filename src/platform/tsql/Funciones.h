// The server's built-in functions: those the embedded server gives, under SQLite's name, and those it refuses.
#pragma once

#include <QStringView>

namespace tsql {

// Functions whose meaning the embedded server gives as SQL Server does, and what SQLite calls them. A function
// not here is refused: SQLite's own (LENGTH, SUBSTR, ...) would answer what the server answers with an error,
// and the server's others would answer differently.
struct Funcion {
    const char* nombre;
    const char* sqlite;               // nullptr: the same name
    const char* tipo;                 // the type the server reports for the result; "=" the argument's, "" unknown
    bool parte = false;               // the first argument is a date part, written as a word
    const char* parteFija = nullptr;  // YEAR, MONTH, DAY: DATEPART of that part
};

// The server's other built-in functions: refused by name. A name neither here nor above is unknown to the
// server too, and gets its error 195.
bool EsFuncionDelServidor(QStringView w);

const Funcion* BuscaFuncion(QStringView w);

}  // namespace tsql
