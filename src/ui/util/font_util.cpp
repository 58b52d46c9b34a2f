#include "ui/util/font_util.h"

#include "util/startup_hooks.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "util/utils.h"
#include "util/worker.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QRawFont>
#include <QStandardPaths>
#include <atomic>

namespace {

const QString kFontPathKey = QStringLiteral("desktopFontPath");
const QString kAppendPathKey = QStringLiteral("desktopAppendFontPath");

struct Registration {
    int fontId = -1;
    QStringList families;
};

// Application-font registrations of this run, by logical family.
QHash<QString, Registration> &registrations() {
    static QHash<QString, Registration> r;
    return r;
}

// The built-in font's bytes, read once; a worker may read them for the window's thread.
QMutex g_builtinLock;
std::optional<QByteArray> g_builtin;
std::atomic_bool g_builtinTried{false};

// System fonts that stand for the packaged font assets, first found wins.
QStringList systemStandIns(const QString &asset) {
    if (asset == QLatin1String(FontUtil::builtinAsset))
        return {QStringLiteral("fonts/opentype/noto/NotoSansCJK-Regular.ttc"),
                QStringLiteral("fonts/opentype/noto-cjk/NotoSansCJK-Regular.ttc"),
                QStringLiteral("fonts/truetype/noto/NotoSansCJK-Regular.ttc")};
    if (asset == QLatin1String(FontUtil::thaiAsset))
        return {QStringLiteral("fonts/truetype/noto/NotoSansThai-Regular.ttf")};
    return {};
}

std::optional<QByteArray> readWholeFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

bool isFont(const QByteArray &bytes) { return !bytes.isEmpty() && QRawFont(bytes, 12).isValid(); }

QString languageCode() {
    const auto &hook = startupHooks().languageCode;
    return hook ? hook() : QString();
}

// Registers font bytes with the toolkit and makes `logical` resolve to one of their families.
bool registerAs(const QString &logical, const QByteArray &bytes, const QString &preferred = {}) {
    if (!qGuiApp)
        return false;
    auto &regs = registrations();
    if (auto it = regs.find(logical); it != regs.end()) {
        QFontDatabase::removeApplicationFont(it->fontId);
        regs.erase(it);
    }
    QFont::removeSubstitutions(logical);
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0)
        return false;
    QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    // A collection holds several families; put the one for the language first.
    if (families.contains(preferred)) {
        families.removeAll(preferred);
        families.prepend(preferred);
    }
    QFont::insertSubstitutions(logical, families);
    regs.insert(logical, {id, families});
    return true;
}

void storeAppendPaths() {
    if (FontUtil::appendFontPaths.isEmpty())
        SpUtil::remove(kAppendPathKey);
    else
        SpUtil::putStringList(kAppendPathKey, FontUtil::appendFontPaths);
}

} // namespace

std::optional<QByteArray> FontUtil::loadFontAsset(const QString &path) {
    if (auto bytes = Utils::loadBundleFile(path); bytes && !bytes->isEmpty())
        return bytes;
    for (const QString &rel : systemStandIns(path)) {
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, rel);
        if (file.isEmpty())
            continue;
        if (auto bytes = readWholeFile(file); bytes && !bytes->isEmpty())
            return bytes;
    }
    return std::nullopt;
}

std::optional<QByteArray> FontUtil::builtinBytes() {
    // Read once: the CJK collection is large and never changes during a run.
    QMutexLocker hold(&g_builtinLock);
    if (!g_builtinTried) {
        g_builtin = loadFontAsset(QLatin1String(builtinAsset));
        g_builtinTried = true;
        if (!g_builtin)
            qWarning("fonts: the built-in CJK font is not installed");
    }
    return g_builtin;
}

QCoro::Task<void> FontUtil::preparePrintFont() {
    if (g_builtinTried || printFontBytes)
        co_return;
    // Tens of megabytes read from disk, and the font list filled, on a worker.
    QCoro::Task<WorkOutcome<void>> reading = runOnWorker([] {
        (void)builtinBytes();
        (void)QFontDatabase::families();
    });
    co_await std::move(reading);
}

std::optional<QByteArray> FontUtil::printFontData() { return printFontBytes ? printFontBytes : builtinBytes(); }

bool FontUtil::builtinFontLoaded() { return g_builtinTried; }

QString FontUtil::cjkFamily(const QString &code) {
    QString variant = QStringLiteral("SC");
    if (code == QLatin1String("zh_TW"))
        variant = QStringLiteral("TC");
    else if (code == QLatin1String("zh_HK"))
        variant = QStringLiteral("HK");
    else if (code.startsWith(QLatin1String("ja")))
        variant = QStringLiteral("JP");
    else if (code.startsWith(QLatin1String("ko")))
        variant = QStringLiteral("KR");
    const QStringList installed = QFontDatabase::families();
    for (const QString &v : {variant, QStringLiteral("SC")}) {
        const QString family = QStringLiteral("Noto Sans CJK ") + v;
        if (installed.contains(family))
            return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QStringList FontUtil::screenFamilies() {
    // An unregistered name would not fall through to the next family: the system's font
    // matching answers any unknown name with its own default.
    const QString cjk = cjkFamily(languageCode());
    if (sysFamilyRegistered())
        return {QLatin1String(sysFamily), cjk};
    return {cjk};
}

bool FontUtil::sysFamilyRegistered() { return registrations().contains(QLatin1String(sysFamily)); }

QString FontUtil::previewFamily() {
    if (!printFontPath.isEmpty())
        return QLatin1String(printFamily);
    // The built-in font is always known under its own name.
    const QString name = QLatin1String(builtinFamily);
    if (QFont::substitutes(name).isEmpty())
        QFont::insertSubstitution(name, cjkFamily(languageCode()));
    return name;
}

QCoro::Task<void> FontUtil::setSystemHarmonyOSFont() {
    if (!sysFontBytes)
        sysFontBytes = builtinBytes();
    if (sysFontBytes && !sysFamilyRegistered()
        && !registerAs(QLatin1String(sysFamily), *sysFontBytes, cjkFamily(languageCode())))
        qWarning("fonts: the built-in font could not be registered");
    co_return;
}

QCoro::Task<void> FontUtil::initDesktopPrintFont() {
    co_await setFontPath(SpUtil::getString(kFontPathKey));
    QStringList paths = SpUtil::getStringList(kAppendPathKey);
    if (paths.isEmpty() && languageCode() == QLatin1String("th"))
        paths << QLatin1String(thaiAsset);
    for (const QString &p : paths)
        co_await appendFontBytesByFile(p);
}

QCoro::Task<void> FontUtil::setFontPath(std::optional<QString> path) {
    if (!path || *path == printFontPath) {
        printFontBytes.reset(); // the built-in font, read when printing needs it
        co_return;
    }
    printFontPath = *path;
    auto bytes = readWholeFile(*path);
    if (!bytes || !isFont(*bytes) || !registerAs(QLatin1String(printFamily), *bytes)) {
        // The chosen file stays shown in the settings; printing uses the built-in font.
        printFontBytes.reset();
        co_return;
    }
    printFontBytes = *bytes;
    SpUtil::putString(kFontPathKey, *path);
}

QCoro::Task<void> FontUtil::restoreDefaultFont() {
    printFontPath.clear();
    SpUtil::remove(kFontPathKey);
    printFontBytes.reset();
    co_return;
}

QCoro::Task<void> FontUtil::appendFontBytesByFile(QString path) {
    if (path.isEmpty() || appendFontPaths.contains(path))
        co_return;
    std::optional<QByteArray> bytes;
    if (path.startsWith(QLatin1String("assets/"))) {
        bytes = loadFontAsset(path);
        if (!bytes)
            co_return;
    } else {
        if (!QFileInfo(path).isFile())
            co_return;
        bytes = readWholeFile(path);
    }
    // A file that cannot be read, or is no font, would only fail later in the print engine.
    if (!bytes || !isFont(*bytes)) {
        Toast::show(tt(QStringLiteral("打印字体加载失败！请选择正确的ttf字体文件")));
        co_return;
    }
    appendFontPaths.append(path);
    _appendBytes.append(*bytes);
    storeAppendPaths();
}

QCoro::Task<void> FontUtil::removeAppendFonts(QString path) {
    const qsizetype at = appendFontPaths.indexOf(path);
    if (at < 0)
        co_return;
    appendFontPaths.removeAt(at);
    _appendBytes.removeAt(at);
    storeAppendPaths();
}

void FontUtil::reset() {
    for (auto it = registrations().cbegin(); it != registrations().cend(); ++it) {
        QFontDatabase::removeApplicationFont(it->fontId);
        QFont::removeSubstitutions(it.key());
    }
    registrations().clear();
    QFont::removeSubstitutions(QLatin1String(builtinFamily));
    sysFontBytes.reset();
    printFontPath.clear();
    printFontBytes.reset();
    appendFontPaths.clear();
    _appendBytes.clear();
    QMutexLocker hold(&g_builtinLock);
    g_builtin.reset();
    g_builtinTried = false;
}

