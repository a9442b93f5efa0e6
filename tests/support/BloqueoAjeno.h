// Another program holding a lock on a database file: the sqlite3 shell, fed by a shell that sends it the
// statement that takes the lock and then sleeps. When the sleep ends the sqlite3 shell reads the end of its input,
// its transaction is rolled back and the lock goes; the destructor ends both early.
#pragma once

#include <QProcess>
#include <QString>

class BloqueoAjeno {
  public:
    // Returns once the lock is held (sentencia: "BEGIN EXCLUSIVE", "BEGIN IMMEDIATE", a read in a transaction...).
    BloqueoAjeno(const QString& archivo, const QString& sentencia, double segundos);
    ~BloqueoAjeno();
    BloqueoAjeno(const BloqueoAjeno&) = delete;
    BloqueoAjeno& operator=(const BloqueoAjeno&) = delete;

    bool Tomado() const { return tomado_; }
    // Waits for the other program to let go by itself.
    void EsperaQueSuelte();

  private:
    QProcess emisor_, shell_;
    bool tomado_ = false;
};
