#pragma once
// What the salesperson and the warehouse pages share: a name, a phone and the enabled flag,
// shown as one card of editors under "基本信息" with the status row last.
#include "widgets/editor/item_editor.h"
#include "widgets/state_page/info_page_state.h"

#include <QList>
#include <QString>

class TextEditingController;

class ContactRecordPage : public InfoPageState {
public:
    ~ContactRecordPage() override;
    TextEditingController *nameCtrl() const { return m_name; }
    TextEditingController *telCtrl() const { return m_tel; }
    bool enabledFlag() const { return m_enabled; }
    void setEnabledFlag(bool on) { m_enabled = on; }

protected:
    struct EditorRow {
        QString label;
        TextEditingController *ctrl;
        QString name;
        bool autofocus = false;
    };
    ContactRecordPage(const QString &name, const QString &tel, bool enabled, QWidget *parent);
    QWidget *contactBody(const QList<EditorRow> &rows);

    TextEditingController *m_name = nullptr;
    TextEditingController *m_tel = nullptr;
    bool m_enabled = true;
};
