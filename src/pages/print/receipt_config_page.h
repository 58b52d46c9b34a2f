#pragma once
// The firm's Bluetooth receipt printer settings kept on the service: the cutter, the cash
// drawer and the paper fed before and after printing. Closes with true once saved.
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>

class ItemEditor;
class ItemSwitch;
class TextEditingController;

class ReceiptConfigPage : public InfoPageState {
    Q_OBJECT
public:
    explicit ReceiptConfigPage(QWidget *parent = nullptr);
    ~ReceiptConfigPage() override;

    bool cutPaper() const { return m_cutPaper; }
    bool openTill() const { return m_openTill; }
    TextEditingController *iniLines() const { return m_iniLinesCtrl; }
    TextEditingController *endLines() const { return m_endLinesCtrl; }
    void setCutPaper(bool on);
    void setOpenTill(bool on);
    // Sends the settings shown; the title's save button and Alt+S run it one at a time.
    QCoro::Task<void> saveConfig();

    ItemSwitch *cutSwitch() const { return m_cutSwitch; }
    ItemSwitch *tillSwitch() const { return m_tillSwitch; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    bool m_cutPaper = false;
    bool m_openTill = false;
    TextEditingController *m_iniLinesCtrl = nullptr;
    TextEditingController *m_endLinesCtrl = nullptr;
    ItemSwitch *m_cutSwitch = nullptr;
    ItemSwitch *m_tillSwitch = nullptr;
};
