#pragma once
// Goods labels on a Bluetooth or cloud label printer (a window on the desktop): the label
// template, every label that will come out drawn at 3.6 pixels per millimetre, the counts, the
// expand flag, the print settings dialog and the print button.
#include "model/print/print_label_page_model.h"
#include "pages/print/mobile_print_page.h"

#include <QCoroTask>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

class PrintLabelPage : public MobilePrintPage {
    Q_OBJECT
public:
    explicit PrintLabelPage(QList<LabelGoods> *entries, QWidget *parent = nullptr);
    ~PrintLabelPage() override;
    // Opens the page as a window over a list it keeps while the window is open.
    static QCoro::Task<void> open(QList<LabelGoods> entries);

    PrintLabelPageModel *model() const { return m_model; }

    // ---- the user's actions
    QCoro::Task<void> printTap();
    QCoro::Task<void> printLabels();
    QCoro::Task<void> moreTemplates();
    QCoro::Task<void> openGoodsList();
    QCoro::Task<void> editTemplate();
    // The settings dialog; true when it was saved. Tests script it through settingsDialog.
    QCoro::Task<bool> openSettings();
    static inline std::function<QCoro::Task<std::optional<LabelPrintSettings>>(LabelPrintSettings)> settingsDialog;

    // ---- what is shown (tests)
    QPushButton *printButton() const { return m_printButton; }
    QLabel *summaryLabel() const { return m_summary; }
    QLabel *templateName() const { return m_templateName; }
    QLabel *templateSize() const { return m_templateSize; }
    QPushButton *settingsButton() const { return m_settingsButton; }
    QCheckBox *expandBox() const { return m_expand; }
    int cardCount() const { return int(m_model->preview().cards.size()); }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> initData() override;
    void onCancelInfo() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    static constexpr int kPrintButtonMargin = 16;
    void refresh() override;
    void placePrintButton();
    static QCoro::Task<std::optional<LabelPrintSettings>> runSettingsDialog(LabelPrintSettings working);

    PrintLabelPageModel *m_model;
    bool m_closing = false;
    QLabel *m_templateName = nullptr;
    QLabel *m_templateSize = nullptr;
    QLabel *m_modeText = nullptr;
    QPushButton *m_settingsButton = nullptr;
    QCheckBox *m_expand = nullptr;
    QLabel *m_summary = nullptr;
    QWidget *m_strip = nullptr;
    QPushButton *m_printButton = nullptr;
};
