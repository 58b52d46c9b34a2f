#pragma once
// The local receipt print settings of the bill print page: command or graphic mode, the
// capture's definition and density, the page setup of the paper and the print font. Nothing
// is stored before "保存", which closes with the paper's row (its index in PAGE_TYPES);
// leaving by the back control gives nothing back.
#include "model/print/print_page_type.h"
#include "model/print/receipt_print_settings.h"
#include "widgets/state_page/info_page_state.h"

#include <vector>

class ItemSwitch;
class SliderBarVert;
class SelectPrintPaper;
class DesktopOtherPrintSet;

class PrintPageConfig : public InfoPageState {
    Q_OBJECT
public:
    explicit PrintPageConfig(PrintPageType *pageType, QWidget *parent = nullptr);
    ~PrintPageConfig() override;

    const ReceiptPrintSettings &settings() const { return m_settings; }
    PrintPageType *currPageType() const { return m_currPageType; }
    // The two switches act as one choice.
    void setDefaultMode(bool on);
    void setGraphicMode(bool on);
    bool setPixelRatio(double value);
    bool setThreshold(double value);
    void saveConfig();

    ItemSwitch *defaultSwitch() const { return m_default; }
    ItemSwitch *graphicSwitch() const { return m_graphic; }
    SliderBarVert *ratioSlider() const { return m_ratio; }
    SliderBarVert *thresholdSlider() const { return m_threshold; }
    SelectPrintPaper *paperPanel() const { return m_paper; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    void rebuildLater();

    PrintPageType *m_currPageType;
    // The paper rows as they were: the panel edits the shared rows in place, and a page left
    // without "保存" puts them back.
    std::vector<PrintPageType> m_keptRows;
    ReceiptPrintSettings m_settings;
    ItemSwitch *m_default = nullptr;
    ItemSwitch *m_graphic = nullptr;
    SliderBarVert *m_ratio = nullptr;
    SliderBarVert *m_threshold = nullptr;
    SelectPrintPaper *m_paper = nullptr;
    DesktopOtherPrintSet *m_other = nullptr;
};
