#include "widget_test_main.h"
#include "util/startup_hooks.h"
#include "test_env.h"
#include "ui/util/font_util.h"
#include "ui/util/toast_widget.h"
#include "util/utils.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_font_util {

namespace {
const QString kAppendKey = QStringLiteral("desktopAppendFontPath");
const QString kPathKey = QStringLiteral("desktopFontPath");
const QString kThai = QStringLiteral("assets/fonts/NotoSansThai.ttf");
} // namespace

class TstFontUtil : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_language;
    std::function<QString()> m_savedLanguage;

    // A valid font file of its own: the packaged Thai font with a marker after its tables.
    QString fontFile(const QString &name, const QByteArray &marker = {}) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(Utils::loadBundleFile(kThai).value_or(QByteArray()) + marker);
        return path;
    }
    QString textFile(const QString &name) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("not a font at all");
        return path;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_savedLanguage = startupHooks().languageCode;
        startupHooks().languageCode = [this] { return m_language; };
        QVERIFY(Utils::loadBundleFile(kThai).has_value());
    }
    void cleanupTestCase() { startupHooks().languageCode = m_savedLanguage; }
    void init() {
        FontUtil::reset();
        m_language = QStringLiteral("zh_CN");
    }

    void thaiAddedOnceForThai() {
        testenv::PrefsFixture prefs;
        m_language = QStringLiteral("th");
        testenv::wait(FontUtil::initDesktopPrintFont());
        QCOMPARE(FontUtil::appendFontPaths, QStringList{kThai});
        QCOMPARE(SpUtil::getStringList(kAppendKey), QStringList{kThai});
        QCOMPARE(FontUtil::appendBytes().size(), 1);
        QCOMPARE(FontUtil::appendBytes().first(), *Utils::loadBundleFile(kThai));
        // The built-in font serves as the print font, read only once printing asks for it.
        QVERIFY(!FontUtil::builtinFontLoaded());
        QVERIFY(FontUtil::printFontData().has_value());
        QVERIFY(FontUtil::printFontData()->size() > 1000000);
        QVERIFY(FontUtil::builtinFontLoaded());
        // A second start-up within the run adds nothing.
        testenv::wait(FontUtil::initDesktopPrintFont());
        QCOMPARE(FontUtil::appendFontPaths, QStringList{kThai});
        QCOMPARE(FontUtil::appendBytes().size(), 1);
    }

    void noThaiForOtherLanguages() {
        testenv::PrefsFixture prefs;
        m_language = QStringLiteral("en");
        testenv::wait(FontUtil::initDesktopPrintFont());
        QVERIFY(FontUtil::appendFontPaths.isEmpty());
        QCOMPARE(SpUtil::haveKey(kAppendKey), std::optional<bool>(false));
    }

    void storedExtraFontKeepsThaiOut() {
        testenv::PrefsFixture prefs;
        m_language = QStringLiteral("th");
        const QString extra = fontFile(QStringLiteral("extra.ttf"));
        const QString gone = m_dir.filePath(QStringLiteral("gone.ttf"));
        SpUtil::putStringList(kAppendKey, {gone, extra});
        testenv::wait(FontUtil::initDesktopPrintFont());
        // The missing file is skipped without a word; the Thai asset is not added.
        QCOMPARE(FontUtil::appendFontPaths, QStringList{extra});
        QCOMPARE(FontUtil::appendBytes().size(), 1);
        QCOMPARE(SpUtil::getStringList(kAppendKey), QStringList{extra});
    }

    void addSameTwiceAndRemoveMiddle() {
        testenv::PrefsFixture prefs;
        const QString a = fontFile(QStringLiteral("a.ttf"), "A");
        const QString b = fontFile(QStringLiteral("b.ttf"), "B");
        const QString c = fontFile(QStringLiteral("c.ttf"), "C");
        for (const QString &p : {a, b, a, c})
            testenv::wait(FontUtil::appendFontBytesByFile(p));
        QCOMPARE(FontUtil::appendFontPaths, (QStringList{a, b, c}));
        testenv::wait(FontUtil::removeAppendFonts(b));
        testenv::wait(FontUtil::removeAppendFonts(m_dir.filePath(QStringLiteral("never.ttf"))));
        QCOMPARE(FontUtil::appendFontPaths, (QStringList{a, c}));
        QCOMPARE(FontUtil::appendBytes().size(), 2);
        QVERIFY(FontUtil::appendBytes().at(0).endsWith('A'));
        QVERIFY(FontUtil::appendBytes().at(1).endsWith('C'));
        QCOMPARE(SpUtil::getStringList(kAppendKey), (QStringList{a, c}));
        testenv::wait(FontUtil::removeAppendFonts(a));
        testenv::wait(FontUtil::removeAppendFonts(c));
        QCOMPARE(SpUtil::haveKey(kAppendKey), std::optional<bool>(false));
    }

    void badExtraFontShowsToast() {
        testenv::PrefsFixture prefs;
        QWidget host;
        host.resize(400, 300);
        ToastWidget::setHost(&host);
        testenv::wait(FontUtil::appendFontBytesByFile(textFile(QStringLiteral("notes.ttf"))));
        QVERIFY(ToastWidget::current());
        QCOMPARE(ToastWidget::current()->text(), QStringLiteral("打印字体加载失败！请选择正确的ttf字体文件"));
        QVERIFY(FontUtil::appendFontPaths.isEmpty());
        QVERIFY(FontUtil::appendBytes().isEmpty());
        // An asset that does not exist ends quietly.
        Toast::dismissAll();
        testenv::wait(FontUtil::appendFontBytesByFile(QStringLiteral("assets/fonts/none.ttf")));
        QVERIFY(FontUtil::appendFontPaths.isEmpty());
        ToastWidget::setHost(nullptr);
    }

    void printFontChosenAndRestored() {
        testenv::PrefsFixture prefs;
        const QString chosen = fontFile(QStringLiteral("print.ttf"), "P");
        testenv::wait(FontUtil::setFontPath(chosen));
        QCOMPARE(FontUtil::printFontPath, chosen);
        QCOMPARE(SpUtil::getString(kPathKey), std::optional<QString>(chosen));
        QVERIFY(FontUtil::printFontData() && FontUtil::printFontData()->endsWith('P'));
        QCOMPARE(FontUtil::previewFamily(), QStringLiteral("printfont"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("printfont"))).family(), QStringLiteral("Noto Sans Thai"));

        // An unreadable choice: printing falls back, the stored choice stays the old one.
        const QString bad = textFile(QStringLiteral("bad.ttf"));
        testenv::wait(FontUtil::setFontPath(bad));
        QCOMPARE(FontUtil::printFontPath, bad);
        QCOMPARE(SpUtil::getString(kPathKey), std::optional<QString>(chosen));
        QVERIFY(FontUtil::printFontData() && !FontUtil::printFontData()->endsWith('P'));

        testenv::wait(FontUtil::restoreDefaultFont());
        QVERIFY(FontUtil::printFontPath.isEmpty());
        QCOMPARE(SpUtil::haveKey(kPathKey), std::optional<bool>(false));
        QCOMPARE(FontUtil::previewFamily(), QStringLiteral("HarmonyOS"));
        QVERIFY(QFontInfo(QFont(QStringLiteral("HarmonyOS"))).family().startsWith(QStringLiteral("Noto Sans CJK")));
        QVERIFY(FontUtil::printFontData() && FontUtil::printFontData()->size() > 1000000);
    }

    void storedPrintFontLoadedAtStart() {
        testenv::PrefsFixture prefs;
        const QString chosen = fontFile(QStringLiteral("stored.ttf"), "S");
        SpUtil::putString(kPathKey, chosen);
        testenv::wait(FontUtil::initDesktopPrintFont());
        QCOMPARE(FontUtil::printFontPath, chosen);
        QVERIFY(FontUtil::printFontData() && FontUtil::printFontData()->endsWith('S'));
        QVERIFY(!FontUtil::builtinFontLoaded()); // a chosen file never needs the built-in one
    }

    void systemFontRegistersSysFamily() {
        testenv::PrefsFixture prefs;
        QVERIFY(!FontUtil::sysFamilyRegistered());
        m_language = QStringLiteral("zh_TW");
        testenv::wait(FontUtil::setSystemHarmonyOSFont());
        QVERIFY(FontUtil::sysFamilyRegistered());
        QVERIFY(FontUtil::sysFontBytes && !FontUtil::sysFontBytes->isEmpty());
        QCOMPARE(QFontInfo(QFont(QStringLiteral("sysFamily"))).family(), QStringLiteral("Noto Sans CJK TC"));
        QCOMPARE(FontUtil::screenFamilies().first(), QStringLiteral("sysFamily"));
    }
};

ERP_WIDGET_TEST_MAIN(TstFontUtil)

#include "tst_font_util.moc"

} // namespace tst_font_util
