// Schema inspection and change: tables and columns from the provider's catalogue, and adding a column.
#include "DB_Dll.h"
#include "Pasos.h"
#include "Texto.h"

namespace {
// Both sides are trimmed before comparing, so catalogue names padded with blanks still match; a
// null catalogue value goes through ValorSeguro first.
bool MismoNombre(const Variant& catalogo, const QString& nombre) {
    return IgualesTexto(Recorta(ValorSeguro(catalogo).ATexto()), Recorta(nombre));
}
}  // namespace

bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
    bool existe = false;
    Recordset rs;
    // The error box is labelled with the routine "VerificaCampos", the same label ExisteCampoDB
    // uses.
    Pasos pasos([](const ErrorEjecucion& e) -> int {
        return Predeterminada().TratamientoErrores(e, std::nullopt, QStringLiteral("VerificaCampos"));
    });
    // The catalogue's tables.
    pasos.run([&] { gCnn.OpenSchema(ado::adSchemaTables, {}, rs); });
    // None at all.
    pasos.run([&] {
        // An empty catalogue stops the remaining steps, leaving existe false.
        if (rs.Bof()) pasos.Detiene();
    });
    // The first row of that name ends the walk.
    pasos.run([&] {
        // The walk returns at the first match, so the record set stays on that row.
        for (; !rs.Eof(); rs.MoveNext()) {
            if (MismoNombre(rs.Valor(QStringLiteral("TABLE_NAME")), Tabla)) {
                existe = true;
                return;
            }
        }
    });
    return existe;
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
    // Oracle's catalogue is not asked.
    if (Contiene(Predeterminada().gProveedor, QStringLiteral("ORACLE"))) return true;
    bool existe = false;
    Recordset rs;
    Pasos pasos([](const ErrorEjecucion& e) -> int {
        return Predeterminada().TratamientoErrores(e, std::nullopt, QStringLiteral("VerificaCampos"));
    });
    // The table's columns.
    pasos.run([&] {
        // ADO column restrictions go in the order catalogue, schema, table, column: only the
        // current database and this table are asked, with any schema and any column.
        gCnn.OpenSchema(ado::adSchemaColumns, {Variant(gDBName), Variant(), Variant(Tabla), Variant()}, rs);
    });
    pasos.run([&] {
        if (rs.Bof()) pasos.Detiene();
    });
    // The first column of that name.
    pasos.run([&] {
        for (; !rs.Eof(); rs.MoveNext()) {
            if (MismoNombre(rs.Valor(QStringLiteral("COLUMN_NAME")), Campo)) {
                existe = true;
                return;
            }
        }
    });
    return existe;
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      std::optional<Variant> ValorDefault) {
    QString nulos, predeterminado, sql;
    Pasos pasos([](const ErrorEjecucion& e) -> int {
        return Predeterminada().TratamientoErrores(e, std::nullopt, QStringLiteral("errAddField"));
    });
    // Null clause.
    pasos.run([&] { nulos = PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "); });
    // Default clause, a named constraint.
    pasos.run([&] {
        if (ValorDefault)
            predeterminado = QStringLiteral(" CONSTRAINT DF_") + Recorta(Tabla) + QStringLiteral("_") + Recorta(Campo) +
                             QStringLiteral(" DEFAULT (") + ValorDefault->ATexto() + QStringLiteral(")");
    });
    // Statement.
    pasos.run([&] {
        // For Clientes, Saldo, money, no nulls and default 0 this builds "ALTER TABLE dbo.Clientes
        // ADD Saldo money Not Null  CONSTRAINT DF_Clientes_Saldo DEFAULT (0)". The default goes in
        // as written, so a text default needs its own apostrophes.
        sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QStringLiteral(" ") +
              Tipo + nulos + predeterminado;
    });
    // Execute; its failures are treated there.
    pasos.run([&] {
        long filas = 0;
        // The affected-row count is not used.
        EjecutaConsultaSQL(sql, &filas, nullptr);
    });
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, std::optional<Variant> ValorDefault) {
    // A missing table short-circuits before the column check, so nothing is added. The result is
    // true in every case.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}
