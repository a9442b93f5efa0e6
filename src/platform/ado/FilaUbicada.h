// The write-back of an edited row, shared by the engines: the row is found by its key or by its exact old values
// and is changed only when they find exactly one row, so that an edit never reaches a row the user did not see.
#pragma once

#include <QStringList>

#include "Ado.h"

// UPDATE tabla SET asignaciones WHERE condiciones, changing nothing unless the conditions hold for exactly one row:
// the rows are counted within the same statement, whatever transaction the caller has open. The conditions'
// parameters are bound twice, for the row and for the count. There is always a condition.
QString ActualizacionDeUnaFila(const QString& tabla, const QStringList& asignaciones, const QStringList& condiciones);

// How many rows the conditions find: why an update changed none.
QString CuentaDeFilasUbicadas(const QString& tabla, const QStringList& condiciones);

// The refusal of an edited row that was not changed alone: none found, or more than one (or no column to tell it
// from another).
ErrorMotor ErrorDeFilaUbicada(long encontradas, const QString& origen);
