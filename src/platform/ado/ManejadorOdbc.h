// An ODBC handle that frees itself: an environment, a connection or a statement, released when it goes, a
// connection disconnected first. Kept as the driver manager's plain types so that its headers stay out of here.
#pragma once

class ManejadorOdbc {
  public:
    ManejadorOdbc() = default;
    ~ManejadorOdbc() { Libera(); }
    ManejadorOdbc(ManejadorOdbc&& otro) noexcept;
    ManejadorOdbc& operator=(ManejadorOdbc&& otro) noexcept;
    ManejadorOdbc(const ManejadorOdbc&) = delete;
    ManejadorOdbc& operator=(const ManejadorOdbc&) = delete;

    // Allocates a handle of the type (SQL_HANDLE_ENV, _DBC, _STMT) under its parent (none for an environment),
    // releasing the one held; the driver manager's answer, whose diagnostics are the parent's.
    short Asigna(short tipo, void* padre);
    void Libera() noexcept;

    void* h() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

  private:
    short tipo_ = 0;
    void* h_ = nullptr;
};
