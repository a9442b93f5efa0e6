// What the batch runner does with the database's own schema: the steps a translation alone cannot complete,
// since they depend on what the tables are when the statement runs.
#pragma once

#include <QString>
#include <functional>

#include "AdaptaTSql.h"
#include "Tokens.h"

namespace tsql {

using Corre = std::function<Resultado(const PasoLote&, const QString&)>;

// A text as an SQLite literal.
QString LiteralSql(const QString& texto);

// The database's name, as the server names it in its messages.
QString NombreDeBase(const Corre& corre);

// ALTER TABLE's constraints: added, dropped (the table made again), enforced or not.
void CambiaRestriccion(const PasoLote& paso, SesionTSql& sesion, const Corre& corre);

// What INSERT needs of a table, read once until the schema changes.
const SesionTSql::Tabla& TablaDeInsercion(const QString& tabla, SesionTSql& sesion, const Corre& corre);

// Where an INSERT's source starts in its tokens t (VALUES, SELECT, WITH, DEFAULT VALUES), past its table and
// column list; -1 when sql is no INSERT read so.
qsizetype InicioDeFuente(const QString& sql, const std::vector<Token>& t);

// The type a column declared so converts the values written into it to ("decimal(10,2)"): the date, integer and
// decimal types; empty for any other.
QString TipoConvertido(const QString& declarado);

// An INSERT's values as its table's date, integer and decimal columns keep them (a date in its stored form, a
// number rounded to the column's scale, a text converted, or the server's error): p itself when its values are so
// already, else convertido, p with its texts converting them.
const PasoLote& ConvierteInsercion(const PasoLote& p, const std::vector<ParametroTSql>& parametros, SesionTSql& sesion,
                                   const Corre& corre, PasoLote& convertido);

// An INSERT as it runs: the server's errors for an explicit IDENTITY value (544, 8101), and the columns but the
// IDENTITY one written in when the statement names none.
QString PreparaInsercion(const PasoLote& paso, const QString& sql, SesionTSql& sesion, const Corre& corre);

// sp_rename of a table or a column, the layer's triggers and the table's indexes renamed with it, so that a table
// made later under the old name makes its own.
void Renombra(const PasoLote& paso, const Corre& corre);

// SET IDENTITY_INSERT table ON/OFF.
void FijaIdentidadExplicita(const PasoLote& paso, SesionTSql& sesion, const Corre& corre);

// An alias type made (sp_addtype, CREATE TYPE ... FROM), kept in the database's own table tsql_tipos, or dropped
// (DROP TYPE).
void CreaTipoAlias(const PasoLote& paso, const Corre& corre);

// A statement declaring columns of alias types, with their base types (and NOT NULL) written in.
QString ConTiposAlias(const PasoLote& paso, const Corre& corre);

}  // namespace tsql
