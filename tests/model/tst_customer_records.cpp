// labels: integration
// Customer and supplier records, their labels, addresses, points and viewed goods against the
// stand-in: what a save sends and refuses, and that nothing is shown or deleted before the
// service accepted it.
#include "model/core_wiring.h"
#include "model/partner/cust_address_model.h"
#include "model/partner/cust_info_model.h"
#include "model/partner/cust_label_model.h"
#include "model/config/firm.h"
#include "model/mall/mall_model.h"
#include "model/partner/supplier_info_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "test_env.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_customer_records {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
PriceLevelData level(qint64 id, const QString &name, const QString &type) {
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = type;
    return l;
}

QStringList keysOf(const Json &body) {
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}
} // namespace

class TstCustomerRecords : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QStringList m_outcomes;
    QTemporaryDir m_tmp;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> sent(const QString &path) { return server().requestsTo(path); }
    Json lastBody(const QString &path) { return sent(path).isEmpty() ? Json() : sent(path).last().json(); }

    void seed() {
        rows("tp") = {Json::parse(R"({"id": 11, "name": "张三", "tel": "13512345135", "type": 1, "debt": 12.5,
                                      "level_id": 2, "status": 1, "label_list": [1], "source": 1})"),
                      Json::parse(R"({"id": 12, "name": "李四", "tel": "139", "type": 1, "status": 0})"),
                      Json::parse(R"({"id": 13, "name": "王五供应", "tel": "021", "type": 0, "status": 1})")};
        rows("customer_label") = {Json::parse(R"({"id": 1, "name": "华东", "type_name": "地区"})"),
                                  Json::parse(R"({"id": 2, "name": "月结", "type_name": "结算"})")};
        rows("customer_address") = {Json::parse(R"({"id": 5, "tp_id": 11, "linkman": "张", "tel": "1",
                                                    "address": "浦东", "def_address": true})")};
        rows("tp_account") = {Json::parse(R"({"id": 11, "bill_count": 3, "bill_total": 90, "acnt_count": 1,
                                              "acnt_total": 40, "debt": 50})")};
        rows("tp_points") = {Json::parse(R"({"id": 11, "total_points": 320})")};
        rows("points_list") = {Json::parse(R"({"id": 1, "tp_id": 11, "create_points": 60, "points": 60})"),
                               Json::parse(R"({"id": 2, "tp_id": 11, "create_points": 120, "points": 80})")};
        rows("tp_view").clear();
        for (int i = 1; i <= 35; ++i)
            rows("tp_view") << Json{{"id", i}, {"tp_id", 11}, {"firm_id", 1}, {"goods_id", i}, {"view_count", i % 7},
                                    {"view_time", QStringLiteral("2026-12-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).toStdString()}};
        Firm::priceLevelList = {level(1, QStringLiteral("零售价"), QStringLiteral("R")),
                                level(2, QStringLiteral("批发价"), QStringLiteral("S"))};
        Firm::defaultPriceLevel = Firm::priceLevelList[0];
    }

    // A customer model filled for saving.
    static CustInfoModel filled(const QString &tel = QString()) {
        CustInfoModel m;
        m.name = QStringLiteral("  新客户 ");
        m.tel = tel;
        return m;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        DioUtils::outcomeHook = [this](const RequestOutcome &o) { m_outcomes << o.message; };
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::objectStore(server());
        standin::installCustomerRoutes(server());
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
        record.modifyTp = true;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        m_standin->signIn();
        seed();
        server().clearRequests();
        server().clearFaults();
        m_outcomes.clear();
    }
    void cleanup() { m_dialogs.reset(); }

    // ---- customer save

    void customerSave_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("iniDebt");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("settle");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("checkFails");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");  // toast or confirmation shown
        QTest::addColumn<QStringList>("body"); // key=JSON in the saved body
        QTest::newRow("no right: nothing sent") << false << "13512345135" << "0" << "" << "30" << QList<bool>{} << false
                                                << false << "你没有权限修改往来单位" << QStringList{};
        QTest::newRow("blank phone: no check, tel empty") << true << "   " << "0" << "" << "30" << QList<bool>{} << false
                                                          << true << "" << QStringList{"tel=\"\"", "id=null"};
        QTest::newRow("phone of another partner, declined")
            << true << "13512345135" << "0" << "" << "30" << QList<bool>{false} << false << false
            << "当前录入的客户电话与【张三】的电话重复，确认继续保存吗？" << QStringList{};
        QTest::newRow("phone of another partner, confirmed")
            << true << " 13512345135 " << "0" << "" << "30" << QList<bool>{true} << false << true
            << "当前录入的客户电话与【张三】的电话重复，确认继续保存吗？" << QStringList{"tel=\"13512345135\""};
        QTest::newRow("failed check: nothing saved") << true << "188" << "0" << "" << "30" << QList<bool>{} << true
                                                     << false << "" << QStringList{};
        QTest::newRow("debt 10000000000 refused") << true << "" << "10000000000" << "" << "30" << QList<bool>{} << false
                                                  << false << "期初欠款金额过大，无法保存！" << QStringList{};
        QTest::newRow("debt -10000000000 refused") << true << "" << "-10000000000" << "" << "30" << QList<bool>{}
                                                   << false << false << "期初欠款金额过大，无法保存！" << QStringList{};
        QTest::newRow("debt 9999999999 saved") << true << "" << "9999999999" << "0.85" << "" << QList<bool>{} << false
                                               << true << ""
                                               << QStringList{"ini_debt=9999999999.0", "discount=0.85", "settle_days=0"};
        QTest::newRow("empty discount is 1, empty term 0") << true << "" << "" << "" << "" << QList<bool>{} << false
                                                           << true << ""
                                                           << QStringList{"discount=1", "settle_days=0", "ini_debt=0.0"};
    }
    void customerSave() {
        QFETCH(bool, right);
        QFETCH(QString, tel);
        QFETCH(QString, iniDebt);
        QFETCH(QString, discount);
        QFETCH(QString, settle);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, checkFails);
        QFETCH(bool, saved);
        QFETCH(QString, message);
        QFETCH(QStringList, body);
        Firm::data.modifyTp = right;
        m_dialogs->confirmAnswers = answers;
        if (checkFails)
            server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/tp/duplicate_check")});
        CustInfoModel m = filled(tel);
        m.iniDebt = iniDebt;
        m.discount = discount;
        m.settleDays = settle;
        const auto result = testenv::wait(m.saveCustomerInfo(std::nullopt));
        QCOMPARE(result.has_value(), saved);
        QCOMPARE(sent(QStringLiteral("base/customer/list")).size(), saved ? 1 : 0);
        QCOMPARE(sent(QStringLiteral("base/tp/duplicate_check")).isEmpty(), !right || tel.trimmed().isEmpty());
        if (!message.isEmpty())
            QVERIFY2(m_dialogs->toasts.contains(message) || m_dialogs->confirms.contains(message),
                     qPrintable(m_dialogs->toasts.join('|') + m_dialogs->confirms.join('|')));
        if (checkFails)
            QVERIFY(!m_outcomes.isEmpty());
        const Json b = lastBody(QStringLiteral("base/customer/list"));
        for (const QString &kv : body) {
            const QString key = kv.section(QLatin1Char('='), 0, 0);
            QCOMPARE(QString::fromStdString(b[key.toStdString()].dump()), kv.section(QLatin1Char('='), 1));
        }
        if (saved) {
            QCOMPARE(result->name, QStringLiteral("新客户"));
            QCOMPARE(result->levelName, QStringLiteral("零售价"));
        }
        // The duplicate check of a new customer names no id.
        const auto checks = sent(QStringLiteral("base/tp/duplicate_check"));
        if (!checks.isEmpty())
            QVERIFY(checks.first().queryValue(QStringLiteral("id")).value_or(QStringLiteral("null")).isEmpty() ||
                    checks.first().queryValue(QStringLiteral("id")) == QStringLiteral("null"));
    }

    // An existing record loads, then saves in the service's key order with its extras.
    void customerLoadAndSaveRoundTrip() {
        const auto record = testenv::wait(CustInfoModel::loadCustomerInfo(11));
        QVERIFY(record);
        QCOMPARE(sent(QStringLiteral("base/customer/list")).first().query.size() >= 3, true);
        CustInfoModel m;
        server().clearRequests();
        testenv::wait(m.copyCustomerInfo(record));
        QStringList order;
        for (const standin::Request &r : server().requests())
            if (!r.path.startsWith(QLatin1String("sys/")))
                order << r.path;
        QCOMPARE(order, (QStringList{"report/account/total", "base/customer/label", "base/customer/address",
                                     "mall/points/total"}));
        QCOMPARE(m.discount, QString()); // discount 1 shows empty
        QCOMPARE(m.levelName(), QStringLiteral("批发价"));
        QCOMPARE(m.labels.size(), 1);
        QCOMPARE(m.addresses.size(), 1);
        QCOMPARE(m.points, qint64(320));
        QVERIFY(!m.showsIniDebtField());
        m.labels << CustomerLabelData{2, QStringLiteral("月结")};
        m.tel.clear();
        const auto saved = testenv::wait(m.saveCustomerInfo(11));
        QVERIFY(saved);
        const Json b = lastBody(QStringLiteral("base/customer/list"));
        QCOMPARE(keysOf(b), (QStringList{"id", "name", "tel", "ini_debt", "discount", "level_id", "comment", "birthday",
                                         "status", "owner_id", "img", "label_list", "addr_list", "settle_days", "email"}));
        QCOMPARE(b["id"], Json(11));
        QCOMPARE(b["level_id"], Json(2));
        QCOMPARE(b["owner_id"], Json());
        QCOMPARE(b["label_list"].dump(), std::string("[1,2]"));
        QCOMPARE(keysOf(b["addr_list"][0]), (QStringList{"address", "def_address", "firm_id", "id", "linkman",
                                                         "shop_name", "tel", "tp_id"}));
        QCOMPARE(saved->labels, QStringLiteral("华东,月结"));
    }

    void customerLoadEdges() {
        CustomerData r;
        r.id = 12;
        r.name = QStringLiteral("李四");
        r.status = 0;
        r.levelId = 99; // deleted meanwhile
        r.discount = 0.9;
        CustInfoModel m;
        testenv::wait(m.copyCustomerInfo(r));
        QVERIFY(!m.enabled);
        QCOMPARE(m.levelName(), QStringLiteral("零售价")); // the default level stays
        QVERIFY(!m.discount.isEmpty());
        QVERIFY(m.showsIniDebtField()); // no trade yet
        testenv::wait(m.saveCustomerInfo(12));
        QCOMPARE(lastBody(QStringLiteral("base/customer/list"))["status"], Json(0));
        QCOMPARE(lastBody(QStringLiteral("base/customer/list"))["level_id"], Json(1));
        // Nothing to copy: a new customer keeps the start values.
        CustInfoModel fresh;
        testenv::wait(fresh.copyCustomerInfo(std::nullopt));
        QCOMPARE(fresh.settleDays, QStringLiteral("30"));
        QCOMPARE(fresh.iniDebt, QStringLiteral("0.0"));
    }

    // A removed picture saves "img" empty and goes from the store only after the save; a picture
    // that cannot be stored saves nothing.
    void customerImage() {
        auto &cos = standin::objectStore(server());
        cos.put(QStringLiteral("customer/1001/old.png"), "old");
        CustInfoModel m = filled();
        m.image.source = ImgSource::net;
        m.image.fileKey = QStringLiteral("customer/1001/old.png");
        m.image.path.reset();
        QVERIFY(testenv::wait(m.saveCustomerInfo(std::nullopt)));
        QCOMPARE(lastBody(QStringLiteral("base/customer/list"))["img"], Json(""));
        QTRY_VERIFY(!cos.objects().contains(QStringLiteral("customer/1001/old.png")));

        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = m_tmp.filePath(QStringLiteral("face.png"));
        QVERIFY(img.save(path));
        cos.put(QStringLiteral("customer/1001/kept.png"), "kept");
        CustInfoModel failing = filled();
        failing.image.source = ImgSource::file;
        failing.image.path = path;
        failing.image.exName = QStringLiteral("png");
        failing.image.fileKey = QStringLiteral("customer/1001/kept.png");
        server().clearRequests();
        cos.failKey(QStringLiteral("customer/"));
        QVERIFY(!testenv::wait(failing.saveCustomerInfo(std::nullopt)));
        cos.clearFailures();
        QVERIFY(sent(QStringLiteral("base/customer/list")).isEmpty());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("图片上传失败！")));
        QVERIFY(cos.objects().contains(QStringLiteral("customer/1001/kept.png")));

        // Stored first, then named by the record.
        QVERIFY(testenv::wait(failing.saveCustomerInfo(std::nullopt)));
        const QString key = QString::fromStdString(lastBody(QStringLiteral("base/customer/list"))["img"].get<std::string>());
        QVERIFY2(key.startsWith(QLatin1String("customer/1001/")) && key.endsWith(QLatin1String(".png")), qPrintable(key));
        QVERIFY(cos.objects().contains(key));
        QTRY_VERIFY(!cos.objects().contains(QStringLiteral("customer/1001/kept.png")));
    }

    // A refused save shows the service's message and stores no picture.
    void customerRefusedSave() {
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/customer/list"),
                                .message = QStringLiteral("客户名称已存在")});
        CustInfoModel m = filled();
        QVERIFY(!testenv::wait(m.saveCustomerInfo(std::nullopt)));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("客户名称已存在")});
        QCOMPARE(m.name, QStringLiteral("  新客户 ")); // the input stays
    }

    void customerPageDecisions() {
        CustInfoModel m;
        QVERIFY(m.showsIniDebtField());
        QCOMPARE(m.tradeText(), QStringLiteral("交易0单0，收款0笔0"));
        m.totals = AcntTotalData{0, 0.0, 1, 10.0, 0.0};
        QVERIFY(!m.showsIniDebtField());
        // Continuing with the next customer keeps e-mail, term, labels, level, owner and status.
        m.name = QStringLiteral("甲");
        m.tel = QStringLiteral("1");
        m.email = QStringLiteral("a@b.cn");
        m.settleDays = QStringLiteral("15");
        m.labels = {CustomerLabelData{1, QStringLiteral("华东")}};
        m.level = Firm::priceLevelList[1];
        m.ownerId = 7;
        m.enabled = false;
        m.addresses = {CustomerAddressData{}};
        m.image.fileKey = QStringLiteral("customer/1001/x.png");
        m.resetForNext();
        QVERIFY(m.name.isEmpty() && m.tel.isEmpty() && m.addresses.isEmpty() && m.image.fileKey.isEmpty());
        QCOMPARE(m.email, QStringLiteral("a@b.cn"));
        QCOMPARE(m.settleDays, QStringLiteral("15"));
        QCOMPARE(m.labels.size(), 1);
        QCOMPARE(m.levelName(), QStringLiteral("批发价"));
        QCOMPARE(m.ownerId, std::optional<qint64>(7));
        QVERIFY(!m.enabled);
        QCOMPARE(CustInfoModel::pasteQuestion(QStringLiteral("clip"), QString(), QString(), QStringLiteral("浦东")),
                 QStringLiteral("你从其他地方复制了【clip】\n已生成了如下信息：\n\n客户名称：\n电话：\n地址：浦东\n\n确认覆盖客户信息吗？"));
        CustomerAddressData untouched;
        QVERIFY(!CustInfoModel::addressFilled(untouched));
        untouched.tel = QString();
        QVERIFY(CustInfoModel::addressFilled(untouched));
    }

    // ---- supplier

    void supplierSave_data() {
        QTest::addColumn<QString>("debt");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("sentDebt");
        QTest::newRow("999999999 saved") << "999999999" << true << "\"999999999\"";
        QTest::newRow("1000000000 refused") << "1000000000" << false << "";
        QTest::newRow("-1000000000 refused") << "-1000000000" << false << "";
        QTest::newRow("text as typed") << "12.5" << true << "\"12.5\"";
        QTest::newRow("empty is 0") << "" << true << "0";
    }
    void supplierSave() {
        QFETCH(QString, debt);
        QFETCH(bool, saved);
        QFETCH(QString, sentDebt);
        SupplierInfoModel m;
        m.name = QStringLiteral("供应甲");
        m.iniDebt = debt;
        m.labels = {CustomerLabelData{1, QStringLiteral("华东")}, CustomerLabelData{2, QStringLiteral("月结")}};
        const auto result = testenv::wait(m.saveSupplierInfo(std::nullopt));
        QCOMPARE(result.has_value(), saved);
        QCOMPARE(sent(QStringLiteral("base/supplier/list")).size(), saved ? 1 : 0);
        if (!saved) {
            QVERIFY(m_dialogs->toasts.contains(QStringLiteral("期初应付 金额过大，无法保存！")));
            return;
        }
        const Json b = lastBody(QStringLiteral("base/supplier/list"));
        QCOMPARE(keysOf(b), (QStringList{"id", "name", "tel", "email", "debt", "discount", "comment", "status",
                                         "label_id_str"}));
        QCOMPARE(QString::fromStdString(b["debt"].dump()), sentDebt);
        QCOMPARE(b["discount"], Json(1));
        QCOMPARE(b["label_id_str"], Json("1,2"));
        QCOMPARE(result->labels, QStringLiteral("华东,月结"));
    }

    void supplierLoadAndTotals() {
        SupplierData r;
        r.id = 13;
        r.name = QStringLiteral("王五供应");
        r.status = 1;
        rows("tp_account") << Json::parse(R"({"id": 13, "bill_count": 2, "bill_total": 80, "acnt_count": 1, "acnt_total": 30})");
        SupplierInfoModel m;
        testenv::wait(m.loadSupplierInfo(r));
        QVERIFY(!m.showsIniDebtField());
        QVERIFY2(m.tradeText().contains(QStringLiteral("-30")), qPrintable(m.tradeText()));
        QVERIFY2(m.tradeText().startsWith(QStringLiteral("交易2单")), qPrintable(m.tradeText()));
        Firm::data.modifyTp = false;
        QVERIFY(!testenv::wait(m.saveSupplierInfo(13)));
        QVERIFY(sent(QStringLiteral("base/supplier/list")).isEmpty());
    }

    // ---- labels

    void labelLengths_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("sent");
        QTest::newRow("50 sent") << 50 << true;
        QTest::newRow("51 refused") << 51 << false;
    }
    void labelLengths() {
        QFETCH(int, length);
        QFETCH(bool, sent);
        const auto answer = testenv::wait(CustLabelModel::postLabel(QString(length, QChar(u'标')), QStringLiteral("地区")));
        QCOMPARE(answer.has_value(), sent);
        QCOMPARE(server().requestsTo(QStringLiteral("base/customer/label")).size(), sent ? 1 : 0);
        QCOMPARE(m_dialogs->tips.contains(QStringLiteral("标签文字长度不超过50个字符")), !sent);
    }

    void partnerLabelsByTp() {
        const auto labels = testenv::wait(CustLabelModel::loadCustLabel(11));
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().name, QStringLiteral("华东"));
        QCOMPARE(sent(QStringLiteral("base/customer/label")).first().queryValue(QStringLiteral("tp_id")), QStringLiteral("11"));
    }

    // ---- addresses

    void addressChecks_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("linkman");
        QTest::addColumn<int>("tel");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("the right first") << false << 101 << 101 << "" << "你没有权限修改";
        QTest::newRow("empty address") << true << 101 << 101 << "" << "详细地址不能为空";
        QTest::newRow("spaces pass the empty check") << true << 1 << 1 << "   " << "";
        QTest::newRow("tel 101") << true << 101 << 101 << "a" << "电话输入太长";
        QTest::newRow("tel 100, linkman 101") << true << 101 << 100 << "a" << "收货人名称太长";
        QTest::newRow("address 251") << true << 100 << 100 << QString(251, QLatin1Char('a')) << "详细地址文字太长";
        QTest::newRow("address 250 accepted") << true << 100 << 100 << QString(250, QLatin1Char('a')) << "";
    }
    void addressChecks() {
        QFETCH(bool, right);
        QFETCH(int, linkman);
        QFETCH(int, tel);
        QFETCH(QString, address);
        QFETCH(QString, message);
        QCOMPARE(CustAddressModel::checkAddress(right, QString(linkman, QLatin1Char('x')), QString(tel, QLatin1Char('1')), address),
                 message);
    }

    void addressCalls() {
        QVERIFY(testenv::wait(CustAddressModel::loadAddressList(std::nullopt)).isEmpty());
        QVERIFY(sent(QStringLiteral("base/customer/address")).isEmpty());
        CustomerAddressData a;
        a.tpId = 11;
        a.linkman = QStringLiteral("王");
        a.tel = QStringLiteral("1350");
        a.address = QStringLiteral("徐汇");
        a.defAddress = false;
        const auto id = testenv::wait(CustAddressModel::postAddress(a));
        QVERIFY(id);
        const Json body = lastBody(QStringLiteral("base/customer/address"));
        QCOMPARE(body["address"]["id"], Json());
        QCOMPARE(testenv::wait(CustAddressModel::loadAddressList(11)).size(), 2);
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/customer/address")});
        QVERIFY(!testenv::wait(CustAddressModel::postAddress(a)));
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/customer/address")});
        QVERIFY(!testenv::wait(CustAddressModel::delAddress(*id)));
        QVERIFY(testenv::wait(CustAddressModel::delAddress(*id)));
        QCOMPARE(lastBody(QStringLiteral("base/customer/address")), (Json{{"address_id", *id}}));
        QCOMPARE(testenv::wait(CustAddressModel::loadAddressList(11)).size(), 1);
    }

    void addressRecognition() {
        const auto answer = testenv::wait(CustAddressModel::analysisAddress(QStringLiteral("张三 李四 13512345678 上海市浦东新区100号")));
        QVERIFY(answer);
        const auto f = CustAddressModel::recognised(*answer);
        QCOMPARE(f.linkman, QStringLiteral("张三,李四"));
        QCOMPARE(f.tel, QStringLiteral("13512345678"));
        QCOMPARE(f.address, QStringLiteral("上海市浦东新区100号"));
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/cloud/address"),
                                .message = QStringLiteral("识别服务繁忙")});
        QVERIFY(!testenv::wait(CustAddressModel::analysisAddress(QStringLiteral("x"))));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("识别服务繁忙")));
    }

    // ---- points and viewed goods

    void pointsUsed() {
        const auto list = testenv::wait(MallModel::getPointsList(1, 20, 11));
        QCOMPARE(list.size(), 2);
        QCOMPARE(MallModel::usedPoints(list[0]), qint64(0)); // all left
        QCOMPARE(MallModel::usedPoints(list[1]), qint64(40));
        const auto q = sent(QStringLiteral("mall/points/list")).first();
        QCOMPARE(q.queryValue(QStringLiteral("tp_id")), QStringLiteral("11"));
    }

    void viewedList() {
        ViewGoodsSort sort; // the page opens by "view_time" descending
        auto first = testenv::wait(MallModel::loadTpViewedList(1, sort.asc, sort.field(), 11));
        QCOMPARE(first.size(), 35); // 30–49 rows: the list goes on
        QVERIFY(first.size() >= MallModel::viewPageSize);
        QVERIFY(first.first().viewTime >= first.last().viewTime);
        const auto req = sent(QStringLiteral("mina/tp/view_list")).first();
        QCOMPARE(req.queryValue(QStringLiteral("page_size")), QStringLiteral("50"));
        QCOMPARE(req.queryValue(QStringLiteral("desc")), QStringLiteral("view_time"));
        QVERIFY(testenv::wait(MallModel::loadTpViewedList(2, sort.asc, sort.field(), 11)).isEmpty());
        sort.choose(1);
        QVERIFY(sort.asc);
        QCOMPARE(sort.field(), QStringLiteral("view_count"));
        auto byCount = testenv::wait(MallModel::loadTpViewedList(1, sort.asc, sort.field(), 11));
        QVERIFY(byCount.first().viewCount <= byCount.last().viewCount);
        QCOMPARE(sent(QStringLiteral("mina/tp/view_list")).last().queryValue(QStringLiteral("asc")), QStringLiteral("view_count"));
        sort.choose(1); // the same option again reverses
        QVERIFY(!sort.asc);
        const TpViewInfoData none = testenv::wait(MallModel::loadTpViewedInfo(12));
        QCOMPARE(none.sumCount, qint64(0));
    }
};

QTEST_GUILESS_MAIN(TstCustomerRecords)

#include "tst_customer_records.moc"

} // namespace tst_customer_records
