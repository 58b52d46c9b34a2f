#pragma once
// The firm's sender mailbox for documents sent by e-mail. The stored password is never shown:
// its input starts empty and leaving it empty keeps the stored one.
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>

class TextEditingController;
class ItemEditor;

class EmailConfigPage : public InfoPageState {
    Q_OBJECT
public:
    explicit EmailConfigPage(QWidget *parent = nullptr);
    ~EmailConfigPage() override;
    ItemEditor *emailEditor() const { return m_editors[0]; }
    ItemEditor *hostEditor() const { return m_editors[1]; }
    ItemEditor *portEditor() const { return m_editors[2]; }
    ItemEditor *passwordEditor() const { return m_editors[3]; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    TextEditingController *m_ctrl[4] = {};
    ItemEditor *m_editors[4] = {};
};
