// labels: gui integration
// The goods bill's action bar and result panel and the receipt body on screen, against the
// stand-in: a force completion ends in the result panel without a view button; a copy turns a
// posted bill into a clean draft with the save buttons; a declined question changes nothing;
// a receipt draft offers print, share and the two saves, and its share only tells.
#include "widget_test_main.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "pages/bill/info/bill_action_bar.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "pages/bill/info/bill_receipt_info.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_fixture.h"
#include "standin_partner_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "widgets/widget_fixture.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <cstdlib>

namespace tst_bill_page_actions_ui {

using BillPageActions::BarButton;
using BillPageActions::SheetEntry;

class TstBillPageActionsUi : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;
    std::unique_ptr<BillHeadProvider> m_head;
    std::unique_ptr<BillBodyProvider> m_body;
    std::unique_ptr<BillFooterProvider> m_footer;

    standin::Server &server() { return m_standin->server(); }
    void addLine(double endQty)
    {
        auto *l = new CartGoods(m_bill.get());
        l->id = 601;
        l->name = QStringLiteral("茶杯");
        auto sku = std::make_shared<GoodsSku>(l);
        sku->idMap[SkuKey::spec] = 1;
        sku->cartPrice = 5;
        sku->setQty(2);
        sku->endQty = endQty;
        l->itemList.append(sku);
        m_bill->cartGoodsList.append(l);
    }
    void postedOrder()
    {
        m_bill->typeId = BillType::SaleOrder;
        m_bill->id = 4242;
        m_bill->status = 1;
        m_bill->source = 1;
        m_bill->settle = 1;
        m_bill->printCount = 2;
        m_bill->code = QStringLiteral("XD-0042");
        m_bill->accountName = QStringLiteral("张三");
        TpData tp;
        tp.id = 7;
        tp.name = QStringLiteral("五金店");
        m_bill->tp = tp;
        addLine(1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installPartnerRoutes(server());
        standin::installBillMoneyRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installBillGoodsRoutes(server());
    }
    void cleanupTestCase()
    {
        m_bill.reset();
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init()
    {
        FirmData record;
        record.firmId = 1001;
        record.viewCostPrice = true;
        record.modifySalePrice = true;
        Firm::signIn(record);
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_head = std::make_unique<BillHeadProvider>();
        m_body = std::make_unique<BillBodyProvider>();
        m_footer = std::make_unique<BillFooterProvider>();
    }
    void cleanup()
    {
        m_dialogs.reset();
        m_bill.reset();
    }

    void forceEndShowsResultPanel()
    {
        postedOrder();
        BillNormalInfo page(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
        BillActionBar *bar = page.actionBar();
        QVERIFY(bar->entries().contains(SheetEntry::ForceEnd));
        QVERIFY(bar->button(BarButton::Execute));
        m_dialogs->confirmAnswers << true;
        testenv::wait(bar->runEntry(SheetEntry::ForceEnd));
        QCOMPARE(m_dialogs->confirmRequests.size(), 1);
        QVERIFY(!m_dialogs->confirmRequests.first().defOk);
        const auto sent = server().requestsTo(QStringLiteral("bill/force_end"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json()["bill_id_list"], nlohmann::ordered_json::array({4242}));
        QVERIFY(m_bill->isSaved);
        QCOMPARE(m_bill->id, 0);
        BillOkButtonList *panel = nullptr; // the column is built again a turn later
        QTRY_VERIFY((panel = page.findChild<BillOkButtonList *>()));
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("resultTips"))->text(), QStringLiteral("订单已强制完成"));
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("resultCode"))->text(), QStringLiteral("XD-0042"));
        // Opened from the list, never saved here: nothing to view.
        QVERIFY(!panel->button(BillPageActions::OkButton::View));
        QVERIFY(panel->button(BillPageActions::OkButton::Continue));
        QVERIFY(bar->isHidden());
    }

    void copyAndDecline()
    {
        postedOrder();
        BillNormalInfo page(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
        BillActionBar *bar = page.actionBar();
        // Declined: nothing changes.
        testenv::wait(bar->runEntry(SheetEntry::Copy));
        QCOMPARE(m_bill->id, 4242);
        QCOMPARE(m_bill->code, QStringLiteral("XD-0042"));
        m_dialogs->confirmAnswers << true;
        testenv::wait(bar->runEntry(SheetEntry::Copy));
        QCOMPARE(m_bill->id, 0);
        QCOMPARE(m_bill->status, 0);
        QVERIFY(m_bill->code.isEmpty());
        QCOMPARE(m_bill->settle, 0);
        QCOMPARE(m_bill->printCount, 0);
        QVERIFY(m_bill->accountName.isEmpty());
        QCOMPARE(m_bill->cartGoodsList.first()->itemList.first()->endQty, 0.0);
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("已复制成功！")));
        QVERIFY(bar->button(BarButton::Draft));
        QVERIFY(bar->button(BarButton::Post));
        QVERIFY(!bar->button(BarButton::Rollback));
        QVERIFY(!bar->entries().contains(SheetEntry::Copy));
    }

    void receiptDraftButtons()
    {
        m_bill->typeId = BillType::Receipt;
        BillReceiptInfo body(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
        using B = BillPageActions::ReceiptButton;
        QVERIFY(!body.button(B::Delete));
        QVERIFY(!body.button(B::Rollback));
        QVERIFY(body.button(B::Print) && body.button(B::Share) && body.button(B::Draft) && body.button(B::Post));
        QVERIFY(body.findChild<BillHeadCustomer *>());
        testenv::wait(body.press(B::Share));
        QCOMPARE(m_dialogs->tips.size(), 1);
        QVERIFY(m_dialogs->tips.first().startsWith(QStringLiteral("此单据类型不支持微信小程序分享。")));
        // A posted payment: roll back, print, share; the supplier head.
        m_bill->typeId = BillType::Payment;
        m_bill->id = 9;
        m_bill->status = 1;
        BillReceiptInfo posted(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
        QVERIFY(posted.button(B::Rollback));
        QVERIFY(!posted.button(B::Draft) && !posted.button(B::Post) && !posted.button(B::Delete));
        QVERIFY(posted.findChild<BillHeadSupplier *>());
        // A declined roll back sends nothing.
        testenv::wait(posted.press(B::Rollback));
        QVERIFY(server().requestsTo(QStringLiteral("bill/rollback")).isEmpty());
        QCOMPARE(m_bill->status, 1);
    }

    // The receipt bar as drawn: the draft action on a light green, the post action on the deep
    // primary colour, "改为草稿" outlined.
    void receiptBarColours()
    {
        using B = BillPageActions::ReceiptButton;
        const auto near = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
                   std::abs(a.blue() - b.blue()) <= 12;
        };
        const auto background = [](QPushButton *b) {
            const QImage shot = b->grab().toImage();
            return shot.pixelColor(6, shot.height() / 2);
        };
        m_bill->typeId = BillType::Receipt;
        BillReceiptInfo draft(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
        draft.resize(600, 800);
        draft.show();
        QPushButton *save = draft.button(B::Draft);
        QPushButton *post = draft.button(B::Post);
        QVERIFY(save && post);
        QTRY_VERIFY(save->isVisible());
        const QColor green = background(save);
        QVERIFY2(green.green() > green.red() + 20 && green.green() > green.blue() + 20, qPrintable(green.name()));
        QVERIFY(!save->font().bold());
        QVERIFY2(near(background(post), WidgetTheme::deepPrimary()), qPrintable(background(post).name()));
        QVERIFY(post->font().bold());
        m_bill->typeId = BillType::Payment;
        m_bill->id = 9;
        m_bill->status = 1;
        BillReceiptInfo posted(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
        posted.resize(600, 800);
        posted.show();
        QPushButton *rollback = posted.button(B::Rollback);
        QVERIFY(rollback);
        QTRY_VERIFY(rollback->isVisible());
        const QImage shot = rollback->grab().toImage();
        QVERIFY2(near(shot.pixelColor(0, shot.height() / 2), WidgetTheme::outline()),
                 qPrintable(shot.pixelColor(0, shot.height() / 2).name()));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillPageActionsUi)

#include "tst_bill_page_actions_ui.moc"

} // namespace tst_bill_page_actions_ui
