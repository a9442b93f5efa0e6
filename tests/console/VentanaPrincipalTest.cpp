// What the main window shows once loaded with this workstation's printer record, read control by control as the
// operator sees it (only what lies inside the window), compared whole with a reviewed file.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Esperado.h"
#include "Form1.h"
#include "ImpresoraSimulada.h"
#include "Soporte.h"

namespace {

// Each control inside the window, in the order it was placed, with what it shows: a label's text and its own
// background, a list's items (the chosen one marked), a box's text, a button's caption.
QString Vuelca(const QWidget& ventana) {
    QStringList lineas{QStringLiteral("título: ") + ventana.windowTitle()};
    for (const QWidget* w : ventana.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(&ventana) || !ventana.rect().intersects(w->geometry())) continue;
        QString linea;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            linea = QStringLiteral("etiqueta|") + l->text();
            if (l->autoFillBackground())
                linea += QStringLiteral("|fondo ") + l->palette().color(QPalette::Window).name();
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            linea = QStringLiteral("lista");
            for (int i = 0; i < c->count(); ++i)
                linea +=
                    QLatin1Char('|') + c->itemText(i) + (i == c->currentIndex() ? QStringLiteral(" *") : QString());
        } else if (const auto* t = qobject_cast<const QLineEdit*>(w)) {
            linea = QStringLiteral("caja|") + t->text();
        } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
            linea = QStringLiteral("botón|") + b->text() + (b->isEnabled() ? QString() : QStringLiteral("|inactivo"));
        } else {
            linea = QString::fromLatin1(w->metaObject()->className());
        }
        lineas << linea;
    }
    return lineas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

using VentanaPrincipal = ConEntorno;

TEST_F(VentanaPrincipal, CargadaConElRegistroDeLaEstacion) {
    QFile fis(Ruta(QStringLiteral("Printers.Fis")));
    ASSERT_TRUE(fis.open(QIODevice::WriteOnly));
    const auto campo = [](const QByteArray& v, int ancho) { return v.leftJustified(ancho, ' ', true); };
    fis.write(campo("CAJA01|operador", 254) + campo("EPSON TM-U220", 150) + QByteArray(150, ' ') + campo("COM2", 5) +
              campo("19200", 5) + campo("8", 3) + campo("N", 1) + QByteArray(17, ' '));
    fis.close();
    ImpresoraSimulada impresora;
    Form1 form(impresora, [] {});
    form.Form_Load();
    ComparaConEsperado(QStringLiteral(ESPERADOS "/vistas/ventana-principal.txt"), Vuelca(form));
}

}  // namespace
