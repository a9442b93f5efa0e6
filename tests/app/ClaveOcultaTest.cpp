// The database password given on the command line, as every local user sees it in the process list while the
// program runs: both programs blank it in their own arguments once they have read it.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include "BaseDemo.h"

namespace {

class ClaveOculta : public ConBaseDemo {
  protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(PAVENKO_PROGRAMA), Ruta(QStringLiteral("Pavenko"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PAVENKO_CIERRE), Ruta(QStringLiteral("PavenkoCierre"))));
    }
};

// Whether the process holds the file open.
bool TieneAbierto(qint64 pid, const QString& archivo) {
    const QDir fd(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& f : fd.entryInfoList(QDir::Files | QDir::System))
        if (f.symLinkTarget() == QFileInfo(archivo).canonicalFilePath()) return true;
    return false;
}

}  // namespace

TEST_F(ClaveOculta, LaClaveNoQuedaEnLaListaDeProcesos) {
    // The device held by someone else: the programs reach it, after their start-up, and wait there.
    const QString cerrojo = Ruta(QStringLiteral("ImpresoraSimulada.lock"));
    const int fd = ::open(QFile::encodeName(cerrojo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    struct flock todo {};
    todo.l_type = F_WRLCK;
    todo.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &todo), 0);

    struct Caso {
        const char* programa;
        QStringList argumentos;
    };
    const QString texto = QStringLiteral(
        "@Server=DEMOSRV; @DbName=DEMO; @Usuario=CAJERO; @Password=Clave9Secreta; @UsuarioLogeado=CAJERO; "
        "@Caja=1;veld@");
    const Caso casos[] = {
        {"Pavenko", {texto}},
        {"PavenkoCierre", {QStringLiteral("Z"), texto}},
        // The text split by the shell, the password a word of its own, the key in another letter case.
        {"PavenkoCierre",
         {QStringLiteral("Z"), QStringLiteral("@Server=DEMOSRV;"), QStringLiteral("@DbName=DEMO;"),
          QStringLiteral("@Usuario=CAJERO;"), QStringLiteral("@PASSWORD="), QStringLiteral("Clave9Secreta"),
          QStringLiteral(";"), QStringLiteral("@Caja=1;veld@")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        QProcessEnvironment entorno;
        entorno.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.start(Ruta(QString::fromUtf8(c.programa)), c.argumentos);
        ASSERT_TRUE(p.waitForStarted());
        QDeadlineTimer limite(20000);
        while (!TieneAbierto(p.processId(), cerrojo) && !limite.hasExpired()) QThread::msleep(5);
        ASSERT_TRUE(TieneAbierto(p.processId(), cerrojo)) << p.readAllStandardError().toStdString();

        QFile lista(QStringLiteral("/proc/%1/cmdline").arg(p.processId()));
        ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
        const QByteArray linea = lista.readAll().replace('\0', ' ');
        EXPECT_FALSE(linea.contains("Clave9Secreta")) << linea.toStdString();
        // The rest of the text stays as given.
        EXPECT_TRUE(linea.contains("@Server=DEMOSRV;")) << linea.toStdString();
        EXPECT_TRUE(linea.contains("@Caja=1;veld@")) << linea.toStdString();
        p.kill();
        p.waitForFinished();
    }
    ::close(fd);
}
