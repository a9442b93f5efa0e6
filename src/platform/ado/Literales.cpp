// The "?" of a command's text and its values written in as literals.
#include "Literales.h"

#include "AdaptaTSql.h"
#include "Tokens.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

QList<qsizetype> MarcasDeParametros(const QString& sql) {
    QList<qsizetype> marcas;
    for (const tsql::Token& t : tsql::Tokeniza(sql, false))
        if (t.clase == tsql::Clase::Simbolo && sql[t.ini] == u'?') marcas.push_back(t.ini);
    return marcas;
}

QString LiteralTSql(const Variant& valor) {
    switch (valor.Tipo()) {
        case TipoVariant::Empty:
        case TipoVariant::Null:
            return u"NULL"_s;
        case TipoVariant::Currency: {
            const qint64 escalado = valor.AMoneda().Escalado();
            const quint64 absoluto = escalado < 0 ? 0 - static_cast<quint64>(escalado) : escalado;
            return (escalado < 0 ? u"-"_s : QString()) + QString::number(absoluto / 10000) + u'.' +
                   QStringLiteral("%1").arg(absoluto % 10000, 4, 10, QLatin1Char('0'));
        }
        case TipoVariant::Date: {
            QString texto = TextoDeFechaGuardada(valor.AFecha());
            texto.remove(7, 1).remove(4, 1);
            return u'\'' + texto + u'\'';
        }
        case TipoVariant::String:
            return u"N'"_s + valor.ATexto().replace(u'\'', u"''"_s) + u'\'';
        default:
            break;
    }
    // A number is written as SQLite's, a fraction with its point: T-SQL reads it alike.
    return LiteralSqlite(ParametroDe(valor));
}

QString EscribeParametros(const QString& sql, const QList<qsizetype>& marcas, const QList<Variant>& valores) {
    Q_ASSERT(marcas.size() == valores.size());
    QString texto;
    qsizetype copiado = 0;
    for (qsizetype i = 0; i < marcas.size(); ++i) {
        Q_ASSERT(sql[marcas[i]] == u'?');
        texto += QStringView(sql).mid(copiado, marcas[i] - copiado);
        texto += LiteralTSql(valores[i]);
        copiado = marcas[i] + 1;
    }
    texto += QStringView(sql).mid(copiado);
    return texto;
}
