// The "?" of a command's text and its values written in as literals.
#include "Literales.h"

#include "AdaptaTSql.h"

#include <QDateTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The end of what opens at i and is not read for marks: a literal, a quoted name, a comment; i itself when
// nothing opens there.
qsizetype SaltaCitado(const QString& sql, qsizetype i) {
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"' || c == u'[') {
        const QChar cierre = c == u'[' ? u']' : c;
        for (qsizetype j = i + 1; j < n; ++j) {
            if (sql[j] != cierre) continue;
            if (j + 1 < n && sql[j + 1] == cierre) {
                ++j;  // doubled: part of the text
                continue;
            }
            return j + 1;
        }
        return n;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
        const qsizetype fin = sql.indexOf(u'\n', i);
        return fin < 0 ? n : fin;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
        // The server's comments nest.
        int nivel = 0;
        for (qsizetype j = i; j + 1 < n; ++j) {
            if (sql[j] == u'/' && sql[j + 1] == u'*')
                ++nivel, ++j;
            else if (sql[j] == u'*' && sql[j + 1] == u'/' && --nivel == 0)
                return j + 2;
            else if (sql[j] == u'*' && sql[j + 1] == u'/')
                ++j;
        }
        return n;
    }
    return i;
}

}  // namespace

QList<qsizetype> MarcasDeParametros(const QString& sql) {
    QList<qsizetype> marcas;
    for (qsizetype i = 0; i < sql.size();) {
        const qsizetype fin = SaltaCitado(sql, i);
        if (fin != i) {
            i = fin;
            continue;
        }
        if (sql[i] == u'?') marcas.push_back(i);
        ++i;
    }
    return marcas;
}

QString LiteralTSql(const Variant& valor) {
    switch (valor.Tipo()) {
        case TipoVariant::Empty:
        case TipoVariant::Null:
            return u"NULL"_s;
        case TipoVariant::Boolean:
            return valor.ABooleano() ? u"1"_s : u"0"_s;
        case TipoVariant::Integer:
        case TipoVariant::Long:
            return QString::number(valor.ALargo());
        case TipoVariant::Currency: {
            const qint64 escalado = valor.AMoneda().Escalado();
            const quint64 absoluto = escalado < 0 ? 0 - static_cast<quint64>(escalado) : escalado;
            return (escalado < 0 ? u"-"_s : QString()) + QString::number(absoluto / 10000) + u'.' +
                   QStringLiteral("%1").arg(absoluto % 10000, 4, 10, QLatin1Char('0'));
        }
        case TipoVariant::Single:
        case TipoVariant::Double: {
            // Seventeen digits give the double back as it was; a point or an exponent keeps it a fraction.
            const double d = valor.ADouble();
            Q_ASSERT(std::isfinite(d));
            QString texto = QString::number(d, 'g', 17);
            if (!texto.contains(u'.') && !texto.contains(u'e')) texto += ".0"_L1;
            return texto;
        }
        case TipoVariant::Date: {
            QString texto = TextoDeFechaGuardada(valor.AFecha());
            texto.remove(7, 1).remove(4, 1);
            return u'\'' + texto + u'\'';
        }
        case TipoVariant::String:
            break;
    }
    return u"N'"_s + valor.ATexto().replace(u'\'', u"''"_s) + u'\'';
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
