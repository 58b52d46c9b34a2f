// labels: integration gui
// The goods body of the bill window, driven through the whole program against the stand-in with
// the demo firm: the dashboard's expiry block, the milk's stock detail window and its ledger row
// open the bill window of the demo sale; its bill list makes a new bill. There the scanner window
// takes codes typed or from a scanner gun (this machine has no camera, and the window says so), a
// sale takes milk from its stock batches on the batch-out cart, and a purchase enters new batches
// of it on the batch-in cart; each bill posted from the window is read back from the stand-in.
// Every road runs paced and as a burst of keys, as a scanner gun sends them.
#include "model/bill/bill_model.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/page/bill_info_page.h"
#include "model/bill/bill_page_controller.h"
#include "platform/barcode_scanner_service.h"
#include "platform/services.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_road_bill_goods {

using Json = nlohmann::ordered_json;

namespace {
// A machine without a camera, whatever the test host has.
class NoCameraScanner : public BarcodeScannerService {
public:
    bool available() const override { return false; }
    void start() override {}
    void pause() override {}
    void resume() override {}
    void stop() override {}
};

const QString kCustomer = QStringLiteral("李氏批发");
const QString kSupplier = QStringLiteral("宏达食品厂");
constexpr qint64 kWater = 2001;
constexpr qint64 kNoodles = 2002;
constexpr qint64 kMilk = 2031;

QWidget *topPage(const char *name) {
    DialogRoute *top = roads::topDialog();
    return top ? top->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
}

// The quantities of a stored line's batches by code.
QMap<QString, double> storedBatches(const Json &row) {
    QMap<QString, double> out;
    for (const Json &detail : row.value("details", Json::array()))
        for (const Json &b : detail.value("batchs", Json::array()))
            out[QString::fromStdString(b.value("code", std::string()))] += b.value("qty", 0.0);
    return out;
}

// The stored line of that goods; null when the bill has none.
Json storedRowOf(const Json &bill, qint64 goodsId) {
    for (const Json &row : bill.value("rows", Json::array()))
        if (row.value("goods_id", qint64(0)) == goodsId)
            return row;
    return Json();
}
} // namespace

class TstRoadBillGoods : public QObject {
    Q_OBJECT
    roads::App m_app;
    bool m_typeChosen = false;

    // The road to a new bill of that type: the bill window of the demo sale from the milk's
    // ledger, its bill list, "新增" (the type chooser names the type); the partner typed into its
    // head and taken from the list. Null (the road fails) on the way.
    BillInfoPage *newBillWindow(const QString &typeName, const QString &typed, const QString &partner) {
        BillInfoPage *shown = roads::openBillFromLedger(m_app.server(), QStringLiteral("XS-9001"));
        if (!shown)
            return nullptr;
        roads::settle(m_app.server());
        roads::click(roads::findByName(QStringLiteral("billList"), shown));
        QWidget *list = nullptr;
        if (!QTest::qWaitFor([&] { return (list = topPage("BillListPage")) != nullptr; }, 15000)) {
            QTest::qFail("the bill window opened no bill list", __FILE__, __LINE__);
            return nullptr;
        }
        roads::settle(m_app.server());
        QPointer<DialogRoute> listRoute = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("billNew"), list));
        DialogRoute *types = roads::waitForDialog(10000, listRoute);
        if (!types) {
            QTest::qFail("新增 asked for no bill type", __FILE__, __LINE__);
            return nullptr;
        }
        roads::clickText(typeName, types);
        BillInfoPage *made = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    DialogRoute *top = roads::topDialog();
                    made = top ? top->findChild<BillInfoPage *>() : nullptr;
                    return made && made != shown && made->controller()->bm->id == 0 && made->isVisible();
                },
                15000)) {
            QTest::qFail("no new bill window", __FILE__, __LINE__);
            return nullptr;
        }
        roads::settle(m_app.server());
        if (QWidget *supplier = roads::findByName(QStringLiteral("BillHeadSupplier"), made)) {
            // The supplier list opens over the bill: the name typed into its search, its row taken.
            QPointer<DialogRoute> billRoute = roads::topDialog();
            roads::click(supplier);
            DialogRoute *picker = roads::waitForDialog(10000, billRoute);
            QWidget *search = picker ? roads::waitForName(QStringLiteral("searchField"), picker) : nullptr;
            if (!search) {
                QTest::qFail("the supplier field opened no supplier list", __FILE__, __LINE__);
                return nullptr;
            }
            roads::click(search);
            roads::type(typed);
            QWidget *row = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        for (QWidget *w : picker->findChildren<QWidget *>(QStringLiteral("selectorRow")))
                            if (w->isVisible() && roads::shownTexts(w).join(QString()).contains(partner))
                                return (row = w) != nullptr;
                        return false;
                    },
                    15000)) {
                QTest::qFail("the supplier list offers no such supplier", __FILE__, __LINE__);
                return nullptr;
            }
            roads::click(row);
        } else {
            QWidget *head = roads::findByName(QStringLiteral("BillHeadCustomer"), made);
            QLineEdit *field = head ? head->findChild<QLineEdit *>() : nullptr;
            if (!field) {
                QTest::qFail("the new bill shows no partner field", __FILE__, __LINE__);
                return nullptr;
            }
            roads::click(field);
            roads::type(typed);
            QWidget *candidate = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        for (QWidget *w : head->findChildren<QWidget *>(QStringLiteral("candidateName")))
                            if (w->isVisible() && roads::shownText(w).contains(partner))
                                return (candidate = w) != nullptr;
                        return false;
                    },
                    15000)) {
                QTest::qFail("the partner list offers no partner", __FILE__, __LINE__);
                return nullptr;
            }
            roads::click(candidate);
        }
        if (!QTest::qWaitFor([&] { return made->controller()->bm->tp.name.value_or(QString()) == partner; }, 15000)) {
            QTest::qFail("the partner was not taken", __FILE__, __LINE__);
            return nullptr;
        }
        roads::settle(m_app.server());
        return made;
    }

    // Posts the bill from the window's action bar, answering its questions with their default;
    // the bill stored by it (null, and the road fails, when none came).
    Json postFromWindow(BillInfoPage *made, qint64 typeId) { return roads::postFromBillWindow(m_app.server(), made, typeId); }

    // The goods picked on the selection window of the body, by its row; the cart sheet it opens.
    QWidget *sheetFromSelection(BillInfoPage *made, const QString &goodsName) {
        roads::click(roads::findByName(QStringLiteral("goodsSelect"), made));
        QWidget *select = nullptr;
        if (!QTest::qWaitFor([&] { return (select = topPage("BillSelectGoodsPage")) != nullptr; }, 15000)) {
            QTest::qFail("选货 opened no selection window", __FILE__, __LINE__);
            return nullptr;
        }
        roads::settle(m_app.server());
        QWidget *row = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QWidget *r : select->findChildren<QWidget *>())
                    if (r->objectName().startsWith(QStringLiteral("goodsRow_")) && r->isVisible() &&
                        roads::shownTexts(r).join(QString()).contains(goodsName))
                        return (row = r) != nullptr;
                return false;
            },
            15000);
        if (!row) {
            QTest::qFail("the selection window lists no such goods", __FILE__, __LINE__);
            return nullptr;
        }
        QPointer<DialogRoute> selectRoute = roads::topDialog();
        roads::click(row);
        DialogRoute *sheetRoute = roads::waitForDialog(10000, selectRoute);
        QWidget *sheet = nullptr;
        if (!sheetRoute || !QTest::qWaitFor([&] { return (sheet = sheetRoute->findChild<QWidget *>(QStringLiteral("cartSheetPage"))) != nullptr; }, 10000)) {
            QTest::qFail("the goods row opened no cart sheet", __FILE__, __LINE__);
            return nullptr;
        }
        roads::settle(m_app.server());
        return sheet;
    }

    // Closes the cart sheet and saves the selection window into the bill window.
    void saveSelection(BillInfoPage *made, QWidget *sheet) {
        roads::click(roads::findByName(QStringLiteral("sheetClose"), sheet));
        QWidget *select = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((select = topPage("BillSelectGoodsPage")), 10000);
        roads::click(roads::findByName(QStringLiteral("saveButton"), select));
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() && roads::topDialog()->findChild<BillInfoPage *>() == made, 15000);
    }

    // A typed quantity on a quantity control: a click on its number, the number and Enter.
    static void typeQty(QtyEditor *editor, const QString &qty) {
        QPointer<DialogRoute> under = roads::topDialog();
        roads::click(editor->numberButton());
        QVERIFY(roads::waitForDialog(10000, under));
        if (roads::typing() == roads::Typing::burst) {
            roads::burst(qty + QStringLiteral("\r"));
        } else {
            roads::type(qty);
            roads::press(Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == under.data(), 10000);
    }

    static void typingColumn() {
        QTest::addColumn<bool>("burst");
        QTest::newRow("paced") << false;
        QTest::newRow("burst") << true;
    }

private Q_SLOTS:
    void initTestCase() {
        m_app.start();
        PlatformServices::instance().registerService(std::make_shared<NoCameraScanner>());
    }
    void cleanupTestCase() {
        roads::setTyping(roads::Typing::paced);
        m_app.stop();
    }
    void init() { m_app.closeScreens(); }

    // "扫码" of the goods body opens the scanner window; it says that no camera is here and takes
    // codes typed or from a scanner gun: a code twice counts up one row, an unknown code is
    // refused with its message, another code adds a second row. Saved into the bill and posted,
    // the stored bill holds the goods and their quantities.
    void scannerTakesTypedCodes_data() { typingColumn(); }
    void scannerTakesTypedCodes() {
        QFETCH(bool, burst);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        BillInfoPage *made = newBillWindow(QStringLiteral("销售单"), QStringLiteral("李氏"), kCustomer);
        QVERIFY(made);
        roads::click(roads::findByName(QStringLiteral("goodsScan"), made));
        BillScannerPage *scanner = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((scanner = roads::topDialog() ? roads::topDialog()->findChild<BillScannerPage *>() : nullptr), 15000);
        QVERIFY(roads::waitForText(QStringLiteral("未检测到摄像头，请用扫码枪扫码或输入条码"), scanner));
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(scanner->field()));

        const QString unknown = QStringLiteral("6909999");
        if (burst) {
            roads::burst(QStringLiteral("6902001\r6902001\r") + unknown + QStringLiteral("\r6902002\r6902001\r"));
        } else {
            for (const QString &code : {QStringLiteral("6902001"), QStringLiteral("6902001"), unknown, QStringLiteral("6902002"),
                                        QStringLiteral("6902001")}) {
                roads::type(code);
                roads::press(Qt::Key_Return);
                QVERIFY(roads::settle(m_app.server()));
                if (code == unknown)
                    QVERIFY2(roads::waitForToast(QStringLiteral("无条码【%1】的货品！").arg(unknown)), qPrintable(roads::shownToast()));
            }
        }
        QVERIFY(roads::settle(m_app.server()));
        if (burst)
            QVERIFY2(roads::waitForToast(QStringLiteral("无条码【%1】的货品！").arg(unknown)), qPrintable(roads::shownToast()));
        // Two rows, the newest on top; three bottles of water, one pack of noodles.
        QTRY_VERIFY_WITH_TIMEOUT(roads::findByName(QStringLiteral("scanRow_1"), scanner), 15000);
        QVERIFY(!roads::findByName(QStringLiteral("scanRow_2"), scanner));
        const QString top = roads::shownTexts(roads::findByName(QStringLiteral("scanRow_0"), scanner)).join(u'|');
        QVERIFY2(top.contains(QStringLiteral("方便面")), qPrintable(top));
        QTRY_COMPARE(roads::findByName(QStringLiteral("scanRow_0"), scanner)->findChild<QtyEditor *>()->qty(), 1.0);
        QTRY_COMPARE(roads::findByName(QStringLiteral("scanRow_1"), scanner)->findChild<QtyEditor *>()->qty(), 3.0);
        QTRY_VERIFY(roads::shownText(roads::findByName(QStringLiteral("scannerFooter"), scanner)).contains(QStringLiteral("数量：4")));
        QVERIFY(made->controller()->bm->cartGoodsList.isEmpty()); // nothing reaches the bill before "保存"
        // Toilet paper scanned by mistake: its "−" at 1 takes the row out again.
        if (burst) {
            roads::burst(QStringLiteral("6902005\r"));
        } else {
            roads::type(QStringLiteral("6902005"));
            roads::press(Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(roads::findByName(QStringLiteral("scanRow_2"), scanner), 15000);
        QWidget *paper = roads::findByName(QStringLiteral("scanRow_0"), scanner);
        QVERIFY2(roads::shownTexts(paper).join(QString()).contains(QStringLiteral("卷纸")), qPrintable(roads::shownTexts(paper).join(u'|')));
        QTRY_COMPARE(paper->findChild<QtyEditor *>()->qty(), 1.0);
        roads::click(paper->findChild<QtyEditor *>()->minusButton());
        QTRY_VERIFY_WITH_TIMEOUT(!roads::findByName(QStringLiteral("scanRow_2"), scanner), 10000);
        QVERIFY(!roads::shownTexts(scanner).join(QString()).contains(QStringLiteral("卷纸")));
        QTRY_VERIFY(roads::shownText(roads::findByName(QStringLiteral("scannerFooter"), scanner)).contains(QStringLiteral("数量：4")));

        roads::click(roads::findByName(QStringLiteral("saveButton"), scanner));
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() && roads::topDialog()->findChild<BillInfoPage *>() == made, 15000);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(2));
        QTRY_VERIFY(roads::shownTexts(made).join(u'|').contains(QStringLiteral("G2001矿泉水")));
        QVERIFY(roads::settle(m_app.server()));
        // Scanned again and left by Esc: the window's cart is dropped, the bill keeps its lines.
        QPointer<DialogRoute> billRoute = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("goodsScan"), made));
        QTRY_VERIFY_WITH_TIMEOUT((scanner = roads::topDialog() ? roads::topDialog()->findChild<BillScannerPage *>() : nullptr), 15000);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(scanner->field()));
        if (burst) {
            roads::burst(QStringLiteral("6902001\r"));
        } else {
            roads::type(QStringLiteral("6902001"));
            roads::press(Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(roads::findByName(QStringLiteral("scanRow_0"), scanner), 15000);
        QVERIFY(roads::settle(m_app.server()));
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == billRoute.data(), 10000);
        QCOMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(2));
        QVERIFY(roads::settle(m_app.server()));
        const Json saved = postFromWindow(made, 4);
        QVERIFY(saved.is_object());
        QCOMPARE(saved.value("tp_name", std::string()), kCustomer.toStdString());
        QCOMPARE(saved.value("rows", Json::array()).size(), size_t(2));
        const Json water = storedRowOf(saved, kWater);
        const Json noodles = storedRowOf(saved, kNoodles);
        QVERIFY2(water.is_object() && noodles.is_object(), saved.dump().c_str());
        QCOMPARE(water.value("qty", 0.0), 3.0);
        QCOMPARE(noodles.value("qty", 0.0), 1.0);
    }

    // Milk scanned on a purchase opens its cart sheet over the scanner window: the batch-in
    // cart, where a batch is entered on the batch form. A code sent while the sheet opens waits
    // its turn and is added once the sheet is closed. The stored bill holds the batch.
    void scannerOpensTheBatchCart_data() { typingColumn(); }
    void scannerOpensTheBatchCart() {
        QFETCH(bool, burst);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        BillInfoPage *made = newBillWindow(QStringLiteral("进货单"), QStringLiteral("宏达"), kSupplier);
        QVERIFY(made);
        roads::click(roads::findByName(QStringLiteral("goodsScan"), made));
        BillScannerPage *scanner = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((scanner = roads::topDialog() ? roads::topDialog()->findChild<BillScannerPage *>() : nullptr), 15000);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(scanner->field()));
        QPointer<DialogRoute> scannerRoute = roads::topDialog();
        if (burst) {
            roads::burst(QStringLiteral("6902031\r6902001\r"));
        } else {
            roads::type(QStringLiteral("6902031"));
            roads::press(Qt::Key_Return);
        }
        DialogRoute *sheetRoute = roads::waitForDialog(15000, scannerRoute);
        QVERIFY2(sheetRoute, "the milk's code opened no cart sheet");
        QWidget *sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = sheetRoute->findChild<QWidget *>(QStringLiteral("cartSheetPage"))), 10000);
        CartBatchIn *cart = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cart = sheet->findChild<CartBatchIn *>()), 10000);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(roads::findByName(QStringLiteral("moreBatch"), cart));
        DialogRoute *formRoute = roads::waitForDialog(10000, sheetRoute);
        QVERIFY(formRoute);
        QLineEdit *code = nullptr;
        QTRY_VERIFY((code = formRoute->findChild<QLineEdit *>(QStringLiteral("batchCode"))));
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(code));
        if (burst) {
            roads::burst(QStringLiteral("P2610\t20251201\t2"));
        } else {
            roads::type(QStringLiteral("P2610"));
            roads::press(Qt::Key_Tab);
            roads::type(QStringLiteral("20251201"));
            roads::press(Qt::Key_Tab);
            roads::type(QStringLiteral("2"));
        }
        roads::click(roads::findByName(QStringLiteral("saveBatch"), formRoute));
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == sheetRoute, 10000);
        QTRY_VERIFY(roads::shownTexts(cart).contains(QStringLiteral("共1个批次")));
        roads::click(roads::findByName(QStringLiteral("sheetClose"), sheet));
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == scannerRoute.data(), 10000);
        if (!burst) {
            QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(scanner->field()));
            roads::type(QStringLiteral("6902001"));
            roads::press(Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(roads::findByName(QStringLiteral("scanRow_1"), scanner), 15000);
        QVERIFY(roads::settle(m_app.server()));
        const QString rows = roads::shownTexts(scanner).join(u'|');
        QVERIFY2(rows.contains(QStringLiteral("牛奶")) && rows.contains(QStringLiteral("矿泉水")), qPrintable(rows));
        QTRY_VERIFY(roads::shownText(roads::findByName(QStringLiteral("scannerFooter"), scanner)).contains(QStringLiteral("数量：3")));
        roads::click(roads::findByName(QStringLiteral("saveButton"), scanner));
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() && roads::topDialog()->findChild<BillInfoPage *>() == made, 15000);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(2));
        QVERIFY(roads::settle(m_app.server()));
        const Json saved = postFromWindow(made, 1);
        QVERIFY(saved.is_object());
        const Json milk = storedRowOf(saved, kMilk);
        QVERIFY2(milk.is_object() && storedRowOf(saved, kWater).is_object(), saved.dump().c_str());
        QCOMPARE(milk.value("qty", 0.0), 2.0);
        QCOMPARE(storedBatches(milk), (QMap<QString, double>{{QStringLiteral("P2610"), 2.0}}));
        QCOMPARE(storedRowOf(saved, kWater).value("qty", 0.0), 1.0);
    }

    // A sale of milk, which keeps batches: its row on the selection window opens the batch-out
    // cart over the milk's stock batches in the warehouse; two taken from one batch by "+", three
    // typed for the other; more than a batch holds is refused; "−" down to 0 takes a batch out and
    // "+" brings it back. The stored bill holds the batches.
    void batchOutCartTakesFromStockBatches_data() { typingColumn(); }
    void batchOutCartTakesFromStockBatches() {
        QFETCH(bool, burst);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        BillInfoPage *made = newBillWindow(QStringLiteral("销售单"), QStringLiteral("李氏"), kCustomer);
        QVERIFY(made);
        QWidget *sheet = sheetFromSelection(made, QStringLiteral("牛奶"));
        QVERIFY(sheet);
        CartBatchOut *cart = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cart = sheet->findChild<CartBatchOut *>()), 10000);
        // The milk's batches in stock, as the stand-in holds them for the warehouse.
        QTRY_VERIFY_WITH_TIMEOUT(roads::findByName(QStringLiteral("batch_1"), cart), 15000);
        QTRY_VERIFY(roads::shownTexts(cart).contains(QStringLiteral("当前共2个批次")));
        // The rows are drawn again after every change: each control is looked up when used.
        const auto qtyOf = [&](int i) {
            QtyEditor *editor = nullptr;
            (void)QTest::qWaitFor([&] { return (editor = qobject_cast<QtyEditor *>(roads::findByName(QStringLiteral("batchQty_%1").arg(i), cart))) != nullptr; }, 10000);
            return editor;
        };
        const auto shownQty = [&](int i) {
            auto *editor = qobject_cast<QtyEditor *>(roads::findByName(QStringLiteral("batchQty_%1").arg(i), cart));
            return editor ? editor->qty() : -1.0;
        };
        const QString first = roads::shownText(roads::findByName(QStringLiteral("batchCode_0"), cart));
        const QString second = roads::shownText(roads::findByName(QStringLiteral("batchCode_1"), cart));
        QVERIFY2(first.contains(QStringLiteral("P2031-1")) && second.contains(QStringLiteral("P2031-2")), qPrintable(first + second));
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(qtyOf(0), qPrintable(roads::shownTexts(cart).join(u'|')));
            roads::click(qtyOf(0)->plusButton());
            QTRY_COMPARE(shownQty(0), double(i + 1));
        }
        // The second batch holds 20: 21 is refused, 3 taken.
        QVERIFY(qtyOf(1));
        typeQty(qtyOf(1), QStringLiteral("21"));
        QVERIFY2(roads::waitForToast(QStringLiteral("库存不足！")), qPrintable(roads::shownToast()));
        QCOMPARE(shownQty(1), 0.0);
        QVERIFY(qtyOf(1));
        typeQty(qtyOf(1), QStringLiteral("3"));
        QTRY_COMPARE(shownQty(1), 3.0);
        // "−" down to 0 takes the first batch out of the line; "+" brings one back.
        for (int left = 1; left >= 0; --left) {
            QVERIFY(qtyOf(0));
            roads::click(qtyOf(0)->minusButton());
            QTRY_COMPARE(shownQty(0), double(left));
        }
        QTRY_VERIFY(qtyOf(0) && !qtyOf(0)->showsMinus());
        roads::click(qtyOf(0)->plusButton());
        QTRY_COMPARE(shownQty(0), 1.0);
        saveSelection(made, sheet);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(1));
        QTRY_VERIFY(roads::shownTexts(made).join(u'|').contains(QStringLiteral("G2031牛奶")));
        QVERIFY(roads::settle(m_app.server()));
        const Json saved = postFromWindow(made, 4);
        QVERIFY(saved.is_object());
        const Json milk = storedRowOf(saved, kMilk);
        QVERIFY2(milk.is_object(), saved.dump().c_str());
        QCOMPARE(milk.value("qty", 0.0), 4.0);
        const QMap<QString, double> batches = storedBatches(milk);
        QCOMPARE(batches, (QMap<QString, double>{{QStringLiteral("P2031-1"), 1.0}, {QStringLiteral("P2031-2"), 3.0}}));
    }

    // A purchase of milk: its row opens the batch-in cart; "更多批次" opens the batch form, where
    // one batch is entered and Enter on its quantity goes on to the next, which "保存" stores; the
    // first one opened again from its row takes a new quantity, which the line counts. The stored
    // bill holds both batches with their production dates.
    void batchInCartEntersNewBatches_data() { typingColumn(); }
    void batchInCartEntersNewBatches() {
        QFETCH(bool, burst);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        BillInfoPage *made = newBillWindow(QStringLiteral("进货单"), QStringLiteral("宏达"), kSupplier);
        QVERIFY(made);
        QWidget *sheet = sheetFromSelection(made, QStringLiteral("牛奶"));
        QVERIFY(sheet);
        CartBatchIn *cart = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cart = sheet->findChild<CartBatchIn *>()), 10000);
        QTRY_VERIFY(roads::shownTexts(cart).contains(QStringLiteral("共0个批次")));
        QPointer<DialogRoute> sheetRoute = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("moreBatch"), cart));
        DialogRoute *formRoute = roads::waitForDialog(10000, sheetRoute);
        QVERIFY(formRoute);
        QLineEdit *code = nullptr;
        QTRY_VERIFY((code = formRoute->findChild<QLineEdit *>(QStringLiteral("batchCode"))));
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(code));
        // Code, production date and quantity by Tab; Enter stores the batch and starts the next.
        const QString keys = QStringLiteral("P2601\t20251201\t5\rP2602\t20251215\t4");
        if (burst) {
            roads::burst(keys);
        } else {
            for (const QString &part : keys.split(u'\r')) {
                const QStringList fields = part.split(u'\t');
                for (int i = 0; i < fields.size(); ++i) {
                    roads::type(fields.at(i));
                    if (i + 1 < fields.size())
                        roads::press(Qt::Key_Tab);
                }
                if (part != keys.split(u'\r').last()) {
                    roads::press(Qt::Key_Return);
                    QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(code));
                }
            }
        }
        roads::click(roads::findByName(QStringLiteral("saveBatch"), formRoute));
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == sheetRoute.data(), 10000);
        QTRY_VERIFY(roads::shownTexts(cart).contains(QStringLiteral("共2个批次")));
        const auto shownQty = [&](int i) {
            auto *editor = qobject_cast<QtyEditor *>(roads::findByName(QStringLiteral("batchQty_%1").arg(i), cart));
            return editor ? editor->qty() : -1.0;
        };
        QTRY_COMPARE(shownQty(0), 5.0);
        QTRY_COMPARE(shownQty(1), 4.0);
        // The first batch opened again from its row: its quantity typed over, 8; the line counts 12.
        roads::click(roads::findByName(QStringLiteral("batchCode_0"), cart));
        formRoute = roads::waitForDialog(10000, sheetRoute);
        QVERIFY(formRoute);
        QLineEdit *qty = nullptr;
        QTRY_VERIFY((qty = formRoute->findChild<QLineEdit *>(QStringLiteral("batchQty"))));
        QCOMPARE(formRoute->findChild<QLineEdit *>(QStringLiteral("batchCode"))->text(), QStringLiteral("P2601"));
        QCOMPARE(qty->text(), QStringLiteral("5"));
        // The form takes the focus to the code once shown; the quantity is clicked into after that.
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(formRoute->findChild<QLineEdit *>(QStringLiteral("batchCode"))));
        QVERIFY(roads::settle(m_app.server()));
        roads::click(qty);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(qty));
        qty->selectAll();
        if (burst)
            roads::burst(QStringLiteral("8"));
        else
            roads::type(QStringLiteral("8"));
        roads::click(roads::findByName(QStringLiteral("saveBatch"), formRoute));
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == sheetRoute.data(), 10000);
        QTRY_COMPARE(shownQty(0), 8.0);
        QTRY_VERIFY2(roads::shownText(roads::findByName(QStringLiteral("sheetQty"), sheet)).contains(QStringLiteral("12")),
                     qPrintable(roads::shownTexts(sheet).join(u'|')));
        saveSelection(made, sheet);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(1));
        QVERIFY(roads::settle(m_app.server()));
        const Json saved = postFromWindow(made, 1);
        QVERIFY(saved.is_object());
        QCOMPARE(saved.value("tp_name", std::string()), kSupplier.toStdString());
        const Json milk = storedRowOf(saved, kMilk);
        QVERIFY2(milk.is_object(), saved.dump().c_str());
        QCOMPARE(milk.value("qty", 0.0), 12.0);
        QCOMPARE(storedBatches(milk), (QMap<QString, double>{{QStringLiteral("P2601"), 8.0}, {QStringLiteral("P2602"), 4.0}}));
        QStringList dates;
        for (const Json &detail : milk.value("details", Json::array()))
            for (const Json &b : detail.value("batchs", Json::array()))
                dates << QString::fromStdString(b.value("prod_date", std::string()));
        QCOMPARE(dates, (QStringList{QStringLiteral("2025-12-01"), QStringLiteral("2025-12-15")}));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadBillGoods)
#include "tst_road_bill_goods.moc"

} // namespace tst_road_bill_goods
