#pragma once
// The data grid on screen. One custom-painted widget over the grid's state: the header, the
// column titles, the left-frozen, body and right-frozen blocks of rows on one vertical scroll
// group (body titles, body rows and sum footer on one horizontal group), the dividers and the
// sum footer's place. Only the rows and the body columns in view are painted (rows from the
// offset, columns by a binary search over their start positions). Live widgets exist only
// where they are needed: the one cell editor over the current cell, the picture of each
// image cell in view, the header and the buttons after the last row.
//
//     LatticeGridParams p;
//     p.setup.columns = {...};
//     p.setup.rows = {...};
//     p.onLoaded = [](const LatticeGridOnLoadedEvent &e) { ... e.stateManager ... };
//     auto *grid = new LatticeGrid(std::move(p), parent);
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid_layout_delegate.h"
#include "widgets/grid/lattice_grid/ui/lattice_text_cell.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

class LatticeColumnFilter;
class LatticeGridKeyManager;
class LatticeGridScrollHolder;
class LatticeSumFooter;
class LatticeGridTableModel;
class LatticeScrollbar;
class LinkedScrollController;
class QVariantAnimation;

struct LatticeGridParams {
    LatticeGridSetup setup; // its scroll holder and focus node are the grid's own
    // Shown after the last row while the grid has no rows (the grid takes it).
    QWidget *noRowsWidget = nullptr;
    // The sum footer's label; "合计" without one.
    std::optional<QString> sumLabel;
    // After the first frame, with the state manager.
    std::function<void(const LatticeGridOnLoadedEvent &)> onLoaded;
};

class LatticeGrid : public QWidget {
    Q_OBJECT
public:
    enum class Block { leftFrozen, body, rightFrozen };

    explicit LatticeGrid(LatticeGridParams params, QWidget *parent = nullptr);
    ~LatticeGrid() override;

    LatticeGridStateManager &stateManager() const { return *m_state; }
    LatticeGridKeyManager &keyManager() const { return *m_keys; }
    LatticeGridScrollHolder &scrollHolder() const { return *m_scroll; }
    LatticeScrollbar &scrollbar() const { return *m_scrollbar; }
    // The shown rows and visible columns as a read-only item model.
    LatticeGridTableModel *model() const { return m_model; }

    // A rebuilt grid: the new configuration (and placeholder and label); columns, rows and
    // callbacks stay those of the first build.
    void updateWidget(const LatticeGridConfiguration &configuration, std::optional<QString> sumLabel = std::nullopt,
                      QWidget *noRowsWidget = nullptr);

    // ---- geometry (widget coordinates), for the screen's users and tests ----
    const LatticeGridLayoutResult &layoutResult() const { return m_layout; }
    // The blocks' columns in the order shown.
    const std::vector<LatticeColumnPtr> &blockColumns(Block block) const { return m_cols[int(block)]; }
    std::optional<QRectF> blockRowsRect(Block block) const;
    // Where a cell of a shown row is, scrolled but not clipped; none for a hidden column.
    std::optional<QRectF> cellRect(int rowIdx, const LatticeColumn &column) const;
    struct Hit {
        Block block;
        int rowIdx;
        LatticeColumnPtr column;
        LatticeCell *cell;
        QRectF rect;
        // Keeps the cell alive while a press is held: a handler may rebuild the rows.
        LatticeRowPtr row;
    };
    // The cell under a point of the row areas; none elsewhere or below the last row.
    std::optional<Hit> cellAt(QPointF pos) const;
    // First and one-past-last index into blockColumns(body) of the columns in view.
    std::pair<int, int> visibleBodyColumns() const;
    // First and one-past-last shown row in view.
    std::pair<int, int> visibleRows() const;
    // The title cell of a visible column, scrolled but not clipped; none for a hidden one.
    std::optional<QRectF> titleRect(const LatticeColumn &column) const;
    // Parts of a title: the 22 px strip at its end edge that resizes the column, the check-all
    // box, the filter icon of a filtered column; none where the title has no such part.
    std::optional<QRectF> resizeHandleRect(const LatticeColumn &column) const;
    std::optional<QRectF> checkAllRect(const LatticeColumn &column) const;
    std::optional<QRectF> filterIconRect(const LatticeColumn &column) const;
    // The date button of a date cell (the pick-list button of a select cell) that may be
    // edited; none elsewhere.
    std::optional<QRectF> dateButtonRect(int rowIdx, const LatticeColumn &column) const;
    std::optional<QRectF> selectButtonRect(int rowIdx, const LatticeColumn &column) const;
    // The column whose title is being dragged.
    LatticeColumnPtr draggedColumn() const;
    // What the check-all box shows (none: mixed). Read where it is shown: a scan of every row on
    // each state change made paging a long list grow with the square of its rows.
    std::optional<bool> shownCheckAll() const;
    LatticeSumFooter &sumFooter() const { return *m_footer; }

    // ---- live children ----
    LatticeTextCell *editor() const { return m_editor; }
    // The widget of a cell in view that has one (pictures, rendered cells).
    QWidget *cellWidget(LatticeKey cellKey) const { return m_cellWidgets.value(cellKey); }
    QWidget *header() const { return m_header; }
    QWidget *closeFilterButton() const { return m_closeFilterButton; }
    QWidget *addRowButton() const { return m_addRowButton; }
    // The filter field under a column's title while the filter row is shown.
    LatticeColumnFilter *columnFilter(const LatticeColumn &column) const;
    // The focus goes to the next (previous) control of the window's Tab chain outside the grid.
    void focusOutOfGrid(bool forward);

    static constexpr int kDoubleTapMs = 300;
    static constexpr int kLongPressMs = 500;
    static constexpr double kResizeHandleWidth = 22;
    static constexpr double kDateButtonWidth = 26;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void changeEvent(QEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void keyReleaseEvent(QKeyEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void wheelEvent(QWheelEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    void initState(LatticeGridParams &params);
    void onStateChanged();
    void relayout();
    void updateColumns();
    void updateScrollMembers();
    void relayoutChildren();
    void syncEditor();
    void syncCellWidgets();
    void syncLastItems();
    void syncColumnFilters();
    void memberChanged(LinkedScrollController *member);
    bool handleKey(QKeyEvent *e);
    void focusChanged(QWidget *now);
    bool focusWithin() const;
    Block blockOf(const LatticeColumn &column) const;
    double vOffset(Block block) const;
    double hOffset(Block block) const;
    void addGesture(int type, const Hit &hit, QPointF globalPos);
    // Double and right clicks of a press on a cell; false for other buttons.
    bool observeCellPress(const Hit &hit, Qt::MouseButton button, QPointF globalPos);
    struct TitleHit {
        Block block;
        LatticeColumnPtr column;
        QRectF rect;
    };
    std::optional<TitleHit> titleAt(QPointF pos) const;
    std::optional<QRectF> titleAreaRect(Block block) const;
    // Where a title's parts go inside its cell.
    struct TitleParts {
        std::optional<QRectF> checkBox, filterIcon, sortIcon;
        QRectF text;
    };
    TitleParts titleParts(const LatticeColumn &column, const QRectF &r) const;
    void titlePress(const TitleHit &hit, QPointF pos);
    void titleMove(QPointF pos, QPointF globalPos);
    void titleRelease(QPointF pos);
    void toggleCheckAll();
    void pan(QPointF delta);
    void fling();

    // painting
    void paintTitles(QPainter &p, Block block, const QRectF &rect);
    void paintTitleCell(QPainter &p, const LatticeColumn &column, const QRectF &r);
    void paintRows(QPainter &p, Block block, const QRectF &rect);
    void paintRow(QPainter &p, Block block, int rowIdx, const LatticeRowPtr &row, double y, double width,
                  std::pair<int, int> cols, double h);
    void paintCell(QPainter &p, const QRectF &r, const LatticeColumn &column, const LatticeRowPtr &row,
                   LatticeCell *cell, int rowIdx, const struct LatticeTextStyle &textStyle);
    void paintBodyLastItem(QPainter &p, double y, double width);
    void paintDragFeedback(QPainter &p);
    void paintCheckBox(QPainter &p, const QRectF &box, std::optional<bool> checked);
    void paintLine(QPainter &p, const std::optional<QRectF> &r, const QColor &c);
    QRectF checkboxRect(const QRectF &cellRect, const LatticeColumn &column) const;

    std::unique_ptr<LatticeGridStateManager> m_state;
    LatticeGridKeyManager *m_keys = nullptr;
    LatticeGridScrollHolder *m_scroll = nullptr;
    LatticeScrollbar *m_scrollbar = nullptr;
    LatticeGridTableModel *m_model = nullptr;
    std::function<void(const LatticeGridOnLoadedEvent &)> m_onLoaded;
    QPointer<QWidget> m_noRows;
    std::optional<QString> m_sumLabel;
    QPointer<QWidget> m_header;
    std::unique_ptr<LatticeSumFooter> m_footer;

    // scroll members
    LinkedScrollController *m_bodyColumnsH = nullptr;
    LinkedScrollController *m_bodyRowsH = nullptr;
    LinkedScrollController *m_bodyRowsV = nullptr;
    LinkedScrollController *m_leftRowsV = nullptr;
    LinkedScrollController *m_rightRowsV = nullptr;
    LinkedScrollController *m_footerH = nullptr;
    QTimer m_scrollEndTimer;

    // layout
    LatticeGridLayoutResult m_layout;
    std::vector<LatticeColumnPtr> m_cols[3];
    std::vector<double> m_bodyStarts; // start positions of the body columns, for the search
    double m_bodyContentWidth = 0;
    bool m_inLayout = false;

    // clip areas of the three row blocks (parents of the editor and cell widgets)
    QWidget *m_clip[3] = {nullptr, nullptr, nullptr};
    QPointer<LatticeTextCell> m_editor;
    LatticeKey m_editorCell = 0;
    QHash<LatticeKey, QPointer<QWidget>> m_cellWidgets;
    QPointer<QWidget> m_closeFilterButton;
    QPointer<QWidget> m_addRowButton;
    // the filter row's fields (parents: one clip per title block)
    QWidget *m_titleClip[3] = {nullptr, nullptr, nullptr};
    QHash<LatticeKey, QPointer<LatticeColumnFilter>> m_filters;
    QTimer m_spinner;
    int m_spinnerAngle = 0;

    // pointer
    struct Press {
        QPointF pos;
        QPointF globalPos;
        std::optional<Hit> hit;
        bool checkbox = false;
        bool panning = false;
        bool longPressed = false;
        bool scrollbar = false;
        bool dateButton = false;
        // on a column title
        enum class TitlePart { none, body, resize, checkAll, filterIcon } title = TitlePart::none;
        LatticeColumnPtr titleColumn{};
        double lastX = 0;
        bool resizing = false;
        bool dragging = false;
    };
    std::optional<Press> m_press;
    QTimer m_longPress;
    QElapsedTimer m_lastTap;
    LatticeKey m_lastTapCell = 0;
    // The press last counted on a cell's widget (time stamp, place): a widget that does not
    // take it passes it on to the grid, where it is the same press.
    std::optional<std::pair<quint64, QPoint>> m_childPress;
    struct Sample {
        qint64 ms;
        QPointF pos;
    };
    std::vector<Sample> m_samples;
    QElapsedTimer m_clock;
    // hover
    std::optional<std::pair<Block, int>> m_hover;
    double m_hoverOpacity = 0;
    QVariantAnimation *m_hoverFade = nullptr;
    bool m_keepFocusSeen = false;
    bool m_resizeCursor = false;
    // title drag: where the pointer is, the title it is over
    QPointF m_dragPos;
    LatticeKey m_dropTarget = 0;
};
