// Result sets and errors written as SQL Server's command-line tool writes them.
#include "SalidaSql.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The width sqlcmd gives a column of each type; a text shows its declared length (256 when it declares none).
int AnchoDelTipo(int tipo, long tamano) {
    switch (tipo) {
        case ado::adBoolean:
            return 1;
        case ado::adTinyInt:
        case ado::adUnsignedTinyInt:
            return 3;
        case ado::adSmallInt:
            return 6;
        case ado::adInteger:
            return 11;
        case ado::adBigInt:
            return 20;
        case ado::adCurrency:
            return 21;
        case ado::adSingle:
            return 14;
        case ado::adDouble:
            return 24;
        case ado::adNumeric:
            return tamano > 0 ? static_cast<int>(tamano) + 2 : 20;  // decimal(p, s): its digits, sign and point
        case ado::adDate:
        case ado::adDBTimeStamp:
            return 23;
        case ado::adDBDate:
            return 10;
        case ado::adGUID:
            return 36;
        default:
            return tamano > 0 && tamano <= 8000 ? static_cast<int>(tamano) : 256;
    }
}

bool EsNumero(int tipo) {
    switch (tipo) {
        case ado::adTinyInt:
        case ado::adUnsignedTinyInt:
        case ado::adSmallInt:
        case ado::adInteger:
        case ado::adBigInt:
        case ado::adCurrency:
        case ado::adSingle:
        case ado::adDouble:
        case ado::adNumeric:
            return true;
        default:
            return false;
    }
}

// A value as sqlcmd shows it: the server's forms, not the locale's (a point for decimals, money with four places,
// a decimal with its scale's).
QString TextoDe(const Variant& v, int tipo, int escala) {
    const bool numero = v.Tipo() == TipoVariant::Integer || v.Tipo() == TipoVariant::Long ||
                        v.Tipo() == TipoVariant::Double || v.Tipo() == TipoVariant::Single;
    if (tipo == ado::adNumeric && escala < 255 && numero) return QString::number(v.ADouble(), 'f', escala);
    switch (v.Tipo()) {
        case TipoVariant::Empty:
        case TipoVariant::Null:
            return QStringLiteral("NULL");
        case TipoVariant::Boolean:
            return v.ABooleano() ? QStringLiteral("1") : QStringLiteral("0");
        case TipoVariant::Integer:
        case TipoVariant::Long:
            return QString::number(v.ALargo());
        case TipoVariant::Currency:
            return QString::number(v.AMoneda().ADouble(), 'f', 4);
        case TipoVariant::Single:
        case TipoVariant::Double:
            return tipo == ado::adCurrency ? QString::number(v.ADouble(), 'f', 4)
                                           : QString::number(v.ADouble(), 'g', 15);
        case TipoVariant::Date:
            return v.AFecha().toString(tipo == ado::adDBDate ? QStringLiteral("yyyy-MM-dd")
                                                             : QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        default:
            return v.ATexto();
    }
}

// The severity the server gives its errors: syntax 15, duplicate keys 14, an unknown database 11, others 16.
int Nivel(long nativo) {
    switch (nativo) {
        case 102:
        case 105:
        case 113:
        case 156:
            return 15;
        case 2601:
        case 2627:
            return 14;
        case 4060:
            return 11;
        default:
            return 16;
    }
}

// The line the server's tool names: a name that could not be resolved (207, 208) where it is written, from the
// line its statement starts on; any other error that line. Without it (an ODBC server's error, a batch that does not
// translate), where the message's quoted name is first written, or 1.
int LineaDelError(const ErrorProveedor& error, const QString& lote) {
    if (error.linea > 0 && error.NativeError != 207 && error.NativeError != 208) return error.linea;
    static const QRegularExpression citado(QStringLiteral("'([^']+)'"));
    const QRegularExpressionMatch m = citado.match(error.Description);
    qsizetype inicio = 0;
    for (int l = 1; l < error.linea && inicio >= 0; ++l) inicio = lote.indexOf(QLatin1Char('\n'), inicio) + 1;
    const qsizetype donde = m.hasMatch() ? lote.indexOf(m.captured(1), inicio, Qt::CaseInsensitive) : -1;
    if (donde < 0) return std::max(error.linea, 1);
    return static_cast<int>(lote.left(donde).count(QLatin1Char('\n'))) + 1;
}

}  // namespace

QStringList FormateaResultado(Recordset& rs) {
    const int columnas = static_cast<int>(rs.FieldCount());
    QList<int> anchos;
    QList<int> tipos, escalas;
    QList<bool> sinMedida;
    for (int i = 0; i < columnas; ++i) {
        Field f = rs.Fields(i);
        tipos << f.Type();
        escalas << f.NumericScale();
        // A text of 4000 is what the embedded server reports of a text it cannot measure (an expression, a
        // catalogue view's name): as wide as its longest value, not 4000 blanks a line.
        sinMedida << (!EsNumero(f.Type()) && f.DefinedSize() == 4000);
        anchos << qMax(sinMedida.back() ? 0 : AnchoDelTipo(f.Type(), f.DefinedSize()),
                       static_cast<int>(f.Name().size()));
    }
    const QList<QList<Variant>> filas = rs.Eof() ? QList<QList<Variant>>() : rs.GetRows();
    QList<QStringList> celdasDeFilas;
    for (const QList<Variant>& fila : filas) {
        Q_ASSERT(fila.size() == columnas);
        QStringList celdas;
        for (int i = 0; i < columnas; ++i) {
            celdas << TextoDe(fila[i], tipos[i], escalas[i]);
            if (sinMedida[i]) anchos[i] = qMax(anchos[i], static_cast<int>(celdas.back().size()));
        }
        celdasDeFilas << celdas;
    }
    auto linea = [&](const QStringList& celdas, bool alinear) {
        QStringList partes;
        for (int i = 0; i < columnas; ++i)
            partes << (alinear && EsNumero(tipos[i]) ? celdas[i].rightJustified(anchos[i])
                                                     : celdas[i].leftJustified(anchos[i]));
        return partes.join(QLatin1Char(' '));
    };
    QStringList cabecera, guiones;
    for (int i = 0; i < columnas; ++i) {
        cabecera << rs.Fields(i).Name();
        guiones << QString(anchos[i], QLatin1Char('-'));
    }
    QStringList salida{linea(cabecera, false), guiones.join(QLatin1Char(' '))};
    for (const QStringList& celdas : celdasDeFilas) salida << linea(celdas, true);
    return salida;
}

QStringList FormateaError(const ErrorProveedor& error, const QString& lote) {
    if (error.NativeError == 3621) return {error.Description};
    return {QStringLiteral("Msg %1, Level %2, State 1, Line %3")
                .arg(error.NativeError)
                .arg(Nivel(error.NativeError))
                .arg(LineaDelError(error, lote)),
            error.Description};
}
