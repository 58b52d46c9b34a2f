// labels: gui integration
// The receipt and expense forms against the stand-in: the write-off of a partner's open
// bills by allocation and ticks, what a save sends as "write_off_list", the fill of an
// expense's account, a double press that sends one bill, and the bottom bar per state.
#include "forms/bill/account_bill_form.h"
#include "nav/bill_pages.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/common/money_form_parts.h"
#include "forms/bill/expense_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/bill/money_bill_rules.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_money_routes.h"
#include "standin_staff_routes.h"
#include "standin_tp_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/text/super_rich_text.h"
#include "widget_fixture.h"
#include "road_support.h"
#include "road_bill_support.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/text_editor.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/combo_selector.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QScopeGuard>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace tst_money_bill_forms {

using Json = nlohmann::ordered_json;

namespace {
Json mbfOpen(qint64 id, double finalTotal, double cash, const char *date, qint64 tp = 7) {
    return Json{{"id", id},         {"tp_id", tp},        {"cash_or_pay", 0},        {"code", "XS-" + std::to_string(id)},
                {"date", date},     {"type_id", 4},      {"settle", cash == 0 ? 0 : 1}, {"status", 1},
                {"shop_name", "总店"}, {"final_total", finalTotal}, {"cash_money", cash}, {"order_money", 0.0}};
}
LatticeCell *mbfCell(FormGridController *ctrl, const QString &keyField, const QVariant &key, const QString &field) {
    for (const LatticeRowPtr &row : ctrl->rows())
        if (row->value(keyField) == key)
            return row->cell(field);
    return nullptr;
}
// The expense form's freight line (640301) set to an amount; false when it has none.
bool mbfFreight(ExpenseBillForm *form, double money) {
    for (int i = 0; i < form->bm->expenses.itemList.size(); ++i)
        if (form->bm->expenses.itemList[i]->code == QLatin1String("640301")) {
            form->bm->expenses.setMoney(i, money);
            form->bm->refreshTotal();
            return true;
        }
    return false;
}
QList<Json> mbfSentBills(standin::Server &server) {
    QList<Json> out;
    for (const standin::Request &r : server.requests())
        if (r.path == QLatin1String("bill/info") && (r.method == QLatin1String("POST") || r.method == QLatin1String("PUT")))
            out << Json::parse(r.body.toStdString(), nullptr, false);
    return out;
}
} // namespace

class TstMoneyBillForms : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    standin::Server &server() { return m_standin->server(); }

    template <class Form>
    Form *open(qint64 type, std::optional<qint64> tpId = std::nullopt, std::optional<qint64> billId = std::nullopt) {
        BillFormArgs args;
        args.typeId = BillType{type};
        args.tpId = tpId;
        args.billId = billId;
        auto *form = new Form(args, m_frame->app.get());
        form->setGeometry(QRect(QPoint(0, 0), m_frame->app->size()));
        FormRoutes::formTabController().append(form, QStringLiteral("单据%1").arg(type));
        FormRoutes::formTabController().select(FormRoutes::formTabController().count() - 1);
        form->show();
        QPointer<Form> guard(form);
        const bool loaded = QTest::qWaitFor([&] {
            return guard && guard->firstGridCtrl->initialized() && !guard->firstGridCtrl->isLoading() &&
                   !guard->firstGridCtrl->rows().empty() && guard->secondGridCtrl->initialized() &&
                   !guard->secondGridCtrl->isLoading() && (!tpId || guard->bm->tp.id == tpId);
        }, 10000);
        if (!loaded)
            qWarning("form of type %lld did not load", type);
        QTest::qWait(50); // the load's follow-ups (focus, first paint) have run
        return guard;
    }
    // What the user was told or asked, for failure messages.
    QString said() const {
        return (m_dialogs->toasts + m_dialogs->tips + m_dialogs->confirms).join(QStringLiteral(" | "));
    }
    void closeAll() {
        QTest::qWait(100); // answers still on their way land before the forms go
        for (auto *r : DialogRoute::stack())
            r->pop();
        while (FormRoutes::formTabController().count() > 0)
            FormRoutes::formTabController().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1300, 900));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installStaffRoutes(server());
        standin::installTpRoutes(server());
        standin::installCustomerRoutes(server()); // the customer picker's search
        standin::installBillMoneyRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installMoneyRoutes(server());
        standin::installBillListRoutes(server()); // DELETE "bill/info"
        for (const char *file : {"bill_goods.json", "bill_stock_subject.json"})
            QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/") + QLatin1String(file)));
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_price_write_off.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        // Open bills of partner 7 that need 600, −100 and 800, one with a date that cannot be
        // read, and one already settled.
        auto &open = server().store().collection(QStringLiteral("tp_acnt_bill")).rows;
        open.erase(std::remove_if(open.begin(), open.end(), [](const Json &r) { return r.value("tp_id", 0) == 7; }), open.end());
        for (const Json &r : {mbfOpen(901, 600, 0, "2026-11-01"), mbfOpen(902, -100, 0, "2026-11-05"),
                              mbfOpen(903, 1000, 200, "??"), mbfOpen(904, 50, 50, "2026-11-20")})
            open.push_back(r);
        // Customer 9 owes 500 on two open bills of its own.
        for (const Json &r : {mbfOpen(951, 300, 0, "2026-11-02", 9), mbfOpen(952, 200, 0, "2026-11-06", 9)})
            open.push_back(r);
        server().store().seed(QStringLiteral("tp_account"),
                              {Json{{"id", 9}, {"acnt_count", 0}, {"acnt_total", 0.0}, {"bill_count", 2},
                                    {"bill_total", 500.0}, {"debt", 500.0}}});
    }
    void cleanupTestCase() {
        closeAll();
        Firm::reset();
        firmFormat() = FirmFormat{};
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.shopId = 1;
        record.userId = 7;
        record.userName = QStringLiteral("管理员");
        record.modifyBill = true;
        record.placeBill = true;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        for (qint64 type : {13, 14, 15, 16}) {
            BillConfigData c;
            c.typeId = BillType{type};
            c.typeName = QStringLiteral("单据%1").arg(type);
            c.statusName = QStringLiteral("存草稿,入账");
            Firm::billConfigList.insert(type, c);
        }
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        server().clearRequests();
    }
    void cleanup() {
        closeAll();
        m_dialogs.reset();
    }

    // The footer parts follow the type's switches, each form with its own middle parts.
    void footerFollowsTheTypeSettings_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<bool>("attach");
        QTest::addColumn<bool>("discount");
        QTest::addColumn<bool>("pay");
        QTest::addColumn<bool>("other");
        QTest::addColumn<QStringList>("parts");
        const int account = int(moneyform::Footer::account);
        const int expense = int(moneyform::Footer::expense);
        const int money = int(moneyform::Footer::money);
        const QString attach = QStringLiteral("BillAttachWidget");
        const QString preferential = QStringLiteral("BillPreferentialWidget");
        const QString invoice = QStringLiteral("BillInvoiceWidget");
        const QString other = QStringLiteral("BillOtherInfoWidget");
        QTest::newRow("account, all") << account << true << true << true << true << QStringList{attach, other};
        QTest::newRow("account, none") << account << false << true << true << false << QStringList{};
        QTest::newRow("expense, all") << expense << true << true << true << true << QStringList{attach, invoice, other};
        QTest::newRow("expense, no pay") << expense << true << true << false << true << QStringList{attach, other};
        QTest::newRow("money, all") << money << true << true << true << true
                                    << QStringList{attach, preferential, invoice, other};
        QTest::newRow("money, no other") << money << true << true << true << false << QStringList{attach, preferential};
        QTest::newRow("money, only other") << money << false << false << true << true << QStringList{invoice, other};
    }
    void footerFollowsTheTypeSettings() {
        QFETCH(int, form);
        QFETCH(bool, attach);
        QFETCH(bool, discount);
        QFETCH(bool, pay);
        QFETCH(bool, other);
        QFETCH(QStringList, parts);
        MoneyBillForm *opened = open<MoneyBillForm>(14);
        QVERIFY(opened);
        BillConfigData c = *Firm::billConfigList.find(14);
        c.showAttach = attach;
        c.showDiscount = discount;
        c.showPay = pay;
        c.showOther = other;
        Firm::billConfigList.insert(14, c);
        const QList<QWidget *> footer = moneyform::billFooter(opened->bm, BillType::Receipt, moneyform::Footer(form));
        QStringList shown;
        for (QWidget *w : footer)
            shown << QString::fromLatin1(w->metaObject()->className());
        qDeleteAll(footer);
        QCOMPARE(shown, parts);
        QVERIFY(moneyform::billFooter(opened->bm, BillType{99}, moneyform::Footer(form)).isEmpty()); // a type without settings
    }

    // A receipt: the customer selector and "收款" titles; allocation needs an amount first,
    // then spreads 1000 as −100, 600, 500; the save sends exactly the written-off lines.
    void receiptAllocatesAndSendsTheWriteOffs() {
        MoneyBillForm *form = open<MoneyBillForm>(14, 7);
        QVERIFY(form);
        QVERIFY(form->headerRow()->findChild<ComboCustomer *>());
        QVERIFY(!form->headerRow()->findChild<ComboSupplier *>());
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("moneyLabel"))->text(), QStringLiteral("请填写收款金额"));
        QCOMPARE(form->bm->writeOffBills.size(), 4);
        QCOMPARE(form->writeTotal().writeCount, 1); // the settled one
        QCOMPARE(form->writeTotal().unWriteTotal, 1300.0);

        testenv::wait(form->autoAlloc());
        QCOMPARE(m_dialogs->tips.value(0), QStringLiteral("请先输入收款金额，再自动核销"));

        form->bm->cash.setMoney(0, 1000);
        testenv::wait(form->autoAlloc());
        QList<double> written;
        for (const TpAcntBillData &b : form->bm->writeOffBills)
            written << b.writeMoney;
        QCOMPARE(written, (QList<double>{600, -100, 500, 0}));
        QCOMPARE(form->writeTotal().writeTotal, 1000.0);
        QCOMPARE(form->writeTotal().writeCount, 4);
        QTRY_VERIFY(form->findChild<SuperRichText *>(QStringLiteral("writeSummary")));
        QTRY_VERIFY(form->findChild<SuperRichText *>(QStringLiteral("writeSummary"))->plainText().contains(QLatin1String("4")));

        m_dialogs->confirmAnswers = {true, true, true};
        form->save(1);
        QTRY_VERIFY2(mbfSentBills(server()).size() == 1, qPrintable(said()));
        const Json sent = mbfSentBills(server()).first();
        QCOMPARE(sent["write_off_list"].dump(),
                 Json::array({Json{{"id", 901}, {"money", 600.0}}, Json{{"id", 902}, {"money", -100.0}},
                              Json{{"id", 903}, {"money", 500.0}}})
                     .dump());
    }

    // Ticking a line writes off its open amount and unticking takes it back; no amount and no
    // write-off: the save is refused with its toast and nothing is sent.
    void ticksAndTheEmptySave() {
        MoneyBillForm *form = open<MoneyBillForm>(14, 7);
        QVERIFY(form);
        LatticeCell *tick = mbfCell(form->secondGridCtrl, QStringLiteral("id"), 903, QStringLiteral("select"));
        QVERIFY(tick);
        form->selectTap(tick);
        QCOMPARE(form->bm->writeOffBills[2].writeMoney, 800.0);
        QCOMPARE(form->bm->writeOffBills[2].unTotal, 0.0);
        form->selectTap(tick);
        QCOMPARE(form->bm->writeOffBills[2].writeMoney, 0.0);
        QCOMPARE(form->bm->writeOffBills[2].unTotal, 800.0);

        // Only the settled line is counted: a write-off count of 1 asks before saving.
        m_dialogs->confirmAnswers = {false};
        testenv::wait(form->save(0));
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("没有录入收款金额，确认继续吗？"));
        QVERIFY(mbfSentBills(server()).isEmpty());

        // Select-all sets every balance as a single tick does, both ways.
        form->toggleSelectAll();
        for (const TpAcntBillData &b : std::as_const(form->bm->writeOffBills)) {
            QCOMPARE(b.writeMoney, moneybill::openAmount(b));
            QCOMPARE(b.unTotal, 0.0);
        }
        QTRY_COMPARE(mbfCell(form->secondGridCtrl, QStringLiteral("id"), 903, QStringLiteral("un_total"))->value().toDouble(),
                     0.0);
        form->toggleSelectAll();
        for (const TpAcntBillData &b : std::as_const(form->bm->writeOffBills)) {
            QCOMPARE(b.writeMoney, 0.0);
            QCOMPARE(b.unTotal, moneybill::openAmount(b));
        }
        QTRY_COMPARE(mbfCell(form->secondGridCtrl, QStringLiteral("id"), 903, QStringLiteral("un_total"))->value().toDouble(),
                     800.0);
        closeAll();

        MoneyBillForm *plain = open<MoneyBillForm>(13);
        QVERIFY(plain);
        QVERIFY(plain->headerRow()->findChild<ComboSupplier *>());
        testenv::wait(plain->save(1));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有输入收款金额和核销金额，无需下单！"));
        QVERIFY(mbfSentBills(server()).isEmpty());
        QStringList buttons;
        for (const QPushButton *b : plain->buttonRow()->findChildren<QPushButton *>())
            buttons << b->objectName();
        QCOMPARE(buttons, (QStringList{"printButton", "draftButton", "saveButton"}));
    }

    // "继续开单" after a receipt with a ticked bill: the bar shows the new bill's own write-off
    // summary, not the saved one's, and with nothing entered the new receipt is refused.
    void continueStartsAFreshWriteOff() {
        // Without the settled bill (which counts as written off), the new list has nothing written.
        auto &bills = server().store().collection(QStringLiteral("tp_acnt_bill")).rows;
        const auto settled = std::find_if(bills.begin(), bills.end(), [](const Json &r) { return r.value("id", 0) == 904; });
        QVERIFY(settled != bills.end());
        const Json kept = *settled;
        bills.erase(settled);
        const auto putBack = qScopeGuard([this, kept] {
            server().store().collection(QStringLiteral("tp_acnt_bill")).rows.push_back(kept);
        });
        MoneyBillForm *form = open<MoneyBillForm>(14, 7);
        QVERIFY(form);
        QCOMPARE(form->writeTotal().writeCount, 0);
        form->bm->cash.setMoney(0, 100);
        LatticeCell *tick = mbfCell(form->secondGridCtrl, QStringLiteral("id"), 903, QStringLiteral("select"));
        QVERIFY(tick);
        form->selectTap(tick);
        QCOMPARE(form->writeTotal().writeCount, 1);
        m_dialogs->confirmAnswers = {true, true, true};
        const qsizetype before = mbfSentBills(server()).size();
        form->save(0);
        QTRY_VERIFY2_WITH_TIMEOUT(mbfSentBills(server()).size() == before + 1, qPrintable(said()), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(DialogRoute::top() != nullptr, 10000);
        DialogRoute::top()->pop(3); // 继续开单
        QTRY_VERIFY_WITH_TIMEOUT(!form->bm->cash.itemList.isEmpty() && form->bm->cash.itemList[0]->money == 0 &&
                                     !form->bm->writeOffBills.isEmpty(),
                                 10000);
        // The panel's totals follow the reloaded open bills.
        const auto fresh = [&] { return moneybill::calcWriteTotal(form->bm->writeOffBills, TimeUtils::now()); };
        QTRY_VERIFY_WITH_TIMEOUT(form->writeTotal().writeCount == fresh().writeCount, 10000);
        QTRY_COMPARE(form->writeTotal().writeTotal, fresh().writeTotal);
        QTRY_COMPARE(form->writeTotal().unWriteTotal, fresh().unWriteTotal);
        // Nothing typed and nothing written off on the new receipt: refused, nothing asked or sent.
        QCOMPARE(fresh().writeCount, 0);
        const qsizetype sentBefore = mbfSentBills(server()).size();
        m_dialogs->confirms.clear();
        m_dialogs->confirmAnswers = {true, true, true};
        testenv::wait(form->save(0));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有输入收款金额和核销金额，不能保存！"));
        QVERIFY2(m_dialogs->confirms.isEmpty(), qPrintable(said()));
        QCOMPARE(mbfSentBills(server()).size(), sentBefore);
    }

    // A payment to 供货商甲 (8), whose open bill is listed; a supplier made through "没找到？"
    // has none, and the write-off list and its bar show none either.
    void newSupplierListsItsOwnBills() {
        auto &bills = server().store().collection(QStringLiteral("tp_acnt_bill")).rows;
        for (int side : {0, 1}) {
            Json bill = mbfOpen(961 + side, 80, 0, "2026-11-02", 8);
            bill["cash_or_pay"] = side;
            bills.push_back(bill);
        }
        const auto restore = qScopeGuard([&bills] {
            bills.erase(std::remove_if(bills.begin(), bills.end(), [](const Json &r) { return r.value("tp_id", 0) == 8; }),
                    bills.end());
        });
        // The supplier page answers with the supplier the user saved there.
        struct MadeSupplier : BillPages::Factory {
            QCoro::Task<std::optional<SupplierData>> openSupplierInfo(SupplierPageArgs args) override {
                SupplierData made;
                made.id = 12;
                made.name = args.nameAfterLoad.value_or(QString());
                made.type = 0;
                co_return made;
            }
        } pages;
        BillPages::installFactory(&pages);
        const auto restorePages = qScopeGuard([] { BillPages::installFactory(nullptr); });
        QPointer<MoneyBillForm> form = open<MoneyBillForm>(13, 8);
        QVERIFY(form);
        QTRY_VERIFY_WITH_TIMEOUT(!form->secondGridCtrl->rows().empty(), 10000);
        QVERIFY(roads::settle(server()));
        m_frame->app->activateWindow();
        auto *partner = form->headerRow()->findChild<ComboSupplier *>();
        QVERIFY(partner && partner->selector());
        ComboSelector *selector = partner->selector();
        selector->editor()->field()->setFocus();
        QTest::keyClicks(selector->editor()->field(), QStringLiteral("zzz"));
        QTRY_VERIFY_WITH_TIMEOUT(selector->popupOpen() && !selector->loading() && selector->rows().isEmpty() &&
                                     selector->notFoundButton(),
                                 10000);
        QTest::keyClick(selector->editor()->field(), Qt::Key_Down);
        QTRY_COMPARE(QApplication::focusWidget(), selector->notFoundButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(form->bm->tp.id, std::optional<qint64>(12), 10000);
        QVERIFY(roads::settle(server()));
        QVERIFY(form);
        QVERIFY(form->bm->writeOffBills.isEmpty());
        QVERIFY(form->secondGridCtrl->rows().empty());
        QCOMPARE(form->writeTotal().writeCount, 0);
        QCOMPARE(form->writeTotal().unWriteTotal, 0.0);
    }

    // Customer 王五 (7) picked and then 李四 (9) by keys while the first one's open bills or
    // totals answer late; or two write-off periods picked while the first one's list answers
    // late. Once every answer is in, the list, the bar, the fill and what is saved are the
    // newest pick's.
    void lateAnswerForAnEarlierPartner_data() {
        QTest::addColumn<QString>("pick"); // "partner" or "range"
        QTest::addColumn<QString>("late"); // the path whose first answer is late
        QTest::addColumn<QList<qint64>>("rows");
        QTest::newRow("partner, open bills late") << "partner" << "report/account/bill" << QList<qint64>{951, 952};
        QTest::newRow("partner, totals late") << "partner" << "report/account/total" << QList<qint64>{951, 952};
        // From the 3rd of November: 902, 903 (a date that cannot be read) and 904; from the 10th: 903 and 904.
        QTest::newRow("range") << "range" << "report/account/bill" << QList<qint64>{903, 904};
    }
    void lateAnswerForAnEarlierPartner() {
        QFETCH(QString, pick);
        QFETCH(QString, late);
        QFETCH(QList<qint64>, rows);
        const bool partner = pick == QLatin1String("partner");
        QPointer<MoneyBillForm> form = open<MoneyBillForm>(14, partner ? std::nullopt : std::optional<qint64>(7));
        QVERIFY(form);
        m_frame->app->activateWindow();
        const auto asked = [this, late](const QString &key, const QString &value) {
            for (const standin::Request &r : server().requestsTo(late))
                if (r.queryValue(key).value_or(QString()).startsWith(value))
                    return true;
            return false;
        };
        // The first answer is held until the newer pick is made.
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = late, .delayMs = 0});
        if (partner) {
            roads::pickPartner(server(), form, QStringLiteral("王五"), QStringLiteral("王五"));
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(asked(QStringLiteral("tp_id"), QStringLiteral("7")), 10000);
            QCOMPARE(server().heldAnswers(), 1); // the first partner's answer is still out
            roads::pickPartner(server(), form, QStringLiteral("李四"), QStringLiteral("李四"));
            if (QTest::currentTestFailed())
                return;
        } else {
            const auto pickStart = [this, &form](QDate day) {
                auto *dates = form->findChild<TwoDateSelector *>(QStringLiteral("writeDates"));
                QVERIFY(dates);
                QTest::mouseClick(dates->startSelector()->button(), Qt::LeftButton);
                QTRY_VERIFY(DialogRoute::top() && qobject_cast<CalendarPanel *>(DialogRoute::top()->content()));
                auto *calendar = qobject_cast<CalendarPanel *>(DialogRoute::top()->content());
                calendar->calendar()->setSelectedDate(day);
                QTest::keyClick(calendar->calendar()->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview")),
                                Qt::Key_Return);
                QTRY_VERIFY(!DialogRoute::top());
            };
            pickStart(QDate(2026, 11, 3));
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(asked(QStringLiteral("start_time"), QStringLiteral("2026-11-03")), 10000);
            QCOMPARE(server().heldAnswers(), 1);
            pickStart(QDate(2026, 11, 10));
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(asked(QStringLiteral("start_time"), QStringLiteral("2026-11-10")), 10000);
        }
        // The newer pick's answers are in; then the held one lands, last.
        QVERIFY(roads::settle(server()));
        QCOMPARE(server().heldAnswers(), 1);
        server().releaseStalled();
        QVERIFY(roads::settle(server()));
        QVERIFY(form);
        QCOMPARE(form->bm->tp.id, std::optional<qint64>(partner ? 9 : 7));
        QList<qint64> listed;
        for (const TpAcntBillData &b : std::as_const(form->bm->writeOffBills))
            listed << b.id.value_or(0);
        QCOMPARE(listed, rows);
        QList<qint64> shown;
        for (const LatticeRowPtr &r : form->secondGridCtrl->rows())
            shown << r->value(QStringLiteral("id")).toLongLong();
        QCOMPARE(shown, rows);
        const moneybill::WriteTotal fresh = moneybill::calcWriteTotal(form->bm->writeOffBills, TimeUtils::now());
        QCOMPARE(form->writeTotal().writeCount, fresh.writeCount);
        QCOMPARE(form->writeTotal().unWriteTotal, fresh.unWriteTotal);
        if (!partner)
            return;
        // "填充" with nothing written off takes the debt of the customer now on the bill.
        QVERIFY(form->bm->tpAccount);
        QCOMPARE(form->bm->tpAccount->debt, 500.0);
        LatticeCell *fill = mbfCell(form->firstGridCtrl, QStringLiteral("code"), form->bm->cash.itemList.value(0)->code,
                                    QStringLiteral("is_select"));
        QVERIFY(fill);
        testenv::wait(form->fillTap(fill));
        QCOMPARE(form->bm->cash.itemList.value(0)->money, 500.0);
        m_dialogs->confirmAnswers = {true, true, true};
        form->save(1);
        QTRY_VERIFY2_WITH_TIMEOUT(mbfSentBills(server()).size() == 1, qPrintable(said()), 10000);
        const Json sent = mbfSentBills(server()).first();
        QCOMPARE(sent.value("tp_id", Json()), Json(9));
        QCOMPARE(sent["write_off_list"].dump(),
                 Json::array({Json{{"id", 951}, {"money", 300.0}}, Json{{"id", 952}, {"money", 200.0}}}).dump());
    }

    // "300" pasted with Ctrl+V into a line's "本次核销": the bill writes off 300 of it, the
    // balance and the bar follow.
    void pasteAWriteOff() {
        MoneyBillForm *form = open<MoneyBillForm>(14, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->secondGridCtrl;
        LatticeRowPtr row;
        for (const LatticeRowPtr &r : ctrl->rows())
            if (r->value(QStringLiteral("id")).toLongLong() == 901)
                row = r;
        QVERIFY(row);
        TpAcntBillData *bill = nullptr;
        for (TpAcntBillData &b : form->bm->writeOffBills)
            if (b.id.value_or(0) == 901)
                bill = &b;
        QVERIFY(bill);
        const double open = moneybill::openAmount(*bill);
        QVERIFY(open > 300);
        m_frame->app->activateWindow();
        LatticeGrid *lattice = form->writeGrid()->grid();
        ctrl->setFocusCell(QStringLiteral("write_money"), row);
        lattice->setFocus();
        QTRY_VERIFY(QApplication::focusWidget());
        QGuiApplication::clipboard()->setText(QStringLiteral("300"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(bill->writeMoney, 300.0);
        QCOMPARE(bill->unTotal, open - 300);
        QCOMPARE(row->value(QStringLiteral("un_total")).toDouble(), open - 300);
        QCOMPARE(form->writeTotal().writeTotal, 300.0);
        // The amount received pasted into the first account: taken once, as typed.
        FormGridController *money = form->firstGridCtrl;
        money->setFocusCell(QStringLiteral("money"), money->rows().front());
        form->moneyGrid()->grid()->setFocus();
        QTRY_VERIFY(form->moneyGrid()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(form->bm->cash.itemList.value(0)->money, 300.0);
        QCOMPARE(form->bm->cash.sumMoney, 300.0);
        QCOMPARE(form->writeTotal().writeTotal, 300.0);
        // What the save sends is what was pasted.
        m_dialogs->confirmAnswers = {true, true, true};
        form->save(1);
        QTRY_VERIFY2(mbfSentBills(server()).size() == 1, qPrintable(said()));
        QCOMPARE(mbfSentBills(server()).first()["write_off_list"].dump(),
                 Json::array({Json{{"id", 901}, {"money", 300.0}}}).dump());
    }

    // Tab into the write-off grid makes the first line's "本次核销" current, so what is typed
    // next writes it off; Shift+Tab into it from below the last line's.
    void tabIntoTheWriteOffGrid() {
        MoneyBillForm *form = open<MoneyBillForm>(14, 7);
        QVERIFY(form);
        m_frame->app->activateWindow();
        LatticeGrid *lattice = form->writeGrid()->grid();
        LatticeGridStateManager &state = lattice->stateManager();
        QVERIFY(!state.currentCell());
        auto *alloc = form->findChild<QPushButton *>(QStringLiteral("autoAlloc"));
        QVERIFY(alloc);
        alloc->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(alloc->hasFocus());
        QTest::keyClick(alloc, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), lattice);
        QCOMPARE(state.currentColumnField(), std::optional<QString>(QStringLiteral("write_money")));
        QCOMPARE(state.currentCellPosition()->rowIdx, 0);
        // Each key to whatever has the focus then: the first one opens the cell's editor.
        for (const QChar c : QStringLiteral("300"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(form->bm->writeOffBills[0].writeMoney, 300.0);
        QCOMPARE(form->bm->writeOffBills[0].unTotal, moneybill::openAmount(form->bm->writeOffBills[0]) - 300);
        QTRY_COMPARE(form->writeTotal().writeTotal, 300.0);
        closeAll();

        form = open<MoneyBillForm>(14, 7);
        QVERIFY(form);
        m_frame->app->activateWindow();
        lattice = form->writeGrid()->grid();
        auto *print = form->findChild<QPushButton *>(QStringLiteral("printButton"));
        QVERIFY(print);
        print->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(print->hasFocus());
        for (int i = 0; i < 20 && QApplication::focusWidget() && QApplication::focusWidget() != lattice; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), lattice);
        QCOMPARE(lattice->stateManager().currentColumnField(), std::optional<QString>(QStringLiteral("write_money")));
        QCOMPARE(lattice->stateManager().currentCellPosition()->rowIdx, int(form->bm->writeOffBills.size()) - 1);
    }

    // "删除单据" on a stored draft and "改为草稿" on a posted receipt pressed again, by the mouse
    // and by Space, while the request runs: one question, one request.
    void secondPressWhileWriting_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("state"); // of the stored receipt
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::newRow("删除单据") << "deleteButton" << 0 << "bill/info" << "DELETE";
        QTest::newRow("改为草稿") << "rollbackButton" << 1 << "bill/rollback" << "POST";
    }
    void secondPressWhileWriting() {
        QFETCH(QString, button);
        QFETCH(int, state);
        QFETCH(QString, path);
        QFETCH(QString, method);
        Firm::data.deleteBill = true;
        MoneyBillForm *form = open<MoneyBillForm>(14, 7);
        QVERIFY(form);
        form->bm->cash.setMoney(0, 100);
        form->bm->refreshTotal();
        m_dialogs->confirmAnswers = {true, true, true};
        QVERIFY2(testenv::wait(state == 1 ? form->bm->saveBill(1, QStringLiteral("入账")) : form->bm->saveBill(0)),
                 qPrintable(said()));
        const qint64 saved = form->bm->effectBill.id.value_or(form->bm->id);
        QVERIFY(saved > 0);
        closeAll();
        QPointer<MoneyBillForm> view = open<MoneyBillForm>(14, std::nullopt, saved);
        QVERIFY(view);
        QPointer<QPushButton> press = view->buttonRow()->findChild<QPushButton *>(button);
        QVERIFY(press);
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = path, .delayMs = 500, .method = method});
        server().clearRequests();
        m_dialogs->confirms.clear();
        m_dialogs->confirmAnswers = {true, true};
        const auto sent = [&] {
            int n = 0;
            for (const standin::Request &r : server().requestsTo(path))
                n += r.method == method;
            return n;
        };
        QTest::mouseClick(press, Qt::LeftButton);
        QTRY_COMPARE(sent(), 1);
        QVERIFY(press && press->isVisible());
        QTest::mouseClick(press, Qt::LeftButton);
        QTest::keyClick(press, Qt::Key_Space);
        QTest::qWait(900); // a second save that must not be sent: a fixed wait is the check
        QCOMPARE(sent(), 1);
        QCOMPARE(m_dialogs->confirms.size(), qsizetype(1));
    }

    // An expense of 100 with 30 on one account: "填充" on another fills 70; two quick presses
    // of the save send one bill.
    void expenseFillAndOneSave() {
        ExpenseBillForm *form = open<ExpenseBillForm>(15);
        QVERIFY(form);
        QCOMPARE(form->bm->expenses.itemList.size(), 3);
        QVERIFY(mbfFreight(form, 100));
        form->bm->cash.setMoney(0, 30);
        LatticeCell *fill = mbfCell(form->secondGridCtrl, QStringLiteral("code"), QStringLiteral("1002"),
                                    QStringLiteral("is_select"));
        QVERIFY(fill);
        form->fillTap(fill);
        QCOMPARE(form->bm->cash.itemList[1]->money, 70.0);
        QCOMPARE(mbfCell(form->secondGridCtrl, QStringLiteral("code"), QStringLiteral("1002"), QStringLiteral("money"))
                     ->value()
                     .toDouble(),
                 70.0);

        m_dialogs->confirmAnswers = {true, true, true};
        form->save(1);
        form->save(1);
        QTRY_VERIFY2(mbfSentBills(server()).size() == 1, qPrintable(said()));
        QTest::qWait(300); // a second save that must not be sent: a fixed wait is the check
        QCOMPARE(mbfSentBills(server()).size(), 1);
        QVERIFY2(m_dialogs->confirms.value(0).startsWith(QStringLiteral("入账后，将更新财务收支信息")),
                 qPrintable(m_dialogs->confirms.value(0)));
    }

    // The save of an expense pressed with the mouse, then Space on it and a press of the draft
    // button while "bill/info" is unanswered: one bill sent, both buttons disabled until the
    // answer.
    void expensePressesWhileTheSaveRuns() {
        ExpenseBillForm *form = open<ExpenseBillForm>(15);
        QVERIFY(form);
        QVERIFY(mbfFreight(form, 100));
        form->bm->cash.setMoney(0, 100);
        m_dialogs->confirmAnswers = {true, true, true, true};
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.path = QStringLiteral("bill/info");
        stall.method = QStringLiteral("write");
        server().addFault(stall);
        auto *save = form->findChild<QPushButton *>(QStringLiteral("saveButton"));
        auto *draft = form->findChild<QPushButton *>(QStringLiteral("draftButton"));
        QVERIFY(save && draft);
        save->setFocus();
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY2(mbfSentBills(server()).size() == 1, qPrintable(said()));
        QVERIFY(form->saving());
        QVERIFY(!save->isEnabled() && !draft->isEnabled());
        QTest::keyClick(save, Qt::Key_Space);
        QTest::mouseClick(draft, Qt::LeftButton);
        form->save(1); // reached another way: refused as well
        QCOMPARE(mbfSentBills(server()).size(), 1);
        server().releaseStalled();
        QTRY_VERIFY(!form->saving());
        QTRY_VERIFY(DialogRoute::top() != nullptr); // the after-save panel
        QCOMPARE(mbfSentBills(server()).size(), 1);
    }

    // An adjustment opens with one empty row; a shop and account chosen for it add a second
    // empty row, read the balance and take a typed new balance as the amount; the same shop
    // and account on another row is refused with the other row named.
    void accountAdjustment() {
        const AccountBillPickers real = AccountBillForm::pickers;
        ShopListData shop;
        shop.id = 1;
        shop.name = QStringLiteral("总店");
        SubjectAccountData cash;
        cash.code = QStringLiteral("1001");
        cash.name = QStringLiteral("现金");
        cash.shopId = 1;
        cash.shopName = QStringLiteral("总店");
        cash.total = 500;
        AccountBillForm::pickers.shop = [shop](QList<ShopListData>) -> QCoro::Task<std::optional<ShopListData>> {
            co_return shop;
        };
        AccountBillForm::pickers.account = [cash](QList<SubjectAccountData>, QString) -> QCoro::Task<std::optional<SubjectAccountData>> {
            co_return cash;
        };
        BillFormArgs args;
        args.typeId = BillType::AccountAdjust;
        auto *form = new AccountBillForm(args, m_frame->app.get());
        form->setGeometry(QRect(QPoint(0, 0), m_frame->app->size()));
        FormRoutes::formTabController().append(form, QStringLiteral("单据17"));
        form->show();
        QPointer<AccountBillForm> guard(form);
        QTRY_VERIFY(guard && guard->firstGridCtrl->initialized() && guard->firstGridCtrl->rows().size() == 1);
        LatticeRowPtr first = form->firstGridCtrl->rows()[0];
        QTest::qWait(100); // rows that must not be built again: a fixed wait is the check
        QCOMPARE(form->firstGridCtrl->rows().size(), size_t(1));
        first = form->firstGridCtrl->rows()[0];
        testenv::wait(form->shopButton(first));
        QCOMPARE(form->firstGridCtrl->rows().size(), size_t(2));
        QCOMPARE(first->value(QStringLiteral("code")).toString(), QStringLiteral("1001"));
        QCOMPARE(first->value(QStringLiteral("balance")).toDouble(), 500.0);
        LatticeGridOnCellSubmittedEvent e;
        e.row = first;
        e.column = first->cell(QStringLiteral("new_balance")) ? first->cell(QStringLiteral("new_balance"))->column() : nullptr;
        QVERIFY(e.column);
        e.value = 800.0;
        form->cellSubmitted(e);
        QCOMPARE(first->value(QStringLiteral("money")).toDouble(), 300.0);
        QCOMPARE(form->bm->account.sumMoney, 300.0);

        LatticeRowPtr second = form->firstGridCtrl->rows()[1];
        testenv::wait(form->accountButton(second));
        QCOMPARE(m_dialogs->tips.value(0), QStringLiteral("本行选择的机构账户与前面【第1行】存在重复的情况!不能添加"));
        QVERIFY(second->value(QStringLiteral("code")).toString().isEmpty());
        QCOMPARE(form->bm->account.itemList.size(), 1);
        // Its shop was taken (a new empty row below it); a row without an account cannot be
        // deleted, the account's row can.
        QCOMPARE(form->firstGridCtrl->rows().size(), size_t(3));
        form->deleteRow(second);
        QCOMPARE(form->firstGridCtrl->rows().size(), size_t(3));
        form->deleteRow(first);
        QCOMPARE(form->firstGridCtrl->rows().size(), size_t(2));
        QVERIFY(form->bm->account.itemList.isEmpty());
        AccountBillForm::pickers = real;
    }
};

ERP_WIDGET_TEST_MAIN(TstMoneyBillForms)

#include "tst_money_bill_forms.moc"

} // namespace tst_money_bill_forms
