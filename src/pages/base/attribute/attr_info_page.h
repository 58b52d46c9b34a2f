#pragma once
// The editor of one attribute type: its name, its multi-choice flag and its details. Every
// change is sent when it is made; "保存" only closes the editor (with true).
#include "model/goods/attr_type_edit_state.h"
#include "widgets/state_page/info_page_state.h"

#include <QPointer>

class ExIconButton;

class AttrInfoPage : public InfoPageState {
    Q_OBJECT
public:
    AttrInfoPage(InfoAction action, AttrTypeData type, QWidget *parent = nullptr);
    ~AttrInfoPage() override;

    AttrTypeEditState &state() { return m_state; }
    ExIconButton *headerAdd() const { return m_headerAdd; }

    // What the body's controls do.
    QCoro::Task<void> renameType();
    QCoro::Task<void> switchMulti(bool multi);
    QCoro::Task<void> addDetails();
    QCoro::Task<void> renameDetail(int index);
    QCoro::Task<void> detailMenu(int index);
    // The next page when the details are scrolled to their end.
    void scrolledTo(int value, int maximum);

    // The route builder: {"action": "ADD"|"EDIT", "type": a type's map or null}.
    static QWidget *fromRoute(const Json &arguments);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> reloadParts() override;

private:
    QCoro::Task<void> loadDetails(bool reset);
    void rebuildLater();
    QString typeName() const { return m_state.type().name.value_or(QString()); }

    AttrTypeEditState m_state;
    QPointer<ExIconButton> m_headerAdd;
    QMetaObject::Connection m_scrollWatch;
};
