// A command's values apart from its text: the "?" that mark where each goes, and the values written in as
// T-SQL literals for an engine that takes the whole text.
#pragma once
#include <QList>
#include <QString>

#include "Variant.h"

// Where the text's "?" stand, outside literals, quoted names and comments, in order.
QList<qsizetype> MarcasDeParametros(const QString& sql);

// A value as a T-SQL literal, in any locale: NULL, a number, N'text' with its quotes doubled, a date as
// 'yyyyMMdd HH:mm:ss.zzz' (the form the server reads alike under every date format).
QString LiteralTSql(const Variant& valor);

// The text with each value written at its mark; the marks are MarcasDeParametros', one a value.
QString EscribeParametros(const QString& sql, const QList<qsizetype>& marcas, const QList<Variant>& valores);
