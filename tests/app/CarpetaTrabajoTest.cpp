// Where the programs keep their files, seen through PavenkoCierre run as a process: the device's lock, the lookup
// catalogue and the missing Printers.Fis land in the work folder the environment chooses, and nothing
// lands beside the executable unless that folder is the work folder.
#include <QDir>
#include <QFile>
#include <QProcess>

#include "BaseDemo.h"

namespace {

class CarpetaTrabajo : public ConBaseDemo {
  protected:
    // Writes a file, its folders made first; "{R}" in the text stands for the case's root.
    void Escribe(const QString& ruta, const QString& texto) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ruta).path()));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString(texto).replace(QStringLiteral("{R}"), raiz).toUtf8());
    }
    // The demo server's files, copied into a folder of the case.
    void CopiaDatos(const QString& carpeta) {
        ASSERT_TRUE(QDir().mkpath(carpeta));
        for (const char* base : {"DEMO", "TK_ESTADISTICAS"})
            ASSERT_TRUE(QFile::copy(ArchivoBase(QString::fromUtf8(base)),
                                    carpeta + QStringLiteral("/") + QString::fromUtf8(base) + QStringLiteral(".db")));
    }

    QString raiz;
};

QStringList Archivos(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST_F(CarpetaTrabajo, CadaReglaLlevaLosArchivosASuCarpetaYNadaJuntoAlPrograma) {
    struct Caso {
        const char* nombre;
        QStringList variables;     // NAME=value, "{R}" the case's root
        const char* servidores;    // the folder that holds Servidores.ini, under the root
        const char* carpetaDatos;  // its Carpeta= value
        const char* datos;         // where the databases are, under the root
        const char* pavenkoIni;    // etc/pavenko.ini, or nullptr
        const char* trabajo;       // the work folder expected, under the root
    };
    const Caso casos[] = {
        // The variable wins even over a program folder that holds its own Servidores.ini.
        {"variable", {"PAVENKO_CARPETA={R}/trabajo"}, "trabajo", "datos", "trabajo/datos", nullptr, "trabajo"},
        // A folder install, as runtime/ or the tests' folders: the program's folder is the work folder.
        {"carpeta del programa", {}, "programa", "datos", "programa/datos", nullptr, "programa"},
        // The machine's setting, in its [General] section or before any; Servidores.ini read from /etc.
        {"pavenko.ini", {}, "etc", "datos", "var/datos", "[General]\nCarpeta={R}/var\n", "var"},
        {"pavenko.ini sin sección",
         {},
         "etc",
         "datos",
         "var/datos",
         "; compartida\nCarpeta = {R}/var\n[Otra]\n",
         "var"},
        // The account's own folders, made when missing; Servidores.ini read from its configuration folder.
        {"XDG",
         {},
         "casa/.config/pavenko",
         "{R}/base",
         "base",
         "[Otra]\nCarpeta={R}/no\n",
         "casa/.local/share/pavenko"},
        {"XDG_DATA_HOME",
         {"XDG_DATA_HOME={R}/xdg", "XDG_CONFIG_HOME={R}/conf"},
         "conf/pavenko",
         "{R}/base",
         "base",
         nullptr,
         "xdg/pavenko"},
    };
    const QString ini = QStringLiteral("[DEMOSRV]\r\nMotor=sqlite\r\nCarpeta=%1\r\n");
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        raiz = Ruta(QStringLiteral("caso%1").arg(++n));
        const QString programa = raiz + QStringLiteral("/programa");
        ASSERT_TRUE(QDir().mkpath(programa));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PAVENKO_CIERRE), programa + QStringLiteral("/PavenkoCierre")));
        if (QString::fromUtf8(c.nombre) == QStringLiteral("variable"))
            Escribe(programa + QStringLiteral("/Servidores.ini"), ini.arg(QStringLiteral("no")));
        Escribe(raiz + QLatin1Char('/') + QString::fromUtf8(c.servidores) + QStringLiteral("/Servidores.ini"),
                ini.arg(QString::fromUtf8(c.carpetaDatos)));
        CopiaDatos(raiz + QLatin1Char('/') + QString::fromUtf8(c.datos));
        if (c.pavenkoIni) Escribe(raiz + QStringLiteral("/etc/pavenko.ini"), QString::fromUtf8(c.pavenkoIni));

        // A home of the case's own, and the machine's folder in its root: the real ones stay untouched.
        QProcessEnvironment entorno;
        entorno.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        entorno.insert(QStringLiteral("HOME"), raiz + QStringLiteral("/casa"));
        entorno.insert(QStringLiteral("PAVENKO_ETC"), raiz + QStringLiteral("/etc"));
        for (QString v : c.variables) {
            v.replace(QStringLiteral("{R}"), raiz);
            entorno.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        }
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.setWorkingDirectory(raiz);
        p.start(programa + QStringLiteral("/PavenkoCierre"), {QStringLiteral("ESTADO"), ParametrosDemo()});
        ASSERT_TRUE(p.waitForFinished(60000));
        // Connected and answered; the empty Printers.Fis gives the device no port, so the control refused.
        EXPECT_EQ(p.exitCode(), 1) << p.readAllStandardError().toStdString();

        const QString trabajo = raiz + QLatin1Char('/') + QString::fromUtf8(c.trabajo);
        const QStringList escritos = Archivos(trabajo);
        for (const char* archivo : {"ImpresoraSimulada.lock", "Printers.Fis", "consultas.tkw"})
            EXPECT_TRUE(escritos.contains(QString::fromUtf8(archivo))) << archivo << " in " << trabajo.toStdString();
        if (trabajo != programa) {
            QStringList esperados{QStringLiteral("PavenkoCierre")};
            if (QFile::exists(programa + QStringLiteral("/Servidores.ini")))
                esperados << QStringLiteral("Servidores.ini");
            EXPECT_EQ(Archivos(programa), esperados);
        }
    }
}
