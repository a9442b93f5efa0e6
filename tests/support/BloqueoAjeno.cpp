// The lock of another program, for the tests of a busy database.
#include "BloqueoAjeno.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

BloqueoAjeno::BloqueoAjeno(const QString& archivo, const QString& sentencia, double segundos) {
    // The shell says when the lock is held by writing a file once the statement has run; -bail makes it stop
    // instead when the statement fails, so the file then never appears.
    static QTemporaryDir marcas;
    static int cuenta = 0;
    const QString marca = marcas.filePath(QStringLiteral("tomado%1").arg(++cuenta));
    const QString guion = QStringLiteral(".timeout 10000\n%1;\n.once %2\nSELECT 'tomado';\n").arg(sentencia, marca);
    emisor_.setStandardOutputProcess(&shell_);
    shell_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shell_.setStandardOutputFile(QProcess::nullDevice());
    emisor_.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\"; exec sleep \"$2\""), QStringLiteral("sh"),
                   guion, QString::number(segundos)});
    shell_.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), archivo});
    for (int i = 0; i < 1000 && !tomado_ && shell_.state() != QProcess::NotRunning; ++i) {
        QThread::msleep(10);
        tomado_ = QFile(marca).size() > 0;
    }
}

BloqueoAjeno::~BloqueoAjeno() {
    for (QProcess* p : {&emisor_, &shell_}) {
        p->kill();
        p->waitForFinished(5000);
    }
}

void BloqueoAjeno::EsperaQueSuelte() {
    shell_.waitForFinished(60000);
}
