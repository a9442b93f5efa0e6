// The process services the system uses: the program's folder and the folders it keeps and reads its files in, its
// executable name, the command line as one text, the computer and user names, starting another program without
// waiting, and the clock. Tests install a ProcesoPrueba with their own folder, names, clock and a record of the
// programs started.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class Proceso {
  public:
    virtual ~Proceso() = default;

    virtual QString CarpetaPrograma() const = 0;  // the executable's folder, without a trailing separator
    // The folder the program writes its files in (the device's memory, roll and lock, the lookup catalogue, the
    // error log, the embedded databases of a relative folder), without a trailing separator.
    virtual QString CarpetaTrabajo() const = 0;
    // Where a file the program only reads is looked for, first to last; the work folder comes first.
    virtual QStringList CarpetasLectura() const = 0;
    virtual QString NombreEjecutable() const = 0;  // without folder or extension: "Pavenko"
    virtual QString LineaComandos() const = 0;     // the arguments joined by single blanks
    virtual QString NombreMaquina() const = 0;
    virtual QString UsuarioMaquina() const = 0;
    virtual QDateTime Ahora() const = 0;
    // Starts a program from a command line (the first word is the program) with a normal window, without
    // waiting. A program that cannot be started raises file-not-found (53).
    virtual void Inicia(const QString& lineaComandos) = 0;
};

// The real process. The command line is taken from main()'s arguments before Qt sees them (Qt would drop
// words such as "-reverse" or "-style x"); until FijaArgumentos is called it is the application's arguments.
// The work folder is $PAVENKO_CARPETA; else the program's folder when it holds Servidores.ini (a folder install);
// else the Carpeta= of /etc/pavenko/pavenko.ini; else $XDG_DATA_HOME/pavenko (~/.local/share/pavenko), made when
// missing. Files only read are looked for there, then in $XDG_CONFIG_HOME/pavenko (~/.config/pavenko), then in
// /etc/pavenko. PAVENKO_ETC stands for /etc/pavenko, for the tests only. Each is decided once, on first use.
class ProcesoSistema : public Proceso {
  public:
    QString CarpetaPrograma() const override;
    QString CarpetaTrabajo() const override;
    QStringList CarpetasLectura() const override;
    QString NombreEjecutable() const override;
    QString LineaComandos() const override;
    QString NombreMaquina() const override;
    QString UsuarioMaquina() const override;
    QDateTime Ahora() const override { return QDateTime::currentDateTime(); }
    void Inicia(const QString& lineaComandos) override;

  private:
    mutable QString trabajo_;
    mutable QStringList lectura_;
};

// A process whose every value the test sets. Its folder is also its work folder, and the only one read.
class ProcesoPrueba : public Proceso {
  public:
    QString carpeta;
    QString ejecutable = QStringLiteral("Pavenko");
    QString lineaComandos;
    QString maquina = QStringLiteral("CAJA01");
    QString usuario = QStringLiteral("operador");
    QDateTime ahora = QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0));
    QStringList iniciados;        // every command line handed to Inicia
    bool fallaAlIniciar = false;  // Inicia raises 53

    QString CarpetaPrograma() const override { return carpeta; }
    QString CarpetaTrabajo() const override { return carpeta; }
    QStringList CarpetasLectura() const override { return {carpeta}; }
    QString NombreEjecutable() const override { return ejecutable; }
    QString LineaComandos() const override { return lineaComandos; }
    QString NombreMaquina() const override { return maquina; }
    QString UsuarioMaquina() const override { return usuario; }
    QDateTime Ahora() const override { return ahora; }
    void Inicia(const QString& linea) override;
};

// The path of a file the program only reads (Servidores.ini, Printers.Fis, CN000pr.INI): in the first of the
// folders read that holds it, else in the work folder, where a file missing is then made.
QString RutaLectura(const QString& archivo);
// The folder of a program or a library of the package (the maintenance program, the SQLite extension): the
// program's own folder when it holds it, else the package's library folder when that does, else the program's.
QString CarpetaCodigo(const QString& archivo);

// Keeps the program's own arguments (argv[1] on) as the command line of the real process.
void FijaArgumentos(int argc, const char* const* argv);
// Blanks, in the program's own arguments, every value given to "@Password" (up to its ";"), so that the process
// list stops showing it: call it once the arguments have been read.
void OcultaClave(int argc, char** argv);
// The parameter text a program starts with: the one on its command line, or, when that holds none, the
// environment's PAVENKO_PARAMETROS.
QString TextoParametros(const QString& lineaComandos);

Proceso& proceso();
void InstalaProceso(Proceso* p);  // nullptr puts the real process back
