// A T-SQL script as SQL Server's tools read it: its text from the file's bytes (UTF-8, or UTF-16 with its
// byte-order mark), cut into batches at the lines that hold only GO, each batch run through the database layer.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Connection;

// One batch: its text, the line of the script it starts on, and how many times it runs (GO 3 runs it three times).
struct Lote {
    QString texto;
    int linea = 1;
    int veces = 1;
};

// The script's text: UTF-16 (either byte order) or UTF-8 by its byte-order mark; UTF-8 without one.
QString DecodificaGuion(const QByteArray& bytes);

// The batches of a script, cut at each line holding only GO (any letter case, blanks around it, an optional count).
// A batch with nothing but blanks is left out; text after the last GO is a batch of its own.
QList<Lote> DivideEnLotes(const QString& guion);

// Runs every batch of a script on an open connection, each as many times as its GO says; the first failure
// stops it, as the run-time error of the layer.
void CargaGuion(Connection& conexion, const QString& guion);
