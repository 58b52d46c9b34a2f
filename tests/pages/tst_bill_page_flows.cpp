// labels: gui integration
// What the goods bill's actions do to the bill page against the stand-in: a new sales bill of
// 9 lines is shipped by a save; a delete the service refuses keeps the page, a good one calls
// the page's callback while the page is still open and then closes it; a copy of a posted
// shop order shows as a clean draft; a conversion through the 400-wide type page clears the
// customer of a sale become a purchase and the groups of one become a transfer; executing a sales
// order opens a new sale that imports the picked lines; "继续开单" starts the next bill with
// the partner, warehouse, salesperson, shop and business date of the last; the supplier's
// trade line opens the statement through the bill forms' pages; leaving the page
// empties its bill model, stops the unsaved-bill timer and drops the bodies' listeners.
#include "widget_test_main.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "forms/bill/bill_list_form.h"
#include "nav/bill_pages.h"
#include "nav/form_routes_list.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_controller.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "pages/bill/info/bill_action_bar.h"
#include "pages/bill/info/bill_footer_info.h"
#include "pages/bill/info/bill_head_widgets.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "pages/bill/info/bill_receipt_info.h"
#include "pages/bill/info/normal_money.h"
#include "pages/bill/section/expenses_info_page.h"
#include "pages/bill/page/bill_info_page.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "standin_goods_list_routes.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/pub_function.h"
#include "util/env.h"
#include "util/server_area.h"
#include "util/firm_format.h"
#include "util/state_notify.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/select_image.h"
#include "widgets/widget_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>
#include <cmath>
#include <cstdlib>

namespace tst_bill_page_flows {

using Json = nlohmann::ordered_json;
using BillPageActions::BarButton;
using BillPageActions::SheetEntry;

namespace {
template <class Page> Page *billFlowOpened()
{
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    return nullptr;
}

void billFlowCloseAll()
{
    for (int i = 0; i < 6 && !FormRoutes::windows().isEmpty(); ++i) {
        if (auto *page = billFlowOpened<BillInfoPage>())
            if (DialogRoute *route = DialogRoute::of(page))
                route->willPop = nullptr;
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

// The pages the bill page opens that these tests answer themselves: the statement, "调单"
// and the ship panel.
class FlowPages : public BillPages::Factory {
public:
    QList<StatementListData> statements;
    void openStatementDetail(StatementListData partner) override { statements << partner; }
    // "调单": two earlier lines of the partner.
    int imports = 0;
    QCoro::Task<std::optional<QList<BillImportData>>> openImportBill(BM *) override
    {
        ++imports;
        BillImportData earlier;
        earlier.id = 5151;
        earlier.typeId = BillType::Sale;
        const auto line = [](qint64 goods, const QString &name, qint64 spec, qint64 color, qint64 size) {
            BillImportDataRowDetail d;
            d.specId = spec;
            d.colorId = color;
            d.sizeId = size;
            d.orderQty = 3;
            d.price = 10;
            BillImportDataRow row;
            row.goodsId = goods;
            row.goodsName = name;
            row.orderQty = 3;
            row.detail = {d};
            return row;
        };
        earlier.row = {line(601, QStringLiteral("衬衫"), 61, 71, 81), line(602, QStringLiteral("螺丝"), 63, 0, 0)};
        co_return QList<BillImportData>{earlier};
    }
    // The ship panel, closed as the answer says.
    QList<int> sendLines;
    std::optional<int> sendAnswer;
    QCoro::Task<std::optional<int>> openBillSend(BM *bill) override
    {
        sendLines << int(bill->cartGoodsList.size());
        co_return sendAnswer;
    }
};
} // namespace

class TstBillPageFlows : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    static void addLine(BM *bill, qint64 goodsId, double qty, double price)
    {
        auto *l = new CartGoods(bill);
        l->id = goodsId;
        l->name = QStringLiteral("货品%1").arg(goodsId);
        l->whseId = 1;
        l->whseName = QStringLiteral("主仓");
        auto sku = std::make_shared<GoodsSku>(l);
        sku->idMap[SkuKey::spec] = goodsId * 10;
        sku->cartPrice = sku->price = price;
        sku->setQty(qty);
        l->itemList.append(sku);
        bill->cartGoodsList.append(l);
    }
    static void saleHead(BM *bill)
    {
        bill->typeId = BillType::Sale;
        TpData tp;
        tp.id = 7;
        tp.name = QStringLiteral("王五");
        bill->tp = tp;
        bill->warehouse.id = 1;
        bill->warehouse.name = QStringLiteral("主仓");
    }

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        standin::installAdminRoutes(server());
        standin::installBillMoneyRoutes(server());
        standin::installGoodsListRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installStaffRoutes(server());
        standin::installBillListRoutes(server());
        for (const char *file : {"bill_goods.json", "bill_stock_subject.json", "bill_info.json"})
            QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/") + QLatin1String(file)));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase()
    {
        DioUtils::outcomeHook = nullptr;
        billFlowCloseAll();
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init()
    {
        FirmData record;
        record.firmId = 1001;
        record.userId = 7;
        record.viewCostPrice = true;
        record.modifySalePrice = true;
        record.modifyBill = true;
        record.deleteBill = true;
        record.placeBill = true;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.typeName = QStringLiteral("销售单");
        sale.statusName = QStringLiteral("草稿,审核,发货");
        sale.showSend = true;
        Firm::billConfigList.insert(4, sale);
        firmFormat() = FirmFormat{};
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanup()
    {
        billFlowCloseAll();
        BillPages::installFactory(nullptr);
        m_dialogs.reset();
    }

    // Up to 9 lines a new bill is shipped by its save (status 2); the save result goes to the
    // page's callback.
    void sendNineLinesSaves()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        for (int i = 0; i < 9; ++i)
            addLine(bill.get(), 601, 1 + i, 10);
        bill->refreshTotal();
        BillBodyProvider body;
        BillFooterProvider footer;
        QList<EffectBillData> saved;
        BillActionBar withCallback(bill.get(), &body, &footer, {},
                                   [&saved](const EffectBillData &e) { saved << e; });
        QVERIFY(withCallback.button(BarButton::Send));
        m_dialogs->confirmAnswers = {true, true}; // nothing was paid: go on
        testenv::wait(withCallback.press(BarButton::Send));
        const QList<Json> attempts = standin::billInfoAttempts(server());
        QVERIFY2(!attempts.isEmpty(), qPrintable(m_dialogs->toasts.join(QLatin1Char('|')) + m_dialogs->confirms.join(QLatin1Char('|'))));
        const auto posts = server().requestsTo(QStringLiteral("bill/info"));
        QVERIFY(!posts.isEmpty());
        QCOMPARE(posts.last().json().value("status", Json()).get<qint64>(), 2);
        QCOMPARE(saved.size(), 1);
        QVERIFY(saved.first().id.has_value());
        QVERIFY(bill->isSaved);
    }

    // From 10 lines a new bill is shipped through the ship panel, which does the saving: the
    // bar saves nothing itself, and a panel closed without a save reports nothing.
    void sendTenLinesOpensShipPanel()
    {
        FlowPages pages;
        BillPages::installFactory(&pages);
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        for (int i = 0; i < 10; ++i)
            addLine(bill.get(), 601, 1 + i, 10);
        bill->refreshTotal();
        BillBodyProvider body;
        BillFooterProvider footer;
        QList<EffectBillData> saved;
        BillActionBar bar(bill.get(), &body, &footer, {}, [&saved](const EffectBillData &e) { saved << e; });
        QVERIFY(bar.button(BarButton::Send));
        testenv::wait(bar.press(BarButton::Send));
        QCOMPARE(pages.sendLines, QList<int>{10});
        QVERIFY(server().requestsTo(QStringLiteral("bill/info")).isEmpty());
        QVERIFY(saved.isEmpty());
    }

    // A refused delete keeps the page and the bill; a good one calls the deleted callback
    // while the page is still open, then the page closes.
    void deleteKeepsOrClosesThePage()
    {
        auto run = [&](qint64 id, bool expectClosed) {
            auto bill = std::make_shared<std::unique_ptr<BM>>(BM::newBill());
            BM *bm = bill->get();
            saleHead(bm);
            bm->id = id;
            bm->code = QStringLiteral("XS-%1").arg(id);
            addLine(bm, 601, 1, 10);
            auto *page = new BillNormalInfo(nullptr, nullptr, nullptr, bm);
            QPointer<BillNormalInfo> held(page);
            QList<bool> openWhenCalled;
            page->onDeleted = [&openWhenCalled, held] {
                DialogRoute *route = held ? DialogRoute::of(held) : nullptr;
                openWhenCalled << bool(route && !route->isClosed());
            };
            Routes::inst().to(page);
            QTRY_VERIFY(DialogRoute::of(page));
            BillActionBar *bar = page->actionBar();
            QVERIFY(bar->entries().contains(SheetEntry::Delete));
            auto sheet = bar->openSheet();
            QPushButton *entry = nullptr;
            auto findEntry = [&entry] {
                if (DialogRoute *r = DialogRoute::top())
                    for (QPushButton *b : r->findChildren<QPushButton *>(QStringLiteral("sheetEntry")))
                        if (b->property("entry").toInt() == int(SheetEntry::Delete))
                            entry = b;
                return entry != nullptr;
            };
            QTRY_VERIFY(findEntry());
            // A bold title over a grey subtitle.
            auto *title = entry->findChild<QLabel *>(QStringLiteral("entryTitle"));
            auto *subtitle = entry->findChild<QLabel *>(QStringLiteral("entrySubtitle"));
            QVERIFY(title && subtitle);
            QVERIFY(title->font().bold());
            QCOMPARE(subtitle->text(), QStringLiteral("删除草稿并返回"));
            m_dialogs->confirmAnswers << true;
            entry->click();
            testenv::wait(std::move(sheet));
            QTRY_COMPARE(server().requestsTo(QStringLiteral("bill/info")).size() > 0, true);
            if (expectClosed) {
                QTRY_COMPARE(openWhenCalled, QList<bool>{true});
                QTRY_VERIFY(!held || DialogRoute::of(held) == nullptr || DialogRoute::of(held)->isClosed());
            } else {
                QTest::qWait(50); // what must not come has had its time
                QVERIFY(openWhenCalled.isEmpty());
                QVERIFY(held);
                QVERIFY(!DialogRoute::of(held)->isClosed());
                QCOMPARE(bm->id, id);
                Routes::inst().back();
            }
            QTRY_VERIFY(!held);
        };
        run(7999, false); // not stored: the service refuses
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("单据不存在或已被删除")));
        server().clearRequests();
        run(7004, true); // the stored draft
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("单据删除成功！")));
    }

    // A copy of a posted, settled, printed shop order is a draft that shows none of that: no
    // code, no settle or shop-order part in its state, no print count, no action lines.
    void copiedBillIsACleanDraft()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        bill->id = 7001;
        bill->status = 2;
        bill->source = 2;
        bill->settle = 1;
        bill->printCount = 2;
        bill->code = QStringLiteral("XS-7001");
        bill->accountName = QStringLiteral("张三");
        bill->accountTime = QStringLiteral("2026-03-01 09:30:00");
        bill->sendName = QStringLiteral("李四");
        bill->sendTime = QStringLiteral("2026-03-01 15:00:00");
        addLine(bill.get(), 601, 2, 10);
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        BillNormalInfo page(&head, &body, &footer, bill.get());
        auto lines = [&page] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto *info = page.findChild<BillFooterInfo *>();
            return info ? info->lines() : QStringList();
        };
        QVERIFY(lines().filter(QStringLiteral("打印次数")).size() == 1);
        QVERIFY(lines().filter(QStringLiteral("人：")).size() == 3);
        m_dialogs->confirmAnswers << true;
        testenv::wait(page.actionBar()->runEntry(SheetEntry::Copy));
        QCOMPARE(bill->id, 0);
        QVERIFY(bill->code.isEmpty());
        // The column is built again a turn after the copy.
        QTRY_VERIFY(lines().filter(QStringLiteral("打印次数")).isEmpty());
        const QStringList after = lines();
        QVERIFY(!after.isEmpty());
        QVERIFY(after.filter(QStringLiteral("打印次数")).isEmpty());
        QCOMPARE(after.filter(QStringLiteral("人：")), QStringList{QStringLiteral("制单人：") + bill->makerName});
        QVERIFY(after.filter(QStringLiteral(" 时间：")).isEmpty());
        QVERIFY(!after.value(1).contains(QStringLiteral("已结算")));
        QVERIFY(!after.value(1).contains(QStringLiteral("商城订单")));
        QVERIFY(page.actionBar()->button(BarButton::Post));
    }

    // A copy of a sale made from a prepaid order owes the whole total and saves no advance and
    // no order link; an invoiced bill's copy is not invoiced, one that needs no invoice stays so.
    void copyLeavesTheOrderAdvanceBehind_data()
    {
        QTest::addColumn<std::optional<qint64>>("invoice");
        QTest::addColumn<Json>("sent");
        QTest::newRow("invoiced") << std::optional<qint64>(1) << Json();
        QTest::newRow("no invoice needed") << std::optional<qint64>(2) << Json(2);
    }
    void copyLeavesTheOrderAdvanceBehind()
    {
        QFETCH(std::optional<qint64>, invoice);
        QFETCH(Json, sent);
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        testenv::wait(bill->setInvoice(invoice)); // set while a draft: nothing is sent
        bill->id = 7001;
        bill->status = 2;
        bill->code = QStringLiteral("XS-7001");
        addLine(bill.get(), 601, 10, 10);
        bill->orderMoney = 30;
        bill->orderIdList = {4242};
        bill->refreshTotal();
        QCOMPARE(bill->billDebt(), 70.0);
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        BillNormalInfo page(&head, &body, &footer, bill.get());
        m_dialogs->confirmAnswers << true;
        testenv::wait(page.actionBar()->runEntry(SheetEntry::Copy));
        QCOMPARE(bill->billDebt(), 100.0);
        server().clearRequests();
        m_dialogs->confirmAnswers = {true, true};
        QVERIFY(page.actionBar()->button(BarButton::Draft));
        testenv::wait(page.actionBar()->press(BarButton::Draft));
        const auto posts = server().requestsTo(QStringLiteral("bill/info"));
        QVERIFY2(!posts.isEmpty(), qPrintable(m_dialogs->toasts.join(QLatin1Char('|'))));
        const Json saved = posts.last().json();
        QCOMPARE(saved.value("order_money", Json()), Json(0.0));
        QCOMPARE(saved.value("order_id_list", Json()), Json::array());
        QCOMPARE(saved.value("invoice", Json(-1)), sent);
    }

    // "改为草稿" through the bar: asked twice while the service is slow, it is sent once; the
    // page's saved callback runs and the page closes.
    void rollbackRunsOnceAndCloses()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        bill->id = 7001;
        bill->status = 1;
        bill->code = QStringLiteral("XS-7001");
        addLine(bill.get(), 601, 2, 10);
        auto *page = new BillNormalInfo(nullptr, nullptr, nullptr, bill.get());
        QPointer<BillNormalInfo> held(page);
        QList<EffectBillData> saved;
        page->onSaved = [&saved](const EffectBillData &e) { saved << e; };
        Routes::inst().to(page);
        QTRY_VERIFY(DialogRoute::of(page));
        BillActionBar *bar = page->actionBar();
        QVERIFY(bar && bar->button(BarButton::Rollback));
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("bill/rollback"), .times = 1,
                           .delayMs = 400});
        m_dialogs->confirmAnswers = {true, true, true, true};
        auto first = bar->press(BarButton::Rollback);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("bill/rollback")).size(), 1);
        auto second = bar->press(BarButton::Rollback);
        testenv::wait(std::move(first));
        testenv::wait(std::move(second));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/rollback")).size(), 1);
        QTRY_COMPARE(saved.size(), 1);
        QTRY_VERIFY(!held || DialogRoute::of(held) == nullptr || DialogRoute::of(held)->isClosed());
    }

    // Copy and convert turn the attachments into the new draft's own: one removed on the draft
    // and the draft saved, both stored files of the first bill are still there, and the draft
    // names objects of its own.
    void copyOwnsItsAttachments_data()
    {
        QTest::addColumn<bool>("convert");
        QTest::newRow("copy") << false;
        QTest::newRow("convert to a sales return") << true;
    }
    void copyOwnsItsAttachments()
    {
        QFETCH(bool, convert);
        standin::ObjectStore &cos = standin::objectStore(server());
        ServerArea::currArea().scheme = QStringLiteral("http"); // the stand-in's image host speaks plain HTTP
        const auto restore = qScopeGuard([] { ServerArea::currArea().scheme = QStringLiteral("https"); });
        const QStringList keys{QStringLiteral("attach/1001/k1.png"), QStringLiteral("attach/1001/k2.png")};
        for (const QString &k : keys)
            cos.put(k, QByteArray("stand-in picture ") + k.toLatin1());
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        bill->id = 7001;
        bill->status = 2;
        bill->code = QStringLiteral("XS-7001");
        addLine(bill.get(), 601, 2, 10);
        for (const QString &k : keys) {
            ImgData d;
            d.source = ImgSource::net;
            d.path = k;
            d.fileKey = k;
            bill->attachList << d;
        }
        bill->oldAttachList = bill->attachList;
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        BillNormalInfo page(&head, &body, &footer, bill.get());
        if (convert) {
            BillConfigData back;
            back.typeId = BillType::SaleReturn;
            back.typeName = QStringLiteral("销售退货单");
            Firm::billConfigList.insert(5, back);
            auto run = page.actionBar()->runEntry(SheetEntry::Convert);
            QPushButton *target = nullptr;
            QTRY_VERIFY(DialogRoute::top() &&
                        (target = DialogRoute::top()->findChild<QPushButton *>(QStringLiteral("mergeType_5"))));
            target->click();
            DialogRoute::top()->findChild<QPushButton *>(QStringLiteral("mergeConfirm"))->click();
            testenv::wait(std::move(run));
        } else {
            m_dialogs->confirmAnswers << true;
            testenv::wait(page.actionBar()->runEntry(SheetEntry::Copy));
        }
        QCOMPARE(bill->id, 0);
        QCOMPARE(bill->attachList.size(), 2);
        // The user removes the first attachment on the draft, through the picture list and its
        // question.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SelectImageList *images = nullptr;
        QTRY_VERIFY((images = page.findChild<SelectImageList *>(QStringLiteral("attachList"))));
        auto asked = images->askDelete(0);
        QAbstractButton *yes = nullptr;
        QTRY_VERIFY(DialogRoute::top() &&
                    (yes = DialogRoute::top()->findChild<QAbstractButton *>(QStringLiteral("confirmButton"))));
        yes->click();
        testenv::wait(std::move(asked));
        QVERIFY(bill->attachList[0].isRemoved());
        server().clearRequests();
        m_dialogs->confirmAnswers = {true, true};
        QVERIFY(page.actionBar()->button(BarButton::Draft));
        testenv::wait(page.actionBar()->press(BarButton::Draft));
        const auto posts = server().requestsTo(QStringLiteral("bill/info"));
        QVERIFY2(!posts.isEmpty(), qPrintable(m_dialogs->toasts.join(QLatin1Char('|'))));
        QTest::qWait(100); // a delete after the save would have come by now
        for (const QString &k : keys)
            QVERIFY2(cos.objects().contains(k), qPrintable(k));
        const Json attach = posts.last().json().value("attach_info", Json::array());
        QCOMPARE(int(attach.size()), 1);
        const QString own = QString::fromStdString(attach.at(0).get<std::string>());
        QVERIFY2(!keys.contains(own), qPrintable(own));
        QVERIFY(cos.objects().contains(own));
    }

    // Convert through the type page: a sale become a purchase loses its customer and keeps its
    // money lines; become a transfer it starts its groups anew.
    void convertThroughTheTypePage_data()
    {
        QTest::addColumn<qint64>("to");
        QTest::addColumn<bool>("keepsCash");
        QTest::newRow("4 to 1") << 1LL << true;
        QTest::newRow("4 to 7") << 7LL << false;
    }
    void convertThroughTheTypePage()
    {
        QFETCH(qint64, to);
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        bill->id = 7001;
        bill->status = 1;
        bill->code = QStringLiteral("XS-7001");
        addLine(bill.get(), 601, 2, 10);
        auto cash = std::make_shared<SubjectItem>();
        cash->name = QStringLiteral("现金");
        cash->code = QStringLiteral("1001");
        bill->cash.itemList << cash;
        bill->cash.setMoney(0, 20);
        BillNormalInfo page(nullptr, nullptr, nullptr, bill.get());
        auto run = page.actionBar()->runEntry(SheetEntry::Convert);
        QPushButton *target = nullptr;
        QTRY_VERIFY(DialogRoute::top() &&
                    (target = DialogRoute::top()->findChild<QPushButton *>(QStringLiteral("mergeType_%1").arg(to))));
        QCOMPARE(DialogRoute::top()->contentRect().width(), 400);
        target->click();
        DialogRoute::top()->findChild<QPushButton *>(QStringLiteral("mergeConfirm"))->click();
        testenv::wait(std::move(run));
        QCOMPARE(bill->typeId, BillType{to});
        QCOMPARE(bill->id, 0);
        QCOMPARE(bill->status, 0);
        QVERIFY(!bill->tp.id);
        QTEST(!bill->cash.itemList.isEmpty(), "keepsCash");
        QCOMPARE(bill->cartGoodsList.size(), 1);
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("单据已经转换成功！")));
    }

    // Executing a sales order through the application's own pages: "执行" opens the import page
    // on this order, its card ticked and "生成" take what is outstanding into a new sale of the
    // order's customer, warehouse and shop.
    void executeOrderImportsIntoANewSale()
    {
        auto &stored = server().store().collection(QStringLiteral("bill_info")).rows;
        stored << Json{{"id", 4242}, {"type_id", 6}, {"code", "XD-4242"}, {"tp_id", 7}, {"status", 1}, {"cash_money", 0.0},
                       {"rows", {{{"id", 1}, {"goods_id", 601}, {"goods_name", "衬衫"}, {"goods_code", "T601"},
                                  {"goods_unit_name", "件"}, {"qty", 5.0}, {"cart_total", 50.0},
                                  {"details", {{{"spec_id", 61}, {"spec_name", "件"}, {"color_id", 71}, {"size_id", 81},
                                                {"unit_rate", 1.0}, {"qty", 5.0}, {"arrive_qty", 3.0}, {"price", 10.0}}}}}}}};
        const auto unstore = qScopeGuard([&stored] { stored.removeIf([](const Json &b) { return b.value("id", 0) == 4242; }); });
        std::unique_ptr<BM> order(BM::newBill());
        saleHead(order.get());
        order->typeId = BillType::SaleOrder;
        order->id = 4242;
        order->status = 1;
        order->shopId = 2;
        order->shopName = QStringLiteral("分店2");
        addLine(order.get(), 601, 5, 10);
        auto *page = new BillNormalInfo(nullptr, nullptr, nullptr, order.get());
        QPointer<BillNormalInfo> held(page);
        Routes::inst().to(page);
        QTRY_VERIFY(DialogRoute::of(page));
        QVERIFY(page->actionBar()->button(BarButton::Execute));
        auto pressed = page->actionBar()->press(BarButton::Execute);
        ImportBillPage *import = nullptr;
        QTRY_VERIFY((import = billFlowOpened<ImportBillPage>()));
        QTRY_VERIFY(!import->model().loading && import->model().list.size() == 1);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/rebuy/import")).last().queryValue(QStringLiteral("bill_id")),
                 std::optional<QString>(QStringLiteral("4242")));
        auto *card = import->findChild<QWidget *>(QStringLiteral("billCard_0"));
        QVERIFY(card);
        QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("billToggle")), Qt::LeftButton);
        QTRY_COMPARE(import->model().list.first().row.first().detail.first().orderQty, 2.0);
        auto *generate = import->findChild<QPushButton *>(QStringLiteral("saveButton"));
        QCOMPARE(generate->text(), QStringLiteral("生成"));
        QTest::mouseClick(generate, Qt::LeftButton);
        testenv::wait(std::move(pressed));
        BillInfoPage *sale = nullptr;
        QTRY_VERIFY((sale = billFlowOpened<BillInfoPage>()));
        BM *bm = sale->controller()->bm;
        QTRY_VERIFY(sale->controller()->loaded());
        QCOMPARE(bm->typeId, BillType::Sale);
        QCOMPARE(bm->id, 0);
        QCOMPARE(bm->tp.id, std::optional<qint64>(7));
        QCOMPARE(bm->warehouse.id, std::optional<qint64>(1));
        QCOMPARE(bm->shopId, std::optional<qint64>(2));
        QTRY_COMPARE(bm->cartGoodsList.size(), 1);
        QCOMPARE(bm->cartGoodsList.first()->id, 601);
        QCOMPARE(bm->cartGoodsList.first()->qty, 2.0); // 5 ordered, 3 already delivered
        QVERIFY(bm->orderIdList.contains(4242));
        QTRY_VERIFY(!held); // the order's page went
    }

    // "执行" with the application's own pages opens the import page on this order, limited to
    // its lines; left without a choice, the order's page stays.
    void executeOpensTheImportPageOfTheOrder()
    {
        std::unique_ptr<BM> order(BM::newBill());
        saleHead(order.get());
        order->typeId = BillType::SaleOrder;
        order->id = 4242;
        order->status = 1;
        addLine(order.get(), 601, 5, 10);
        auto *page = new BillNormalInfo(nullptr, nullptr, nullptr, order.get());
        QPointer<BillNormalInfo> held(page);
        Routes::inst().to(page);
        QTRY_VERIFY(DialogRoute::of(page));
        auto pressed = page->actionBar()->press(BarButton::Execute);
        ImportBillPage *import = nullptr;
        QTRY_VERIFY((import = billFlowOpened<ImportBillPage>()));
        QCOMPARE(import->model().bill, order.get());
        QVERIFY(import->model().generate);
        QVERIFY(!billFlowOpened<PlaceholderForm>());
        Routes::inst().back();
        testenv::wait(std::move(pressed));
        QVERIFY(held);
        QVERIFY(!billFlowOpened<BillInfoPage>());
    }

    // The supplier's trade line opens the partner's statement through the bill forms' pages.
    void historyOpensTheStatement()
    {
        FlowPages pages;
        BillPages::installFactory(&pages);
        BillConfigData purchase;
        purchase.typeId = BillType::Purchase;
        purchase.showDebt = true;
        Firm::billConfigList.insert(1, purchase);
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Purchase;
        TpData tp;
        tp.id = 8;
        tp.name = QStringLiteral("供货商甲");
        tp.type = 0;
        bill->tp = tp;
        bill->tpAccount = AcntTotalData{};
        BillHeadProvider head;
        BillHeadSupplier supplier(&head, bill.get());
        auto *history = supplier.findChild<QLabel *>(QStringLiteral("history"));
        QVERIFY(history);
        QTest::mouseClick(history, Qt::LeftButton);
        QCOMPARE(pages.statements.size(), 1);
        QCOMPARE(pages.statements.first().id, std::optional<qint64>(8));
        QCOMPARE(pages.statements.first().name, std::optional<QString>(QStringLiteral("供货商甲")));
    }

    // "调单" in the supplier head: the imported lines show at once, with the money block, the
    // footer and the save buttons of a bill that now has lines.
    void rebuyShowsTheImportedLines_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("partner");
        QTest::newRow("purchase, supplier head") << 1LL << 8LL;
        QTest::newRow("sale, customer head") << 4LL << 7LL;
    }
    void rebuyShowsTheImportedLines()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, partner);
        FlowPages pages;
        BillPages::installFactory(&pages);
        BillConfigData config;
        config.typeId = BillType{type};
        config.typeName = type == 1 ? QStringLiteral("进货单") : QStringLiteral("销售单");
        Firm::billConfigList.insert(type, config);
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        bill->typeId = BillType{type};
        bill->tp.id = partner;
        bill->tp.type = type == 1 ? 0 : 1;
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        int footerChanges = 0;
        connect(&footer, &BillChangeNotifier::changed, this, [&footerChanges] { ++footerChanges; });
        BillNormalInfo page(&head, &body, &footer, bill.get());
        page.resize(500, 900);
        page.show();
        QVERIFY(!page.actionBar() || !page.actionBar()->button(BarButton::Draft));
        auto *rebuy = page.findChild<RebuyButton *>();
        QVERIFY(rebuy);
        auto *press = rebuy->findChild<QPushButton *>();
        QVERIFY(press && press->isVisible());
        press->click();
        QTRY_COMPARE(bill->cartGoodsList.size(), 2);
        QCOMPARE(pages.imports, 1);
        if (type == 1) // a new purchase without lines showed no bar at all
            QTRY_VERIFY(page.actionBar() && page.actionBar()->button(BarButton::Draft));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (type == 1)
            QTRY_COMPARE(page.findChildren<BillGoodsCard *>().size(), 2);
        QVERIFY(footerChanges > 0);
        QVERIFY(bill->sumTotal > 0);
    }

    // "调单" pressed again while its lines are still coming in is refused, also on a button the
    // head drew again meanwhile: the lines come in once, and the button takes presses afterwards.
    void rebuyPressedAgainDuringTheImport_data() { rebuyShowsTheImportedLines_data(); }
    void rebuyPressedAgainDuringTheImport()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, partner);
        FlowPages pages;
        BillPages::installFactory(&pages);
        BillConfigData config;
        config.typeId = BillType{type};
        config.typeName = type == 1 ? QStringLiteral("进货单") : QStringLiteral("销售单");
        Firm::billConfigList.insert(type, config);
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        bill->typeId = BillType{type};
        bill->tp.id = partner;
        bill->tp.type = type == 1 ? 0 : 1;
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        BillNormalInfo page(&head, &body, &footer, bill.get());
        page.resize(500, 900);
        page.show();
        const auto rebuyPress = [&page]() -> QPushButton * {
            for (RebuyButton *r : page.findChildren<RebuyButton *>())
                if (auto *b = r->findChild<QPushButton *>(); b && b->isVisible())
                    return b;
            return nullptr;
        };
        QTRY_VERIFY(rebuyPress());
        const qsizetype asked = server().requestsTo(QStringLiteral("bill/goods/info")).size();
        // The first goods of the import is held until the second press is made.
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("bill/goods/info"), .times = 1});
        QTest::mouseClick(rebuyPress(), Qt::LeftButton);
        QTRY_VERIFY(server().requestsTo(QStringLiteral("bill/goods/info")).size() > asked);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPushButton *again = rebuyPress();
        QVERIFY(again);
        QTest::mouseClick(again, Qt::LeftButton);
        QCOMPARE(pages.imports, 1);
        QVERIFY(!again->isEnabled());
        server().releaseStalled();
        QTRY_COMPARE(bill->cartGoodsList.size(), 2);
        QTRY_VERIFY(rebuyPress() && rebuyPress()->isEnabled());
        QCOMPARE(pages.imports, 1);
        double qty = 0;
        for (CartGoods *line : std::as_const(bill->cartGoodsList))
            for (const auto &sku : std::as_const(line->itemList))
                qty += sku->qty();
        QCOMPARE(qty, 6.0);
    }

    // A quantity typed on one card redraws that card, the goods summary and the money block;
    // the other cards stay as they are and the body is not built again.
    void lineEditRedrawsItsCardAndTotals()
    {
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        Firm::billConfigList.insert(4, sale);
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        addLine(bill.get(), 601, 2, 10);
        addLine(bill.get(), 602, 1, 5);
        bill->refreshTotal();
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        int bodyChanges = 0;
        connect(&body, &BillChangeNotifier::changed, this, [&bodyChanges] { ++bodyChanges; });
        BillNormalInfo page(&head, &body, &footer, bill.get());
        page.resize(500, 900);
        page.show();
        const auto cardOf = [&page](qint64 goods) -> BillGoodsCard * {
            for (BillGoodsCard *c : page.findChildren<BillGoodsCard *>())
                if (c->isVisible() && c->line() && c->line()->id == goods)
                    return c;
            return nullptr;
        };
        QTRY_VERIFY(cardOf(601) && cardOf(602));
        QPointer<BillGoodsCard> edited = cardOf(601);
        QPointer<BillGoodsCard> other = cardOf(602);
        auto *qty = edited->findChild<QLabel *>(QStringLiteral("qtyText"));
        QVERIFY(qty);
        m_dialogs->inputAnswers << QStringLiteral("5");
        QTest::mouseClick(qty, Qt::LeftButton);
        QTRY_COMPARE(bill->cartGoodsList.first()->qty, 5.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bill->sumTotal, 55.0);
        QVERIFY(!edited); // the edited card is drawn again
        QVERIFY(other && other->isVisible()); // the other card stays
        QCOMPARE(bodyChanges, 0);
        BillGoodsCard *again = nullptr;
        QTRY_VERIFY((again = cardOf(601))); // shown once the layout has it
        QVERIFY(again->findChild<QLabel *>(QStringLiteral("qtyText"))->text().contains(QStringLiteral("5")));
        QLabel *total = nullptr;
        for (QLabel *l : page.findChildren<QLabel *>(QStringLiteral("goodsTotal")))
            if (l->isVisible())
                total = l;
        QVERIFY(total);
        QVERIFY2(total->text().contains(QStringLiteral("55")), qPrintable(total->text()));
    }

    // The head card's widths: warehouse, salesperson and date 4 : 3 : 3 on a sale, 7 : 6 : 6 on
    // a purchase; a stock bill sets its salesperson and date 10 in from its warehouse.
    void headCardWidths_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<double>("ratio"); // warehouse to salesperson; 0: the stock row's gap
        QTest::newRow("sale") << 4LL << 4.0 / 3.0;
        QTest::newRow("purchase") << 1LL << 7.0 / 6.0;
        QTest::newRow("stock") << 8LL << 0.0;
    }
    void headCardWidths()
    {
        QFETCH(qint64, type);
        QFETCH(double, ratio);
        BillConfigData config;
        config.typeId = BillType{type};
        Firm::billConfigList.insert(type, config);
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        bill->typeId = BillType{type};
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        BillNormalInfo page(&head, &body, &footer, bill.get());
        page.resize(1000, 900);
        page.show();
        auto *card = page.findChild<QWidget *>(QStringLiteral("headCard"));
        QVERIFY(card);
        auto *warehouse = card->findChild<BillHeadWarehouse *>();
        auto *owner = card->findChild<BillHeadOwner *>();
        auto *date = card->findChild<BillHeadDate *>();
        QVERIFY(warehouse && owner && date);
        QTRY_VERIFY(owner->width() > 0 && owner->isVisible());
        if (ratio > 0) {
            const double shown = double(warehouse->width()) / owner->width();
            QVERIFY2(std::abs(shown - ratio) < 0.05, qPrintable(QString::number(shown)));
            QVERIFY(std::abs(owner->width() - date->width()) <= 2);
        } else {
            QCOMPARE(owner->mapTo(card, QPoint()).x() - warehouse->mapTo(card, QPoint()).x(), 10);
            QVERIFY(std::abs(owner->width() - date->width()) <= 2);
        }
    }

    // The fees row of a draft sale: fees typed on the fee page with the partner bearing them,
    // confirmed; the money block shows the fees and the lower deal amount at once.
    void feePageConfirmUpdatesTheMoneyBlock()
    {
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.showExpenses = true;
        Firm::billConfigList.insert(4, sale);
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        addLine(bill.get(), 601, 2, 50);
        bill->refreshTotal();
        QCOMPARE(bill->finalTotal, 100.0);
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        BillNormalInfo page(&head, &body, &footer, bill.get());
        page.resize(600, 900);
        page.show();
        auto *money = page.findChild<NormalMoney *>();
        QVERIFY(money && money->expensesRow());
        QTRY_VERIFY(money->expensesRow()->isVisible());
        QTest::mouseClick(money->expensesRow(), Qt::LeftButton);
        ExpensesInfoPage *fees = nullptr;
        QTRY_VERIFY((fees = billFlowOpened<ExpensesInfoPage>()));
        QTRY_VERIFY(fees->isLoaded());
        QVERIFY(fees->findChild<QWidget *>(QStringLiteral("payerMenu")));
        QLineEdit *amount = fees->amountField(0, 0);
        QVERIFY(amount);
        amount->setFocus();
        QTest::keyClicks(amount, QStringLiteral("30"));
        fees->select(0, 0);
        fees->setPayer(1); // "对方垫付": the customer bears it
        auto *confirm = fees->findChild<QPushButton *>(QStringLiteral("confirmButton"));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_VERIFY(!billFlowOpened<ExpensesInfoPage>());
        QTRY_COMPARE(bill->expenses.sumMoney, 30.0); // once the money block has the answer
        QCOMPARE(bill->finalTotal, 70.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY((money = page.findChild<NormalMoney *>()) &&
                    money->expensesRow()->findChild<QLabel *>(QStringLiteral("amount"))->text() == QStringLiteral("30.00"));
        auto *deal = money->findChild<QLabel *>(QStringLiteral("finalTotal"));
        QVERIFY(deal);
        QVERIFY2(deal->text().contains(QLatin1Char('>') + roundToTotal(70.0) + QLatin1Char('<')), qPrintable(deal->text()));
    }

    // "继续开单" after a save keeps what the next bill of the same run shares, and none of the
    // last bill's order link or invoice state.
    void continueKeepsTheHead()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        bill->owner.id = 31;
        bill->owner.name = QStringLiteral("张三");
        bill->shopId = 2;
        bill->shopName = QStringLiteral("分店2");
        const QDateTime day(QDate(2026, 3, 14), QTime(10, 0));
        bill->date = day;
        addLine(bill.get(), 601, 2, 10);
        testenv::wait(bill->setInvoice(1));
        bill->orderIdList = {4242}; // the sale was made by executing an order
        bill->isSaved = true;
        bill->effectBill.id = 9001;
        bill->effectBill.typeId = BillType::Sale;
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        BillOkButtonList panel(bill.get(), &head, &body, &footer);
        QVERIFY(panel.button(BillPageActions::OkButton::Continue));
        testenv::wait(panel.continueBill());
        QCOMPARE(bill->typeId, BillType::Sale);
        QCOMPARE(bill->id, 0);
        QVERIFY(!bill->isSaved);
        QVERIFY(bill->cartGoodsList.isEmpty());
        QCOMPARE(bill->tp.id, std::optional<qint64>(7));
        QCOMPARE(bill->warehouse.id, std::optional<qint64>(1));
        QCOMPARE(bill->owner.id, std::optional<qint64>(31));
        QCOMPARE(bill->shopId, std::optional<qint64>(2));
        QCOMPARE(bill->shopName, QStringLiteral("分店2"));
        QCOMPARE(bill->date, day);
        QCOMPARE(bill->invoice(), std::nullopt);
        // The next, unrelated bill is saved without the order.
        addLine(bill.get(), 601, 1, 10);
        bill->refreshTotal();
        BillActionBar bar(bill.get(), &body, &footer, {}, {});
        server().clearRequests();
        m_dialogs->confirmAnswers = {true, true};
        QVERIFY(bar.button(BarButton::Draft));
        testenv::wait(bar.press(BarButton::Draft));
        const auto posts = server().requestsTo(QStringLiteral("bill/info"));
        QVERIFY2(!posts.isEmpty(), qPrintable(m_dialogs->toasts.join(QLatin1Char('|'))));
        QCOMPARE(posts.last().json().value("order_id_list", Json()), Json::array());
    }

    // "进入单据中心" after a save on the desktop closes the bill's window and opens the bill
    // centre as a tab.
    void billCentreOpensAsATabOnTheDesktop()
    {
        const bool wasDesktop = ENV::isDesktop;
        ENV::isDesktop = true;
        FormTabController tabs;
        FormRoutes::installTabController(&tabs);
        ModuleData centre;
        centre.id = 607;
        centre.name = QStringLiteral("单据中心");
        centre.formNames = QStringLiteral("BillListForm");
        centre.power = true;
        Firm::moduleList.insert(607, centre);
        Routes::routesList = FormRouteList::pageRoutes();
        const auto restore = qScopeGuard([wasDesktop] {
            FormRoutes::installTabController(nullptr);
            ENV::isDesktop = wasDesktop;
        });
        std::unique_ptr<BM> bill(BM::newBill());
        saleHead(bill.get());
        bill->isSaved = true;
        bill->effectBill.id = 9001;
        bill->effectBill.typeId = BillType::Sale;
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        auto *panel = new BillOkButtonList(bill.get(), &head, &body, &footer);
        QPointer<BillOkButtonList> held(panel);
        Routes::inst().to(panel);
        QTRY_VERIFY(DialogRoute::of(panel));
        QAbstractButton *centreButton = panel->button(BillPageActions::OkButton::BillCentre);
        QVERIFY(centreButton);
        QCOMPARE(centreButton->text(), QStringLiteral("进入单据中心"));
        centreButton->click();
        QTRY_COMPARE(tabs.count(), 1);
        QVERIFY(qobject_cast<BillListForm *>(tabs.selectedContent()));
        QCOMPARE(tabs.tabs().first().text, QStringLiteral("单据中心"));
        QTRY_VERIFY(!held); // the bill's window went
    }

    // Leaving a page that was filling a new bill: the model is empty, the timer stopped and
    // no later tick writes the cache; the same model and notifiers served the page throughout.
    void disposalEmptiesTheBillAndStopsTheTimer()
    {
        const int interval = BillPageController::lostCacheIntervalMs;
        BillPageController::lostCacheIntervalMs = 30;
        auto restore = qScopeGuard([interval] { BillPageController::lostCacheIntervalMs = interval; });
        BillPageController ctrl(BillPageArgs{BillType::Sale});
        BM *bm = ctrl.bm;
        BillBodyProvider *body = ctrl.body;
        testenv::wait(ctrl.loadData(std::nullopt, BillType::Sale));
        QVERIFY(ctrl.lostTimerActive());
        QCOMPARE(ctrl.bm, bm);
        QCOMPARE(ctrl.body, body);
        saleHead(bm);
        addLine(bm, 601, 2, 10);
        bm->refreshTotal();
        QTRY_VERIFY(!bm->lostCache.empty());
        ctrl.dispose();
        QVERIFY(!ctrl.lostTimerActive());
        QVERIFY(bm->cartGoodsList.isEmpty());
        QVERIFY(!bm->tp.id);
        QVERIFY(bm->cash.itemList.isEmpty());
        QVERIFY(bm->attachList.isEmpty());
        bm->lostCache = Json::object();
        QTest::qWait(100); // a write that must not come has had its time
        QVERIFY(bm->lostCache.empty());
        ctrl.dispose(); // once only
    }

    // A page closed while its customer field has the focus goes without touching its gone
    // model; the receipt body's write-off list stops listening when it goes.
    void pageAndReceiptBodyRelease()
    {
        Routes::inst().to(BillInfoPage::fromRoute(Json{{"typeId", 4}}));
        BillInfoPage *page = nullptr;
        QTRY_VERIFY((page = billFlowOpened<BillInfoPage>()));
        QTRY_VERIFY(page->controller()->loaded());
        QPointer<BM> bm(page->controller()->bm);
        if (auto *name = page->findChild<QLineEdit *>())
            name->setFocus();
        billFlowCloseAll();
        QTRY_VERIFY(!bm);

        const int before = StateNotify::inst().listenerCount(QStringLiteral("refreshWriteOffBill"));
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Receipt;
        auto receipt = std::make_unique<BillReceiptInfo>(nullptr, nullptr, nullptr, bill.get());
        QVERIFY(receipt->findChild<BillCashList *>());
        QCOMPARE(StateNotify::inst().listenerCount(QStringLiteral("refreshWriteOffBill")), before + 1);
        receipt.reset();
        QCOMPARE(StateNotify::inst().listenerCount(QStringLiteral("refreshWriteOffBill")), before);
        StateNotify::inst().publish(QStringLiteral("refreshWriteOffBill"));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillPageFlows)

#include "tst_bill_page_flows.moc"

} // namespace tst_bill_page_flows
