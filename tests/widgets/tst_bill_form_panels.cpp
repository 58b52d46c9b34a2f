// labels: gui integration
// The head pickers and the shipping and invoice panels of the bill forms against the stand-in:
// what a bill's status lets the user change, the labels, the invoice sent only for a saved
// bill's change, the address flows with a scripted sheet, and the tracking number.
#include "nav/bill_pages.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/common/bill_shipping_widgets.h"
#include "model/bill/bill_form_rules.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "widgets/dialog/dialog_route.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_partner_routes.h"
#include "standin_query.h"
#include "standin_tp_routes.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/env.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/combo_selector.h"
#include "widgets/widget_fixture.h"

#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_bill_form_panels {
using Json = nlohmann::ordered_json;

// Records the address pages asked for and answers them from a script.
class ScriptedPages : public BillPages::Factory {
public:
    QStringList calls;
    QList<std::optional<InfoAddressResult>> answers;
    QCoro::Task<std::optional<InfoAddressResult>> openAddress(std::optional<qint64> customerId, bool asDefault,
                                                              std::optional<CustomerAddressData> record) override
    {
        calls << QStringLiteral("address %1 %2 %3")
                     .arg(customerId.value_or(0))
                     .arg(asDefault ? QStringLiteral("default") : QStringLiteral("plain"))
                     .arg(record ? QStringLiteral("edit") : QStringLiteral("new"));
        co_return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
    QCoro::Task<void> openCourierInfo(LogisticsData) override
    {
        calls << QStringLiteral("courier");
        co_return;
    }
    std::optional<WhseData> warehouse; // what the new-warehouse page saves
    QCoro::Task<std::optional<WhseData>> openWarehouseInfo() override
    {
        calls << QStringLiteral("warehouse");
        std::optional<WhseData> saved = warehouse;
        co_return saved;
    }
};

QStringList labelsOf(QWidget *w)
{
    QStringList out;
    for (QLabel *l : w->findChildren<QLabel *>())
        out << l->text();
    return out;
}

class TstBillFormPanels : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame; // the window the invoice dialog opens over
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;
    std::unique_ptr<BillHeadProvider> m_head;
    tst_bill_form_panels::ScriptedPages m_pages;
    CustomerAddressWidget::Sheet m_realSheet;

    standin::Server &server() { return m_standin->server(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        standin::installAdminRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installStaffRoutes(server());
        standin::installTpRoutes(server());
        standin::installPartnerRoutes(server());
        BillPages::installFactory(&m_pages);
        m_realSheet = CustomerAddressWidget::sheet;
    }
    void cleanupTestCase()
    {
        CustomerAddressWidget::sheet = m_realSheet;
        BillPages::installFactory(nullptr);
        m_bill.reset();
        Firm::reset();
        ENV::isDesktop = false;
        m_standin.reset();
        m_frame.reset();
    }
    void init()
    {
        FirmData record;
        record.firmId = 1001;
        record.userId = 7;
        Firm::signIn(record);
        m_standin->signIn();
        ENV::isDesktop = true;
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_head = std::make_unique<BillHeadProvider>();
        m_pages.calls.clear();
        m_pages.answers.clear();
    }
    void cleanup()
    {
        m_bill.reset();
        m_dialogs.reset();
    }

    // Pickers only for a draft; the comment also for a placed, unshipped sale.
    void pickersByStatus_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("pickers");
        QTest::addColumn<bool>("comment");
        QTest::newRow("purchase draft") << qint64(1) << qint64(0) << true << true;
        QTest::newRow("posted purchase") << qint64(1) << qint64(1) << false << false;
        QTest::newRow("posted sale") << qint64(4) << qint64(1) << false << true;
        QTest::newRow("shipped sale") << qint64(4) << qint64(2) << false << false;
    }
    void pickersByStatus()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, status);
        QFETCH(bool, pickers);
        m_bill->typeId = BillType{type};
        m_bill->status = status;
        ComboWarehouse whse(m_bill.get(), m_head.get(), {});
        ComboOwner owner(m_bill.get(), m_head.get());
        ComboShop shop(m_bill.get(), m_head.get());
        BillCommentEditor editor(m_bill.get());
        QCOMPARE(whse.isEnabled(), pickers);
        QCOMPARE(owner.isEnabled(), pickers);
        QCOMPARE(shop.isEnabled(), pickers);
        QFETCH(bool, comment);
        QCOMPARE(!editor.readOnly(), comment);
    }

    void labels_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("transfer") << qint64(7) << "调出仓：" << "调入仓：";
        QTest::newRow("production") << qint64(11) << "原料出：" << "成品入：";
        QTest::newRow("stocktake") << qint64(9) << "仓\u3000库：" << "仓\u3000库：";
    }
    void labels()
    {
        QFETCH(qint64, type);
        m_bill->typeId = BillType{type};
        ComboWarehouse whse(m_bill.get(), m_head.get(), {});
        ComboWarehouseEx secondPicker(m_bill.get(), m_head.get(), {});
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(tst_bill_form_panels::labelsOf(&whse).contains(first));
        QVERIFY(tst_bill_form_panels::labelsOf(&secondPicker).contains(second));
        ComboShop shop(m_bill.get(), m_head.get());
        QVERIFY(tst_bill_form_panels::labelsOf(&shop).contains(QStringLiteral("机\u3000构：")));
        BillCommentEditor comment(m_bill.get());
        QVERIFY(tst_bill_form_panels::labelsOf(&comment).contains(QStringLiteral("备\u3000注：")));
    }

    // The comment editor writes into the bill's comment and is read-only by editBeforeSend.
    void commentEditor()
    {
        m_bill->typeId = BillType::Sale;
        m_bill->status = 1;
        BillCommentEditor comment(m_bill.get());
        QVERIFY(!comment.readOnly());
        comment.editor()->controller()->setText(QStringLiteral("x"));
        QTest::keyClicks(comment.editor()->field(), QStringLiteral("y"));
        // Chinese comes from the input method, as committed text.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("送货上门"));
        QApplication::sendEvent(comment.editor()->field(), &typed);
        QCOMPARE(m_bill->commentCtrl->text(), QStringLiteral("xy送货上门"));
        m_bill->status = 2;
        BillCommentEditor shipped(m_bill.get());
        QVERIFY(shipped.readOnly());
    }

    // A saved bill sends a changed invoice state once; a new bill sends nothing. A refused
    // change goes back, in the bill and on the panel.
    void invoice_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qint64>("bill");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QList<int>>("keys"); // the choices typed, one dialog each
        QTest::addColumn<int>("sent");
        QTest::addColumn<qint64>("state");
        QTest::newRow("new bill") << false << qint64(0) << qint64(0) << QList<int>{Qt::Key_Right} << 0 << qint64(1);
        QTest::newRow("saved, the same state") << false << qint64(7001) << qint64(1) << QList<int>{Qt::Key_Return} << 0 << qint64(0);
        QTest::newRow("saved, another state") << false << qint64(7001) << qint64(1) << QList<int>{Qt::Key_Right} << 1 << qint64(1);
        QTest::newRow("saved, refused") << true << qint64(7001) << qint64(1) << QList<int>{Qt::Key_Right} << 1 << qint64(0);
    }
    void invoice()
    {
        QFETCH(qint64, bill);
        QFETCH(qint64, status);
        QFETCH(QList<int>, keys);
        m_bill->typeId = BillType::Sale;
        // Set before the bill has an id, so the set-up sends nothing that could land late.
        if (bill)
            m_bill->setInvoice(0);
        m_bill->id = bill;
        m_bill->status = status;
        server().clearRequests();
        QFETCH(bool, refused);
        if (refused)
            standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("bill/update_invoice"), -1,
                                  QStringLiteral("单据已锁定"));
        // In the window its dialog opens over, as in a form.
        BillInvoiceWidget panel(m_bill.get(), m_frame->app.get());
        panel.show();
        m_frame->app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->app.get()));
        QVERIFY(panel.valueButton());
        for (int key : keys) {
            auto task = panel.press();
            // The keys wait until the dialog's own control has the focus (slow on a loaded machine).
            QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->isAncestorOf(QApplication::focusWidget()));
            if (key != Qt::Key_Return)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            testenv::wait(std::move(task));
        }
        QFETCH(int, sent);
        QTRY_COMPARE_WITH_TIMEOUT(int(server().requestsTo(QStringLiteral("bill/update_invoice")).size()), sent, 15000);
        QFETCH(qint64, state);
        QTRY_COMPARE(m_bill->invoice().value_or(-1), state);
        if (bill)
            QTRY_VERIFY(labelsOf(&panel).contains(BillFormRules::invoiceText(state)));
    }

    // Without a partner nothing opens; a customer without addresses goes straight to the page.
    void addressWithoutAddresses()
    {
        m_bill->typeId = BillType::Sale;
        CustomerAddressWidget panel(m_bill.get());
        testenv::wait(panel.press());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("请先选择客户"));
        TpData partner;
        partner.id = 8;
        partner.name = QStringLiteral("赵六");
        m_bill->tp = partner;
        m_dialogs->confirmAnswers << false;
        testenv::wait(panel.press());
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("赵六没有地址，是否立即添加一个？"));
        QVERIFY(m_pages.calls.isEmpty());
        m_dialogs->confirmAnswers << true;
        testenv::wait(panel.press());
        QCOMPARE(m_pages.calls, QStringList{QStringLiteral("address 8 default new")});
    }

    // Unticking the address in the sheet of a placed bill empties it and sends the empty id.
    void addressUnticked()
    {
        m_bill->typeId = BillType::Sale;
        m_bill->id = 7001;
        m_bill->status = 1;
        TpData partner;
        partner.id = 7;
        m_bill->tp = partner;
        CustomerAddressData a;
        a.id = 42;
        a.linkman = QStringLiteral("王五");
        a.address = QStringLiteral("东路1号");
        m_bill->custAddressList = {a};
        m_bill->custAddress = a;
        int sheets = 0;
        CustomerAddressWidget::sheet = [&sheets](BM *, auto, auto) -> QCoro::Task<std::optional<QList<CustomerAddressData>>> {
            ++sheets;
            co_return QList<CustomerAddressData>{};
        };
        CustomerAddressWidget panel(m_bill.get());
        QVERIFY(panel.valueButton());
        testenv::wait(panel.press());
        CustomerAddressWidget::sheet = m_realSheet;
        QCOMPARE(sheets, 1);
        QVERIFY(!m_bill->custAddress.id);
        QTRY_COMPARE(int(server().requestsTo(QStringLiteral("bill/modify_address")).size()), 1);
        const Json body = server().requestsTo(QStringLiteral("bill/modify_address")).first().json();
        QCOMPARE(body["tp_addr_id"], Json(0));
    }

    // "没找到？" by keys: a text that matches nothing, ↓ to the link, Enter.
    void pressNotFound(QWidget *picker, ComboSelector *selector)
    {
        picker->setParent(m_frame->app.get());
        picker->show();
        m_frame->app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->app.get()));
        selector->editor()->field()->setFocus();
        QTest::keyClicks(selector->editor()->field(), QStringLiteral("zzz"));
        QTRY_VERIFY(selector->popupOpen() && !selector->loading() && selector->rows().isEmpty() &&
                    selector->notFoundButton());
        QTest::keyClick(selector->editor()->field(), Qt::Key_Down);
        QTRY_COMPARE(QApplication::focusWidget(), selector->notFoundButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // A new shop: the name asked for (at most 20), sent, and set on the bill; an empty name or
    // a cancelled dialog changes nothing.
    void shopNotFound_data()
    {
        QTest::addColumn<QString>("answer"); // "<cancel>" cancels
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QString>("toast");
        QTest::newRow("new shop") << "新开分店" << 1 << "新开分店" << "";
        QTest::newRow("empty name") << "" << 0 << "门店" << "名称不能为空!";
        QTest::newRow("cancelled") << "<cancel>" << 0 << "门店" << "";
    }
    void shopNotFound()
    {
        QFETCH(QString, answer);
        m_bill->typeId = BillType::Sale;
        m_bill->shopId = 9;
        m_bill->shopName = QStringLiteral("门店");
        int notified = 0;
        connect(m_head.get(), &BillChangeNotifier::changed, this, [&notified] { ++notified; });
        m_dialogs->inputAnswers << (answer == QLatin1String("<cancel>") ? std::nullopt : std::optional<QString>(answer));
        auto *picker = new ComboShop(m_bill.get(), m_head.get());
        pressNotFound(picker, picker->selector());
        QTRY_COMPARE(m_dialogs->inputRequests.size(), 1);
        QCOMPARE(m_dialogs->inputRequests[0].title, QStringLiteral("请输入机构名称"));
        QCOMPARE(m_dialogs->inputRequests[0].maxLength, 20);
        QFETCH(int, sent);
        QFETCH(QString, shop);
        QTRY_COMPARE(m_bill->shopName, shop);
        QTest::qWait(50); // a post that must not come has had its time
        int posts = 0;
        for (const standin::Request &r : server().requestsTo(QStringLiteral("base/shop/list")))
            posts += r.method == QLatin1String("POST");
        QCOMPARE(posts, sent);
        QCOMPARE(notified, sent);
        if (sent)
            QVERIFY(m_bill->shopId && *m_bill->shopId > 45);
        else
            QCOMPARE(m_bill->shopId, std::optional<qint64>(9));
        QFETCH(QString, toast);
        QCOMPARE(m_dialogs->toasts.contains(QStringLiteral("名称不能为空!")), !toast.isEmpty());
        delete picker;
    }

    // A warehouse made through "没找到？" is set only when it is another one than the bill's.
    void warehouseNotFound_data()
    {
        QTest::addColumn<qint64>("created"); // 0: the page is left
        QTest::addColumn<qint64>("warehouse");
        QTest::addColumn<int>("heads");
        QTest::newRow("another") << qint64(8) << qint64(8) << 1;
        QTest::newRow("the bill's own") << qint64(7) << qint64(7) << 0;
        QTest::newRow("left") << qint64(0) << qint64(7) << 0;
    }
    void warehouseNotFound()
    {
        QFETCH(qint64, created);
        m_bill->typeId = BillType::Purchase;
        WhseData own;
        own.id = 7;
        own.name = QStringLiteral("主仓库");
        m_bill->setWarehouse(own);
        m_pages.warehouse.reset();
        if (created) {
            WhseData w;
            w.id = created;
            w.name = created == 7 ? QStringLiteral("主仓库") : QStringLiteral("二号仓");
            m_pages.warehouse = w;
        }
        int notified = 0;
        connect(m_head.get(), &BillChangeNotifier::changed, this, [&notified] { ++notified; });
        auto *picker = new ComboWarehouse(m_bill.get(), m_head.get(), {});
        pressNotFound(picker, picker->selector());
        QTRY_COMPARE(m_pages.calls, QStringList{QStringLiteral("warehouse")});
        QFETCH(qint64, warehouse);
        QFETCH(int, heads);
        QTRY_COMPARE(m_bill->warehouse.id, std::optional<qint64>(warehouse));
        QTest::qWait(50); // a notice that must not come: a fixed wait is the check
        QCOMPARE(notified, heads);
        delete picker;
    }


    // The expense partner picker lists customers and suppliers together, applies a choice to
    // the bill before the form hears of it, and clearing empties the bill's partner.
    void partnerPickerOfExpenseBills()
    {
        server().store().seed(QStringLiteral("tp"),
                              {Json{{"id", 61}, {"name", "东方茶行"}, {"tel", "13800000061"}, {"type", 1}},
                               Json{{"id", 62}, {"name", "东山茶园"}, {"tel", "13800000062"}, {"type", 0}}});
        m_bill->typeId = BillType::Expense;
        QList<std::optional<qint64>> heard;
        QList<std::optional<qint64>> billAtCall;
        BM *bill = m_bill.get();
        auto picker = std::make_unique<ComboTp>(bill, [&heard, &billAtCall, bill](const TpData &tp) {
            heard << tp.id;
            billAtCall << bill->tp.id;
        });
        picker->setParent(m_frame->app.get());
        picker->show();
        QVERIFY(labelsOf(picker.get()).contains(QStringLiteral("往来单位：")));
        ComboSelector *selector = picker->selector();
        testenv::wait(selector->showComboList());
        QTRY_COMPARE(selector->rows().size(), 2);
        const QList<standin::Request> lists = server().requestsTo(QStringLiteral("base/tp/list"));
        QVERIFY(!lists.isEmpty());
        QCOMPARE(lists.first().queryValue(QStringLiteral("type_list")), std::optional<QString>(QStringLiteral("0,1")));
        QVERIFY(!server().requestsTo(QStringLiteral("base/tp/top")).isEmpty());
        // Choose the supplier: the bill has it before the callback runs.
        int at = -1;
        for (int i = 0; i < selector->rows().size(); ++i)
            if (selector->rows()[i].value("id", 0) == 62)
                at = i;
        QVERIFY(selector->pinned().isEmpty() && at >= 0);
        auto *second = selector->rowWidgets().value(at);
        QVERIFY(second);
        QTest::mouseClick(second, Qt::LeftButton);
        QTRY_COMPARE(heard.size(), 1);
        QCOMPARE(heard.first(), std::optional<qint64>(62));
        QCOMPARE(billAtCall.first(), std::optional<qint64>(62));
        QTRY_COMPARE(selector->editor()->text(), QStringLiteral("东山茶园"));
        // Clearing the text empties the bill's partner.
        QLineEdit *line = selector->editor()->lineEdit();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTRY_COMPARE(heard.size(), 2);
        QVERIFY(!heard.last().has_value());
        QVERIFY(!m_bill->tp.id.has_value());
    }

    // A placed bill's partner cannot be changed here.
    void partnerPickerOfPlacedBill()
    {
        m_bill->typeId = BillType::OtherIncome;
        m_bill->status = 1;
        ComboTp picker(m_bill.get(), {});
        QVERIFY(!picker.isEnabled());
    }

    // A placed purchase without a number shows no courier panel; with one it is inert but tracks.
    void courier()
    {
        m_bill->typeId = BillType::Purchase;
        m_bill->status = 1;
        // Placed in a shown row, as the foot places them.
        QWidget row;
        auto *rowLayout = new QHBoxLayout(&row);
        row.show();
        BillCourierWidget hidden(m_bill.get());
        rowLayout->addWidget(&hidden);
        QVERIFY(hidden.isHidden());
        m_bill->courierNo = QStringLiteral("SF100");
        BillCourierWidget shown(m_bill.get());
        rowLayout->addWidget(&shown);
        QTRY_VERIFY(shown.isVisible()); // the row shows what it is given once the loop runs
        QVERIFY(shown.valueButton()->isVisible());
        QVERIFY(hidden.isHidden());
        QVERIFY(!shown.valueButton()->reacts());
        QVERIFY(shown.trackButton());
        QVERIFY(shown.trackButton()->reacts());
        // A draft takes a typed number, cut at 20.
        m_bill->status = 0;
        BillCourierWidget draft(m_bill.get());
        m_dialogs->inputAnswers << QStringLiteral("123456789012345678901");
        testenv::wait(draft.press());
        QCOMPARE(m_dialogs->inputRequests.value(0).maxLength, 20);
        QCOMPARE(m_dialogs->inputRequests.value(0).title, QStringLiteral("输入快递单号"));
        QCOMPARE(m_bill->courierNo, QStringLiteral("12345678901234567890"));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillFormPanels)
#include "tst_bill_form_panels.moc"

} // namespace tst_bill_form_panels
