#pragma once
// The rows of a long selector list, placed by hand instead of by a layout: a box layout lays
// out every row again on each change, so appending a page or redrawing one row cost as much
// as the whole list. Here each row's height is measured once, when it comes in (and again
// only when the width changes): appending costs the new rows, replacing a row of the same
// height costs that row. Only the lines in view and a view's height around it are shown; the
// rest stay hidden, as hidden children cost the painting nothing.
#include <QPointer>
#include <QWidget>
#include <vector>


struct RowStackStyle {
    int columns = 1;       // cells side by side in each line
    int spacing = 0;       // between lines and between cells
    bool dividers = false; // a one-pixel line under each line
};

class RowStack : public QWidget {
public:
    using Style = RowStackStyle;
    explicit RowStack(Style style = {}, QWidget *parent = nullptr);

    int count() const { return int(m_items.size()); }
    QWidget *at(int index) const { return m_items[size_t(index)]; }
    // Takes the widget as the last cell.
    void append(QWidget *w);
    // Puts the widget in place of the cell at index; the old one is hidden and deleted later
    // (it may be the sender of the tap that caused the change).
    void replace(int index, QWidget *w);
    // Takes out the cells from `from` on, hidden and deleted later.
    void truncate(int from);
    void clear() { truncate(0); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int cellWidth() const;
    int measure(QWidget *w) const;
    int lineOf(int index) const { return index / m_style.columns; }
    // Measures one line again; lines after it move when its height changed.
    void relayoutLine(int line);
    void placeLine(int line);
    void placeFrom(int line, bool all = false);
    void contentChanged();
    void remeasure();
    // Shows the lines near the view, hides the others that were shown.
    void updateShown();
    void showLines(int from, int to, bool show);
    void watchScrollArea();

    Style m_style;
    std::vector<QWidget *> m_items;
    std::vector<int> m_heights; // per cell
    std::vector<int> m_lineTop; // per line
    std::vector<int> m_lineHeight;
    int m_total = 0;
    int m_measuredWidth = -1;
    int m_shownFrom = 0, m_shownTo = 0; // lines shown
    QPointer<QWidget> m_viewport; // of the enclosing scroll area, once found
};
