#pragma once
// The working copy of the system settings page: where each value comes from, what a save
// sends ("other/config/system", 29 keys in the service's order), the rounding option map, the
// examples the page shows, and what follows an accepted save.
#include "entity/base/whse_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

struct PriceLevelData;
struct GoodsClassData;

struct SysConfigWork {
    using Json = nlohmann::ordered_json;

    qint64 minusStock = 0;
    qint64 batchGoodsFlow = 0;
    QString custName, splName, whseName, unitName, className;
    std::optional<qint64> custId, splId, whseId, unitId, classId;
    // Whole numbers 0..4, held as reals because the service wants reals.
    double decimalQty = 2, decimalTotal = 2, decimalPrice = 2, decimalDiscount = 2;
    double fontScale = 1.0;
    int themeMode = 0;
    int themeColor = 0;
    bool dualUnit = false;
    qint64 printBillControl = 0;
    qint64 billRound = 0;
    qint64 roundType = 0;
    QString defaultCashCode;
    bool colorTypeOpen = true;
    bool sizeTypeOpen = true;
    QString currency;
    qint64 currencyStyle = 0;
    qint64 currencyPosition = 0;
    double utc = 8.0;
    QString dateFormat;
    QString timeFormat;
    bool zeroPadding = false;
    QString specTypeName, colorTypeName, sizeTypeName;
    // The language when the page was made.
    QString startLanguage;
    // Money accounts for the automatic receipt account (empty until loaded).
    QList<SubjectDataLs> accounts;

    // From the session, the preferences and the current language.
    static SysConfigWork fromSession();
    // The save body; "price_level_id" is the session's default level at this moment.
    Json body() const;
    // "SKU命名不能为空!" when a level name is blank after trimming (also a level switched off).
    std::optional<QString> skuProblem() const;
};

// What follows an accepted save, after the page closed: a question, the sign-in screen, or a
// session reload followed by "refreshHomePage".
enum class AfterSaveStep { AskLanguage, AskTimeZone, SignIn, Refresh };

// The screen side of a save: restarting the screen tree, closing the page, the sign-in screen.
struct SysConfigSaveSteps {
    std::function<void()> restartApp;
    std::function<void()> closePage;
    std::function<void()> toSignIn;
};

class SysConfigModel {
public:
    // Option position of a "bill_round" value and back: 0..5 as they are, -1..-3 at 6..8.
    static int roundPosition(qint64 value);
    static qint64 roundValue(int position);
    static QStringList roundTexts();

    // "UTC +8小时", "UTC +5.5小时", "UTC 0小时", "UTC -5小时".
    static QString timeZoneText(double utc);
    // "示例 ¥1234" before the number, "示例：1234¥" after it.
    static QString currencyExample(const QString &currency, qint64 position);
    // 12345678.55555 in each grouping style 0..6 with the saved amount decimals and padding.
    static QStringList styleSamples();
    // The entry of a date or time format table whose pattern is this one; -1 when none is.
    static int formatIndex(const QList<QPair<QString, QString>> &table, const QString &pattern);
    // Whether a save restarts the screen tree (the scale moved).
    static bool scaleChanged(double working);
    // The next step from what changed and the answers given so far, in order.
    static AfterSaveStep afterSaveStep(bool languageChanged, bool utcChanged, const QList<bool> &answers);

    // Immediate effects on the session, kept after a cancel.
    static void applyDefaultPriceLevel(const PriceLevelData &level);
    // A class with id 0 changes nothing; true when taken.
    static bool applyDefaultGoodsClass(const GoodsClassData &cls);

    // The money accounts for the receipt account (SubjectModel, parent code "10").
    static QCoro::Task<QList<SubjectDataLs>> loadAccounts();

    // The save: the SKU check, the confirmation, POST, then the follow-up steps. False when
    // refused or declined; nothing of the session, the scale or the preferences changes then.
    static QCoro::Task<bool> save(SysConfigWork work, SysConfigSaveSteps steps);
};
