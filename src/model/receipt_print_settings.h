#pragma once
// The local receipt print settings: command or graphic mode, the capture's pixel ratio and the
// density threshold, read with their defaults and changed on a working copy until saved.
#include <QString>

struct ReceiptPrintSettings {
    static constexpr const char *kModeKey = "receiptPrintMode";
    static constexpr const char *kPixelRatioKey = "receiptPrintPixelRatio";
    static constexpr const char *kThresholdKey = "receiptPrintThreshold";
    static constexpr int kMinRatio = 1, kMaxRatio = 20;
    static constexpr int kMinThreshold = 52, kMaxThreshold = 250;

    int printMode = 0;
    int pixelRatio = 10;
    int threshold = 128;

    static ReceiptPrintSettings load();
    void save() const;

    // A typed or dragged slider value: kept with its fraction dropped when inside the range,
    // ignored otherwise. True when taken.
    bool setPixelRatio(double value);
    bool setThreshold(double value);
};
