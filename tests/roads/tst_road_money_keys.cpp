// labels: integration gui
// timeout: 900
// The receipt at the counter by the keyboard, through the whole program against the stand-in
// with the demo firm, as a cashier meets it: 收款单 opened from the module menu's fly-out, the
// customer typed and taken, the amount typed where the focus lands, and the save keys the post
// button shows pressed at once (paced and as a burst, the service prompt and late); the open
// items' range ends on the day of the customer's latest open bill, a credit sale of today
// included, and its calendar opens on that day.
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "nav/form_routes.h"
#include "road_bill_support.h"
#include "util/time_utils.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/date_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QCalendarWidget>
#include <algorithm>
#include <QtTest>

namespace tst_road_money_keys {

using Json = nlohmann::ordered_json;

class TstRoadMoneyKeys : public QObject {
    Q_OBJECT
    roads::App m_app;

    // 资金 › 收款单 by the mouse (the rail's group, then its fly-out's entry) or by the keys (F10).
    MoneyBillForm *openReceipt(bool byMouse) {
        if (byMouse)
            roads::clickMenu(QStringLiteral("资金"), QStringLiteral("收款单"));
        else
            m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("收款单"));
        MoneyBillForm *form = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    form = qobject_cast<MoneyBillForm *>(FormRoutes::formTabController().selectedContent());
                    return form && form->moneyGrid() && form->bm->typeId == BillType::Receipt;
                },
                15000))
            return nullptr;
        return form;
    }

    // The customer's open bills' days as the write-off grid shows them, sorted.
    static QStringList openDays(MoneyBillForm *form) {
        LatticeGrid *writes = roads::findGrid(form->writeGrid());
        QStringList days = writes ? roads::gridCells(writes).column(QStringLiteral("date")) : QStringList();
        std::sort(days.begin(), days.end());
        return days;
    }

    // The range's end as its button shows it, and the day its calendar opens on (closed again).
    static std::pair<QString, QString> rangeEnd(MoneyBillForm *form) {
        auto *dates = form->findChild<TwoDateSelector *>(QStringLiteral("writeDates"));
        if (!dates)
            return {};
        const QList<DateSelector *> pair = dates->findChildren<DateSelector *>();
        if (pair.size() != 2)
            return {};
        QWidget *end = pair.last()->findChild<QWidget *>(QStringLiteral("dateButton"));
        if (!end)
            return {};
        const QString shown = roads::shownText(end);
        roads::click(end);
        if (!roads::waitForDialog())
            return {shown, QString()};
        QCalendarWidget *calendar = nullptr;
        if (!QTest::qWaitFor([&] {
                DialogRoute *top = roads::topDialog();
                return top && (calendar = top->findChild<QCalendarWidget *>()) != nullptr;
            }))
            return {shown, QString()};
        const QString opened = calendar->selectedDate().toString(QStringLiteral("yyyy-MM-dd"));
        roads::answerDialog(Qt::Key_Escape);
        return {shown, opened};
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        m_app.server().setAnswerDelay(0);
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // From the fly-out or F10, the customer picked by keys, the amount typed where the pick
    // leaves the focus (no click), with or without its Enter, then Alt+S or Ctrl+S at once:
    // the receipt is posted with that amount.
    void receiptPostedByItsKeys_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<bool>("burst");
        for (const bool burst : {false, true})
            for (const int late : {0, 400}) {
                const QByteArray way = QByteArray(burst ? "burst" : "paced") + (late ? " late" : "");
                QTest::addRow("fly-out Alt+S %s", way.constData()) << true << false << false << late << burst;
                QTest::addRow("F10 Ctrl+S Enter %s", way.constData()) << false << true << true << late << burst;
            }
    }
    void receiptPostedByItsKeys() {
        QFETCH(bool, byMouse);
        QFETCH(bool, ctrl);
        QFETCH(bool, enter);
        QFETCH(int, lateMs);
        QFETCH(bool, burst);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        m_app.server().setAnswerDelay(lateMs);
        MoneyBillForm *form = openReceipt(byMouse);
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), QStringLiteral("张记便利店"));
        QVERIFY(!QTest::currentTestFailed());
        const qsizetype before = roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"),
                                                    QStringLiteral("14"))
                                     .size();
        const QString amount = QStringLiteral("12.5") + (enter ? QStringLiteral("\r") : QString());
        if (burst) {
            // At a cashier's speed: no wait for the pick's answers before the amount and the key.
            roads::burst(amount);
        } else {
            LatticeGrid *money = roads::findGrid(form->moneyGrid());
            QVERIFY(money);
            QTRY_VERIFY_WITH_TIMEOUT(money->hasFocus() || money->isAncestorOf(roads::focused()), 10000);
            roads::type(amount);
        }
        roads::press(Qt::Key_S, ctrl ? Qt::ControlModifier : Qt::AltModifier);
        QStringList asked;
        DialogRoute *saved = roads::answerUntilSaved(&asked);
        QVERIFY2(saved, qPrintable(asked.join(QLatin1Char('|')) + QStringLiteral(" focus: ") +
                                   (roads::focused() ? roads::focused()->objectName() + QLatin1Char('/') +
                                                           QString::fromLatin1(roads::focused()->metaObject()->className())
                                                     : QStringLiteral("none"))));
        const QString code = roads::shownText(roads::findByName(QStringLiteral("savedCode"), saved));
        roads::chooseAfterSave(QStringLiteral("退出"));
        const Json bill = roads::storedBill(m_app.server(), code);
        QCOMPARE(bill.value("type_id", qint64(0)), qint64(14));
        QCOMPARE(roads::paidCents(bill), qint64(1250));
        QCOMPARE(roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"),
                                    QStringLiteral("14"))
                     .size(),
                 before + 1);
    }

    // The open items' range ends on the latest open bill's day and its calendar opens there.
    void receiptRangeEndsOnTheLatestOpenDay() {
        MoneyBillForm *form = openReceipt(true);
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), QStringLiteral("张记便利店"));
        QVERIFY(roads::settle(m_app.server()));
        QTRY_VERIFY_WITH_TIMEOUT(!openDays(form).isEmpty(), 15000);
        const QString latest = openDays(form).last();
        const auto [shown, opened] = rangeEnd(form);
        QCOMPARE(shown, latest);
        QCOMPARE(opened, latest);
        qInfo() << "today" << TimeUtils::now().date() << "latest open" << latest;
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadMoneyKeys)
#include "tst_road_money_keys.moc"

} // namespace tst_road_money_keys
