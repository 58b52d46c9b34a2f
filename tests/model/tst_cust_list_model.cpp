// labels: integration
// The partner list models against the stand-in: the query each page sends (filter record,
// label, search, sort), the stored sort choice, and the batch deletes with their guards; the
// customer filter record's stored form.
#include "model/core_wiring.h"
#include "model/partner/cust_list_model.h"
#include "model/config/firm.h"
#include "model/partner/supplier_list_model.h"
#include "network/dio_utils.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "scripted_dialogs.h"
#include "util/sp_util.h"

#include <QtTest>

namespace tst_cust_list_model {

using Json = nlohmann::ordered_json;

namespace {
// Query items of the last GET to a path, without the signature's two.
QStringList custListSent(const standin::Request &r) {
    QStringList out;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            out << k + QLatin1Char('=') + v;
    return out;
}
} // namespace

class TstCustListModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QStringList m_outcomes;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &tpRows() { return server().store().collection(QStringLiteral("tp")).rows; }
    QStringList lastSent(const QString &path) {
        const auto reqs = server().requestsTo(path);
        return reqs.isEmpty() ? QStringList{QStringLiteral("<nothing sent>")} : custListSent(reqs.last());
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        DioUtils::outcomeHook = [this](const RequestOutcome &o) { m_outcomes << o.message; };
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.modifyTp = true;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        m_standin->signIn();
        SpUtil::remove(QStringLiteral("custListQuery"));
        SpUtil::remove(QStringLiteral("splListQuery"));
        tpRows() = {Json::parse(R"({"id": 11, "name": "张三", "tel": "135", "type": 1, "status": 1, "level_id": 2, "debt": 12.5, "label_list": [3]})"),
                    Json::parse(R"({"id": 12, "name": "李四", "tel": "139", "type": 1, "status": 0, "level_id": 1, "debt": 0, "label_list": []})"),
                    Json::parse(R"({"id": 13, "name": "王五供应", "tel": "", "type": 0, "status": 1, "label_list": [3]})")};
        server().clearRequests();
        m_outcomes.clear();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanup() { m_dialogs.reset(); }

    // Each row: how the model is set up and called, and the query items in the order sent.
    void customerQuery_data() {
        QTest::addColumn<QString>("storedSort");  // "custListQuery" as JSON, "" for none
        QTest::addColumn<QString>("filter");      // the filter record as JSON, "" for the defaults
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("labelId");         // -1: not given
        QTest::addColumn<int>("status");          // -1: not given
        QTest::addColumn<QString>("sortField");   // "" with sortAsc -1: no column sort
        QTest::addColumn<int>("sortAsc");         // -1 none, 0 descending, 1 ascending
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("empty filter, no label, no sort")
            << "" << "" << "" << -1 << -1 << "" << -1 << QStringList{"page=1", "page_size=40", "desc=create_time"};
        QTest::newRow("label 0 and an empty search send nothing")
            << "" << "" << "" << 0 << -1 << "" << -1 << QStringList{"page=1", "page_size=40", "desc=create_time"};
        QTest::newRow("label and search")
            << "" << "" << "张" << 3 << -1 << "" << -1
            << QStringList{"page=1", "page_size=40", "desc=create_time", "label_id=3", "q=张"};
        QTest::newRow("filter status 2 sends none, the argument is sent")
            << "" << R"({"status": 2})" << "" << -1 << 1 << "" << -1
            << QStringList{"page=1", "page_size=40", "desc=create_time", "status=1"};
        QTest::newRow("the status argument wins over the filter's")
            << "" << R"({"status": 0})" << "" << -1 << 1 << "" << -1
            << QStringList{"page=1", "page_size=40", "desc=create_time", "status=1"};
        QTest::newRow("filter keys in the query's order, texts as typed")
            << "" << R"({"min_debt": "0", "max_debt": "100.50", "max_total": "9", "min_bill_count": "2",
                        "min_recent_days": "30", "min_discount": "0.8", "status": 0,
                        "label_list": [3, 4], "level_list": [2, 1],
                        "beg_date": "2024-03-01", "end_date": "2024-03-31",
                        "beg_birthday": "1990-06-01", "end_birthday": "1990-06-30"})"
            << "" << -1 << -1 << "" << -1
            << QStringList{"page=1", "page_size=40", "desc=create_time", "min_debt=0", "max_debt=100.50",
                           "max_total=9", "min_discount=0.8", "min_bill_count=2", "min_recent_days=30", "status=0",
                           "level_list=2,1", "label_list=3,4", "min_date=2024-03-01", "max_date=2024-03-31",
                           "min_birthday=06-01", "max_birthday=06-30"};
        QTest::newRow("stored entry, ascending")
            << R"({"sort_index": 6, "sort_asc": true})" << "" << "" << -1 << -1 << "" << -1
            << QStringList{"page=1", "page_size=40", "asc=birthday"};
        QTest::newRow("a stored index outside the menu counts as 0")
            << R"({"sort_index": 8, "sort_asc": true})" << "" << "" << -1 << -1 << "" << -1
            << QStringList{"page=1", "page_size=40", "asc=create_time"};
        QTest::newRow("a negative stored index counts as 0")
            << R"({"sort_index": -1})" << "" << "" << -1 << -1 << "" << -1
            << QStringList{"page=1", "page_size=40", "desc=create_time"};
        QTest::newRow("a column sort replaces the stored entry")
            << R"({"sort_index": 1, "sort_asc": true})" << "" << "" << -1 << -1 << "level_id" << 0
            << QStringList{"page=1", "page_size=40", "desc=level_id"};
        QTest::newRow("a cleared column sort falls back to the stored entry")
            << R"({"sort_index": 1, "sort_asc": true})" << "" << "" << -1 << -1 << "name" << -1
            << QStringList{"page=1", "page_size=40", "asc=debt"};
    }
    void customerQuery() {
        QFETCH(QString, storedSort);
        QFETCH(QString, filter);
        QFETCH(QString, search);
        QFETCH(int, labelId);
        QFETCH(int, status);
        QFETCH(QString, sortField);
        QFETCH(int, sortAsc);
        QFETCH(QStringList, sent);
        if (!storedSort.isEmpty())
            SpUtil::putObject(QStringLiteral("custListQuery"), Json::parse(storedSort.toStdString()));
        CustListModel model;
        if (!filter.isEmpty())
            *model.drawerData = CustomerListDrawerData::fromJson(Json::parse(filter.toStdString()));
        CustListModel::LoadArgs args;
        if (labelId >= 0)
            args.labelId = labelId;
        if (status >= 0)
            args.status = status;
        if (!sortField.isEmpty())
            args.gridSortField = sortField;
        if (sortAsc >= 0)
            args.gridSortAsc = sortAsc == 1;
        testenv::wait(model.loadCustomerList(1, 40, search, args));
        QCOMPARE(lastSent(QStringLiteral("base/customer/list")), sent);
        QVERIFY2(m_outcomes.isEmpty(), qPrintable(m_outcomes.join('\n')));
    }

    // The stand-in narrows by what was sent: the rows come back as customer records.
    void customerPageRows() {
        CustListModel model;
        QList<CustomerData> rows = testenv::wait(model.loadCustomerList(1, 40, QString()));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(0).name, QStringLiteral("张三"));
        model.drawerData->status = 0;
        rows = testenv::wait(model.loadCustomerList(1, 40, QString()));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0).id, std::optional<qint64>(12));
        rows = testenv::wait(model.loadCustomerList(1, 40, QString(), {.status = 1, .labelId = 3}));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0).id, std::optional<qint64>(11));
    }

    void supplierQuery_data() {
        QTest::addColumn<QString>("storedSort");
        QTest::addColumn<bool>("givePageSize");
        QTest::addColumn<bool>("giveSearch");
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("form: empty search is sent, page size kept")
            << "" << true << true << "" << QStringList{"page=2", "page_size=50", "q=", "desc=create_time", "label_id=3"};
        QTest::newRow("look-up: no search, page size 20")
            << "" << false << false << "" << QStringList{"page=2", "page_size=20", "desc=create_time", "label_id=3"};
        QTest::newRow("stored entry, column sort sent unchanged")
            << R"({"sort_index": 4, "sort_asc": true})" << true << true << "level_name"
            << QStringList{"page=2", "page_size=50", "q=", "desc=level_name", "label_id=3"};
        QTest::newRow("stored entry outside the menu")
            << R"({"sort_index": 5, "sort_asc": true})" << true << true << ""
            << QStringList{"page=2", "page_size=50", "q=", "asc=create_time", "label_id=3"};
    }
    void supplierQuery() {
        QFETCH(QString, storedSort);
        QFETCH(bool, givePageSize);
        QFETCH(bool, giveSearch);
        QFETCH(QString, sortField);
        QFETCH(QStringList, sent);
        if (!storedSort.isEmpty())
            SpUtil::putObject(QStringLiteral("splListQuery"), Json::parse(storedSort.toStdString()));
        SupplierListModel model;
        SupplierListModel::LoadArgs args;
        if (givePageSize)
            args.pageSize = 50;
        if (giveSearch)
            args.searchStr = QString();
        args.labelId = 3;
        if (!sortField.isEmpty()) {
            args.gridSortField = sortField;
            args.gridSortAsc = false;
        }
        const QList<SupplierData> rows = testenv::wait(model.loadList(2, args));
        QVERIFY(rows.isEmpty());
        QCOMPARE(lastSent(QStringLiteral("base/supplier/list")), sent);
        // The page size passed once stays for the next page.
        testenv::wait(model.loadList(3));
        QCOMPARE(lastSent(QStringLiteral("base/supplier/list")).value(1),
                 givePageSize ? QStringLiteral("page_size=50") : QStringLiteral("page_size=20"));
    }

    void deletes_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("body"); // "" when nothing may be sent
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QList<qint64>>("left");
        const QStringList refusal{QStringLiteral("你没有权限删除往来单位")};
        QTest::newRow("customers") << true << false << QList<qint64>{11, 12} << true << R"({"id_list":[11,12]})"
                                   << QStringList{} << QList<qint64>{13};
        QTest::newRow("customers without the right")
            << false << false << QList<qint64>{11} << false << "" << refusal << QList<qint64>{11, 12, 13};
        QTest::newRow("no customer") << true << false << QList<qint64>{} << false << "" << QStringList{}
                                     << QList<qint64>{11, 12, 13};
        QTest::newRow("supplier") << true << true << QList<qint64>{13} << true << R"({"id_list":[13]})"
                                  << QStringList{} << QList<qint64>{11, 12};
        QTest::newRow("suppliers without the right")
            << false << true << QList<qint64>{13} << false << "" << refusal << QList<qint64>{11, 12, 13};
        // The supplier model leaves an empty list to the service.
        QTest::newRow("no supplier") << true << true << QList<qint64>{} << false << R"({"id_list":[]})"
                                     << QStringList{} << QList<qint64>{11, 12, 13};
    }
    void deletes() {
        QFETCH(bool, right);
        QFETCH(bool, supplier);
        QFETCH(QList<qint64>, ids);
        QFETCH(bool, result);
        QFETCH(QString, body);
        QFETCH(QStringList, toasts);
        QFETCH(QList<qint64>, left);
        Firm::data.modifyTp = right;
        bool done = false;
        if (supplier) {
            SupplierListModel model;
            done = testenv::wait(model.deleteSupplier(ids));
        } else {
            CustListModel model;
            done = testenv::wait(model.deleteCust(ids));
        }
        QCOMPARE(done, result);
        QCOMPARE(m_dialogs->toasts, toasts);
        const auto sent = server().requestsTo(QStringLiteral("base/tp/list"));
        if (body.isEmpty()) {
            QVERIFY(sent.isEmpty());
        } else {
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent[0].method, QStringLiteral("DELETE"));
            QCOMPARE(QString::fromStdString(sent[0].json().dump()), body);
        }
        QList<qint64> remaining;
        for (const Json &row : tpRows())
            remaining << row.value("id", qint64(0));
        QCOMPARE(remaining, left);
    }

    // The stored form: keys in the record's order, dates in the firm's format, "" for none.
    void drawerRoundTrip() {
        CustomerListDrawerData d;
        QCOMPARE(QString::fromStdString(d.toJson().dump()),
                 QStringLiteral(R"({"min_debt":"","max_debt":"","min_total":"","max_total":"","min_bill_count":"",)"
                                R"("max_bill_count":"","min_recent_days":"","max_recent_days":"","min_discount":"",)"
                                R"("max_discount":"","status":2,"label_list":[],"level_list":[],"beg_date":"",)"
                                R"("end_date":"","beg_birthday":"","end_birthday":""})"));
        QCOMPARE(CustomerListDrawerData::fromJson(d.toJson()), d);
        d.minDebt = QStringLiteral("-5");
        d.maxDiscount = QStringLiteral("0.9");
        d.status = 0;
        d.labelList = {4, 3};
        d.levelList = {2};
        d.begDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        d.endBirthday = QDateTime(QDate(1990, 6, 30), QTime(0, 0));
        const Json stored = d.toJson();
        QCOMPARE(QString::fromStdString(stored["beg_date"].get<std::string>()), QStringLiteral("2024-03-01"));
        QCOMPARE(QString::fromStdString(stored["end_birthday"].get<std::string>()), QStringLiteral("1990-06-30"));
        const CustomerListDrawerData back = CustomerListDrawerData::fromJson(stored);
        QCOMPARE(back, d);
        QVERIFY(!back.endDate);
        // A partial record keeps the defaults of what it lacks; values of the wrong kind too.
        const auto partial = CustomerListDrawerData::fromJson(Json::parse(R"({"status": "x", "min_total": "8", "beg_date": ""})"));
        QCOMPARE(partial.status, 2);
        QCOMPARE(partial.minTotal, QStringLiteral("8"));
        QVERIFY(!partial.begDate);
    }
};

QTEST_GUILESS_MAIN(TstCustListModel)

#include "tst_cust_list_model.moc"

} // namespace tst_cust_list_model
