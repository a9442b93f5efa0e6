// The libraries under src/ stand in layers, each using only those before it: what a file includes from the tree
// must come from its own folder or an earlier one, so a newcomer can read the layers bottom up.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

// The folders in the order they build; the executables come last.
const char* const kCapas[] = {
    "platform/runtime", "platform/ui",   "platform/process", "platform/tkprint2", "platform/printer", "platform/motor",
    "platform/sqlext",  "platform/tsql", "platform/ado",     "database",          "lookup",           "framework",
    "console",          "app",
};

QString CarpetaDe(const QString& ruta) {
    const QString relativa = ruta.mid(qsizetype(sizeof(FUENTES)));  // past "<src>/"
    return relativa.startsWith(u"platform/") ? relativa.section(u'/', 0, 1) : relativa.section(u'/', 0, 0);
}

TEST(Capas, CadaBibliotecaUsaSoloLasAnteriores) {
    QHash<QString, int> capa;
    for (int i = 0; i < int(std::size(kCapas)); ++i) capa.insert(QString::fromUtf8(kCapas[i]), i);

    QHash<QString, QString> carpetaDeCabecera;
    QStringList fuentes;
    for (QDirIterator it(QStringLiteral(FUENTES), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString ruta = it.next();
        ASSERT_TRUE(capa.contains(CarpetaDe(ruta))) << ruta.toStdString() << " is in no layer";
        if (ruta.endsWith(u".h")) carpetaDeCabecera.insert(it.fileName(), CarpetaDe(ruta));
        fuentes << ruta;
    }
    ASSERT_GT(fuentes.size(), 100);

    static const QRegularExpression inclusion(QStringLiteral("^#include \"([^\"/]+\\.h)\""),
                                              QRegularExpression::MultilineOption);
    for (const QString& ruta : fuentes) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString carpeta = CarpetaDe(ruta);
        for (const auto& m : inclusion.globalMatch(QString::fromUtf8(f.readAll()))) {
            const QString de = carpetaDeCabecera.value(m.captured(1));
            if (de.isEmpty()) continue;  // generated (ui_, moc) or the platform's own
            EXPECT_LE(capa.value(de), capa.value(carpeta))
                << ruta.toStdString() << " includes " << m.captured(1).toStdString() << " from " << de.toStdString();
        }
    }
}

}  // namespace
