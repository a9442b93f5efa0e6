// Words the translator classifies (table hints, type names) and names as SQLite writes them.
#pragma once

#include <QString>
#include <QStringView>

namespace tsql {

// Table hints: "with(nolock)", "(NOLOCK)", "WITH (ROWLOCK, UPDLOCK)".
bool EsSugerencia(QStringView w);
bool EsTipoTexto(QStringView w);
bool EsTipoFecha(QStringView w);
bool EsTipoEntero(QStringView w);
// The types whose values the server keeps exact: integers, bit, decimal and money.
bool EsTipoExacto(QStringView w);
// The server's own types (and their synonyms): a column's type that is none of them is an alias type.
bool EsTipoDelServidor(QStringView w);
// A name as SQLite writes it: [a]]b] becomes "a]b" with its content unchanged; "quoted" stays.
QString NombreSqlite(QStringView t);
// A name's content: brackets or quotes off, doubled closers single.
QString NombrePlano(QStringView t);
QString Entrecomilla(const QString& nombre);
// A table's or column's name as a part of the layer's trigger names, its '_' doubled: tsql_n_<table>_i cannot then
// be tsql_n_<table>_<column>_i of another table, nor tsql_f_<table>_<column>_i another table's and column's.
QString ParteDeDisparador(const QString& nombre);

}  // namespace tsql
