// labels: gui integration
// The customer and supplier record pages, the label picker, the address editor and the points
// and viewed-goods lists against the stand-in: what they show, what they send, and that the
// caller's record changes only after the service accepted a change.
#include "widget_test_main.h"
#include "fake_services.h"
#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/customer/info_address_page.h"
#include "pages/base/customer/info_label_page.h"
#include "pages/base/customer/points_list_page.h"
#include "pages/base/customer/view_goods_list_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "platform/platform_services.h"
#include "scripted_dialogs.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "ui/util/icon_provider.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QClipboard>
#include <QCoroTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_customer_pages {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
// A leave question the user answers "no" a moment later, counted.
QCoro::Task<bool> refuseLater(std::shared_ptr<int> asked) {
    ++*asked;
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    co_return false;
}
template <class Page> Page *openedPage() {
    const QList<WindowFrame *> windows = FormRoutes::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto *p = qobject_cast<Page *>((*it)->page()))
            return p;
    return nullptr;
}

void closeWindows() {
    for (int i = 0; i < 8 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

PriceLevelData custPagesLevel(qint64 id, const QString &name, const QString &type) {
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = type;
    return l;
}

QStringList labelTexts(const QWidget *root, const QString &name) {
    QStringList texts;
    for (const QLabel *l : root->findChildren<QLabel *>(name))
        texts << l->text();
    return texts;
}
} // namespace

class TstCustomerPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeUrlLauncher> m_launcher;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> sent(const QString &path, const QString &method = QString()) {
        QList<standin::Request> out;
        for (const standin::Request &r : server().requestsTo(path))
            if (method.isEmpty() || r.method == method)
                out << r;
        return out;
    }

    void seed() {
        rows("tp") = {Json::parse(R"({"id": 11, "name": "张三", "tel": "13512345135", "type": 1, "debt": 12.5,
                                      "level_id": 2, "status": 1, "label_list": [1], "source": 1})"),
                      Json::parse(R"({"id": 12, "name": "李四", "tel": "139", "type": 1, "status": 0, "sys": true,
                                      "level_id": 1})"),
                      Json::parse(R"({"id": 13, "name": "王五供应", "tel": "021", "type": 0, "status": 1, "debt": 80})")};
        rows("customer_label") = {Json::parse(R"({"id": 1, "name": "华东", "type_name": "地区"})"),
                                  Json::parse(R"({"id": 2, "name": "华南", "type_name": "地区"})"),
                                  Json::parse(R"({"id": 3, "name": "月结", "type_name": "结算"})")};
        rows("label_usage") = {Json::parse(R"({"label_id": 1, "tp_name": "张三", "type": 1})")};
        rows("customer_address") = {Json::parse(R"({"id": 5, "tp_id": 11, "linkman": "张", "tel": "1",
                                                    "address": "浦东", "def_address": true})")};
        rows("tp_account") = {Json::parse(R"({"id": 11, "bill_count": 3, "bill_total": 90, "acnt_count": 1,
                                              "acnt_total": 40, "debt": 50})"),
                              Json::parse(R"({"id": 13, "bill_count": 2, "bill_total": 80, "acnt_count": 1,
                                              "acnt_total": 30})")};
        rows("tp_points") = {Json::parse(R"({"id": 11, "total_points": 320})")};
        rows("tp_view_info") = {Json::parse(R"({"id": 11, "count": 4, "goods_name": "衬衫", "last_time": "2026-12-01 10:00:00", "sum_count": 9})")};
        rows("points_list") = {Json::parse(R"({"id": 1, "tp_id": 11, "create_points": 60, "points": 60, "type_id": 4,
                                              "bill_id": 91, "bill_code": "XS-1", "bill_type_name": "销售单"})"),
                               Json::parse(R"({"id": 2, "tp_id": 11, "create_points": 120, "points": 80, "type_id": 4,
                                              "bill_id": 92, "bill_code": "XS-2", "bill_type_name": "销售单"})")};
        rows("tp_view").clear();
        for (int i = 1; i <= 35; ++i)
            rows("tp_view") << Json{{"id", i}, {"tp_id", 11}, {"firm_id", 1}, {"goods_id", i},
                                    {"goods_name", QStringLiteral("货%1").arg(i).toStdString()}, {"view_count", i % 7},
                                    {"view_time", QStringLiteral("2026-12-%1 08:00:00").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).toStdString()}};
        Firm::priceLevelList = {custPagesLevel(1, QStringLiteral("零售价"), QStringLiteral("R")),
                                custPagesLevel(2, QStringLiteral("批发价"), QStringLiteral("S"))};
        Firm::defaultPriceLevel = Firm::priceLevelList[0];
    }

    std::optional<CustomerData> customer(qint64 id) {
        return testenv::wait(CustInfoModel::loadCustomerInfo(id));
    }

    template <class Page> Page *open(QWidget *page) {
        Routes::inst().to(page);
        Page *p = nullptr;
        [&] { QTRY_VERIFY((p = openedPage<Page>())); }();
        if constexpr (requires { p->loaded(); })
            if (p)
                [&] { QTRY_VERIFY(p->loaded()); }();
        return p;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_launcher = std::make_shared<testenv::FakeUrlLauncher>();
        PlatformServices::instance().registerService(m_launcher);
    }
    void cleanupTestCase() {
        closeWindows();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.modifyTp = true;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        seed();
        server().clearRequests();
        server().clearFaults();
        m_launcher->launched.clear();
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() {
        closeWindows();
        m_dialogs.reset();
    }

    // ---- customer page

    // A customer with trade shows its debt and "去收款"; a new one the initial debt field, no
    // trade dialog, and no shop block. The shop block needs a "source" above 0.
    void customerRows() {
        auto *page = open<CustomerInfoPage>(new CustomerInfoPage(CustomerPageArgs{.record = customer(11)}));
        QVERIFY(page);
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("debtRow")));
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("iniDebt")));
        QVERIFY(page->findChild<QLabel *>(QStringLiteral("debtValue"))->text().startsWith(QStringLiteral("12.5")));
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("shopBlock")));
        auto *source = page->findChild<ClickItem *>(QStringLiteral("source"));
        QVERIFY(source);
        QCOMPARE(source->params().value, std::optional<QString>(QStringLiteral("微信小程序")));
        QCOMPARE(page->findChild<ClickItem *>(QStringLiteral("points"))->params().value, std::optional<QString>("320"));
        QCOMPARE(page->findChild<ClickItem *>(QStringLiteral("level"))->params().value, std::optional<QString>("批发价"));
        QCOMPARE(labelTexts(page, QStringLiteral("labelChip")), QStringList{"华东"});
        QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("addressRow")).size(), 1);
        QVERIFY(!sent(QStringLiteral("mina/tp/view_info")).isEmpty());
        closeWindows();

        // No trade yet and not from the shop.
        auto *plain = open<CustomerInfoPage>(new CustomerInfoPage(CustomerPageArgs{.record = customer(12)}));
        QVERIFY(plain->findChild<QWidget *>(QStringLiteral("iniDebt")));
        QVERIFY(!plain->findChild<QWidget *>(QStringLiteral("shopBlock")));
        closeWindows();

        auto *fresh = open<CustomerInfoPage>(new CustomerInfoPage);
        QVERIFY(fresh->findChild<QWidget *>(QStringLiteral("iniDebt")));
        QVERIFY(!fresh->findChild<QWidget *>(QStringLiteral("shopBlock")));
        const int windows = int(FormRoutes::windows().size());
        testenv::wait(fresh->showTrade());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("目前无任何交易信息"));
        QCOMPARE(int(FormRoutes::windows().size()), windows);
    }

    // The system retail customer's level asks first; declining keeps it.
    void systemCustomerLevelAsks() {
        auto *page = open<CustomerInfoPage>(new CustomerInfoPage(CustomerPageArgs{.record = customer(12)}));
        m_dialogs->confirmAnswers = {false};
        testenv::wait(page->chooseLevel());
        QCOMPARE(m_dialogs->confirms, QStringList{"确认修改系统默认零售客户的报价类型？"});
        QCOMPARE(page->model().levelName(), QStringLiteral("零售价"));
    }

    // After saving a new customer the page may go on with the next one: the e-mail, term,
    // labels, level, owner and status stay; the second save does not ask again.
    void continueAdding() {
        CustomerPageArgs args;
        args.continueAllowed = true;
        args.label = CustomerLabelData{3, QStringLiteral("月结")};
        auto *page = open<CustomerInfoPage>(new CustomerInfoPage(args));
        page->nameCtrl()->setText(QStringLiteral("新客户甲"));
        page->telCtrl()->setText(QStringLiteral("  "));
        page->emailCtrl()->setText(QStringLiteral("a@b.cn"));
        page->settleCtrl()->setText(QStringLiteral("15"));
        page->commentCtrl()->setText(QStringLiteral("备注一"));
        page->model().level = Firm::priceLevelList[1];
        page->model().ownerId = 7;
        page->model().ownerName = QStringLiteral("小王");
        page->setEnabledFlag(false);
        page->model().birthday = QStringLiteral("1990-01-02");
        m_dialogs->confirmAnswers = {true};
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->confirms, QStringList{"客户保存成功！是否继续添加？"});
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("新客户甲保存成功!")));
        QVERIFY(openedPage<CustomerInfoPage>() == page);
        QVERIFY(page->continueMode());
        QVERIFY(page->nameCtrl()->text().isEmpty());
        QVERIFY(page->commentCtrl()->text().isEmpty());
        QVERIFY(page->model().birthday.isEmpty());
        QCOMPARE(page->emailCtrl()->text(), QStringLiteral("a@b.cn"));
        QCOMPARE(page->settleCtrl()->text(), QStringLiteral("15"));
        QCOMPARE(page->model().labels.size(), 1);
        QCOMPARE(page->model().levelName(), QStringLiteral("批发价"));
        QCOMPARE(page->model().ownerId, std::optional<qint64>(7));
        QVERIFY(!page->model().enabled);
        const Json first = sent(QStringLiteral("base/customer/list"), QStringLiteral("POST")).last().json();
        QCOMPARE(first["label_list"].dump(), std::string("[3]"));
        QCOMPARE(first["tel"], Json(""));

        page->nameCtrl()->setText(QStringLiteral("新客户乙"));
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(page->nameCtrl()->text().isEmpty());
        const Json second = sent(QStringLiteral("base/customer/list"), QStringLiteral("POST")).last().json();
        QCOMPARE(second["name"], Json("新客户乙"));
        QCOMPARE(second["email"], Json("a@b.cn"));
        QCOMPARE(second["settle_days"], Json(15));
        QCOMPARE(second["status"], Json(0));
        QCOMPARE(second["owner_id"], Json(7));
        QCOMPARE(second["level_id"], Json(2));
    }

    // The paste asks with the recognised texts; an address-only text clears name and phone and
    // adds the address. An empty clipboard says so and asks nothing.
    void paste_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<int>("addresses");
        QTest::addColumn<QString>("message");
        QTest::newRow("name, phone and address") << "张三 13512345678 上海市浦东新区100号" << true << "张三"
                                                 << "13512345678" << 1
                                                 << "你从其他地方复制了【张三 13512345678 上海市浦东新区100号】\n已生成了如下信息：\n\n客户名称：张三\n电话：13512345678\n地址：上海市浦东新区100号\n\n确认覆盖客户信息吗？";
        QTest::newRow("address only") << "上海市浦东新区100号" << true << "" << "" << 1
                                      << "你从其他地方复制了【上海市浦东新区100号】\n已生成了如下信息：\n\n客户名称：\n电话：\n地址：上海市浦东新区100号\n\n确认覆盖客户信息吗？";
        QTest::newRow("declined") << "李四 139123456789" << false << "旧名" << "000" << 0
                                  << "你从其他地方复制了【李四 139123456789】\n已生成了如下信息：\n\n客户名称：李四\n电话：139123456789\n地址：\n\n确认覆盖客户信息吗？";
        QTest::newRow("empty clipboard") << "" << false << "旧名" << "000" << 0 << "你没有复制任何地址信息，无法识别！";
    }
    void paste() {
        QFETCH(QString, clip);
        QFETCH(bool, confirm);
        QFETCH(QString, name);
        QFETCH(QString, tel);
        QFETCH(int, addresses);
        QFETCH(QString, message);
        auto *page = open<CustomerInfoPage>(new CustomerInfoPage);
        page->nameCtrl()->setText(QStringLiteral("旧名"));
        page->telCtrl()->setText(QStringLiteral("000"));
        QGuiApplication::clipboard()->setText(clip);
        m_dialogs->confirmAnswers = {confirm};
        testenv::wait(page->paste());
        QVERIFY2(m_dialogs->confirms.contains(message) || m_dialogs->toasts.contains(message),
                 qPrintable(m_dialogs->confirms.join('|') + m_dialogs->toasts.join('|')));
        QCOMPARE(page->nameCtrl()->text(), name);
        QCOMPARE(page->telCtrl()->text(), tel);
        QCOMPARE(int(page->model().addresses.size()), addresses);
        if (addresses)
            QCOMPARE(page->model().addresses.first().id, std::nullopt);
        QCOMPARE(sent(QStringLiteral("base/cloud/address")).isEmpty(), clip.isEmpty());
    }

    // Leaving: an existing customer goes at once even after edits; a new one asks.
    void leaving() {
        auto result = Routes::inst().to(new CustomerInfoPage(CustomerPageArgs{.record = customer(11)}));
        CustomerInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<CustomerInfoPage>()) && page->loaded());
        page->nameCtrl()->setText(QStringLiteral("改过"));
        page->cancel(); // what Esc and the window's close do
        QVERIFY(!testenv::wait(std::move(result)).isValid());
        QVERIFY(m_dialogs->confirms.isEmpty());
        QVERIFY(!openedPage<CustomerInfoPage>());

        auto *fresh = open<CustomerInfoPage>(new CustomerInfoPage);
        m_dialogs->confirmAnswers = {false};
        fresh->cancel();
        QTRY_COMPARE(m_dialogs->confirms, QStringList{"确认放弃输入的内容吗？"});
        QVERIFY(openedPage<CustomerInfoPage>());
    }

    // Cancels pressed in a burst while the leave question is open ask it once; once answered
    // "no", the next cancel asks again (the record page and the address page alike).
    void cancelBurstAsksOnce() {
        auto asked = std::make_shared<int>(0);
        const auto scripted = DialogHooks::showConfirm;
        DialogHooks::showConfirm = [asked](ConfirmRequest) { return refuseLater(asked); };
        auto restore = qScopeGuard([scripted] { DialogHooks::showConfirm = scripted; });
        CustomerAddressData address;
        address.tpId = 11;
        const QList<InfoPageState *> pages{open<CustomerInfoPage>(new CustomerInfoPage),
                                           open<InfoAddressPage>(new InfoAddressPage(address, 11))};
        for (InfoPageState *page : pages) {
            *asked = 0;
            for (int i = 0; i < 3; ++i)
                page->cancel();
            QTRY_VERIFY(!page->work().isBusy(slot::cancel));
            QCOMPARE(*asked, 1);
            page->cancel();
            QTRY_VERIFY(!page->work().isBusy(slot::cancel));
            QCOMPARE(*asked, 2);
        }
    }

    // A stored address goes from the list only once the service deleted it; an unsaved one at
    // once, nothing sent.
    void deletingAddresses() {
        auto *page = open<CustomerInfoPage>(new CustomerInfoPage(CustomerPageArgs{.record = customer(11)}));
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/customer/address")});
        testenv::wait(page->deleteAddress(0));
        QCOMPARE(page->model().addresses.size(), 1);
        QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("addressRow")).size(), 1);
        testenv::wait(page->deleteAddress(0));
        QVERIFY(page->model().addresses.isEmpty());
        QCOMPARE(sent(QStringLiteral("base/customer/address"), QStringLiteral("DELETE")).size(), 2);
        QVERIFY(rows("customer_address").isEmpty());
        closeWindows();

        server().clearRequests();
        auto *fresh = open<CustomerInfoPage>(new CustomerInfoPage);
        CustomerAddressData a;
        a.address = QStringLiteral("徐汇");
        fresh->model().addresses = {a};
        testenv::wait(fresh->deleteAddress(0));
        QVERIFY(fresh->model().addresses.isEmpty());
        QVERIFY(sent(QStringLiteral("base/customer/address")).isEmpty());
    }

    // The phone button dials and the map button searches the address, through the launcher.
    void callAndMap() {
        auto *page = open<CustomerInfoPage>(new CustomerInfoPage(CustomerPageArgs{.record = customer(11)}));
        // Paste, call and map show icons of the font, not the missing-icon box.
        for (ExIcon *icon : page->findChildren<ExIcon *>())
            QVERIFY2(IconProvider::lookup(char32_t(icon->icon())), qPrintable(QString::number(icon->icon(), 16)));
        QVERIFY(page->call());
        QVERIFY(page->openMap(0));
        QCOMPARE(m_launcher->launched.value(0), QUrl(QStringLiteral("tel:13512345135")));
        QCOMPARE(m_launcher->launched.value(1).scheme(), QStringLiteral("geo"));
        QVERIFY(m_launcher->launched.value(1).toString(QUrl::FullyDecoded).contains(QStringLiteral("浦东")));
    }

    // ---- address page

    // Recognition fills empty fields at once and asks before it overwrites; declined, nothing changes.
    void addressRecognition() {
        CustomerAddressData fresh;
        fresh.tpId = 11;
        auto *page = open<InfoAddressPage>(new InfoAddressPage(fresh, 11));
        QGuiApplication::clipboard()->setText(QStringLiteral("王五 赵六 13512345678 上海市徐汇区1号"));
        testenv::wait(page->recognise());
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(page->linkmanCtrl()->text(), QStringLiteral("王五,赵六"));
        QCOMPARE(page->telCtrl()->text(), QStringLiteral("13512345678"));
        QCOMPARE(page->addressCtrl()->text(), QStringLiteral("上海市徐汇区1号"));
        QVERIFY(page->recognitionText().isEmpty());
        QGuiApplication::clipboard()->setText(QStringLiteral("钱七 上海市长宁区2号"));
        m_dialogs->confirmAnswers = {false};
        testenv::wait(page->recognise());
        QCOMPARE(m_dialogs->confirms, QStringList{"确认覆盖原有地址？"});
        QCOMPARE(page->linkmanCtrl()->text(), QStringLiteral("王五,赵六"));
        QVERIFY(page->recognitionText().isEmpty());
        QGuiApplication::clipboard()->clear();
        testenv::wait(page->recognise());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("你没有复制任何地址信息，无法识别！"));
    }

    // The right is checked first; a refused post keeps the page with its input and the caller's
    // record as it was; an accepted one hands back the stored address.
    void addressSave() {
        auto *page = open<CustomerInfoPage>(new CustomerInfoPage(CustomerPageArgs{.record = customer(11)}));
        page->editAddress(0);
        InfoAddressPage *editor = nullptr;
        QTRY_VERIFY((editor = openedPage<InfoAddressPage>()));
        Firm::data.modifyTp = false;
        editor->addressCtrl()->clear();
        testenv::wait(editor->save());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("你没有权限修改"));
        Firm::data.modifyTp = true;
        editor->addressCtrl()->setText(QStringLiteral("浦西"));
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/customer/address"),
                                .message = QStringLiteral("地址保存失败")});
        testenv::wait(editor->save());
        QVERIFY(openedPage<InfoAddressPage>() == editor);
        QCOMPARE(editor->addressCtrl()->text(), QStringLiteral("浦西"));
        QCOMPARE(page->model().addresses.first().address, std::optional<QString>(QStringLiteral("浦东")));
        testenv::wait(editor->save());
        QTRY_VERIFY(!openedPage<InfoAddressPage>());
        QTRY_COMPARE(page->model().addresses.first().address, std::optional<QString>(QStringLiteral("浦西")));
        const Json body = sent(QStringLiteral("base/customer/address"), QStringLiteral("POST")).last().json();
        QCOMPARE(body["address"]["id"], Json(5));
        QCOMPARE(body["address"]["address"], Json("浦西"));
    }

    // Without a customer id nothing is sent: the new customer keeps the address to save with it.
    void addressOfNewCustomer() {
        auto *page = open<CustomerInfoPage>(new CustomerInfoPage);
        page->addAddress();
        InfoAddressPage *editor = nullptr;
        QTRY_VERIFY((editor = openedPage<InfoAddressPage>()));
        editor->linkmanCtrl()->setText(QStringLiteral("收货人"));
        editor->addressCtrl()->setText(QStringLiteral("静安"));
        testenv::wait(editor->save());
        QTRY_COMPARE(page->model().addresses.size(), 1);
        QVERIFY(sent(QStringLiteral("base/customer/address")).isEmpty());
        QCOMPARE(page->model().addresses.first().address, std::optional<QString>(QStringLiteral("静安")));
        // A cancelled new address is not kept; cancelling a new address always asks.
        page->addAddress();
        QTRY_VERIFY((editor = openedPage<InfoAddressPage>()));
        m_dialogs->confirmAnswers = {true};
        editor->cancel();
        QTRY_VERIFY(!openedPage<InfoAddressPage>());
        QCOMPARE(m_dialogs->confirms, QStringList{"确认放弃输入的内容吗？"});
        QCOMPARE(page->model().addresses.size(), 1);
    }

    // ---- labels

    // Chips toggle in the order of tapping; a label no group holds stays and is returned.
    void labelSelection() {
        auto result = Routes::inst().to(new InfoLabelPage(QStringLiteral("客户属性"),
                                                          {CustomerLabelData{99, QStringLiteral("已删")}}));
        InfoLabelPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<InfoLabelPage>()) && page->groups().size() == 2);
        const LabelGroupDataLabelList south = page->groups()[0].labelList[1];
        const LabelGroupDataLabelList monthly = page->groups()[1].labelList[0];
        page->toggle(monthly);
        page->toggle(south);
        page->toggle(monthly);
        page->toggle(monthly);
        page->save();
        const QVariant chosen = testenv::wait(std::move(result));
        QVERIFY(chosen.canConvert<QList<CustomerLabelData>>());
        QList<qint64> ids;
        for (const CustomerLabelData &l : chosen.value<QList<CustomerLabelData>>())
            ids << l.id.value_or(0);
        QCOMPARE(ids, (QList<qint64>{99, 2, 3}));
    }

    // A label in use asks first; a refused deletion or rename keeps the label as it was; the
    // last label of a group takes its card with it.
    void labelEdits() {
        Routes::inst().to(new InfoLabelPage(QStringLiteral("客户属性"), {CustomerLabelData{3, QStringLiteral("月结")}}));
        InfoLabelPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<InfoLabelPage>()) && page->groups().size() == 2);
        m_dialogs->confirmAnswers = {false};
        testenv::wait(page->deleteLabel(1));
        QCOMPARE(m_dialogs->confirms, QStringList{"要删除的属性华东已经被【张三】等客户使用，确认继续删除吗？"});
        QVERIFY(sent(QStringLiteral("base/customer/label"), QStringLiteral("DELETE")).isEmpty());
        QCOMPARE(page->groups()[0].labelList.size(), 2);

        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/customer/label")});
        testenv::wait(page->deleteLabel(3));
        QCOMPARE(page->groups().size(), 2);
        QVERIFY(page->isSelected(3));

        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/customer/label")});
        m_dialogs->inputAnswers = {QStringLiteral("华北")};
        testenv::wait(page->renameLabel(2));
        QCOMPARE(page->groups()[0].labelList[1].name, QStringLiteral("华南"));
        // A blank new name is not sent.
        m_dialogs->inputAnswers = {QStringLiteral("  ")};
        server().clearRequests();
        testenv::wait(page->renameLabel(2));
        QVERIFY(sent(QStringLiteral("base/customer/label")).isEmpty());
        m_dialogs->inputAnswers = {QStringLiteral("华北")};
        testenv::wait(page->renameLabel(2));
        QCOMPARE(page->groups()[0].labelList[1].name, QStringLiteral("华北"));

        testenv::wait(page->deleteLabel(3));
        QCOMPARE(page->groups().size(), 1);
        QVERIFY(!page->isSelected(3));
        QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("labelGroup")).size(), 1);
    }

    // Adding: the continuous dialog skips empty entries and selects each new label; a new
    // group starts with a label of its own name; 50 characters are sent, 51 are not.
    void labelAdds() {
        Routes::inst().to(new InfoLabelPage(QStringLiteral("供应商属性"), {}));
        InfoLabelPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<InfoLabelPage>()) && page->groups().size() == 2);
        m_dialogs->inputAnswers = {QString(), QStringLiteral("西南"), QString(50, QChar(u'标')), QString(51, QChar(u'长')),
                                   std::nullopt};
        testenv::wait(page->addToGroup(QStringLiteral("地区")));
        QCOMPARE(sent(QStringLiteral("base/customer/label"), QStringLiteral("POST")).size(), 2);
        QCOMPARE(page->groups()[0].labelList.size(), 4);
        QCOMPARE(page->selection().size(), 2);
        QCOMPARE(page->selection().first().name, QStringLiteral("西南"));
        QVERIFY(m_dialogs->tips.contains(QStringLiteral("标签文字长度不超过50个字符")));
        m_dialogs->inputAnswers = {QStringLiteral("渠道")};
        testenv::wait(page->addGroup());
        QCOMPARE(page->groups().size(), 3);
        QCOMPARE(page->groups().last().typeName, QStringLiteral("渠道"));
        QCOMPARE(page->groups().last().labelList.first().name, QStringLiteral("渠道"));
        QCOMPARE(page->selection().last().name, QStringLiteral("渠道"));
        m_dialogs->inputAnswers = {QString()};
        testenv::wait(page->addGroup());
        QCOMPARE(page->groups().size(), 3);
    }

    // A label group's name is the service's text: shown as it is, as high as another group's.
    void labelGroupNameIsPlainText_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << QStringLiteral("<b>粗</b>");
        QTest::newRow("font") << QStringLiteral("<font size=40>大</font>");
        QTest::newRow("image") << QStringLiteral("<img src=x>");
    }
    void labelGroupNameIsPlainText() {
        QFETCH(QString, name);
        for (Json &l : rows("customer_label"))
            if (l["type_name"] == "地区")
                l["type_name"] = name.toStdString();
        Routes::inst().to(new InfoLabelPage(QStringLiteral("客户属性"), {}));
        InfoLabelPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<InfoLabelPage>()) && page->groups().size() == 2);
        QLabel *shown = nullptr;
        QLabel *ordinary = nullptr;
        QTRY_VERIFY([&] {
            for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("groupName"))) {
                if (l->text() == name)
                    shown = l;
                if (l->text() == QStringLiteral("结算"))
                    ordinary = l;
            }
            return shown && ordinary;
        }());
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(shown->sizeHint().height(), ordinary->sizeHint().height());
    }

    // ---- supplier page

    void supplierPage() {
        SupplierData record;
        record.id = 13;
        record.name = QStringLiteral("王五供应");
        record.debt = 80;
        record.status = 1;
        auto *page = open<SupplierInfoPage>(new SupplierInfoPage(SupplierPageArgs{.record = record}));
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("debtRow")));
        const QString trade = page->findChild<QLabel *>(QStringLiteral("tradeText"))->text();
        QVERIFY2(trade.startsWith(QStringLiteral("交易2单")) && trade.contains(QStringLiteral("付款1笔")) &&
                     trade.contains(QStringLiteral("-30")),
                 qPrintable(trade));
        page->cancel(); // what Esc and the window's close do
        QTRY_VERIFY(!openedPage<SupplierInfoPage>());
        QVERIFY(m_dialogs->confirms.isEmpty());

        // A new supplier without continue-adding closes at once with the record.
        auto result = Routes::inst().to(new SupplierInfoPage);
        SupplierInfoPage *fresh = nullptr;
        QTRY_VERIFY((fresh = openedPage<SupplierInfoPage>()) && fresh->loaded());
        QVERIFY(fresh->findChild<QWidget *>(QStringLiteral("iniDebt")));
        testenv::wait(fresh->save());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("必须输入供应商名"));
        fresh->nameCtrl()->setText(QStringLiteral("新供应"));
        fresh->iniDebtCtrl()->setText(QStringLiteral("12.5"));
        fresh->save();
        const QVariant saved = testenv::wait(std::move(result));
        QVERIFY(saved.canConvert<SupplierData>());
        QCOMPARE(saved.value<SupplierData>().name, QStringLiteral("新供应"));
        QCOMPARE(sent(QStringLiteral("base/supplier/list")).last().json()["debt"], Json("12.5"));
    }

    // A firm whose decimal mark is ",": the opening debt and discount of a customer and the
    // opening payable of a supplier typed by keys as the firm writes them reach the service as
    // typed, and the untouched fields save 0; a text that is no number is refused at the save
    // and nothing is sent. ("=": the text is set into the field, not typed; "~": untouched.)
    void commaFirmFigures_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // "" refused
        for (int style : {3, 4}) {
            QTest::addRow("style %d customer debt", style) << style << "iniDebt" << "0,8" << "0.8";
            QTest::addRow("style %d customer debt signed", style) << style << "iniDebt" << "-12,5" << "-12.5";
            QTest::addRow("style %d customer discount", style) << style << "discount" << "0,8" << "0.8";
            QTest::addRow("style %d supplier payable", style) << style << "payable" << "0,8" << "0.8";
            QTest::addRow("style %d customer debt untouched", style) << style << "iniDebt" << "~" << "0";
            QTest::addRow("style %d supplier payable untouched", style) << style << "payable" << "~" << "0.0";
            QTest::addRow("style %d customer debt no number", style) << style << "iniDebt" << "=5.5" << "";
            QTest::addRow("style %d customer discount no number", style) << style << "discount" << "=0.8.1" << "";
            QTest::addRow("style %d supplier payable no number", style) << style << "payable" << "=5.5" << "";
        }
    }
    void commaFirmFigures() {
        QFETCH(int, style);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        firmFormat().currencyStyle = style;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 2;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        const bool supplier = field == u"payable";
        const QString path = supplier ? QStringLiteral("base/supplier/list") : QStringLiteral("base/customer/list");
        QWidget *page = supplier ? static_cast<QWidget *>(open<SupplierInfoPage>(new SupplierInfoPage))
                                 : static_cast<QWidget *>(open<CustomerInfoPage>(new CustomerInfoPage(CustomerPageArgs{})));
        QVERIFY(page);
        auto *editor = page->findChild<ItemEditor *>(supplier ? QStringLiteral("iniDebt") : field);
        QVERIFY(editor);
        QLineEdit *line = editor->editor()->lineEdit();
        if (supplier)
            static_cast<SupplierInfoPage *>(page)->nameCtrl()->setText(QStringLiteral("逗号供应"));
        else
            static_cast<CustomerInfoPage *>(page)->nameCtrl()->setText(QStringLiteral("逗号客户"));
        if (typed == u"~") {
            // Left as the page opened it.
        } else if (typed.startsWith(u'=')) {
            // Set as the owner sets it (a paste, an older record): shown whole, not filtered.
            editor->editor()->controller()->setText(typed.mid(1));
        } else {
            // The way the user replaces a field's text: select it all, erase, type.
            line->setFocus();
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Backspace);
            QTest::keyClicks(line, typed);
            QCOMPARE(line->text(), typed);
        }
        if (supplier)
            testenv::wait(static_cast<SupplierInfoPage *>(page)->save());
        else
            testenv::wait(static_cast<CustomerInfoPage *>(page)->save());
        const QList<standin::Request> posts = this->sent(path, QStringLiteral("POST"));
        if (sent.isEmpty()) {
            QVERIFY(posts.isEmpty());
            QCOMPARE(m_dialogs->toasts.value(m_dialogs->toasts.size() - 1), QStringLiteral("请输入正确的数值"));
            return;
        }
        QVERIFY2(posts.size() == 1, qPrintable(m_dialogs->toasts.join(u'|')));
        const Json body = posts.last().json();
        if (supplier)
            QCOMPARE(body["debt"], Json(sent.toStdString())); // the service reads the text in its own form
        else
            QCOMPARE(body[field == u"iniDebt" ? "ini_debt" : "discount"].get<double>(), sent.toDouble());
    }

    // A stored opening payable opens without group marks in the firm's notation: a key edits
    // it (in "1,234.5" the field kept only the "1") and the save sends what is shown.
    void storedPayableEdits_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("shown");
        QTest::newRow("thousands") << 1 << "1234.5";
        QTest::newRow("comma decimal") << 3 << "1234,5";
    }
    void storedPayableEdits() {
        QFETCH(int, style);
        QFETCH(QString, shown);
        firmFormat().currencyStyle = style;
        firmFormat().decimalTotal = 2;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        SupplierData record;
        record.id = 99;
        record.name = QStringLiteral("期初供应");
        record.iniDebt = 1234.5;
        record.status = 1;
        auto *page = open<SupplierInfoPage>(new SupplierInfoPage(SupplierPageArgs{.record = record}));
        QVERIFY(page);
        ItemEditor *editor = nullptr;
        QTRY_VERIFY((editor = page->findChild<ItemEditor *>(QStringLiteral("iniDebt"))));
        QLineEdit *line = editor->editor()->lineEdit();
        QCOMPARE(line->text(), shown);
        line->setFocus();
        line->end(false);
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, QStringLiteral("7"));
        QCOMPARE(line->text(), QString(shown).replace(u'5', u'7'));
        testenv::wait(page->save());
        const QList<standin::Request> posts = sent(QStringLiteral("base/supplier/list"), QStringLiteral("POST"));
        QVERIFY2(!posts.isEmpty(), qPrintable(m_dialogs->toasts.join(u'|')));
        QCOMPARE(posts.last().json()["debt"], Json("1234.7"));
    }

    // ---- points and viewed goods

    void pointsList() {
        auto *page = new PointsListPage(11);
        Routes::inst().to(page);
        QTRY_COMPARE(page->rows.size(), 2);
        QVERIFY(page->finished);
        QTRY_COMPARE(page->builtRowCount(), 2);
        QCOMPARE(labelTexts(page, QStringLiteral("pointsUsed")),
                 (QStringList{"送积分：60   已抵扣：0", "送积分：120   已抵扣：40"}));
    }

    void viewedGoods() {
        auto *page = new ViewGoodsListPage(11);
        Routes::inst().to(page);
        QTRY_COMPARE(page->rows.size(), 35);
        QVERIFY(!page->finished); // 30 to 49 rows go on
        QCOMPARE(sent(QStringLiteral("mina/tp/view_list")).first().queryValue(QStringLiteral("desc")), QStringLiteral("view_time"));
        QVERIFY(page->rows.first().viewTime >= page->rows.last().viewTime);
        testenv::wait(page->loadListData(false));
        QVERIFY(page->finished);
        QCOMPARE(page->sortTitleText(), QStringLiteral("浏览时间"));
        page->chooseSort(1);
        QTRY_COMPARE(page->rows.size(), 35);
        QCOMPARE(page->sortTitleText(), QStringLiteral("浏览次数"));
        QCOMPARE(sent(QStringLiteral("mina/tp/view_list")).last().queryValue(QStringLiteral("asc")), QStringLiteral("view_count"));
        QVERIFY(page->rows.first().viewCount <= page->rows.last().viewCount);
    }

    // The bill forms open the address page 420 high, the new address as the default.
    void billAddressPage() {
        auto result = BillPages::openAddress(11, true);
        InfoAddressPage *editor = nullptr;
        QTRY_VERIFY((editor = openedPage<InfoAddressPage>()));
        QVERIFY(editor->defaultFlag());
        editor->addressCtrl()->setText(QStringLiteral("闵行"));
        editor->save();
        const std::optional<InfoAddressResult> saved = testenv::wait(std::move(result));
        QVERIFY(saved && saved->id);
        QCOMPARE(sent(QStringLiteral("base/customer/address"), QStringLiteral("POST")).last().json()["address"]["def_address"],
                 Json(true));
    }
};

ERP_WIDGET_TEST_MAIN(TstCustomerPages)

#include "tst_customer_pages.moc"

} // namespace tst_customer_pages
