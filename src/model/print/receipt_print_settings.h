#pragma once
// The local receipt print settings: command or graphic mode, the capture's pixel ratio and the
// density threshold, read with their defaults and changed on a working copy until saved.
#include <QCoroTask>
#include <QString>

// A typed or dragged slider value: true, with `out` set to it with its fraction dropped, when it
// lies inside [low, high]; false and `out` unchanged otherwise.
bool printSettingInRange(double value, int low, int high, int *out);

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

// The firm's receipt printer settings kept on the service (cutter, cash drawer, paper fed).
struct ReceiptConfigSave {
    // A typed line count in the firm's number format, fraction dropped; 0 when not a number.
    static qint64 lineCount(const QString &text);
    // POST "other/config/receipt"; on success the toast "配置保存成功！" and the session's copy
    // takes the four values. A refusal changes nothing here (the client's toast tells).
    static QCoro::Task<bool> save(QString iniFeedLines, QString endFeedLines, bool openTill, bool cutPaper);
};
