#pragma once
// Translation of the system's fixed simplified-Chinese texts. The source texts are the keys
// of one JSON table per language (assets/json/<stem>.json); a text missing from every table
// shows as written.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Translates a fixed text: the current language's table, then the similar language's, then
// the simplified Chinese one, else the text itself.
QString tt(const QString &text);
// The same for a UTF-8 literal.
inline QString tt(const char *utf8) { return tt(QString::fromUtf8(utf8)); }
// The same, then each "%s" (from the start) filled with the next argument, taken literally.
QString ttArgs(const QString &text, const QStringList &args);
// The fixed words of the import templates, goods field titles and product name first, then tt.
QString tFix(const QString &text);

// One selectable language of "assets/json/language.json".
struct LanguageItem {
    QString code;      // "zh_CN", "en": language before the first "_", country after the last
    QString name;      // shown in the selector
    QString json;      // stem of the table asset
    QString assetFlag; // stem of the flag image "flag/<stem>.png"
    bool isChinese() const { return code.startsWith(QLatin1String("zh")); }
    bool isChina() const { return code == QLatin1String("zh_CN"); }
    bool operator==(const LanguageItem &) const = default;
};

using TransMap = QHash<QString, QString>;

// The loaded tables by language code, in the order they were first loaded. Tables are shared
// with the frame, so a later change to one (a custom module name) is seen by tt at once.
class TranslationTable {
public:
    using Entry = std::pair<QString, std::shared_ptr<TransMap>>;
    bool contains(const QString &code) const;
    std::shared_ptr<TransMap> table(const QString &code) const;
    // Adds a table under a code not yet loaded; a loaded table is kept.
    void add(const QString &code, TransMap map);
    const QList<Entry> &tables() const { return m_tables; }

private:
    QList<Entry> m_tables;
};

// The frame's locale as tt and tFix read it.
struct FrameLocale {
    QString language;
    QString country;
    QString script;
    bool operator==(const FrameLocale &) const = default;
};

// Emits changed() after every switch of the frame locale; live screens translate again.
class LanguageNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
};

// The only way the frame's locale changes.
class TransController {
public:
    // Makes (language, country) the frame locale and has every screen translate again (the
    // changed() signal arrives from the event loop); returns at once.
    static void changeLanguage(const QString &languageCode, const QString &countryCode);
};

class Language {
public:
    // The language list, the current language and its table. Never fails.
    static QCoro::Task<void> init();
    // Switches to the item (of lanList) or, without one, applies the current language again.
    // A table that cannot be loaded shows a notice and changes nothing.
    static QCoro::Task<void> changeLan(std::optional<LanguageItem> item = std::nullopt);
    // A text of the service in the current language; a null or blank text gives "".
    static QString trans(const std::optional<QString> &text);

    static const QList<LanguageItem> &lanList();
    static const LanguageItem &currLan();
    static TranslationTable &dataTable();
    // Module name as the service sends it → the name the user gave it ("moduleNameTrans").
    static TransMap &moduleCustomNameMap();
    static LanguageNotifier *notifier();
    // The nine languages used when the asset list cannot be read.
    static const QList<LanguageItem> &builtInList();

    // Step 7 of a switch: the firm session translates its bill types, modules and goods field
    // titles again with trans(). Empty until the session installs it.
    static inline std::function<void()> retranslateFirm;

    // The frame: its current locale (none before the first switch), fallback ("zh", "CN") and
    // the tables tt reads.
    static std::optional<FrameLocale> frameLocale();
    static FrameLocale fallbackLocale();
    // Frame set-up (the application frame and tests): locale and tables.
    static void setFrameLocale(const std::optional<FrameLocale> &locale);
    static void setFrameTables(const QList<TranslationTable::Entry> &tables);

    // Seams: how assets are read and what the device's locale tag is ("zh-Hant-HK", "pt-BR").
    static inline std::function<std::optional<QString>(const QString &path)> assetReader;
    static inline std::function<QString()> deviceLocaleTag;
    // Back to the state before init (tests).
    static void reset();
};
