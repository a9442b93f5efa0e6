// Test support for files that are FIFOs: a call that would wait on one for ever is let go after a while, so that a
// test sees how long it took instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

// Runs the call and returns the milliseconds it took. If it is still running after three seconds, the FIFO is held
// open at both ends for two more, which lets a program waiting to open it, read it to its end or write it go on.
inline qint64 DuraConFifo(const QString& fifo, const std::function<void()>& llamada) {
    std::promise<void> fin;
    std::future<void> terminada = fin.get_future();
    std::thread guardia([&] {
        if (terminada.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return;
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        terminada.wait_for(std::chrono::seconds(2));
        if (fd >= 0) ::close(fd);
    });
    QElapsedTimer reloj;
    reloj.start();
    llamada();
    const qint64 ms = reloj.elapsed();
    fin.set_value();
    guardia.join();
    return ms;
}
