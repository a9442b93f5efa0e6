// The translator's two ways to stop a batch: the server's syntax error, and the refusal of a construct.
#pragma once

#include <QString>

namespace tsql {

[[noreturn]] void FallaSintaxis(long nativo, const QString& texto);

[[noreturn]] void NoAdmite(const QString& construccion);

}  // namespace tsql
