// labels: integration
// The settings that the settings pages edit, against the stand-in: bill types (names, checks,
// preview, switches, the saved body), goods fields (moves, defaults, the save), the sender
// mailbox, feedback with its picture, and the help centre's order, search and marks.
#include "model/base_field.h"
#include "model/config/bill_config_model.h"
#include "model/core_wiring.h"
#include "model/config/email_config_model.h"
#include "model/home/feedback_model.h"
#include "model/config/firm.h"
#include "model/home/help_center_model.h"
#include "scripted_dialogs.h"
#include "standin_config_routes.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "test_env.h"
#include "util/env.h"
#include "util/language.h"

#include <QSignalSpy>
#include <QtTest>

namespace tst_config_settings {

using Json = nlohmann::ordered_json;

namespace {
BillConfigData billType(qint64 type, const QString &states) {
    BillConfigData r;
    r.typeId = BillType{type};
    r.typeName = QStringLiteral("销售单");
    r.statusName = states;
    r.prefix = QStringLiteral("XS");
    r.maxNumber = 12;
    return r;
}

HelpData group(const QString &name, QList<std::pair<qint64, QString>> items) {
    HelpData g;
    g.typeName = name;
    g.rawTypeName = name;
    QList<HelpDataItems> list;
    for (const auto &[id, title] : items) {
        HelpDataItems it;
        it.id = id;
        it.title = title;
        it.rawTitle = title;
        list << it;
    }
    g.items = list;
    return g;
}

QStringList names(const QList<HelpData> &groups) {
    QStringList out;
    for (const HelpData &g : groups)
        out << g.rawTypeName;
    return out;
}
} // namespace

class TstConfigSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QTemporaryDir m_tmp;

    standin::Server &server() { return m_standin->server(); }
    Json lastBody(const QString &path) { return server().requestsTo(path).value(0).json(); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = true;
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        testenv::wait(Language::init());
        testenv::wait(Language::changeLan());
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installConfigRoutes(server());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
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
        Firm::signIn(record);
        m_standin->signIn();
        server().clearRequests();
        m_dialogs->tips.clear();
        m_dialogs->toasts.clear();
    }

    // ---- bill types

    void statusNamesAreNormalised_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("full-width commas and a blank part") << "a，b, ,c" << "a,b,c";
        QTest::newRow("kept parts keep their blanks") << " 草稿 ,已审核" << " 草稿 ,已审核";
        QTest::newRow("empty parts dropped") << ",,草稿,,已审核," << "草稿,已审核";
        QTest::newRow("only blanks") << " ， , " << "";
    }
    void statusNamesAreNormalised() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(BillConfigModel::normaliseStatusName(typed), stored);
    }

    void checksInOrder_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("states");
        QTest::addColumn<int>("prefixLength");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<QString>("message"); // "" passes
        const QString three = QStringLiteral("销售单的流程命名不能为空，且必须为3个");
        QTest::newRow("sale, three names") << qint64(4) << "a,b,c" << 2 << 3 << "";
        QTest::newRow("sale, two names") << qint64(4) << "a,b" << 2 << 3 << three;
        QTest::newRow("sale order, four names") << qint64(6) << "a,b,c,d" << 2 << 3 << three;
        QTest::newRow("purchase order, blank third") << qint64(3) << "a,b, " << 2 << 3
                                                     << "销售单的流程命名不能为空，且必须为3个";
        QTest::newRow("sales return, three") << qint64(5) << "a,b,c" << 2 << 3 << "";
        QTest::newRow("purchase, two") << qint64(1) << "a,b" << 2 << 3 << "";
        QTest::newRow("receipt, three") << qint64(13) << "a,b,c" << 2 << 3 << "销售单的流程命名不能为空，且必须为2个";
        QTest::newRow("prefix of 10") << qint64(1) << "a,b" << 10 << 3 << "";
        QTest::newRow("prefix of 11") << qint64(1) << "a,b" << 11 << 3 << "编号前缀不能超过10个字符长度";
        QTest::newRow("name of 50") << qint64(1) << "a,b" << 2 << 50 << "";
        QTest::newRow("name of 51") << qint64(1) << "a,b" << 2 << 51 << "单据类型名称不能超过50个字符长度";
        QTest::newRow("names checked first") << qint64(1) << "a" << 11 << 3 << "销售单的流程命名不能为空，且必须为2个";
    }
    void checksInOrder() {
        QFETCH(qint64, type);
        QFETCH(QString, states);
        QFETCH(int, prefixLength);
        QFETCH(int, nameLength);
        QFETCH(QString, message);
        BillConfigData r = billType(type, states);
        r.prefix = QString(prefixLength, QLatin1Char('P'));
        if (nameLength != 3)
            r.typeName = QString(nameLength, QChar(0x540D));
        const auto failed = BillConfigModel::check(r);
        if (message.isEmpty())
            QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
        else
            QCOMPARE(failed.value_or(QString()), message);
    }

    void previewPadsTheSerial_data() {
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<QString>("preview");
        QTest::newRow("short") << qint64(12) << "XS030500012";
        QTest::newRow("five digits") << qint64(12345) << "XS030512345";
        QTest::newRow("longer shown whole") << qint64(1234567) << "XS03051234567";
    }
    void previewPadsTheSerial() {
        QFETCH(qint64, serial);
        QFETCH(QString, preview);
        BillConfigData r = billType(4, QString());
        r.maxNumber = serial;
        QCOMPARE(BillConfigModel::previewNumber(r, QDate(2026, 3, 5)), preview);
        r.prefix.reset();
        r.maxNumber.reset();
        QCOMPARE(BillConfigModel::previewNumber(r, QDate(2026, 12, 31)), QStringLiteral("123100000"));
    }

    void switchRowsPerType_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("sale") << qint64(4)
                              << QStringList{"multi", "rate", "debt", "discount", "expenses", "pay", "send", "attach", "other"};
        QTest::newRow("purchase") << qint64(1)
                                  << QStringList{"multi", "rate", "debt", "discount", "expenses", "pay", "attach", "other"};
        QTest::newRow("receipt") << qint64(13) << QStringList{"debt", "discount", "attach", "other"};
        QTest::newRow("payment") << qint64(14) << QStringList{"debt", "discount", "attach", "other"};
        QTest::newRow("transfer") << qint64(7) << QStringList{"multi", "rate", "attach", "other"};
        QTest::newRow("expense") << qint64(15) << QStringList{"attach", "other"};
    }
    void switchRowsPerType() {
        QFETCH(qint64, type);
        QFETCH(QStringList, fields);
        const QList<std::pair<bool BillConfigData::*, QString>> names = {
            {&BillConfigData::multiStock, "multi"},   {&BillConfigData::showRateSpec, "rate"},
            {&BillConfigData::showDebt, "debt"},      {&BillConfigData::showDiscount, "discount"},
            {&BillConfigData::showExpenses, "expenses"}, {&BillConfigData::showPay, "pay"},
            {&BillConfigData::showSend, "send"},      {&BillConfigData::showAttach, "attach"},
            {&BillConfigData::showOther, "other"}};
        QStringList shown;
        for (const auto &row : BillConfigModel::switchRows(BillType{type}))
            for (const auto &[field, name] : names)
                if (field == row.field)
                    shown << name;
        QCOMPARE(shown, fields);
    }

    void saveSendsTheFifteenKeys() {
        BillConfigData r = billType(4, QStringLiteral("草稿,待发货,已发货"));
        r.shortName = QStringLiteral("销");
        r.multiStock = true;
        r.showSend = false;
        QVERIFY(testenv::wait(BillConfigModel::saveBillConfig(r)));
        const Json body = lastBody(QStringLiteral("other/config/bill"));
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"type_id":4,"max_number":12,"prefix":"XS","type_name":"销售单","short_name":"销",)"
                                R"("status_name":"草稿,待发货,已发货","show_debt":true,"show_discount":true,)"
                                R"("show_expenses":true,"show_pay":true,"show_send":false,"show_attach":true,)"
                                R"("show_other":true,"multi_stock":true,"show_rate_spec":true})"));
        // What the service now holds is what the next load gives.
        QVERIFY(testenv::wait(Firm::loadBillConfig()));
        QCOMPARE(Firm::billConfigList.find(4)->statusName, QStringLiteral("草稿,待发货,已发货"));
        QVERIFY(Firm::billConfigList.find(4)->multiStock);
        QVERIFY(!Firm::billConfigList.find(4)->showSend);
        QCOMPARE(Firm::billConfigList.keys().first(), qint64(0));
    }

    // ---- goods fields

    void movesStayWithinTheFirstRows_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order"); // keys' first characters
        QTest::newRow("first below the fourth") << 0 << 4 << "货品条主备说";
        QTest::newRow("fourth to the second") << 3 << 1 << "主条货品备说";
        QTest::newRow("below the fifth ignored") << 0 << 5 << "主货品条备说";
        QTest::newRow("onto itself ignored") << 2 << 2 << "主货品条备说";
        QTest::newRow("to the top") << 2 << 0 << "品主货条备说";
    }
    void movesStayWithinTheFirstRows() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        QList<BaseFieldConfigData> list = BaseField::defaultFieldList();
        BaseField::applyMove(list, from, to);
        QString got;
        for (const BaseFieldConfigData &f : list)
            got += f.fieldKey.left(1);
        QCOMPARE(got, order);
    }

    void restoredDefaultsAreNew() {
        const QList<BaseFieldConfigData> list = BaseField::restoredFieldList();
        QCOMPARE(list.size(), 6);
        for (const BaseFieldConfigData &f : list) {
            QCOMPARE(f.id, qint64(0));
            QCOMPARE(f.firmId, qint64(0));
            QCOMPARE(f.state, qint64(1));
            QCOMPARE(f.fieldType, QStringLiteral("goods"));
            QCOMPARE(f.fieldTitle, tFix(f.fieldKey));
        }
    }

    void aSaveRenamesAndReorders() {
        const QList<BaseFieldConfigData> kept = BaseField::goodsFieldList();
        QList<BaseFieldConfigData> list = BaseField::restoredFieldList();
        list[1].fieldTitle = QStringLiteral("款号");   // 货号
        list[0].state = 0;                             // 主图 hidden
        BaseField::applyMove(list, 2, 1);              // 品名 before 货号
        QSignalSpy changed(&BaseField::inst(), &BaseField::changed);
        QVERIFY(testenv::wait(BaseField::saveGoodsFieldConfig(list)));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(tt(QStringLiteral("货号")), QStringLiteral("款号"));
        QVERIFY(!BaseField::codeBeforeName);
        QVERIFY(!BaseField::showMainImage);
        const Json body = lastBody(QStringLiteral("other/config/base_field"));
        QCOMPARE(body["field_type"], Json("goods"));
        QCOMPARE(body["field_list"].size(), size_t(6));
        QCOMPARE(body["field_list"][1]["field_key"], Json("品名"));
        QCOMPARE(QString::fromStdString(body["field_list"][0].dump()),
                 QStringLiteral(R"({"field_key":"主图","field_title":"主图","field_type":"goods","firm_id":0,"id":0,"state":0})"));
        // The service's list comes back at the next sign-in with the firm's ids.
        testenv::wait(BaseField::loadBaseGoodsFieldConfig());
        QCOMPARE(BaseField::goodsFieldList()[2].fieldTitle, QStringLiteral("款号"));
        QVERIFY(BaseField::goodsFieldList()[2].id > 0);
        // Moving the code back before the name and saving sets the flag again.
        QList<BaseFieldConfigData> back = BaseField::goodsFieldList();
        BaseField::applyMove(back, 2, 1);
        QVERIFY(testenv::wait(BaseField::saveGoodsFieldConfig(back)));
        QVERIFY(BaseField::codeBeforeName);
        QVERIFY(testenv::wait(BaseField::saveGoodsFieldConfig(BaseField::restoredFieldList())));
        BaseField::goodsFieldList() = kept;
        BaseField::transFieldTitle();
        BaseField::updateState();
    }

    void anEmptyTitleIsNamed() {
        QList<BaseFieldConfigData> list = BaseField::restoredFieldList();
        list[3].fieldTitle = QStringLiteral("  "); // blanks pass
        QVERIFY(!BaseField::emptyTitleMessage(list));
        list[4].fieldTitle.clear();
        QCOMPARE(BaseField::emptyTitleMessage(list).value_or(QString()), QStringLiteral("备注的字段名称不能为空"));
    }

    // ---- the sender mailbox

    void mailboxChecksInOrder_data() {
        QTest::addColumn<QStringList>("input"); // email, host, port, password
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("all blank") << QStringList{" ", "", "", ""} << false << "发件人邮箱不能为空";
        QTest::newRow("host of blanks") << QStringList{"a@b.cn", "  ", "465", "p"} << false << "smtp服务器地址不能为空";
        QTest::newRow("no port") << QStringList{"a@b.cn", "smtp.b.cn", " ", ""} << false << "smtp服务器端口不能为空";
        QTest::newRow("no password, none stored") << QStringList{"a@b.cn", "smtp.b.cn", "465", " "} << false
                                                  << "smtp授权密码不能为空";
        QTest::newRow("no password, one stored") << QStringList{"a@b.cn", "smtp.b.cn", "465", ""} << true << "";
        const QString port = QStringLiteral("smtp服务器端口必须是1到65535之间的整数");
        QTest::newRow("port abc") << QStringList{"a@b.cn", "smtp.b.cn", "abc", "p"} << true << port;
        QTest::newRow("port 0") << QStringList{"a@b.cn", "smtp.b.cn", "0", "p"} << true << port;
        QTest::newRow("port 65536") << QStringList{"a@b.cn", "smtp.b.cn", "65536", "p"} << true << port;
        QTest::newRow("port 46.5") << QStringList{"a@b.cn", "smtp.b.cn", "46.5", "p"} << true << port;
        QTest::newRow("port -25") << QStringList{"a@b.cn", "smtp.b.cn", "-25", "p"} << true << port;
        QTest::newRow("port 65535") << QStringList{"a@b.cn", "smtp.b.cn", " 65535 ", "p"} << false << "";
    }
    void mailboxChecksInOrder() {
        QFETCH(QStringList, input);
        QFETCH(bool, stored);
        QFETCH(QString, message);
        const EmailConfigInput in{input[0], input[1], input[2], input[3]};
        QCOMPARE(EmailConfigModel::check(in, stored).value_or(QString()), message);
    }

    void mailboxSavesOnlyWhatWasTyped() {
        Firm::data.smtpPassword = QStringLiteral("stored-secret");
        Firm::data.email = QStringLiteral("old@shop.cn");
        // Only the port changes: no password goes out and the stored one stays.
        QVERIFY(testenv::wait(EmailConfigModel::save({QStringLiteral(" shop@example.com "), QStringLiteral("smtp.example.com"),
                                                     QStringLiteral("465"), QString()})));
        Json body = lastBody(QStringLiteral("sys/firm/update"));
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"email":" shop@example.com ","smtp_host":"smtp.example.com","smtp_port":"465"})"));
        QCOMPARE(Firm::data.smtpPort, qint64(465));
        QCOMPARE(Firm::data.email, QStringLiteral(" shop@example.com "));
        QCOMPARE(Firm::data.smtpPassword, QStringLiteral("stored-secret"));
        // A typed password replaces it.
        server().clearRequests();
        QVERIFY(testenv::wait(EmailConfigModel::save({QStringLiteral("shop@example.com"), QStringLiteral("smtp.example.com"),
                                                     QStringLiteral("587"), QStringLiteral("new-secret")})));
        body = lastBody(QStringLiteral("sys/firm/update"));
        QCOMPARE(body["smtp_password"], Json("new-secret"));
        QCOMPARE(Firm::data.smtpPassword, QStringLiteral("new-secret"));
        // The service holds it: the firm record read again carries the new values.
        QVERIFY(testenv::wait(Firm::loadFirmInfo()));
        QCOMPARE(Firm::data.smtpPort, qint64(587));
    }

    void aRefusedMailboxChangesNothing_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("serviceRefuses");
        QTest::newRow("port abc: nothing sent") << "abc" << false;
        QTest::newRow("service refuses") << "465" << true;
    }
    void aRefusedMailboxChangesNothing() {
        QFETCH(QString, port);
        QFETCH(bool, serviceRefuses);
        Firm::data.email = QStringLiteral("kept@shop.cn");
        Firm::data.smtpPort = 25;
        Firm::data.smtpPassword = QStringLiteral("kept");
        if (serviceRefuses) {
            standin::Fault f;
            f.kind = standin::Fault::Kind::NegativeCode;
            f.path = QStringLiteral("sys/firm/update");
            f.message = QStringLiteral("邮箱不可用");
            server().addFault(f);
        }
        QVERIFY(!testenv::wait(EmailConfigModel::save({QStringLiteral("new@shop.cn"), QStringLiteral("smtp.shop.cn"), port,
                                                      QStringLiteral("typed")})));
        QCOMPARE(server().requestsTo(QStringLiteral("sys/firm/update")).size(), serviceRefuses ? 1 : 0);
        QCOMPARE(m_dialogs->tips.size(), serviceRefuses ? 0 : 1);
        QCOMPARE(Firm::data.email, QStringLiteral("kept@shop.cn"));
        QCOMPARE(Firm::data.smtpPort, qint64(25));
        QCOMPARE(Firm::data.smtpPassword, QStringLiteral("kept"));
        server().clearFaults();
    }

    // ---- feedback

    void feedbackWithoutContentIsRefused() {
        ImgData picture;
        picture.path = m_tmp.filePath(QStringLiteral("shot.png"));
        QVERIFY(!testenv::wait(FeedbackModel::submit(QString(), picture, QStringLiteral("13800000001"))));
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("没有输入反馈内容"));
        QVERIFY(server().requests().isEmpty()); // nothing stored, nothing sent
    }

    void feedbackWithoutPictureSendsAnEmptyKey() {
        QVERIFY(testenv::wait(FeedbackModel::submit(QStringLiteral("  "), ImgData{}, QString())));
        QCOMPARE(QString::fromStdString(lastBody(QStringLiteral("other/config/feedback")).dump()),
                 QStringLiteral(R"({"content":"  ","image":"","link_info":""})"));
    }

    void feedbackPictureIsStoredFirst() {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString path = m_tmp.filePath(QStringLiteral("shot.png"));
        QVERIFY(img.save(path));
        ImgData picture;
        picture.path = path;
        picture.exName = QStringLiteral("png");
        auto &cos = standin::objectStore(server());
        QVERIFY(testenv::wait(FeedbackModel::submit(QStringLiteral("扫码很慢"), picture, QStringLiteral("微信同号"))));
        const Json body = lastBody(QStringLiteral("other/config/feedback"));
        const QString key = QString::fromStdString(body["image"].get<std::string>());
        QVERIFY2(QRegularExpression(QStringLiteral("^sys/feedback/1001/[0-9a-f-]{36}\\.png$")).match(key).hasMatch(),
                 qPrintable(key));
        QVERIFY(cos.objects().contains(key));
        QCOMPARE(body["link_info"], Json("微信同号"));
        // A picture that cannot be stored sends no feedback without it.
        server().clearRequests();
        cos.failKey(QStringLiteral("sys/feedback/"));
        QVERIFY(!testenv::wait(FeedbackModel::submit(QStringLiteral("再试"), picture, QString())));
        QVERIFY(server().requestsTo(QStringLiteral("other/config/feedback")).isEmpty());
        cos.clearFailures();
    }

    // ---- help centre

    void groupsOrderedPerLayout_data() {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("desktop") << true << QStringList{"电脑端", "入门", "手机端"};
        QTest::newRow("compact") << false << QStringList{"手机端", "入门", "电脑端"};
    }
    void groupsOrderedPerLayout() {
        QFETCH(bool, desktop);
        QFETCH(QStringList, order);
        const QList<HelpData> list = {group("手机端", {{1, "a"}}), group("电脑端", {{2, "b"}}), group("入门", {{3, "c"}})};
        QCOMPARE(names(HelpCenterModel::orderGroups(list, desktop)), order);
    }

    void searchFiltersAndMarks_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("empty shows all") << "" << QStringList{"电脑端", "入门"} << QStringList{"ABC 视频", "开单", "登录"};
        QTest::newRow("case ignored, exact case marked") << "abc" << QStringList{"电脑端"} << QStringList{"ABC 视频"};
        QTest::newRow("exact case marked") << "ABC" << QStringList{"电脑端"} << QStringList{"┋ABC┋ 视频"};
        QTest::newRow("nothing matches") << "库存" << QStringList{} << QStringList{};
        QTest::newRow("old marks removed") << "开" << QStringList{"电脑端"} << QStringList{"┋开┋单"};
    }
    void searchFiltersAndMarks() {
        QFETCH(QString, search);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, titles);
        const QList<HelpData> list = {group("电脑端", {{1, "ABC 视频"}, {2, "开单┋"}}), group("入门", {{3, "登录"}})};
        const QList<HelpData> shown = HelpCenterModel::shownGroups(list, search);
        QCOMPARE(names(shown), groups);
        QStringList got;
        for (const HelpData &g : shown)
            for (const HelpDataItems &it : *g.items)
                got << it.title;
        QCOMPARE(got, titles);
    }

    void descriptionsComeFromTheTable() {
        QList<HelpData> list = {group("入门", {{7, "登录"}})};
        HelpCenterModel::translate(list);
        QCOMPARE((*list[0].items)[0].content, Language::trans(QStringLiteral("help-7")));
        QCOMPARE((*list[0].items)[0].title, QStringLiteral("登录"));
    }

    void quickKeystrokesSearchOnce() {
        SearchDebounce d;
        QList<std::function<void()>> timers;
        d.startTimer = [&timers](int ms, std::function<void()> fire) {
            QCOMPARE(ms, 300);
            timers << fire;
        };
        QSignalSpy searches(&d, &SearchDebounce::search);
        d.textChanged(QStringLiteral("a"));
        d.textChanged(QStringLiteral("ab"));
        d.textChanged(QStringLiteral("abc"));
        QCOMPARE(timers.size(), 3);
        timers[0]();
        timers[1]();
        QCOMPARE(searches.size(), 0);
        timers[2]();
        QCOMPARE(searches.size(), 1);
        // Clearing shows everything at once.
        d.textChanged(QString());
        QCOMPARE(searches.size(), 2);
        timers[3]();
        QCOMPARE(searches.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstConfigSettings)

#include "tst_config_settings.moc"

} // namespace tst_config_settings
