#include "model/config/sys_config_model.h"

#include "model/config/firm.h"
#include "model/config/subject_model.h"
#include "network/dio_utils.h"
#include "util/currency.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/state_notify.h"
#include "util/toast.h"

#include <cmath>
#include <memory>

using Json = nlohmann::ordered_json;

namespace {

Json idOrNull(const std::optional<qint64> &id) { return id ? Json(*id) : Json(nullptr); }
std::string utf8(const QString &s) { return s.toStdString(); }

} // namespace

SysConfigWork SysConfigWork::fromSession() {
    SysConfigWork w;
    const FirmDataConfig c = Firm::config.value_or(FirmDataConfig{});
    w.minusStock = c.permitMinusStock.value_or(0);
    w.batchGoodsFlow = c.batchGoodsFlow.value_or(0);
    if (Firm::defaultCustomer) {
        w.custName = Firm::defaultCustomer->name.value_or(QString());
        w.custId = Firm::defaultCustomer->id;
    }
    if (Firm::defaultSupplier) {
        w.splName = Firm::defaultSupplier->name.value_or(QString());
        w.splId = Firm::defaultSupplier->id;
    }
    if (Firm::defaultWarehouse) {
        w.whseName = Firm::defaultWarehouse->name;
        w.whseId = Firm::defaultWarehouse->id;
    }
    if (Firm::defaultUnit) {
        w.unitName = Firm::defaultUnit->name.value_or(QString());
        w.unitId = Firm::defaultUnit->id;
    }
    if (Firm::defaultGoodsClass) {
        w.className = Firm::defaultGoodsClass->name;
        w.classId = Firm::defaultGoodsClass->id;
    }
    w.decimalQty = double(c.decimalQty.value_or(0));
    w.decimalTotal = double(c.decimalTotal.value_or(0));
    w.decimalPrice = double(c.decimalPrice.value_or(0));
    w.decimalDiscount = double(c.decimalDiscount.value_or(0));
    w.fontScale = ENV::fontScaleFactor;
    w.themeMode = int(SpUtil::getInt(QStringLiteral("sysThemeMode")).value_or(0));
    w.themeColor = int(SpUtil::getInt(QStringLiteral("sysThemeColor")).value_or(0));
    w.dualUnit = c.dualUnit;
    w.printBillControl = c.printBillControl;
    w.billRound = c.billRound;
    w.roundType = c.roundType;
    w.defaultCashCode = c.defaultCashCode;
    w.colorTypeOpen = c.colorTypeOpen;
    w.sizeTypeOpen = c.sizeTypeOpen;
    w.currency = c.currency;
    w.currencyPosition = c.currencyPosition;
    w.currencyStyle = c.currencyStyle;
    w.utc = c.utc;
    w.dateFormat = c.dateFormat;
    w.timeFormat = c.timeFormat;
    w.zeroPadding = c.zeroPadding;
    w.specTypeName = c.specTypeName.value_or(QString());
    w.colorTypeName = c.colorTypeName.value_or(QString());
    w.sizeTypeName = c.sizeTypeName.value_or(QString());
    w.startLanguage = Language::currLan().code;
    return w;
}

Json SysConfigWork::body() const {
    const std::optional<qint64> level = Firm::defaultPriceLevel ? Firm::defaultPriceLevel->id : std::nullopt;
    return Json{{"price_level_id", idOrNull(level)},
                {"minus_stock", minusStock},
                {"default_whse_id", idOrNull(whseId)},
                {"default_cust_id", idOrNull(custId)},
                {"default_spl_id", idOrNull(splId)},
                {"default_unit_id", idOrNull(unitId)},
                {"default_class_id", idOrNull(classId)},
                {"decimal_qty", decimalQty},
                {"decimal_total", decimalTotal},
                {"decimal_price", decimalPrice},
                {"decimal_discount", decimalDiscount},
                {"batch_goods_flow", batchGoodsFlow},
                {"spec_type_name", utf8(specTypeName.trimmed())},
                {"color_type_name", utf8(colorTypeName.trimmed())},
                {"size_type_name", utf8(sizeTypeName.trimmed())},
                {"dual_unit", dualUnit},
                {"print_bill_control", printBillControl},
                {"bill_round", billRound},
                {"round_type", roundType},
                {"default_cash_code", utf8(defaultCashCode)},
                {"color_type_open", colorTypeOpen},
                {"size_type_open", sizeTypeOpen},
                {"currency", utf8(currency)},
                {"currency_style", currencyStyle},
                {"currency_position", currencyPosition},
                {"utc", utc},
                {"date_format", utf8(dateFormat)},
                {"time_format", utf8(timeFormat)},
                {"zero_padding", zeroPadding}};
}

std::optional<QString> SysConfigWork::skuProblem() const {
    // A level that is switched off still needs its name: switching it on later shows it.
    for (const QString *name : {&specTypeName, &colorTypeName, &sizeTypeName})
        if (name->trimmed().isEmpty())
            return tt(QStringLiteral("SKU命名不能为空!"));
    return std::nullopt;
}

int SysConfigModel::roundPosition(qint64 value) { return value < 0 ? int(5 - value) : int(value); }

qint64 SysConfigModel::roundValue(int position) { return position <= 5 ? position : 5 - position; }

QStringList SysConfigModel::roundTexts() {
    QStringList out;
    for (const char *t : {"关闭", "自动抹零到分", "自动抹零到角", "自动抹零到元", "自动抹零到10元", "自动抹零到100元",
                          "手动抹零到元", "手动抹零到角", "手动抹零到分"})
        out << tt(QString::fromUtf8(t));
    return out;
}

QString SysConfigModel::timeZoneText(double utc) {
    const QString hours = QString::number(utc, 'g', 12);
    return QStringLiteral("UTC ") + (utc > 0 ? QStringLiteral("+") : QString()) + hours + tt(QStringLiteral("小时"));
}

QString SysConfigModel::currencyExample(const QString &currency, qint64 position) {
    if (position == 1)
        return tt(QStringLiteral("示例")) + QStringLiteral("：1234") + currency;
    return tt(QStringLiteral("示例")) + QLatin1Char(' ') + currency + QStringLiteral("1234");
}

QStringList SysConfigModel::styleSamples() {
    const FirmDataConfig c = Firm::config.value_or(FirmDataConfig{});
    const int decimals = int(c.decimalTotal.value_or(2));
    QStringList out;
    for (int style = 0; style <= 6; ++style) {
        const std::optional<NumberFormat> f = NumberFormat::forStyle(style, decimals, c.zeroPadding);
        out << (f ? f->format(12345678.55555) : QString());
    }
    return out;
}

int SysConfigModel::formatIndex(const QList<QPair<QString, QString>> &table, const QString &pattern) {
    for (qsizetype i = 0; i < table.size(); ++i)
        if (table[i].second == pattern)
            return int(i);
    return -1;
}

bool SysConfigModel::scaleChanged(double working) { return working != ENV::fontScaleFactor; }

AfterSaveStep SysConfigModel::afterSaveStep(bool languageChanged, bool utcChanged, const QList<bool> &answers) {
    qsizetype asked = 0;
    if (languageChanged) {
        if (answers.size() <= asked)
            return AfterSaveStep::AskLanguage;
        if (answers[asked++])
            return AfterSaveStep::SignIn;
    }
    if (utcChanged) {
        if (answers.size() <= asked)
            return AfterSaveStep::AskTimeZone;
        if (answers[asked])
            return AfterSaveStep::SignIn;
    }
    return AfterSaveStep::Refresh;
}

void SysConfigModel::applyDefaultPriceLevel(const PriceLevelData &level) { Firm::defaultPriceLevel = level; }

bool SysConfigModel::applyDefaultGoodsClass(const GoodsClassData &cls) {
    if (!cls.id || *cls.id == 0)
        return false;
    Firm::defaultGoodsClass = cls;
    return true;
}

QCoro::Task<QList<SubjectDataLs>> SysConfigModel::loadAccounts() {
    co_return co_await SubjectModel::getSubjectList(QStringLiteral("10"));
}

namespace {

QCoro::Task<bool> ask(const QString &text) {
    if (!DialogHooks::showConfirm)
        co_return false;
    ConfirmRequest request;
    request.content = tt(text);
    const bool yes = co_await DialogHooks::showConfirm(request);
    co_return yes;
}

} // namespace

QCoro::Task<bool> SysConfigModel::save(SysConfigWork work, SysConfigSaveSteps steps) {
    if (const auto problem = work.skuProblem()) {
        Toast::show(*problem);
        co_return false;
    }
    if (!co_await ask(QStringLiteral("确认保存当前配置吗？")))
        co_return false;
    auto accepted = std::make_shared<bool>(false);
    SuccessCallback<Json> onSuccess = [accepted](const Json &, std::optional<qint64>) { *accepted = true; };
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("other/config/system"), std::nullopt,
                                            work.body(), onSuccess);
    if (!*accepted)
        co_return false;
    Toast::show(tt(QStringLiteral("系统配置信息保存成功!")));
    if (scaleChanged(work.fontScale)) {
        ENV::fontScaleFactor = work.fontScale;
        SpUtil::putDouble(QStringLiteral("fontScaleFactor"), work.fontScale);
        if (steps.restartApp)
            steps.restartApp();
    }
    if (steps.closePage)
        steps.closePage();
    // The session still holds the old zone here.
    const bool languageChanged = Language::currLan().code != work.startLanguage;
    const bool utcChanged = !Firm::config || Firm::config->utc != work.utc;
    QList<bool> answers;
    for (;;) {
        switch (afterSaveStep(languageChanged, utcChanged, answers)) {
        case AfterSaveStep::AskLanguage:
            answers << co_await ask(QStringLiteral("切换了语言，要重新登录才能完全生效，确认重新登录吗？"));
            continue;
        case AfterSaveStep::AskTimeZone:
            answers << co_await ask(QStringLiteral("切换了时区，要重新登录才能生效，确认重新登录吗？"));
            continue;
        case AfterSaveStep::SignIn:
            if (steps.toSignIn)
                steps.toSignIn();
            co_return true;
        case AfterSaveStep::Refresh:
            co_await Firm::refreshConfig();
            StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
            co_return true;
        }
    }
}
