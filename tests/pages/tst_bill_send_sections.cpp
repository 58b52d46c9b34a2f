// labels: gui integration
// The delivery and comment blocks and the ship panel against the stand-in: which rows a bill's
// type and status let the user change; the address flows (no customer, none stored, the sheet);
// tracking that names the company also on a shipped bill; the panel's foot per type and what it
// closes with; the invoice row by type, sent only for a saved bill's real change and put back
// when refused; the fee page's new subject taking the focus.
#include "widget_test_main.h"
#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "pages/bill/section/bill_send_page.h"
#include "pages/bill/section/expenses_info_page.h"
#include "pages/bill/section/normal_comment.h"
#include "pages/bill/section/normal_send.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "standin_money_routes.h"
#include "standin_object_store.h"
#include "standin_query.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/select_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace tst_bill_send_sections {
using Json = nlohmann::ordered_json;

// Records the pages the blocks open; the address page stores its answer on the stand-in.
class SendScriptedPages : public BillPages::Factory {
public:
    QStringList calls;
    std::function<std::optional<InfoAddressResult>()> addressAnswer;
    QCoro::Task<std::optional<InfoAddressResult>> openAddress(std::optional<qint64> customerId, bool asDefault,
                                                              std::optional<CustomerAddressData> record) override
    {
        calls << QStringLiteral("address %1 %2 %3")
                     .arg(customerId.value_or(0))
                     .arg(asDefault ? QStringLiteral("default") : QStringLiteral("plain"))
                     .arg(record ? QStringLiteral("edit") : QStringLiteral("new"));
        co_return addressAnswer ? addressAnswer() : std::nullopt;
    }
    QCoro::Task<void> openCourierInfo(LogisticsData record) override
    {
        calls << QStringLiteral("courier ") + record.number.value_or(QString());
        co_return;
    }
    QCoro::Task<void> openPrintBill(BM *) override
    {
        calls << QStringLiteral("print form");
        co_return;
    }
    QCoro::Task<void> openPrintBillPage(BM *, BillListModel *) override
    {
        calls << QStringLiteral("print page");
        co_return;
    }
};

class TstBillSendSections : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;
    SendScriptedPages m_pages;
    NormalSend::AddressSheet m_realSheet;

    standin::Server &server() { return m_standin->server(); }

    void setConfig(qint64 type, bool showSend = true, bool showAttach = true, bool showPay = true)
    {
        BillConfigData c;
        c.typeId = BillType{type};
        c.statusName = QStringLiteral("草稿,下单,发货");
        c.showSend = showSend;
        c.showAttach = showAttach;
        c.showPay = showPay;
        Firm::billConfigList.insert(type, c);
    }
    void customer(qint64 id = 7)
    {
        TpData partner;
        partner.id = id;
        partner.name = QStringLiteral("王五");
        m_bill->tp = partner;
    }
    void seedAddress(qint64 id, const QString &linkman, bool def)
    {
        server().store().collection(QStringLiteral("customer_address"))
            .rows.append(Json{{"id", id},
                              {"tp_id", 7},
                              {"linkman", linkman.toStdString()},
                              {"tel", "13900000000"},
                              {"address", "东街1号"},
                              {"def_address", def}});
    }
    // A purchase or sales bill the save accepts: partner 7, warehouse 1, one line 2 × 10.
    void savableBill(qint64 type)
    {
        customer();
        m_bill->typeId = BillType{type};
        m_bill->warehouse.id = 1;
        m_bill->warehouse.name = QStringLiteral("总仓");
        m_bill->owner.id = 31;
        m_bill->shopId = 1;
        m_bill->date = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
        auto *line = new CartGoods(m_bill.get());
        line->id = 601;
        line->name = QStringLiteral("货品601");
        line->code = QStringLiteral("G601");
        line->unitId = 5;
        line->unitName = QStringLiteral("个");
        line->whseId = 1;
        auto sku = std::make_shared<GoodsSku>(line);
        sku->idMap[SkuKey::spec] = 50;
        sku->nameMap[SkuKey::spec] = QStringLiteral("个");
        sku->price = sku->cartPrice = 10;
        sku->setQty(2);
        line->itemList.append(sku);
        m_bill->cartGoodsList.append(line);
        m_bill->refreshTotal();
    }
    static ExIconButton *button(QWidget &w, const QString &name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto *b : w.findChildren<ExIconButton *>(name))
            if (b->isVisibleTo(&w))
                return b;
        return nullptr;
    }
    static QString shownText(QWidget &w, const QString &name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto *l : w.findChildren<QLabel *>(name))
            if (l->isVisibleTo(&w)) {
                if (auto *rich = qobject_cast<SuperRichText *>(l))
                    return rich->plainText();
                return l->text();
            }
        return QStringLiteral("<none>");
    }
    static BillSendPage *openSendPage()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *page = qobject_cast<BillSendPage *>(w))
                return page;
        return nullptr;
    }
    int requestsTo(const QString &path) const { return int(m_standin->server().requestsTo(path).size()); }

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::objectStore(server());
        standin::installCustomerRoutes(server());
        standin::installAdminRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installMoneyRoutes(server());
        server().store().collection(QStringLiteral("logistics"))
            .rows.append(Json{{"number", "SF100"},
                              {"expName", "顺丰速运"},
                              {"deliverystatus", "3"},
                              {"list", Json::array({Json{{"status", "已签收"}, {"time", "2026-01-02 10:00"}}})}});
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        BillPages::installFactory(&m_pages);
        m_realSheet = NormalSend::addressSheet;
    }
    void cleanupTestCase()
    {
        NormalSend::addressSheet = m_realSheet;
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
        record.placeBill = true;
        record.shopId = 1;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        for (qint64 t : {1, 2, 3, 4, 5, 6, 7, 13, 14, 15, 16})
            setConfig(t);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList()); // the pages' right check
        ENV::isDesktop = true;
        firmFormat() = FirmFormat{};
        server().store().collection(QStringLiteral("customer_address")).rows.clear();
        server().store().collection(QStringLiteral("scripted_answer")).rows.clear();
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_pages.calls.clear();
        m_pages.addressAnswer = nullptr;
        NormalSend::addressSheet = m_realSheet;
        m_bill.reset(BM::newBill());
    }
    void cleanup()
    {
        m_bill.reset();
        m_dialogs.reset();
    }

    // Which rows show and which take taps, by type and status; the comment follows the same rule.
    void editableRule_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("showSend");
        QTest::addColumn<QString>("rows"); // "": no block; "a" address, "c" courier, "d" company
        QTest::addColumn<bool>("editable");
        QTest::newRow("sales draft") << qint64(4) << qint64(0) << true << "acd" << true;
        QTest::newRow("sales placed") << qint64(4) << qint64(1) << true << "acd" << true;
        QTest::newRow("sales shipped") << qint64(4) << qint64(2) << true << "acd" << false;
        QTest::newRow("sales order placed") << qint64(6) << qint64(1) << true << "acd" << false;
        QTest::newRow("purchase draft") << qint64(1) << qint64(0) << true << "cd" << true;
        QTest::newRow("purchase placed") << qint64(1) << qint64(1) << true << "cd" << false;
        QTest::newRow("transfer") << qint64(7) << qint64(0) << true << "" << true;
        QTest::newRow("sales without show_send") << qint64(4) << qint64(0) << false << "" << true;
    }
    void editableRule()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, status);
        QFETCH(bool, showSend);
        QFETCH(QString, rows);
        QFETCH(bool, editable);
        setConfig(type, showSend);
        m_bill->typeId = BillType{type};
        m_bill->status = status;
        NormalSend block(m_bill.get(), nullptr, nullptr);
        NormalComment comment(m_bill.get());
        const QList<std::pair<QChar, QString>> names{{u'a', QStringLiteral("addressRow")},
                                                     {u'c', QStringLiteral("courierRow")},
                                                     {u'd', QStringLiteral("deliveryRow")}};
        for (const auto &[key, name] : names) {
            ExIconButton *row = button(block, name);
            QCOMPARE(row != nullptr, rows.contains(key));
            if (row)
                QCOMPARE(row->isEnabled(), editable);
        }
        QCOMPARE(button(comment, QStringLiteral("commentRow"))->isEnabled(), editable);
        // An empty number offers the scan only where it may be stored.
        QCOMPARE(button(block, QStringLiteral("courierScan")) != nullptr, !rows.isEmpty() && editable);
        QVERIFY(!button(block, QStringLiteral("courierTrack")));
    }

    void addressNeedsCustomer()
    {
        m_bill->typeId = BillType::Sale;
        NormalSend block(m_bill.get(), nullptr, nullptr);
        testenv::wait(block.tapAddress());
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("请先选择客户")});
        QCOMPARE(requestsTo(QStringLiteral("base/customer/address")), 0);
    }

    // A customer without addresses: asked; declined keeps the empty record, accepted opens the
    // address page and shows what it stored.
    void addressMissingAsksThenAdds()
    {
        m_bill->typeId = BillType::Sale;
        customer();
        NormalSend block(m_bill.get(), nullptr, nullptr);
        testenv::wait(block.tapAddress());
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("王五 没有收货地址，是否立即添加一个？")});
        QVERIFY(m_dialogs->confirmRequests.first().defOk);
        QVERIFY(m_pages.calls.isEmpty());
        QVERIFY(!m_bill->custAddress.id);

        m_dialogs->confirmAnswers << true;
        m_pages.addressAnswer = [this]() -> std::optional<InfoAddressResult> {
            seedAddress(41, QStringLiteral("李四"), true);
            InfoAddressResult r;
            r.id = 41;
            return r;
        };
        testenv::wait(block.tapAddress());
        QCOMPARE(m_pages.calls, QStringList{QStringLiteral("address 7 default new")});
        QCOMPARE(m_bill->custAddress.id, 41);
        QCOMPARE(shownText(block, QStringLiteral("addressText")), QStringLiteral("李四 13900000000\n东街1号"));
    }

    // With addresses the sheet opens over the refreshed list; its answer becomes the address,
    // an empty answer the empty record, and closing it keeps the refreshed default.
    void addressSheetChooses()
    {
        m_bill->typeId = BillType::Sale;
        customer();
        seedAddress(51, QStringLiteral("甲"), false);
        seedAddress(52, QStringLiteral("乙"), true);
        std::optional<QList<CustomerAddressData>> answer;
        int shownCount = 0;
        NormalSend::addressSheet = [&](BM *bill, auto, auto) -> QCoro::Task<std::optional<QList<CustomerAddressData>>> {
            shownCount = int(bill->custAddressList.size());
            co_return answer;
        };
        NormalSend block(m_bill.get(), nullptr, nullptr);
        testenv::wait(block.tapAddress());
        QCOMPARE(shownCount, 2);
        QCOMPARE(m_bill->custAddress.id, 52); // the default, from the refresh
        answer = QList<CustomerAddressData>{m_bill->custAddressList.first()};
        testenv::wait(block.tapAddress());
        QCOMPARE(m_bill->custAddress.id, 51);
        QCOMPARE(shownText(block, QStringLiteral("addressText")), QStringLiteral("甲 13900000000\n东街1号"));
        answer = QList<CustomerAddressData>{};
        testenv::wait(block.tapAddress());
        QVERIFY(!m_bill->custAddress.id);
    }

    // The sheet's add button stores a new address through the address page and hands the sheet
    // the refreshed choice; a page left without an id changes nothing.
    void addressSheetAdds()
    {
        m_bill->typeId = BillType::Sale;
        customer();
        seedAddress(51, QStringLiteral("甲"), true);
        QList<CustomerAddressData> handed;
        NormalSend::addressSheet = [&](BM *, std::function<QCoro::Task<QList<CustomerAddressData>>()> onAdd,
                                       auto) -> QCoro::Task<std::optional<QList<CustomerAddressData>>> {
            handed = co_await onAdd();
            co_return std::nullopt;
        };
        NormalSend block(m_bill.get(), nullptr, nullptr);
        testenv::wait(block.tapAddress());
        QVERIFY(handed.isEmpty());
        m_pages.addressAnswer = [this]() -> std::optional<InfoAddressResult> {
            server().store().collection(QStringLiteral("customer_address")).rows.first()["def_address"] = false;
            seedAddress(53, QStringLiteral("丙"), true);
            InfoAddressResult r;
            r.id = 53;
            return r;
        };
        testenv::wait(block.tapAddress());
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first().id, 53);
        QCOMPARE(m_bill->custAddress.id, 53);
    }

    // Tracking names the company and opens the page, also on a shipped bill; an unknown number
    // changes nothing and opens nothing.
    void trackingNamesCompany_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("known") << QStringLiteral("SF100") << QStringLiteral("顺丰速运")
                               << QStringList{QStringLiteral("courier SF100")};
        QTest::newRow("unknown") << QStringLiteral("XX9") << QStringLiteral("原公司") << QStringList{};
    }
    void trackingNamesCompany()
    {
        QFETCH(QString, number);
        QFETCH(QString, company);
        QFETCH(QStringList, calls);
        m_bill->typeId = BillType::Sale;
        m_bill->status = 2;
        m_bill->courierNo = number;
        m_bill->deliveryName = QStringLiteral("原公司");
        NormalSend block(m_bill.get(), nullptr, nullptr);
        ExIconButton *track = button(block, QStringLiteral("courierTrack"));
        QVERIFY(track && track->isEnabled());
        QVERIFY(!button(block, QStringLiteral("courierRow"))->isEnabled());
        testenv::wait(block.track());
        QCOMPARE(m_bill->deliveryName, company);
        QCOMPARE(m_pages.calls, calls);
        QCOMPARE(shownText(block, QStringLiteral("deliveryText")), company);
    }

    void courierAndCompanyInput()
    {
        m_bill->typeId = BillType::Purchase;
        NormalSend block(m_bill.get(), nullptr, nullptr);
        m_dialogs->inputAnswers << QStringLiteral("YT200") << std::nullopt << QStringLiteral("圆通");
        testenv::wait(block.editCourier());
        QCOMPARE(m_dialogs->inputRequests.first().title, QStringLiteral("输入快递单号"));
        QCOMPARE(m_dialogs->inputRequests.first().maxLength, 50);
        QCOMPARE(m_bill->courierNo, QStringLiteral("YT200"));
        QVERIFY(button(block, QStringLiteral("courierTrack")));
        QVERIFY(!button(block, QStringLiteral("courierScan")));
        testenv::wait(block.editDelivery()); // cancelled
        QVERIFY(m_bill->deliveryName.isEmpty());
        testenv::wait(block.editDelivery());
        QCOMPARE(m_dialogs->inputRequests.last().title, QStringLiteral("输入物流公司名称"));
        QCOMPARE(m_bill->deliveryName, QStringLiteral("圆通"));
    }

    // The foot by type, status and print control.
    void shipFoot_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<qint64>("control");
        QTest::addColumn<bool>("foot");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("second");
        QTest::newRow("purchase") << qint64(1) << qint64(0) << qint64(0) << true << true << false;
        QTest::newRow("sales") << qint64(4) << qint64(0) << qint64(0) << true << true << true;
        QTest::newRow("controlled draft") << qint64(4) << qint64(0) << qint64(1) << true << false << true;
        QTest::newRow("controlled placed") << qint64(4) << qint64(1) << qint64(1) << true << true << true;
        QTest::newRow("transfer") << qint64(7) << qint64(0) << qint64(0) << false << false << false;
    }
    void shipFoot()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, status);
        QFETCH(qint64, control);
        QFETCH(bool, foot);
        QFETCH(bool, print);
        QFETCH(bool, second);
        Firm::config->printBillControl = control;
        m_bill->typeId = BillType{type};
        m_bill->status = status;
        BillSendPage page(m_bill.get());
        page.resize(420, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.firstButton() != nullptr, foot);
        QCOMPARE(page.printButton() != nullptr, print);
        QCOMPARE(page.secondButton() != nullptr, second);
        if (foot)
            QCOMPARE(page.firstButton()->text(), QStringLiteral("草稿"));
        if (second) {
            QCOMPARE(page.secondButton()->text(), QStringLiteral("发货"));
            QCOMPARE(page.firstButton()->width(), (420 - 20) / 4);
        }
        if (print) {
            page.printButton()->click();
            QCOMPARE(m_pages.calls, QStringList{QStringLiteral("print page")});
        }
        // Past the draft the blocks are only shown.
        QCOMPARE(page.sendBlock()->parentWidget()->isEnabled(), status == 0);
    }

    // What the panel closes with: 0 after the first action, 2 after the sales bill's second,
    // nothing when left; a refused save keeps it open.
    void shipResults_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("press"); // "" leave
        QTest::addColumn<QVariant>("result");
        QTest::newRow("purchase first") << qint64(1) << QStringLiteral("sendFirst") << QVariant(0);
        QTest::newRow("sales second") << qint64(4) << QStringLiteral("sendSecond") << QVariant(2);
        QTest::newRow("left") << qint64(4) << QString() << QVariant();
    }
    void shipResults()
    {
        QFETCH(qint64, type);
        QFETCH(QString, press);
        QFETCH(QVariant, result);
        savableBill(type);
        for (int i = 0; i < 4; ++i)
            m_dialogs->confirmAnswers << true;
        auto task = BillPages::factory().openBillSend(m_bill.get());
        BillSendPage *page = nullptr;
        QTRY_VERIFY((page = openSendPage()) != nullptr);
        QVERIFY(page);
        if (press.isEmpty())
            Routes::inst().back();
        else
            page->findChild<QPushButton *>(press)->click();
        const std::optional<int> got = testenv::wait(std::move(task));
        if (result.isValid()) {
            QVERIFY2(got, qPrintable(m_dialogs->tips.join(QStringLiteral(" | "))));
            QCOMPARE(*got, result.toInt());
            QCOMPARE(int(server().requestsTo(QStringLiteral("bill/info")).size()) >= 1, true);
        } else {
            QVERIFY(!got);
            QCOMPARE(requestsTo(QStringLiteral("bill/info")), 0);
        }
    }

    // The invoice row by type and "show_pay".
    void invoiceRowShown_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("showPay");
        QTest::addColumn<bool>("shown");
        QTest::newRow("receipt") << qint64(14) << true << true;
        QTest::newRow("receipt without show_pay") << qint64(14) << false << false;
        QTest::newRow("income") << qint64(16) << true << true;
        QTest::newRow("transfer") << qint64(7) << true << false;
    }
    void invoiceRowShown()
    {
        QFETCH(qint64, type);
        QFETCH(bool, showPay);
        QFETCH(bool, shown);
        setConfig(type, true, true, showPay);
        m_bill->typeId = BillType{type};
        NormalComment block(m_bill.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(block.findChild<QPushButton *>(QStringLiteral("invoice_1")) != nullptr, shown);
    }

    // Sent only for a saved bill past its draft and only for a real change; a refusal puts the
    // bill and the row back on the old state.
    void invoiceUpdate()
    {
        m_bill->typeId = BillType::Sale;
        NormalComment block(m_bill.get());
        QVERIFY(testenv::wait(block.chooseInvoice(1))); // a draft: kept, not sent
        QCOMPARE(m_bill->invoice(), 1);
        QCOMPARE(requestsTo(QStringLiteral("bill/update_invoice")), 0);
        m_bill->id = 900;
        m_bill->status = 2;
        block.rebuild();
        QVERIFY(testenv::wait(block.chooseInvoice(1))); // the same state
        QCOMPARE(requestsTo(QStringLiteral("bill/update_invoice")), 0);
        QVERIFY(testenv::wait(block.chooseInvoice(2))); // shipped, comment read-only: still sent
        QCOMPARE(m_bill->invoice(), 2);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/update_invoice")).last().json(),
                 (Json{{"bill_id", 900}, {"invoice", 2}}));
        standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("bill/update_invoice"), -1,
                              QStringLiteral("单据已结账"));
        QVERIFY(!testenv::wait(block.chooseInvoice(0)));
        QCOMPARE(requestsTo(QStringLiteral("bill/update_invoice")), 2);
        QCOMPARE(m_bill->invoice(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(block.findChild<QPushButton *>(QStringLiteral("invoice_2"))->isChecked());
        QVERIFY(!block.findChild<QPushButton *>(QStringLiteral("invoice_0"))->isChecked());
    }

    // Attachments: none without "show_attach"; a read-only bill shows the titles and its images
    // only when it has some, without an add tile; the comment is taken from the input.
    void attachmentsAndComment()
    {
        setConfig(1, true, false);
        m_bill->typeId = BillType::Purchase;
        {
            NormalComment block(m_bill.get());
            QVERIFY(!block.findChild<QLabel *>(QStringLiteral("attachTitle")));
        }
        setConfig(1);
        m_bill->status = 1;
        {
            NormalComment block(m_bill.get());
            QCOMPARE(block.findChild<QLabel *>(QStringLiteral("attachHint"))->text(), QStringLiteral("<最多6张图片>"));
            QVERIFY(!block.findChild<SelectImageList *>());
        }
        ImgData image;
        image.source = ImgSource::net;
        image.fileKey = QStringLiteral("attach/1001/a.jpg");
        image.path = image.fileKey;
        m_bill->attachList << image;
        {
            NormalComment block(m_bill.get());
            auto *list = block.findChild<SelectImageList *>();
            QVERIFY(list);
            QVERIFY(!list->addButton());
        }
        m_bill->status = 0;
        NormalComment block(m_bill.get());
        QVERIFY(block.findChild<SelectImageList *>()->addButton());
        m_dialogs->inputAnswers << QStringLiteral("下午送");
        testenv::wait(block.editComment());
        QCOMPARE(m_dialogs->inputRequests.first().title, QStringLiteral("输入整单备注"));
        QCOMPARE(m_bill->commentCtrl->text(), QStringLiteral("下午送"));
        QCOMPARE(shownText(block, QStringLiteral("commentText")), QStringLiteral("下午送"));
    }

    // A fee typed under a comma-decimal firm is the amount typed: "." typed by habit is the
    // decimal mark. The field refused the "." and kept the digits after it, so 12.5 became 125.
    void amountTypedInTheFirmsNotation_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown"); // "=": the field as it was
        QTest::addColumn<double>("money");  // with "=": unused
        QTest::newRow("style 3, comma") << 3 << false << "12,5" << "12,5" << 12.5;
        QTest::newRow("style 3, point by habit") << 3 << false << "12.5" << "12,5" << 12.5;
        QTest::newRow("style 4, point by habit") << 4 << false << "1234.56" << "1234,56" << 1234.56;
        QTest::newRow("style 3, grouped as the firm writes") << 3 << false << "1.234,5" << "1234,5" << 1234.5;
        QTest::newRow("style 4, a thousand by habit") << 4 << false << "1.234" << "1234" << 1234.0;
        QTest::newRow("style 3, grouped pasted") << 3 << true << "1.234,56" << "1234,56" << 1234.56;
        QTest::newRow("style 3, too many places pasted") << 3 << true << "1.234,567" << "=" << 0.0;
        QTest::newRow("style 3, a point that groups pasted") << 3 << true << "12.5" << "=" << 0.0;
    }
    void amountTypedInTheFirmsNotation()
    {
        QFETCH(int, style);
        QFETCH(bool, pasted);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(double, money);
        firmFormat().currencyStyle = style;
        firmFormat().decimalTotal = 2;
        Currency::init();
        const auto plain = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        m_bill->typeId = BillType::Expense;
        auto *page = new ExpensesInfoPage(m_bill.get(), false);
        auto task = Routes::inst().to(page);
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(!page->lines().expenses.isEmpty());
        QLineEdit *field = page->amountField(0, 0);
        QVERIFY(field);
        const QString was = field->text();
        const double wasMoney = page->lines().expenses.first()->money;
        field->selectAll();
        if (pasted) {
            // A paste is taken whole or not at all, never the part before a mark.
            QGuiApplication::clipboard()->setText(keys);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(field, keys);
        }
        QCOMPARE(field->text(), shown == u"=" ? was : shown);
        QCOMPARE(page->lines().expenses.first()->money, shown == u"=" ? wasMoney : money);
        Routes::inst().back();
        testenv::wait(std::move(task));
    }

    // A new subject is chosen and, once placed, takes the focus in its amount field.
    void newSubjectTakesFocus()
    {
        m_bill->typeId = BillType::Expense;
        auto *page = new ExpensesInfoPage(m_bill.get(), false);
        auto task = Routes::inst().to(page);
        QTRY_VERIFY(page->isLoaded());
        const int before = int(page->lines().expenses.size());
        m_dialogs->inputAnswers << QStringLiteral("搬运费");
        testenv::wait(page->addSubject(0));
        QCOMPARE(int(page->lines().expenses.size()), before + 1);
        QCOMPARE(page->lines().expenses.last()->name, QStringLiteral("搬运费"));
        QLineEdit *field = page->amountField(0, before);
        QVERIFY(field);
        page->window()->activateWindow();
        QTRY_VERIFY(field->hasFocus() || QApplication::focusWidget() == field);
        // The tiles keep 1.6 : 1 at the width the grid gives them.
        QWidget *tile = field->parentWidget();
        QTRY_VERIFY(tile->width() > 0);
        QVERIFY2(qAbs(tile->height() - qMax(60, int(tile->width() / 1.6))) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(tile->width()).arg(tile->height())));
        // A tap on another tile beside its field selects that line and focuses its field.
        QVERIFY(before > 0);
        auto *name = page->amountField(0, 0)->parentWidget()->findChild<QLabel *>(QStringLiteral("subjectName"));
        QVERIFY(name);
        QTest::mouseClick(name, Qt::LeftButton);
        QTRY_VERIFY(page->amountField(0, 0) && page->amountField(0, 0)->hasFocus());
        QVERIFY(page->amountField(0, 0)->parentWidget()->property("selected").toBool());
        QVERIFY(!page->amountField(0, before)->parentWidget()->property("selected").toBool());
        Routes::inst().back();
        testenv::wait(std::move(task));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillSendSections)

#include "tst_bill_send_sections.moc"

} // namespace tst_bill_send_sections
