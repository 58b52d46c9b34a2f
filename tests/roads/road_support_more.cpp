#include "road_support_more.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/bill/goods_bill_overlay.h"
#include "forms/form_routes.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/main_form.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/combo_selector.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <memory>
#include <QtTest>

namespace roads {

void clickMenu(const QString &group, const QString &entry)
{
    QWidget *rail = findByName(QStringLiteral("LeftMenuWidget"));
    QVERIFY(rail);
    QWidget *groupButton = nullptr;
    for (QWidget *w : rail->findChildren<QWidget *>(QStringLiteral("menuGroup")))
        if (w->isVisible() && w->toolTip() == group)
            groupButton = w;
    QVERIFY2(groupButton, qPrintable(group));
    click(groupButton);
    QWidget *found = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        found = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *e = qobject_cast<MenuEntry *>(w); e && e->isVisible() && e->text() == entry)
                found = e;
        return found != nullptr;
    }(), 10000);
    QTest::qWait(200); // the panel's grow-in
    click(found);
}

GoodsBillForm *waitForGoodsBill(int timeoutMs)
{
    QPointer<GoodsBillForm> form;
    const bool loaded = QTest::qWaitFor([&] {
        form = qobject_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent());
        return form && form->loadsDone() > 0 && form->firstGridCtrl && form->firstGridCtrl->initialized() &&
               !form->firstGridCtrl->isLoading();
    }, timeoutMs);
    if (!loaded || !form)
        return nullptr;
    QTest::qWait(100); // its first frame reads the unsaved-bill record
    return form;
}

void pickCustomer(GoodsBillForm *form, const QString &typed, const QString &name)
{
    QPointer<GoodsBillForm> guard(form);
    QWidget *partner = findByName(QStringLiteral("comboCustomer"), form);
    QVERIFY(partner);
    auto *combo = partner->findChild<ComboSelector *>();
    QVERIFY(combo);
    click(combo->editor()->field());
    QTRY_VERIFY(combo->editor()->field()->hasFocus() || combo->editor()->field()->isAncestorOf(focused()));
    type(typed, 20);
    QTRY_VERIFY_WITH_TIMEOUT(combo->popupOpen() && !combo->loading() && combo->searchText() == typed &&
                                 combo->rows().size() == 1,
                             15000);
    press(Qt::Key_Down);
    QTRY_VERIFY(combo->popupOpen() && !combo->editor()->field()->isAncestorOf(focused()) &&
                focused() != combo->editor()->field());
    press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(guard && guard->bm->tp.name == name, 15000);
    QTRY_VERIFY(!combo->popupOpen());
}

void typeGoodsLine(GoodsBillForm *form, const QString &code, const QString &qty, const QString &price)
{
    QPointer<GoodsBillForm> guard(form);
    QVERIFY(guard);
    FormGridController *ctrl = form->firstGridCtrl;
    LatticeGrid *lattice = form->grid(1)->grid();
    QVERIFY(lattice);
    const qsizetype before = form->bm->cartGoodsList.size();
    if (currentField(lattice) != QLatin1String("code") || !lattice->isAncestorOf(focused()))
        clickCell(lattice, int(ctrl->rows().size()) - 1, QStringLiteral("code")); // the entry row
    QTRY_COMPARE_WITH_TIMEOUT(currentField(lattice), QStringLiteral("code"), 15000);
    type(code, 20);
    QTRY_VERIFY_WITH_TIMEOUT(guard && guard->overlay() && !guard->overlay()->model()->loading() &&
                                 guard->overlay()->model()->searchText() == code &&
                                 guard->overlay()->model()->goodsList().size() == 1,
                             20000);
    press(Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(guard->overlay() && guard->overlay()->model()->selectedIndex() == 0, 15000);
    press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(guard->bm->cartGoodsList.size(), before + 1, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(currentField(lattice), QStringLiteral("sku_qty"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(ctrl->stateManager()->isEditing(), 15000);
    type(qty, 20);
    press(Qt::Key_Return);
    // Enter moves on once the quantity is in the line; a Tab before it would go one cell too far.
    QTRY_VERIFY_WITH_TIMEOUT(currentField(lattice) != QLatin1String("sku_qty"), 10000);
    if (price.isEmpty())
        return;
    for (int i = 0; i < 12 && currentField(lattice) != QLatin1String("sku_cart_price"); ++i)
        press(Qt::Key_Tab);
    QCOMPARE(currentField(lattice), QStringLiteral("sku_cart_price"));
    if (ctrl->stateManager()->isEditing())
        press(Qt::Key_A, Qt::ControlModifier);
    type(price, 20);
    press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!ctrl->stateManager()->isEditing() || currentField(lattice) != QLatin1String("sku_cart_price"), 10000);
}

GridCells goodsRows(GoodsBillForm *form)
{
    GridCells all = gridCells(form->grid(1)->grid());
    GridCells out;
    out.fields = all.fields;
    out.titles = all.titles;
    const auto rows = form->firstGridCtrl->rows();
    for (int i = 0; i < all.rows.size() && i < int(rows.size()); ++i)
        if (rows[size_t(i)]->value(QStringLiteral("id")).toLongLong() != 0)
            out.rows << all.rows[i];
    return out;
}

QStringList footerTexts(GoodsBillForm *form)
{
    QStringList out;
    for (const char *name : {"billTotalWidget", "billDiscountWidget", "BillExpenseWidget", "BillCashWidget"})
        if (QWidget *panel = findByName(QString::fromLatin1(name), form))
            out << QString::fromLatin1(name) + QLatin1Char('=') + shownTexts(panel).join(QLatin1Char('|'));
    return out;
}

void answerFileDialog(const QString &path)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(50);
    auto answered = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path, answered] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (*answered) {
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name || !name->isVisible())
            return;
        if (++*answered > 40) {
            // Still open two seconds after the answer: closed, so that the road fails rather than hangs.
            qWarning("the file dialog did not take %s", qPrintable(path));
            dialog->reject();
            return;
        }
        if (*answered > 1)
            return;
        // The whole path at once, as pasted: typed key by key, its completer takes the Enter.
        name->setFocus(Qt::OtherFocusReason);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    poll->start();
}

} // namespace roads
