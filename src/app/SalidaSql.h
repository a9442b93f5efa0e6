// What PavenkoSql writes, as SQL Server's sqlcmd writes it: a result set in columns, and the server's errors.
#pragma once

#include <QStringList>

#include "Ado.h"

// A result set from its current row: the header, a row of dashes, the rows. Each column is as wide as its type
// shows (the declared length of a text; 11 for an int, 23 for a datetime...) or its name, whichever is wider;
// numbers to the right, NULL as NULL.
QStringList FormateaResultado(Recordset& rs);

// One error of the provider in the batch it came from: "Msg n, Level l, State 1, Line k" and its text on the
// next line. The line is the batch's first line that names what the message quotes ('Clientes'), else 1. A
// notice without a severity ("The statement has been terminated.") is its text alone.
QStringList FormateaError(const ErrorProveedor& error, const QString& lote);
