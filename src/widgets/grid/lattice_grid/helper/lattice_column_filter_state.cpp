#include "widgets/grid/lattice_grid/helper/lattice_column_filter_state.h"

#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_key_manager.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

LatticeColumnFilterState::LatticeColumnFilterState(LatticeGridStateManager &stateManager, LatticeColumnPtr column,
                                                   QObject *focusNode)
    : m_state(stateManager), m_column(std::move(column)), m_focusNode(focusNode) {
    m_column->filterFocusNode = focusNode;
    m_events = m_state.eventManager().listener([this](const LatticeGridEventPtr &e) { handleFocusFromRows(e); });
    updateState(false);
}

LatticeColumnFilterState::~LatticeColumnFilterState() { QObject::disconnect(m_events); }

void LatticeColumnFilterState::updateState(bool hasFocus) {
    m_filterRows = m_state.filterRowsByField(m_column->field);
    if (!hasFocus)
        m_text = m_filterRows.empty() ? QString() : LatticeValue::text(m_filterRows.front()->value(QStringLiteral("value")));
    // Two filter rows for this column, or any all-columns row, are edited in the popup.
    bool composite = m_filterRows.size() >= 2;
    for (const auto &r : m_state.filterRows()) {
        if (LatticeValue::text(r->value(QStringLiteral("column"))) == FilterHelper::kAllColumns)
            composite = true;
    }
    m_enabled = m_column->enableFilterMenuItem && !composite;
}

QString LatticeColumnFilterState::hintText() const {
    if (!m_enabled)
        return {};
    const auto type = m_column->defaultFilter ? m_column->defaultFilter : LatticeFilterTypeContains::instance();
    return type->title();
}

void LatticeColumnFilterState::onChanged(const QString &text) {
    m_text = text;
    const auto type = m_column->defaultFilter ? m_column->defaultFilter : LatticeFilterTypeContains::instance();
    m_state.eventManager().addEvent(std::make_shared<LatticeGridChangeColumnFilterEvent>(
        m_column, type, text, m_state.configuration().columnFilter.debounceMilliseconds));
}

void LatticeColumnFilterState::onTap() { m_state.setKeepFocus(false); }

LatticeColumnFilterState::KeyResult LatticeColumnFilterState::handleKey(const LatticeKeyManagerEvent &event,
                                                                        const QString &fieldText) {
    if (event.isKeyUpEvent())
        return KeyResult::handled;
    const bool hasRows = !m_state.refRows().isEmpty();
    const int key = event.key;
    if ((event.isEnter() || key == Qt::Key_Escape || key == Qt::Key_Down) && hasRows) {
        moveDown(key == Qt::Key_Escape);
        return KeyResult::handled;
    }
    if (event.isTab()) {
        m_state.nextFocusOfColumnFilter(*m_column, event.isShiftPressed());
        return KeyResult::handled;
    }
    if (key == Qt::Key_Left && fieldText.isEmpty()) {
        m_state.nextFocusOfColumnFilter(*m_column, true);
        return KeyResult::handled;
    }
    if (key == Qt::Key_Right && fieldText.isEmpty()) {
        m_state.nextFocusOfColumnFilter(*m_column, event.isShiftPressed());
        return KeyResult::handled;
    }
    if (key == Qt::Key_F3) {
        m_state.showFilterPopup(m_focusNode, m_column);
        return KeyResult::handled;
    }
    if (key == Qt::Key_Up)
        return KeyResult::handled;
    if (auto *keys = m_state.keyManager())
        keys->eventResult().skip();
    return KeyResult::ignored; // the text field takes it
}

void LatticeColumnFilterState::moveDown(bool escape) {
    if (!(escape && m_state.currentCell())) {
        const auto &row = m_state.refRows()[0];
        m_state.setCurrentCell(row->cell(m_column->field), 0, false);
        m_state.scrollByDirection(LatticeMoveDirection::down, 0);
    }
    // The field gives the focus back to the grid.
    m_state.setKeepFocus(true, false);
    m_state.notifyListeners();
}

void LatticeColumnFilterState::handleFocusFromRows(const LatticeGridEventPtr &event) {
    const auto *e = dynamic_cast<const LatticeGridCannotMoveCurrentCellEvent *>(event.get());
    if (!e || !m_enabled || e->direction != LatticeMoveDirection::up)
        return;
    const LatticeColumnPtr at = m_state.columnAtDisplayIndex(e->cellPosition.columnIdx.value_or(-1));
    if (!at || at->key != m_column->key)
        return;
    m_state.clearCurrentCell(false);
    m_state.setKeepFocus(false);
    m_state.requestFocus(m_focusNode);
}
