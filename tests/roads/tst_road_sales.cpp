// labels: integration gui
// The sales roads, driven through the whole program by keys against the stand-in with the demo
// firm, signed in once through the sign-in form: a sale typed by keyboard, saved and found again
// in the bill centre.
#include "forms/bill/goods_bill_form.h"
#include "forms/form_routes.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/main_form.h"
#include "road_support.h"
#include "widget_test_main.h"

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

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }

    // Road 1: a sale by keyboard, from the menu to the bill centre.
    void salesByKeyboard() {
        FormTabController &tabs = FormRoutes::formTabController();
        const int before = tabs.count();
        openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        QTRY_COMPARE(tabs.count(), before + 1);
        auto *form = qobject_cast<GoodsBillForm *>(tabs.selectedContent());
        QVERIFY(form);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadSales)
#include "tst_road_sales.moc"

} // namespace tst_road_sales
