#pragma once
// The filter popup: a dialog (600 x 450) over the calling grid holding the filter rows in a
// grid of their own, with a row of three buttons on top (LatticeGridFilterPopupHeader): add a
// filter row, remove the selected (or current) rows, and clear all rows (closing the popup
// when there are none). Every change applies to the calling grid at once (FilterPopupState).
// The dialog is installed as the filter popup opener when the application loads.
#include "widgets/grid/lattice_grid/manager/lattice_grid_configuration.h"
#include "util/screen_work.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class ExIconButton;
class FilterPopupState;
class LatticeGrid;
class LatticeGridStateManager;

class LatticeGridFilterPopupHeader : public QWidget {
    Q_OBJECT
public:
    LatticeGridFilterPopupHeader(LatticeGridStateManager &stateManager, const LatticeGridConfiguration &configuration,
                                 std::function<void()> handleAddButton, std::function<void()> handleRemoveButton,
                                 std::function<void()> handleClearButton, QWidget *parent = nullptr);

    ExIconButton *addButton() const { return m_add; }
    ExIconButton *removeButton() const { return m_remove; }
    ExIconButton *clearButton() const { return m_clear; }
    QSize sizeHint() const override;

private:
    LatticeGridStateManager &m_state;
    ExIconButton *m_add = nullptr;
    ExIconButton *m_remove = nullptr;
    ExIconButton *m_clear = nullptr;
};

class LatticeGridFilterPopup : public QDialog {
    Q_OBJECT
public:
    LatticeGridFilterPopup(std::shared_ptr<FilterPopupState> state, QWidget *parent = nullptr);
    ~LatticeGridFilterPopup() override;

    LatticeGrid *grid() const { return m_grid; }
    LatticeGridFilterPopupHeader *header() const;
    const std::shared_ptr<FilterPopupState> &state() const { return m_state; }

private:
    std::shared_ptr<FilterPopupState> m_state;
    LatticeGrid *m_grid = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// The grid's filter helper opens its popup through this.
void installFilterPopupOpener();
