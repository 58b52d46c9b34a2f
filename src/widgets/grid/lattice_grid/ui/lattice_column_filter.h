#pragma once
// A column's filter field in the grid's filter row: typing filters the rows by that column
// (contains, 300 ms after the last key), the clear button empties it, and the keys move
// between the fields and down into the rows (LatticeColumnFilterState). Disabled while the
// column's filter is composite (edited in the filter popup).
#include "widgets/grid/lattice_grid/helper/lattice_column_filter_state.h"

#include <QLineEdit>
#include <QWidget>
#include <memory>

class LatticeGridStateManager;
class QToolButton;

class LatticeColumnFilterField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    std::function<bool(QKeyEvent *)> onKey; // true: handled by the grid's rules
    std::function<void()> onTap;

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
};

class LatticeColumnFilter : public QWidget {
    Q_OBJECT
public:
    LatticeColumnFilter(LatticeGridStateManager &stateManager, LatticeColumnPtr column, QWidget *parent = nullptr);
    ~LatticeColumnFilter() override;

    const LatticeColumnPtr &column() const { return m_column; }
    LatticeColumnFilterField *field() const { return m_field; }
    QToolButton *clearButton() const { return m_clear; }
    const LatticeColumnFilterState &state() const { return *m_filter; }
    // Follows the grid (on every change of its state).
    void updateState();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void layoutField();
    void applyLook();

    LatticeGridStateManager &m_state;
    LatticeColumnPtr m_column;
    LatticeColumnFilterField *m_field = nullptr;
    QToolButton *m_clear = nullptr;
    std::unique_ptr<LatticeColumnFilterState> m_filter;
    bool m_filling = false;
};
