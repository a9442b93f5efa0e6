// A T-SQL script read and cut into batches as SQL Server's command-line tool does.
#include "GuionSql.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include "Ado.h"

QString DecodificaGuion(const QByteArray& bytes) {
    // The mark decides; without one the text is UTF-8, as the server's tools read a file they did not write.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless).decode(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

QList<Lote> DivideEnLotes(const QString& guion) {
    static const QRegularExpression separador(QStringLiteral("^\\s*GO(?:\\s+(\\d+))?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QList<Lote> lotes;
    Lote actual;
    auto cierra = [&](int veces) {
        if (!actual.texto.trimmed().isEmpty()) {
            actual.veces = veces;
            lotes << actual;
        }
    };
    const QStringList lineas = guion.split(QLatin1Char('\n'));
    for (int i = 0; i < lineas.size(); ++i) {
        QString linea = lineas[i];
        if (linea.endsWith(u'\r')) linea.chop(1);
        const QRegularExpressionMatch go = separador.match(linea);
        if (go.hasMatch()) {
            cierra(go.captured(1).isEmpty() ? 1 : go.captured(1).toInt());
            // The next batch's lines are numbered from the line after GO, blank or not, as the server counts.
            actual = Lote{{}, i + 2, 1};
            continue;
        }
        actual.texto += linea + QLatin1Char('\n');
    }
    cierra(1);
    return lotes;
}

void CargaGuion(Connection& conexion, const QString& guion) {
    for (const Lote& lote : DivideEnLotes(guion))
        for (int vez = 0; vez < lote.veces; ++vez) conexion.Execute(lote.texto);
}
