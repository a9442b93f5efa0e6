// The life of an ODBC handle: allocated under its parent, and on release a connection is disconnected (its open
// transaction rolled back, as the server would do for a dropped session) before the handle is freed.
#include "ManejadorOdbc.h"

#include <sql.h>

#include <utility>

ManejadorOdbc::ManejadorOdbc(ManejadorOdbc&& otro) noexcept : tipo_(otro.tipo_), h_(std::exchange(otro.h_, nullptr)) {}

ManejadorOdbc& ManejadorOdbc::operator=(ManejadorOdbc&& otro) noexcept {
    if (this != &otro) {
        Libera();
        tipo_ = otro.tipo_;
        h_ = std::exchange(otro.h_, nullptr);
    }
    return *this;
}

short ManejadorOdbc::Asigna(short tipo, void* padre) {
    Libera();
    tipo_ = tipo;
    SQLHANDLE nuevo = SQL_NULL_HANDLE;
    const SQLRETURN rc = SQLAllocHandle(tipo, padre ? padre : SQL_NULL_HANDLE, &nuevo);
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) h_ = nuevo;
    return rc;
}

void ManejadorOdbc::Libera() noexcept {
    if (!h_) return;
    // Nothing here can be reported: this runs on the way out. A link that was never connected answers 08003 to
    // the disconnect; one inside a transaction (25000) is rolled back and disconnected again.
    if (tipo_ == SQL_HANDLE_DBC && SQLDisconnect(h_) == SQL_ERROR &&
        SQLEndTran(SQL_HANDLE_DBC, h_, SQL_ROLLBACK) == SQL_SUCCESS)
        SQLDisconnect(h_);
    SQLFreeHandle(tipo_, h_);
    h_ = nullptr;
}
