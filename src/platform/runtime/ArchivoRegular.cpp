// Regular files only, and files shared by the group of their folder: the opening and creating of the program's own
// files, at the boundary where names become descriptors.
#include "ArchivoRegular.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace {
// Keeps the descriptor when it is a regular file, blocking again; otherwise closes it and gives -1 with errno.
int SoloRegular(int fd) {
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    if (error) {
        ::close(fd);
        errno = error;
        return -1;
    }
    const int estado = ::fcntl(fd, F_GETFL);
    if (estado != -1)
        ::fcntl(fd, F_SETFL, estado & ~O_NONBLOCK);  // a regular file never blocks; a failure costs nothing
    return fd;
}
}  // namespace

int AbreRegular(const QString& ruta, int flags, Enlace enlace) {
    Q_ASSERT(!(flags & O_CREAT));
    // O_NONBLOCK: a FIFO opens at once, with no writer or reader to wait for, and is then turned away.
    const int extra = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (enlace == Enlace::Rechaza ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(ruta).constData(), flags | extra);
    if (fd < 0) {
        if (errno == ENXIO) errno = EINVAL;  // a FIFO without a reader, or a device without its hardware
        return -1;
    }
    return SoloRegular(fd);
}

int CreaRegular(const QString& ruta, int flags) {
    // O_EXCL: a name already taken, by a dangling link too, is never created through.
    return ::open(QFile::encodeName(ruta).constData(), flags | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
}

int AbreOCreaCompartido(const QString& ruta, int flags) {
    // Another program may create it between the two attempts: then it is opened the second time round.
    for (int intento = 0; intento < 2; ++intento) {
        int fd = AbreRegular(ruta, flags, Enlace::Rechaza);
        if (fd >= 0 || errno != ENOENT) return fd;
        fd = CreaRegular(ruta, flags);
        if (fd >= 0) {
            CompartePorGrupo(fd, ruta);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

void CompartePorGrupo(int fd, const QString& ruta) {
    struct stat carpeta {};
    struct stat archivo {};
    const QByteArray nombreCarpeta = QFile::encodeName(QFileInfo(ruta).absolutePath());
    if (::stat(nombreCarpeta.constData(), &carpeta) == 0 && ::fstat(fd, &archivo) == 0 &&
        archivo.st_gid != carpeta.st_gid && ::fchown(fd, uid_t(-1), carpeta.st_gid) != 0) {
        // Not a member of the folder's group: the file keeps the process's own group.
    }
    // After the group, which a change of owner may touch; the file is this process's own, so it cannot be refused.
    ::fchmod(fd, 0660);
}

int LeeRegular(const QString& ruta, QByteArray& bytes, Enlace enlace) {
    bytes.clear();
    const int fd = AbreRegular(ruta, O_RDONLY, enlace);
    if (fd < 0) return errno;
    char bloque[16384];
    for (;;) {
        const ssize_t leidos = ::read(fd, bloque, sizeof bloque);
        if (leidos < 0 && errno == EINTR) continue;
        if (leidos <= 0) {
            const int error = leidos < 0 ? errno : 0;
            ::close(fd);
            if (error) bytes.clear();
            return error;
        }
        bytes.append(bloque, leidos);
    }
}

QString DescribeErrorArchivo(int error) {
    if (error == EINVAL) return QStringLiteral("no es un archivo regular");
    if (error == ELOOP) return QStringLiteral("es un enlace simbólico");
    return qt_error_string(error);
}
