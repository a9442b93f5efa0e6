// The translator's function table and the extension agree: every SQLite name the translation writes is one the
// embedded connection answers with that many arguments.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "ExtensionSql.h"
#include "FuncionesTSql.h"

namespace {

// Whether "SELECT nombre(?, ...)" prepares; the engine's message when it does not ("no such function", "wrong
// number of arguments").
std::string Prepara(sqlite3* db, const char* nombre, int argumentos) {
    std::string sql = std::string("SELECT ") + nombre + "(";
    for (int i = 0; i < argumentos; ++i) sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    sqlite3_finalize(st);
    return rc == SQLITE_OK ? std::string() : sql + ": " + sqlite3_errmsg(db);
}

TEST(FuncionesTSql, CadaNombreTraducidoEstaRegistrado) {
    sqlite3* abierta = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &abierta), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(abierta, sqlite3_close);
    ASSERT_EQ(RegistraExtensionSql(db.get()), SQLITE_OK);
    for (const FuncionTSql& f : kFuncionesTSql) {
        const int hasta = f.maximo < 0 ? f.minimo + 2 : f.maximo;
        for (int n = f.minimo; n <= hasta; ++n)
            EXPECT_EQ(Prepara(db.get(), f.sqlite ? f.sqlite : f.servidor, n), "") << f.servidor;
    }
    for (const AuxiliarTSql& f : kAuxiliaresTSql)
        for (int n = f.minimo; n <= f.maximo; ++n) EXPECT_EQ(Prepara(db.get(), f.sqlite, n), "") << f.sqlite;
}

}  // namespace
