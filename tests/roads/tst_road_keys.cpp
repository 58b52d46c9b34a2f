// labels: integration gui
// Saving and leaving by the keyboard, through the whole program against the stand-in with the
// demo firm: a sale's post button shows its key and Ctrl+S posts as well; Enter saves the
// whole-bill discount from its field; Escape leaves the after-save dialog on the saved bill; the
// bill centre starts on a current row that Enter opens; a right click on the tab of a bill with
// lines asks before it closes; "复制新单" on the bill page makes one copy and keeps the page,
// also when the sheet is dismissed or the entry pressed again while the attachments load.
#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "forms/home/home_tab_view.h"
#include "forms/home/main_form.h"
#include "model/bill/bill_page_actions.h"
#include "pages/bill/page/bill_info_page.h"
#include "road_bill_support.h"
#include "util/sp_util.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace tst_road_keys {

using Json = nlohmann::ordered_json;

class TstRoadKeys : public QObject {
    Q_OBJECT
    roads::App m_app;

    // A new sale to 李氏批发 with one line of G2001, typed by keys; null when the road failed.
    GoodsBillForm *saleWithLine(const QString &qty, const QString &price) {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        if (!form)
            return nullptr;
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), qty, price);
        return QTest::currentTestFailed() ? nullptr : form;
    }
    // A right click at the start of a tab's head, delivered where the window system delivers it:
    // to the widget under the pointer (the caption).
    static void rightClickTab(QWidget *head) {
        const QPoint at(12, head->height() / 2);
        QWidget *under = head->childAt(at);
        QTest::mouseClick(under ? under : head, Qt::RightButton, Qt::NoModifier,
                          under ? under->mapFrom(head, at) : at);
    }
    qsizetype storedBills() { return roads::stored(m_app.server(), QStringLiteral("bill_info")).size(); }
    // The head of a tab in the main form's strip, or null.
    QWidget *tabHeadOf(QWidget *content) {
        const QList<FormTab> &tabs = FormRoutes::formTabController().tabs();
        for (int i = 0; i < tabs.size(); ++i)
            if (tabs[i].content == content)
                return m_app.mainForm() ? m_app.mainForm()->tabView()->tabHead(i) : nullptr;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // The post button says which key saves; Ctrl+S, pressed in the goods grid, does what the
    // button does: the stand-in stores one bill.
    void ctrlSPostsTheBill_data() { roads::typingWays(); }
    void ctrlSPostsTheBill() {
        roads::useTyping();
        GoodsBillForm *form = saleWithLine(QStringLiteral("2"), QStringLiteral("3"));
        QVERIFY(form);
        QCOMPARE(roads::shownSaveKey(form), QKeySequence(Qt::ALT | Qt::Key_S));
        auto *hint = qobject_cast<QLabel *>(roads::findByName(QStringLiteral("saveHint"), form->buttonRow()));
        QVERIFY(hint);
        QCOMPARE(hint->text(), QStringLiteral("【Alt+S】"));
        QVERIFY(roads::settle(m_app.server()));
        const qsizetype before = storedBills();
        QVERIFY(roads::goodsGrid(form)->isAncestorOf(roads::focused()));
        roads::press(Qt::Key_S, Qt::ControlModifier);
        const QString code = roads::leaveSaved(QStringLiteral("退出"));
        QVERIFY(!code.isEmpty());
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(storedBills(), before + 1);
        const Json bill = roads::storedBill(m_app.server(), code);
        QCOMPARE(bill.value("status", 0), 1);
        QCOMPARE(bill.value("tp_name", std::string()), std::string("李氏批发"));
    }

    // Enter in a field of the whole-bill discount saves it, as "保存" does.
    void enterSavesTheDiscount_data() { roads::typingWays(); }
    void enterSavesTheDiscount() {
        roads::useTyping();
        GoodsBillForm *form = saleWithLine(QStringLiteral("2"), QStringLiteral("10"));
        QVERIFY(form);
        QTRY_COMPARE(roads::billTotalShown(form), QStringLiteral("¥20"));
        roads::click(roads::findByName(QStringLiteral("billDiscountButton"), form));
        QPointer<DialogRoute> discount = roads::waitForDialog();
        QVERIFY(discount);
        QVERIFY(roads::waitForFocusIn(discount->findChild<QWidget *>(QStringLiteral("rateRow"))));
        roads::press(Qt::Key_A, Qt::ControlModifier);
        roads::type(QStringLiteral("0.5"));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY2(!discount || discount->isClosed(), "Enter in the rate field did not save the discount");
        QTRY_COMPARE(roads::billTotalShown(form), QStringLiteral("¥10"));
    }

    // Escape leaves the after-save dialog on the saved bill: the form shows it, and the save key
    // stores nothing again.
    void escapeLeavesTheAfterSaveDialog_data() { roads::typingWays(); }
    void escapeLeavesTheAfterSaveDialog() {
        roads::useTyping();
        QPointer<GoodsBillForm> form = saleWithLine(QStringLiteral("1"), QStringLiteral("3"));
        QVERIFY(form);
        QVERIFY(roads::settle(m_app.server()));
        const qsizetype before = storedBills();
        roads::postBill(form);
        QStringList asked;
        QPointer<DialogRoute> saved = roads::answerUntilSaved(&asked);
        QVERIFY2(saved, qPrintable(asked.join(QLatin1Char('|'))));
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY2_WITH_TIMEOUT(!saved || saved->isClosed(), "Escape did not close the after-save dialog", 5000);
        QTRY_VERIFY_WITH_TIMEOUT(form && form->bm->id != 0 && form->bm->status == 1 && form->loadsDone() > 1, 15000);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(storedBills(), before + 1);
        m_app.activate();
        roads::press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(roads::settle(m_app.server()));
        QVERIFY(!roads::topDialog());
        QCOMPARE(storedBills(), before + 1);
    }

    // The bill centre opens on a current row; Enter opens that bill.
    void billCentreEnterOpensTheCurrentRow() {
        m_app.openFromMenu(QStringLiteral("单据"), QStringLiteral("全部"));
        QPointer<BillListForm> list;
        QTRY_VERIFY_WITH_TIMEOUT(
            (list = qobject_cast<BillListForm *>(FormRoutes::formTabController().selectedContent())) &&
                roads::findGrid(list) && !roads::gridCells(roads::findGrid(list)).rows.isEmpty(),
            15000);
        QVERIFY(roads::settle(m_app.server()));
        LatticeGrid *grid = roads::findGrid(list);
        QTRY_COMPARE(roads::currentRow(grid), 0);
        QVERIFY(roads::waitForFocusIn(grid));
        const QString code = roads::gridCells(grid).cell(0, QStringLiteral("code"));
        QVERIFY(!code.isEmpty());
        roads::press(Qt::Key_Return);
        BillFormState *bill = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bill = qobject_cast<BillFormState *>(FormRoutes::formTabController().selectedContent())) &&
                                     bill->bm->code == code,
                                 15000);
    }

    // A right click on the tab of a new bill with a line asks first, as its close button does; a
    // bill without lines closes at once.
    void rightClickOnABillTabAsks_data() { roads::typingWays(); }
    void rightClickOnABillTabAsks() {
        roads::useTyping();
        QPointer<GoodsBillForm> form = saleWithLine(QStringLiteral("1"), QStringLiteral("3"));
        QVERIFY(form);
        QVERIFY(roads::settle(m_app.server()));
        QWidget *head = tabHeadOf(form);
        QVERIFY(head);
        m_app.activate();
        rightClickTab(head);
        QPointer<DialogRoute> ask = roads::waitForDialog(3000);
        QVERIFY2(form, "the tab of a bill with a line closed at a right click without a question");
        QVERIFY2(ask, "a right click on the tab of a bill with a line asked nothing");
        QVERIFY(roads::shownTexts(ask).join(QString()).contains(QStringLiteral("确认放弃录入的数据，退出单据吗？")));
        roads::answerDialog(Qt::Key_Return); // "不退", the default
        QTest::qWait(200); // a close that must not come has had its time
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(form, "the tab closed after 不退");
        QVERIFY(tabHeadOf(form));
        QCOMPARE(roads::goodsRows(form).rows.size(), qsizetype(1));

        // A bill without lines closes at once (a purchase: a second sale from the menu would take
        // the sale's tab).
        m_app.openFromMenu(QStringLiteral("进货"), QStringLiteral("进货单"));
        QPointer<GoodsBillForm> empty = roads::shownGoodsBill(1);
        QVERIFY(empty && empty != form);
        QVERIFY(roads::settle(m_app.server()));
        head = tabHeadOf(empty);
        QVERIFY(head);
        rightClickTab(head);
        QTRY_VERIFY(!empty || !tabHeadOf(empty));
        QVERIFY(form && tabHeadOf(form));
        QVERIFY2(!roads::topDialog(), qPrintable(roads::shownTexts(roads::topDialog()).join(QLatin1Char('|'))));
    }

    void copyMakesOneCopyAndKeepsThePage_data() {
        QTest::addColumn<bool>("pressedAgain");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        // Two sales of the milk's ledger with a photo each: the second road finds no copy of its
        // photo kept from the first.
        QTest::newRow("sheet dismissed") << false << QStringLiteral("XS-9001") << QStringLiteral("attach/1001/xs-9001.png");
        QTest::newRow("pressed again") << true << QStringLiteral("XS-9104") << QStringLiteral("attach/1001/xs-9104.png");
    }
    // "复制新单" of a posted sale with an attachment, opened in the bill window from the expiry
    // block's stock ledger: while the attachment is still loading the user dismisses the sheet, or
    // presses the entry again. One copy is made, only the sheet closes, and the page shows the new
    // draft.
    void copyMakesOneCopyAndKeepsThePage() {
        QFETCH(bool, pressedAgain);
        QFETCH(QString, code);
        QFETCH(QString, key);
        roads::StandinView server = m_app.server();
        const Json stored = roads::storedBill(server, code);
        QVERIFY2(stored.is_object() && stored.value("attach_info", Json::array()) == Json::array({key.toStdString()}),
                 "the demo sale has no photo attached");
        QPointer<QWidget> page = roads::openBillFromLedger(server, code);
        QVERIFY(page);
        QVERIFY(roads::waitForName(QStringLiteral("more"), page, 15000));
        QVERIFY(roads::settle(server));
        // Looked up once the page is still: its bar is built again as the bill loads.
        QWidget *more = roads::waitForName(QStringLiteral("more"), page, 15000);
        QVERIFY(more);
        QPointer<DialogRoute> pageRoute = DialogRoute::of(page);
        QVERIFY(pageRoute);
        roads::click(more);
        QPointer<DialogRoute> sheet = roads::waitForDialog(10000, pageRoute);
        QVERIFY(sheet);
        const auto copyEntry = [&]() -> QWidget * {
            for (auto *b : sheet ? sheet->findChildren<QPushButton *>(QStringLiteral("sheetEntry")) : QList<QPushButton *>())
                if (b->property("entry").toInt() == int(BillPageActions::SheetEntry::Copy) && b->isVisible())
                    return b;
            return nullptr;
        };
        QVERIFY2(copyEntry(), "the sheet offers no 复制新单");
        // The service answers slowly from now on: the attachment's bytes come late.
        server.setAnswerDelay(3000);
        const qsizetype asked = server.requestsTo(QLatin1Char('/') + key).size();
        roads::click(copyEntry());
        QPointer<DialogRoute> ask = roads::waitForDialog(10000, sheet);
        QVERIFY(ask);
        QVERIFY(roads::shownTexts(ask).join(QString()).contains(QStringLiteral("确认进行复制吗？")));
        roads::answerDialog(Qt::Key_Return);
        QTRY_VERIFY2_WITH_TIMEOUT(server.requestsTo(QLatin1Char('/') + key).size() > asked,
                                  qPrintable(QStringLiteral("%1 requests for the attachment")
                                                 .arg(server.requestsTo(QLatin1Char('/') + key).size())),
                                  10000);
        if (pressedAgain) {
            QVERIFY(copyEntry());
            roads::click(copyEntry());
            QTest::qWait(300); // a second copy that must not start has had its time
            QVERIFY2(roads::topDialog() == sheet, "a second copy was started while the first one loads");
        } else {
            QVERIFY(roads::topDialog() == sheet);
            roads::answerDialog(Qt::Key_Escape);
        }
        server.setAnswerDelay(0);
        QVERIFY(roads::waitForToast(QStringLiteral("已复制成功！"), 15000));
        QVERIFY(roads::settle(server));
        QTRY_VERIFY(!sheet || sheet->isClosed());
        QVERIFY2(page && pageRoute && !pageRoute->isClosed(), "the bill page closed with the sheet");
        QCOMPARE(roads::topDialog(), pageRoute.data());
        auto *shown = qobject_cast<BillInfoPage *>(page.data());
        QVERIFY(shown);
        QCOMPARE(shown->controller()->bm->id, 0);
        QCOMPARE(shown->controller()->bm->status, 0);
        QCOMPARE(shown->controller()->bm->attachList.size(), qsizetype(1));
        QVERIFY(!roads::waitForDialog(300, pageRoute));
        pageRoute->pop();
        QTRY_VERIFY(!pageRoute);
        m_app.closeScreens();
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadKeys)
#include "tst_road_keys.moc"

} // namespace tst_road_keys
