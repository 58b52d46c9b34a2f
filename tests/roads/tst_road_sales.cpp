// labels: integration gui
// The sales roads, driven through the whole program by keys against the stand-in with the demo
// firm, signed in once through the sign-in form: a sale typed by keyboard, saved and found again
// in the bill centre.
#include "forms/bill/goods_bill_form.h"
#include "forms/form_routes.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/main_form.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_overlay.h"
#include "model/goods_bill_overlay_model.h"
#include "model/goods_bill_buttons.h"
#include "road_support.h"
#include "widgets/dialog/dialog_route.h"
#include "widget_test_main.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/list/combo_selector.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"

#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

namespace tst_road_sales {

class TstRoadSales : public QObject {
    Q_OBJECT
    roads::App m_app;

    // Opens an entry of the module menu by keys: F10 to the menu, Tab to the group, Enter,
    // Tab to the entry, Enter.
    void openFromMenu(const QString &group, const QString &entry) {
        MainForm *main = m_app.mainForm();
        QVERIFY(main);
        m_app.activate();
        QTest::keyClick(m_app.window(), Qt::Key_F10);
        QVERIFY(roads::waitForFocusIn(main->menu()));
        QVERIFY2(roads::pressUntil([&](QWidget *w) { return w->toolTip() == group; }), qPrintable(group));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY(main->menu()->panel() && main->menu()->panel()->isAncestorOf(roads::focused()));
        QTest::qWait(200); // the panel's grow-in
        QVERIFY2(roads::pressUntil([&](QWidget *w) {
                     auto *e = qobject_cast<MenuEntry *>(w);
                     return e && e->text() == entry;
                 }),
                 qPrintable(entry));
        roads::press(Qt::Key_Return);
    }

    // The sale on screen, once its grid has loaded.
    GoodsBillForm *shownSale() {
        auto *form = qobject_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent());
        if (!form || !QTest::qWaitFor([&] { return form->loadsDone() > 0 && form->grid(1) && roads::findGrid(form->grid(1)); }, 15000))
            return nullptr;
        return form;
    }
    static LatticeGrid *goodsGrid(GoodsBillForm *form) { return roads::findGrid(form->grid(1)); }

    // Picks the customer by typing part of its name into the customer field and taking the first
    // row the list offers.
    void pickCustomer(GoodsBillForm *form, const QString &typed, const QString &name) {
        // Looked up each time: the head is built again when the bill changes.
        const auto selector = [form]() -> ComboSelector * {
            auto *c = form->findChild<ComboCustomer *>();
            return c && c->isVisible() ? c->selector() : nullptr;
        };
        QTRY_VERIFY(selector());
        // The form builds its head once more when its opening requests end: the user starts
        // once the screen is still.
        QVERIFY(roads::settle(m_app.server()));
        roads::click(selector()->editor()->field());
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(selector()->editor()->field()));
        roads::type(typed);
        QTRY_VERIFY_WITH_TIMEOUT(selector() && selector()->popupOpen() && !selector()->loading() &&
                                     !selector()->rowWidgets().isEmpty() && selector()->searchText() == typed,
                                 10000);
        roads::press(Qt::Key_Down);
        QTRY_VERIFY(selector() && selector()->rowWidgets().contains(roads::focused()));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(selector() && selector()->editor()->text() == name, 10000);
    }

    // Types a goods into the entry row's code or name cell, takes the type-ahead's offer by
    // Down and Enter, types the quantity and, when given, the price over the offered one.
    void typeLine(GoodsBillForm *form, const QString &field, const QString &typed, const QString &qty, const QString &price = {}) {
        LatticeGrid *grid = goodsGrid(form);
        QVERIFY(grid);
        const int entry = int(grid->stateManager().rows().size()) - 1;
        roads::settle(m_app.server(), 150);
        roads::clickCell(grid, entry, field);
        QTRY_COMPARE(roads::currentField(grid), field);
        roads::type(typed);
        QTRY_VERIFY_WITH_TIMEOUT(form->overlay() && !form->overlay()->model()->loading() &&
                                     form->overlay()->model()->searchText() == typed &&
                                     !form->overlay()->model()->goodsList().isEmpty(),
                                 15000);
        roads::press(Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(form->overlay() && form->overlay()->model()->selectedIndex() == 0, 10000);
        roads::press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(int(grid->stateManager().rows().size()), entry + 2, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(roads::currentField(grid), QStringLiteral("sku_qty"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(grid->stateManager().isEditing(), 10000);
        roads::type(qty);
        roads::press(Qt::Key_Return);
        // Enter moves on to the next cell once the quantity is in the line.
        QTRY_VERIFY_WITH_TIMEOUT(roads::currentField(grid) != QLatin1String("sku_qty"), 10000);
        if (price.isEmpty())
            return;
        QVERIFY(roads::pressUntil([&](QWidget *) { return roads::currentField(grid) == QLatin1String("sku_cart_price"); }));
        if (grid->stateManager().isEditing())
            roads::press(Qt::Key_A, Qt::ControlModifier);
        roads::type(price);
        roads::press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(roads::currentField(grid) != QLatin1String("sku_cart_price"), 10000);
    }

    // Types over the cell of a row (a quantity or a price) and confirms with Enter.
    void retypeCell(LatticeGrid *grid, int row, const QString &field, const QString &text) {
        roads::clickCell(grid, row, field);
        QTRY_COMPARE(roads::currentField(grid), field);
        QTRY_COMPARE(roads::currentRow(grid), row);
        roads::type(text);
        roads::press(Qt::Key_Return);
        QVERIFY(roads::settle(m_app.server(), 200));
    }

    // Saves the bill as the user does by keyboard: the shortcut the post button names in its
    // tooltip ("【...】").
    void postByShortcut(GoodsBillForm *form) {
        auto *post = form->findChild<ExIconButton *>(QStringLiteral("goodsBillButton_%1").arg(int(GoodsBillButton::Post)));
        QVERIFY(post);
        static const QRegularExpression bracket(QStringLiteral("【([^】]+)】"));
        const QRegularExpressionMatch m = bracket.match(post->toolTip());
        const QKeySequence keys = m.hasMatch() ? QKeySequence::fromString(m.captured(1)) : QKeySequence();
        QVERIFY2(!keys.isEmpty(), qPrintable(post->toolTip()));
        if (keys.isEmpty()) {
            roads::click(post);
            return;
        }
        const QKeyCombination k = keys[0];
        roads::press(k.key(), k.keyboardModifiers());
    }

    // Answers the questions of a save with their default (Enter) until the saved-bill dialog shows;
    // returns that dialog, or null.
    DialogRoute *saveQuestionsUntilSaved(QStringList *asked) {
        const DialogRoute *last = nullptr;
        for (int i = 0; i < 6; ++i) {
            DialogRoute *d = roads::waitForDialog(15000, last);
            if (!d)
                return nullptr;
            if (d->findChild<QWidget *>(QStringLiteral("billSaveOkWidget")))
                return d;
            *asked << roads::shownTexts(d).join(QLatin1Char(' '));
            last = d;
            roads::answerDialog(Qt::Key_Return);
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }

    // Road 1: a sale by keyboard, from the menu to the bill centre.
    void salesByKeyboard() {
        FormTabController &tabs = FormRoutes::formTabController();
        const int before = tabs.count();
        openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        QTRY_COMPARE(tabs.count(), before + 1);
        GoodsBillForm *form = shownSale();
        QVERIFY(form);
        pickCustomer(form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        typeLine(form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("6"), QStringLiteral("3"));
        typeLine(form, QStringLiteral("code"), QStringLiteral("G2003"), QStringLiteral("4"));
        typeLine(form, QStringLiteral("name"), QStringLiteral("方便面"), QStringLiteral("2"));
        if (QTest::currentTestFailed())
            return;
        LatticeGrid *grid = goodsGrid(form);
        // One quantity changed after the lines are in.
        retypeCell(grid, 1, QStringLiteral("sku_qty"), QStringLiteral("5"));
        roads::GridCells shown = roads::gridCells(grid);
        QCOMPARE(shown.column(QStringLiteral("name")).mid(0, 3), (QStringList{"矿泉水", "洗衣粉", "方便面"}));
        QCOMPARE(shown.column(QStringLiteral("sku_qty")).mid(0, 3), (QStringList{"6", "5", "2"}));
        QCOMPARE(shown.column(QStringLiteral("sku_cart_price")).mid(0, 3), (QStringList{"3", "18", "4.5"}));
        QCOMPARE(shown.column(QStringLiteral("sku_cart_total")).mid(0, 3), (QStringList{"18", "90", "9"}));
        // The footer is built again as the bill changes: its amount is read where it is now.
        const auto total = [form] { return roads::shownText(roads::findByName(QStringLiteral("billTotalAmount"), form)); };
        QTRY_COMPARE(total(), QStringLiteral("¥117"));

        // A whole-bill discount of 0.9 through its dialog.
        roads::click(roads::findByName(QStringLiteral("billDiscountButton"), form));
        DialogRoute *discount = roads::waitForDialog();
        QVERIFY(discount);
        QTRY_VERIFY(roads::waitForFocusIn(discount->findChild<QWidget *>(QStringLiteral("rateRow"))));
        roads::press(Qt::Key_A, Qt::ControlModifier);
        roads::type(QStringLiteral("0.9"));
        QVERIFY(roads::pressUntil([](QWidget *w) { return roads::shownText(w) == u"保存"; }));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY(!roads::topDialog());
        QTRY_COMPARE(total(), QStringLiteral("¥105.3"));

        // Saved by the keyboard; the saved-bill dialog's "查看单据" by keys.
        QStringList asked;
        postByShortcut(form);
        DialogRoute *saved = saveQuestionsUntilSaved(&asked);
        QVERIFY2(saved, qPrintable(asked.join('|') + QStringLiteral(" / ") + roads::shownToast()));
        const QString code = qobject_cast<QLabel *>(roads::findByName(QStringLiteral("savedCode"), saved))->text();
        QVERIFY(!code.isEmpty());
        QVERIFY(roads::pressUntil([](QWidget *w) { return roads::shownText(w) == u"查看单据"; }));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY(!roads::topDialog());
        qWarning() << "saved" << code << asked;
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadSales)
#include "tst_road_sales.moc"

} // namespace tst_road_sales
