// labels: gui integration
// The bill list filter against the stand-in: an apply before the attribute types and labels
// arrive keeps the record, clearing a list and closing keeps it, an apply after the loads
// writes every loaded type and refills the labels, the refusals' toasts, and the list query
// the bill list page sends after an apply in its drawer.
#include "widget_test_main.h"
#include "road_support.h"
#include "nav/form_routes.h"
#include "model/bill/bill_list_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "pages/bill/list/bill_list_filter.h"
#include "pages/bill/page/bill_list_page.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_base_data_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/sp_util.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QtTest>

namespace tst_bill_list_filter {

using Json = nlohmann::ordered_json;

namespace {
const QString kKey = QStringLiteral("billListFilter_4");

struct Opened {
    std::optional<bool> result;
};

std::shared_ptr<Opened> openFilter(BillListModel *model, QString key = kKey)
{
    auto o = std::make_shared<Opened>();
    [](std::shared_ptr<Opened> o, BillListModel *model, QString key) -> QCoro::Task<void> {
        o->result = co_await BillListFilter::open(model, key);
    }(o, model, std::move(key));
    return o;
}

template <class W> W *shown()
{
    for (auto *w : DialogRoute::defaultHost()->findChildren<W *>())
        if (DialogRoute::of(w) && !DialogRoute::of(w)->isClosed())
            return w;
    return nullptr;
}

QList<int> selectedAt(const QList<ExButton *> &buttons)
{
    QList<int> out;
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->property("selected").toBool())
            out << i;
    return out;
}

QStringList captions(const QList<ExButton *> &buttons)
{
    QStringList out;
    for (const ExButton *b : buttons)
        out << b->params().text;
    return out;
}

// Tab (from `start` when nothing has the keyboard) until the target has the focus.
bool tabTo(QWidget *target, QWidget *start)
{
    if (!QApplication::focusWidget())
        QTest::keyClick(start, Qt::Key_Tab);
    return roads::pressUntil([target](QWidget *w) { return w == target; });
}

QString rowValue(BillListFilter *panel, BillListFilter::Row row)
{
    return panel->valueRow(row)->params().value.value_or(QString());
}

// A record that touches most rows: what an apply must give back unchanged.
void fillRecord(BillListDrawerData &r)
{
    r.status = 1;
    r.settle = 0;
    r.invoice = 2;
    GoodsListData goods;
    goods.id = 11;
    goods.name = QStringLiteral("雪碧");
    r.goodsList = {goods};
    TpData tp;
    tp.id = 501;
    tp.name = QStringLiteral("华联超市");
    r.tpList = {tp};
    r.comment = QStringLiteral("加急");
    r.snCode = QStringLiteral("SN1");
    r.typeIdList = {4, 12};
    r.attrDict = Json{{"7", {72}}, {"99", {1}}};
    r.labelIdList = {33};
    r.minTotal = QStringLiteral("10");
    r.addressTel = QStringLiteral("138");
    r.createStart = QDateTime(QDate(2026, 5, 3), QTime(0, 0));
    UserData placer;
    placer.id = 3001;
    placer.name = QStringLiteral("小王");
    r.placer = placer;
}
} // namespace

class TstBillListFilter : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }

    BillListFilter *waitLoaded()
    {
        BillListFilter *panel = nullptr;
        [&] { QTRY_VERIFY((panel = shown<BillListFilter>())); }();
        if (panel)
            [&] { QTRY_VERIFY(panel->isLoaded()); }();
        return panel;
    }

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBaseDataRoutes(server());
        standin::installCatalogueRoutes(server());
        standin::installAdminRoutes(server());
        standin::installBillListRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase()
    {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init()
    {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.admin = true;
        Firm::signIn(record);
        Firm::billConfigList = {};
        for (auto [id, name] : {std::pair{0, "期初"}, {1, "进货单"}, {4, "销售单"}}) {
            BillConfigData c;
            c.typeId = BillType{id};
            c.typeName = QString::fromUtf8(name);
            if (id == 4)
                c.statusName = QStringLiteral("草稿,下单,发货");
            Firm::billConfigList.insert(id, c);
        }
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        // Two attribute types ("颜色" with 11 values, "尺码" with 2), one label group of 11, two users.
        QList<Json> attrs;
        for (int i = 1; i <= 11; ++i)
            attrs << Json{{"id", 70 + i}, {"name", "c" + std::to_string(i)}, {"type_id", 7}};
        attrs << Json{{"id", 91}, {"name", "S"}, {"type_id", 9}} << Json{{"id", 92}, {"name", "M"}, {"type_id", 9}};
        QList<Json> labels;
        for (int i = 1; i <= 11; ++i)
            labels << Json{{"id", 30 + i}, {"name", "L" + std::to_string(i)}, {"type_name", "等级"}};
        server().store().collection(QStringLiteral("attr_type")).rows = {Json{{"id", 7}, {"name", "颜色"}},
                                                                          Json{{"id", 9}, {"name", "尺码"}}};
        server().store().collection(QStringLiteral("attr")).rows = attrs;
        server().store().collection(QStringLiteral("customer_label")).rows = labels;
        server().store().collection(QStringLiteral("owner_user")).rows = {Json{{"id", 3001}, {"name", "小王"}},
                                                                           Json{{"id", 3002}, {"name", "小李"}}};
        server().clearRequests();
        m_dialogs->toasts.clear();
        SpUtil::remove(kKey);
        SpUtil::remove(QStringLiteral("billListFilter"));
    }
    void cleanup()
    {
        for (auto *r : DialogRoute::stack())
            r->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    // Applied before either list has come: the drawer shows the record's values at once and
    // gives every one of them back, placer and unloaded attribute keys included.
    void earlyApplyKeepsTheRecord()
    {
        BillListModel model;
        fillRecord(*model.drawerData);
        const Json before = model.drawerData->toJson();
        auto run = openFilter(&model);
        BillListFilter *panel = shown<BillListFilter>();
        QVERIFY(panel);
        QVERIFY(!panel->isLoaded());
        QCOMPARE(selectedAt(panel->choiceButtons(BillListFilter::Choice::status)), QList<int>{1});
        QCOMPARE(selectedAt(panel->choiceButtons(BillListFilter::Choice::invoice)), QList<int>{3});
        QCOMPARE(rowValue(panel, BillListFilter::Row::goods), QStringLiteral("雪碧"));
        QCOMPARE(rowValue(panel, BillListFilter::Row::placer), QStringLiteral("小王"));
        QCOMPARE(panel->valueRow(BillListFilter::Row::placer)->params().label, std::optional<QString>(QStringLiteral("下单 人")));
        QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
        QTRY_VERIFY(run->result);
        QVERIFY(*run->result);
        QCOMPARE(model.drawerData->toJson(), before);
        QVERIFY(model.drawerData->placer && model.drawerData->placer->id == 3001);
        // The late answers change nothing after the drawer closed.
        QTest::qWait(100); // what must not come has had its time
        QCOMPARE(model.drawerData->toJson(), before);
    }

    // From the keyboard alone: Tab reaches a choice and the apply button, Space presses them,
    // and the panel closes with true and the choice written.
    void keyboardAlone()
    {
        BillListModel model;
        model.drawerData->status = 1;
        auto run = openFilter(&model);
        BillListFilter *panel = waitLoaded();
        QVERIFY(panel);
        ExButton *draft = panel->choiceButtons(BillListFilter::Choice::status).at(0);
        QVERIFY(tabTo(draft, panel));
        QTest::keyClick(draft, Qt::Key_Space);
        QTRY_COMPARE(selectedAt(panel->choiceButtons(BillListFilter::Choice::status)), QList<int>{0});
        QVERIFY(tabTo(panel->applyButton(), panel));
        QTest::keyClick(panel->applyButton(), Qt::Key_Space);
        QTRY_VERIFY(run->result);
        QVERIFY(*run->result);
        QCOMPARE(model.drawerData->status, 0);
    }

    // Clearing goods, partners and a text and then closing leaves the record as it was; the
    // next opening shows them again. Without a key there is no remember button, and reset
    // still clears the record.
    void clearingAndClosingKeepsTheRecord()
    {
        BillListModel model;
        fillRecord(*model.drawerData);
        auto run = openFilter(&model);
        BillListFilter *panel = waitLoaded();
        QVERIFY(panel);
        for (auto row : {BillListFilter::Row::goods, BillListFilter::Row::tp, BillListFilter::Row::comment}) {
            QTest::mouseClick(panel->valueRow(row)->clearButton(), Qt::LeftButton);
            QTRY_VERIFY(panel->valueRow(row)->showsHint());
        }
        QVERIFY(panel->values().values.goodsList.isEmpty());
        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(run->result);
        QVERIFY(!*run->result);
        QCOMPARE(model.drawerData->goodsList.size(), 1);
        QCOMPARE(model.drawerData->tpList.size(), 1);
        QCOMPARE(model.drawerData->comment, QStringLiteral("加急"));

        auto again = openFilter(&model, QString());
        panel = waitLoaded();
        QVERIFY(panel);
        QCOMPARE(rowValue(panel, BillListFilter::Row::goods), QStringLiteral("雪碧"));
        QCOMPARE(rowValue(panel, BillListFilter::Row::tp), QStringLiteral("华联超市"));
        QVERIFY(!panel->rememberButton());
        QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
        QTRY_VERIFY(again->result);
        QVERIFY(*again->result);
        QVERIFY(model.drawerData->goodsList.isEmpty());
        QVERIFY(!model.drawerData->placer);
        QCOMPARE(model.drawerData->status, 3);
    }

    // After the loads: blocks per loaded type and group, type 0 never offered, a type the
    // configuration lacks kept; remember writes a key for every loaded type (also empty),
    // keeps an unloaded one, and refills the labels.
    void applyAfterTheLoads()
    {
        BillListModel model;
        fillRecord(*model.drawerData);
        model.drawerData->typeIdList = {std::nullopt, 4, 12};
        auto run = openFilter(&model);
        BillListFilter *panel = waitLoaded();
        QVERIFY(panel);
        const QStringList headings = panel->headings();
        QCOMPARE(headings.mid(0, 5), QStringList({"状态", "结算", "来源", "开票状态", "单据类型"}));
        QCOMPARE(headings.mid(headings.size() - 3), QStringList({"货品 颜色", "货品 尺码", "客户 等级"}));
        QCOMPARE(captions(panel->choiceButtons(BillListFilter::Choice::billType)), QStringList({"进货单", "销售单"}));
        QCOMPARE(selectedAt(panel->choiceButtons(BillListFilter::Choice::billType)), QList<int>{1});
        QCOMPARE(selectedAt(panel->attrButtons(7)), QList<int>{1});
        QCOMPARE(selectedAt(panel->labelButtons()), QList<int>{2});

        QTest::mouseClick(panel->labelButtons().at(0), Qt::LeftButton);
        QTRY_COMPARE(selectedAt(panel->labelButtons()), (QList<int>{0, 2}));
        QTest::mouseClick(panel->attrButtons(7).at(1), Qt::LeftButton); // unticks 72
        QTRY_VERIFY(selectedAt(panel->attrButtons(7)).isEmpty());
        QTest::mouseClick(panel->choiceButtons(BillListFilter::Choice::invoice).at(0), Qt::LeftButton);
        QTRY_COMPARE(selectedAt(panel->choiceButtons(BillListFilter::Choice::invoice)), QList<int>{0});
        QCOMPARE(model.drawerData->labelIdList, QList<qint64>{33}); // written only by apply
        QTest::mouseClick(panel->rememberButton(), Qt::LeftButton);
        QTRY_VERIFY(run->result);
        QVERIFY(*run->result);
        const BillListDrawerData &r = *model.drawerData;
        QCOMPARE(r.typeIdList, (QList<std::optional<qint64>>{4, 12}));
        QCOMPARE(QString::fromStdString(r.attrDict.dump()), QStringLiteral(R"({"7":[],"99":[1],"9":[]})"));
        QCOMPARE(r.labelIdList, (QList<qint64>{33, 31}));
        QVERIFY(!r.invoice);
        const std::optional<Json> stored = SpUtil::getObject(kKey);
        QVERIFY(stored);
        QCOMPARE((*stored)["label_id_list"], Json({33, 31}));
    }

    // The refusals at ten show their toast through the drawer and change nothing.
    void refusalsShowTheirToast()
    {
        BillListModel model;
        auto run = openFilter(&model);
        BillListFilter *panel = waitLoaded();
        QVERIFY(panel);
        for (int i = 0; i < 10; ++i) {
            QTest::mouseClick(panel->attrButtons(7).at(i), Qt::LeftButton);
            QTest::mouseClick(panel->labelButtons().at(i), Qt::LeftButton);
        }
        QTRY_COMPARE(selectedAt(panel->labelButtons()).size(), 10);
        QTest::mouseClick(panel->attrButtons(7).at(10), Qt::LeftButton);
        QTest::mouseClick(panel->labelButtons().at(10), Qt::LeftButton);
        QTRY_COMPARE(m_dialogs->toasts, QStringList({"属性筛选项最多选择10个", "标签筛选项最多选择10个"}));
        QCOMPARE(selectedAt(panel->attrButtons(7)).size(), 10);
        QCOMPARE(selectedAt(panel->labelButtons()).size(), 10);
    }

    // The bill list page's drawer: the status, an attribute value, a label and a sender picked
    // from the user list go into the "bill/list" query sent after apply.
    void listQueryAfterApply()
    {
        BillListPage page;
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("bill/list")).isEmpty());
        QTRY_VERIFY(!page.model()->isLoading);
        auto task = page.openFilter();
        BillListFilter *panel = waitLoaded();
        QVERIFY(panel);
        QTest::mouseClick(panel->choiceButtons(BillListFilter::Choice::status).at(0), Qt::LeftButton);
        QTRY_COMPARE(selectedAt(panel->choiceButtons(BillListFilter::Choice::status)), QList<int>{0});
        QTest::mouseClick(panel->attrButtons(9).at(1), Qt::LeftButton);
        QTRY_COMPARE(selectedAt(panel->attrButtons(9)), QList<int>{1});
        QTest::mouseClick(panel->labelButtons().at(4), Qt::LeftButton);
        QTRY_COMPARE(selectedAt(panel->labelButtons()), QList<int>{4});
        panel->tapRow(BillListFilter::Row::sender);
        BottomDataSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shown<BottomDataSheet>()));
        QTRY_COMPARE(sheet->entries().size(), 2);
        QTest::mouseClick(sheet->cells().at(1), Qt::LeftButton);
        QTRY_COMPARE(rowValue(panel, BillListFilter::Row::sender), QStringLiteral("小李"));
        QTRY_VERIFY(!shown<BottomDataSheet>());
        server().clearRequests();
        QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
        testenv::wait(std::move(task));
        const auto sent = server().requestsTo(QStringLiteral("bill/list"));
        QVERIFY(!sent.isEmpty());
        const auto &q = sent.first();
        QCOMPARE(q.queryValue(QStringLiteral("status")), std::optional<QString>(QStringLiteral("0")));
        QCOMPARE(q.queryValue(QStringLiteral("attr_dict")), std::optional<QString>(QStringLiteral(R"({"7":[],"9":[92]})")));
        QCOMPARE(q.queryValue(QStringLiteral("label_id_list")), std::optional<QString>(QStringLiteral("35")));
        QCOMPARE(q.queryValue(QStringLiteral("sender_id")), std::optional<QString>(QStringLiteral("3002")));
        QVERIFY(!q.queryValue(QStringLiteral("settle")));
        QVERIFY(!SpUtil::getObject(QStringLiteral("billListFilter"))); // apply stores nothing
    }
};

ERP_WIDGET_TEST_MAIN(TstBillListFilter)

#include "tst_bill_list_filter.moc"

} // namespace tst_bill_list_filter
