// labels: integration gui
// timeout: 900
// The compact cart pages, the program started as main starts it with "--compact" on the demo
// firm: from a tile of the home page a new bill, its partner taken, the goods tapped in the goods
// selection; the cart sheet shows the page the goods needs (batches out of stock, a new batch
// into stock, colours and sizes, serial numbers typed), what is tapped there comes back to the
// bill, and the saved bill holds it, its amount to the cent.
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_controller.h"
#include "model/bill/cart_model.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_page.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/tovana/module_icon.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

namespace tst_road_compact_cart {

using Json = nlohmann::ordered_json;

const QString kCustomer = QStringLiteral("李氏批发");

qint64 cents(double v) { return qRound64(v * 100); }

double number(const Json &row, const char *key) {
    const auto it = row.find(key);
    if (it == row.end())
        return 0;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>()).toDouble();
    return 0;
}

QString text(const Json &row, const char *key) {
    const auto it = row.find(key);
    if (it == row.end())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    return {};
}

void scrollTo(QWidget *w) {
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p)) {
            area->ensureWidgetVisible(w);
            return;
        }
}

QWidget *shownNamed(const QString &name, const QWidget *root) {
    if (!root)
        return nullptr;
    for (QWidget *w : root->findChildren<QWidget *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

class TstRoadCompactCart : public QObject {
    Q_OBJECT
    std::unique_ptr<roads::App> m_app;

    HomeNavigator *home() const { return roads::compactHome(*m_app); }

    // A new bill from the tile of its module on one of the home page's inner pages.
    void newBill(qint64 module, qint64 typeId, QPointer<BillInfoPage> *out) {
        QPointer<HomeNavigator> nav = home();
        QVERIFY(nav);
        roads::click(nav->tabButtons()[0]);
        HomePage *page = nav->homePage();
        QTRY_VERIFY(page && page->isVisible());
        const QString name = QStringLiteral("module%1").arg(module);
        ModuleIcon *tile = nullptr;
        for (int i = 1; i < 5 && !tile; ++i) {
            roads::click(roads::findByName(QStringLiteral("pageTab%1").arg(i), page));
            (void)QTest::qWaitFor([&] { return (tile = qobject_cast<ModuleIcon *>(shownNamed(name, page))) != nullptr; }, 3000);
        }
        QVERIFY2(tile, qPrintable(name + QStringLiteral(" is on no inner page of the home page")));
        roads::click(tile->button());
        QPointer<BillInfoPage> made;
        QTRY_VERIFY2_WITH_TIMEOUT((made = qobject_cast<BillInfoPage *>(m_app->screen())), qPrintable(roads::shownToast()), 15000);
        QCOMPARE(made->controller()->bm->typeId, BillType{typeId});
        QVERIFY(!made->controller()->bm->id);
        QVERIFY(roads::settle(m_app->server()));
        *out = made;
    }

    // The customer tapped in the candidate list the field opens.
    void pickCustomer(BillInfoPage *made) {
        QWidget *customer = roads::findByName(QStringLiteral("BillHeadCustomer"), made);
        QVERIFY(customer);
        QLineEdit *field = customer->findChild<QLineEdit *>();
        QVERIFY(field);
        roads::click(field);
        QWidget *candidate = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *w : customer->findChildren<QWidget *>(QStringLiteral("candidateName")))
                    if (w->isVisible() && roads::shownText(w).contains(kCustomer))
                        return (candidate = w) != nullptr;
                return false;
            }(),
            15000);
        roads::click(candidate);
        QTRY_COMPARE_WITH_TIMEOUT(made->controller()->bm->tp.name.value_or(QString()), kCustomer, 15000);
        QVERIFY(roads::settle(m_app->server()));
    }

    // A new sale on the bill page, its customer picked.
    void newSale(QPointer<BillInfoPage> *made) {
        newBill(303, 4, made);
        QVERIFY(!QTest::currentTestFailed() && *made);
        pickCustomer(*made);
    }

    // A new sale to the customer, its goods selection opened from the bill page, then the page a
    // button of the selection's title bar opens (shown as the navigator's screen).
    void openFromTheSelection(QPointer<BillInfoPage> *made, const QString &button, const QString &page,
                              QPointer<QWidget> *out) {
        newSale(made);
        QVERIFY(!QTest::currentTestFailed() && *made);
        roads::click(roads::findByName(QStringLiteral("goodsSelect"), *made));
        QPointer<QWidget> select;
        QTRY_VERIFY_WITH_TIMEOUT((select = m_app->screen()) && select->objectName() == QLatin1String("BillSelectGoodsPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        roads::click(roads::findByName(button, select));
        QTRY_VERIFY2_WITH_TIMEOUT((*out = m_app->screen()) && (*out)->objectName() == page, qPrintable(roads::shownToast()),
                                  15000);
    }

    // The first supplier of the list the supplier field opens.
    void pickSupplier(BillInfoPage *made) {
        if (made->controller()->bm->tp.id)
            return;
        QWidget *supplier = roads::waitForName(QStringLiteral("BillHeadSupplier"), made);
        QVERIFY(supplier);
        QPointer<DialogRoute> before = roads::topDialog();
        roads::click(supplier);
        QWidget *list = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((list = roads::topDialog() != before.data() ? static_cast<QWidget *>(roads::topDialog())
                                          : m_app->screen() != made           ? m_app->screen()
                                                                              : nullptr),
                                  "the supplier field opened no list", 10000);
        QWidget *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = shownNamed(QStringLiteral("selectorRow"), list)), 15000);
        roads::click(row);
        QTRY_VERIFY_WITH_TIMEOUT(made->controller()->bm->tp.id.value_or(0) > 0, 15000);
        QVERIFY(roads::settle(m_app->server()));
    }

    // The goods selection from the bill page, the goods' row tapped: its cart sheet.
    void openSheet(BillInfoPage *made, const QString &goods, QPointer<QWidget> *selection, QPointer<CartSheetPage> *out) {
        roads::click(roads::findByName(QStringLiteral("goodsSelect"), made));
        QPointer<QWidget> select;
        QTRY_VERIFY_WITH_TIMEOUT((select = m_app->screen()) && select->objectName() == QLatin1String("BillSelectGoodsPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        QWidget *row = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                for (QWidget *r : select->findChildren<QWidget *>())
                    if (r->objectName().startsWith(QStringLiteral("goodsRow_")) &&
                        roads::shownTexts(r).join(QString()).contains(goods))
                        return (row = r) != nullptr;
                return false;
            }(),
            qPrintable(goods + QStringLiteral(" not in the selection")), 15000);
        scrollTo(row);
        QTRY_VERIFY(row->isVisible());
        QPointer<DialogRoute> none = roads::topDialog();
        roads::click(row);
        DialogRoute *sheetRoute = roads::waitForDialog(10000, none);
        QVERIFY2(sheetRoute, "the row opened no cart sheet");
        QPointer<CartSheetPage> sheet;
        QTRY_VERIFY((sheet = sheetRoute->findChild<CartSheetPage *>(QStringLiteral("cartSheetPage"))));
        QTRY_VERIFY(sheet->cartPage());
        QVERIFY(roads::settle(m_app->server()));
        *selection = select;
        *out = sheet;
    }

    // The sheet closed and the selection saved: back on the bill page with one line.
    void backToTheBill(CartSheetPage *sheet, QWidget *select, BillInfoPage *made) {
        roads::click(roads::findByName(QStringLiteral("sheetClose"), sheet));
        QTRY_VERIFY(!roads::topDialog());
        roads::click(roads::findByName(QStringLiteral("saveButton"), select));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->screen() == made, 15000);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(1));
        QVERIFY(roads::settle(m_app->server()));
    }

    // Back on the bill page with the cart's one line of that quantity, saved: the stored line.
    Json savedFromTheCart(CartSheetPage *sheet, QWidget *select, BillInfoPage *made, qint64 goodsId, double qty) {
        Json row;
        [&] {
            backToTheBill(sheet, select, made);
            QVERIFY(!QTest::currentTestFailed());
            CartGoods *line = made->controller()->bm->cartGoodsList.first();
            QCOMPARE(line->qty, qty);
            const double total = line->total;
            const Json saved = saveBill(made);
            QVERIFY(!QTest::currentTestFailed());
            row = oneLine(saved, goodsId, qty, total);
        }();
        return row;
    }

    // Saved from the bill page's action bar, its questions answered: the stored bill.
    Json saveBill(BillInfoPage *made) {
        Json saved;
        [&] {
            const QString type = QString::number(billTypeNumber(made->controller()->bm->typeId));
            const qsizetype was = roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).size();
            roads::click(roads::findByName(QStringLiteral("saveFirst"), made));
            for (int i = 0; i < 5 && roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).size() == was; ++i)
                if (roads::waitForDialog(3000))
                    roads::answerDialog(Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(
                roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).size(), was + 1,
                15000);
            saved = roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).last();
        }();
        return saved;
    }

    // The stored bill's one line: the goods, its quantity, its amount to the cent (what the bill
    // page showed, and quantity times price).
    static Json oneLine(const Json &saved, qint64 goodsId, double qty, double pageTotal) {
        Json line;
        [&] {
            const Json rows = saved.value("rows", Json::array());
            QVERIFY2(rows.size() == 1, saved.dump().c_str());
            line = rows[0];
            QCOMPARE(line.value("goods_id", qint64(0)), goodsId);
            QCOMPARE(number(line, "qty"), qty);
            QCOMPARE(cents(number(line, "total")), cents(pageTotal));
            double sum = 0;
            for (const Json &d : line.value("details", Json::array()))
                sum += number(d, "qty") * number(d, d.contains("cart_price") ? "cart_price" : "price");
            QCOMPARE(cents(sum), cents(pageTotal));
        }();
        return line;
    }

    // The shown quantity editor of that name (a page rebuilt leaves the old one hidden until freed).
    QtyEditor *editor(const QWidget *root, const QString &name) const {
        if (!root)
            return nullptr;
        for (QtyEditor *q : root->findChildren<QtyEditor *>(name))
            if (q->isVisible())
                return q;
        return nullptr;
    }

    // "+" pressed `times` on the named quantity editor of the cart page, found again after each
    // press (the page rebuilds on a change); paced: each press counted before the next.
    void plus(CartSheetPage *sheet, const QString &name, int times, bool burst) {
        QTRY_VERIFY2(editor(sheet->cartPage(), name), qPrintable(name));
        const double was = editor(sheet->cartPage(), name)->qty();
        for (int i = 0; i < times; ++i) {
            // A changed editor lays out its buttons anew: the "+" is there once it shows.
            QTRY_VERIFY(editor(sheet->cartPage(), name) && editor(sheet->cartPage(), name)->plusButton()->isVisible());
            QtyEditor *q = editor(sheet->cartPage(), name);
            scrollTo(q);
            roads::click(q->plusButton());
            if (!burst)
                QTRY_COMPARE(editor(sheet->cartPage(), name)->qty(), was + i + 1);
        }
        QTRY_COMPARE(editor(sheet->cartPage(), name)->qty(), was + times);
    }

private Q_SLOTS:
    void initTestCase() { roads::startCompact(m_app); }
    void cleanupTestCase() { m_app.reset(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        if (m_app)
            m_app->closeScreens();
    }

    // A sale of milk, kept by batch and expiry: the batch-out cart lists the batches in stock;
    // two taken from the first and one from the second come back as one line with two batches.
    void saleTakesFromTwoBatches_data() { roads::typingWays(); }
    void saleTakesFromTwoBatches() {
        QFETCH(bool, burst);
        QPointer<BillInfoPage> made;
        newSale(&made);
        QVERIFY(!QTest::currentTestFailed() && made);
        QPointer<QWidget> select;
        QPointer<CartSheetPage> sheet;
        openSheet(made, QStringLiteral("牛奶"), &select, &sheet);
        QVERIFY(!QTest::currentTestFailed() && sheet);
        auto *page = qobject_cast<CartBatchOut *>(sheet->cartPage());
        QVERIFY2(page, sheet->cartPage()->metaObject()->className());
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<QWidget *>(QStringLiteral("batch_1")), 10000);
        const QString first = roads::shownText(page->findChild<QWidget *>(QStringLiteral("batchCode_0")));
        const QString second = roads::shownText(page->findChild<QWidget *>(QStringLiteral("batchCode_1")));
        plus(sheet, QStringLiteral("batchQty_0"), 2, burst);
        plus(sheet, QStringLiteral("batchQty_1"), 1, burst);
        const Json row = savedFromTheCart(sheet, select, made, 2031, 3);
        QVERIFY(!QTest::currentTestFailed());
        // Each batch with the quantity taken from it.
        QMap<QString, double> taken;
        for (const Json &d : row.value("details", Json::array()))
            for (const Json &b : d.value("batchs", Json::array()))
                if (number(b, "qty") != 0)
                    taken[text(b, "code")] += number(b, "qty");
        QVERIFY2(taken.size() == 2, row.dump().c_str());
        for (auto it = taken.begin(); it != taken.end(); ++it)
            QVERIFY2((first.contains(it.key()) && it.value() == 2.0) || (second.contains(it.key()) && it.value() == 1.0),
                     qPrintable(first + QLatin1Char(' ') + second + QLatin1Char(' ') + QString::fromStdString(row.dump())));
    }
    // A sale of T-shirts, kept by colour and size: the colour and size cart; two of the first
    // colour's first size and one of the second colour's last size come back as one line with
    // those two SKUs.
    void saleByColourAndSize_data() { roads::typingWays(); }
    void saleByColourAndSize() {
        QFETCH(bool, burst);
        QPointer<BillInfoPage> made;
        newSale(&made);
        QVERIFY(!QTest::currentTestFailed() && made);
        QPointer<QWidget> select;
        QPointer<CartSheetPage> sheet;
        openSheet(made, QStringLiteral("T恤"), &select, &sheet);
        QVERIFY(!QTest::currentTestFailed() && sheet);
        auto *page = qobject_cast<CartDress *>(sheet->cartPage());
        QVERIFY2(page, sheet->cartPage()->metaObject()->className());
        // A colour shows its sizes once opened (a tap opens one colour).
        const auto open = [&](int color) {
            const QString sizeName = QStringLiteral("sizeQty_%1_0").arg(color);
            if (editor(sheet->cartPage(), sizeName))
                return;
            QWidget *toggle = nullptr;
            QTRY_VERIFY((toggle = shownNamed(QStringLiteral("toggle_%1").arg(color), sheet->cartPage())));
            scrollTo(toggle);
            roads::click(toggle);
            QTRY_VERIFY2(editor(sheet->cartPage(), sizeName), qPrintable(sizeName));
        };
        open(0);
        QVERIFY(!QTest::currentTestFailed());
        plus(sheet, QStringLiteral("sizeQty_0_0"), 2, burst);
        open(1);
        QVERIFY(!QTest::currentTestFailed());
        plus(sheet, QStringLiteral("sizeQty_1_2"), 1, burst);
        const Json row = savedFromTheCart(sheet, select, made, 2021, 3);
        QVERIFY(!QTest::currentTestFailed());
        // Red S twice, blue L once (the demo T-shirt's first colours and its sizes S, M, L).
        QMap<QString, double> skus;
        for (const Json &d : row.value("details", Json::array()))
            if (number(d, "qty") != 0)
                skus[text(d, "color_id") + QLatin1Char('/') + text(d, "size_id")] += number(d, "qty");
        QCOMPARE(skus, (QMap<QString, double>{{QStringLiteral("901/951"), 2.0}, {QStringLiteral("902/953"), 1.0}}));
    }

    // A purchase of phones, kept by serial number: the serial-number page from the cart, two
    // numbers typed (each ended by Enter, as a scanner gun does); the line counts two and the
    // stored purchase carries both numbers.
    void purchaseTypesSerialNumbers_data() { roads::typingWays(); }
    void purchaseTypesSerialNumbers() {
        QFETCH(bool, burst);
        QPointer<BillInfoPage> made;
        newBill(202, 1, &made);
        QVERIFY(!QTest::currentTestFailed() && made);
        pickSupplier(made);
        QVERIFY(!QTest::currentTestFailed());
        QPointer<QWidget> select;
        QPointer<CartSheetPage> sheet;
        openSheet(made, QStringLiteral("手机"), &select, &sheet);
        QVERIFY(!QTest::currentTestFailed() && sheet);
        QVERIFY2(qobject_cast<CartNormal *>(sheet->cartPage()), sheet->cartPage()->metaObject()->className());
        QWidget *snButton = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((snButton = sheet->cartPage()->findChild<QWidget *>(QStringLiteral("sn_0"))), 10000);
        scrollTo(snButton);
        QPointer<DialogRoute> under = roads::topDialog();
        roads::click(snButton);
        DialogRoute *route = roads::waitForDialog(10000, under);
        QVERIFY2(route, "no serial-number page");
        QWidget *snPage = nullptr;
        QTRY_VERIFY((snPage = route->findChild<QWidget *>(QStringLiteral("cartSnInputPage"))));
        auto *field = snPage->findChild<QLineEdit *>(QStringLiteral("snField"));
        QVERIFY(field);
        const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
        const QStringList numbers = {QStringLiteral("SN%1A").arg(stamp), QStringLiteral("SN%1B").arg(stamp)};
        roads::click(field);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(field));
        if (burst) {
            roads::burst(numbers.join(QLatin1Char('\r')) + QLatin1Char('\r'));
        } else {
            for (const QString &n : numbers) {
                roads::type(n);
                roads::press(Qt::Key_Return);
            }
        }
        for (const QString &n : numbers)
            QTRY_VERIFY2(snPage->findChild<QWidget *>(QStringLiteral("sn_") + n), qPrintable(n));
        roads::click(snPage->findChild<QWidget *>(QStringLiteral("snOk")));
        QTRY_VERIFY(roads::topDialog() == under.data());
        // The cart's serial button lists the numbers, the line counts them.
        QTRY_VERIFY2_WITH_TIMEOUT(shownNamed(QStringLiteral("sn_0"), sheet->cartPage()) &&
                                      roads::shownText(shownNamed(QStringLiteral("sn_0"), sheet->cartPage())).contains(numbers[1]),
                                  qPrintable(roads::shownTexts(sheet).join(QLatin1Char('|')) + QLatin1Char(' ') + roads::shownToast()), 10000);
        const Json row = savedFromTheCart(sheet, select, made, 2041, 2);
        QVERIFY(!QTest::currentTestFailed());
        QStringList stored;
        for (const Json &d : row.value("details", Json::array()))
            for (const Json &sn : d.value("sn_list", Json::array()))
                stored << (sn.is_string() ? QString::fromStdString(sn.get<std::string>()) : text(sn, "sn_code")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        stored.sort();
        QVERIFY2(stored == numbers, row.dump().c_str());
    }

    // A purchase of milk into a new batch: the batch-in cart's "更多批次" form, its code, its
    // production date and quantity typed; the stored purchase holds the batch as typed.
    void purchaseIntoANewBatch_data() { roads::typingWays(); }
    void purchaseIntoANewBatch() {
        QFETCH(bool, burst);
        QPointer<BillInfoPage> made;
        newBill(202, 1, &made);
        QVERIFY(!QTest::currentTestFailed() && made);
        pickSupplier(made);
        QVERIFY(!QTest::currentTestFailed());
        QPointer<QWidget> select;
        QPointer<CartSheetPage> sheet;
        openSheet(made, QStringLiteral("牛奶"), &select, &sheet);
        QVERIFY(!QTest::currentTestFailed() && sheet);
        auto *page = qobject_cast<CartBatchIn *>(sheet->cartPage());
        QVERIFY2(page, sheet->cartPage()->metaObject()->className());
        QWidget *more = page->findChild<QWidget *>(QStringLiteral("moreBatch"));
        QVERIFY(more);
        scrollTo(more);
        QPointer<DialogRoute> under = roads::topDialog();
        roads::click(more);
        DialogRoute *route = roads::waitForDialog(10000, under);
        QVERIFY2(route, "no batch form");
        QWidget *form = nullptr;
        QTRY_VERIFY((form = route->findChild<CartBatchInput *>()));
        auto *code = form->findChild<QLineEdit *>(QStringLiteral("batchCode"));
        auto *date = form->findChild<QLineEdit *>(QStringLiteral("prodDate"));
        auto *qty = form->findChild<QLineEdit *>(QStringLiteral("batchQty"));
        QVERIFY(code && date && qty);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(code));
        const QString batch = QStringLiteral("P%1").arg(QDateTime::currentMSecsSinceEpoch() % 1000000);
        const auto typeInto = [&](QLineEdit *f, const QString &t) {
            roads::click(f);
            QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(f));
            f->selectAll();
            burst ? roads::burst(t) : roads::type(t);
        };
        typeInto(code, batch);
        date->setCursorPosition(0);
        typeInto(date, QStringLiteral("20261220"));
        typeInto(qty, QStringLiteral("5"));
        QTRY_COMPARE(code->text(), batch);
        QTRY_COMPARE(qty->text(), QStringLiteral("5"));
        roads::click(form->findChild<QWidget *>(QStringLiteral("saveBatch")));
        QTRY_VERIFY2(roads::topDialog() == under.data(), qPrintable(roads::shownToast()));
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("batchCode_0")));
        const Json row = savedFromTheCart(sheet, select, made, 2031, 5);
        QVERIFY(!QTest::currentTestFailed());
        QList<Json> batches;
        for (const Json &d : row.value("details", Json::array()))
            for (const Json &b : d.value("batchs", Json::array()))
                batches << b;
        QVERIFY2(batches.size() == 1, row.dump().c_str());
        QCOMPARE(text(batches[0], "code"), batch);
        QVERIFY2(text(batches[0], "prod_date").startsWith(QStringLiteral("2026-12-20")), row.dump().c_str());
        QCOMPARE(number(batches[0], "qty"), 5.0);
    }
    // The combo page from the goods selection's title bar: the demo's summer gift box (one red M
    // T-shirt and two waters) picked by a typed number and its "+", saved; both pages close and
    // the bill has the members' lines, each quantity times the combos taken, at the goods' own
    // prices; the stored sale holds them and their totals to the cent.
    void saleOfACombo_data() { roads::typingWays(); }
    void saleOfACombo() {
        QFETCH(bool, burst);
        QPointer<BillInfoPage> made;
        QPointer<QWidget> combos;
        openFromTheSelection(&made, QStringLiteral("comboButton"), QStringLiteral("BillSelectComboPage"), &combos);
        QVERIFY(!QTest::currentTestFailed() && combos);
        // The combo's row, found again after each change (the page rebuilds its rows).
        const auto comboQty = [&]() -> QtyEditor * {
            for (QWidget *r : combos->findChildren<QWidget *>())
                if (r->objectName().startsWith(QStringLiteral("comboRow_")) && r->isVisible() &&
                    roads::shownTexts(r).join(QString()).contains(QStringLiteral("夏日礼盒")))
                    if (auto *q = r->findChild<QtyEditor *>(QStringLiteral("rowQty")); q && q->isVisible())
                        return q;
            return nullptr;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(comboQty(), qPrintable(roads::shownTexts(combos).join(QLatin1Char('|'))), 15000);
        QVERIFY(roads::settle(m_app->server()));
        QtyEditor *qty = comboQty();
        scrollTo(qty);
        QPointer<DialogRoute> under = roads::topDialog();
        roads::click(qty->numberButton());
        DialogRoute *ask = roads::waitForDialog(10000, under);
        QVERIFY2(ask, "the quantity opened no dialog");
        QVERIFY(roads::waitForFocusIn(ask));
        burst ? roads::burst(QStringLiteral("2\r")) : (roads::type(QStringLiteral("2")), roads::press(Qt::Key_Return));
        QTRY_VERIFY(roads::topDialog() == under.data());
        QTRY_VERIFY(comboQty() && comboQty()->qty() == 2.0 && comboQty()->plusButton()->isVisible());
        roads::click(comboQty()->plusButton());
        QTRY_VERIFY(comboQty() && comboQty()->qty() == 3.0);
        // One combo kind, nine goods (three a combo).
        QWidget *footer = roads::findByName(QStringLiteral("comboFooter"), combos);
        QVERIFY(footer);
        QTRY_VERIFY2(roads::shownText(footer).contains(QStringLiteral("套件款数：1")) &&
                         roads::shownText(footer).contains(QStringLiteral("货品数量：9")),
                     qPrintable(roads::shownText(footer)));
        roads::click(roads::findByName(QStringLiteral("saveButton"), combos));
        QTRY_VERIFY2_WITH_TIMEOUT(m_app->screen() == made.data(), qPrintable(roads::shownToast()), 15000);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(2));
        QVERIFY(roads::settle(m_app->server()));
        // The members at the prices the bill offers them at, each a combo line.
        QMap<qint64, double> pageTotals;
        for (CartGoods *line : made->controller()->bm->cartGoodsList) {
            QCOMPARE(line->type, qint64(2));
            pageTotals[line->id] = line->total;
        }
        QCOMPARE(pageTotals.keys(), (QList<qint64>{2001, 2021}));
        QCOMPARE(cents(pageTotals[2021]), cents(3 * 59.0));
        QCOMPARE(cents(pageTotals[2001]), cents(6 * 2.0));
        const Json saved = saveBill(made);
        QVERIFY(!QTest::currentTestFailed());
        const Json rows = saved.value("rows", Json::array());
        QVERIFY2(rows.size() == 2, saved.dump().c_str());
        QMap<qint64, double> qtys;
        double sum = 0;
        for (const Json &line : rows) {
            const qint64 goods = line.value("goods_id", qint64(0));
            qtys[goods] = number(line, "qty");
            QCOMPARE(cents(number(line, "total")), cents(pageTotals.value(goods)));
            double details = 0;
            for (const Json &d : line.value("details", Json::array()))
                details += number(d, "qty") * number(d, d.contains("cart_price") ? "cart_price" : "price");
            QCOMPARE(cents(details), cents(pageTotals.value(goods)));
            sum += number(line, "total");
            // The T-shirt as the combo holds it: red, size M.
            if (goods == 2021) {
                QMap<QString, double> skus;
                for (const Json &d : line.value("details", Json::array()))
                    if (number(d, "qty") != 0)
                        skus[text(d, "color_id") + QLatin1Char('/') + text(d, "size_id")] += number(d, "qty");
                QCOMPARE(skus, (QMap<QString, double>{{QStringLiteral("901/952"), 3.0}}));
            }
        }
        QCOMPARE(qtys, (QMap<qint64, double>{{2001, 6.0}, {2021, 3.0}}));
        QCOMPARE(cents(sum), cents(3 * 59.0 + 6 * 2.0));
        QCOMPARE(cents(number(saved, "total")), cents(3 * 59.0 + 6 * 2.0));
    }
    // The goods search from the goods selection's title bar: a code typed, the row found counted
    // up with its "+", saved; both pages close and the bill has the line the search page counted.
    void saleThroughTheGoodsSearch_data() { roads::typingWays(); }
    void saleThroughTheGoodsSearch() {
        QFETCH(bool, burst);
        QPointer<BillInfoPage> made;
        QPointer<QWidget> search;
        openFromTheSelection(&made, QStringLiteral("searchButton"), QStringLiteral("BillSearchGoodsPage"), &search);
        QVERIFY(!QTest::currentTestFailed() && search);
        auto *field = search->findChild<QLineEdit *>(QStringLiteral("searchField"));
        QVERIFY(field);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(field));
        QVERIFY(roads::settle(m_app->server()));
        burst ? roads::burst(QStringLiteral("G2001\r")) : (roads::type(QStringLiteral("G2001")), roads::press(Qt::Key_Return));
        QWidget *row = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                row = nullptr;
                for (QWidget *r : search->findChildren<QWidget *>())
                    if (r->objectName().startsWith(QStringLiteral("resultRow_")) && r->isVisible() &&
                        roads::shownTexts(r).join(QString()).contains(QStringLiteral("G2001")) &&
                        roads::shownTexts(r).join(QString()).contains(QStringLiteral("矿泉水")))
                        row = r;
                return row != nullptr;
            }(),
            qPrintable(roads::shownTexts(search).join(QLatin1Char('|'))), 15000);
        QVERIFY(roads::settle(m_app->server()));
        const QString rowName = row->objectName();
        // Enter on a code the search finds whole may have counted one already.
        const double was = row->findChild<QtyEditor *>(QStringLiteral("rowQty"))->qty();
        // The row's shown quantity editor, its "+" shown (a change lays the row out anew).
        const auto rowQty = [&]() -> QtyEditor * {
            QWidget *r = shownNamed(rowName, search);
            auto *q = r ? r->findChild<QtyEditor *>(QStringLiteral("rowQty")) : nullptr;
            return q && q->isVisible() && q->plusButton()->isVisible() ? q : nullptr;
        };
        for (int i = 0; i < 2; ++i) {
            QTRY_VERIFY(rowQty());
            roads::click(rowQty()->plusButton());
            if (!burst)
                QTRY_VERIFY(rowQty() && rowQty()->qty() == was + i + 1);
        }
        QTRY_VERIFY(rowQty() && rowQty()->qty() == was + 2);
        roads::click(roads::findByName(QStringLiteral("saveButton"), search));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->screen() == made.data(), 15000);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(1));
        QVERIFY(roads::settle(m_app->server()));
        CartGoods *line = made->controller()->bm->cartGoodsList.first();
        QCOMPARE(line->qty, was + 2);
        const double total = line->total;
        const Json saved = saveBill(made);
        QVERIFY(!QTest::currentTestFailed());
        oneLine(saved, 2001, was + 2, total);
    }
    // The scanner page from the bill page's "扫码": a scanner gun types the water's barcode and
    // Enter twice (this machine has no camera); the page's cart counts two, "保存" brings the
    // line into the bill, where its card's quantity is typed anew; the bill saved holds that.
    void scannerGunThenTheCardsQuantity_data() { roads::typingWays(); }
    void scannerGunThenTheCardsQuantity() {
        QFETCH(bool, burst);
        QPointer<BillInfoPage> made;
        newSale(&made);
        QVERIFY(!QTest::currentTestFailed() && made);
        roads::click(roads::findByName(QStringLiteral("goodsScan"), made));
        QPointer<QWidget> scanner;
        QTRY_VERIFY2_WITH_TIMEOUT((scanner = m_app->screen()) && scanner->objectName() == QLatin1String("BillScannerPage"),
                                  qPrintable(roads::shownToast()), 15000);
        auto *field = scanner->findChild<QLineEdit *>(QStringLiteral("scannerField"));
        QVERIFY(field);
        roads::click(field);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(field));
        const QString code = QStringLiteral("6902001");
        if (burst) {
            roads::burst(code + QLatin1Char('\r') + code + QLatin1Char('\r'));
        } else {
            for (int i = 0; i < 2; ++i) {
                roads::type(code);
                roads::press(Qt::Key_Return);
                QTRY_VERIFY_WITH_TIMEOUT(scanner->findChild<QtyEditor *>(QStringLiteral("rowQty")) &&
                                             scanner->findChild<QtyEditor *>(QStringLiteral("rowQty"))->qty() == double(i + 1),
                                         15000);
            }
        }
        QTRY_VERIFY2_WITH_TIMEOUT(scanner->findChild<QtyEditor *>(QStringLiteral("rowQty")) &&
                                      scanner->findChild<QtyEditor *>(QStringLiteral("rowQty"))->qty() == 2.0,
                                  qPrintable(roads::shownTexts(scanner).join(QLatin1Char('|'))), 15000);
        QVERIFY(roads::settle(m_app->server()));
        roads::click(roads::findByName(QStringLiteral("saveButton"), scanner));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->screen() == made.data(), 15000);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(1));
        QVERIFY(roads::settle(m_app->server()));
        CartGoods *line = made->controller()->bm->cartGoodsList.first();
        QCOMPARE(line->qty, 2.0);

        // The line's card on the bill page: its quantity tapped, 5 typed in the dialog.
        QWidget *card = roads::waitForName(QStringLiteral("BillGoodsCard"), made);
        QVERIFY(card);
        QWidget *qty = roads::findByName(QStringLiteral("qtyText"), card);
        QVERIFY(qty);
        scrollTo(qty);
        QTRY_VERIFY(qty->isVisible());
        QPointer<DialogRoute> under = roads::topDialog();
        roads::click(qty);
        DialogRoute *ask = roads::waitForDialog(10000, under);
        QVERIFY2(ask, "the quantity opened no dialog");
        QVERIFY(roads::waitForFocusIn(ask));
        roads::press(Qt::Key_A, Qt::ControlModifier);
        burst ? roads::burst(QStringLiteral("5\r")) : (roads::type(QStringLiteral("5")), roads::press(Qt::Key_Return));
        QTRY_VERIFY(roads::topDialog() == under.data());
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.first()->qty, 5.0);
        line = made->controller()->bm->cartGoodsList.first();
        const double total = line->total;
        QCOMPARE(cents(total), cents(5 * 2.0));
        const Json saved = saveBill(made);
        QVERIFY(!QTest::currentTestFailed());
        oneLine(saved, 2001, 5, total);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadCompactCart)

#include "tst_road_compact_cart.moc"

} // namespace tst_road_compact_cart
