// labels: integration gui
// The settings road, driven through the whole program against the stand-in with the demo firm:
// the system settings opened from the main form's title, the quantity decimals set to 3 on their
// slider by the arrow keys and the comma grouping taken from the number styles by the keyboard,
// saved by Alt+S and its question answered: the service receives the new format, and a new sale
// typed after the reload shows and saves its quantity and amounts in it.
#include "forms/bill/goods_bill_form.h"
#include "pages/config/sys_config_page.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"

#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

namespace tst_road_settings {

using Json = nlohmann::ordered_json;

class TstRoadSettings : public QObject {
    Q_OBJECT
    roads::App m_app;

    // Sets the slider of a settings row to value as the user does: a click on its knob (which
    // leaves the value), then the arrow keys. The page draws its body again when its money
    // accounts come: the user then clicks the knob once more.
    static bool setSlider(SysConfigPage *page, const QString &row, int value) {
        for (int attempt = 0; attempt < 5 && page; ++attempt) {
            QWidget *bar = roads::waitForName(row, page);
            QSlider *slider = bar ? bar->findChild<QSlider *>() : nullptr;
            if (!slider)
                return false;
            if (QScrollArea *area = page->scrollArea())
                area->ensureWidgetVisible(slider);
            QStyleOptionSlider knob;
            knob.initFrom(slider);
            knob.orientation = slider->orientation();
            knob.minimum = slider->minimum();
            knob.maximum = slider->maximum();
            knob.sliderPosition = knob.sliderValue = slider->value();
            const QRect at = slider->style()->subControlRect(QStyle::CC_Slider, &knob, QStyle::SC_SliderHandle, slider);
            QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, at.center());
            const QPointer<QSlider> held(slider);
            if (!QTest::qWaitFor([&] { return held && roads::focused() == held; }, 5000))
                continue;
            while (held && roads::focused() == held && held->value() != value)
                roads::press(held->value() < value ? Qt::Key_Right : Qt::Key_Left);
            if (held && held->value() == value)
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }

    void quantityDecimalsAndCommaStyle() {
        m_app.activate();
        roads::click(roads::findByName(QStringLiteral("settingsButton")));
        SysConfigPage *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = qobject_cast<SysConfigPage *>(roads::findByName(QStringLiteral("SysConfigPage")))),
                                 15000);
        QPointer<SysConfigPage> shown(page);
        // The page is a window of its own (a route): keys go to it while it is the top one.
        const QPointer<DialogRoute> pageRoute = DialogRoute::of(page);
        QVERIFY(pageRoute);
        QTRY_VERIFY_WITH_TIMEOUT(shown && shown->partsLoaded(), 15000);
        QVERIFY(roads::settle(m_app.server()));

        // The quantity decimals: the slider's knob clicked, then the arrow keys up to 3.
        QVERIFY(setSlider(shown, QStringLiteral("decimalQty"), 3));

        // The number style: its list opened, the second style (commas) taken by the keyboard.
        QWidget *style = roads::waitForName(QStringLiteral("currencyStyle"), shown);
        QVERIFY(style);
        roads::click(roads::findByName(QStringLiteral("valueButton"), style));
        DialogRoute *styles = roads::waitForDialog(10000, pageRoute);
        QVERIFY(styles);
        QTRY_VERIFY(styles->isAncestorOf(roads::focused()));
        roads::press(Qt::Key_Down);
        roads::press(Qt::Key_Return);
        QTRY_COMPARE(roads::topDialog(), pageRoute.data());

        // Saved by Alt+S and its question answered.
        roads::press(Qt::Key_S, Qt::AltModifier);
        DialogRoute *ask = roads::waitForDialog(10000, pageRoute);
        QVERIFY2(ask, qPrintable(roads::shownToast()));
        QVERIFY(roads::shownTexts(ask).join(QLatin1Char(' ')).contains(QStringLiteral("确认保存当前配置吗？")));
        roads::answerDialog(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::sentBodies(m_app.server(), QStringLiteral("other/config/system")).isEmpty(), 15000);
        const Json sent = roads::sentBodies(m_app.server(), QStringLiteral("other/config/system")).last();
        QCOMPARE(sent.value("decimal_qty", 0.0), 3.0);
        QCOMPARE(sent.value("currency_style", -1), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!shown, 15000);
        QVERIFY(roads::settle(m_app.server()));

        // The session reloads its settings once the page has gone.
        QTRY_VERIFY_WITH_TIMEOUT(!roads::topDialog(), 15000);
        QVERIFY(roads::settle(m_app.server()));

        // A new sale by keys in the new format: three quantity decimals, amounts grouped by commas.
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2003"), QStringLiteral("100.125"));
        if (QTest::currentTestFailed())
            return;
        const roads::GridCells lines = roads::goodsRows(form);
        QCOMPARE(lines.column(QStringLiteral("sku_qty")), QStringList{QStringLiteral("100.125")});
        QCOMPARE(lines.column(QStringLiteral("sku_cart_price")), QStringList{QStringLiteral("18")});
        // 100.125 x 18
        QCOMPARE(lines.column(QStringLiteral("sku_cart_total")), QStringList{QStringLiteral("1,802.25")});
        QTRY_COMPARE(roads::billTotalShown(form), QStringLiteral("¥1,802.25"));

        QStringList asked;
        roads::postBill(form);
        DialogRoute *saved = roads::answerUntilSaved(&asked);
        QVERIFY2(saved, qPrintable(asked.join('|') + QStringLiteral(" / ") + roads::shownToast()));
        const QString code = roads::shownText(roads::findByName(QStringLiteral("savedCode"), saved));
        roads::chooseAfterSave(QStringLiteral("退出"));
        const QList<Json> bills = roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("code"), code);
        QCOMPARE(bills.size(), 1);
        const Json &rows = bills.first()["rows"];
        QCOMPARE(rows.size(), 1u);
        QCOMPARE(qRound64(rows[0].value("qty", 0.0) * 1000), 100125);
        QCOMPARE(qRound64(rows[0].value("cart_total", 0.0) * 100), 180225);
        double paid = 0;
        for (const Json &m : bills.first()["subject"])
            paid += m.value("money", 0.0);
        QCOMPARE(qRound64(paid * 100), 180225);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadSettings)
#include "tst_road_settings.moc"

} // namespace tst_road_settings
