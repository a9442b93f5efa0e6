// Where the program keeps its files: the work folder it writes in, the folders it reads its settings from, and the
// folder its code (the maintenance program, the SQLite extension) is found in. An installed program under /usr/bin
// never writes beside itself; a folder install (runtime/, the tests' folders) keeps everything in its folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

#include "Proceso.h"

namespace {

QString Variable(const char* nombre) {
    return qEnvironmentVariable(nombre).trimmed();
}

// The account's home: $HOME, else the account's entry (a service or "env -i" may leave HOME out).
QString CarpetaPersonal() {
    const QString home = Variable("HOME");
    if (!home.isEmpty()) return home;
    const passwd* cuenta = getpwuid(geteuid());
    return cuenta && cuenta->pw_dir ? QFile::decodeName(cuenta->pw_dir) : QDir::rootPath();
}

// An XDG base folder: the variable when it holds an absolute path (a relative one is ignored, as the XDG rules
// say), else the default under the home.
QString BaseXdg(const char* variable, const char* predeterminada) {
    const QString valor = Variable(variable);
    if (!valor.isEmpty() && QDir::isAbsolutePath(valor)) return valor;
    return CarpetaPersonal() + QLatin1Char('/') + QString::fromLatin1(predeterminada);
}

// The machine's folder of settings; PAVENKO_ETC replaces it for the tests only.
QString CarpetaEtc() {
    const QString etc = Variable("PAVENKO_ETC");
    return etc.isEmpty() ? QStringLiteral("/etc/pavenko") : etc;
}

// The Carpeta= of pavenko.ini, in its [General] section or before any section; a relative folder is taken from
// the file's own folder. Empty when the file or the key is missing.
QString CarpetaDeIni(const QString& ini) {
    QFile f(ini);
    if (!QFileInfo(ini).isFile() || !f.open(QIODevice::ReadOnly)) return {};
    bool enGeneral = true;
    for (const QByteArray& cruda : f.readAll().split('\n')) {
        const QString linea = QString::fromUtf8(cruda).trimmed();
        if (linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'))) {
            enGeneral = linea.mid(1, linea.size() - 2).trimmed().compare(u"General", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (!enGeneral || linea.startsWith(QLatin1Char(';')) || linea.startsWith(QLatin1Char('#')) || igual <= 0)
            continue;
        if (linea.left(igual).trimmed().compare(u"Carpeta", Qt::CaseInsensitive) != 0) continue;
        const QString carpeta = linea.mid(igual + 1).trimmed();
        return carpeta.isEmpty() ? QString() : QDir(QFileInfo(ini).path()).absoluteFilePath(carpeta);
    }
    return {};
}

}  // namespace

QString ProcesoSistema::CarpetaTrabajo() const {
    if (!trabajo_.isEmpty()) return trabajo_;
    QString carpeta = Variable("PAVENKO_CARPETA");
    if (carpeta.isEmpty() && QFileInfo(QDir(CarpetaPrograma()).filePath(QStringLiteral("Servidores.ini"))).isFile())
        carpeta = CarpetaPrograma();
    if (carpeta.isEmpty()) carpeta = CarpetaDeIni(CarpetaEtc() + QStringLiteral("/pavenko.ini"));
    if (carpeta.isEmpty()) {
        carpeta = BaseXdg("XDG_DATA_HOME", ".local/share") + QStringLiteral("/pavenko");
        // Nothing to say when it cannot be made: writing there fails as any unwritable folder does.
        QDir().mkpath(carpeta);
    }
    trabajo_ = QDir::cleanPath(QDir(carpeta).absolutePath());
    return trabajo_;
}

QStringList ProcesoSistema::CarpetasLectura() const {
    if (lectura_.isEmpty())
        lectura_ = {CarpetaTrabajo(), BaseXdg("XDG_CONFIG_HOME", ".config") + QStringLiteral("/pavenko"), CarpetaEtc()};
    return lectura_;
}

QString RutaLectura(const QString& archivo) {
    for (const QString& carpeta : proceso().CarpetasLectura()) {
        const QString ruta = QDir(carpeta).filePath(archivo);
        if (QFileInfo::exists(ruta)) return ruta;
    }
    return QDir(proceso().CarpetaTrabajo()).filePath(archivo);
}

QString CarpetaCodigo(const QString& archivo) {
    const QString programa = proceso().CarpetaPrograma();
    if (QFileInfo::exists(QDir(programa).filePath(archivo))) return programa;
    const QString biblioteca = QStringLiteral(PAVENKO_CARPETA_LIB);
    if (QFileInfo::exists(QDir(biblioteca).filePath(archivo))) return biblioteca;
    return programa;
}
