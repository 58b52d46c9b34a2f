#pragma once
// The goods editor's small number grid on screen: a fixed first column of row titles, a header
// row of column buttons (with a delete mark where the column may go), and one live cell editor.
// It draws only the rows in view, so an opening-stock grid of thousands of rows stays quick.
// The table and the editing rules are the controller's (GridEditorController).
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPointer>

class GridEditorController;
class QLineEdit;

struct GridEditorStyle {
    QFont valueFont;  // non-zero values
    QColor valueColor;
    QColor lineColor;
    int decimals = 2;
};

class GridEditor : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int headerHeight = 40;
    static constexpr int rowHeight = 45;
    static constexpr char32_t deleteIcon = 0xE6F3;

    // The controller stays the owner's; corner is shown in the top-left cell (owned from now on).
    GridEditor(GridEditorController *controller, GridEditorStyle style, QWidget *corner = nullptr,
               QWidget *parent = nullptr);

    // Rebuilds from the controller (after the owner changed it).
    void refresh();
    double columnWidth() const;
    QLineEdit *cellEditor() const { return m_editor; }
    // The body rows the last paint drew.
    int paintedRows() const { return m_paintedRows; }
    // Where a column header, its delete mark, a row title and a cell are (viewport coordinates).
    QRect headerRect(int column) const;
    QRect deleteMarkRect(int column) const;
    QRect cellRect(int row, int column) const;
    // The title without its marks, and the span between two "┋" (drawn smaller and grey).
    static std::pair<QString, QString> splitTitle(const QString &title);

Q_SIGNALS:
    void titleTapped(int column);
    void deleteColumnTapped(int column);
    // The edited cell's text changed; the table already holds it.
    void cellChanged(const QString &columnKey, const QString &rowKey, int row, const QString &text);
    void rowTapped(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void mount();
    void updateGeometryOfContent();
    void placeEditor();
    void ensureEditedVisible();
    void drawTitle(QPainter &p, const QRect &r, const QString &title) const;
    int columnAt(int x) const;
    int rowAt(int y) const;

    GridEditorController *m_c;
    GridEditorStyle m_style;
    QPointer<QWidget> m_corner;
    QLineEdit *m_editor = nullptr;
    bool m_mounted = false;
    bool m_focusCleared = false;
    int m_paintedRows = 0;
};
