#pragma once
// The screen font and the print fonts. The built-in font is the CJK font of the system
// (Noto Sans CJK); it stands behind the asset name the preferences and callers use.
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class FontUtil {
public:
    // Logical families known to the toolkit.
    static constexpr const char *sysFamily = "sysFamily";       // the built-in font, when switched on
    static constexpr const char *printFamily = "printfont";     // the user's print font
    static constexpr const char *builtinFamily = "HarmonyOS";   // the built-in font, always
    static constexpr const char *builtinAsset = "assets/fonts/HarmonyOS.ttf";
    static constexpr const char *thaiAsset = "assets/fonts/NotoSansThai.ttf";

    static inline std::optional<QByteArray> sysFontBytes;
    static inline QString printFontPath;
    // The chosen print font file's bytes; none while printing uses the built-in font.
    static inline std::optional<QByteArray> printFontBytes;
    // What printing draws with: the chosen file, else the built-in font, read when printing
    // first asks for it (the CJK collection is large; start-up never waits for it).
    static std::optional<QByteArray> printFontData();
    // The first time, reads the print font (and fills the font list) off the window's thread,
    // so a print window's first layout does not wait for it there.
    static QCoro::Task<void> preparePrintFont();
    static bool builtinFontLoaded();
    static inline QStringList appendFontPaths;
    // The extra fonts' bytes, entry i for `appendFontPaths` entry i.
    static const QList<QByteArray> &appendBytes() { return _appendBytes; }

    // Loads the built-in font once and registers it as "sysFamily".
    static QCoro::Task<void> setSystemHarmonyOSFont();
    // Loads the print font and the extra fonts from the preferences.
    static QCoro::Task<void> initDesktopPrintFont();
    // Makes a file the print font; without a new path reloads the built-in font's bytes.
    static QCoro::Task<void> setFontPath(std::optional<QString> path = std::nullopt);
    static QCoro::Task<void> restoreDefaultFont();
    static QCoro::Task<void> appendFontBytesByFile(QString path);
    static QCoro::Task<void> removeAppendFonts(QString path);

    // The family print previews draw in: "printfont" while a print font is chosen.
    static QString previewFamily();
    // The screen families in order: "sysFamily" when registered, then the CJK screen font.
    static QStringList screenFamilies();
    // The installed CJK family for a language code ("zh_TW" gives the traditional forms).
    static QString cjkFamily(const QString &languageCode);
    // Whether "sysFamily" is registered in this run.
    static bool sysFamilyRegistered();

    // Bytes of a font asset: the packaged resource, else the system font that stands for it.
    static std::optional<QByteArray> loadFontAsset(const QString &path);
    // Forgets every value and registration (tests).
    static void reset();

private:
    static std::optional<QByteArray> builtinBytes();
    static inline QList<QByteArray> _appendBytes;
};
