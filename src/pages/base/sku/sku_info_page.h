#pragma once
// The editor of one colour or size group: its items as fields two to a line and its name.
// Closes with true after a save, with nothing when left.
#include "model/goods/sku_group_edit_state.h"
#include "widgets/state_page/info_page_state.h"

#include <QList>

class TextEditingController;
class TextEditor;

class SkuInfoPage : public InfoPageState {
    Q_OBJECT
public:
    SkuInfoPage(SkuGroupData group, InfoAction action, qint64 typeId, QString typeName, QWidget *parent = nullptr);
    ~SkuInfoPage() override;

    SkuGroupEditState &state() { return m_state; }
    // The field editors of the current body, in field order.
    QList<TextEditor *> itemEditors() const;
    TextEditor *groupNameEditor() const { return m_groupEditor; }

    // What the fields' keys and buttons do.
    void fieldTapped(int index);
    void fieldSubmitted(int index);
    QCoro::Task<void> openFieldMenu(int index);
    void addTwoFields();

    // The route builder: {"action": "ADD"|"EDIT", "group": a group's map or null, "typeId",
    // "typeName" (none: the firm's name of the type)}.
    static QWidget *fromRoute(const Json &arguments);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;
    void onCancelInfo() override;

private:
    QCoro::Task<void> leave();
    void ensureCtrls();
    void rebuildLater(std::optional<int> focusField = std::nullopt);

    SkuGroupEditState m_state;
    QList<TextEditingController *> m_ctrls; // one per field, kept across rebuilds
    TextEditingController *m_groupCtrl = nullptr;
    TextEditor *m_groupEditor = nullptr;
    QList<TextEditor *> m_editors;
    bool m_leaving = false;
    bool m_built = false;
};
