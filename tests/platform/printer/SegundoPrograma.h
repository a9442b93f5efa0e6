// Test support for another program on the same device, possibly under another account: cliente_impresora started
// on a folder and told one command at a time, and a second account with a group it shares with root, made with
// useradd for the test when it runs as root and removed afterwards.
#pragma once

#include <unistd.h>

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

// An account "pvkimpresora2" in a group "pvkimpresora", made for the test when missing; only root can make it.
class OtraCuenta {
  public:
    static constexpr const char* kUsuario = "pvkimpresora2";
    static constexpr const char* kGrupo = "pvkimpresora";

    OtraCuenta() {
        if (::geteuid() != 0) return;
        creoGrupo_ = Ejecuta("groupadd", {kGrupo});
        creoUsuario_ = Ejecuta("useradd", {"--no-create-home", "--user-group", "--groups", kGrupo, "--shell",
                                           "/usr/sbin/nologin", kUsuario});
        lista_ = Ejecuta("id", {kUsuario}) && Ejecuta("getent", {"group", kGrupo});
    }
    ~OtraCuenta() {
        if (creoUsuario_) Ejecuta("userdel", {kUsuario});
        if (creoGrupo_) Ejecuta("groupdel", {kGrupo});
    }
    bool Lista() const { return lista_; }
    // The command line that runs a program as this account, with its groups.
    static QStringList Como() {
        return {"setpriv", QStringLiteral("--reuid=") + kUsuario, QStringLiteral("--regid=") + kUsuario,
                "--init-groups"};
    }

  private:
    static bool Ejecuta(const QString& programa, const QStringList& argumentos) {
        QProcess p;
        p.start(programa, argumentos);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    bool creoGrupo_ = false, creoUsuario_ = false, lista_ = false;
};

// cliente_impresora on a folder, run as the account `como` names (empty: this one), answering each command with
// its result and the two status texts.
class SegundoPrograma {
  public:
    SegundoPrograma(const QString& carpeta, QStringList como) {
        como << QStringLiteral(CLIENTE_IMPRESORA) << carpeta;
        programa_.start(como.takeFirst(), como);
        programa_.waitForStarted(10000);
    }
    ~SegundoPrograma() {
        programa_.closeWriteChannel();
        if (!programa_.waitForFinished(10000)) programa_.kill();
        programa_.waitForFinished(10000);
    }
    // "DNFTexto|LINEA" gives {"1", Estado1, Estado2}, or {"0", ...} when refused.
    QStringList Pide(const QString& orden) {
        programa_.write((orden + QLatin1Char('\n')).toUtf8());
        while (!programa_.canReadLine())
            if (!programa_.waitForReadyRead(30000)) {
                ADD_FAILURE() << orden.toStdString() << ": no answer; "
                              << programa_.readAllStandardError().toStdString();
                return {"", "", ""};
            }
        return QString::fromUtf8(programa_.readLine()).trimmed().split(QLatin1Char('|'));
    }

  private:
    QProcess programa_;
};
