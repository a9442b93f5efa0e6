// The program's values as the embedded server takes them: bound as parameters, or written into SQLite text.
#include <QDateTime>

#include "AdaptaTSql.h"
#include "Fecha.h"

using namespace Qt::StringLiterals;

ParametroTSql ParametroDe(const Variant& valor) {
    Q_ASSERT(!valor.EsNull() && !valor.EsEmpty());
    ParametroTSql p;
    switch (valor.Tipo()) {
        case TipoVariant::Boolean:
            p.clase = ParametroTSql::Clase::Entero;
            p.entero = valor.ABooleano() ? 1 : 0;
            break;
        case TipoVariant::Integer:
        case TipoVariant::Long:
            p.clase = ParametroTSql::Clase::Entero;
            p.entero = valor.ALargo();
            break;
        case TipoVariant::Single:
        case TipoVariant::Double:
        case TipoVariant::Currency:
            p.clase = ParametroTSql::Clase::Real;
            p.real = valor.ADouble();
            break;
        case TipoVariant::Date:
            p.texto = TextoDeFechaGuardada(valor.AFecha());
            break;
        default:
            p.texto = valor.ATexto();
    }
    return p;
}

QString LiteralSqlite(const ParametroTSql& p) {
    switch (p.clase) {
        case ParametroTSql::Clase::Entero:
            return QString::number(p.entero);
        case ParametroTSql::Clase::Real: {
            QString texto = QString::number(p.real, 'g', 17);
            if (!texto.contains(u'.') && !texto.contains(u'e')) texto += ".0"_L1;
            return texto;
        }
        case ParametroTSql::Clase::Texto:
            break;
    }
    return u'\'' + QString(p.texto).replace(u'\'', u"''"_s) + u'\'';
}

QString TextoDeFechaGuardada(const QDateTime& fecha) {
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    const sqlext::Fecha f{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
    char texto[32];
    const int n = sqlext::Canonica(f, texto);
    return QString::fromLatin1(texto, n);
}
