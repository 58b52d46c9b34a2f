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
#include "widgets/editor/click_item.h"

#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>
#include <algorithm>

namespace tst_road_settings {

using Json = nlohmann::ordered_json;

namespace {
// A control of the settings page as the failure names it: the named widgets it sits in and its
// own name or class.
QString settingsTabRowName(const QWidget *w) {
    QStringList names;
    for (const QWidget *p = w; p && p->objectName() != QLatin1String("sysConfigBody"); p = p->parentWidget())
        if (!p->objectName().isEmpty())
            names.prepend(p->objectName());
    return names.join(QLatin1Char('/')) + QLatin1Char(':') + QString::fromLatin1(w->metaObject()->className());
}

// Every control under body that takes Tab, in the order they stand: a control wholly above
// another comes first, on one line the left one. A control that hands its focus on (an editor to
// its field) is the one the focus reaches.
QList<QWidget *> settingsTabStops(QWidget *body) {
    QList<QWidget *> stops;
    for (QWidget *w : body->findChildren<QWidget *>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(body))
            continue;
        QWidget *target = w;
        while (target->focusProxy())
            target = target->focusProxy();
        if (!stops.contains(target))
            stops << target;
    }
    const auto at = [body](const QWidget *w) { return QRect(w->mapTo(body, QPoint(0, 0)), w->size()); };
    std::stable_sort(stops.begin(), stops.end(), [&](const QWidget *a, const QWidget *b) {
        const QRect ra = at(a), rb = at(b);
        if (ra.bottom() < rb.top() || rb.bottom() < ra.top())
            return ra.top() < rb.top();
        return ra.left() < rb.left();
    });
    return stops;
}

// The page as the user sees it once its last card, the defaults, has come.
bool wholeBodyShown(const QWidget *page) {
    const QWidget *last = page ? page->findChild<QWidget *>(QStringLiteral("defaultPriceLevel")) : nullptr;
    return last && last->isVisible();
}
} // namespace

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
    void cleanup() { m_app.closeScreens(); }

    // Tab goes through every setting of the page in the order they stand on it, top to bottom
    // and left to right; the receipt account row, drawn again when the money accounts come, in
    // its place under the rounding way.
    void tabReachesEverySetting() {
        m_app.activate();
        roads::click(roads::findByName(QStringLiteral("settingsButton")));
        QPointer<SysConfigPage> page;
        QTRY_VERIFY_WITH_TIMEOUT((page = qobject_cast<SysConfigPage *>(roads::findByName(QStringLiteral("SysConfigPage")))),
                                 15000);
        QTRY_VERIFY_WITH_TIMEOUT(page && page->partsLoaded(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(wholeBodyShown(page), 10000);
        QVERIFY(roads::settle(m_app.server()));
        // The accounts are in the receipt account's row.
        QTRY_VERIFY_WITH_TIMEOUT(page && !page->work().accounts.isEmpty(), 10000);
        QWidget *body = page->findChild<QWidget *>(QStringLiteral("sysConfigBody"));
        QVERIFY(body);
        // The row drawn with the accounts is laid out in its place under the rounding way.
        const auto shownRowTop = [body](const QString &name) {
            for (QWidget *w : body->findChildren<QWidget *>(name))
                if (w->isVisibleTo(body))
                    return w->mapTo(body, QPoint(0, 0)).y();
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownRowTop(QStringLiteral("cashAccount")) > shownRowTop(QStringLiteral("roundType")) &&
                                     shownRowTop(QStringLiteral("roundType")) >= 0,
                                 10000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QList<QWidget *> stops = settingsTabStops(body);
        QVERIFY(stops.size() > 20);
        // The keys go to the page's window once it holds the focus.
        QVERIFY(roads::waitForFocusIn(DialogRoute::of(page)));
        QVERIFY(roads::pressUntil([&](QWidget *w) { return w == stops.first(); }, Qt::Key_Tab, Qt::NoModifier, 120));
        QStringList reached{settingsTabRowName(stops.first())};
        for (int i = 0; i < 3 * int(stops.size()); ++i) {
            roads::press(Qt::Key_Tab);
            QWidget *w = roads::focused();
            if (w == stops.first())
                break;
            if (w && body->isAncestorOf(w))
                reached << settingsTabRowName(w);
        }
        QStringList expected;
        for (QWidget *w : stops)
            expected << settingsTabRowName(w);
        // The first control out of its place is named.
        for (qsizetype i = 0; i < std::max(reached.size(), expected.size()); ++i)
            QCOMPARE(reached.value(i), expected.value(i));
    }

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
        QTRY_VERIFY_WITH_TIMEOUT(wholeBodyShown(shown), 10000);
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
        // Its row, drawn again alone, shows the style taken.
        const auto shownStyle = [&] {
            auto *row = qobject_cast<ClickItem *>(roads::findByName(QStringLiteral("currencyStyle"), shown));
            return row && row->isVisible() ? row->params().value.value_or(QString()) : QString();
        };
        QTRY_COMPARE(shownStyle(), shown->styleList().value(1));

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

        // A new sale by keys in the new format: three quantity decimals, amounts grouped by commas;
        // typed as a person does, then as a scanner's burst.
        const auto sale = [&] {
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

            const Json bill = roads::storedBill(m_app.server(), roads::postAndLeave(form));
            if (QTest::currentTestFailed())
                return;
            const Json &rows = bill["rows"];
            QCOMPARE(rows.size(), 1u);
            QCOMPARE(qRound64(rows[0].value("qty", 0.0) * 1000), 100125);
            QCOMPARE(qRound64(rows[0].value("cart_total", 0.0) * 100), 180225);
            // The demo firm sells on account: nothing received.
            QCOMPARE(roads::paidCents(bill), 0);
        };
        for (const roads::Typing way : {roads::Typing::paced, roads::Typing::burst}) {
            roads::setTyping(way);
            sale();
            roads::setTyping(roads::Typing::paced);
            if (QTest::currentTestFailed())
                return;
            m_app.closeScreens();
        }
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadSettings)
#include "tst_road_settings.moc"

} // namespace tst_road_settings
