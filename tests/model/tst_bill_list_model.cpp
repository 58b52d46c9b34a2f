// labels: integration
// The bill list model against the stand-in's bill centre: the query it builds, paging and
// selection, the sort menu and its preference, the totals, the batch actions with their
// dialogs, delete and share, and which bills a user sees.
#include "model/bill/bill_list_model.h"
#include "model/common_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_bill_list_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "util/url_encrypt_utils.h"

#include <QtTest>

namespace tst_bill_list_model {

using Json = nlohmann::ordered_json;

class TstBillListModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &bills() { return server().store().collection(QStringLiteral("bill_info")).rows; }
    QList<standin::Request> sent(const QString &path) { return server().requestsTo(path); }
    QString lastQuery(const QString &path, const QString &key) {
        const auto r = sent(path);
        return r.isEmpty() ? QStringLiteral("<none>") : r.last().queryValue(key).value_or(QStringLiteral("<absent>"));
    }
    static Json bill(qint64 id, qint64 type, qint64 status, Json extra = Json::object()) {
        Json b{{"id", id},         {"type_id", type}, {"code", QStringLiteral("DJ-%1").arg(id).toStdString()},
               {"status", status}, {"tp_id", 7},      {"tp_name", "王五"},
               {"owner_id", 2001}, {"date", "2024-06-10"}, {"create_time", "2024-06-10 09:00:00"},
               {"qty", 2.0},       {"final_total", 20.0}, {"rows", Json::array()}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            b[it.key()] = it.value();
        return b;
    }
    void seed(int count, qint64 type = 4, qint64 status = 0) {
        bills().clear();
        for (int i = 1; i <= count; ++i)
            bills() << bill(i, type, status);
    }
    void setAccount(const char *key, const Json &value) {
        for (standin::Account &a : server().accounts())
            a.firm[key] = value;
    }
    // Loads the rows and selects those of the given ids.
    void loadAndSelect(BillListModel &model, const QList<qint64> &ids) {
        testenv::wait(model.loadBillList(true));
        model.multiSelect = true;
        for (int i = 0; i < model.billList.size(); ++i)
            if (ids.contains(model.billList.at(i).id.value_or(0)))
                model.setSelect(i, true);
    }

    void setUpStandin() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillListRoutes(server());
    }
    static void billTypes() {
        BillConfigData sales;
        sales.typeName = QStringLiteral("销售单");
        sales.className = QStringLiteral("销售类");
        Firm::billConfigList.insert(4, sales);
        BillConfigData back;
        back.typeName = QStringLiteral("销售退货单");
        back.className = QStringLiteral("销售类");
        Firm::billConfigList.insert(5, back);
    }

private Q_SLOTS:
    void initTestCase() { setUpStandin(); }
    void cleanupTestCase() {
        m_dialogs.reset();
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.ownerId = 2001;
        record.firmName = QStringLiteral("测试商贸");
        record.admin = true;
        record.deleteBill = true;
        Firm::signIn(record);
        billTypes();
        m_standin->signIn();
        for (standin::Account &a : server().accounts()) {
            a.firm["admin"] = true;
            a.firm.erase("place_bill");
            a.firm.erase("delete_bill");
            a.firm.erase("view_other_bill");
        }
        SpUtil::remove(QStringLiteral("billListQuery"));
        server().clearRequests();
        server().clearFaults();
        seed(3);
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanup() {
        m_dialogs.reset();
        CommonModel::shareHooks = {};
        BillListModel::shareChooser = nullptr;
    }

    // --- the query ---
    void queryTable_data() {
        QTest::addColumn<int>("filterStatus");
        QTest::addColumn<int>("callerStatus"); // -1: none
        QTest::addColumn<int>("filterSource");
        QTest::addColumn<int>("callerSource"); // -1: none
        QTest::addColumn<QList<qint64>>("types");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("viewOther");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("typeList");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("viewOtherBill");
        const QString none = QStringLiteral("<absent>");
        QTest::newRow("filter status 0 overrides the caller")
            << 0 << 1 << 2 << -1 << QList<qint64>{} << true << false << "0" << none << none << "单据中心" << none;
        QTest::newRow("filter status 3 leaves the caller's")
            << 3 << 1 << 2 << -1 << QList<qint64>{} << true << false << "1" << none << none << "单据中心" << none;
        QTest::newRow("filter source 0 sends 1")
            << 3 << -1 << 0 << -1 << QList<qint64>{4} << true << false << none << "1" << "4" << "销售单" << none;
        QTest::newRow("filter source 1 sends 2")
            << 3 << -1 << 1 << 1 << QList<qint64>{4, 5} << true << false << none << "2" << "4,5" << "销售类" << none;
        QTest::newRow("filter source 2 sends none")
            << 3 << -1 << 2 << -1 << QList<qint64>{5} << true << false << none << none << "5" << "销售退货单" << none;
        QTest::newRow("source 2 keeps the caller's")
            << 3 << -1 << 2 << 1 << QList<qint64>{} << true << false << none << "1" << none << "单据中心" << none;
        QTest::newRow("plain user") << 3 << -1 << 2 << -1 << QList<qint64>{} << false << false << none << none << none
                                    << "单据中心" << "0";
        QTest::newRow("user who may see others' bills")
            << 3 << -1 << 2 << -1 << QList<qint64>{} << false << true << none << none << none << "单据中心" << none;
    }
    void queryTable() {
        QFETCH(int, callerStatus);
        QFETCH(int, callerSource);
        QFETCH(QList<qint64>, types);
        QFETCH(bool, admin);
        QFETCH(bool, viewOther);
        Firm::data.admin = admin;
        Firm::data.viewOtherBill = viewOther;
        BillListModel model;
        QFETCH(int, filterStatus);
        QFETCH(int, filterSource);
        model.drawerData->status = filterStatus;
        model.drawerData->source = filterSource;
        BillListModel::PageArgs args;
        if (callerStatus >= 0)
            args.status = callerStatus;
        if (callerSource >= 0)
            args.source = callerSource;
        if (!types.isEmpty())
            args.typeIdList = types;
        testenv::wait(model.loadBillListPage(1, 40, args));
        const QString path = QStringLiteral("bill/list");
        QTEST(lastQuery(path, QStringLiteral("status")), "status");
        QTEST(lastQuery(path, QStringLiteral("source")), "source");
        QTEST(lastQuery(path, QStringLiteral("type_id_list")), "typeList");
        QTEST(model.title, "title");
        QTEST(lastQuery(path, QStringLiteral("view_other_bill")), "viewOtherBill");
        QCOMPARE(sent(path).last().verdict, QStringLiteral("ok"));
    }

    void filterKeysAndTotals() {
        bills().clear();
        bills() << bill(1, 4, 1, {{"date", "2024-06-01"}, {"create_time", "2024-06-01 08:00:00"}, {"account_time", "2024-06-01 08:10:00"}, {"attr_dict", {{"3", {7}}}}})
                << bill(2, 4, 1, {{"date", "2024-07-01"}, {"create_time", "2024-07-01 08:00:00"}, {"attr_dict", {{"3", {7}}}}})
                << bill(3, 4, 1, {{"date", "2024-06-15"}, {"create_time", "2024-06-15 08:00:00"}});
        BillListModel model;
        BillListDrawerData &f = *model.drawerData;
        f.startTime = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
        f.endTime = QDateTime(QDate(2024, 6, 30), QTime(23, 59, 59));
        f.createStart = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
        f.sendEnd = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
        f.attrDict = Json{{"3", {7}}};
        f.labelIdList = {5, 6};
        f.addressTel = QStringLiteral("138");
        UserData placer;
        placer.id = 31;
        f.placer = placer;
        f.labelIdList.clear(); // the stand-in's bills carry no labels
        f.addressTel.clear();
        f.placer.reset();
        const QList<BillListData> rows = testenv::wait(model.loadBillListPage(1, 40));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().id, std::optional<qint64>(1));
        const QString path = QStringLiteral("bill/list");
        QCOMPARE(lastQuery(path, QStringLiteral("min_date")), QStringLiteral("2024-06-01 00:00:00.000"));
        QCOMPARE(lastQuery(path, QStringLiteral("max_date")), QStringLiteral("2024-06-30 23:59:59.000"));
        QCOMPARE(lastQuery(path, QStringLiteral("min_create_time")), QStringLiteral("2024-05-01 00:00:00.000"));
        QCOMPARE(lastQuery(path, QStringLiteral("max_account_time")), QStringLiteral("2024-12-31 23:59:59.000"));
        QCOMPARE(lastQuery(path, QStringLiteral("attr_dict")), QStringLiteral("{\"3\":[7]}"));
        QCOMPARE(lastQuery(path, QStringLiteral("desc")), QStringLiteral("id"));
        QCOMPARE(lastQuery(path, QStringLiteral("page_size")), QStringLiteral("40"));

        // The totals: the same filter, without paging and sort.
        const Json sums = testenv::wait(model.loadBillListPageSum());
        QCOMPARE(sums.value("bill_count", 0), 1);
        QCOMPARE(sums.value("final_total", 0.0), 20.0);
        const auto sum = sent(QStringLiteral("bill/list/sum")).last();
        QCOMPARE(sum.verdict, QStringLiteral("ok"));
        for (const char *key : {"page", "page_size", "asc", "desc"})
            QVERIFY2(!sum.queryValue(QString::fromLatin1(key)), key);
        QCOMPARE(sum.queryValue(QStringLiteral("attr_dict")), std::optional<QString>(QStringLiteral("{\"3\":[7]}")));
        QVERIFY(!model.queryParams.contains("page")); // the totals' query is the one kept

        // The other keys the filter sends, each only when set.
        f.labelIdList = {5, 6};
        f.addressTel = QStringLiteral("138");
        f.placer = placer;
        f.invoice = 1;
        model._buildBillListParams({.billId = 9});
        QCOMPARE(model.queryParams.value("label_id_list", std::string()), std::string("5,6"));
        QCOMPARE(model.queryParams.value("address_tel", std::string()), std::string("138"));
        QCOMPARE(model.queryParams.value("placer_id", 0), 31);
        QCOMPARE(model.queryParams.value("invoice", qint64(-1)), qint64(1));
        QCOMPARE(model.queryParams.value("id", 0), 9);
        QVERIFY(!model.queryParams.contains("sender_id"));
        QVERIFY(!model.queryParams.contains("address_name"));
    }

    void pagingAndSelection() {
        seed(80);
        BillListModel model;
        testenv::wait(model.loadBillList(true));
        QCOMPARE(model.billList.size(), 40);
        QCOMPARE(model.page, 2);
        QVERIFY(!model.noMore);
        model.multiSelect = true;
        model.setSelect();
        QVERIFY(model.selectAll);
        QCOMPARE(model.selectCount, 40);

        testenv::wait(model.loadBillList(false));
        QCOMPARE(model.billList.size(), 80);
        QCOMPARE(model.page, 3);
        QVERIFY(!model.noMore); // a full page keeps paging
        QVERIFY(std::all_of(model.billList.cbegin(), model.billList.cend(),
                            [](const BillListData &r) { return r.isSelected.value_or(false); }));
        QCOMPARE(model.selectCount, 40);

        testenv::wait(model.loadBillList(false)); // the next page is empty
        QCOMPARE(model.billList.size(), 80);
        QCOMPARE(model.page, 3);
        QVERIFY(!model.noMore);
        QVERIFY(!model.isLoading);

        model.setSelect(5, false);
        QVERIFY(!model.selectAll);
        QCOMPARE(model.selectCount, 79);

        // A failed page changes nothing either, and loading ends.
        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("bill/list")});
        testenv::wait(model.loadBillList(false));
        QCOMPARE(model.page, 3);
        QVERIFY(!model.isLoading);

        // A short page ends paging until a refresh.
        bills() << bill(81, 4, 0);
        testenv::wait(model.loadBillList(false));
        QCOMPARE(model.billList.size(), 81);
        QVERIFY(model.noMore);
        const int before = int(sent(QStringLiteral("bill/list")).size());
        testenv::wait(model.loadBillList(false));
        QCOMPARE(int(sent(QStringLiteral("bill/list")).size()), before);
        testenv::wait(model.loadBillList(true));
        QCOMPARE(model.billList.size(), 40);
        QCOMPARE(model.selectCount, 0);
    }

    void sortMenu() {
        seed(3);
        bills()[0]["tp_name"] = "甲";
        bills()[2]["tp_name"] = "甲";
        BillListModel model;
        QCOMPARE(model.sortList.size(), 12);
        QCOMPARE(model.sortIndex, 1);
        testenv::wait(model.loadBillList(true));
        QCOMPARE(lastQuery(QStringLiteral("bill/list"), QStringLiteral("desc")), QStringLiteral("id"));
        QCOMPARE(model.billList.first().id, std::optional<qint64>(3));

        model.setSortType(1); // the same entry flips
        testenv::wait(model.loadBillList(true));
        QCOMPARE(lastQuery(QStringLiteral("bill/list"), QStringLiteral("asc")), QStringLiteral("id"));
        QCOMPARE(model.billList.first().id, std::optional<qint64>(1));

        model.setSortType(4); // another starts descending
        QVERIFY(!model.sortAsc);
        model.setSortType(8); // a grouping entry
        QCOMPARE(model.groupKey, QStringLiteral("tp"));
        QCOMPARE(model.sortKey, QStringLiteral("tp"));
        testenv::wait(model.loadBillList(true));
        QCOMPARE(lastQuery(QStringLiteral("bill/list"), QStringLiteral("group_key")), QStringLiteral("tp"));
        QCOMPARE(lastQuery(QStringLiteral("bill/list"), QStringLiteral("desc")), QStringLiteral("tp"));
        QCOMPARE(model.billList.size(), 3);
        QCOMPARE(model.billList.at(0).groupName, QStringLiteral("甲")); // groups descending, kept together
        QCOMPARE(model.billList.at(1).groupName, QStringLiteral("甲"));
        QCOMPARE(model.billList.at(1).billCount, std::optional<qint64>(2));
        QCOMPARE(model.billList.at(2).groupName, QStringLiteral("王五"));

        model.setSortType(2); // an ordinary entry ends the grouping
        QCOMPARE(model.groupKey, QString());
        const auto stored = SpUtil::getObject(QStringLiteral("billListQuery"));
        QVERIFY(stored);
        QCOMPARE(QString::fromStdString(stored->dump()),
                 QStringLiteral("{\"sort_index\":2,\"sort_asc\":false,\"sort_key\":\"account_time\",\"group_key\":\"\"}"));
        BillListModel again;
        QCOMPARE(again.sortIndex, 2);
        QCOMPARE(again.sortKey, QStringLiteral("account_time"));

        // A stored index outside the menu is not taken.
        SpUtil::putObject(QStringLiteral("billListQuery"), Json{{"sort_index", 40}, {"sort_asc", true}});
        BillListModel odd;
        QCOMPARE(odd.sortIndex, 1);
        QVERIFY(odd.sortAsc);
    }

    // --- batch actions ---
    void refusals_data() {
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QString>("text");
        QTest::newRow("placing placed bills") << qint64(1) << "┋提示┋\n\n你选择的单据都已下单！不能重复处理。\n";
        QTest::newRow("shipping purchases") << qint64(2) << "┋提示┋\n\n你选择的单据都无需发货处理。\n";
    }
    void refusals() {
        QFETCH(qint64, target);
        bills().clear();
        bills() << bill(1, 4, 1) << bill(2, 4, 2) << bill(3, 1, 0);
        BillListModel model;
        loadAndSelect(model, target == 1 ? QList<qint64>{1, 2} : QList<qint64>{2, 3});
        QCOMPARE(testenv::wait(model.batchProcessBill(target)), QList<qint64>());
        QCOMPARE(m_dialogs->choices.size(), 1);
        QTEST(m_dialogs->choices.first().content, "text");
        QCOMPARE(sent(QStringLiteral("bill/batch_process")).size(), 0);
        QVERIFY(model.multiSelect); // the selection stays
    }

    void placeAndShip() {
        bills().clear();
        bills() << bill(1, 4, 0) << bill(2, 4, 1) << bill(3, 4, 2) << bill(4, 1, 0) << bill(5, 5, 0);
        BillListModel model;
        loadAndSelect(model, {1, 2, 3, 4});
        QCOMPARE(testenv::wait(model.batchProcessBill(1)), (QList<qint64>{4, 1})); // list order: newest first
        QCOMPARE(m_dialogs->tipsRequests.size(), 1);
        QCOMPARE(m_dialogs->tipsRequests.first().title, QStringLiteral("提示"));
        QCOMPARE(m_dialogs->tips.first(), QStringLiteral("批量处理完成！其中\n下单完成 2 张")); // no "send_count"
        QVERIFY(!model.multiSelect && !model.selectAll);
        QCOMPARE(model.selectCount, 0);
        QCOMPARE(m_dialogs->progressHidden, 1);
        const Json body = sent(QStringLiteral("bill/batch_process")).last().json();
        QCOMPARE(QString::fromStdString(body.dump()), QStringLiteral("{\"dst_status\":1,\"id_list\":[4,1],\"select_all\":false}"));

        // Shipping: the unshipped sales and sales returns only.
        loadAndSelect(model, {1, 2, 3, 4, 5});
        QCOMPARE(testenv::wait(model.batchProcessBill(2)), (QList<qint64>{5, 2, 1}));
        QCOMPARE(m_dialogs->tips.last(), QStringLiteral("批量处理完成！其中\n下单完成 1 张\n发货完成 3 张"));
    }

    void selectAllSendsTheQuery() {
        seed(45);
        BillListModel model;
        model.drawerData->typeIdList = {4};
        testenv::wait(model.loadBillList(true));
        model.multiSelect = true;
        model.setSelect();
        const QList<qint64> ids = testenv::wait(model.batchProcessBill(1));
        QCOMPARE(ids.size(), 40); // the loaded rows
        const auto request = sent(QStringLiteral("bill/batch_process")).last();
        QCOMPARE(request.json().value("select_all", false), true);
        QCOMPARE(request.queryValue(QStringLiteral("type_id_list")), std::optional<QString>(QStringLiteral("4")));
        QCOMPARE(m_dialogs->tips.last(), QStringLiteral("批量处理完成！其中\n下单完成 45 张")); // every bill of the query
        QVERIFY(std::all_of(bills().cbegin(), bills().cend(), [](const Json &b) { return b.value("status", 0) == 1; }));
    }

    void processFailureAndMerge() {
        bills().clear();
        bills() << bill(1, 6, 0) << bill(2, 6, 0) << bill(3, 6, 0, {{"tp_id", 8}});
        setAccount("place_bill", false);
        BillListModel model;
        loadAndSelect(model, {1, 2});
        QCOMPARE(testenv::wait(model.batchProcessBill(1)), QList<qint64>());
        QCOMPARE(m_dialogs->choices.size(), 1);
        QCOMPARE(m_dialogs->choices.first().title, QStringLiteral("提示"));
        QCOMPARE(m_dialogs->choices.first().content,
                 QStringLiteral("批量处理失败!，\n\n┋没有下单权限┋\n\n请打开单据进行下单处理..."));
        QCOMPARE(m_dialogs->progressHidden, 1);
        QVERIFY(model.multiSelect); // kept after a failure

        testenv::wait(model.batchMergeBill({1, 2}, 4));
        QCOMPARE(m_dialogs->tipsRequests.last().title, QStringLiteral("合并转换成功！"));
        QVERIFY(m_dialogs->tips.last().startsWith(QStringLiteral("生成销售单，编号：XS-")));
        QVERIFY(!model.multiSelect);
        QCOMPARE(sent(QStringLiteral("bill/batch_merge")).last().json().value("dst_type_id", 0), 4);

        testenv::wait(model.batchMergeBill({1, 3}, 4)); // two partners
        QCOMPARE(m_dialogs->tips.last(), QStringLiteral("只能合并同一往来单位的单据"));
        QCOMPARE(m_dialogs->progressHidden, 3);
    }

    void batchPrintPages() {
        seed(7);
        BillListModel model;
        testenv::wait(model.loadBillList(true));
        model.multiSelect = true;
        model.setSelect();
        QCOMPARE(testenv::wait(model.getBatchPrintBill(1)).size(), 5);
        const QList<BatchPrintBillData> second = testenv::wait(model.getBatchPrintBill(2));
        QCOMPARE(second.size(), 2);
        QCOMPARE(second.first().typeId, std::optional(BillType::Sale));
        QCOMPARE(lastQuery(QStringLiteral("bill/batch_print"), QStringLiteral("prt_page_size")), QStringLiteral("5"));
        QCOMPARE(model.queryParams.value("prt_page", 0), 2); // kept until the next query
    }

    void deleteNeedsTheRight() {
        Firm::data.deleteBill = false;
        QVERIFY(!testenv::wait(BillListModel::deleteBill(1)));
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("你没有权限删除单据")});
        QCOMPARE(sent(QStringLiteral("bill/info")).size(), 0);

        Firm::data.deleteBill = true;
        QVERIFY(testenv::wait(BillListModel::deleteBill(1)));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("单据删除成功！"));
        QCOMPARE(bills().size(), 2);
        QCOMPARE(QString::fromStdString(sent(QStringLiteral("bill/info")).last().json().dump()), QStringLiteral("{\"id\":1}"));

        setAccount("delete_bill", false); // the service checks the account itself
        QVERIFY(!testenv::wait(BillListModel::deleteBill(2)));
        QCOMPARE(bills().size(), 2);
    }

    void share_data() {
        QTest::addColumn<qint64>("partner"); // 0: none
        QTest::addColumn<bool>("mini");
        QTest::newRow("mini-program with partner") << qint64(7) << true;
        QTest::newRow("mini-program without partner") << qint64(0) << true;
        QTest::newRow("web link") << qint64(7) << false;
    }
    void share() {
        QFETCH(qint64, partner);
        const std::optional<qint64> tpId = partner ? std::optional<qint64>(partner) : std::nullopt;
        QFETCH(bool, mini);
        QStringList asked;
        QList<QStringList> shared;
        BillListModel::shareChooser = [&asked, mini](QString title) -> QCoro::Task<std::optional<bool>> {
            asked << title;
            co_return mini;
        };
        CommonModel::shareHooks.wechatMall = [&shared](QString title, QString path,
                                                       std::optional<QString> image) -> QCoro::Task<void> {
            shared << QStringList{QStringLiteral("mini"), title, path, image.value_or(QString())};
            co_return;
        };
        CommonModel::shareHooks.webMall = [&shared](QString link, QString text) -> QCoro::Task<void> {
            shared << QStringList{QStringLiteral("web"), link, text};
            co_return;
        };
        testenv::wait(BillListModel::shareBill(0, tpId, QStringLiteral("销售单")));
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("单据还未生成，无法分享！")});
        QVERIFY(asked.isEmpty());

        testenv::wait(BillListModel::shareBill(55, tpId, QStringLiteral("销售单")));
        QCOMPARE(asked, QStringList{QStringLiteral("分享")});
        QCOMPARE(shared.size(), 1);
        if (mini) {
            QString path = QStringLiteral("pages/home/index?firmId=1001&server=%1&ownerId=2001&billId=55")
                               .arg(ServerArea::currArea().key);
            if (tpId)
                path += QStringLiteral("&tpId=7");
            QCOMPARE(shared.first().value(1), QStringLiteral("测试商贸向你分享单据"));
            QCOMPARE(shared.first().value(2), path);
            QVERIFY(shared.first().value(3).endsWith(QStringLiteral("/sys/share/bill_share.jpg?imageMogr2/crop/640x640/gravity/center")));
        } else {
            QCOMPARE(shared.first().value(1), UrlEncryptUtil::generateShareUrl({.billId = 55, .tpId = 7}));
            QCOMPARE(shared.first().value(2), QStringLiteral("测试商贸\n\n销售单"));
        }
    }

    // Which bills a user sees is the service's choice, whatever the query says.
    void plainUserSeesOwnBills() {
        bills().clear();
        bills() << bill(1, 4, 0) << bill(2, 4, 0, {{"owner_id", 2999}});
        setAccount("admin", false);
        Json query{{"page", 1}, {"page_size", 40}, {"view_other_bill", 1}};
        std::optional<qint64> count;
        SuccessCallback<Json> onSuccess = [&count](const Json &answer, std::optional<qint64>) {
            count = qint64(answer.value("data", Json::array()).size());
        };
        testenv::wait(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("bill/list"), query, std::nullopt, onSuccess));
        QCOMPARE(count, std::optional<qint64>(1));
        setAccount("view_other_bill", true);
        testenv::wait(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("bill/list"), query, std::nullopt, onSuccess));
        QCOMPARE(count, std::optional<qint64>(2));
    }
};

QTEST_GUILESS_MAIN(TstBillListModel)

#include "tst_bill_list_model.moc"

} // namespace tst_bill_list_model
