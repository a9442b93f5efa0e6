#include "Errores.h"

#include "AdaptaTSql.h"
#include "ErrorEjecucion.h"

using namespace Qt::StringLiterals;

namespace tsql {

[[noreturn]] void FallaSintaxis(long nativo, const QString& texto) {
    throw ErrorMotor({{Err::ErrorSentencia, texto, QString(), QStringLiteral("42000"), nativo}});
}

[[noreturn]] void NoAdmite(const QString& construccion) {
    throw ErrorMotor({ErrorNoAdmite(construccion)});
}

}  // namespace tsql

ErrorProveedor ErrorNoAdmite(const QString& construccion) {
    return {-2147217837, QStringLiteral("El servidor embebido no admite %1.").arg(construccion), QString(),
            QStringLiteral("HYC00"), 0};
}
