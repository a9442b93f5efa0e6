// The comparison with a reviewed file, and the line differences it prints when they disagree.
#include "Esperado.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <iostream>
#include <vector>

namespace {
// The lines of both texts in order, each marked " " (in both), "-" (expected only) or "+" (obtained only), from
// their longest common subsequence; only the changes and two lines around each are kept.
QString Diferencias(const QStringList& a, const QStringList& b) {
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    QStringList lineas;
    qsizetype i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            lineas << QStringLiteral("  ") + a[i++];
            ++j;
        } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
            lineas << QStringLiteral("+ ") + b[j++];
        } else {
            lineas << QStringLiteral("- ") + a[i++];
        }
    }
    QStringList salida;
    for (qsizetype k = 0; k < lineas.size(); ++k) {
        bool cerca = false;
        for (qsizetype d = std::max<qsizetype>(0, k - 2); d <= std::min(lineas.size() - 1, k + 2); ++d)
            cerca = cerca || !lineas[d].startsWith(QLatin1Char(' '));
        if (cerca)
            salida << QStringLiteral("%1 %2").arg(k + 1, 4).arg(lineas[k]);
        else if (salida.isEmpty() || salida.back() != QLatin1String("   ..."))
            salida << QStringLiteral("   ...");
    }
    return salida.join(QLatin1Char('\n'));
}
}  // namespace

void ComparaConEsperado(const QString& archivo, const QString& obtenido) {
    QFile f(archivo);
    if (qEnvironmentVariableIntValue("PAVENKO_REGENERA") == 1) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << archivo.toStdString();
        f.write(obtenido.toUtf8());
        std::cout << "rewritten: " << archivo.toStdString() << "\n";
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString() << " is missing (PAVENKO_REGENERA=1 writes it)";
    const QString esperado = QString::fromUtf8(f.readAll());
    if (esperado == obtenido) return;
    ADD_FAILURE() << archivo.toStdString() << " differs; - expected, + obtained (PAVENKO_REGENERA=1 rewrites it):\n"
                  << Diferencias(esperado.split(QLatin1Char('\n')), obtenido.split(QLatin1Char('\n'))).toStdString();
}
