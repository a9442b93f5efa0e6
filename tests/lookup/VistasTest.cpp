// What the lookup windows show, read through their views as the operator sees them (the header's sections, each
// row the view lays out with its texts, check and colour, the root's decoration), compared whole with a reviewed
// file in vistas/.
#include <QBrush>
#include <QHeaderView>

#include "ConsultasDemo.h"
#include "Esperado.h"
#include "Lib_FrmCons3.h"
#include "Lib_FrmCons3Tree.h"

namespace {

// A view's contents as lines: whether the root is decorated, the header's sections in the order shown, then each
// row the view lays out from the top, a child indented under its parent, as "text|text|check|colour".
QString Vuelca(const QTreeView& v) {
    QStringList lineas;
    lineas << QStringLiteral("raíz decorada: ") + (v.rootIsDecorated() ? QStringLiteral("sí") : QStringLiteral("no"));
    const QHeaderView* h = v.header();
    const QAbstractItemModel* m = v.model();
    QList<int> columnas;
    QStringList cabecera;
    for (int visual = 0; visual < h->count(); ++visual) {
        const int c = h->logicalIndex(visual);
        if (h->isSectionHidden(c)) continue;
        columnas << c;
        cabecera << m->headerData(c, Qt::Horizontal).toString();
    }
    lineas << (h->isHidden() ? QStringLiteral("cabecera oculta: ") : QStringLiteral("cabecera: ")) +
                  cabecera.join(QLatin1Char('|'));
    for (QModelIndex i = m->index(0, 0, v.rootIndex()); i.isValid(); i = v.indexBelow(i)) {
        if (i.row() >= m->rowCount(i.parent())) {
            lineas << QStringLiteral("(la vista muestra la fila %1, el modelo tiene %2)")
                          .arg(i.row() + 1)
                          .arg(m->rowCount(i.parent()));
            break;
        }
        int nivel = 0;
        for (QModelIndex p = i.parent(); p.isValid() && p != v.rootIndex(); p = p.parent()) ++nivel;
        QStringList celdas;
        for (int c : columnas) celdas << m->index(i.row(), c, i.parent()).data().toString();
        const QVariant marca = i.data(Qt::CheckStateRole);
        celdas << (!marca.isValid()                        ? QString()
                   : marca.toInt() == Qt::Checked          ? QStringLiteral("[x]")
                   : marca.toInt() == Qt::PartiallyChecked ? QStringLiteral("[-]")
                                                           : QStringLiteral("[ ]"));
        const QVariant color = i.data(Qt::ForegroundRole);
        celdas << (color.isValid() ? color.value<QBrush>().color().name() : QString());
        lineas << QString(2 * nivel, QLatin1Char(' ')) + celdas.join(QLatin1Char('|'));
    }
    return lineas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

using Vistas = ConConsultas;

// The first twenty articles by code, with their stock colours (one for each level, as 0x00BBGGRR) and two rows
// checked from the defaults; then F5 narrows them to the wines.
TEST_F(Vistas, LaListaDeArticulosConColoresYMarcas) {
    Lib_FrmCons3 w(db(), cfg());
    w.SQL = QStringLiteral(
        "SELECT TOP 20 IDARTICULO, DESCRIPCION, UNIDAD, PUNTOPEDIDO, Stock FROM VT_MA_ARTICULOS with(nolock) "
        "WHERE SUSPENDIDO = 0 ORDER BY IDARTICULO");
    w.MuestraStock = QStringLiteral("SI");
    w.StkNivel1 = Variant(qint32(0x008000));
    w.StkNivel2 = Variant(qint32(0xFF0000));
    w.StkNivel3 = Variant(qint32(0x0000FF));
    w.StkNivel4 = Variant(qint32(0x808080));
    w.CheckBoxes = true;
    w.CampoDevuelto = QStringLiteral("IDARTICULO");
    w.ValoresDefault = QStringLiteral("A00003,A00013");
    w.Form_Load();
    QString vista = Vuelca(*w.ListView1);
    w.CmbSearch[1]->setEditText(QStringLiteral("vino"));
    w.CfgUsaConsultaLIKE = true;
    w.CmbSearch_KeyDown(1, 116);
    vista += QStringLiteral("--- F5 con \"vino\" en DESCRIPCION\n") + Vuelca(*w.ListView1);
    ComparaConEsperado(QStringLiteral(VISTAS "/lista-articulos.txt"), vista);
}

// The product families under the root, the family 01 checked down its branches.
TEST_F(Vistas, ElArbolDeFamiliasConUnaRamaMarcada) {
    Lib_FrmCons3Tree w(db());
    w.SQL = QStringLiteral("SELECT * FROM V_TA_FAMILIAS");
    w.CheckBoxes = true;
    w.CampoDevuelto = QStringLiteral("IDFAMILIA");
    w.Form_Load();
    w.Nodo(QStringLiteral("A01"))->setCheckState(0, Qt::Checked);
    w.TreeV->expandAll();  // every branch opened, as the operator opens them
    ComparaConEsperado(QStringLiteral(VISTAS "/arbol-familias.txt"), Vuelca(*w.TreeV));
}

}  // namespace
