// The settings reads and writes, and the start-up's settings load.
#include "Configuracion.h"

#include <variant>

#include "DB_Dll.h"
#include "Pasos.h"
#include "Proceso.h"
#include "SentenciasSQL.h"
#include "Sesion.h"
#include "Texto.h"
#include "TkPrint2.h"

namespace {

// Returns the session's own field, so a blank name is replaced with the default once and every
// later caller sees that default.
QString& TablaCfg() {
    QString& tabla = sesion().gTablaCfg;
    if (Recorta(tabla).isEmpty()) tabla = QStringLiteral("TA_CONFIGURACION");
    return tabla;
}

// Shared by Cfg and CfgTK, which differ only in the connection and the routine name handed to
// TrataError.
QString LeeClave(DB_Dll& db, const QString& Clave, QString* ValorAux, const QString& rutina) {
    // Every failing step goes to TrataError with the routine name; whether the remaining steps
    // still run is read back through Detenido below.
    Pasos pasos([&](const ErrorEjecucion& e) { return TrataError(e, std::nullopt, rutina); });
    QString sql, valor, aux;
    Recordset rs;
    // The key is quoted with its apostrophes doubled: a key can never change the statement.
    pasos.run([&] {
        sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + TablaCfg() +
              QStringLiteral(" with(nolock)  WHERE CLAVE = '") + DuplicaApostrofes(Recorta(Clave)) +
              QStringLiteral("'");
    });
    // The two date keys run as upper-case statements.
    pasos.run([&] {
        // Mayus upper-cases the whole statement, the quoted key included; the key is compared
        // trimmed and ignoring case.
        if (IgualesTexto(Recorta(Clave), QStringLiteral("[FECHA HASTA]")) ||
            IgualesTexto(Recorta(Clave), QStringLiteral("[FECHA DESDE]")))
            sql = Mayus(sql);
    });
    // The read: opening and taking the row are one step, so that a retry opens the record set again rather
    // than reading one the failure left closed.
    pasos.run([&] {
        db.AbrirRecordset(sql, rs);
        if (rs.Eof()) {
            // A key with no row reads as one blank and an empty auxiliary value, while a read
            // given up returns an empty text, so callers can tell the two apart.
            valor = QStringLiteral(" ");
            aux.clear();
        } else {
            valor = ValorSeguro(rs.Valor(QStringLiteral("Valor"))).ATexto();
            aux = ValorSeguro(rs.Valor(QStringLiteral("ValorAux"))).ATexto();
        }
    });
    pasos.run([&] { db.CierraRecordset(rs); });
    if (pasos.Detenido()) {
        // Given up: the record set is released and the read returns nothing.
        Pasos::OmiteFallos().run([&] { db.CierraRecordset(rs); });
        if (ValorAux) ValorAux->clear();
        return QString();
    }
    // THEME compares untrimmed, and a missing THEME arrives as " ", which trims to empty and so
    // becomes "1".
    if (IgualesTexto(Clave, QStringLiteral("THEME")) && Recorta(valor).isEmpty()) valor = QStringLiteral("1");
    if (ValorAux) *ValorAux = aux;
    return valor;
}

}  // namespace

// Reads the setting on the session's main connection.
QString Cfg(const QString& Clave, QString* ValorAux) {
    return LeeClave(sesion().gDB(), Clave, ValorAux, QStringLiteral("Cfg"));
}

// Reads the setting on the statistics connection instead.
QString CfgTK(const QString& Clave, QString* ValorAux) {
    return LeeClave(sesion().gDBEstadisticas(), Clave, ValorAux, QStringLiteral("CfgTK"));
}

// Writes one setting on the statistics connection: updates the first row with the key, or adds a
// new row when none exists.
void GrabaCfgTK(const QString& Clave, const Variant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool RecortaValor) {
    Pasos pasos = Pasos::OmiteFallos();
    DB_Dll& db = sesion().gDBEstadisticas();
    QString sql;
    Recordset rs;
    // Looked up with the key as passed, apostrophes doubled.
    pasos.run([&] {
        // The lookup uses the key as passed, while the row stores it trimmed and upper-cased.
        sql = QStringLiteral("SELECT * FROM ") + TablaCfg() + QStringLiteral(" with(nolock)  WHERE CLAVE = '") +
              DuplicaApostrofes(Clave) + QStringLiteral("'");
    });
    // A dynamic cursor with optimistic locking, so the row found can be edited and written back by
    // Update.
    pasos.run([&] { db.AbrirRecordset(sql, rs, &db.gCnn, ado::adOpenDynamic, ado::adLockOptimistic, -1, true); });
    pasos.run([&] {
        // No row starts a new one; otherwise the first row found is edited in place.
        if (rs.Eof())
            rs.AddNew();
        else
            rs.MoveFirst();
    });
    // Each field is set in its own step, so one field that fails to take its value is skipped
    // while the others and the Update still run.
    pasos.run([&] { rs.Fields(QStringLiteral("Grupo")).SetValue(ValorSeguro(Variant(Grupo))); });
    pasos.run([&] { rs.Fields(QStringLiteral("Clave")).SetValue(ValorSeguro(Variant(Mayus(Recorta(Clave))))); });
    pasos.run([&] {
        rs.Fields(QStringLiteral("Valor"))
            .SetValue(ValorSeguro(RecortaValor ? Variant(Recorta(Valor.ATexto())) : Valor));
    });
    pasos.run([&] { rs.Fields(QStringLiteral("PoliticaNegocio")).SetValue(ValorSeguro(Variant(PoliticaNegocio))); });
    pasos.run([&] {
        // An empty ValorAux leaves the stored auxiliary value as it is.
        if (!ValorAux.isEmpty())
            rs.Fields(QStringLiteral("ValorAux")).SetValue(ValorSeguro(Variant(Recorta(ValorAux))));
    });
    pasos.run([&] { rs.Update(); });
    pasos.run([&] { db.CierraRecordset(rs); });
}

namespace {

// How a setting's text becomes its session field.
enum class Lectura {
    SI,           // exactly "SI", ignoring case, untrimmed
    SIRecortado,  // "SI" once trimmed
    NoNO,         // anything but a trimmed "NO"
    FijadoYNoNO,  // not blank, and not exactly "NO"
    Texto,        // trimmed
    TextoCrudo,   // as read, " " when missing
    Entero,       // the number the text begins with, 16 bits
    Importe,      // fixed point of the trimmed text
    Color,        // fixed point of the text as a 32-bit colour
    // Steps of the load that are not a plain key.
    RutaDocTareas,
    FilaOperador,
    DecimalesVentas,
    CondicionIva,
    TopDefault,
};

using Campo = std::variant<std::monostate, bool CamposSesion::*, QString CamposSesion::*, qint16 CamposSesion::*,
                           qint32 CamposSesion::*, Moneda CamposSesion::*>;

// A null clave marks a step that reads no key; campo must hold the member type its lectura reads,
// since std::get of another alternative throws.
struct Ajuste {
    const char* clave;
    Lectura lectura;
    Campo campo;
};

using S = CamposSesion;
// The framework's settings, in the order they are read.
const Ajuste kAjustes[] = {
    {"MostrarStockenConsultas", Lectura::SI, &S::MostrarStockenConsultas},
    {"TituloClientes", Lectura::Texto, &S::TituloClientes},
    {"TituloProveedores", Lectura::Texto, &S::TituloProveedores},
    {nullptr, Lectura::RutaDocTareas, {}},
    {"EXIGECLAVECONSULTALIKEARTICULOS", Lectura::SI, &S::EXIGECLAVECONSULTALIKEARTICULOS},
    {"UsaConsultaLike", Lectura::SI, &S::UsaConsultaLike},
    {"CantidadDecimales", Lectura::TextoCrudo, &S::CantidadDecimales},
    {"SS_CONFIDENCIALIDAD", Lectura::SI, &S::SS_CONFIDENCIALIDAD},
    {"CantidadDecimalesVentas", Lectura::DecimalesVentas, &S::CantidadDecimales},
    {"UsaMultilesMonedas", Lectura::SI, &S::UsaMultilesMonedas},
    {"UsaFacturaProforma", Lectura::SI, &S::UsaFacturaProforma},
    {"USACCOSTO", Lectura::SI, &S::USACCOSTO},
    {"USA_STK_STOCK_UDKG", Lectura::SI, &S::USA_STK_STOCK_UDKG},
    {nullptr, Lectura::FilaOperador, {}},
    {"UNIDADDEMEDIDA_M3", Lectura::Texto, &S::UNIDADDEMEDIDA_M3},
    {"UNIDADDEMEDIDA_BL", Lectura::Texto, &S::UNIDADDEMEDIDA_BL},
    {"UNIDADDEMEDIDA_KG", Lectura::Texto, &S::UNIDADDEMEDIDA_KG},
    {"PERIODO", Lectura::Entero, &S::PERIODO},
    {"VALIDACODIGOBARRA", Lectura::SIRecortado, &S::VALIDACODIGOBARRA},
    {"CFondo", Lectura::Color, &S::gColorFondo},
    {"CLetra", Lectura::Color, &S::gColorLetra},
    {"ModuloOrdenDeTrabajo", Lectura::NoNO, &S::ModuloOrdenDeTrabajo},
    {"V_ModificaCPrecio", Lectura::FijadoYNoNO, &S::V_ModificaCPrecio},
    {"C_ModificaCPrecio", Lectura::FijadoYNoNO, &S::C_ModificaCPrecio},
    {"MADERERA", Lectura::FijadoYNoNO, &S::MADERERA},
    {"MAD_TIRAS", Lectura::Texto, &S::MAD_TIRAS},
    {"MAD_P2", Lectura::Texto, &S::MAD_P2},
    {"MAD_ML", Lectura::Texto, &S::MAD_ML},
    {"MAD_M2", Lectura::Texto, &S::MAD_M2},
    {"MAD_HOJAS", Lectura::Texto, &S::MAD_HOJAS},
    {"MAD_ML_P2", Lectura::Texto, &S::MAD_ML_P2},
    {"MAD_M2_P2", Lectura::Texto, &S::MAD_M2_P2},
    {"MAD_ML_M2", Lectura::Texto, &S::MAD_ML_M2},
    {"CuentaCtroDist", Lectura::Texto, &S::CuentaCtroDist},
    {"MaxDto", Lectura::Importe, &S::MaxDto},
    {"MaxDtoProforma", Lectura::Importe, &S::MaxDtoProforma},
    {"PideClave_StockNeg", Lectura::FijadoYNoNO, &S::PideClave_StockNeg},
    {"PideClave_MarkUpBase", Lectura::FijadoYNoNO, &S::PideClave_MarkUpBase},
    {"PideClave_LimiteCredito", Lectura::FijadoYNoNO, &S::PideClave_LimiteCredito},
    {"SS_BloqueoActivo", Lectura::SI, &S::SS_BloqueoActivo},
    {"UTILIZARFECHADIA", Lectura::SI, &S::UTILIZARFECHADIA},
    {"CONDIVAEMPRESA", Lectura::CondicionIva, &S::CONDIVAEMPRESA},
    {"Top_Default", Lectura::TopDefault, &S::Top_Default},
};

// The suite's sales programs, which show prices with the sales decimals.
const char* const kProgramasVenta[] = {
    "TKVENTAS", "TKVENTASH", "TKFACTURA", "TKPEDIDOS", "TKREMITOS", "TKPRESUPUESTOS", "TKMOSTRADOR", "TKTPV", "TKTPVH",
};

// A whole-name match ignoring case; only these executables take the sales decimals.
bool EsProgramaVenta(const QString& ejecutable) {
    for (const char* p : kProgramasVenta)
        if (IgualesTexto(ejecutable, QString::fromUtf8(p))) return true;
    return false;
}

// The number Val reads from the text, rounded into 16 bits.
qint16 Entero(const QString& valor) {
    return RedondeaEntero16(Val(valor));
}

// The operator's business unit and whether he may see proformas, from his row of ta_usuarios.
void LeeFilaOperador(Sesion& s) {
    Pasos pasos = Pasos::OmiteFallos();
    DB_Dll& db = s.gDB();
    Recordset rs;
    pasos.run([&] {
        QString sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = '") +
                      DuplicaApostrofes(s.gUsuarioLogeado) + QStringLiteral("'");
        db.AbrirRecordset(sql, rs);
    });
    pasos.run([&] {
        // Without a row, UNegocio and UsaFacturaProforma stay as they were.
        if (rs.Eof()) return;
        s.UNegocio = ValorSeguro(rs.Valor(QStringLiteral("UNegocio"))).ATexto();
        // VerProforma can only switch proformas off, never on; this is why UsaFacturaProforma is
        // read before the operator's row in kAjustes.
        if (s.UsaFacturaProforma) s.UsaFacturaProforma = rs.Valor(QStringLiteral("VerProforma")).ABooleano();
    });
    pasos.run([&] { db.CierraRecordset(rs); });
    // Only an empty value is replaced; a value of blanks is kept.
    if (s.UNegocio.isEmpty()) s.UNegocio = QStringLiteral("   1");
}

}  // namespace

// Reads kAjustes in order; a later row may overwrite an earlier one's field, as the sales decimals
// do with CantidadDecimales.
void CargaConfiguracion(const QString& Carpeta) {
    Sesion& s = sesion();
    Pasos pasos = Pasos::OmiteFallos();
    // Set before any read, so every Cfg below uses this table.
    s.gTablaCfg = QStringLiteral("ta_configuracion");
    // Every key, and the operator's row, in order; each a step of its own.
    for (const Ajuste& a : kAjustes) {
        pasos.run([&] {
            // Only the two non-key rows have no key, and both return before Cfg is called.
            const QString clave = a.clave ? QString::fromUtf8(a.clave) : QString();
            switch (a.lectura) {
                case Lectura::RutaDocTareas:
                    s.gRutaDocTareas = Carpeta + QStringLiteral("TKDOCTareas.tkw");
                    return;
                case Lectura::FilaOperador:
                    LeeFilaOperador(s);
                    return;
                default:
                    break;
            }
            const QString v = Cfg(clave);
            switch (a.lectura) {
                case Lectura::SI:
                    // Untrimmed: " SI" is false, and a missing key, read as " ", is false as well.
                    s.*std::get<bool S::*>(a.campo) = IgualesTexto(v, QStringLiteral("SI"));
                    break;
                case Lectura::SIRecortado:
                    s.*std::get<bool S::*>(a.campo) = IgualesTexto(Recorta(v), QStringLiteral("SI"));
                    break;
                case Lectura::NoNO:
                    // A missing key, read as " ", trims to empty and so counts as true.
                    s.*std::get<bool S::*>(a.campo) = !IgualesTexto(Recorta(v), QStringLiteral("NO"));
                    break;
                case Lectura::FijadoYNoNO:
                    // A missing key is false; the "NO" test is untrimmed, so " NO" counts as true.
                    s.*std::get<bool S::*>(a.campo) = !Recorta(v).isEmpty() && !IgualesTexto(v, QStringLiteral("NO"));
                    break;
                case Lectura::Texto:
                    s.*std::get<QString S::*>(a.campo) = Recorta(v);
                    break;
                case Lectura::TextoCrudo:
                    s.*std::get<QString S::*>(a.campo) = v;
                    break;
                case Lectura::Entero:
                    s.*std::get<qint16 S::*>(a.campo) = Entero(v);
                    break;
                case Lectura::Importe:
                    s.*std::get<Moneda S::*>(a.campo) = ACurrency(Recorta(v));
                    break;
                case Lectura::Color:
                    // The text is read as fixed point, then rounded into a 32-bit value.
                    s.*std::get<qint32 S::*>(a.campo) = RedondeaEntero32(ACurrency(v).ADouble());
                    break;
                case Lectura::DecimalesVentas:
                    // Example: CantidadDecimales "2" and CantidadDecimalesVentas "4" give "4" in
                    // TKVENTAS and keep "2" in any other program; "0" or text that reads as 0
                    // keeps "2".
                    if (EsProgramaVenta(proceso().NombreEjecutable()) && Val(v) > 0)
                        s.*std::get<QString S::*>(a.campo) = v;
                    break;
                case Lectura::CondicionIva: {
                    // Three steps of their own: a value that does not fit skips only its own.
                    qint16& condicion = s.*std::get<qint16 S::*>(a.campo);
                    Pasos iva = Pasos::OmiteFallos();
                    // Reset first, so a value that fails to convert leaves 0 and the fallbacks
                    // below still apply: CONDIVA first, then 1.
                    iva.run([&] { condicion = 0; });
                    iva.run([&] { condicion = Entero(v); });
                    iva.run([&] {
                        if (condicion == 0) condicion = Entero(Cfg(QStringLiteral("CONDIVA")));
                    });
                    iva.run([&] {
                        if (condicion == 0) condicion = 1;
                    });
                    break;
                }
                case Lectura::TopDefault:
                    // A blank value becomes "1000"; any other value is stored untrimmed.
                    s.*std::get<QString S::*>(a.campo) = Recorta(v).isEmpty() ? QStringLiteral("1000") : v;
                    break;
                default:
                    break;
            }
        });
    }
    // The colour defaults, once both colours are read.
    if (s.gColorFondo == 0) s.gColorFondo = 0xFFFF00;
}
