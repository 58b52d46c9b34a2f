#pragma once
// The desktop window in which goods labels are prepared: the label template, one label per
// entry or as many as its quantity, the quantities, the printer resolution and the density,
// and every label drawn at printer scale. It does not print: labels are printed by the
// Windows edition. The entries belong to the caller and are changed in place.
#include "entity/other/label_template_entity.h"
#include "model/print/print_label_model.h"
#include "pages/print/desktop_print_form.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QScrollArea;
class QSlider;
class QVBoxLayout;
class DesktopOtherPrintSet;
class ExIconButton;
class LabelPreviewStrip;

class PrintLabelForm : public DesktopPrintForm {
    Q_OBJECT
public:
    static constexpr int kAskAbove = 500;
    explicit PrintLabelForm(QList<LabelGoods> *entries, QWidget *parent = nullptr);
    ~PrintLabelForm() override;

    // Opens the form as a maximised window over a list it keeps while the window is open.
    static QCoro::Task<void> open(QList<LabelGoods> entries);
    // The route "PrintLabelForm" with "goodsId": the labels of that goods record (one entry per
    // colour, size and specification), held by the form itself; none without a goods id.
    static QWidget *fromRoute(const nlohmann::ordered_json &arguments);

    // ---- the steps
    QCoro::Task<void> loadTemplate();
    void _refreshGoodsQty();
    void rebuildPreview();
    QCoro::Task<void> chooseTemplate();
    QCoro::Task<void> setExpand(bool on);
    QCoro::Task<void> openGoodsList();
    QCoro::Task<void> editTemplate();
    void chooseDpi(int dpi);
    void setThreshold(int value);
    QCoro::Task<void> print();

    // ---- state
    const std::optional<LabelTemplateData> &currentTemplate() const { return m_template; }
    int dpi() const { return m_dpi; }
    double mmDots();
    bool expand() const { return m_expand; }
    double labelCount() const { return m_labelCount; }
    int goodsStyles() const { return int(m_goodsIds.size()); }
    int threshold();
    const LabelPreview &preview() const { return m_preview; }
    int cardCount() const { return int(m_preview.cards.size()); }
    QString summaryText() const;
    QString templateSizeText() const;
    // The preview's inner box width and the height each label takes.
    double previewBoxWidth();
    double previewItemHeight();
    bool loadingShown() const;

    // ---- controls (tests)
    QCheckBox *dpiBox(int dpi) const;
    QCheckBox *expandSwitch() const { return m_expandBox; }
    QSlider *densitySlider() const { return m_density; }
    ExIconButton *printButton() const { return m_printButton; }
    ExIconButton *templateRow() const { return m_templateRow; }
    ExIconButton *summaryRow() const { return m_summaryRow; }
    QList<ExIconButton *> previewButtons() const { return m_previewButtons; }
    DesktopOtherPrintSet *otherPanel() const { return m_otherPanel; }

protected:
    QWidget *title() override;
    QWidget *body() override;

private:
    void refreshSettings();
    void showPreview();

    QList<LabelGoods> *m_entries;
    std::unique_ptr<QList<LabelGoods>> m_ownEntries;
    std::optional<qint64> m_goodsId;
    std::optional<LabelTemplateData> m_template;
    int m_dpi = 203;
    std::optional<double> m_mmDots;
    bool m_expand = true;
    double m_labelCount = 0;
    QSet<qint64> m_goodsIds;
    LabelPreview m_preview;
    std::optional<int> m_threshold;

    QLabel *m_templateName = nullptr;
    QLabel *m_templateSize = nullptr;
    QLabel *m_summary = nullptr;
    ExIconButton *m_templateRow = nullptr;
    ExIconButton *m_summaryRow = nullptr;
    QCheckBox *m_expandBox = nullptr;
    QCheckBox *m_dpi203 = nullptr;
    QCheckBox *m_dpi300 = nullptr;
    QSlider *m_density = nullptr;
    DesktopOtherPrintSet *m_otherPanel = nullptr;
    ExIconButton *m_printButton = nullptr;
    QList<ExIconButton *> m_previewButtons;
    QLabel *m_loading = nullptr;
    QScrollArea *m_previewScroll = nullptr;
    LabelPreviewStrip *m_strip = nullptr;
};
