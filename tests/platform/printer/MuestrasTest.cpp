// Every sample document of the console, run in a row on a fresh device: each call is accepted, and then the
// paper roll and the memory hold what was printed and loaded.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Impresora.h"

namespace {
// One call of a sample: the operation name and its arguments, which the test passes unchanged to
// imp.Invoca.
struct Llamada {
    const char* op;
    Args args;
};
// A named sample whose calls run in order; the test matches on the name to add checks after the
// HEADERS and VER ESTADO samples.
struct Muestra {
    const char* nombre;
    QList<Llamada> llamadas;
};

// An invoice item: the long form carries three extra description lines.
Args Item(const char* descripcion, const char* precio, bool largo) {
    // The long form fills the three description fields with "EXTRA", and the short form leaves
    // them empty.
    const char* extra = largo ? "EXTRA" : "";
    // Total reads this list positionally: index 1 is the quantity "1000", index 2 the price and
    // index 3 the rate "2100".
    return {descripcion, "1000", precio, "2100", "M", "0", "0", extra, extra, extra, "1050", "0"};
}

// A zone number and its four coordinates, loaded with SetZona and expected back in memory under
// that number.
struct Zona {
    qint16 zona, a, b, c, d;
};
// Forty entries with distinct zone numbers; the test requires the memory to hold exactly this many
// zones, so a duplicate number would break that count.
const Zona kZonas[] = {
    {10, 43, 4, 44, 4},   {22, 1, 4, 40, 4},     {24, 1, 5, 40, 7},    {26, 1, 9, 40, 14},    {34, 49, 5, 87, 7},
    {36, 45, 9, 87, 14},  {42, 1, 16, 40, 20},   {44, 1, 21, 40, 22},  {52, 45, 16, 87, 20},  {54, 45, 21, 87, 22},
    {60, 1, 23, 87, 42},  {61, 1, 23, 12, 42},   {62, 14, 23, 34, 42}, {63, 36, 23, 48, 42},  {64, 50, 23, 59, 42},
    {65, 61, 23, 70, 42}, {66, 72, 23, 87, 42},  {70, 1, 23, 87, 42},  {81, 33, 23, 41, 49},  {82, 43, 23, 54, 49},
    {83, 33, 23, 41, 49}, {84, 43, 23, 54, 49},  {85, 56, 23, 62, 49}, {86, 64, 23, 75, 49},  {90, 1, 23, 87, 49},
    {91, 1, 23, 10, 49},  {92, 12, 23, 17, 49},  {93, 19, 23, 31, 49}, {94, 33, 23, 54, 49},  {95, 56, 23, 75, 49},
    {97, 77, 23, 87, 49}, {100, 1, 50, 87, 50},  {101, 1, 50, 55, 50}, {102, 56, 50, 87, 50}, {110, 1, 51, 87, 55},
    {111, 1, 51, 39, 55}, {112, 41, 51, 87, 55}, {120, 1, 56, 87, 58}, {142, 1, 59, 40, 63},  {144, 45, 59, 87, 63},
};
// Text of the single character U+007F, sent for header lines that must end up cleared; reading
// such a line back gives an empty field.
const QString kDel = QString(QChar(0x7F));
struct Linea {
    qint16 linea;
    const char* texto;  // nullptr: the line is cleared
};
// Header and trailer lines that Diseno sets or clears, later read back one by one with
// HeaderTrailer "G".
const Linea kLineas[] = {
    {1, nullptr},
    {2, nullptr},
    {3, nullptr},
    {4, nullptr},
    {5, nullptr},
    {11, "Gracias por su compra"},
    {12, nullptr},
    {13, nullptr},
    {14, nullptr},
    {50, "Dato fijo"},
    {51, "Capital Federal"},
    {52, nullptr},
    {53, "Belgrano 951"},
    {54, "Capital Federal"},
    {55, nullptr},
    {57, "Ingresos Brutos"},
    {58, nullptr},
    {59, nullptr},
    {60, nullptr},
    {61, nullptr},
    {62, "Inicio de actividades 01/01/2000"},
    {63, nullptr},
    {64, nullptr},
    {65, nullptr},
};

// Builds the layout load: a 90 by 72 sheet format, two SeteaDiseno calls, one SetZona per zone and
// one HeaderTrailer "S" per line.
QList<Llamada> Diseno() {
    QList<Llamada> r{{"FormatoHoja", {qint16(90), qint16(72)}},
                     {"SeteaDiseno", {"P", "D", "M", "F", "A", "N"}},
                     {"SeteaDiseno", {"P", "P", "R", "S", "U", "90", "72"}}};
    for (const Zona& z : kZonas) {
        // The extra SeteaDiseno is placed right before zone 70's SetZona, so it depends on the
        // loop order and fires once.
        if (z.zona == 70) r << Llamada{"SeteaDiseno", {"P", "C", "O", "901", "0", "20"}};
        r << Llamada{"SetZona", {z.zona, z.a, z.b, z.c, z.d}};
    }
    // A null text becomes kDel, so the device is told to clear that line.
    for (const Linea& l : kLineas) r << Llamada{"HeaderTrailer", {"S", l.linea, l.texto ? QString(l.texto) : kDel}};
    return r;
}

// Twelve samples, run in this order; document numbers on the roll follow it: the ticket invoice
// gets 00000001 and the two invoices get 00000002 and 00000003. The date is set before VER ESTADO
// reads it back.
QList<Muestra> Muestras() {
    return {
        {"TIQUE",
         {{"TiqueAbrir", {"G"}},
          {"TiqueItem", {"ARTICULO 1", "1000", "100", "2100", "M", "0", "0"}},
          {"TiqueSubtotal", {"P", "LINDO SUB"}},
          {"TiquePago", {"PAGO1", "200", "T"}},
          {"TiqueCerrar", {}}}},
        {"TIQUE FACTURA A",
         {{"FacturaAbrir", AbreFactura("T", "G")},
          {"FacturaItem", Item("ARTICULO 1", "100", true)},
          {"FacturaSubtotal", {"P", "LINDO SUB"}},
          {"FacturaPago", {"PAGO1", "200", "T"}},
          {"FacturaCerrar", {"T", "A", "HOLA"}}}},
        {"FACTURA A",
         {{"FacturaAbrir", AbreFactura("F", "C")},
          {"FacturaItem", Item("ARTICULO 1", "100", false)},
          {"FacturaPago", {"DESCUENTO", "20", "D"}},
          {"FacturaPago", {"Efectivo", "100", "T"}},
          {"FacturaPago", {"Cheque", "100", "T"}},
          {"FacturaCerrar", {"F", "A", "Gracias por su compra"}}}},
        {"FACTURA A con Transporte",
         {{"FacturaAbrir", AbreFactura("F", "C")},
          {"FacturaItem", Item("ARTICULO 1", "100", true)},
          {"FacturaItem", Item("ARTICULO 2", "1200", false)},
          {"FinHoja", {}},
          {"SiguienteHoja", {}},
          {"FacturaItem", Item("ARTICULO 3", "1000", false)},
          {"FacturaPago", {"PAGO1", "3000", "T"}},
          {"FacturaCerrar", {"F", "A", "HOLA"}}}},
        {"DNF", {{"DNFAbrir", {}}, {"DNFTexto", {QString::fromUtf8("á12345678à")}}, {"DNFCerrar", {}}}},
        {"DNFH TC y OS",
         {{"DNFHTC", {"VISA",  "12", "PEPE", "991231", "23", "46", "57", "89", "CONTA", "100", "2",
                      "PESOS", "2",  "4",    "5",      "7",  "8",  "44", "P",  "P",     "P"}},
          {"DNFHOS",
           {"MEDICUS", "CO 1", "CO 2", "CO 3", "123", "PEP", "991030", "ADRESS", "ADDRESS 2", "NADA", "12", "EXTRA 1",
            "EXTRA 2", "P", "P", "P", "P", "P"}}}},
        {"HORA Y FECHA", {{"HoraFecha", {"S", "260315", "103000"}}}},
        {"CAJON", {{"Cajon", {"1"}}, {"Cajon", {"2"}}}},
        {"HEADERS", {{"HeaderTrailer", {"S", "1", "PRUEBA HEADER"}}, {"HeaderTrailer", {"G", "1"}}}},
        {"DNF por SLIP",
         {{"SlipPreparar", {}},
          {"FormatoHoja", {qint16(50), qint16(88)}},
          {"SlipHojaColocada", {}},
          {"DNFSlipAbrir", {}},
          {"DNFTexto", {"       E J E M P L O"}},
          {"DNFTexto", {"S L I P   N O   F I S C A L"}},
          {"DNFTexto", {" P O R   O C X F I S C A L"}},
          {"DNFCerrar", {}}}},
        {"SETEA diseño de FACTURA", Diseno()},
        {"VER ESTADO", {{"VerEstado", {}}}},
    };
}

// What a fiscal sample adds up to, in cents, from its item and discount calls: an invoice "A" adds 21% on net
// prices; a ticket's prices already include it.
qint64 Total(const Muestra& m) {
    qint64 total = 0;
    for (const Llamada& l : m.llamadas) {
        const QString op = l.op;
        if (op == "TiqueItem" || op == "FacturaItem") {
            // The quantity is scaled by 1000, so "1000" means one unit: 1000 × 100 / 1000 gives a
            // net of 100.
            const qint64 neto = l.args[1].ATexto().toLongLong() * l.args[2].ATexto().toLongLong() / 1000;
            const qint64 tasa = l.args[3].ATexto().toLongLong();
            // Invoice tax is rounded to the nearest cent: (100 × 2100 + 5000) / 10000 = 21, so
            // ARTICULO 1 adds 121. The transport invoice totals 121 + 1452 + 1210 = 2783.
            total += neto + (op == "FacturaItem" ? (neto * tasa + 5000) / 10000 : 0);
        }
        // Only payments of kind "D" reduce the total, so FACTURA A comes to 121 − 20 = 101.
        if ((op == "FacturaPago" || op == "TiquePago") && l.args[2].ATexto() == "D")
            total -= l.args[1].ATexto().toLongLong();
    }
    return total;
}

// Sums payments of kind "T" from both ticket and invoice calls; discounts are not counted as paid.
qint64 Pagado(const Muestra& m) {
    qint64 pagado = 0;
    for (const Llamada& l : m.llamadas)
        if (QString(l.op).endsWith("Pago") && l.args[2].ATexto() == "T") pagado += l.args[1].ATexto().toLongLong();
    return pagado;
}

// Cents to units and two-digit cents: 2783 gives "27,83" and 99 gives "0,99".
QString Importe(qint64 c) {
    return QStringLiteral("%1,%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'));
}

// Counts calls with this name across all samples, so the expected counters follow any edit to
// Muestras.
int Cuenta(const QList<Muestra>& muestras, const char* op) {
    int n = 0;
    for (const Muestra& m : muestras)
        for (const Llamada& l : m.llamadas) n += QString(l.op) == op;
    return n;
}

using MuestrasTest = ConImpresora;
}  // namespace

TEST_F(MuestrasTest, TodasLasMuestrasSeguidasDesdeUnaImpresoraNueva) {
    ImpresoraSimulada imp;
    // The device is new, so every counter and number checked below starts from zero.
    Conecta(imp);
    const QList<Muestra> muestras = Muestras();

    // Every call of every sample is accepted.
    qint64 ventas = 0;
    for (const Muestra& m : muestras) {
        for (const Llamada& l : m.llamadas) {
            // Stops at the first rejected call and reports the sample, the operation and the
            // second state text.
            ASSERT_TRUE(imp.Invoca(l.op, l.args)) << m.nombre << " " << l.op << ": " << imp.Estado2().toStdString();
        }
        if (QString(m.nombre) == "HEADERS") {
            EXPECT_EQ(imp.CampoRespuesta7(), "PRUEBA HEADER");
        }
        // VER ESTADO is the last sample, so the counts cover every earlier sample.
        if (QString(m.nombre) == "VER ESTADO") {
            EXPECT_EQ(imp.CampoRespuesta1(), QString::number(Cuenta(muestras, "TiqueAbrir")));
            EXPECT_EQ(imp.CampoRespuesta2(), QString::number(Cuenta(muestras, "FacturaAbrir")));
            EXPECT_EQ(imp.CampoRespuesta4(), QString::number(Cuenta(muestras, "DNFCerrar")));
            EXPECT_EQ(imp.CampoRespuesta5(), "2");
            EXPECT_EQ(imp.CampoRespuesta7(), "260315 103000") << "the date and time set";
        }
        // Samples without item or discount calls add 0; the four fiscal samples give 100 + 121 +
        // 101 + 2783 = 3105.
        ventas += Total(m);
    }
    EXPECT_EQ(imp.Estado1(), "0600 Impresora lista");
    EXPECT_EQ(imp.Estado2(), "0600 Jornada fiscal abierta");

    // The roll shows each document readably: its kind and number, items, totals, payments and change.
    const QString papel = Papel();
    // Each text only has to appear somewhere on the roll; order and position are not checked.
    for (const char* texto : {"TIQUE Nro 0001-00000001",
                              "TIQUE FACTURA \"A\" Nro 0001-00000001",
                              "FACTURA \"A\" Nro 0001-00000002",
                              "FACTURA \"A\" Nro 0001-00000003",
                              "Cliente: PEPE LE BOU",
                              "CUIT: 30-61410471-2",
                              "LINDO SUB",
                              "EXTRA",
                              "DESCUENTO",
                              "Cheque",
                              "--- fin de la hoja 1 ---",
                              "Hoja 2",
                              "ARTICULO 3",
                              "á12345678à",
                              "CUPÓN DE TARJETA",
                              "OBRA SOCIAL Nro 0001-00000002",
                              "MEDICUS",
                              "--- apertura de cajón 1 ---",
                              "--- apertura de cajón 2 ---",
                              "[SLIP]        E J E M P L O",
                              "[SLIP] S L I P   N O   F I S C A L",
                              "Fecha y hora ajustadas"})
        EXPECT_TRUE(papel.contains(QString::fromUtf8(texto))) << texto;
    for (const Muestra& m : muestras) {
        // Skips samples with no "T" payment, leaving the ticket and the three invoices.
        if (!Pagado(m)) continue;
        // Joins every TOTAL line on the roll, so each amount only has to appear in some TOTAL
        // line, not in its own document's.
        const QString lineaTotal = papel.split('\n').filter("TOTAL").join('|');
        EXPECT_TRUE(lineaTotal.contains(Importe(Total(m)))) << m.nombre << " " << lineaTotal.toStdString();
        const QString vuelto = papel.split('\n').filter("Su vuelto").join('|');
        // The change is paid minus total: for the transport invoice, 3000 − 2783 = 217, shown as
        // "2,17".
        EXPECT_TRUE(vuelto.contains(Importe(Pagado(m) - Total(m)))) << m.nombre << " " << vuelto.toStdString();
    }

    // The memory holds the layout loaded: forty zones, the sheet format, the lines set and cleared.
    const QJsonObject memoria = QJsonDocument::fromJson(Memoria()).object();
    const QJsonObject zonas = memoria["zonas"].toObject();
    EXPECT_EQ(zonas.size(), int(std::size(kZonas)));
    for (const Zona& z : kZonas) {
        // Zones are keyed by their decimal number as text, each holding the four coordinates in
        // order.
        const QJsonArray v = zonas[QString::number(z.zona)].toArray();
        EXPECT_EQ(v, QJsonArray({z.a, z.b, z.c, z.d})) << z.zona;
    }
    EXPECT_EQ(memoria["formatoHoja"].toArray(), QJsonArray({90, 72}));
    for (const Linea& l : kLineas) {
        // Reads each line back after the whole layout load; lines sent as kDel must come back
        // empty.
        ASSERT_TRUE(imp.HeaderTrailer("G", l.linea));
        EXPECT_EQ(imp.CampoRespuesta7(), l.texto ? QString(l.texto) : QString()) << l.linea;
    }

    // The X close reports the day so far; the Z close reports it, counts itself and starts a new day.
    ASSERT_TRUE(imp.RealizarCierre("X", QString("P")));
    EXPECT_EQ(imp.CampoRespuesta2(), "4");
    // The X close reports the whole day's sales, 3105 cents from the samples.
    EXPECT_EQ(imp.CampoRespuesta4(), QString::number(ventas));
    EXPECT_EQ(imp.CampoRespuesta8(), "20") << "the invoice's discount";
    ASSERT_TRUE(imp.RealizarCierre("Z"));
    // The first Z close of the device's life is number 1.
    EXPECT_EQ(imp.CampoRespuesta1(), "1");
    EXPECT_EQ(imp.CampoRespuesta4(), QString::number(ventas));
    EXPECT_TRUE(Papel().contains("INFORME DIARIO DE CIERRE Z Nro 1"));
    EXPECT_TRUE(
        Papel().contains("Total ventas" + QString(40 - 12 - 1 - Importe(ventas).size(), ' ') + " " + Importe(ventas)));
    ASSERT_TRUE(imp.RealizarCierre("X", QString("P")));
    // After the Z close the new day's counters and sales restart at zero, and the state leaves
    // "Jornada fiscal abierta".
    EXPECT_EQ(imp.CampoRespuesta2(), "0");
    EXPECT_EQ(imp.CampoRespuesta4(), "0");
    EXPECT_EQ(imp.Estado2(), "0400 Controlador fiscal listo");

    // Numbers go on after the close.
    ASSERT_TRUE(imp.VerEstado());
    // Field 2 still equals the three invoice openings counted before, so the Z close did not reset
    // it.
    EXPECT_EQ(imp.CampoRespuesta2(), "3");
    EXPECT_EQ(imp.CampoRespuesta6(), "1");
}
