// The access check and the access log.
#include "Acceso.h"

#include "DB_Dll.h"
#include "Fechas.h"
#include "Pasos.h"
#include "Proceso.h"
#include "SentenciasSQL.h"
#include "Sesion.h"
#include "Stuff.h"
#include "Texto.h"
#include "TkPrint2.h"
#include "Ui.h"

namespace {

// Pairs the variant executable name with the name the menu knows; ProcesoCanonico matches the
// variant ignoring letter case.
struct Alias {
    const char* variante;
    const char* canonico;
};

// Variant names of the suite's programs (their alternative builds, and this program's closes run without a
// window) and the name the menu knows them by.
const Alias kAlias[] = {
    {"PAVENKOCIERRE", "PAVENKO"}, {"PAVENKOH", "PAVENKO"},     {"TRESVANEH", "TRESVANE"},
    {"TKVENTASH", "TKVENTAS"},    {"TKTPVH", "TKTPV"},         {"TKSTOCKH", "TKSTOCK"},
    {"TKCOMPRASH", "TKCOMPRAS"},  {"TKCAJAH", "TKCAJA"},       {"TKCONTABH", "TKCONTAB"},
    {"TKPEDIDOSH", "TKPEDIDOS"},  {"TKREMITOSH", "TKREMITOS"}, {"TKINFORMESH", "TKINFORMES"},
};

// This program under its executable and project names, and the suite's service programs.
const char* const kExentos[] = {"Pavenko", "Marvelo", "Marveloh", "TKSERVICIO", "TKACTUALIZA", "TKRESPALDO"};

// An operator whose name equals this text, ignoring case, passes even when the menu query finds no
// row, and the task logged is then the executable name.
const QString kSupervisor = QStringLiteral("SUPERVISOR TAMAREK MC");

}  // namespace

// Scans kAlias in order and returns the canonical name of the first variant equal to proceso
// ignoring case, or proceso unchanged; tieneAlias may be null, and otherwise reports whether a
// variant matched. Example: "tkventash" gives "TKVENTAS" with *tieneAlias true.
QString ProcesoCanonico(const QString& proceso, bool* tieneAlias) {
    for (const Alias& a : kAlias) {
        if (IgualesTexto(proceso, QString::fromUtf8(a.variante))) {
            if (tieneAlias) *tieneAlias = true;
            return QString::fromUtf8(a.canonico);
        }
    }
    if (tieneAlias) *tieneAlias = false;
    return proceso;
}

// True only for a whole-name match with kExentos, ignoring case; a name that merely starts with an
// exempt one is not exempt.
bool ProcesoExento(const QString& proceso) {
    for (const char* e : kExentos)
        if (IgualesTexto(proceso, QString::fromUtf8(e))) return true;
    return false;
}

// Each step runs through pasos under OmiteFallos, so a failing step is skipped and the later steps
// still run on whatever the earlier ones left.
void VerificaAcceso(const QString& Proceso) {
    Sesion& s = sesion();
    DB_Dll& db = s.gDB();
    Pasos pasos = Pasos::OmiteFallos();
    const QString ejecutable = proceso().NombreEjecutable();
    QString nombre, tarea;
    bool consulta = true;
    Recordset rs;

    // Cleared first, so it ends true only when the log insert at the end reports success.
    s.AccesoRegistrado = false;
    pasos.run([&] {
        nombre = Proceso.isEmpty() ? ejecutable : Proceso;
        s.gUsuarioLogeado = db.gUsuario;
    });
    pasos.run([&] {
        bool tieneAlias = false;
        nombre = ProcesoCanonico(nombre, &tieneAlias);
        // An alias is never exempt: "PAVENKOCIERRE" becomes "PAVENKO", which matches the exempt
        // "Pavenko" ignoring case, yet tieneAlias keeps the check; a plain "Pavenko" skips it.
        if (!tieneAlias && ProcesoExento(nombre)) consulta = false;
    });

    if (consulta) {
        // Operator and process are quoted with their apostrophes doubled, so neither can change the statement.
        pasos.run([&] {
            // The LIKE has "%" on both sides, so any menu row whose Proceso contains the name
            // anywhere grants access.
            QString sql =
                QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ") +
                QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ") +
                QStringLiteral(" WHERE (TA_TAREAS.USUARIO = '") + DuplicaApostrofes(s.gUsuarioLogeado) +
                QStringLiteral(" ') AND (TA_MENU.Proceso LIKE '%") + DuplicaApostrofes(nombre) + QStringLiteral("%')");
            db.AbrirRecordset(sql, rs);
        });
        // A query that could not be read counts as one without rows.
        bool sinFilas = true;
        pasos.run([&] { sinFilas = rs.Eof(); });
        if (sinFilas) {
            // Without a menu row, the main menu program is still let in and logged under a task of
            // its own.
            if (IgualesTexto(ejecutable, QStringLiteral("CN000PR"))) {
                tarea = QStringLiteral("Menu Principal");
            } else if (IgualesTexto(db.gUsuario, db.gDBName) || IgualesTexto(db.gUsuario, kSupervisor)) {
                tarea = ejecutable;
            } else {
                // Closed here with its own steps, because the return below skips the close at the
                // end; after TerminaPrograma nothing is logged.
                Pasos::OmiteFallos().run([&] { db.CierraRecordset(rs); });
                ui().MsgBox(QStringLiteral("NO TIENE ACCESO A ESTE PROCESO, UTILICE EL MENU CORRESPONDIENTE!!!"),
                            Estilo::Critical | Estilo::OK, QStringLiteral("ATENCION!"));
                TerminaPrograma();
                return;
            }
        } else {
            pasos.run([&] {
                // Only the first matching row counts; its Nombre becomes the task logged.
                rs.MoveFirst();
                tarea = ValorSeguro(rs.Valor(QStringLiteral("Nombre"))).ATexto();
            });
        }
        // Reached by both the row branch and the passing no-row branches.
        pasos.run([&] { db.CierraRecordset(rs); });
    }

    // The access log.
    Recordset ultimo;
    QStringList sentencias{QString()};
    pasos.run([&] {
        db.AbrirRecordset(AdaptaSQL(QStringLiteral("Select TOP 1 * from Control_Acceso  with(nolock) ")), ultimo);
    });
    pasos.run([&] {
        const QString comilla = QStringLiteral("'");
        // The values are trimmed and upper-cased, except NombreUsuario, which keeps the operator
        // name as it is.
        AgregaCampo(QStringLiteral("Maquina"), Mayus(Recorta(NombreMaquina())), comilla, true);
        AgregaCampo(QStringLiteral("Usuario"), Mayus(Recorta(s.gUsuarioLogeado)), comilla, false);
        AgregaCampo(QStringLiteral("Formulario"), Mayus(Recorta(nombre)), comilla, false);
        AgregaCampo(QStringLiteral("Tarea"), Mayus(Recorta(tarea)), comilla, false);
        // The entry time uses the configured date and time formats joined by a blank, and is
        // quoted like the texts.
        AgregaCampo(QStringLiteral("Ingreso"),
                    FormateaFecha(proceso().Ahora(), FormatoFecha() + QStringLiteral(" ") + FormatoHora()), comilla,
                    false);
        AgregaCampo(QStringLiteral("NombreUsuario"), QString(s.gUsuarioLogeado), comilla, false);
    });
    pasos.run([&] {
        QString condicion;
        // Builds the insert into Control_Acceso from s.ListaCampos, the list the AgregaCampo calls
        // above filled.
        ArmaSentencia(s.ListaCampos, sentencias, QStringLiteral("Control_Acceso"), false, condicion, false);
    });
    pasos.run([&] {
        bool huboError = false;
        long nroError = 0;
        QString texto, mensaje;
        GActualizarDatoScript(sentencias, huboError, nroError, false, false, texto, mensaje, true);
        // The access counts as logged only when the script reports no error and returns a
        // non-empty text.
        s.AccesoRegistrado = !huboError && !texto.isEmpty();
    });
    pasos.run([&] { db.CierraRecordset(ultimo); });
}
