// labels: integration
// The system settings working copy against the stand-in: the save body (keys, order, kinds),
// the rounding map, the SKU name check, what follows a save, the immediate session effects
// and the page's formatters.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/config/sys_config_model.h"
#include "scripted_dialogs.h"
#include "standin_config_routes.h"
#include "standin_fixture.h"
#include "standin_money_routes.h"
#include "test_env.h"
#include "util/env.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/state_notify.h"
#include "util/time_utils.h"

#include <QtTest>

namespace tst_system_settings {

using Json = nlohmann::ordered_json;

namespace {
FirmDataConfig savedConfig() {
    FirmDataConfig c;
    c.permitMinusStock = 1;
    c.batchGoodsFlow = 0;
    c.decimalQty = 2;
    c.decimalTotal = 2;
    c.decimalPrice = 3;
    c.decimalDiscount = 1;
    c.specTypeName = QStringLiteral(" 规格 ");
    c.colorTypeName = QStringLiteral("颜色");
    c.sizeTypeName = QStringLiteral("尺码");
    c.utc = 8.0;
    c.currency = QStringLiteral("¥");
    c.dateFormat = QStringLiteral("yyyy-MM-dd");
    c.timeFormat = QStringLiteral("HH:mm");
    return c;
}
} // namespace

class TstSystemSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }

    struct Ran {
        int restarts = 0, closes = 0, signIns = 0;
    };
    SysConfigSaveSteps steps(Ran &ran) {
        return {[&ran] { ++ran.restarts; }, [&ran] { ++ran.closes; }, [&ran] { ++ran.signIns; }};
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = true;
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        testenv::wait(Language::init());
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installConfigRoutes(server());
        standin::installMoneyRoutes(server());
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
        Firm::config = savedConfig();
        PriceLevelData level;
        level.id = 3;
        level.name = QStringLiteral("零售价");
        Firm::defaultPriceLevel = level;
        WhseData whse;
        whse.id = 7;
        whse.name = QStringLiteral("主仓库");
        Firm::defaultWarehouse = whse;
        ENV::fontScaleFactor = 1.0;
        SpUtil::remove(QStringLiteral("fontScaleFactor"));
        m_standin->signIn();
        server().clearRequests();
        server().clearFaults();
        m_dialogs->toasts.clear();
        m_dialogs->confirms.clear();
        m_dialogs->confirmAnswers.clear();
    }

    void bodyHasTheServiceKeysInOrder() {
        const Json body = SysConfigWork::fromSession().body();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        const QStringList want{"price_level_id", "minus_stock", "default_whse_id", "default_cust_id", "default_spl_id",
                               "default_unit_id", "default_class_id", "decimal_qty", "decimal_total", "decimal_price",
                               "decimal_discount", "batch_goods_flow", "spec_type_name", "color_type_name",
                               "size_type_name", "dual_unit", "print_bill_control", "bill_round", "round_type",
                               "default_cash_code", "color_type_open", "size_type_open", "currency", "currency_style",
                               "currency_position", "utc", "date_format", "time_format", "zero_padding"};
        QCOMPARE(keys, want);
        QCOMPARE(body["price_level_id"], Json(3));
        QCOMPARE(body["minus_stock"], Json(1));
        QCOMPARE(body["default_whse_id"], Json(7));
        QVERIFY(body["default_cust_id"].is_null());
        for (const char *k : {"decimal_qty", "decimal_total", "decimal_price", "decimal_discount", "utc"})
            QVERIFY2(body[k].is_number_float(), k);
        QCOMPARE(body["decimal_price"].get<double>(), 3.0);
        QCOMPARE(body["spec_type_name"], Json("规格"));
        QVERIFY(body["color_type_open"].is_boolean() && body["zero_padding"].is_boolean());
    }

    void roundingPositions_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("off") << 0 << qint64(0) << "关闭";
        QTest::newRow("auto 100") << 5 << qint64(5) << "自动抹零到100元";
        QTest::newRow("by hand to yuan") << 6 << qint64(-1) << "手动抹零到元";
        QTest::newRow("by hand to jiao") << 7 << qint64(-2) << "手动抹零到角";
        QTest::newRow("by hand to fen") << 8 << qint64(-3) << "手动抹零到分";
    }
    void roundingPositions() {
        QFETCH(int, position);
        QFETCH(qint64, value);
        QCOMPARE(SysConfigModel::roundValue(position), value);
        QCOMPARE(SysConfigModel::roundPosition(value), position);
        QTEST(SysConfigModel::roundTexts().at(position), "text");
    }

    void skuNames_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("secondOpen");
        QTest::addColumn<bool>("refused");
        QTest::newRow("all named") << "规格" << "颜色" << true << false;
        QTest::newRow("second blank while off") << "规格" << "  " << false << true;
        QTest::newRow("first blank from the service") << "" << "颜色" << true << true;
    }
    void skuNames() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, secondOpen);
        QFETCH(bool, refused);
        SysConfigWork w = SysConfigWork::fromSession();
        w.specTypeName = first;
        w.colorTypeName = second;
        w.colorTypeOpen = secondOpen;
        QCOMPARE(w.skuProblem().has_value(), refused);
        Ran ran;
        m_dialogs->confirmAnswers = {true};
        QCOMPARE(testenv::wait(SysConfigModel::save(w, steps(ran))), !refused);
        if (refused) {
            QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("SKU命名不能为空!")});
            QVERIFY(server().requestsTo(QStringLiteral("other/config/system")).isEmpty());
            QVERIFY(m_dialogs->confirms.isEmpty());
        }
    }

    void followUp_data() {
        QTest::addColumn<bool>("language");
        QTest::addColumn<bool>("utc");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("step");
        using S = AfterSaveStep;
        QTest::newRow("nothing asked") << false << false << QList<bool>{} << int(S::Refresh);
        QTest::newRow("language asked first") << true << true << QList<bool>{} << int(S::AskLanguage);
        QTest::newRow("language yes skips the zone") << true << true << QList<bool>{true} << int(S::SignIn);
        QTest::newRow("language no asks the zone") << true << true << QList<bool>{false} << int(S::AskTimeZone);
        QTest::newRow("both no") << true << true << QList<bool>{false, false} << int(S::Refresh);
        QTest::newRow("zone only, yes") << false << true << QList<bool>{true} << int(S::SignIn);
    }
    void followUp() {
        QFETCH(bool, language);
        QFETCH(bool, utc);
        QFETCH(QList<bool>, answers);
        QTEST(int(SysConfigModel::afterSaveStep(language, utc, answers)), "step");
    }

    void scaleOnlyRestarts() {
        SysConfigWork w = SysConfigWork::fromSession();
        w.fontScale = 32.0 / 30;
        w.decimalTotal = 3;
        int refreshed = 0;
        QObject owner;
        StateNotify::inst().listen(QStringLiteral("refreshHomePage"), &owner, [&](const QVariant &) { ++refreshed; });
        Ran ran;
        m_dialogs->confirmAnswers = {true};
        QVERIFY(testenv::wait(SysConfigModel::save(w, steps(ran))));
        QCOMPARE(ran.restarts, 1);
        QCOMPARE(ran.closes, 1);
        QCOMPARE(ran.signIns, 0);
        QCOMPARE(ENV::fontScaleFactor, 32.0 / 30);
        QCOMPARE(SpUtil::getDouble(QStringLiteral("fontScaleFactor"), 0), 32.0 / 30);
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认保存当前配置吗？")});
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("系统配置信息保存成功!")));
        // The session was reloaded from what the service stored.
        QCOMPARE(refreshed, 1);
        QVERIFY(Firm::config);
        QCOMPARE(Firm::config->decimalTotal.value_or(0), qint64(3));
        const Json sent = server().requestsTo(QStringLiteral("other/config/system")).value(0).json();
        QCOMPARE(sent["decimal_total"].dump(), std::string("3.0"));
    }

    void unchangedScaleDoesNotRestart() {
        Ran ran;
        m_dialogs->confirmAnswers = {true};
        QVERIFY(testenv::wait(SysConfigModel::save(SysConfigWork::fromSession(), steps(ran))));
        QCOMPARE(ran.restarts, 0);
        QVERIFY(!SpUtil::haveKey(QStringLiteral("fontScaleFactor")).value_or(false));
    }

    void languageYesGoesToSignIn() {
        SysConfigWork w = SysConfigWork::fromSession();
        w.startLanguage = QStringLiteral("xx");
        w.utc = 5.5;
        Ran ran;
        m_dialogs->confirmAnswers = {true, true};
        QVERIFY(testenv::wait(SysConfigModel::save(w, steps(ran))));
        QCOMPARE(ran.signIns, 1);
        QCOMPARE(m_dialogs->confirms.size(), 2); // the save, then the language; no zone question
        QCOMPARE(m_dialogs->confirms.last(),
                 QStringLiteral("切换了语言，要重新登录才能完全生效，确认重新登录吗？"));
        // The session is not reloaded first.
        QCOMPARE(Firm::config->utc, 8.0);
    }

    void bothDeclinedRefresh() {
        SysConfigWork w = SysConfigWork::fromSession();
        w.startLanguage = QStringLiteral("xx");
        w.utc = -5.0;
        int refreshed = 0;
        QObject owner;
        StateNotify::inst().listen(QStringLiteral("refreshHomePage"), &owner, [&](const QVariant &) { ++refreshed; });
        Ran ran;
        m_dialogs->confirmAnswers = {true, false, false};
        QVERIFY(testenv::wait(SysConfigModel::save(w, steps(ran))));
        QCOMPARE(ran.signIns, 0);
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("切换了时区，要重新登录才能生效，确认重新登录吗？"));
        QCOMPARE(refreshed, 1);
        QCOMPARE(Firm::config->utc, -5.0);
    }

    void refusedSaveChangesNothing_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("declined") << false;
        QTest::newRow("refused by the service") << true;
    }
    void refusedSaveChangesNothing() {
        QFETCH(bool, confirmed);
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("other/config/system");
        f.message = QStringLiteral("保存失败");
        server().addFault(f);
        SysConfigWork w = SysConfigWork::fromSession();
        w.fontScale = 25.0 / 30;
        w.utc = 9.0;
        w.startLanguage = QStringLiteral("xx");
        Ran ran;
        m_dialogs->confirmAnswers = {confirmed};
        QVERIFY(!testenv::wait(SysConfigModel::save(w, steps(ran))));
        QCOMPARE(ran.restarts + ran.closes + ran.signIns, 0);
        QCOMPARE(ENV::fontScaleFactor, 1.0);
        QVERIFY(!SpUtil::haveKey(QStringLiteral("fontScaleFactor")).value_or(false));
        QCOMPARE(Firm::config->utc, 8.0);
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("other/config/system")).size(), confirmed ? 1 : 0);
    }

    void immediateSessionEffects() {
        PriceLevelData wholesale;
        wholesale.id = 5;
        wholesale.name = QStringLiteral("批发价");
        SysConfigModel::applyDefaultPriceLevel(wholesale);
        // Abandoning the page keeps it; a later save sends it.
        QCOMPARE(Firm::defaultPriceLevel->id.value_or(0), qint64(5));
        QCOMPARE(SysConfigWork::fromSession().body()["price_level_id"], Json(5));
        GoodsClassData all;
        all.id = 0;
        QVERIFY(!SysConfigModel::applyDefaultGoodsClass(all));
        GoodsClassData shoes;
        shoes.id = 12;
        shoes.name = QStringLiteral("鞋");
        QVERIFY(SysConfigModel::applyDefaultGoodsClass(shoes));
        QCOMPARE(Firm::defaultGoodsClass->name, QStringLiteral("鞋"));
        QCOMPARE(SysConfigWork::fromSession().classId.value_or(0), qint64(12));
    }

    void timeZoneTexts_data() {
        QTest::addColumn<double>("utc");
        QTest::addColumn<QString>("text");
        QTest::newRow("+8") << 8.0 << "UTC +8小时";
        QTest::newRow("+5.5") << 5.5 << "UTC +5.5小时";
        QTest::newRow("0") << 0.0 << "UTC 0小时";
        QTest::newRow("-5") << -5.0 << "UTC -5小时";
    }
    void timeZoneTexts() {
        QFETCH(double, utc);
        QTEST(SysConfigModel::timeZoneText(utc), "text");
    }

    void examplesAndSamples() {
        QCOMPARE(SysConfigModel::currencyExample(QStringLiteral("¥"), 0), QStringLiteral("示例 ¥1234"));
        QCOMPARE(SysConfigModel::currencyExample(QStringLiteral("¥"), 1), QStringLiteral("示例：1234¥"));
        const QStringList samples = SysConfigModel::styleSamples();
        QCOMPARE(samples.size(), 7);
        QCOMPARE(samples[0], QStringLiteral("12345678.56"));
        QCOMPARE(samples[1], QStringLiteral("12,345,678.56"));
        QCOMPARE(samples[2], QStringLiteral("1234,5678.56"));
        QCOMPARE(samples[3], QStringLiteral("12.345.678,56"));
        QCOMPARE(samples[6], QStringLiteral("1,23,45,678.56"));
        // Made from the saved digits, not from the working copy.
        Firm::config->decimalTotal = 0;
        QCOMPARE(SysConfigModel::styleSamples()[0], QStringLiteral("12345679"));
    }

    void datePatternOutsideTheTable() {
        const auto &table = TimeUtils::dateFormatMap();
        QVERIFY(!table.isEmpty());
        QCOMPARE(SysConfigModel::formatIndex(table, table.last().second), int(table.size() - 1));
        QCOMPARE(SysConfigModel::formatIndex(table, QStringLiteral("dd//yyyy")), -1);
    }

    void accountsForTheReceiptAccount() {
        const QList<SubjectDataLs> accounts = testenv::wait(SysConfigModel::loadAccounts());
        QVERIFY(accounts.size() >= 3);
        QCOMPARE(accounts[0].code, QStringLiteral("1001"));
        QCOMPARE(server().requestsTo(QStringLiteral("base/subject/list")).value(0).queryValue(QStringLiteral("par_code")),
                 QString("10"));
    }
};

QTEST_GUILESS_MAIN(TstSystemSettings)

#include "tst_system_settings.moc"

} // namespace tst_system_settings
