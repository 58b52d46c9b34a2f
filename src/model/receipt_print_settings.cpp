#include "model/receipt_print_settings.h"

#include "util/sp_util.h"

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

namespace {
bool receiptSettingInRange(double value, int low, int high, int *out) {
    if (!std::isfinite(value) || value < low || value > high)
        return false;
    *out = int(std::trunc(value));
    return true;
}
} // namespace

bool ReceiptPrintSettings::setPixelRatio(double value) {
    return receiptSettingInRange(value, kMinRatio, kMaxRatio, &pixelRatio);
}

bool ReceiptPrintSettings::setThreshold(double value) {
    return receiptSettingInRange(value, kMinThreshold, kMaxThreshold, &threshold);
}
