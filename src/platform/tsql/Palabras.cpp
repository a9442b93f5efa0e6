#include "Palabras.h"

#include "Tokens.h"

using namespace Qt::StringLiterals;

namespace tsql {

// Table hints: "with(nolock)", "(NOLOCK)", "WITH (ROWLOCK, UPDLOCK)".
bool EsSugerencia(QStringView w) {
    return EnLista(w, {"nolock"_L1, "rowlock"_L1, "updlock"_L1, "holdlock"_L1, "readpast"_L1, "tablock"_L1,
                       "tablockx"_L1, "xlock"_L1, "paglock"_L1, "nowait"_L1, "readuncommitted"_L1, "readcommitted"_L1,
                       "repeatableread"_L1, "serializable"_L1, "readcommittedlock"_L1, "fastfirstrow"_L1});
}

bool EsTipoTexto(QStringView w) {
    return EnLista(w, {"char"_L1, "varchar"_L1, "nchar"_L1, "nvarchar"_L1, "text"_L1, "ntext"_L1});
}

bool EsTipoFecha(QStringView w) {
    return EnLista(w, {"datetime"_L1, "smalldatetime"_L1, "date"_L1, "datetime2"_L1});
}

bool EsTipoEntero(QStringView w) {
    return EnLista(w, {"int"_L1, "integer"_L1, "smallint"_L1, "tinyint"_L1, "bigint"_L1});
}

// The types whose values the server keeps exact: integers, bit, decimal and money.
bool EsTipoExacto(QStringView w) {
    return EsTipoEntero(w) || EnLista(w, {"bit"_L1, "decimal"_L1, "numeric"_L1, "money"_L1, "smallmoney"_L1});
}

// The server's own types (and their synonyms): a column's type that is none of them is an alias type.
bool EsTipoDelServidor(QStringView w) {
    return EsTipoExacto(w) || EsTipoTexto(w) || EsTipoFecha(w) ||
           EnLista(w, {"float"_L1,          "real"_L1,     "double"_L1,           "dec"_L1,       "binary"_L1,
                       "varbinary"_L1,      "image"_L1,    "uniqueidentifier"_L1, "xml"_L1,       "sql_variant"_L1,
                       "geography"_L1,      "geometry"_L1, "hierarchyid"_L1,      "timestamp"_L1, "rowversion"_L1,
                       "datetimeoffset"_L1, "time"_L1,     "character"_L1,        "national"_L1,  "cursor"_L1,
                       "table"_L1});
}

// A name as SQLite writes it: [a]]b] becomes "a]b" with its content unchanged; "quoted" stays.
QString NombreSqlite(QStringView t) {
    if (t.startsWith(u'[')) {
        QString contenido = t.mid(1, t.size() - 2).toString();
        contenido.replace(u"]]"_s, u"]"_s);
        contenido.replace(u"\""_s, u"\"\""_s);
        return u'"' + contenido + u'"';
    }
    return t.toString();
}

// A name's content: brackets or quotes off, doubled closers single.
QString NombrePlano(QStringView t) {
    if (t.startsWith(u'[')) return t.mid(1, t.size() - 2).toString().replace(u"]]"_s, u"]"_s);
    if (t.startsWith(u'"')) return t.mid(1, t.size() - 2).toString().replace(u"\"\""_s, u"\""_s);
    return t.toString();
}

QString Entrecomilla(const QString& nombre) {
    return u'"' + QString(nombre).replace(u"\""_s, u"\"\""_s) + u'"';
}

QString ParteDeDisparador(const QString& nombre) {
    return QString(nombre).replace(u"_"_s, u"__"_s);
}

}  // namespace tsql
