// labels: integration
// The catalogue editors' logic against the stand-in: the unit save with its usage questions,
// the colour/size group save, the attribute detail pages and the class tree rows.
#include "model/goods/attr_type_edit_state.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_class_model.h"
#include "model/goods/goods_class_rows.h"
#include "model/goods/sku_group_edit_state.h"
#include "model/goods/unit_edit_state.h"
#include "model/goods/unit_list_selection.h"
#include "json/json_convert.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "test_env.h"

#include <QtTest>

namespace tst_catalogue_editors {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
UnitData unitFrom(const char *json) {
    return *JsonConvert::fromJsonAsT<UnitData>(Json::parse(json));
}
} // namespace

class TstCatalogueEditors : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    testenv::ScriptedDialogs &dialogs() { return *m_dialogs; }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> sent(const QString &method, const QString &path) {
        QList<standin::Request> out;
        for (const standin::Request &r : server().requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    void failNext(const QString &path) {
        Fault f;
        f.kind = Fault::Kind::NegativeCode;
        f.path = path;
        f.code = -3;
        f.message = QStringLiteral("服务繁忙");
        server().addFault(f);
    }
    static const char *storedUnit(const QString &name) {
        if (name == QLatin1String("used package")) // used by goods
            return R"({"id": 7, "name": "箱", "unit_type": 3, "default_spec_id": 71, "spec_list": [
                       {"id": 71, "name": "箱", "unit_rate": 1, "sort_id": 1}, {"id": 72, "name": "件", "unit_rate": 12, "sort_id": 2}]})";
        if (name == QLatin1String("free package")) // rate 1 stored second, used by no goods
            return R"({"id": 17, "name": "包", "unit_type": 3, "default_spec_id": 171, "spec_list": [
                       {"id": 171, "name": "件", "unit_rate": 20, "sort_id": 1}, {"id": 172, "name": "包", "unit_rate": 1, "sort_id": 2}]})";
        return R"({"id": 9, "name": "个", "unit_type": 0, "default_spec_id": 91,
                   "spec_list": [{"id": 91, "name": "个", "unit_rate": 1, "sort_id": 1}]})";
    }

    void seed() {
        rows("unit") = {Json::parse(storedUnit("used package")), Json::parse(storedUnit("free package")),
                        Json::parse(storedUnit("basic"))};
        rows("goods_unit") = {Json::parse(R"({"id": 1, "name": "可乐", "unit_id": 7, "spec_id": 71})"),
                              Json::parse(R"({"id": 2, "name": "雪碧", "unit_id": 9, "spec_id": 91})")};
        server().store().collection("sku_group").idKey = "group_id";
        rows("sku_group") = {Json::parse(R"({"group_id": 3, "group_name": "常用色", "type_id": 2, "sku_list": [
                                            {"id": 31, "std_id": null, "name": "红"}, {"id": 32, "std_id": null, "name": "蓝"}]})")};
        rows("bill_sku") = {Json::parse(R"({"id": 1, "sku_id": 32, "bill_id": 880, "bill_type": 4})")};
        rows("attr_type") = {Json::parse(R"({"id": 5, "name": "品牌", "multi": false})"),
                             Json::parse(R"({"id": 6, "name": "产地", "multi": false})")};
        rows("attr") = {Json::parse(R"({"id": 3, "name": "甲", "type_id": 5, "sort_id": 1})")};
        rows("goods_attr") = {Json::parse(R"({"id": 1, "attr_id": 3})")};
        rows("goods_class") = {
            Json::parse(R"({"id": 1, "name": "饮料", "par_id": 0})"), Json::parse(R"({"id": 11, "name": "果汁", "par_id": 1})"),
            Json::parse(R"({"id": 111, "name": "橙汁", "par_id": 11})"), Json::parse(R"({"id": 12, "name": "汽水", "par_id": 1})"),
            Json::parse(R"({"id": 2, "name": "零食", "par_id": 0})"), Json::parse(R"({"id": 3, "name": "日用", "par_id": 0})"),
            Json::parse(R"({"id": 31, "name": "毛巾", "par_id": 3})")};
    }

    QStringList classNames(const GoodsClassRows &m) {
        QStringList out;
        for (const GoodsClassData &c : m.rows())
            out << QString(c.space.size() / 6, QLatin1Char('>')) + c.name;
        return out;
    }
    GoodsClassRows loadedTree() {
        GoodsClassRows m;
        m.setTop(testenv::wait(GoodsClassModel::loadItemList(0, 1, 1000)));
        return m;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::defaultUnit.reset();
        m_standin->signIn();
        seed();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() { m_dialogs.reset(); }

    // The unit save: rows are "id|name|rate", "=" keeps the loaded row; a name is typed into
    // the name field after the kind is chosen. No lines: nothing may be saved.
    void unitSave_data() {
        QTest::addColumn<QString>("given"); // empty: a new unit
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rowsTyped");
        QTest::addColumn<QString>("answers"); // y/n, in order
        QTest::addColumn<QString>("failPath");
        QTest::addColumn<QString>("lines"); // the "spec_list" sent
        QTest::addColumn<QString>("updateIds");
        QTest::addColumn<QString>("message"); // the last toast, tips or question
        QTest::addColumn<int>("questions");

        QTest::newRow("new multi-package: the name fills row 1")
            << "" << 3 << "袋" << QStringList{"=", "|盒|20"} << "" << ""
            << R"([{"id":null,"name":"袋","rate":1.0,"sort_id":1},{"id":null,"name":"盒","rate":20.0,"sort_id":2}])" << "[]" << "" << 0;
        QTest::newRow("stored rate-1 row second moves first")
            << "free package" << 3 << "" << QStringList{} << "" << ""
            << R"([{"id":172,"name":"包","rate":1.0,"sort_id":1},{"id":171,"name":"件","rate":20.0,"sort_id":2}])" << "[]" << "" << 0;
        QTest::newRow("two rate-1 rows") << "" << 3 << "包" << QStringList{"=", "|盒|1"} << "" << "" << "" << ""
                                         << "多包装必须有且只有一个规格换算比为1" << 0;
        QTest::newRow("no rate-1 row") << "free package" << 3 << "" << QStringList{"171|件|20", "172|包|2"} << "" << ""
                                       << "" << "" << "多包装必须有且只有一个规格换算比为1" << 0;
        QTest::newRow("rate that is no number") << "" << 3 << "包" << QStringList{"=", "|盒|abc"} << "" << "" << ""
                                                << "" << "换算倍数不能为空！" << 0;
        QTest::newRow("trailing empty row refused for kind 3")
            << "" << 3 << "包" << QStringList{"=", "|盒|20", "||"} << "" << "" << "" << "" << "规格名称不能为空！" << 0;
        QTest::newRow("trailing empty row dropped for kind 2")
            << "" << 2 << "瓶" << QStringList{"|300ml|", "|600ml|", "||"} << "" << ""
            << R"([{"id":null,"name":"300ml","rate":1.0,"sort_id":1},{"id":null,"name":"600ml","rate":1.0,"sort_id":2}])" << "[]" << "" << 0;
        QTest::newRow("duplicate names") << "" << 2 << "瓶" << QStringList{"|大|", "|大|"} << "" << "" << "" << ""
                                         << "大出现了重名，无法保存" << 0;
        QTest::newRow("dual unit without its second unit") << "" << 1 << "根" << QStringList{} << "" << "" << "" << ""
                                                            << "副单位不能为空！" << 0;
        QTest::newRow("lowered kind, goods use it, declined")
            << "used package" << 0 << "" << QStringList{} << "n" << "" << "" << ""
            << "有【可乐】等【1】个货品引用了此单位，修改单位类型，可能导致货品的规格及价格信息丢失，确认继续吗？" << 1;
        QTest::newRow("lowered kind, goods use it, confirmed")
            << "used package" << 0 << "" << QStringList{} << "y" << ""
            << R"([{"id":71,"name":"箱","rate":1.0}])" << "[]" << "" << 1;
        QTest::newRow("lowered kind, no goods: no question")
            << "free package" << 0 << "" << QStringList{"171|件|1"} << "" << ""
            << R"([{"id":171,"name":"件","rate":1.0}])" << "[]" << "" << 0;
        QTest::newRow("raised kind never asks") << "basic" << 3 << "" << QStringList{"=", "|盒|10"} << "" << ""
            << R"([{"id":91,"name":"个","rate":1.0,"sort_id":1},{"id":null,"name":"盒","rate":10.0,"sort_id":2}])" << "[]" << "" << 0;
        QTest::newRow("renamed spec in use, 否 still saves without its id")
            << "basic" << 0 << "" << QStringList{"91|只|1"} << "n" << ""
            << R"([{"id":91,"name":"只","rate":1.0}])" << "[]" << "" << 1;
        QTest::newRow("renamed spec in use, 是 updates its goods")
            << "basic" << 0 << "" << QStringList{"91|只|1"} << "y" << ""
            << R"([{"id":91,"name":"只","rate":1.0}])" << "[91]" << "" << 1;
        QTest::newRow("spec check without an answer stops the save")
            << "basic" << 0 << "" << QStringList{"91|只|1"} << "" << "base/unit/goods_use_spec" << "" << "" << "" << 0;
        QTest::newRow("unit check without an answer stops the save")
            << "used package" << 0 << "" << QStringList{} << "" << "base/unit/goods_use_unit" << "" << "" << "" << 0;
    }
    void unitSave() {
        QFETCH(QString, given);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, rowsTyped);
        QFETCH(QString, answers);
        QFETCH(QString, failPath);
        QFETCH(QString, lines);
        QFETCH(QString, updateIds);
        QFETCH(QString, message);
        QFETCH(int, questions);

        const UnitData callers = given.isEmpty() ? UnitData{} : unitFrom(storedUnit(given));
        UnitEditState page(given.isEmpty() ? InfoAction::ADD : InfoAction::EDIT, callers);
        page.chooseKind(kind);
        if (!name.isEmpty())
            page.setName(name);
        for (int i = 0; i < rowsTyped.size(); ++i) {
            if (rowsTyped[i] == QLatin1String("="))
                continue;
            const QStringList p = rowsTyped[i].split(QLatin1Char('|'));
            const UnitSpecRow row{p[0].isEmpty() ? std::nullopt : std::optional<qint64>(p[0].toLongLong()), p[1], p[2]};
            if (i < page.rows.size())
                page.rows[i] = row;
            else
                page.rows << row;
        }
        for (QChar a : answers)
            dialogs().confirmAnswers << (a == QLatin1Char('y'));
        if (!failPath.isEmpty())
            failNext(failPath);

        const std::optional<UnitData> saved = testenv::wait(page.save());
        const auto saves = sent(given.isEmpty() ? "POST" : "PUT", "base/unit/list");
        QCOMPARE(dialogs().confirms.size(), questions);
        if (lines.isEmpty()) {
            QVERIFY(!saved);
            QVERIFY(saves.isEmpty());
        } else {
            QVERIFY2(saved, qPrintable((dialogs().toasts + dialogs().tips).join(" / ")));
            QCOMPARE(saves.size(), 1);
            const Json body = saves[0].json();
            QCOMPARE(QString::fromStdString(body["spec_list"].dump()), lines);
            QCOMPARE(QString::fromStdString(body["update_goods_spec_id_list"].dump()), updateIds);
        }
        if (!message.isEmpty()) {
            QStringList shown = dialogs().toasts + dialogs().tips + dialogs().confirms;
            QVERIFY2(shown.contains(message), qPrintable(shown.join(" / ")));
        }
        // The caller's unit is never the page's: it keeps its kind and specs whatever happened.
        if (!given.isEmpty()) {
            const UnitData fresh = unitFrom(storedUnit(given));
            QCOMPARE(callers.unitType, fresh.unitType);
            QCOMPARE(callers.specList.size(), fresh.specList.size());
            QCOMPARE(callers.specList.first().name, fresh.specList.first().name);
        }
    }

    void unitListChecks() {
        UnitListSelection sel;
        sel.checkAll(true, {7, 17, 9});
        sel.checkRow(9, false);
        sel.checkRow(7, true);
        QCOMPARE(sel.checked(), (QList<qint64>{7, 17}));
        sel.pageLoaded(2);
        QCOMPARE(sel.checked().size(), 2);
        // A search reloads from page 1: the checks shown are gone, so none may be deleted.
        sel.pageLoaded(1);
        QVERIFY(sel.checked().isEmpty());
        QVERIFY(!testenv::wait(sel.deleteChecked()));
        QVERIFY(dialogs().confirms.isEmpty());

        // The default unit: tips, no question, nothing sent.
        Firm::defaultUnit = unitFrom(storedUnit("basic"));
        QVERIFY(!testenv::wait(UnitListSelection::deleteRow(*Firm::defaultUnit)));
        QCOMPARE(dialogs().tips.size(), 1);
        QVERIFY(dialogs().tips[0].startsWith("系统设置模块中，指定了【个】为默认单位"));
        QVERIFY(dialogs().confirms.isEmpty());
        QVERIFY(sent("DELETE", "base/unit/list").isEmpty());

        // A refused batch (goods use unit 7) keeps its checks.
        sel.checkAll(true, {17, 7});
        dialogs().confirmAnswers << true << true;
        QVERIFY(!testenv::wait(sel.deleteChecked()));
        QCOMPARE(sel.checked().size(), 2);
        QCOMPARE(dialogs().confirms.last(), QString("确认删除2个单位及其所有的规格吗?"));
        sel.checkRow(7, false);
        QVERIFY(testenv::wait(sel.deleteChecked()));
        QVERIFY(sel.checked().isEmpty());
        QCOMPARE(rows("unit").size(), 2);
    }

    void skuDuplicatesAskPerField() {
        for (const bool declineSecond : {true, false}) {
            SkuGroupData fresh;
            fresh.groupName = QStringLiteral("未命名");
            SkuGroupEditState page(InfoAction::ADD, fresh, 2, QStringLiteral("颜色"));
            page.setText(0, QStringLiteral("红"));
            page.setText(2, QStringLiteral("红"));
            dialogs().confirms.clear();
            dialogs().confirmAnswers = {true, !declineSecond};
            server().clearRequests();
            const SkuSaveOutcome out = testenv::wait(page.save());
            QCOMPARE(dialogs().confirms, (QStringList{"红出现了重名，继续保存吗？", "红出现了重名，继续保存吗？"}));
            // Both confirmed: the service has the last word (it refuses twins), shown as tips.
            QCOMPARE(out, declineSecond ? SkuSaveOutcome::Stopped : SkuSaveOutcome::Refused);
            QCOMPARE(sent("POST", "base/sku/list").size(), declineSecond ? 0 : 1);
        }
    }

    void skuBillRefusal() {
        const SkuGroupData group = *JsonConvert::fromJsonAsT<SkuGroupData>(rows("sku_group")[0]);
        // First the dialog closed by its own close button, then by "查看单据".
        for (const bool openBill : {false, true}) {
            SkuGroupEditState page(InfoAction::EDIT, group, 2, QStringLiteral("颜色"));
            page.clearField(1); // 蓝, used by a bill
            QList<BillRefusalRequest> shown;
            DialogHooks::showBillRefusal = [&shown, openBill](BillRefusalRequest r) -> QCoro::Task<void> {
                shown << r;
                if (openBill && r.beforeOpen)
                    r.beforeOpen();
                co_return;
            };
            const SkuSaveOutcome out = testenv::wait(page.save());
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].billId, qint64(880));
            QCOMPARE(shown[0].typeId, BillType::Sale);
            QCOMPARE(shown[0].title, QString("删除失败"));
            QCOMPARE(out, openBill ? SkuSaveOutcome::BillOpened : SkuSaveOutcome::Refused);
            QCOMPARE(page.fields[0].text, QString("红")); // the fields stay as typed
        }
        QCOMPARE(rows("sku_group")[0]["sku_list"].size(), size_t(2));
    }

    void skuRenameAndLeave() {
        // A refused rename: the firm keeps its name.
        dialogs().confirmAnswers << true;
        failNext("base/sku/type");
        QVERIFY(!testenv::wait(SkuGroupEditState::renameType(2, "颜色", "色彩")));
        QCOMPARE(SkuGroupEditState::typeNameOf(2), QString("颜色"));
        // The same name or an empty one asks nothing.
        QVERIFY(!testenv::wait(SkuGroupEditState::renameType(2, "颜色", "颜色")));
        QVERIFY(!testenv::wait(SkuGroupEditState::renameType(2, "颜色", "")));
        QCOMPARE(dialogs().confirms.size(), 1);
        dialogs().confirmAnswers << true;
        QVERIFY(testenv::wait(SkuGroupEditState::renameType(2, "颜色", "色彩")));
        QCOMPARE(SkuGroupEditState::typeNameOf(2), QString("色彩"));

        dialogs().confirms.clear();
        const SkuGroupData group = *JsonConvert::fromJsonAsT<SkuGroupData>(rows("sku_group")[0]);
        SkuGroupEditState page(InfoAction::EDIT, group, 2, QStringLiteral("颜色"));
        page.appendFields(2); // adding fields is no change
        QVERIFY(testenv::wait(page.confirmLeave()));
        QVERIFY(dialogs().confirms.isEmpty());
        page.clearField(0);
        QVERIFY(!testenv::wait(page.confirmLeave()));
        QCOMPARE(dialogs().confirms, QStringList{"确认放弃输入的内容吗？"});
    }

    void attrDetailPages() {
        QList<Json> &details = rows("attr");
        details.clear();
        for (int i = 1; i <= 100; ++i)
            details << Json{{"id", 1000 + i}, {"name", "d" + std::to_string(i)}, {"type_id", 5}, {"sort_id", i}};
        AttrTypeData type;
        type.id = 5;
        type.name = QStringLiteral("品牌");
        AttrTypeEditState page(InfoAction::EDIT, type);
        // One load at a time: a second one while the first runs is ignored.
        auto first = page.load(true);
        QVERIFY(page.loading());
        QVERIFY(!testenv::wait(page.load(false)));
        QVERIFY(testenv::wait(std::move(first)));
        QCOMPARE(page.details().size(), 100);
        QVERIFY(!page.allLoaded());
        QCOMPARE(page.nextPage(), 2);
        QVERIFY(testenv::wait(page.load(false)));
        QVERIFY(page.allLoaded());
        const auto pages = sent("GET", "base/attr/list");
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[1].queryValue("page"), std::optional<QString>("2"));
        QCOMPARE(pages[1].queryValue("page_size"), std::optional<QString>("100"));
        QVERIFY(!testenv::wait(page.load(false)));
        QCOMPARE(sent("GET", "base/attr/list").size(), 2);
    }

    void attrHeaderAdd() {
        QList<Json> &details = rows("attr");
        details.clear();
        for (int i = 1; i <= 10; ++i)
            details << Json{{"id", 2000 + i}, {"name", "v" + std::to_string(i)}, {"type_id", 5}, {"sort_id", i}};
        AttrTypeData type;
        type.id = 5;
        type.name = QStringLiteral("品牌");
        AttrTypeEditState page(InfoAction::EDIT, type);
        testenv::wait(page.load(true));
        QCOMPARE(page.details().size(), 10);
        QVERIFY(!page.showHeaderAdd());
        QVERIFY(testenv::wait(page.addDetail(QStringLiteral("v11"))));
        QVERIFY(page.showHeaderAdd());
    }

    void attrTypeDeleteAndSwitch() {
        AttrTypeData used;
        used.id = 5;
        used.name = QStringLiteral("品牌");
        // -1, then the second question declined: the type stays.
        dialogs().confirmAnswers = {true, false};
        QVERIFY(!testenv::wait(AttrTypeEditState::deleteType(used)));
        QCOMPARE(dialogs().confirms.last(), QString("有货品使用了此类属性，确认删除此类属性及所有货品涉及的属性?"));
        QCOMPARE(rows("attr_type").size(), 2);
        dialogs().confirmAnswers = {true, true};
        QVERIFY(testenv::wait(AttrTypeEditState::deleteType(used)));
        QCOMPARE(rows("attr_type").size(), 1);
        const auto deletes = sent("DELETE", "base/attr/type");
        QCOMPARE(deletes.size(), 3);
        QVERIFY(deletes.last().json().value("force", false));

        AttrTypeData other;
        other.id = 6;
        other.name = QStringLiteral("产地");
        AttrTypeEditState page(InfoAction::EDIT, other);
        failNext("base/attr/type");
        QVERIFY(!testenv::wait(page.setMulti(true)));
        QVERIFY(!page.type().multi);
        QVERIFY(testenv::wait(page.setMulti(true)));
        QVERIFY(page.type().multi);
    }

    void classCollapseDropsEveryDescendant() {
        GoodsClassRows m = loadedTree();
        testenv::wait(m.toggle(0));
        testenv::wait(m.toggle(m.indexOf(11)));
        QCOMPARE(classNames(m), (QStringList{"饮料", ">果汁", ">>橙汁", ">汽水", "零食", "日用"}));
        testenv::wait(m.toggle(0));
        QCOMPARE(classNames(m), (QStringList{"饮料", "零食", "日用"}));
        QVERIFY(!m.rows()[0].expand);
    }

    void classAddsLandAfterTheOpenSubtree() {
        GoodsClassRows m = loadedTree();
        testenv::wait(m.toggle(0));
        testenv::wait(m.toggle(m.indexOf(11)));
        // Two names in one dialog beside 饮料: each right after its open subtree.
        dialogs().inputAnswers = {QString("甲"), QString(""), QString("乙")};
        QCOMPARE(testenv::wait(m.addByDialog(1, false)), 2);
        QCOMPARE(classNames(m), (QStringList{"饮料", ">果汁", ">>橙汁", ">汽水", "乙", "甲", "零食", "日用"}));
        // Beside the last sibling whose subtree is open: after its children, not among them.
        testenv::wait(m.toggle(m.indexOf(3)));
        QVERIFY(testenv::wait(m.addClass(3, false, "丙")));
        QCOMPARE(classNames(m).mid(7), (QStringList{"日用", ">毛巾", "丙"}));
        // A child of an open class with open grandchildren goes last among its children.
        QVERIFY(testenv::wait(m.addClass(1, true, "丁")));
        QCOMPARE(classNames(m).mid(0, 5), (QStringList{"饮料", ">果汁", ">>橙汁", ">汽水", ">丁"}));
        QCOMPARE(m.rows()[0].sonCount, qint64(3));
    }

    void classChildOfCollapsedExpands() {
        GoodsClassRows m = loadedTree();
        QVERIFY(testenv::wait(m.addClass(2, true, "薯片")));
        QCOMPARE(classNames(m), (QStringList{"饮料", "零食", ">薯片", "日用"}));
        QVERIFY(m.rows()[1].expand);
        QCOMPARE(m.rows()[1].sonCount, qint64(1));
        // "新增" on an empty grid: the top level, no current class.
        GoodsClassRows empty;
        server().clearRequests();
        QVERIFY(testenv::wait(empty.addClass(std::nullopt, false, "新类")));
        const Json body = sent("POST", "base/goods_class/list").first().json();
        QCOMPARE(body["par_id"].get<qint64>(), qint64(0));
        QVERIFY(body["curr_id"].is_null());
        QCOMPARE(classNames(empty), QStringList{"新类"});
    }

    void classRenameAndDelete() {
        GoodsClassRows m = loadedTree();
        // A refused rename is not shown.
        dialogs().inputAnswers = {QString("饮品")};
        failNext("base/goods_class/list");
        QVERIFY(!testenv::wait(m.rename(0)));
        QCOMPARE(m.rows()[0].name, QString("饮料"));
        dialogs().inputAnswers = {QString("")};
        QVERIFY(!testenv::wait(m.rename(0)));
        QCOMPARE(dialogs().toasts.last(), QString("名称不能为空"));
        // The default class is offered for a rename, never deleted.
        Firm::config->defaultClassId = 2;
        dialogs().confirmAnswers = {true};
        QCOMPARE(testenv::wait(m.remove(1)), ClassDeleteOutcome::RenameOffered);
        // Children: two questions; declining the second sends nothing.
        dialogs().confirmAnswers = {true, false};
        QCOMPARE(testenv::wait(m.remove(0)), ClassDeleteOutcome::Kept);
        QCOMPARE(dialogs().confirms.mid(1), (QStringList{"分类含有下级分类，是否一并删除？", "确认删除当前分类【饮料】？"}));
        QVERIFY(sent("DELETE", "base/goods_class/list").isEmpty());
        Firm::config->defaultClassId.reset();
        dialogs().confirmAnswers = {true};
        QCOMPARE(testenv::wait(m.remove(1)), ClassDeleteOutcome::Deleted);
    }
};

QTEST_GUILESS_MAIN(TstCatalogueEditors)

#include "tst_catalogue_editors.moc"

} // namespace tst_catalogue_editors
