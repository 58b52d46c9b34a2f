#include "model/print/receipt_print_settings.h"

#include "entity/other/receipt_config_entity.h"
#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/currency.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"

#include <cmath>

ReceiptPrintSettings ReceiptPrintSettings::load() {
    ReceiptPrintSettings s;
    s.printMode = int(SpUtil::getInt(QString::fromLatin1(kModeKey)).value_or(0));
    s.pixelRatio = int(SpUtil::getInt(QString::fromLatin1(kPixelRatioKey)).value_or(10));
    s.threshold = int(SpUtil::getInt(QString::fromLatin1(kThresholdKey)).value_or(128));
    return s;
}

void ReceiptPrintSettings::save() const {
    SpUtil::putInt(QString::fromLatin1(kModeKey), printMode);
    SpUtil::putInt(QString::fromLatin1(kPixelRatioKey), pixelRatio);
    SpUtil::putInt(QString::fromLatin1(kThresholdKey), threshold);
}

bool printSettingInRange(double value, int low, int high, int *out) {
    if (!std::isfinite(value) || value < low || value > high)
        return false;
    *out = int(std::trunc(value));
    return true;
}

bool ReceiptPrintSettings::setPixelRatio(double value) {
    return printSettingInRange(value, kMinRatio, kMaxRatio, &pixelRatio);
}

bool ReceiptPrintSettings::setThreshold(double value) {
    return printSettingInRange(value, kMinThreshold, kMaxThreshold, &threshold);
}

qint64 ReceiptConfigSave::lineCount(const QString &text) {
    const std::optional<double> v = Currency::format().parse(QStringView(text).trimmed());
    if (!v || !std::isfinite(*v) || std::abs(*v) > 1e15)
        return 0;
    return qint64(std::trunc(*v));
}

QCoro::Task<bool> ReceiptConfigSave::save(QString iniFeedLines, QString endFeedLines, bool openTill, bool cutPaper) {
    const qint64 ini = lineCount(iniFeedLines), end = lineCount(endFeedLines);
    const QString path = QStringLiteral("other/config/receipt");
    Json body = receiptConfigSaveBody(ini, end, openTill, cutPaper);
    const bool ok = co_await servicecall::done(Method::POST, path, std::nullopt, std::move(body));
    if (!ok)
        co_return false;
    Toast::show(tt(QStringLiteral("配置保存成功！")));
    ReceiptConfigEntity next = Firm::receiptConfig.value_or(ReceiptConfigEntity{});
    if (!next.firmId)
        next.firmId = Firm::data.firmId;
    next.iniFeedLines = ini;
    next.endFeedLines = end;
    next.openTill = openTill;
    next.cutPaper = cutPaper;
    Firm::receiptConfig = next;
    co_return true;
}
