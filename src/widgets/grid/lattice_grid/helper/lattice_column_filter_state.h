#pragma once
// The state behind one column's filter field (shown under the titles while the filter row is
// on): which filter rows are this column's, the text it shows, whether it is enabled, what
// typing sends, and its keys (moving between fields, down into the rows, F3 for the popup).
// The text field itself is the screen layer's; it reports through these operations.
#include "widgets/grid/lattice_grid/manager/lattice_grid_events.h"
#include "widgets/grid/lattice_grid/manager/lattice_key_manager_event.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <vector>

class LatticeGridStateManager;

class LatticeColumnFilterState {
public:
    enum class KeyResult { handled, ignored };

    // `focusNode`: the field's focus node, stored on the column for the keyboard.
    LatticeColumnFilterState(LatticeGridStateManager &stateManager, LatticeColumnPtr column, QObject *focusNode);
    ~LatticeColumnFilterState();

    // Recomputed on every change of the grid; `hasFocus`: the field has the keyboard focus
    // (its text is then left as the user types it).
    void updateState(bool hasFocus);
    const std::vector<LatticeRowPtr> &filterRows() const { return m_filterRows; }
    const QString &text() const { return m_text; }
    bool enabled() const { return m_enabled; }
    // The hint of an enabled field: the filter kind's title.
    QString hintText() const;

    // Typing (and the clear button, with an empty text): the debounced column-filter event.
    void onChanged(const QString &text);
    // A tap into the field: the grid gives up the keyboard focus.
    void onTap();
    KeyResult handleKey(const LatticeKeyManagerEvent &event, const QString &fieldText);

private:
    void moveDown(bool escape);
    void handleFocusFromRows(const LatticeGridEventPtr &event);

    LatticeGridStateManager &m_state;
    LatticeColumnPtr m_column;
    QPointer<QObject> m_focusNode;
    std::vector<LatticeRowPtr> m_filterRows;
    QString m_text;
    bool m_enabled = false;
    QMetaObject::Connection m_events;
};
