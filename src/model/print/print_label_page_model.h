#pragma once
// The label print page without its screen: the entries and their counts, the label template,
// the preview cards with their capture keys, the expand flag and the label print preferences
// (changed on a working copy in the settings dialog), the print button's rules and the job.
#include "entity/other/label_template_entity.h"
#include "model/print/print_jobs.h"
#include "model/print/print_label_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

// The label print preferences as the settings dialog edits them.
struct LabelPrintSettings {
    static constexpr const char *kModeKey = "labelPrintMode";
    static constexpr const char *kPixelRatioKey = "labelPrintPixelRatio";
    static constexpr const char *kThresholdKey = "labelPrintThreshold";
    static constexpr const char *kDpiKey = "labelPrintDPI";
    static constexpr int kMinRatio = 3, kMaxRatio = 12;
    static constexpr int kMinThreshold = 52, kMaxThreshold = 250;
    static constexpr int kDefaultThreshold = 128;

    int printMode = 0;
    int pixelRatio = 10;
    std::optional<int> threshold; // none: no thresholding
    int dpi = 203;

    static LabelPrintSettings load();
    // Stores all four; no threshold removes its key.
    void save() const;
    // Slider values: kept with the fraction dropped inside the range, ignored outside.
    bool setPixelRatio(double value);
    bool setThreshold(double value);
    // The density box: ticked starts at 128, unticked means no thresholding.
    void setDensity(bool on) { threshold = on ? std::optional<int>(kDefaultThreshold) : std::nullopt; }
    bool operator==(const LabelPrintSettings &) const = default;
};

class PrintLabelPageModel : public QObject {
    Q_OBJECT
public:
    static constexpr double kPreviewScale = 3.6;
    static constexpr int kAskAbove = 100;
    static constexpr const char *kExpandKey = "expandLabelQty";

    // The entries belong to the caller and are changed in place.
    explicit PrintLabelPageModel(QList<LabelGoods> *entries, QObject *parent = nullptr);
    ~PrintLabelPageModel() override;

    QList<LabelGoods> *entries() const { return m_entries; }
    const LabelTemplateData &labelTemplate() const { return m_template; }
    const LabelPreview &preview() const { return m_preview; }
    double labelCount() const { return m_labelCount; }
    int goodsCount() const { return int(m_goodsIds.size()); }
    bool expand() const { return m_expand; }
    LabelPrintSettings settings;
    double mmDots() const { return settings.dpi / 25.4; }

    // The page starts: the expand flag, the remembered label printer, the template.
    QCoro::Task<void> start();
    void _refreshGoodsQty();
    void rebuildPreview();
    QCoro::Task<void> loadTemplate();
    QCoro::Task<void> chooseTemplate(LabelTemplateData picked);
    void setExpand(bool on);
    // The settings dialog closed with its working copy saved.
    void applySettings(const LabelPrintSettings &working);

    // ---- texts
    QString printerName() const;
    QString printButtonText() const;
    QString settingsButtonText() const;
    QString modeText() const;
    QString summaryText() const; // "共 ┋%s┋ 款货品 ┋%s┋ 张标签"
    QString templateSizeText() const;

    using PrintTap = printjob::PrintTap;
    // The print button's rule; Ask: more than 100 labels, confirm before printing.
    PrintTap tapPrint();
    QString askManyText() const;
    printjob::LabelJobRequest jobRequest();
    // The job's steps go to `progress` when given (see LabelJobRequest).
    QCoro::Task<printjob::LabelJobResult> printLabel(printjob::ReceiptJobProgress progress = {},
                                                     std::function<void()> progressEnded = {});

    void followBluetooth();
    bool followingBluetooth() const { return m_follow.active(); }
    QCoro::Task<void> close();

Q_SIGNALS:
    void changed();

private:
    QList<LabelGoods> *m_entries;
    LabelTemplateData m_template;
    LabelPreview m_preview;
    double m_labelCount = 0;
    QSet<qint64> m_goodsIds;
    bool m_expand = true;
    int m_connectTaps = 0;
    printjob::BluetoothFollow m_follow;
    ScreenWork m_work;
};
