// The located UPDATE of an edited row and its two refusals, in the words of the platform's cursor engine.
#include "FilaUbicada.h"

#include "ErrorEjecucion.h"

QString ActualizacionDeUnaFila(const QString& tabla, const QStringList& asignaciones, const QStringList& condiciones) {
    Q_ASSERT(!asignaciones.isEmpty() && !condiciones.isEmpty());
    const QString donde = condiciones.join(QStringLiteral(" AND "));
    return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + donde + QStringLiteral(" AND (SELECT COUNT(*) FROM ") + tabla +
           QStringLiteral(" WHERE ") + donde + QStringLiteral(") = 1");
}

QString CuentaDeFilasUbicadas(const QString& tabla, const QStringList& condiciones) {
    Q_ASSERT(!condiciones.isEmpty());
    return QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") +
           condiciones.join(QStringLiteral(" AND "));
}

ErrorMotor ErrorDeFilaUbicada(long encontradas, const QString& origen) {
    if (encontradas > 1)
        return ErrorMotor({{Err::ErrorNoEspecificado,
                            QStringLiteral("Key column information is insufficient or incorrect. Too many rows were "
                                           "affected by update."),
                            origen, QString(), 0}});
    return ErrorMotor({{-2147217864,
                        QStringLiteral("Row cannot be located for updating. Some values may have been changed since "
                                       "it was last read."),
                        origen, QString(), 0}});
}
