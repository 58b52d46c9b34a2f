#pragma once
// The filter popup: the calling grid's filter rows shown in a small grid of their own (popup
// mode) with the columns "column", "type" and "value". Every edit, addition and removal is
// applied to the calling grid at once, so closing the popup needs no result. The dialog that
// shows it is the screen layer's (FilterHelper::setPopupOpener); everything else lives here.
#include "widgets/grid/lattice_grid/manager/lattice_grid_configuration.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class LatticeGridStateManager;
struct LatticeGridSetup;

class FilterPopupState : public std::enable_shared_from_this<FilterPopupState> {
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 450;

    FilterPopupState(QObject *context, LatticeGridStateManager &grid, std::vector<LatticeColumnPtr> columns,
                     std::vector<LatticeRowPtr> filterRows, bool focusFirstValue);
    ~FilterPopupState();

    QObject *context() const { return m_context; }
    const LatticeGridConfiguration &configuration() const { return m_configuration; }
    const std::vector<LatticeColumnPtr> &columns() const { return m_columns; }
    const std::vector<LatticeRowPtr> &filterRows() const { return m_filterRows; }
    bool focusFirstValue() const { return m_focusFirstValue; }
    LatticeGridStateManager *popupStateManager() const { return m_popup; }

    // The popup grid's columns: which column, which filter kind, which text.
    std::vector<LatticeColumnPtr> makeColumns() const;
    // Everything the popup grid is made with (columns, rows, popup mode, configuration, the
    // change handler).
    LatticeGridSetup gridSetup();
    // What the pick list of the popup's "column" (all columns, then the filterable ones) or
    // "type" cells offers: "name" shown, "value" stored.
    QList<QVariantMap> selectItems(const QString &field) const;
    // The popup grid was built: rows mode, the first value current (editing when asked), and
    // from now on every change of its rows applies the filter.
    void onLoaded(LatticeGridStateManager &popupGrid);
    void onSelected();
    void applyFilter();

    // The header's buttons.
    void addFilter();
    void removeSelected();
    // Removes every row; with none left, closes the popup.
    void clear();
    // Set by the dialog: closes it.
    std::function<void()> close;

private:
    void stateListener();
    QPointer<QObject> m_context;
    QPointer<LatticeGridStateManager> m_grid;
    LatticeGridConfiguration m_configuration;
    std::vector<LatticeColumnPtr> m_columns;
    std::vector<LatticeRowPtr> m_filterRows;
    bool m_focusFirstValue = false;
    QPointer<LatticeGridStateManager> m_popup;
    std::vector<LatticeRowPtr> m_previousRows;
    QMetaObject::Connection m_listening;
};
using FilterPopupStatePtr = std::shared_ptr<FilterPopupState>;
