// Opening the program's files as regular files only: a FIFO, a device or a folder in a file's place is an error at
// once, never waited on nor written into, and a name already taken (a dangling link too) is never created through.
// Files that programs of several accounts share are made readable and writable by the group of their folder.
#pragma once

#include <QByteArray>
#include <QString>

// How a symbolic link in a file's place is taken: followed (a settings file the administrator keeps elsewhere), or
// refused (a file in a folder that others write, where a link could aim the program's writes at any file).
enum class Enlace { Sigue, Rechaza };

// Opens an existing regular file with the open(2) flags given, without O_CREAT. The descriptor (blocking, closed on
// exec), or -1 with errno: ENOENT missing, EISDIR a folder, EINVAL something else that is not a regular file,
// ELOOP a refused link.
int AbreRegular(const QString& ruta, int flags, Enlace enlace);

// Creates the file where nothing by that name exists, with mode 0666 less the umask; -1 with errno (EEXIST when the
// name is taken, even by a dangling link).
int CreaRegular(const QString& ruta, int flags);

// A file several programs share: opened when it is there (a link refused), else created for the group.
int AbreOCreaCompartido(const QString& ruta, int flags);

// Makes a file this program has just created shareable: mode 0660 whatever the umask, and the group of the folder
// `ruta` lies in, when the process may give it that group (root, or a member of it); a setgid folder gives it anyway.
void CompartePorGrupo(int fd, const QString& ruta);

// Reads a whole regular file: 0 with its bytes, or the errno of what failed (as AbreRegular, or a read's).
int LeeRegular(const QString& ruta, QByteArray& bytes, Enlace enlace);

// An errno of these functions in a few words, for the operator.
QString DescribeErrorArchivo(int error);
