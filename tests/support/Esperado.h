// Reviewed files of expected text: what the operator reads (the paper roll, a window's rows) compared whole with a
// file kept under tests/, a failure shown as the lines that differ. PAVENKO_REGENERA=1 rewrites the files instead.
#pragma once

#include <QString>

// Compares the text with the file; with PAVENKO_REGENERA=1 in the environment the file takes the text.
void ComparaConEsperado(const QString& archivo, const QString& obtenido);
