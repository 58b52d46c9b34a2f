#pragma once
// The bill type settings: the list of the firm's bill types and the editor of one type
// (names, numbering, state names, shown sections). The editor changes the session's own record
// as the user edits, so the bill screens of this session see the changes, saved or not.
#include "entity/bill/bill_list_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <functional>

class ExIconButton;
class ClickItem;
class ItemSwitch;
class QLabel;

// The "保存" button of a settings page's header (Alt+S in its tooltip).
ExIconButton *configSaveButton(std::function<void()> onPressed);

class BillConfigPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr qint64 moduleId = 603;
    explicit BillConfigPage(QWidget *parent = nullptr);
    // The types listed, in the session's order.
    const QList<qint64> &shownTypes() const { return m_types; }
    // The name button of each listed type.
    QList<ExIconButton *> nameButtons() const;
    // Opens the editor of a listed type and waits for it; the list is drawn again after.
    QCoro::Task<void> openType(qint64 typeId);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }

private:
    void collect();
    QList<qint64> m_types;
};

class BillConfigInfoPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr int kSaveIcon = 0xE61A;
    // Edits the session's record of the type when the session has it, else its own copy.
    explicit BillConfigInfoPage(const BillConfigData &record, QWidget *parent = nullptr);

    // The record being edited.
    BillConfigData &record();
    // The rows of the data card, in order; the preview text; the switch rows by field.
    const QList<ClickItem *> &dataRows() const { return m_rows; }
    QLabel *preview() const { return m_preview; }
    const QList<std::pair<QString, ItemSwitch *>> &switchRows() const { return m_switches; }
    // Today, for the preview (tests put a fixed day in).
    static inline std::function<QDate()> today = [] { return QDate::currentDate(); };

    // What the bill forms and the bill detail page call from their "单据配置" button: with the
    // right to module 603 (or when the firm has no such module), the editor of the session's
    // record of the type; true when it was saved. A refusal has been shown.
    static QCoro::Task<bool> openForType(qint64 typeId);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    QCoro::Task<void> editRow(int row);
    qint64 m_typeId = 0;
    BillConfigData m_own;
    bool m_multiStock = false;
    QList<ClickItem *> m_rows;
    QLabel *m_preview = nullptr;
    QList<std::pair<QString, ItemSwitch *>> m_switches;
};
