// What the paper roll gets, read whole: a day at the till on the simulated printer, each button and document in
// turn, every piece of the roll compared with its reviewed file in rollos/; then the X and Z reports' figures
// against the documents the roll and the memory hold.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include "Esperado.h"
#include "Form1.h"
#include "ImpresoraSimulada.h"
#include "Soporte.h"

namespace {

// One thing the operator does, and the file of what it prints (nullptr: it prints nothing).
struct Paso {
    const char* rollo;
    std::function<void()> hace;
};

class Rollo : public ConEntorno {
  protected:
    // The program starts: the device is switched on, the window attached to it at the device's port and speed.
    void Enciende() {
        form.reset();
        impresora.reset();
        impresora = std::make_unique<ImpresoraSimulada>();
        impresora->Puerto(1);
        impresora->Baud(QStringLiteral("9600"));
        form = std::make_unique<Form1>(*impresora, [] {});
        form->TrasCierre = [] {};
    }
    // A button of the Command1 array that must end true; internas is the boxes inside its sequence.
    void Boton(int indice, int internas = 0) {
        for (int i = 0; i <= internas; ++i) guion.Responde(Respuesta::OK);
        form->Command1_Click(indice);
        EXPECT_TRUE(guion.Cajas().back().texto.startsWith(QLatin1String("Verdadero\r")))
            << indice << ": " << guion.Cajas().back().texto.toStdString();
    }
    void Cancela(void (Form1::*boton)()) {
        guion.Responde(Respuesta::OK);
        (form.get()->*boton)();
        EXPECT_TRUE(guion.Cajas().back().texto.startsWith(QLatin1String("Verdadero ")))
            << guion.Cajas().back().texto.toStdString();
    }
    QString Papel() const {
        QFile f(Ruta(QStringLiteral("ImpresoraSimulada.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QJsonObject Diarios() const {
        QFile f(Ruta(QStringLiteral("ImpresoraSimulada.json")));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()["diarios"].toObject()
                                           : QJsonObject();
    }

    // The day, from a new device that closed the day before with one ticket: every sample of the catalogue in button
    // order, two documents cancelled with the cancel buttons, a Z refused in the middle of a ticket, a non-fiscal
    // document left open when the program ends, the X close and the Z close. Each step's print, in order; diariosX is
    // the memory's day after the X.
    QList<std::pair<const char*, QString>> Jornada() {
        Enciende();
        const QList<Paso> pasos = {
            {"dia-anterior",
             [&] {
                 Boton(0);
                 form->Command2_Click(1);
             }},
            {"tique", [&] { Boton(0); }},
            {"tique-factura", [&] { Boton(1); }},
            {"dnf", [&] { Boton(2); }},
            {"dnfh-tc-y-os", [&] { Boton(3); }},
            {"hora-y-fecha", [&] { Boton(4); }},
            {"cajon", [&] { Boton(5); }},
            {nullptr, [&] { Boton(6, 1); }},  // the header line is set: it heads every later document
            {nullptr, [&] { Boton(7); }},
            {"dnf-por-slip", [&] { Boton(8, 2); }},
            {"factura", [&] { Boton(9); }},
            {nullptr, [&] { Boton(11); }},  // the invoice layout clears the header and sets the trailer
            {"factura-con-transporte", [&] { Boton(12, 1); }},
            {"tique-cancelado",
             [&] {
                 ASSERT_TRUE(impresora->TiqueAbrir("G"));
                 ASSERT_TRUE(impresora->TiqueItem("ARTICULO 1", "2000", "350", "2100", "M", "0", "0"));
                 Cancela(&Form1::CmdCancelaTickets_Click);
             }},
            {"tique-factura-cancelada",
             [&] {
                 ASSERT_TRUE(impresora->FacturaAbrir("T", "C", "A", "1", "P", "12", "I", "I", "PEPE", "LE BOU", "CUIT",
                                                     "30614104712", "N", "LA", "PAMPA", "98", "REM 1", "REM 2", "G"));
                 ASSERT_TRUE(impresora->FacturaItem("ARTICULO 2", "1000", "1200", "1050", "M", "0", "0", "", "", "",
                                                    "1050", "0"));
                 Cancela(&Form1::CmdCancela_Click);
             }},
            {"z-rechazado-con-tique-abierto",
             [&] {
                 ASSERT_TRUE(impresora->TiqueAbrir("G"));
                 ASSERT_TRUE(impresora->TiqueItem("ARTICULO 3", "1500", "1000", "1050", "M", "0", "0"));
                 form->Command2_Click(1);
                 EXPECT_EQ(impresora->Estado2().toStdString(),
                           "0611 Comando no válido en el estado actual, Tique abierto, Jornada fiscal abierta");
                 ASSERT_TRUE(impresora->TiquePago("Efectivo", "2000", "T"));
                 ASSERT_TRUE(impresora->TiqueCerrar());
             }},
            {"encendido-con-dnf-abierto",
             [&] {
                 ASSERT_TRUE(impresora->DNFAbrir());
                 ASSERT_TRUE(impresora->DNFTexto("VALE POR UN CAFE"));
                 Enciende();
             }},
            {"cierre-x",
             [&] {
                 form->Command2_Click(0);
                 diariosX = Diarios();
             }},
            {"cierre-z", [&] { form->Command2_Click(1); }},
        };
        QList<std::pair<const char*, QString>> impresos;
        for (const Paso& p : pasos) {
            const qsizetype antes = Papel().size();
            p.hace();
            const QString nuevo = Papel().mid(antes);
            if (p.rollo)
                impresos.append({p.rollo, nuevo});
            else
                EXPECT_EQ(nuevo, QString()) << "printed after " << impresos.size() << " steps";
        }
        return impresos;
    }

    std::unique_ptr<ImpresoraSimulada> impresora;
    std::unique_ptr<Form1> form;
    QJsonObject diariosX;
};

// Cents of an amount as the roll writes it: "1,21", "-0,20".
qint64 Centavos(const QString& importe) {
    QString s = importe;
    return s.remove(QLatin1Char(',')).toLongLong();
}

// What the documents on a piece of the roll add up to, as the reports name it.
struct Figuras {
    QMap<QString, qint64> valores;
    void Suma(const QString& clave, qint64 v) { valores[clave] += v; }
    void Maximo(const QString& clave, qint64 v) { valores[clave] = std::max(valores.value(clave), v); }
};

// The roll's documents counted and added up, each fiscal document's own lines checked to add up to its total.
Figuras Documentos(const QString& papel) {
    static const QRegularExpression titulo(
        QStringLiteral(R"(^\s*(TIQUE|TIQUE FACTURA "A"|FACTURA "A") Nro 0001-(\d{8})$)"));
    static const QRegularExpression importe(QStringLiteral(R"(^(.*\S)\s+(-?\d+,\d\d)$)"));
    static const QRegularExpression tasa(QStringLiteral(R"(\((\d+),(\d\d)%\)$)"));
    Figuras f;
    const QStringList lineas = papel.split(QLatin1Char('\n'));
    qint64 items = 0, neto = 0, ivaEsperado = 0, iva = 0, descuentos = 0, total = 0;
    bool letraA = false, enDocumento = false;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString& l = lineas[i];
        const QString siguiente = lineas.value(i + 1);
        const auto t = titulo.match(l);
        if (t.hasMatch() && siguiente.startsWith(QLatin1String("----"))) {  // a document's head
            items = neto = ivaEsperado = iva = descuentos = total = 0;
            letraA = t.captured(1) != QLatin1String("TIQUE");
            enDocumento = true;
            f.Maximo(letraA ? QStringLiteral("Última factura A") : QStringLiteral("Último tique"),
                     t.captured(2).toLongLong());
            continue;
        }
        if (t.hasMatch() && siguiente.startsWith(QLatin1String("===="))) {  // its close
            const QString clase = t.captured(1) == QLatin1String("TIQUE")        ? QStringLiteral("Tiques")
                                  : t.captured(1).startsWith(QLatin1String("T")) ? QStringLiteral("Tiques factura")
                                                                                 : QStringLiteral("Facturas");
            f.Suma(clase, 1);
            f.Suma(QStringLiteral("Total ventas"), total);
            f.Suma(QStringLiteral("Total IVA"), iva);
            f.Suma(QStringLiteral("Total descuentos"), descuentos);
            EXPECT_EQ(total, (letraA ? items + iva : items) - descuentos) << "the total of " << l.toStdString();
            EXPECT_EQ(iva, ivaEsperado) << "the VAT of " << l.toStdString();
            if (letraA) {
                EXPECT_EQ(neto, items) << "the net of " << l.toStdString();
            }
            enDocumento = false;
            continue;
        }
        if (l.contains(QLatin1String("*** DOCUMENTO CANCELADO ***"))) {
            f.Suma(QStringLiteral("Cancelados"), 1);
            enDocumento = false;
        }
        if (l.contains(QLatin1String("fin del documento no fiscal")) ||
            l.contains(QLatin1String("DOCUMENTO NO FISCAL CANCELADO")))
            f.Suma(QStringLiteral("No fiscales"), 1);
        if (l.contains(QString::fromUtf8("CUPÓN DE TARJETA Nro")) || l.contains(QLatin1String("OBRA SOCIAL Nro")))
            f.Suma(QStringLiteral("No fiscales homologados"), 1);
        const auto m = importe.match(l);
        if (!enDocumento || !m.hasMatch()) continue;
        const QString concepto = m.captured(1);
        const qint64 c = Centavos(m.captured(2));
        const auto r = tasa.match(concepto);
        if (r.hasMatch()) {  // an item, its rate after its description: VAT added on letter A, contained otherwise
            items += c;
            const qint64 tasa100 = r.captured(1).toLongLong() * 100 + r.captured(2).toLongLong();
            ivaEsperado +=
                letraA ? (c * tasa100 + 5000) / 10000 : c - (c * 10000 + (10000 + tasa100) / 2) / (10000 + tasa100);
        } else if (concepto == QLatin1String("Subtotal neto")) {
            neto = c;
        } else if (concepto.startsWith(QLatin1String("IVA "))) {
            iva += c;
        } else if (concepto == QLatin1String("Descuentos")) {
            descuentos = -c;
        } else if (concepto == QLatin1String("TOTAL")) {
            total = c;
        }
    }
    return f;
}

// A report's lines: each name with the figure at its right.
QMap<QString, qint64> Informe(const QString& papel, const QString& titulo) {
    QMap<QString, qint64> r;
    const QStringList lineas = papel.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < lineas.size() && !lineas[i].contains(titulo)) ++i;
    for (++i; i < lineas.size() && !lineas[i].startsWith(QLatin1String("====")); ++i) {
        const qsizetype blanco = lineas[i].lastIndexOf(QLatin1Char(' '));
        if (blanco > 0) r[lineas[i].left(blanco).trimmed()] = Centavos(lineas[i].mid(blanco + 1));
    }
    return r;
}

}  // namespace

TEST_F(Rollo, CadaDocumentoDelDiaComoSaleEnElPapel) {
    for (const auto& [archivo, texto] : Jornada())
        ComparaConEsperado(QStringLiteral(ESPERADOS "/rollos/%1.txt").arg(QLatin1String(archivo)), texto);
}

TEST_F(Rollo, LosInformesXYZSumanLosDocumentosDelDia) {
    Jornada();
    const QString papel = Papel();
    // The day runs from the end of the day before's Z report to the head of the X report.
    const qsizetype desde = papel.indexOf(QLatin1String("\n===="), papel.indexOf(QLatin1String("CIERRE Z Nro 1")));
    const qsizetype x = papel.indexOf(QLatin1String("INFORME DE CIERRE X"));
    ASSERT_GT(desde, 0);
    ASSERT_GT(x, desde);
    const Figuras dia = Documentos(papel.mid(desde, papel.lastIndexOf(QLatin1String("\n===="), x) - desde));
    EXPECT_EQ(dia.valores.value("Tiques"), 2);
    EXPECT_EQ(dia.valores.value("Cancelados"), 2);

    // The figures each report prints, beside what the day's documents add up to, and the memory's day after the X.
    const std::pair<const char*, const char*> filas[] = {
        {"Tiques", "tiques"},
        {"Tiques factura", "tiquesFactura"},
        {"Facturas", "facturas"},
        {"Cancelados", "cancelados"},
        {"No fiscales", "dnf"},
        {"No fiscales homologados", "dnfh"},
        {"Total ventas", "ventas"},
        {"Total IVA", "iva"},
        {"Total descuentos", "descuentos"},
        {"Último tique", nullptr},
        {"Última factura A", nullptr},
    };
    for (const char* titulo : {"INFORME DE CIERRE X Nro 1", "INFORME DIARIO DE CIERRE Z Nro 2"}) {
        const QMap<QString, qint64> informe = Informe(papel, QString::fromUtf8(titulo));
        for (const auto& [linea, memoria] : filas) {
            const QString nombre = QString::fromUtf8(linea);
            EXPECT_TRUE(informe.contains(nombre)) << titulo << " has no line " << linea;
            EXPECT_EQ(informe.value(nombre), dia.valores.value(nombre)) << titulo << " " << linea;
            if (memoria) {
                EXPECT_EQ(diariosX[memoria].toInteger(), dia.valores.value(nombre)) << "memory: " << memoria;
            }
        }
    }

    // The Z starts a new day: nothing left in the memory's day.
    for (const auto& [linea, memoria] : filas)
        if (memoria) {
            EXPECT_EQ(Diarios()[memoria].toInteger(), 0) << "after the Z: " << memoria;
        }
}
