// labels: integration gui
// timeout: 900
// A shop's whole day as one walk, one sign-in on the demo firm and every step through the main
// window by keys and clicks against the stand-in: a sale typed by keys with the codes burst as a
// scanner sends them and printed to PDF, a purchase with a goods new to the firm, a sale on
// credit and the receipt that writes it off, a sales return, a transfer to the second warehouse,
// a stocktake, lines pasted into a sale, the sales totals of the day and the day's cash. At the
// end what the stand-in stores (the bills, the stock, the customers' debts, the cash) is what
// was typed, to the cent.
#include "forms/bill/bill_list_form.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "nav/form_routes.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/finance/finance_cash_form.h"
#include "model/bill/goods_bill_buttons.h"
#include "pages/print/print_bill_form.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/combo_selector.h"
#include "widgets/state_page/info_page_state.h"

#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_road_shop_day {

using Json = nlohmann::ordered_json;

const QString kCash = QStringLiteral("现金");
const QString kWholesaler = QStringLiteral("李氏批发");
const QString kCornerShop = QStringLiteral("张记便利店");

constexpr qint64 kMainWhse = 1;  // 总仓
constexpr qint64 kStoreWhse = 2; // 门店仓

qint64 cents(double v) { return qRound64(v * 100); }
qint64 cents(const QString &shown) {
    QString t = shown;
    t.remove(QLatin1Char(',')).remove(QStringLiteral("¥")).remove(QLatin1Char(' '));
    return qRound64(t.toDouble() * 100);
}
double num(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

class TstRoadShopDay : public QObject {
    Q_OBJECT
    roads::App m_app;

    template <typename W> static W *selected() { return qobject_cast<W *>(FormRoutes::formTabController().selectedContent()); }

    // ---- what the stand-in stores ----

    qint64 goodsId(const QString &code) {
        const QList<Json> goods = roads::storedWhere(m_app.server(), QStringLiteral("bill_goods"), QStringLiteral("code"), code);
        return goods.isEmpty() ? 0 : goods.first().value("id", qint64(0));
    }
    // A goods' stock over every warehouse, in hundredths.
    qint64 storedStock(const QString &code, qint64 whse = 0) { return storedStockOf(goodsId(code), whse); }
    // In one warehouse when whse is set.
    qint64 storedStockOf(qint64 id, qint64 whse = 0) {
        double qty = 0;
        for (const Json &r : roads::stored(m_app.server(), QStringLiteral("bill_goods_stock")))
            if (r.value("goods_id", qint64(0)) == id && (whse == 0 || r.value("whse_id", qint64(0)) == whse))
                qty += num(r, "qty");
        return cents(qty);
    }
    qint64 storedDebt(const QString &name) {
        const QList<Json> tp = roads::storedWhere(m_app.server(), QStringLiteral("tp"), QStringLiteral("name"), name);
        return tp.isEmpty() ? -1 : cents(num(tp.first(), "debt"));
    }
    // What a stored bill's lines of a goods hold (quantity in hundredths).
    static qint64 lineQty(const Json &bill, const QString &code) {
        double qty = 0;
        for (const Json &r : bill.value("rows", Json::array()))
            if (QString::fromStdString(r.value("goods_code", std::string())) == code)
                qty += num(r, "qty");
        return cents(qty);
    }

    // ---- the screens ----

    // 资金 › 资金流水: the balance of its cash rows, in cents; *ok false when it did not come.
    qint64 shownCashBalance(bool *ok) {
        *ok = false;
        m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("资金流水"));
        FinanceCashForm *form = nullptr;
        if (!QTest::qWaitFor([&] { return (form = selected<FinanceCashForm>()) != nullptr; }, 15000) ||
            !roads::settle(m_app.server()))
            return 0;
        LatticeGrid *grid = nullptr;
        if (!QTest::qWaitFor([&] {
                grid = roads::findGrid(form);
                return grid && roads::gridCells(grid).column(QStringLiteral("subject_name")).contains(kCash);
            }, 10000))
            return 0;
        *ok = true;
        const roads::GridCells cells = roads::gridCells(grid);
        qint64 balance = 0;
        const QStringList names = cells.column(QStringLiteral("subject_name"));
        for (int row = 0; row < names.size(); ++row)
            if (names.at(row) == kCash)
                balance += cents(cells.cell(row, QStringLiteral("balance")));
        m_app.closeScreens();
        return balance;
    }

    // A bill type's list from the 单据 fly-out and its 新增: the new bill's form.
    GoodsBillForm *newFromList(const QString &typeName, qint64 typeId) {
        roads::clickMenu(QStringLiteral("单据"), typeName);
        BillListForm *list = nullptr;
        if (!QTest::qWaitFor([&] { return (list = selected<BillListForm>()) != nullptr; }, 15000) ||
            !roads::settle(m_app.server()))
            return nullptr;
        QWidget *add = roads::waitForName(QStringLiteral("billListAdd"), list);
        if (!add)
            return nullptr;
        roads::click(add);
        GoodsBillForm *form = roads::shownGoodsBill(typeId);
        if (form)
            m_app.activate();
        return form;
    }

    // Posts the bill by its key and leaves the saved-bill dialog; the stored bill (the road fails
    // when none came). The questions asked go to asked.
    Json post(GoodsBillForm *form, QStringList *asked = nullptr) {
        const QString code = roads::postAndLeave(form, QStringLiteral("退出"), asked);
        if (code.isEmpty())
            return Json();
        return roads::storedBill(m_app.server(), code);
    }

    // ---- the day's steps ----

    // The counter: the customer picked, two codes burst into the goods grid with their
    // quantities as a scanner and a quick hand send them, posted by the key its button shows,
    // and printed to PDF from the saved-bill dialog.
    Json saleAtTheCounter() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        if (!form)
            return Json();
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), kWholesaler);
        roads::setTyping(roads::Typing::burst);
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("4"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2003"), QStringLiteral("2"));
        roads::setTyping(roads::Typing::paced);
        if (QTest::currentTestFailed())
            return Json();
        roads::postBill(form);
        QStringList asked;
        DialogRoute *saved = roads::answerUntilSaved(&asked);
        [&] { QVERIFY2(saved, qPrintable(asked.join(QLatin1Char('|')))); }();
        if (!saved)
            return Json();
        const QString code = roads::shownText(roads::findByName(QStringLiteral("savedCode"), saved));
        QWidget *print = roads::findByName(QStringLiteral("saveOk2"), saved);
        [&] { QVERIFY2(print, "the saved-bill dialog offers no 打印"); }();
        if (!print)
            return Json();
        roads::click(print);
        PrintBillForm *printForm = nullptr;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((printForm = roads::shownPrintBillForm()) != nullptr, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(!printForm->previewMessageLabel()->isVisible(), 20000);
        }();
        if (!printForm)
            return Json();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sale.pdf"));
        roads::answerFileDialog(file);
        roads::clickText(QStringLiteral("PDF"), printForm);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 30000); }();
        roads::answerDialog(Qt::Key_Return); // "导出成功，文件存放到：…"
        const QString text = roads::pdfText(file);
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        [&] {
            QVERIFY2(lines.contains(QStringLiteral("单号:") + code), qPrintable(text));
            QVERIFY2(!lines.filter(kWholesaler.normalized(QString::NormalizationForm_KC)).isEmpty(), qPrintable(text));
        }();
        m_app.closeScreens();
        return roads::storedBill(m_app.server(), code);
    }

    // 进货单 from 宏达食品厂 with a goods the firm does not have yet: its name typed into the
    // grid's name cell, its spec, quantity and price typed on.
    Json purchaseWithANewGoods(const QString &name, const QString &qty, const QString &price) {
        m_app.openFromMenu(QStringLiteral("进货"), QStringLiteral("进货单"));
        GoodsBillForm *form = roads::shownGoodsBill(1);
        if (!form)
            return Json();
        m_app.activate();
        roads::pickPartner(m_app.server(), form, QStringLiteral("宏达"), QStringLiteral("宏达食品厂"));
        if (QTest::currentTestFailed())
            return Json();
        LatticeGrid *grid = roads::findGrid(form->grid(1));
        if (!grid || !roads::settle(m_app.server(), 200))
            return Json();
        const int entry = int(grid->stateManager().rows().size()) - 1;
        roads::clickCell(grid, entry, QStringLiteral("name"));
        roads::type(name);
        (void)roads::settle(m_app.server(), 300);
        roads::press(Qt::Key_Return);
        const bool added = QTest::qWaitFor([&] { return form->bm->cartGoodsList.size() == 1; }, 30000);
        [&] { QVERIFY2(added, qPrintable(roads::shownToast())); }();
        if (!added)
            return Json();
        [&] { QTRY_COMPARE_WITH_TIMEOUT(roads::currentField(grid), QStringLiteral("spec_name"), 10000); }();
        roads::type(QStringLiteral("块"));
        roads::press(Qt::Key_Return);
        const auto typeInto = [&](const char *field, const QString &text) {
            QVERIFY(roads::pressUntil([&](QWidget *) { return roads::currentField(grid) == QLatin1String(field); }));
            if (grid->stateManager().isEditing())
                roads::press(Qt::Key_A, Qt::ControlModifier);
            roads::type(text);
            roads::press(Qt::Key_Return);
        };
        typeInto("sku_qty", qty);
        typeInto("sku_cart_price", price);
        if (QTest::currentTestFailed())
            return Json();
        QStringList asked;
        const Json bill = post(form, &asked);
        m_app.closeScreens();
        return bill;
    }

    // A sale to the corner shop that takes no money: the save asks whether it stays open, and
    // Enter keeps it so.
    Json saleOnCredit() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        if (!form)
            return Json();
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), kCornerShop);
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2003"), QStringLiteral("3"));
        if (QTest::currentTestFailed())
            return Json();
        QStringList asked;
        const Json bill = post(form, &asked);
        [&] { QVERIFY2(asked.join(QLatin1Char('|')).contains(QStringLiteral("本单没有收款结清")), qPrintable(asked.join('|'))); }();
        m_app.closeScreens();
        return bill;
    }

    // 收款单 from the fly-out: the corner shop, its open sale ticked and the money typed into
    // 现金, posted by Alt+S.
    Json receiptFor(const Json &sale) {
        roads::clickMenu(QStringLiteral("资金"), QStringLiteral("收款单"));
        MoneyBillForm *form = nullptr;
        if (!QTest::qWaitFor([&] { return (form = selected<MoneyBillForm>()) && form->moneyGrid(); }, 15000))
            return Json();
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), kCornerShop);
        const QString code = QString::fromStdString(sale.value("code", std::string()));
        const double total = num(sale, "final_total");
        LatticeGrid *writes = nullptr;
        int row = -1;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((writes = roads::findGrid(form->writeGrid())) &&
                                         (row = int(roads::gridCells(writes).column(QStringLiteral("code")).indexOf(code))) >= 0,
                                     15000);
        }();
        if (row < 0 || !roads::settle(m_app.server()))
            return Json();
        LatticeGrid *money = roads::findGrid(form->moneyGrid());
        const int cash = money ? int(roads::gridCells(money).column(QStringLiteral("name")).indexOf(kCash)) : -1;
        [&] { QVERIFY(cash >= 0); }();
        if (cash < 0)
            return Json();
        roads::retypeCell(m_app.server(), money, cash, QStringLiteral("money"), QString::number(total));
        if (money->stateManager().isEditing())
            roads::press(Qt::Key_Escape);
        writes = roads::findGrid(form->writeGrid());
        row = int(roads::gridCells(writes).column(QStringLiteral("code")).indexOf(code));
        roads::clickCell(writes, row, QStringLiteral("select"));
        [&] { QTRY_COMPARE(cents(roads::gridCells(writes).cell(row, QStringLiteral("write_money"))), cents(total)); }();
        roads::press(Qt::Key_S, Qt::AltModifier);
        const QString receipt = roads::leaveSaved(QStringLiteral("退出"));
        m_app.closeScreens();
        return receipt.isEmpty() ? Json() : roads::storedBill(m_app.server(), receipt);
    }

    // A goods bill of a list's 新增: for a transfer the head's 调入仓库 picked first, then one
    // goods typed by its code with its quantity.
    Json stockBill(const QString &typeName, qint64 typeId, const QString &partner, const QString &partnerName,
                   const QString &goods, const QString &qty) {
        GoodsBillForm *form = newFromList(typeName, typeId);
        [&] { QVERIFY2(form, qPrintable(typeName)); }();
        if (!form)
            return Json();
        if (!partner.isEmpty())
            roads::pickPartner(m_app.server(), form, partner, partnerName);
        if (typeId == 7) {
            // The warehouse the goods go to, 门店仓, from the head's 调入仓 by part of its name
            // and Down, Enter.
            auto *to = form->findChild<ComboWarehouseEx *>();
            [&] { QVERIFY2(to && to->selector(), "the transfer has no 调入仓"); }();
            if (!to || !to->selector())
                return Json();
            (void)roads::settle(m_app.server());
            roads::click(to->selector()->editor()->field());
            roads::type(QStringLiteral("门店"));
            const auto offered = [&] {
                QStringList texts;
                for (QWidget *r : to->selector()->rowWidgets())
                    texts << roads::shownTexts(r).join(u' ');
                return texts;
            };
            [&] {
                QTRY_VERIFY2_WITH_TIMEOUT(to->selector()->popupOpen() && !to->selector()->loading() &&
                                              !to->selector()->rowWidgets().isEmpty() &&
                                              to->selector()->searchText() == QStringLiteral("门店"),
                                          qPrintable(offered().join(u'|')), 10000);
            }();
            if (QTest::currentTestFailed())
                return Json();
            roads::press(Qt::Key_Down);
            roads::press(Qt::Key_Return);
            [&] {
                QTRY_VERIFY2_WITH_TIMEOUT(form->bm->warehouseEx.id.value_or(0) == kStoreWhse,
                                          qPrintable(offered().join(u'|') + u'/' + form->bm->warehouseEx.name), 10000);
            }();
            if (QTest::currentTestFailed())
                return Json();
        }
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), goods, qty);
        if (QTest::currentTestFailed())
            return Json();
        QStringList asked;
        const Json bill = post(form, &asked);
        m_app.closeScreens();
        return bill;
    }

    // A sale of the wholesaler whose quantities and prices are pasted from a sheet over its
    // two typed lines.
    Json saleWithPastedLines() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        if (!form)
            return Json();
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), kWholesaler);
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("1"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2003"), QStringLiteral("1"));
        if (QTest::currentTestFailed())
            return Json();
        roads::pasteCells(m_app.server(), roads::goodsGrid(form), 0, QStringLiteral("sku_qty"),
                          QStringLiteral("5\t2.5\r\n2\t6\r\n"));
        [&] { QTRY_COMPARE(roads::billTotalShown(form), QStringLiteral("¥24.5")); }();
        const Json bill = post(form);
        m_app.closeScreens();
        return bill;
    }

    // 销售 › 销售统计 with nothing grouped: its one row's 金额 in cents.
    qint64 shownSalesTotal(QDateTime *from, QDateTime *to) {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售统计"));
        BillTotalForm *form = nullptr;
        LatticeGrid *grid = nullptr;
        if (!QTest::qWaitFor([&] { return (form = selected<BillTotalForm>()) != nullptr; }, 15000) ||
            !QTest::qWaitFor([&] { return !m_app.server().requestsTo(QStringLiteral("report/center/bill")).isEmpty(); }, 15000) ||
            !roads::settle(m_app.server()) ||
            !QTest::qWaitFor([&] { return (grid = roads::findGrid(form)) && !roads::gridCells(grid).rows.isEmpty(); }, 15000))
            return -1;
        const standin::Request last = m_app.server().requestsTo(QStringLiteral("report/center/bill")).last();
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
        *from = QDateTime::fromString(last.queryValue(QStringLiteral("start_time")).value_or(QString()), format);
        *to = QDateTime::fromString(last.queryValue(QStringLiteral("end_time")).value_or(QString()), format);
        const qint64 shown = cents(roads::gridCells(grid).cell(0, QStringLiteral("cart_total")));
        m_app.closeScreens();
        return shown;
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        m_app.start();
    }
    void cleanupTestCase() { m_app.stop(); }

    void aShopsDay() {
        const auto paced = qScopeGuard([] { roads::setTyping(roads::Typing::paced); });
        bool ok = false;
        const qint64 cashAtOpening = shownCashBalance(&ok);
        QVERIFY2(ok, "资金流水 shows no cash row");
        const QStringList codes = {QStringLiteral("G2001"), QStringLiteral("G2003")};
        QMap<QString, qint64> stock;
        for (const QString &c : codes)
            stock[c] = storedStock(c);
        const qint64 cornerDebt = storedDebt(kCornerShop), wholesalerDebt = storedDebt(kWholesaler);

        const Json counter = saleAtTheCounter();
        QVERIFY(counter.is_object());
        QCOMPARE(lineQty(counter, QStringLiteral("G2001")), qint64(400));
        QCOMPARE(lineQty(counter, QStringLiteral("G2003")), qint64(200));

        const QString newGoods = QStringLiteral("今日新品香皂");
        const Json purchase = purchaseWithANewGoods(newGoods, QStringLiteral("12"), QStringLiteral("3.5"));
        QVERIFY(purchase.is_object());
        QCOMPARE(cents(num(purchase, "final_total")), qint64(4200));
        const QList<Json> made = roads::storedWhere(m_app.server(), QStringLiteral("bill_goods"), QStringLiteral("name"), newGoods);
        QCOMPARE(made.size(), 1);

        const Json credit = saleOnCredit();
        QVERIFY(credit.is_object());
        QVERIFY(num(credit, "final_total") > 0);
        const Json receipt = receiptFor(credit);
        QVERIFY(receipt.is_object());
        QCOMPARE(roads::paidCents(receipt), cents(num(credit, "final_total")));

        const Json back = stockBill(QStringLiteral("销售退货单"), 5, QStringLiteral("李氏"), kWholesaler, QStringLiteral("G2001"),
                                    QStringLiteral("1"));
        QVERIFY(back.is_object());
        // Two of G2003 go over to 门店仓: 总仓 has two less, 门店仓 two more, the firm as much.
        const qint64 movedMain = storedStock(QStringLiteral("G2003"), kMainWhse);
        const qint64 movedStore = storedStock(QStringLiteral("G2003"), kStoreWhse);
        const qint64 movedAll = storedStock(QStringLiteral("G2003"));
        const Json moved = stockBill(QStringLiteral("调拨单"), 7, QString(), QString(), QStringLiteral("G2003"),
                                     QStringLiteral("2"));
        QVERIFY(moved.is_object());
        QCOMPARE(moved.value("whse_ex_id", qint64(0)), kStoreWhse);
        QCOMPARE(storedStock(QStringLiteral("G2003"), kMainWhse), movedMain - 200);
        QCOMPARE(storedStock(QStringLiteral("G2003"), kStoreWhse), movedStore + 200);
        QCOMPARE(storedStock(QStringLiteral("G2003")), movedAll);

        // G2001 counted in 总仓 three more than it holds: its stock there is the count, the
        // line's 盈亏数 is +3, and 门店仓's stock is not touched.
        const qint64 countedBefore = storedStock(QStringLiteral("G2001"));
        const qint64 mainBefore = storedStock(QStringLiteral("G2001"), kMainWhse);
        const Json counted = stockBill(QStringLiteral("盘点单"), 10, QString(), QString(), QStringLiteral("G2001"),
                                       QString::number(double(mainBefore) / 100 + 3));
        QVERIFY(counted.is_object());
        QCOMPARE(counted.value("whse_id", qint64(0)), kMainWhse);
        double diff = 0;
        for (const Json &r : counted.value("rows", Json::array()))
            for (const Json &d : r.value("details", Json::array()))
                diff += num(d, "diff_qty");
        QVERIFY2(cents(diff) == 300, counted.value("rows", Json::array()).dump().c_str());
        QCOMPARE(storedStock(QStringLiteral("G2001"), kMainWhse), mainBefore + 300);
        QCOMPARE(storedStock(QStringLiteral("G2001")), countedBefore + 300);
        const Json pasted = saleWithPastedLines();
        QVERIFY(pasted.is_object());
        QCOMPARE(lineQty(pasted, QStringLiteral("G2001")), qint64(500));
        QCOMPARE(lineQty(pasted, QStringLiteral("G2003")), qint64(200));

        // The sales totals of the day hold every sale posted in their period.
        QDateTime from, to;
        const qint64 shownSales = shownSalesTotal(&from, &to);
        QVERIFY(from.isValid() && to.isValid());
        qint64 sold = 0;
        for (const Json &bill : roads::postedBills(m_app.server(), 4, from, to))
            for (const Json &r : bill.value("rows", Json::array()))
                sold += cents(r.contains("cart_total") ? num(r, "cart_total") : num(r, "total"));
        QCOMPARE(shownSales, sold);
        QStringList posted;
        for (const Json &bill : roads::postedBills(m_app.server(), 4, from, to))
            posted << QString::fromStdString(bill.value("code", std::string()));
        for (const Json &b : {counter, credit, pasted})
            QVERIFY2(posted.contains(QString::fromStdString(b.value("code", std::string()))), b.value("code", std::string()).c_str());

        // The day's cash: only the receipt brought money into the till.
        const qint64 cashAtClosing = shownCashBalance(&ok);
        QVERIFY(ok);
        QCOMPARE(cashAtClosing - cashAtOpening, roads::paidCents(receipt));

        // What the stand-in stores is what was typed.
        QCOMPARE(countedBefore - stock.value(QStringLiteral("G2001")), qint64(-400 + 100));
        QCOMPARE(storedStock(QStringLiteral("G2001")) - stock.value(QStringLiteral("G2001")), qint64(-400 + 100 + 300 - 500));
        QCOMPARE(storedStock(QStringLiteral("G2003")) - stock.value(QStringLiteral("G2003")), qint64(-200 - 300 - 200));
        QCOMPARE(storedStockOf(made.first().value("id", qint64(0))), qint64(1200));
        QCOMPARE(storedDebt(kCornerShop), cornerDebt);
        QCOMPARE(storedDebt(kWholesaler), wholesalerDebt + cents(num(counter, "final_total")) - cents(num(back, "final_total")) +
                                              cents(num(pasted, "final_total")));
    }

    // At the day's end, 系统 › 员工管理 › 李四's row and Enter: the editor asks for the firm's
    // shops page by page, every answer is a list (none refused), 机构 shows his shop and 保存 is
    // open, also with the service late and the session's token running out between the pages,
    // and again after 重新加载.
    void staffEditorLoadsItsShops_data() {
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<bool>("expireBetween");
        QTest::newRow("prompt") << 0 << false;
        QTest::newRow("late") << 400 << false;
        QTest::newRow("late, token out between the pages") << 400 << true;
    }
    void staffEditorLoadsItsShops() {
        QFETCH(int, lateMs);
        QFETCH(bool, expireBetween);
        const auto prompt = qScopeGuard([this] { m_app.server().setAnswerDelay(0); });
        const auto closing = qScopeGuard([this] { m_app.closeScreens(); });
        m_app.closeScreens();
        m_app.openFromMenu(QStringLiteral("系统"), QStringLiteral("员工管理"));
        QWidget *screen = FormRoutes::formTabController().selectedContent();
        LatticeGrid *grid = nullptr;
        int row = -1;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(screen)) &&
                                     (row = int(roads::gridCells(grid).column(QStringLiteral("name")).indexOf(QStringLiteral("李四")))) >= 0,
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        m_app.server().clearRequests();
        m_app.server().setAnswerDelay(lateMs);
        roads::clickCell(grid, row, QStringLiteral("name"));
        QTRY_COMPARE(roads::currentRow(grid), row);
        roads::press(Qt::Key_Return);
        if (expireBetween) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_app.server().requestsTo(QStringLiteral("base/shop/list")).isEmpty(), 15000);
            m_app.server().expireTokens();
        }
        for (int round = 0; round < 2; ++round) {
            QWidget *page = roads::waitForName(QStringLiteral("OwnerInfoPage"), nullptr, 15000);
            QVERIFY(page);
            QTRY_VERIFY_WITH_TIMEOUT(static_cast<InfoPageState *>(page)->partsLoaded(), 20000);
            QVERIFY(roads::settle(m_app.server()));
            const QList<standin::Request> asked = m_app.server().requestsTo(QStringLiteral("base/shop/list"));
            QVERIFY(!asked.isEmpty());
            for (const standin::Request &r : asked) {
                if (r.status == 401)
                    continue;
                const Json answer = Json::parse(r.answer.toStdString(), nullptr, false);
                QVERIFY2(answer.is_object() && answer.value("retCode", -1) == 0,
                         qPrintable(QString::fromUtf8(r.answer) + QStringLiteral(" page=") +
                                    r.queryValue(QStringLiteral("page")).value_or(QStringLiteral("-")) +
                                    QStringLiteral(" page_size=") +
                                    r.queryValue(QStringLiteral("page_size")).value_or(QStringLiteral("-"))));
            }
            QWidget *bar = roads::findByName(QStringLiteral("loadFailedBar"), page);
            QVERIFY2(!bar || !bar->isVisible(), qPrintable(roads::shownTexts(page).join(u'|')));
            QWidget *save = roads::findByName(QStringLiteral("saveButton"), page);
            QVERIFY(save && save->isEnabled());
            QWidget *shop = roads::findByName(QStringLiteral("shop"), page);
            QVERIFY(shop);
            QVERIFY2(!roads::shownTexts(shop).contains(QStringLiteral("请选择")), qPrintable(roads::shownTexts(shop).join(u'|')));
            if (round == 1)
                break;
            // 重新加载, as the user pressed it.
            m_app.server().clearRequests();
            QWidget *reload = roads::findByName(QStringLiteral("reloadParts"), page);
            if (!reload)
                break;
            roads::click(reload);
        }
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadShopDay)
#include "tst_road_shop_day.moc"

} // namespace tst_road_shop_day
