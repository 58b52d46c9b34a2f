// labels: gui
// Translation: the language list, the device's language, the tt lookup chain, switching.
#include "util/startup_hooks.h"
#include "test_env.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "model/core_wiring.h"
#include "scripted_dialogs.h"
#include "util/toast.h"

#include <QSignalSpy>
#include <QtTest>

namespace tst_language {

using Json = nlohmann::ordered_json;

namespace {
// Asset files of a test run; a path that is absent here cannot be read.
struct Assets {
    QHash<QString, QString> files;
    QStringList reads;
    QStringList toastsAtRead; // the notice on screen while each file was read
    void install() {
        Language::assetReader = [this](const QString &path) -> std::optional<QString> {
            reads << path;
            toastsAtRead << (testenv::ScriptedDialogs::active() ? testenv::ScriptedDialogs::active()->currentText() : QString());
            if (!files.contains(path))
                return std::nullopt;
            return files.value(path);
        };
    }
    void table(const QString &stem, const Json &j) {
        files[QStringLiteral("assets/json/") + stem + QStringLiteral(".json")] = QString::fromStdString(j.dump());
    }
};

LanguageItem item(const QString &code) {
    for (const auto &i : Language::lanList())
        if (i.code == code)
            return i;
    return {};
}

QString toastText() { return (testenv::ScriptedDialogs::active() ? testenv::ScriptedDialogs::active()->currentText() : QString()); }

// Frame tables from a JSON object of tables, in its order.
void frameTables(const QString &json) {
    QList<TranslationTable::Entry> tables;
    const Json j = Json::parse(json.toStdString());
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto map = std::make_shared<TransMap>();
        for (auto e = it.value().begin(); e != it.value().end(); ++e)
            map->insert(QString::fromStdString(e.key()), QString::fromStdString(e.value().get<std::string>()));
        tables.append({QString::fromStdString(it.key()), map});
    }
    Language::setFrameTables(tables);
}
} // namespace

class TstLanguage : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    Assets m_assets;

private Q_SLOTS:
    void initTestCase() { wireCore(); }
    void init() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        Language::reset();
        m_assets = Assets{};
        m_assets.files[QStringLiteral("assets/json/language.json")] =
            QStringLiteral(R"([{"code":"zh_CN","name":"简体中文","json":"zh_CN","asset_flag":"cn"},
                {"code":"zh_TW","name":"繁體中文","json":"zh_TW","asset_flag":"cn"},
                {"code":"en","name":"English","json":"en","asset_flag":"en"},
                {"code":"pt","name":"Portugal","json":"pt","asset_flag":"pt"},
                {"code":"ja","name":"日本語","json":"ja","asset_flag":"ja"},
                {"code":"vi","name":"Việt Nam","json":"vi","asset_flag":"vi"},
                {"code":"id","name":"Indonesia","json":"id","asset_flag":"id"},
                {"code":"th","name":"แบบไทย","json":"th","asset_flag":"th"}])");
        m_assets.table("zh_CN", Json::object());
        m_assets.table("zh_TW", {{"货号", "貨號"}, {"确定", "確定"}});
        m_assets.table("en", {{"确定", "OK"}, {"销售单", "Sales"}, {"品名", "Item"}});
        m_assets.table("vi", {{"货号", "Số"}});
        m_assets.table("id", {{"品名", "Nama barang"}});
        m_assets.install();
        Language::deviceLocaleTag = [] { return QStringLiteral("fr-FR"); };
    }
    void cleanup() {
        Toast::dismissAll();
        m_dialogs.reset();
        Language::reset();
        Language::assetReader = nullptr;
        Language::deviceLocaleTag = nullptr;
        Language::retranslateFirm = nullptr;
        m_prefs.reset();
    }

    void lookupChain_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("tables");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString both = R"({"zh_CN":{"甲":"cn","乙":"cn乙"},"zh_TW":{"甲":"tw"},"en":{"甲":"en"}})";
        QTest::newRow("full key") << "zh" << "TW" << both << "甲" << "tw";
        QTest::newRow("similar, no country") << "en" << "" << both << "甲" << "en";
        QTest::newRow("similar, later wins") << "zh" << "HK" << both << "甲" << "tw";
        QTest::newRow("zh_CN fallback") << "en" << "" << both << "乙" << "cn乙";
        QTest::newRow("none") << "en" << "" << both << "丙" << "丙";
        QTest::newRow("zh_CN not loaded") << "en" << "" << R"({"en":{"甲":"en"}})" << "乙" << "乙";
        QTest::newRow("bare fallback table") << "en" << "" << R"({"en":{},"zh":{"乙":"zh"}})" << "乙" << "zh";
        QTest::newRow("unknown language") << "fr" << "FR" << both << "甲" << "cn";
    }
    void lookupChain() {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QString, tables);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        frameTables(tables);
        QCOMPARE(tt(text), text); // no frame locale yet: as written
        Language::setFrameLocale(FrameLocale{language, country, {}});
        QCOMPARE(tt(text), expected);
    }

    void ttArgs_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << "下载%s的excel模板文件" << QStringList{"货品"} << "下载货品的excel模板文件";
        QTest::newRow("too few") << "%s和%s" << QStringList{"甲"} << "甲和%s";
        QTest::newRow("too many") << "%s!" << QStringList{"甲", "乙"} << "甲!";
        QTest::newRow("none") << "%s!" << QStringList{} << "%s!";
        QTest::newRow("argument with %s") << "%s和%s" << QStringList{"<%s>", "甲", "乙"} << "<甲>和乙";
        QTest::newRow("literal") << "%s" << QStringList{"$1\\1&"} << "$1\\1&";
        QTest::newRow("translated first") << "确定%s" << QStringList{"!"} << "OK!";
    }
    void ttArgs() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        frameTables(R"({"en":{"确定%s":"OK%s"}})");
        Language::setFrameLocale(FrameLocale{"en", "", {}});
        QCOMPARE(::ttArgs(pattern, args), expected);
    }

    void tFix_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("vi fixed over table") << "vi" << "货号" << "Mã";
        QTest::newRow("id no fixed word") << "id" << "品名" << "Nama barang";
        QTest::newRow("th no fixed word") << "th" << "品名" << "品名";
        QTest::newRow("zh_TW") << "zh_TW" << "说明" << "說明";
        QTest::newRow("pt only") << "pt" << "本部" << "Empresa";
        QTest::newRow("en not fixed") << "en" << "本部" << "本部";
        QTest::newRow("en fixed") << "en" << "Quenlo进销存" << "Vorlex ERP";
        QTest::newRow("not a fixed word") << "en" << "确定" << "OK";
    }
    void tFix() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::tFix(text), text); // no frame locale yet
        for (const char *stem : {"pt", "ja", "th"})
            m_assets.table(stem, Json::object());
        testenv::wait(Language::init());
        testenv::wait(Language::changeLan(item(code)));
        QCOMPARE(::tFix(text), expected);
    }

    void deviceLocale_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zh-Hant-HK") << "zh-Hant-HK" << "zh_TW";
        QTest::newRow("zh-Hant") << "zh_Hant" << "zh_TW";
        QTest::newRow("zh-Hans-CN") << "zh-Hans-CN" << "zh_CN";
        QTest::newRow("zh-CN") << "zh-CN" << "zh_CN";
        QTest::newRow("zh-HK") << "zh-HK" << "zh_CN";
        QTest::newRow("en-US") << "en-US" << "en";
        QTest::newRow("pt-BR") << "pt-BR" << "pt";
        QTest::newRow("ja-JP") << "ja-JP" << "ja";
        QTest::newRow("fr-FR") << "fr-FR" << "zh_CN";
        QTest::newRow("in-ID") << "in-ID" << "id";
        QTest::newRow("C") << "C" << "zh_CN";
    }
    void deviceLocale() {
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        Language::deviceLocaleTag = [tag] { return tag; };
        testenv::wait(Language::init());
        QCOMPARE(Language::currLan().code, expected);
        QVERIFY(!Language::frameLocale()); // init sets no locale
    }

    void storedLanguage() {
        Language::deviceLocaleTag = [] { return QStringLiteral("ja-JP"); };
        SpUtil::putString(QStringLiteral("currLanguage"), QStringLiteral("en"));
        testenv::wait(Language::init());
        QCOMPARE(Language::currLan().code, QStringLiteral("en"));
        QVERIFY(Language::dataTable().contains(QStringLiteral("en")));
        QCOMPARE(Language::dataTable().tables().size(), 1);
        // A stored code outside the list keeps simplified Chinese, not the device's language.
        Language::reset();
        m_assets.install();
        SpUtil::putString(QStringLiteral("currLanguage"), QStringLiteral("xx"));
        testenv::wait(Language::init());
        QCOMPARE(Language::currLan(), (LanguageItem{"zh_CN", "简体中文", "zh_CN", "cn"}));
    }

    void builtInList_data() {
        QTest::addColumn<QString>("asset");
        QTest::newRow("missing") << QString();
        QTest::newRow("not json") << "[{";
        QTest::newRow("not a list") << R"({"code":"en"})";
        QTest::newRow("element not an object") << R"([{"code":"en"},3])";
        QTest::newRow("value not a text") << R"([{"code":"en","name":1}])";
    }
    void builtInList() {
        QFETCH(QString, asset);
        if (asset.isNull())
            m_assets.files.remove(QStringLiteral("assets/json/language.json"));
        else
            m_assets.files[QStringLiteral("assets/json/language.json")] = asset;
        testenv::wait(Language::init());
        QCOMPARE(Language::lanList(), Language::builtInList());
        QCOMPARE(Language::lanList().size(), 9);
        QCOMPARE(Language::lanList().at(1).assetFlag, QStringLiteral("cn"));
        QVERIFY(Language::lanList().at(1).isChinese() && !Language::lanList().at(1).isChina());
    }

    void missingKeysAreEmpty() {
        m_assets.files[QStringLiteral("assets/json/language.json")] = R"([{"code":"en"}])";
        testenv::wait(Language::init());
        QCOMPARE(Language::lanList(), (QList<LanguageItem>{{"en", "", "", ""}}));
    }

    void changeLan() {
        int firmCalls = 0;
        Language::retranslateFirm = [&] { ++firmCalls; };
        QSignalSpy changed(Language::notifier(), &LanguageNotifier::changed);
        testenv::wait(Language::init());
        QCOMPARE(m_assets.reads.size(), 2); // list and the zh_CN table
        testenv::wait(Language::changeLan());
        QCOMPARE(m_assets.reads.size(), 2);   // the current table is loaded already
        QCOMPARE(Language::frameLocale(), (FrameLocale{"zh", "CN", {}}));
        QCOMPARE(SpUtil::getString(QStringLiteral("currLanguage")), QStringLiteral("zh_CN"));

        testenv::wait(Language::changeLan(item("zh_TW")));
        QCOMPARE(m_assets.toastsAtRead.last(), QStringLiteral("正在加载语言..."));
        QCOMPARE(toastText(), QString()); // dismissed once loaded
        QCOMPARE(Language::frameLocale(), (FrameLocale{"zh", "TW", {}}));
        QCOMPARE(Language::currLan().code, QStringLiteral("zh_TW"));
        QCOMPARE(SpUtil::getString(QStringLiteral("currLanguage")), QStringLiteral("zh_TW"));
        QCOMPARE(tt(QStringLiteral("货号")), QStringLiteral("貨號"));
        QCOMPARE(Language::trans(QStringLiteral("确定")), QStringLiteral("確定"));
        QVERIFY(changed.wait(1000));
        QCOMPARE(firmCalls, 2);

        testenv::wait(Language::changeLan(item("th")));
        QCOMPARE(toastText(), QStringLiteral("th语言翻译文件加载失败"));
        QCOMPARE(Language::frameLocale(), (FrameLocale{"zh", "TW", {}}));
        QCOMPARE(Language::currLan().code, QStringLiteral("zh_TW"));
        QCOMPARE(SpUtil::getString(QStringLiteral("currLanguage")), QStringLiteral("zh_TW"));
        QCOMPARE(firmCalls, 2);

        m_assets.table("th", Json::object());
        testenv::wait(Language::changeLan(item("th")));
        QCOMPARE(Language::frameLocale(), (FrameLocale{"th", "", {}}));
        QCOMPARE(tt(QStringLiteral("确定")), QStringLiteral("确定")); // th lacks it; zh_CN is the fallback
        const int reads = m_assets.reads.size();
        Toast::dismissAll();
        testenv::wait(Language::changeLan(item("zh_TW")));
        QCOMPARE(m_assets.reads.size(), reads); // back to a language of this run: no file, no notice
        QCOMPARE(toastText(), QString());
    }

    // The toolkit's own texts (file dialogs, standard buttons) follow the language: its
    // catalogue for Chinese, none for English.
    void toolkitTextsFollowTheLanguage() {
        TransController::changeLanguage(QStringLiteral("zh"), QStringLiteral("CN"));
        const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        QVERIFY2(lookIn != QLatin1String("Look in:"), "Qt's catalogue for zh_CN is installed (qt6-translations-l10n)");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        TransController::changeLanguage(QStringLiteral("en"), QString());
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
        TransController::changeLanguage(QStringLiteral("zh"), QStringLiteral("CN"));
    }

    void brokenTable() {
        m_assets.files[QStringLiteral("assets/json/en.json")] = R"({"确定":1})";
        testenv::wait(Language::init());
        testenv::wait(Language::changeLan(item("en")));
        QCOMPARE(toastText(), QStringLiteral("en语言翻译文件加载失败"));
        QVERIFY(!Language::dataTable().contains(QStringLiteral("en")));
    }

    void customModuleNames() {
        SpUtil::putObject(QStringLiteral("moduleNameTrans"), Json{{"销售单", "我的销售"}, {"bad", 3}});
        testenv::wait(Language::init());
        testenv::wait(Language::changeLan(item("en")));
        QCOMPARE(tt(QStringLiteral("销售单")), QStringLiteral("我的销售"));
        QCOMPARE(Language::trans(QStringLiteral("销售单")), QStringLiteral("我的销售"));
        QCOMPARE(Language::moduleCustomNameMap().size(), 1);
        testenv::wait(Language::changeLan(item("zh_TW")));
        QCOMPARE(tt(QStringLiteral("销售单")), QStringLiteral("我的销售"));
    }

    void trans() {
        testenv::wait(Language::init());
        QCOMPARE(Language::trans(QStringLiteral("   ")), QString());
        QCOMPARE(Language::trans(std::nullopt), QString());
        QCOMPARE(Language::trans(QStringLiteral("仓库")), QStringLiteral("仓库"));
        testenv::wait(Language::changeLan(item("en")));
        QCOMPARE(Language::trans(QStringLiteral("销售单")), QStringLiteral("Sales"));
        QCOMPARE(Language::trans(QStringLiteral("仓库")), QStringLiteral("仓库"));
    }

    void startupWithoutTable() {
        SpUtil::putString(QStringLiteral("currLanguage"), QStringLiteral("ja"));
        QTest::ignoreMessage(QtDebugMsg, "ja语言翻译文件加载失败");
        testenv::wait(startupHooks().initLanguage());
        QCOMPARE(Language::currLan().code, QStringLiteral("ja"));
        QCOMPARE(Language::frameLocale(), Language::fallbackLocale());
        QCOMPARE(SpUtil::getString(QStringLiteral("currLanguage")), QStringLiteral("ja"));
        QCOMPARE(startupHooks().languageCode(), QStringLiteral("ja"));
    }

    // The tables that ship with the application.
    void shippedTables() {
        Language::assetReader = nullptr;
        QCOMPARE(Language::builtInList().size(), 9);
        testenv::wait(Language::init());
        QCOMPARE(Language::lanList(), Language::builtInList()); // the asset list is the built-in one
        testenv::wait(Language::changeLan(item("zh_TW")));
        QCOMPARE(tt(QStringLiteral("网络连接失败！软件将无法使用，请检查手机网络。")),
                 QStringLiteral("網絡連接失敗！軟件將無法使用，請檢查手機網絡。"));
        QCOMPARE(::ttArgs(QStringLiteral("%s语言翻译文件加载失败"), {"en"}), QStringLiteral("en語言翻譯文件加載失敗"));
        testenv::wait(Language::changeLan(item("en")));
        QCOMPARE(tt(QStringLiteral("确定")), QStringLiteral("OK"));
        QCOMPARE(tt(QStringLiteral("没有这个词")), QStringLiteral("没有这个词"));
        testenv::wait(Language::changeLan(item("zh_CN")));
        QCOMPARE(tt(QStringLiteral("确定")), QStringLiteral("确定"));
        testenv::wait(Language::changeLan(item("ja")));
        QCOMPARE(toastText(), QStringLiteral("ja语言翻译文件加载失败"));
    }
};

QTEST_GUILESS_MAIN(TstLanguage)

#include "tst_language.moc"

} // namespace tst_language
