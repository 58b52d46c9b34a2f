// labels: gui integration
// The head fields of the bill page on screen against the stand-in: which fields a type shows
// and that a posted bill takes no input, the customer field's candidate list (pinned first,
// a typed name offered as "新增" and created on a pick), the warehouse picker and a new shop.
#include "widget_test_main.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "pages/bill/info/bill_head_widgets.h"
#include "pages/bill/info/bill_normal_info.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "standin_partner_routes.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/select_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QtTest>

namespace tst_bill_head_widgets {

using Json = nlohmann::ordered_json;

template <class W> W *shownDialog()
{
    for (auto *w : DialogRoute::defaultHost()->findChildren<W *>())
        if (DialogRoute::of(w) && !DialogRoute::of(w)->isClosed())
            return w;
    return nullptr;
}

class TstBillHeadWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    static Json partner(qint64 id, const QString &name) {
        return Json{{"id", id}, {"name", name.toStdString()}, {"tel", "1390000" + std::to_string(id)}, {"type", 1}, {"debt", id == 3 ? 12.5 : 0}};
    }
    static QString plain(const QLabel *l) { return QTextDocumentFragment::fromHtml(l->text()).toPlainText(); }
    static QStringList selectorLabels(const QWidget &w) {
        QStringList out;
        for (const auto *s : w.findChildren<BillHeadBottomSelector *>())
            out << s->label();
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_frame = std::make_unique<widgettest::Frame>();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installPartnerRoutes(server());
        standin::installStaffRoutes(server());
        standin::installAdminRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.receiptBill = true;
        record.viewCostPrice = true;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        firmFormat() = FirmFormat{};
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        m_bill->date = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
        Firm::billConfigList = {};
    }

    void fieldsByType_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QStringList>("selectors");
        QTest::addColumn<QString>("dateLabel");
        QTest::newRow("sale") << qint64(4) << true << QStringList{QStringLiteral("出货仓"), QStringLiteral("业务员")} << QStringLiteral("业务日期");
        QTest::newRow("sales order") << qint64(6) << true << QStringList{QStringLiteral("出货仓"), QStringLiteral("业务员")} << QStringLiteral("交货日期");
        QTest::newRow("transfer") << qint64(7) << false
                                  << QStringList{QStringLiteral("调出仓"), QStringLiteral("调入仓"), QStringLiteral("业务员")} << QStringLiteral("业务日期");
        QTest::newRow("receipt") << qint64(14) << true << QStringList{QStringLiteral("所属机构"), QStringLiteral("业务员")} << QStringLiteral("业务日期");
    }
    void fieldsByType() {
        QFETCH(qint64, type);
        QFETCH(bool, customer);
        QFETCH(QStringList, selectors);
        QFETCH(QString, dateLabel);
        m_bill->typeId = BillType{type};
        BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
        QCOMPARE(page.findChild<BillHeadCustomer *>() != nullptr, customer);
        QCOMPARE(selectorLabels(page), selectors);
        auto *date = page.findChild<BillHeadDate *>();
        QVERIFY(date);
        QCOMPARE(date->findChild<QLabel *>(QStringLiteral("dateLabel"))->text(), dateLabel);
        QVERIFY(date->selector()->isEnabled());
        QCOMPARE(date->selector()->date(), std::optional<QDateTime>(m_bill->date));
    }

    void postedHeadTakesNoInput() {
        m_bill->status = 1;
        m_bill->warehouse.id = 7;
        m_bill->warehouse.name = QStringLiteral("一号仓");
        m_bill->tp.id = 3;
        m_bill->tp.name = QStringLiteral("客户3");
        BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
        auto *whse = page.findChild<BillHeadWarehouse *>();
        QVERIFY(whse->selector()->readOnly());
        QCOMPARE(whse->selector()->valueText(), QStringLiteral("一号仓"));
        whse->selector()->tap();
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(!shownDialog<BottomDataSheet>());
        QVERIFY(!page.findChild<BillHeadDate *>()->selector()->isEnabled());
        auto *customer = page.findChild<BillHeadCustomer *>();
        QVERIFY(!customer->field()->editor()->isEnabled());
        QCOMPARE(customer->controller()->text(), QStringLiteral("客户3"));
        testenv::wait(customer->tapField());
        QVERIFY(!m_bill->tpExpanded);
        QVERIFY(server().requestsTo(QStringLiteral("base/tp/list")).isEmpty());
    }

    void customerCandidates() {
        rows(QStringLiteral("tp")).clear();
        rows(QStringLiteral("tp_top")).clear();
        for (int i = 1; i <= 25; ++i)
            rows(QStringLiteral("tp")) << partner(i, QStringLiteral("客户%1").arg(i, 2, 10, QLatin1Char('0')));
        rows(QStringLiteral("tp_top")) << Json{{"id", 3}};
        BillBodyProvider body;
        QSignalSpy told(&body, &BillChangeNotifier::changed);
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        BillHeadCustomer *customer = page.customer();
        QVERIFY(customer);
        testenv::wait(customer->tapField());
        QVERIFY(m_bill->tpExpanded);
        QCOMPARE(told.size(), 1);
        // The open list replaces the rows under the field, and lives on across the rebuild.
        QTRY_VERIFY(!page.findChild<BillHeadWarehouse *>());
        QCOMPARE(page.customer(), customer);
        QWidget *list = customer->candidateList();
        QVERIFY(list);
        const auto names = list->findChildren<QLabel *>(QStringLiteral("candidateName"));
        QCOMPARE(names.size(), 20);
        QCOMPARE(plain(names.at(0)).left(4), QStringLiteral("客户03"));
        QCOMPARE(plain(list->findChildren<QLabel *>(QStringLiteral("candidatePin")).at(0)), QStringLiteral("★"));
        QCOMPARE(plain(list->findChildren<QLabel *>(QStringLiteral("candidateRight")).at(0)),
                 QStringLiteral("欠款：") + roundToTotal(12.5));
        QSet<QString> unique;
        for (const QLabel *n : names)
            unique.insert(plain(n));
        QCOMPARE(unique.size(), 20);

        // A name nobody has leads as "新增"; picking it creates the partner and takes it.
        testenv::wait(customer->typed(QStringLiteral("五金店")));
        list = customer->candidateList();
        QCOMPARE(plain(list->findChildren<QLabel *>(QStringLiteral("candidateRight")).at(0)), QStringLiteral("新增"));
        testenv::wait(customer->pickRow(0));
        const auto posts = server().requestsTo(QStringLiteral("base/tp/list"));
        QCOMPARE(posts.last().method, QStringLiteral("POST"));
        QCOMPARE(posts.last().json().value("name", std::string()), std::string("五金店"));
        QVERIFY(m_bill->tp.id);
        QCOMPARE(m_bill->tp.name, std::optional<QString>(QStringLiteral("五金店")));
        QVERIFY(!m_bill->tpExpanded);
        QCOMPARE(customer->controller()->text(), QStringLiteral("五金店"));
        QTRY_VERIFY(page.findChild<BillHeadWarehouse *>());
    }

    // Typing on while the first page of candidates is late: the field's text decides the list,
    // an existing name is offered once and no "新增" row for it; a new name has one "新增" row
    // and picking it (twice, while the POST is late) creates the partner once.
    void customerTypedDuringLoad() {
        rows(QStringLiteral("tp")).clear();
        rows(QStringLiteral("tp_top")).clear();
        rows(QStringLiteral("tp")) << partner(5, QStringLiteral("王五")) << partner(6, QStringLiteral("王二"));
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        BillHeadCustomer *customer = page.customer();
        testenv::wait(customer->tapField());
        QLineEdit *edit = customer->field()->editor()->editor()->lineEdit();
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/tp/list"), .times = 2,
                           .delayMs = 1500, .method = QStringLiteral("GET")});
        // Typed as the input method hands the field a character; QTest's key table is ASCII only.
        // The field searches after a pause in typing: "五" comes while the page for "王" is late.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("王"), Qt::NoModifier);
        QTRY_VERIFY(customer->candidates().loading && customer->candidates().searchText == QStringLiteral("王"));
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("五"), Qt::NoModifier);
        const auto lastAsked = [this] {
            QString q;
            for (const auto &r : server().requestsTo(QStringLiteral("base/tp/list")))
                if (r.method == QLatin1String("GET"))
                    q = r.queryValue(QStringLiteral("q")).value_or(QString());
            return q;
        };
        QTRY_VERIFY_WITH_TIMEOUT(customer->candidates().searchText == QStringLiteral("王五") &&
                                     lastAsked() == QStringLiteral("王五") && !customer->candidates().loading,
                                 10000);
        const auto names = [&customer] {
            QStringList out;
            for (const TpData &c : customer->candidates().candidates)
                out << (c.id ? QString() : QStringLiteral("新增 ")) + c.name.value_or(QString());
            return out;
        };
        QCOMPARE(names(), QStringList{QStringLiteral("王五")});
        const int before = int(server().requestsTo(QStringLiteral("base/tp/list")).size());
        testenv::wait(customer->pickRow(0));
        for (const auto &r : server().requestsTo(QStringLiteral("base/tp/list")).mid(before))
            QVERIFY(r.method != QLatin1String("POST"));
        QCOMPARE(m_bill->tp.id, std::optional<qint64>(5));

        // A name nobody has: one "新增" row; two quick taps while the POST is late add it once.
        testenv::wait(customer->tapField());
        testenv::wait(customer->typed(QStringLiteral("赵六")));
        QCOMPARE(names().count(QStringLiteral("新增 赵六")), 1);
        QCOMPARE(names().first(), QStringLiteral("新增 赵六"));
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/tp/list"), .delayMs = 300,
                           .method = QStringLiteral("POST")});
        customer->pickRow(0);
        customer->pickRow(0);
        QTRY_COMPARE(m_bill->tp.name, std::optional<QString>(QStringLiteral("赵六")));
        QTest::qWait(100); // what must not come has had its time
        int posts = 0;
        for (const auto &r : server().requestsTo(QStringLiteral("base/tp/list")))
            posts += r.method == QLatin1String("POST");
        QCOMPARE(posts, 1);
    }

    void warehousePickAndNewShop() {
        m_bill->typeId = BillType::Transfer;
        BillHeadProvider head;
        QSignalSpy told(&head, &BillChangeNotifier::changed);
        BillHeadWarehouse second(true, m_bill.get(), &head, nullptr);
        second.selector()->tap();
        BottomDataSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shownDialog<BottomDataSheet>()));
        QTRY_VERIFY(sheet->entries().size() >= 2);
        const auto asked = server().requestsTo(QStringLiteral("base/warehouse/list"));
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.last().queryValue(QStringLiteral("skip_power")), std::optional<QString>(QStringLiteral("true")));
        QTest::mouseClick(sheet->cells().at(1), Qt::LeftButton);
        QTRY_VERIFY(!m_bill->warehouseEx.name.isEmpty());
        QTRY_COMPARE(told.size(), 1);
        QVERIFY(m_bill->warehouse.name.isEmpty());

        m_bill->typeId = BillType::Receipt;
        BillHeadShop shop(m_bill.get());
        m_dialogs->inputAnswers << QString() << QStringLiteral("新机构");
        QVERIFY(testenv::wait(shop.addShop()).isEmpty());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("名称不能为空!"));
        QVERIFY(m_bill->shopName.isEmpty());
        const QList<ShopListData> added = testenv::wait(shop.addShop());
        QCOMPARE(added.size(), 1);
        QCOMPARE(m_bill->shopName, QStringLiteral("新机构"));
        QCOMPARE(m_bill->shopId, added.at(0).id);
        QCOMPARE(shop.selector()->valueText(), QStringLiteral("新机构"));
    }

    void tradeLineAndFullPicker() {
        rows(QStringLiteral("tp")).clear();
        for (int i = 1; i <= 3; ++i)
            rows(QStringLiteral("tp")) << partner(i, QStringLiteral("客户%1").arg(i, 2, 10, QLatin1Char('0')));
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.showDebt = true;
        Firm::billConfigList.insert(4, sale);
        m_bill->tp.id = 1;
        m_bill->tp.name = QStringLiteral("客户01");
        AcntTotalData totals;
        totals.billCount = 3;
        totals.billTotal = 500;
        totals.acntCount = 2;
        totals.acntTotal = 300;
        totals.debt = 200;
        m_bill->tpAccount = totals;
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        BillHeadCustomer *customer = page.customer();
        const QString history = plain(customer->findChild<QLabel *>(QStringLiteral("history")));
        QCOMPARE(history, QStringLiteral("历史交易 3 单 ") + roundToCurrency(500) + QStringLiteral("\n收款 2 笔 ") +
                              roundToCurrency(300) + QStringLiteral("，欠款 ") + roundToCurrency(200));
        QVERIFY(customer->findChild<QWidget *>(QStringLiteral("RebuyButton")));
        QCOMPARE(customer->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("客户（查看详情）"));

        // The full picker: customers only; a pick closes it and takes the partner.
        customer->field()->openPicker();
        SuperSelector *picker = nullptr;
        QTRY_VERIFY((picker = shownDialog<SuperSelector>()));
        QCOMPARE(picker->params().params.value_or(Json()).value("type_list", std::string()), std::string("1"));
        QTRY_COMPARE(picker->rows().size(), 3);
        picker->tapRow(2);
        QTRY_COMPARE(m_bill->tp.id, std::optional<qint64>(3));
        QTRY_VERIFY(!shownDialog<SuperSelector>());
        QTRY_COMPARE(customer->controller()->text(), QStringLiteral("客户03"));
    }

};

ERP_WIDGET_TEST_MAIN(TstBillHeadWidgets)

#include "tst_bill_head_widgets.moc"

} // namespace tst_bill_head_widgets
