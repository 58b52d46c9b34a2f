// labels: gui integration
// The report filter panel against the stand-in: what it shows of a record, that only query,
// remember and reset write the record, the selection limits, the pickers and the two inputs.
#include "widget_test_main.h"
#include "road_support.h"
#include "nav/form_routes.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/bill/report_filter.h"
#include "log_capture.h"
#include "model/config/firm.h"
#include "model/report/report_filter_state.h"
#include "model/report/report_model.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_base_data_routes.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_report_routes.h"
#include "standin_tp_routes.h"
#include "test_env.h"
#include "util/sp_util.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/common_widget/filter_bar_parts.h"
#include "widgets/editor/date_selector.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

namespace tst_report_filter {

using Json = nlohmann::ordered_json;

namespace {
const QString kKey = QStringLiteral("billTotalFilter_4");

struct Opened {
    std::optional<bool> result;
};

std::shared_ptr<Opened> openPanel(std::shared_ptr<ReportDrawerData> record, bool drawer = false) {
    auto o = std::make_shared<Opened>();
    [](std::shared_ptr<Opened> o, std::shared_ptr<ReportDrawerData> r, bool drawer) -> QCoro::Task<void> {
        if (drawer)
            o->result = co_await ReportFilter::openDrawer(r, kKey);
        else
            o->result = co_await ReportFilter::open(r, kKey, 420);
    }(o, std::move(record), drawer);
    return o;
}

template <class W> W *shown() {
    for (auto *w : DialogRoute::defaultHost()->findChildren<W *>())
        if (DialogRoute::of(w) && !DialogRoute::of(w)->isClosed())
            return w;
    return nullptr;
}

QStringList captions(const QList<ExButton *> &buttons) {
    QStringList out;
    for (const ExButton *b : buttons)
        out << b->params().text;
    return out;
}

QList<int> selectedAt(const QList<ExButton *> &buttons) {
    QList<int> out;
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->property("selected").toBool())
            out << i;
    return out;
}

QString rowValue(ReportFilter *panel, ReportFilter::Row row) {
    return panel->valueRow(row)->params().value.value_or(QString());
}

// Tab (from `start` when nothing has the keyboard) until the target has the focus.
bool tabTo(QWidget *target, QWidget *start) {
    if (!QApplication::focusWidget())
        QTest::keyClick(start, Qt::Key_Tab);
    return roads::pressUntil([target](QWidget *w) { return w == target; });
}

WhseData warehouse(qint64 id, const char *name) {
    WhseData w;
    w.id = id;
    w.name = QString::fromUtf8(name);
    return w;
}
} // namespace

class TstReportFilter : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::optional<InputRequest> m_lastInput;

    standin::Server &server() { return m_standin->server(); }

    // Two attribute types ("颜色" with 11 values, "尺码" with 2) and one label group of 11.
    void seedLists() {
        QList<Json> types{Json{{"id", 7}, {"name", "颜色"}}, Json{{"id", 9}, {"name", "尺码"}}};
        QList<Json> attrs;
        for (int i = 1; i <= 11; ++i)
            attrs << Json{{"id", 70 + i}, {"name", "c" + std::to_string(i)}, {"type_id", 7}};
        attrs << Json{{"id", 91}, {"name", "S"}, {"type_id", 9}} << Json{{"id", 92}, {"name", "M"}, {"type_id", 9}};
        QList<Json> labels;
        for (int i = 1; i <= 11; ++i)
            labels << Json{{"id", 30 + i}, {"name", "L" + std::to_string(i)}, {"type_name", "等级"}};
        server().store().collection(QStringLiteral("attr_type")).rows = types;
        server().store().collection(QStringLiteral("attr")).rows = attrs;
        server().store().collection(QStringLiteral("customer_label")).rows = labels;
    }

    ReportFilter *waitReady() {
        ReportFilter *panel = nullptr;
        [&] { QTRY_VERIFY((panel = shown<ReportFilter>())); }();
        if (panel)
            [&] { QTRY_VERIFY(panel->isReady()); }();
        return panel;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBaseDataRoutes(server());
        standin::installCatalogueRoutes(server());
        standin::installTpRoutes(server());
        standin::installAdminRoutes(server());
        standin::installReportRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        auto scripted = DialogHooks::showInput;
        DialogHooks::showInput = [this, scripted](InputRequest r) {
            m_lastInput = r;
            return scripted(r);
        };
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        Firm::signIn(record);
        FirmDataConfig config;
        config.defaultPriceLevelId = 5;
        Firm::config = config;
        Firm::billConfigList.clear();
        for (auto [id, name] : {std::pair{0, "全部"}, {1, "进货单"}, {4, "销售单"}}) {
            BillConfigData c;
            c.typeId = BillType{id};
            c.typeName = QString::fromUtf8(name);
            Firm::billConfigList.insert(id, c);
        }
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        seedLists();
        server().clearRequests();
        m_dialogs->toasts.clear();
        m_lastInput.reset();
        SpUtil::remove(kKey);
    }
    void cleanup() {
        for (auto *r : DialogRoute::stack())
            r->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    // The record's values are shown once both loads ended; a query keeps what was not touched
    // (status 1, a bill type 0 without a button, attribute keys of no loaded type).
    void showsAndKeepsTheRecord() {
        auto record = std::make_shared<ReportDrawerData>();
        record->status = 1;
        record->typeIdList = {0, 4};
        record->attrDict = Json{{"7", {72}}, {"99", {1}}};
        record->labelIdList = {33};
        record->warehouse = warehouse(2, "二号仓");
        record->comment = QStringLiteral("急");
        auto run = openPanel(record);
        ReportFilter *panel = shown<ReportFilter>();
        QVERIFY(panel);
        QVERIFY(!panel->queryButton()->isEnabled()); // nothing may be written before the loads end
        panel = waitReady();
        QVERIFY(panel && panel->queryButton()->isEnabled());
        QCOMPARE(panel->headings(), QStringList({"货品 颜色", "货品 尺码", "客户 等级", "单据状态", "单据结算",
                                                 "单据来源", "单据类型"}));
        QCOMPARE(captions(panel->choiceButtons(ReportFilter::Choice::status)),
                 QStringList({"草稿", "已下单", "已发货", "全部"}));
        QCOMPARE(selectedAt(panel->choiceButtons(ReportFilter::Choice::status)), QList<int>{1});
        QCOMPARE(selectedAt(panel->choiceButtons(ReportFilter::Choice::settle)), QList<int>{3});
        QCOMPARE(captions(panel->choiceButtons(ReportFilter::Choice::billType)), QStringList({"进货单", "销售单"}));
        QCOMPARE(selectedAt(panel->choiceButtons(ReportFilter::Choice::billType)), QList<int>{1});
        QCOMPARE(selectedAt(panel->attrButtons(7)), QList<int>{1});
        QCOMPARE(selectedAt(panel->labelButtons()), QList<int>{2});
        QCOMPARE(rowValue(panel, ReportFilter::Row::warehouse), QStringLiteral("二号仓"));
        QCOMPARE(rowValue(panel, ReportFilter::Row::comment), QStringLiteral("急"));
        QVERIFY(panel->valueRow(ReportFilter::Row::goods)->showsHint());

        QTest::mouseClick(panel->choiceButtons(ReportFilter::Choice::settle).at(0), Qt::LeftButton);
        QTRY_COMPARE(selectedAt(panel->choiceButtons(ReportFilter::Choice::settle)), QList<int>{0});
        QCOMPARE(record->settle, 3); // shown at once, written only by the query
        QVERIFY(!run->result);
        QTest::mouseClick(panel->queryButton(), Qt::LeftButton);
        QTRY_VERIFY(run->result);
        QVERIFY(*run->result);
        QCOMPARE(record->status, 1);
        QCOMPARE(record->settle, 0);
        QCOMPARE(record->typeIdList, (QList<std::optional<qint64>>{0, 4}));
        QCOMPARE(QString::fromStdString(record->attrDict.dump()), QStringLiteral(R"({"7":[72],"99":[1],"9":[]})"));
        QCOMPARE(record->labelIdList, QList<qint64>{33});
    }

    // From the keyboard alone: Tab reaches a choice and the query button, Space presses them,
    // and the panel closes with true and the choice written.
    void keyboardAlone() {
        auto record = std::make_shared<ReportDrawerData>();
        record->settle = 3;
        auto run = openPanel(record);
        ReportFilter *panel = waitReady();
        QVERIFY(panel);
        ExButton *settled = panel->choiceButtons(ReportFilter::Choice::settle).at(0);
        QVERIFY(tabTo(settled, panel));
        QTest::keyClick(settled, Qt::Key_Space);
        QTRY_COMPARE(selectedAt(panel->choiceButtons(ReportFilter::Choice::settle)), QList<int>{0});
        QVERIFY(tabTo(panel->queryButton(), panel));
        QTest::keyClick(panel->queryButton(), Qt::Key_Space);
        QTRY_VERIFY(run->result);
        QVERIFY(*run->result);
        QCOMPARE(record->settle, 0);
    }

    // Clearing rows and then closing leaves the report's record as it was.
    void closeKeepsTheRecord() {
        auto record = std::make_shared<ReportDrawerData>();
        TpData tp;
        tp.id = 501;
        tp.name = QStringLiteral("华联超市");
        record->tpList = {tp};
        record->warehouse = warehouse(1, "一号仓");
        auto run = openPanel(record);
        ReportFilter *panel = waitReady();
        QVERIFY(panel);
        QCOMPARE(rowValue(panel, ReportFilter::Row::tp), QStringLiteral("华联超市"));
        QTest::mouseClick(panel->valueRow(ReportFilter::Row::tp)->clearButton(), Qt::LeftButton);
        QTRY_VERIFY(panel->valueRow(ReportFilter::Row::tp)->showsHint());
        QTest::mouseClick(panel->valueRow(ReportFilter::Row::warehouse)->clearButton(), Qt::LeftButton);
        QTRY_VERIFY(panel->valueRow(ReportFilter::Row::warehouse)->showsHint());
        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(run->result);
        QVERIFY(!*run->result);
        QCOMPARE(record->tpList.size(), 1);
        QCOMPARE(record->warehouse->name, QStringLiteral("一号仓"));
    }

    // Ten values per attribute type, ten labels in all: the eleventh tap is refused with a toast,
    // another type still takes a value, and freeing one lets the eleventh in.
    void selectionLimits() {
        auto record = std::make_shared<ReportDrawerData>();
        auto run = openPanel(record);
        ReportFilter *panel = waitReady();
        QVERIFY(panel);
        for (int i = 0; i < 10; ++i) {
            QTest::mouseClick(panel->attrButtons(7).at(i), Qt::LeftButton);
            QTest::mouseClick(panel->labelButtons().at(i), Qt::LeftButton);
        }
        QTRY_COMPARE(selectedAt(panel->attrButtons(7)).size(), 10);
        QCOMPARE(selectedAt(panel->labelButtons()).size(), 10);
        QTest::mouseClick(panel->attrButtons(7).at(10), Qt::LeftButton);
        QTest::mouseClick(panel->labelButtons().at(10), Qt::LeftButton);
        QTRY_COMPARE(m_dialogs->toasts, QStringList({"属性筛选项最多选择10个", "标签筛选项最多选择10个"}));
        QCOMPARE(selectedAt(panel->attrButtons(7)).size(), 10);
        QTest::mouseClick(panel->attrButtons(9).at(0), Qt::LeftButton);
        QTRY_COMPARE(selectedAt(panel->attrButtons(9)), QList<int>{0});
        QTest::mouseClick(panel->labelButtons().at(0), Qt::LeftButton);
        QTest::mouseClick(panel->labelButtons().at(10), Qt::LeftButton);
        QTRY_VERIFY(selectedAt(panel->labelButtons()).contains(10));
        QCOMPARE(m_dialogs->toasts.size(), 2);
        QTest::mouseClick(panel->queryButton(), Qt::LeftButton);
        QTRY_VERIFY(run->result);
        QCOMPARE(record->attrDict["7"].size(), 10u);
        QCOMPARE(record->attrDict["9"], Json({91}));
        QCOMPARE(record->labelIdList.size(), 10);
        QVERIFY(record->labelIdList.contains(41) && !record->labelIdList.contains(31));
    }

    // The staff, warehouse and shop lists and the goods, partner and class pickers replace the
    // working value; remember stores the record under the key.
    void pickersAndRemember() {
        auto record = std::make_shared<ReportDrawerData>();
        auto run = openPanel(record);
        ReportFilter *panel = waitReady();
        QVERIFY(panel);

        panel->tapRow(ReportFilter::Row::warehouse);
        BottomDataSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shown<BottomDataSheet>()));
        QTRY_COMPARE(sheet->entries().size(), 2);
        QTest::mouseClick(sheet->cells().at(1), Qt::LeftButton);
        QTRY_COMPARE(rowValue(panel, ReportFilter::Row::warehouse), QStringLiteral("二号仓"));
        QTRY_VERIFY(!shown<BottomDataSheet>());

        panel->tapRow(ReportFilter::Row::shop);
        QTRY_VERIFY((sheet = shown<BottomDataSheet>()));
        QTRY_VERIFY(sheet->entries().size() >= 1);
        QTest::mouseClick(sheet->cells().at(0), Qt::LeftButton);
        QTRY_VERIFY(!rowValue(panel, ReportFilter::Row::shop).isEmpty());
        QTRY_VERIFY(!shown<BottomDataSheet>());
        QVERIFY(!server().requestsTo(QStringLiteral("base/shop/list")).isEmpty());

        panel->tapRow(ReportFilter::Row::goods);
        SuperSelector *picker = nullptr;
        QTRY_VERIFY((picker = shown<SuperSelector>()));
        QTRY_COMPARE(picker->rows().size(), 3);
        QCOMPARE(picker->params().pageSize, 50);
        const auto goodsAsked = server().requestsTo(QStringLiteral("base/goods/list"));
        QVERIFY(!goodsAsked.isEmpty());
        QCOMPARE(goodsAsked.last().queryValue(QStringLiteral("default_lvl_id")), std::optional<QString>(QStringLiteral("5")));
        picker->tapRow(0);
        picker->tapRow(2);
        picker->confirmSelection();
        QTRY_COMPARE(rowValue(panel, ReportFilter::Row::goods), QStringLiteral("雪碧,薯片"));

        panel->tapRow(ReportFilter::Row::goods);
        QTRY_VERIFY((picker = shown<SuperSelector>()));
        Routes::inst().back(); // closed without a choice: nothing changes
        QTRY_VERIFY(!shown<SuperSelector>());
        QCOMPARE(rowValue(panel, ReportFilter::Row::goods), QStringLiteral("雪碧,薯片"));

        // Opened again, the picker shows both as chosen and adds to them.
        panel->tapRow(ReportFilter::Row::goods);
        QTRY_VERIFY((picker = shown<SuperSelector>()));
        QTRY_COMPARE(picker->rows().size(), 3);
        QTRY_COMPARE(picker->rowWidgets().size(), 3);
        const auto chosen = [picker](int i) { return picker->rowWidgets().at(i)->property("selected").toBool(); };
        QVERIFY(chosen(0) && chosen(2));
        QVERIFY(!chosen(1));
        picker->tapRow(1);
        picker->confirmSelection();
        QTRY_COMPARE(rowValue(panel, ReportFilter::Row::goods), QStringLiteral("雪碧,薯片,可乐"));

        QTest::mouseClick(panel->rememberButton(), Qt::LeftButton);
        QTRY_VERIFY(run->result);
        QVERIFY(*run->result);
        QCOMPARE(record->warehouse->name, QStringLiteral("二号仓"));
        QCOMPARE(record->goodsList.size(), 3);
        const std::optional<Json> stored = SpUtil::getObject(kKey);
        QVERIFY(stored);
        QCOMPARE((*stored)["warehouse"]["name"], Json("二号仓"));
        QVERIFY(!(*stored)["shop_data"].is_null());
        const auto back = ReportDrawerData::fromJson(*stored);
        QVERIFY(back);
        QCOMPARE(back->goodsList.size(), 3);
        QCOMPARE(back->warehouse->name, QStringLiteral("二号仓"));
    }

    // The partner and class pickers: their list, page size and title; a pick (many partners,
    // one class) replaces the working value, and only query or remember write the record.
    void searchPickers_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("multi");
        QTest::newRow("partner") << int(ReportFilter::Row::tp) << "base/tp/list" << "客户/供应商" << true;
        QTest::newRow("class") << int(ReportFilter::Row::goodsClass) << "base/goods_class/list" << "货品分类" << false;
    }
    void searchPickers() {
        QFETCH(int, row);
        QFETCH(QString, api);
        QFETCH(QString, title);
        QFETCH(bool, multi);
        const auto which = ReportFilter::Row(row);
        server().store().collection(QStringLiteral("tp")).rows = {
            Json{{"id", 51}, {"name", "甲公司"}, {"tel", "13800000001"}, {"type", 0}},
            Json{{"id", 52}, {"name", "乙公司"}, {"tel", "13800000002"}, {"type", 1}}};
        server().store().collection(QStringLiteral("goods_class")).rows = {
            Json{{"id", 61}, {"name", "饮料"}, {"code", "01"}}, Json{{"id", 62}, {"name", "零食"}, {"code", "02"}}};
        auto record = std::make_shared<ReportDrawerData>();
        auto run = openPanel(record);
        ReportFilter *panel = waitReady();
        QVERIFY(panel);

        panel->tapRow(which);
        SuperSelector *picker = nullptr;
        QTRY_VERIFY((picker = shown<SuperSelector>()));
        QCOMPARE(picker->params().pageSize, 30);
        QCOMPARE(picker->params().multiSelect, multi);
        const auto *heading = qobject_cast<const QLabel *>(picker->params().title);
        QVERIFY(heading);
        QCOMPARE(heading->text(), title);
        QTRY_VERIFY(!picker->rows().isEmpty());
        QVERIFY(!server().requestsTo(api).isEmpty());
        const QString name = QString::fromStdString(picker->rows().first().value("name", std::string()));
        QVERIFY(!name.isEmpty());
        picker->tapRow(0);
        if (multi)
            picker->confirmSelection();
        QTRY_COMPARE(rowValue(panel, which), name);
        QTRY_VERIFY(!shown<SuperSelector>());
        QVERIFY(record->tpList.isEmpty() && !record->goodsClass);

        // Closed without a pick: the value stays.
        panel->tapRow(which);
        QTRY_VERIFY((picker = shown<SuperSelector>()));
        Routes::inst().back();
        QTRY_VERIFY(!shown<SuperSelector>());
        QCOMPARE(rowValue(panel, which), name);

        QTest::mouseClick(panel->queryButton(), Qt::LeftButton);
        QTRY_VERIFY(run->result);
        QVERIFY(*run->result);
        if (multi)
            QCOMPARE(record->tpList.size(), 1);
        else
            QCOMPARE(filterRecordName(record->goodsClass), name);
    }

    // The goods picker's rows carry no "create_time": a filter remembered with them comes back
    // whole at the next opening of the report, and its first request is filtered by it.
    void rememberedGoodsComeBack() {
        testenv::LogCapture log;
        auto form = std::make_unique<BillTotalForm>(BillType::Sale);
        form->resize(1200, 600);
        form->show();
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/center/bill")).isEmpty());
        auto *filterButton = form->findChild<ExIconButton *>(QStringLiteral("reportCentreFilter"));
        QVERIFY(filterButton);
        QTest::mouseClick(filterButton, Qt::LeftButton);
        ReportFilter *panel = waitReady();
        QVERIFY(panel);
        panel->tapRow(ReportFilter::Row::warehouse);
        BottomDataSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shown<BottomDataSheet>()));
        QTRY_COMPARE(sheet->entries().size(), 2);
        QTest::mouseClick(sheet->cells().at(1), Qt::LeftButton);
        QTRY_COMPARE(rowValue(panel, ReportFilter::Row::warehouse), QStringLiteral("二号仓"));
        QTRY_VERIFY(!shown<BottomDataSheet>());
        panel->tapRow(ReportFilter::Row::goods);
        SuperSelector *picker = nullptr;
        QTRY_VERIFY((picker = shown<SuperSelector>()));
        QTRY_COMPARE(picker->rows().size(), 3);
        picker->tapRow(0);
        picker->tapRow(2);
        picker->confirmSelection();
        QTRY_COMPARE(rowValue(panel, ReportFilter::Row::goods), QStringLiteral("雪碧,薯片"));
        QTest::mouseClick(panel->rememberButton(), Qt::LeftButton);
        QTRY_VERIFY(!shown<ReportFilter>());
        QTRY_VERIFY(!form->controller()->isLoading());
        form.reset();

        const std::optional<Json> stored = SpUtil::getObject(kKey);
        QVERIFY(stored);
        QCOMPARE((*stored)["goods_list"].size(), 2u);
        for (const Json &g : (*stored)["goods_list"]) {
            QVERIFY(g.is_object());
            QVERIFY(g.contains("id") && g.contains("name") && g.contains("code"));
        }
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("has not been initialized")), qPrintable(line));

        server().clearRequests();
        auto again = std::make_unique<BillTotalForm>(BillType::Sale);
        again->resize(1200, 600);
        again->show();
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/center/bill")).isEmpty());
        const auto first = server().requestsTo(QStringLiteral("report/center/bill")).first();
        QCOMPARE(first.queryValue(QStringLiteral("whse_id")), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(first.queryValue(QStringLiteral("goods_id_list")), std::optional<QString>(QStringLiteral("801,803")));
        QCOMPARE(again->model()->filter->warehouse->name, QStringLiteral("二号仓"));
        QCOMPARE(again->model()->filter->goodsList.size(), 2);
        QTRY_VERIFY(!again->controller()->isLoading());
    }

    // A record stored by an earlier version with null goods comes back without them, and with
    // everything else; two partners come back as they were stored.
    void olderRecordWithNullGoods() {
        ReportDrawerData d;
        d.warehouse = warehouse(2, "二号仓");
        TpData a, b;
        a.id = 501;
        a.name = QStringLiteral("华联超市");
        b.id = 502;
        b.name = QStringLiteral("大润发");
        d.tpList = {a, b};
        Json stored = d.toJson();
        stored["goods_list"] = Json::array({Json(), Json()});
        SpUtil::putObject(kKey, stored);
        auto form = std::make_unique<BillTotalForm>(BillType::Sale);
        form->resize(1200, 600);
        form->show();
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/center/bill")).isEmpty());
        const auto &filter = *form->model()->filter;
        QVERIFY(filter.warehouse);
        QCOMPARE(filter.warehouse->name, QStringLiteral("二号仓"));
        QVERIFY(filter.goodsList.isEmpty());
        QCOMPARE(filter.tpList.size(), 2);
        QCOMPARE(filter.tpList.at(1).name, std::optional<QString>(QStringLiteral("大润发")));
        const auto first = server().requestsTo(QStringLiteral("report/center/bill")).first();
        QCOMPARE(first.queryValue(QStringLiteral("whse_id")), std::optional<QString>(QStringLiteral("2")));
        QTRY_VERIFY(!form->controller()->isLoading());
        // Entries of any other kind still refuse the record.
        stored["goods_list"] = Json::array({Json(7)});
        QVERIFY(!ReportDrawerData::fromJson(stored));
    }

    // The two inputs start with the current text and take 50 characters; confirming an empty
    // text removes the filter, cancelling keeps it.
    void inputDialogs() {
        auto record = std::make_shared<ReportDrawerData>();
        record->comment = QStringLiteral("急");
        auto run = openPanel(record);
        ReportFilter *panel = waitReady();
        QVERIFY(panel);
        m_dialogs->inputAnswers = {QStringLiteral("顺丰")};
        testenv::wait(panel->tapRow(ReportFilter::Row::delivery));
        QCOMPARE(m_lastInput->title, QStringLiteral("输入公司名称"));
        QCOMPARE(m_lastInput->maxLength, 50);
        QCOMPARE(rowValue(panel, ReportFilter::Row::delivery), QStringLiteral("顺丰"));
        testenv::wait(panel->tapRow(ReportFilter::Row::delivery)); // cancelled
        QCOMPARE(rowValue(panel, ReportFilter::Row::delivery), QStringLiteral("顺丰"));
        m_dialogs->inputAnswers = {QString()};
        testenv::wait(panel->tapRow(ReportFilter::Row::comment));
        QCOMPARE(m_lastInput->title, QStringLiteral("输入整单备注"));
        QCOMPARE(m_lastInput->initial, std::optional<QString>(QStringLiteral("急")));
        QVERIFY(panel->valueRow(ReportFilter::Row::comment)->showsHint());
        QTest::mouseClick(panel->queryButton(), Qt::LeftButton);
        QTRY_VERIFY(run->result);
        QCOMPARE(record->deliveryName, QStringLiteral("顺丰"));
        QCOMPARE(record->comment, QString());
    }

    // "重置" empties the record in place, forgets the stored one and closes with true; the
    // drawer form works the same way.
    void resetInTheDrawer() {
        auto record = std::make_shared<ReportDrawerData>();
        record->status = 1;
        record->startTime = QDateTime(QDate(2026, 5, 3), QTime(0, 0));
        record->endTime = QDateTime(QDate(2026, 5, 9), QTime(23, 59, 59));
        SpUtil::putObject(kKey, record->toJson());
        auto run = openPanel(record, true);
        ReportFilter *panel = waitReady();
        QVERIFY(panel);
        QCOMPARE(panel->dates()->startSelector()->date(), record->startTime);
        QTest::mouseClick(panel->dates()->clearButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel->dates()->endSelector()->date());
        QVERIFY(record->endTime); // only the working dates
        QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
        QTRY_VERIFY(run->result);
        QVERIFY(*run->result);
        QCOMPARE(record->status, 3);
        QVERIFY(!record->startTime && !record->endTime);
        QVERIFY(!SpUtil::getObject(kKey));
    }
};

ERP_WIDGET_TEST_MAIN(TstReportFilter)

#include "tst_report_filter.moc"

} // namespace tst_report_filter
