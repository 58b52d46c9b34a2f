#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include "util/env.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "ui/util/theme_provider.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/helper/lattice_column_group_pair.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_gesture_events.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_key_manager.h"
#include "widgets/grid/lattice_grid/ui/lattice_column_filter.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid_table_model.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"
#include "widgets/grid/lattice_grid/ui/lattice_text_cell.h"
#include "widgets/grid/lattice_grid/widgets/lattice_grid_scroll_holder.h"
#include "widgets/grid/lattice_grid/widgets/lattice_scrollbar.h"
#include "widgets/image/load_image.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUuid>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

void drawText(QPainter &p, const QRectF &r, const QString &text, const LatticeTextStyle &style, Qt::Alignment align) {
    if (text.isEmpty() || r.width() <= 0)
        return;
    p.setFont(style.font);
    p.setPen(style.color);
    const QFontMetricsF fm(style.font);
    const QString shown = fm.horizontalAdvance(text) > r.width() ? fm.elidedText(text, Qt::ElideRight, r.width()) : text;
    p.drawText(r, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

// A column the widget cells of its block deal with: pictures, rendered cells, overlays.
bool needsWidget(const LatticeColumn &c) {
    return c.type->kind() == LatticeColumnKind::image || bool(c.renderer) || bool(c.additionalWidget);
}

// The name a picture is saved under: the row's code and name, else a new random name.
QString saveFileName(const LatticeRow &row) {
    QString name;
    if (const LatticeCell *code = row.cell(QStringLiteral("code")))
        name += LatticeValue::text(code->value());
    if (const LatticeCell *n = row.cell(QStringLiteral("name")))
        name += LatticeValue::text(n->value());
    return name.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : name;
}

// A 1 px border inside the rectangle.
void frame(QPainter &p, const QRectF &r, const QColor &c) {
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), c);
    p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRectF(r.right() - 1, r.top(), 1, r.height()), c);
}

constexpr QRgb kHoverColor = 0x15999999;
constexpr QRgb kLoadingColor = 0xFFEEA300;
constexpr QRgb kCountColor = 0xFFA5A5A5;
constexpr char32_t kAddIcon = 0xE622;
constexpr char32_t kDateIcon = 0xE7D4;
constexpr char32_t kSelectIcon = 0xE782;
constexpr char32_t kFilterIcon = 0xE61F;
constexpr char16_t kSortGlyph = 0xE164; // "sort" of the icon font's glyph set
constexpr QRgb kDropTargetColor = 0xFFDCF5FF;
constexpr QRgb kAscendingColor = 0xFF4CAF50;
constexpr QRgb kDescendingColor = 0xFFF44336;

// Date and select cells show their calendar or pick-list button in normal mode when they
// may be edited: the button's icon, 0 for none.
char32_t cellButtonIcon(const LatticeGridStateManager &s, const LatticeColumn &c, const LatticeRow *row,
                        const LatticeCell *cell) {
    if (s.mode() != LatticeGridMode::normal || c.readOnly || c.isCellReadOnly(row, cell))
        return 0;
    switch (c.type->kind()) {
    case LatticeColumnKind::date: return kDateIcon;
    case LatticeColumnKind::select: return kSelectIcon;
    default: return 0;
    }
}
bool hasDateButton(const LatticeGridStateManager &s, const LatticeColumn &c, const LatticeRow *row,
                   const LatticeCell *cell) {
    return cellButtonIcon(s, c, row, cell) != 0;
}

} // namespace

Qt::Alignment latticeAlignment(LatticeColumnTextAlign a) {
    switch (a) {
    case LatticeColumnTextAlign::center: return Qt::AlignHCenter;
    case LatticeColumnTextAlign::right:
    case LatticeColumnTextAlign::end: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}


// ---- set-up ----

LatticeGrid::LatticeGrid(LatticeGridParams params, QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_clock.start();
    initState(params);
}

void LatticeGrid::initState(LatticeGridParams &params) {
    m_scroll = new LatticeGridScrollHolder(this);
    m_onLoaded = std::move(params.onLoaded);
    m_sumLabel = params.sumLabel;
    m_noRows = params.noRowsWidget;

    LatticeGridSetup setup = std::move(params.setup);
    setup.scroll = m_scroll;
    setup.gridFocusNode = this;
    m_state = std::make_unique<LatticeGridStateManager>(std::move(setup));
    m_state->setTextDirection(layoutDirection());
    m_footer = std::make_unique<LatticeSumFooter>(*m_state);
    m_footer->updateState();
    m_keys = new LatticeGridKeyManager(*m_state, this);
    m_keys->onTabOut = [this](bool forward) { focusOutOfGrid(forward); };
    m_keys->init();
    m_state->setKeyManager(m_keys);
    m_state->setFocusRequester([this](QObject *node) {
        auto *w = qobject_cast<QWidget *>(node);
        if (!w)
            return false;
        // The grid already has the focus while one of its children (the editor) holds it.
        if (w == this && focusWithin())
            return true;
        w->setFocus(Qt::OtherFocusReason);
        return true;
    });
    m_state->setGridGlobalOffsetProvider([this]() -> std::optional<QPointF> {
        if (!window())
            return std::nullopt;
        return QPointF(mapTo(window(), QPoint(1, 1)));
    });
    m_state->setRefreshGrid([this] { onStateChanged(); });

    // The scroll members, in the order the views join their groups.
    m_bodyColumnsH = m_scroll->horizontal.addAndGet();
    m_bodyRowsH = m_scroll->horizontal.addAndGet();
    m_bodyRowsV = m_scroll->vertical.addAndGet();
    m_scroll->bodyRowsHorizontal = m_bodyRowsH;
    m_scroll->bodyRowsVertical = m_bodyRowsV;
    for (auto *m : {m_bodyColumnsH, m_bodyRowsH, m_bodyRowsV})
        connect(m, &LinkedScrollController::changed, this, [this, m] { memberChanged(m); });
    m_scrollEndTimer.setSingleShot(true);
    m_scrollEndTimer.setInterval(150);
    connect(&m_scrollEndTimer, &QTimer::timeout, this, [this] { m_scrollbar->handleScrollEnd(); });

    const auto &sb = m_state->configuration().scrollbar;
    m_scrollbar = new LatticeScrollbar(m_bodyRowsH, m_bodyRowsV,
                                       {sb.isAlwaysShown, sb.scrollbarThickness, sb.scrollbarThicknessWhileDragging,
                                        sb.scrollbarRadius, 4.0},
                                       this);
    m_scrollbar->setDark(ENV::isDarkMode);
    connect(m_scrollbar, &LatticeScrollbar::repaint, this, [this] { update(m_layout.bodyRows.translated(1, 1).toAlignedRect()); });

    for (auto &c : m_clip) {
        c = new QWidget(this);
        c->setMouseTracking(true);
        c->setFocusPolicy(Qt::NoFocus);
    }
    for (auto &c : m_titleClip) {
        c = new QWidget(this);
        c->setFocusPolicy(Qt::NoFocus);
        c->hide();
    }
    if (m_noRows)
        m_noRows->setParent(m_clip[int(Block::body)]);

    m_model = new LatticeGridTableModel(*m_state, this);

    if (m_state->createHeader()) {
        m_header = m_state->createHeader()(*m_state);
        if (m_header)
            m_header->setParent(this);
    }

    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (!m_press || !m_press->hit || m_press->panning)
            return;
        m_press->longPressed = true;
        const QRectF r = m_press->hit->rect;
        addGesture(int(LatticeGridGestureType::onLongPressTap), *m_press->hit,
                   QPointF(mapToGlobal(r.bottomLeft().toPoint())));
    });
    m_spinner.setInterval(50);
    connect(&m_spinner, &QTimer::timeout, this, [this] {
        m_spinnerAngle = (m_spinnerAngle + 30) % 360;
        update(m_layout.bodyRows.translated(1, 1).toAlignedRect());
    });
    m_hoverFade = new QVariantAnimation(this);
    m_hoverFade->setStartValue(0.0);
    m_hoverFade->setEndValue(1.0);
    m_hoverFade->setDuration(300);
    connect(m_hoverFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_hoverOpacity = v.toDouble();
        update();
    });

    connect(m_state.get(), &LatticeGridStateManager::changed, this, &LatticeGrid::onStateChanged);
    connect(m_state.get(), &LatticeGridStateManager::resizingChanged, this, &LatticeGrid::onStateChanged);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });

    // After the first frame: the form hears of the grid, pickers get a current cell.
    QTimer::singleShot(0, this, [this] {
        if (m_onLoaded)
            m_onLoaded(LatticeGridOnLoadedEvent{m_state.get()});
        const auto mode = m_state->mode();
        if ((mode == LatticeGridMode::select || mode == LatticeGridMode::selectWithOneTap) && !m_state->currentCell()) {
            if (LatticeCell *first = m_state->firstCell())
                m_state->setCurrentCell(first, 0);
            setFocus(Qt::OtherFocusReason);
        }
        onStateChanged();
    });
    updateColumns();
}

LatticeGrid::~LatticeGrid() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The live children (editors, also those waiting to be deleted) use the state: they go first.
    for (auto &c : m_clip) {
        delete c;
        c = nullptr;
    }
    for (auto &c : m_titleClip) {
        delete c;
        c = nullptr;
    }
    delete m_header;
    m_keys->dispose();
    m_state->dispose();
}

void LatticeGrid::updateWidget(const LatticeGridConfiguration &configuration, std::optional<QString> sumLabel,
                               QWidget *noRowsWidget) {
    m_sumLabel = std::move(sumLabel);
    if (noRowsWidget && noRowsWidget != m_noRows) {
        delete m_noRows;
        m_noRows = noRowsWidget;
        m_noRows->setParent(m_clip[int(Block::body)]);
    }
    const auto &sb = configuration.scrollbar;
    m_scrollbar->setSettings({sb.isAlwaysShown, sb.scrollbarThickness, sb.scrollbarThicknessWhileDragging,
                              sb.scrollbarRadius, 4.0});
    m_state->applyConfiguration(configuration);
}

// ---- following the state ----

void LatticeGrid::onStateChanged() {
    if (m_state->isDisposed())
        return;
    m_footer->updateState();
    relayout();
    syncEditor();
    for (const auto &f : std::as_const(m_filters)) {
        if (f)
            f->updateState();
    }
    update();
}

void LatticeGrid::updateColumns() {
    const auto &s = *m_state;
    const bool frozen = s.showFrozenColumn();
    std::vector<LatticeColumnPtr> body, left, right;
    for (const auto &c : s.columns()) {
        if (frozen && c->frozen == LatticeColumnFrozen::start)
            left.push_back(c);
        else if (frozen && c->frozen == LatticeColumnFrozen::end)
            right.push_back(c);
        else
            body.push_back(c);
    }
    m_cols[int(Block::leftFrozen)] = std::move(left);
    m_cols[int(Block::body)] = std::move(body);
    m_cols[int(Block::rightFrozen)] = std::move(right);
    m_bodyStarts.clear();
    m_bodyContentWidth = 0;
    for (const auto &c : m_cols[int(Block::body)]) {
        m_bodyStarts.push_back(c->startPosition);
        m_bodyContentWidth = std::max(m_bodyContentWidth, c->startPosition + c->width);
    }
}

void LatticeGrid::resizeEvent(QResizeEvent *) { relayout(); }

void LatticeGrid::changeEvent(QEvent *e) {
    if (e->type() == QEvent::LayoutDirectionChange) {
        m_state->setTextDirection(layoutDirection());
        m_scrollbar->setTextDirection(layoutDirection());
        relayout();
    } else if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
        m_scrollbar->setDark(ENV::isDarkMode);
    }
    QWidget::changeEvent(e);
}

void LatticeGrid::relayout() {
    if (m_inLayout)
        return;
    m_inLayout = true;
    auto &s = *m_state;
    const double W = std::max(0, width() - 2), H = std::max(0, height() - 2);
    // The border takes a pixel on every side; the bands lie inside it.
    if (s.showFrozenColumn() != s.shouldShowFrozenColumns(W))
        s.notifyListenersOnPostFrame();
    s.setLayout(W, H);
    updateColumns();


    LatticeGridLayoutInput in;
    in.width = W;
    in.height = H;
    in.rtl = s.isRTL();
    in.header = s.showHeader() && m_header;
    in.headerHeight = m_header ? m_header->sizeHint().height() : 31;
    in.footer = s.configuration().showSumFooter;
    in.footerHeight = m_footer->height() + 1; // the row under its divider
    in.leftFrozen = s.showFrozenColumn() && s.hasLeftFrozenColumns();
    in.leftFrozenWidth = s.leftFrozenColumnsWidth();
    in.rightFrozen = s.showFrozenColumn() && s.hasRightFrozenColumns();
    in.rightFrozenWidth = s.rightFrozenColumnsWidth();
    in.titleBandHeight = s.columnHeight() + s.columnGroupHeight() + s.columnFilterHeight();
    in.sumLabelWidth = s.leftFrozenColumnsWidth();
    in.rowHeight = s.rowHeight();
    m_layout = LatticeGridLayoutDelegate::performLayout(in);
    s.setMeasuredHeaderHeight(in.header ? std::optional<double>(m_layout.headerMeasured) : std::nullopt);

    if (m_header) {
        m_header->setVisible(bool(m_layout.header));
        if (m_layout.header)
            m_header->setGeometry(m_layout.header->translated(1, 1).toRect());
    }
    const std::optional<QRectF> rects[3] = {m_layout.leftFrozenRows, m_layout.bodyRows, m_layout.rightFrozenRows};
    for (int b = 0; b < 3; ++b) {
        m_clip[b]->setVisible(bool(rects[b]));
        if (rects[b])
            m_clip[b]->setGeometry(rects[b]->translated(1, 1).toRect());
    }
    updateScrollMembers();
    m_inLayout = false;
    relayoutChildren();
}

void LatticeGrid::updateScrollMembers() {
    auto &s = *m_state;
    const int n = s.refRows().length();
    const double rt = s.rowTotalHeight();
    const double rowsH = m_layout.bodyRows.height();
    const double bodyW = m_layout.bodyRows.width();
    auto vertical = [&](LinkedScrollController *&m, bool present, double content) {
        if (!present) {
            if (m) {
                m_scroll->vertical.remove(m);
                m = nullptr;
            }
            return;
        }
        if (!m) {
            // A block that appears later starts where the others are.
            m = m_scroll->vertical.addAndGet();
            connect(m, &LinkedScrollController::changed, this, [this, m] { memberChanged(m); });
        }
        if (!m->hasClients())
            m->attach(rowsH, content);
        m->applyViewportDimension(rowsH);
        m->setContentExtent(content);
        m->clampToRange();
    };
    vertical(m_bodyRowsV, true, (n + 1) * rt);
    vertical(m_leftRowsV, bool(m_layout.leftFrozenRows), (n + 1) * rt);
    vertical(m_rightRowsV, bool(m_layout.rightFrozenRows), n * rt);

    auto horizontal = [&](LinkedScrollController *m) {
        if (!m->hasClients())
            m->attach(bodyW, m_bodyContentWidth);
        m->applyViewportDimension(bodyW);
        m->setContentExtent(m_bodyContentWidth);
    };
    horizontal(m_bodyColumnsH);
    horizontal(m_bodyRowsH);
    if (s.configuration().showSumFooter) {
        if (!m_footerH) {
            m_footerH = m_scroll->horizontal.addAndGet();
            connect(m_footerH, &LinkedScrollController::changed, this, [this] { memberChanged(m_footerH); });
        }
        horizontal(m_footerH);
    } else if (m_footerH) {
        m_scroll->horizontal.remove(m_footerH);
        m_footerH = nullptr;
    }
    // Narrower columns than the offset: glide back into range.
    if (s.isHorizontalOverScrolled() && !m_scroll->horizontal.isAnimating())
        s.updateCorrectScrollOffset();
}

void LatticeGrid::memberChanged(LinkedScrollController *member) {
    if (m_inLayout)
        return;
    if (member == m_bodyRowsV || member == m_bodyRowsH) {
        const bool vert = member == m_bodyRowsV;
        if (auto vp = member->viewportDimension()) {
            const LatticeScrollMetrics m{member->offset(), 0, member->maxScrollExtent(), *vp};
            m_scrollbar->handleScrollUpdate(vert ? LatticeAxisDirection::down : LatticeAxisDirection::right, m);
            m_scrollEndTimer.start();
        }
    }
    relayoutChildren();
    update();
}

void LatticeGrid::relayoutChildren() {
    if (m_inLayout)
        return;
    syncEditor();
    syncCellWidgets();
    syncLastItems();
    syncColumnFilters();
}

// ---- geometry ----

LatticeGrid::Block LatticeGrid::blockOf(const LatticeColumn &column) const {
    if (m_state->showFrozenColumn()) {
        if (column.frozen == LatticeColumnFrozen::start)
            return Block::leftFrozen;
        if (column.frozen == LatticeColumnFrozen::end)
            return Block::rightFrozen;
    }
    return Block::body;
}

double LatticeGrid::vOffset(Block block) const {
    const LinkedScrollController *m = block == Block::body         ? m_bodyRowsV
                                      : block == Block::leftFrozen ? m_leftRowsV
                                                                   : m_rightRowsV;
    return m ? m->offset() : m_scroll->vertical.offset();
}

double LatticeGrid::hOffset(Block block) const { return block == Block::body ? m_bodyRowsH->offset() : 0; }

std::optional<QRectF> LatticeGrid::blockRowsRect(Block block) const {
    switch (block) {
    case Block::leftFrozen: return m_layout.leftFrozenRows ? std::optional(m_layout.leftFrozenRows->translated(1, 1)) : std::nullopt;
    case Block::body: return m_layout.bodyRows.translated(1, 1);
    case Block::rightFrozen: return m_layout.rightFrozenRows ? std::optional(m_layout.rightFrozenRows->translated(1, 1)) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QRectF> LatticeGrid::cellRect(int rowIdx, const LatticeColumn &column) const {
    const Block b = blockOf(column);
    const auto area = blockRowsRect(b);
    if (!area || column.hide)
        return std::nullopt;
    const double x = area->left() + column.startPosition - hOffset(b);
    const double y = area->top() + rowIdx * m_state->rowTotalHeight() - vOffset(b);
    return QRectF(x, y, column.width, m_state->rowHeight());
}

std::pair<int, int> LatticeGrid::visibleBodyColumns() const {
    const double from = m_bodyRowsH->offset();
    const double to = from + m_layout.bodyRows.width();
    const auto &cols = m_cols[int(Block::body)];
    // The last column starting at or before the view's start, then on while they start in it.
    auto it = std::upper_bound(m_bodyStarts.begin(), m_bodyStarts.end(), from);
    int first = int(it - m_bodyStarts.begin()) - 1;
    first = std::max(0, first);
    while (first < int(cols.size()) && cols[size_t(first)]->startPosition + cols[size_t(first)]->width < from)
        ++first;
    auto end = std::upper_bound(m_bodyStarts.begin(), m_bodyStarts.end(), to);
    const int last = int(end - m_bodyStarts.begin());
    return {std::min(first, last), last};
}

std::pair<int, int> LatticeGrid::visibleRows() const {
    const double rt = m_state->rowTotalHeight();
    const double v = m_bodyRowsV->offset();
    const int n = m_state->refRows().length();
    const int first = std::clamp(int(std::floor(v / rt)), 0, n);
    const int last = std::clamp(int(std::ceil((v + m_layout.bodyRows.height()) / rt)), first, n);
    return {first, last};
}

std::optional<LatticeGrid::Hit> LatticeGrid::cellAt(QPointF pos) const {
    for (Block b : {Block::leftFrozen, Block::body, Block::rightFrozen}) {
        const auto area = blockRowsRect(b);
        if (!area || !area->contains(pos))
            continue;
        const double rt = m_state->rowTotalHeight();
        const int rowIdx = int(std::floor((pos.y() - area->top() + vOffset(b)) / rt));
        if (rowIdx < 0 || rowIdx >= m_state->refRows().length())
            return std::nullopt;
        const double x = pos.x() - area->left() + hOffset(b);
        const auto &cols = m_cols[int(b)];
        for (const auto &c : cols) {
            if (x >= c->startPosition && x < c->startPosition + c->width) {
                const LatticeRowPtr row = m_state->refRows()[rowIdx];
                return Hit{b, rowIdx, c, row->cell(c->field), *cellRect(rowIdx, *c), row};
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QRectF> LatticeGrid::titleAreaRect(Block block) const {
    switch (block) {
    case Block::leftFrozen:
        return m_layout.leftFrozenColumns ? std::optional(m_layout.leftFrozenColumns->translated(1, 1)) : std::nullopt;
    case Block::body: return m_layout.bodyColumns.translated(1, 1);
    case Block::rightFrozen:
        return m_layout.rightFrozenColumns ? std::optional(m_layout.rightFrozenColumns->translated(1, 1)) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QRectF> LatticeGrid::titleRect(const LatticeColumn &column) const {
    if (column.hide)
        return std::nullopt;
    const Block b = blockOf(column);
    const auto area = titleAreaRect(b);
    if (!area)
        return std::nullopt;
    const double h = b == Block::body ? m_bodyColumnsH->offset() : 0;
    return QRectF(area->left() + column.startPosition - h, area->top() + m_state->columnGroupHeight(), column.width,
                  m_state->columnHeight());
}

std::optional<LatticeGrid::TitleHit> LatticeGrid::titleAt(QPointF pos) const {
    for (Block b : {Block::leftFrozen, Block::rightFrozen, Block::body}) {
        const auto area = titleAreaRect(b);
        if (!area || !area->contains(pos))
            continue;
        for (const auto &c : m_cols[int(b)]) {
            const auto r = titleRect(*c);
            if (r && r->contains(pos))
                return TitleHit{b, c, *r};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QRectF> LatticeGrid::resizeHandleRect(const LatticeColumn &column) const {
    const auto r = titleRect(column);
    if (!r || !column.enableDropToResize)
        return std::nullopt;
    const double w = std::min(kResizeHandleWidth, r->width());
    return m_state->isRTL() ? QRectF(r->left(), r->top(), w, r->height())
                            : QRectF(r->right() - w, r->top(), w, r->height());
}

std::optional<QRectF> LatticeGrid::checkAllRect(const LatticeColumn &column) const {
    const auto r = titleRect(column);
    return r ? titleParts(column, *r).checkBox : std::nullopt;
}

std::optional<QRectF> LatticeGrid::filterIconRect(const LatticeColumn &column) const {
    const auto r = titleRect(column);
    return r ? titleParts(column, *r).filterIcon : std::nullopt;
}

std::optional<QRectF> LatticeGrid::selectButtonRect(int rowIdx, const LatticeColumn &column) const {
    const LatticeRowPtr row = m_state->getRowByIdx(rowIdx);
    const auto r = cellRect(rowIdx, column);
    if (!row || !r || cellButtonIcon(*m_state, column, row.get(), row->cell(column.field)) != kSelectIcon)
        return std::nullopt;
    return QRectF(r->right() - kDateButtonWidth, r->top(), kDateButtonWidth, r->height());
}

std::optional<QRectF> LatticeGrid::dateButtonRect(int rowIdx, const LatticeColumn &column) const {
    const LatticeRowPtr row = m_state->getRowByIdx(rowIdx);
    const auto r = cellRect(rowIdx, column);
    if (!row || !r)
        return std::nullopt;
    if (cellButtonIcon(*m_state, column, row.get(), row->cell(column.field)) != kDateIcon)
        return std::nullopt;
    return QRectF(r->right() - kDateButtonWidth, r->top(), kDateButtonWidth, r->height());
}

LatticeColumnPtr LatticeGrid::draggedColumn() const {
    return m_press && m_press->dragging ? m_press->titleColumn : nullptr;
}

LatticeColumnFilter *LatticeGrid::columnFilter(const LatticeColumn &column) const {
    return m_filters.value(column.key);
}

QRectF LatticeGrid::checkboxRect(const QRectF &cellRect, const LatticeColumn &column) const {
    const double pad = column.cellPadding.value_or(QMarginsF(6, 0, 6, 0)).left();
    const double side = 18 * 0.86;
    return QRectF(cellRect.left() + pad, cellRect.center().y() - side / 2, side, side);
}

// ---- live children ----

void LatticeGrid::syncEditor() {
    auto &s = *m_state;
    LatticeCell *cur = s.currentCell();
    const LatticeColumnPtr col = cur ? s.currentColumn() : nullptr;
    const LatticeRowPtr row = cur ? s.currentRow() : nullptr;
    const bool want = cur && col && row && s.isEditing() && col->enableEditingMode && !col->readOnly &&
                      !col->isCellReadOnly(row.get(), cur);
    if (!want || (m_editor && m_editorCell != cur->key())) {
        if (m_editor) {
            const bool hadFocus = m_editor->hasFocus();
            LatticeTextCell *old = m_editor;
            m_editor = nullptr;
            if (hadFocus)
                setFocus(Qt::OtherFocusReason);
            old->hide();
            old->deleteLater();
        }
        if (!want)
            return;
    }
    const Block b = blockOf(*col);
    if (!s.currentCellPosition())
        return;
    const auto rect = cellRect(s.currentCellPosition()->rowIdx, *col);
    const auto area = blockRowsRect(b);
    if (!rect || !area)
        return;
    bool created = false;
    if (!m_editor) {
        m_editor = new LatticeTextCell(s, cur, col.get(), row, m_clip[int(b)]);
        m_editor->installEventFilter(this);
        m_editorCell = cur->key();
        QFont f = s.configuration().style.cellTextStyle.font;
        m_editor->setFont(f);
        QPalette pal = m_editor->palette();
        pal.setColor(QPalette::Base, s.configuration().style.cellColorInEditState);
        pal.setColor(QPalette::Text, s.configuration().style.cellTextStyle.color);
        m_editor->setPalette(pal);
        created = true;
    } else if (m_editor->parentWidget() != m_clip[int(b)]) {
        m_editor->setParent(m_clip[int(b)]);
    }
    // Inside the current cell's frame: 1 px border, 1 px right margin, the cell padding.
    const QMarginsF pad = col->cellPadding.value_or(QMarginsF(6, 0, 6, 0));
    const double hp = std::max(0.0, pad.left() - 1);
    QRectF r = rect->translated(-area->topLeft());
    r.adjust(1 + hp, 1 + pad.top(), -(2 + hp), -(1 + pad.top()));
    if (hasDateButton(s, *col, row.get(), cur))
        r.setRight(std::max(r.left(), r.right() - kDateButtonWidth + hp));
    m_editor->setGeometry(r.toAlignedRect());
    if (created) {
        m_editor->show();
        m_editor->applyKeepFocus();
    }
}

namespace {
const char *const kBuiltForValue = "latticeBuiltForValue";

// What a cell's widget was built for. A rendered cell may draw more of its row than its own
// value (a goods name, or its hint, by the row's goods and new-goods mark): it is built for
// the whole row, so a mark written after the name still redraws it.
QVariant builtFor(const LatticeColumn &c, const LatticeRow &row, const LatticeCell &cell) {
    if (!c.renderer)
        return cell.value();
    QVariantList all;
    for (const LatticeCell *x : row.cells())
        all << (x ? x->value() : QVariant());
    return all;
}
} // namespace

void LatticeGrid::syncCellWidgets() {
    auto &s = *m_state;
    QSet<LatticeKey> seen;
    const auto [rowFrom, rowTo] = visibleRows();
    for (Block b : {Block::leftFrozen, Block::body, Block::rightFrozen}) {
        const auto area = blockRowsRect(b);
        const auto &cols = m_cols[int(b)];
        if (!area || cols.empty())
            continue;
        std::pair<int, int> range = b == Block::body ? visibleBodyColumns() : std::pair<int, int>{0, int(cols.size())};
        bool any = false;
        for (int j = range.first; j < range.second && !any; ++j)
            any = needsWidget(*cols[size_t(j)]);
        if (!any)
            continue;
        for (int i = rowFrom; i < rowTo; ++i) {
            const LatticeRowPtr row = s.refRows()[i];
            for (int j = range.first; j < range.second; ++j) {
                const LatticeColumnPtr &c = cols[size_t(j)];
                if (!needsWidget(*c))
                    continue;
                LatticeCell *cell = row->cell(c->field);
                if (!cell || (m_editor && m_editorCell == cell->key()))
                    continue;
                QPointer<QWidget> &w = m_cellWidgets[cell->key()];
                // A widget shows the value it was built for: a cell written since (a typed
                // quantity recomputing the amount, a paste) gets a new one.
                const QVariant built = builtFor(*c, *row, *cell);
                if (w && w->property(kBuiltForValue) != built) {
                    w->hide();
                    w->deleteLater();
                    w = nullptr;
                }
                if (!w) {
                    LatticeRenderContext ctx{c.get(), i, row.get(), cell};
                    if (c->renderer) {
                        w = c->renderer(ctx);
                    } else if (c->type->kind() == LatticeColumnKind::image) {
                        const QVariant v = cell->value();
                        if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                            continue; // an empty text shows nothing
                        LoadImageParams p;
                        p.path = LatticeValue::text(v); // an absent value is handed over as empty
                        p.source = ImgSource::net;
                        p.width = c->width;
                        p.height = s.rowHeight();
                        p.fit = BoxFit::cover;
                        p.cosStyle = CosStyle::crop50;
                        p.showEmpty = true;
                        p.hoverView = true;
                        p.saveName = saveFileName(*row);
                        w = new LoadImage(p);
                    } else if (c->additionalWidget) {
                        w = c->additionalWidget(*cell, s);
                    }
                    if (!w) {
                        m_cellWidgets.remove(cell->key());
                        continue;
                    }
                    w->setProperty(kBuiltForValue, built);
                    w->setParent(m_clip[int(b)]);
                    w->installEventFilter(this);
                    w->show();
                }
                seen.insert(cell->key());
                const QRectF r = cellRect(i, *c)->translated(-area->topLeft());
                w->setGeometry(r.toAlignedRect().adjusted(0, 0, -1, 0));
            }
        }
    }
    for (auto it = m_cellWidgets.begin(); it != m_cellWidgets.end();) {
        if (!seen.contains(it.key()) || !it.value()) {
            if (it.value())
                it.value()->deleteLater();
            it = m_cellWidgets.erase(it);
        } else {
            ++it;
        }
    }
}

void LatticeGrid::syncLastItems() {
    auto &s = *m_state;
    const int n = s.refRows().length();
    const double rt = s.rowTotalHeight();
    const double rh = s.rowHeight();
    // Body: the placeholder while there are no rows, the button that closes the filter row.
    const double y = n * rt - m_bodyRowsV->offset();
    const double x = -m_bodyRowsH->offset();
    const bool loading = !s.lastPage() && s.showLoading();
    if (m_noRows) {
        const bool show = !loading && s.mode() != LatticeGridMode::select && n == 0;
        m_noRows->setVisible(show);
        if (show)
            m_noRows->setGeometry(QRectF(x, y, std::max(m_layout.bodyRows.width(), 1.0), rh).toAlignedRect());
    }
    if (s.showColumnFilter()) {
        if (!m_closeFilterButton) {
            ExIconButtonParams p;
            p.text = tt(QStringLiteral("关闭复合筛选"));
            p.textStyle = TST::smallPrimaryBold();
            p.padding = EdgeInsets::all(3);
            p.margin = EdgeInsets::symmetric(10, 0);
            p.style = ButtonInfoStyle::RTI;
            p.onPressed = [this] {
                m_state->setShowColumnFilter(false);
                m_state->removeColumnsInFilterRows(m_state->columns());
            };
            auto *b = new ExIconButton(p, m_clip[int(Block::body)]);
            b->setObjectName(QStringLiteral("closeColumnFilter"));
            m_closeFilterButton = b;
            b->show();
        }
        double statusWidth = 0;
        if (loading)
            statusWidth = QFontMetricsF(s.configuration().style.cellTextStyle.font)
                              .horizontalAdvance(tt(QStringLiteral("加载中..."))) + 10 + 10 + 18 + 5;
        else if (s.mode() == LatticeGridMode::select)
            statusWidth = QFontMetricsF(s.configuration().style.cellTextStyle.font)
                              .horizontalAdvance(ttArgs(QStringLiteral("  共%s条数据"), {QString::number(n)}));
        else if (n == 0 && m_noRows)
            statusWidth = m_layout.bodyRows.width();
        const QSize hint = m_closeFilterButton->sizeHint();
        m_closeFilterButton->setGeometry(QRectF(x + statusWidth, y + (rh - hint.height()) / 2, hint.width(), hint.height()).toAlignedRect());
    } else if (m_closeFilterButton) {
        m_closeFilterButton->deleteLater();
        m_closeFilterButton = nullptr;
    }
    // Left frozen block: the add button after the last row.
    const bool add = m_layout.leftFrozenRows && bool(s.callbacks().onAddRow) && !m_cols[0].empty();
    if (add) {
        if (!m_addRowButton) {
            ExIconButtonParams p;
            p.icon = int(kAddIcon);
            p.iconSize = 18;
            p.padding = EdgeInsets::all(0);
            p.iconPadding = EdgeInsets::all(0);
            p.tooltip = tt(QStringLiteral("添加"));
            p.onPressed = [this] {
                if (m_state->callbacks().onAddRow)
                    m_state->callbacks().onAddRow();
            };
            auto *b = new ExIconButton(p, m_clip[int(Block::leftFrozen)]);
            b->setObjectName(QStringLiteral("addRow"));
            m_addRowButton = b;
            b->show();
        }
        const double w = m_cols[0].front()->width;
        const QSize hint = m_addRowButton->sizeHint();
        const double ly = n * rt - (m_leftRowsV ? m_leftRowsV->offset() : 0);
        m_addRowButton->setGeometry(QRectF((w - hint.width()) / 2, ly + (rh - hint.height()) / 2, hint.width(), hint.height()).toAlignedRect());
    } else if (m_addRowButton) {
        m_addRowButton->deleteLater();
        m_addRowButton = nullptr;
    }
    if (loading && !m_spinner.isActive())
        m_spinner.start();
    else if (!loading && m_spinner.isActive())
        m_spinner.stop();
}

void LatticeGrid::syncColumnFilters() {
    auto &s = *m_state;
    const bool show = s.showColumnFilter();
    QSet<LatticeKey> seen;
    for (Block b : {Block::leftFrozen, Block::body, Block::rightFrozen}) {
        QWidget *clip = m_titleClip[int(b)];
        const auto area = titleAreaRect(b);
        const auto &cols = m_cols[int(b)];
        if (!show || !area || cols.empty()) {
            clip->hide();
            continue;
        }
        const double fh = s.columnFilterHeight();
        clip->setGeometry(
            QRectF(area->left(), area->top() + s.columnGroupHeight() + s.columnHeight(), area->width(), fh).toAlignedRect());
        clip->show();
        const double h = b == Block::body ? m_bodyColumnsH->offset() : 0;
        for (const auto &c : cols) {
            QPointer<LatticeColumnFilter> &f = m_filters[c->key];
            if (!f) {
                f = new LatticeColumnFilter(s, c, clip);
                f->show();
            } else if (f->parentWidget() != clip) {
                f->setParent(clip);
                f->show();
            }
            f->setGeometry(QRectF(c->startPosition - h, 0, c->width, fh).toAlignedRect());
            seen.insert(c->key);
        }
    }
    for (auto it = m_filters.begin(); it != m_filters.end();) {
        if (!seen.contains(it.key()) || !it.value()) {
            if (it.value()) {
                if (it.value()->isAncestorOf(QApplication::focusWidget()))
                    setFocus(Qt::OtherFocusReason);
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = m_filters.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- column titles ----

void LatticeGrid::titlePress(const TitleHit &hit, QPointF pos) {
    Press &pr = *m_press;
    pr.titleColumn = hit.column;
    const auto handle = resizeHandleRect(*hit.column);
    const TitleParts parts = titleParts(*hit.column, hit.rect);
    if (handle && handle->contains(pos)) {
        pr.title = Press::TitlePart::resize;
        pr.lastX = pos.x();
        pr.resizing = false;
    } else if (parts.checkBox && parts.checkBox->contains(pos)) {
        pr.title = Press::TitlePart::checkAll;
    } else if (parts.filterIcon && parts.filterIcon->contains(pos)) {
        pr.title = Press::TitlePart::filterIcon;
    } else {
        pr.title = Press::TitlePart::body;
    }
}

void LatticeGrid::titleMove(QPointF pos, QPointF globalPos) {
    Press &pr = *m_press;
    if (pr.title == Press::TitlePart::resize) {
        pr.resizing = true;
        const double dx = (pos.x() - pr.lastX) * (m_state->isRTL() ? -1 : 1);
        m_state->resizeColumn(*pr.titleColumn, dx);
        pr.lastX = pos.x();
        return;
    }
    if (!pr.panning && QLineF(pr.pos, pos).length() >= QApplication::startDragDistance())
        pr.panning = true; // no longer a click
    if (pr.title != Press::TitlePart::body || !pr.titleColumn->enableColumnDrag || !pr.panning)
        return;
    pr.dragging = true;
    m_dragPos = pos;
    const auto target = titleAt(pos);
    m_dropTarget = target && target->column->key != pr.titleColumn->key &&
                           !m_state->limitMoveColumn(*pr.titleColumn, *target->column)
                       ? target->column->key
                       : 0;
    // Near an edge the body scrolls under the dragged title.
    const QPointF win = window() ? QPointF(mapTo(window(), pos.toPoint())) : globalPos;
    m_state->eventManager().addEvent(std::make_shared<LatticeGridScrollUpdateEvent>(win));
    update();
}

void LatticeGrid::titleRelease(QPointF pos) {
    const Press pr = *m_press;
    const LatticeColumnPtr col = pr.titleColumn;
    const auto &cb = m_state->callbacks();
    switch (pr.title) {
    case Press::TitlePart::resize:
        if (pr.resizing) {
            m_state->updateCorrectScrollOffset();
            if (cb.onColumnResized)
                cb.onColumnResized(col.get());
        }
        break;
    case Press::TitlePart::checkAll:
        if (!pr.panning)
            toggleCheckAll();
        break;
    case Press::TitlePart::filterIcon:
        if (!pr.panning)
            m_state->showFilterPopup(this, col);
        break;
    case Press::TitlePart::body:
        if (pr.dragging) {
            LatticeGridScrollUpdateEvent::stopScroll(*m_state);
            m_dropTarget = 0;
            const auto target = titleAt(pos);
            if (target && target->column->key != col->key && !m_state->limitMoveColumn(*col, *target->column)) {
                const LatticeColumnPtr to = target->column;
                m_state->moveColumn(*col, *to);
                if (cb.onColumnsMoved)
                    cb.onColumnsMoved(col.get(), to.get());
            }
        } else if (!pr.panning && col->enableSorting) {
            m_state->toggleSortColumn(*col);
        }
        break;
    case Press::TitlePart::none: break;
    }
}

std::optional<bool> LatticeGrid::shownCheckAll() const { return m_state->tristateCheckedRow(); }

void LatticeGrid::toggleCheckAll() {
    // A mixed box checks every row; otherwise the box flips.
    const std::optional<bool> shown = shownCheckAll();
    const bool v = shown ? !*shown : true;
    m_state->toggleAllRowChecked(v);
    if (m_state->callbacks().onRowChecked)
        m_state->callbacks().onRowChecked(LatticeGridOnRowCheckedEvent{true, nullptr, std::nullopt, v});
    update();
}

// ---- painting ----

void LatticeGrid::paintLine(QPainter &p, const std::optional<QRectF> &r, const QColor &c) {
    if (r)
        p.fillRect(*r, c);
}

void LatticeGrid::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const auto &style = m_state->configuration().style;
    // The container: background, a 1 px border and round corners that clip the content.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(outer, style.gridBorderRadius, style.gridBorderRadius);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(clip, style.gridBackgroundColor);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.save();
    p.setClipPath(clip);
    p.translate(1, 1);

    // Column titles of the three blocks.
    paintTitles(p, Block::body, m_layout.bodyColumns);
    if (m_layout.leftFrozenColumns)
        paintTitles(p, Block::leftFrozen, *m_layout.leftFrozenColumns);
    if (m_layout.rightFrozenColumns)
        paintTitles(p, Block::rightFrozen, *m_layout.rightFrozenColumns);
    // Rows.
    paintRows(p, Block::body, m_layout.bodyRows);
    if (m_layout.leftFrozenRows)
        paintRows(p, Block::leftFrozen, *m_layout.leftFrozenRows);
    if (m_layout.rightFrozenRows)
        paintRows(p, Block::rightFrozen, *m_layout.rightFrozenRows);
    // Dividers.
    paintLine(p, m_layout.leftFrozenDivider, style.borderColor);
    paintLine(p, m_layout.rightFrozenDivider, style.gridBorderColor);
    paintLine(p, m_layout.columnRowDivider, style.gridBorderColor);
    paintLine(p, m_layout.headerDivider, style.gridBorderColor);
    paintLine(p, m_layout.footerDivider, style.gridBorderColor);
    if (m_layout.footer)
        m_footer->paint(p, m_layout.footer->adjusted(0, 1, 0, 0), m_footerH ? m_footerH->offset() : 0);
    // The sum label over the footer's left end.
    if (m_layout.sumTotalText) {
        const QRectF r = *m_layout.sumTotalText;
        p.fillRect(r, style.gridBackgroundColor);
        drawText(p, r.adjusted(5, 0, 0, 0), m_sumLabel.value_or(QStringLiteral("合计")), style.cellTextStyle, Qt::AlignLeft);
    }
    // The scroll bar over the body rows.
    p.save();
    p.translate(m_layout.bodyRows.topLeft());
    p.setClipRect(QRectF(QPointF(), m_layout.bodyRows.size()));
    m_scrollbar->paint(p, m_layout.bodyRows.size());
    p.restore();
    p.restore();
    if (m_press && m_press->dragging)
        paintDragFeedback(p);
    // The border on top; while the keyboard is in the grid it shows so (the Tab chain's place).
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(m_keepFocusSeen ? style.activatedBorderColor : style.gridBorderColor, m_keepFocusSeen ? 2 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
}

void LatticeGrid::paintTitles(QPainter &p, Block block, const QRectF &rect) {
    const auto &s = *m_state;
    const auto &style = s.configuration().style;
    const auto &cols = m_cols[int(block)];
    p.save();
    p.setClipRect(rect);
    p.fillRect(rect, style.headerColor);
    p.translate(rect.topLeft());
    const double h = block == Block::body ? m_bodyColumnsH->offset() : 0;
    const double ch = s.columnHeight();
    const double gh = s.columnGroupHeight();
    std::pair<int, int> range{0, int(cols.size())};
    if (block == Block::body) {
        // The titles follow their own member of the horizontal group.
        const double from = h, to = h + rect.width();
        auto a = std::upper_bound(m_bodyStarts.begin(), m_bodyStarts.end(), from);
        range.first = std::max(0, int(a - m_bodyStarts.begin()) - 1);
        range.second = int(std::upper_bound(m_bodyStarts.begin(), m_bodyStarts.end(), to) - m_bodyStarts.begin());
    }
    if (s.showColumnGroups()) {
        std::vector<LatticeColumnPtr> inView(cols.begin() + range.first, cols.begin() + range.second);
        for (const auto &pair : LatticeColumnGroupHelper::separateLinkedGroup(s.columnGroups(), inView)) {
            const double x = pair.startPosition() - h;
            if (pair.group->expandedColumn) {
                paintTitleCell(p, *pair.columns.front(), QRectF(x, 0, pair.width(), gh + ch));
                continue;
            }
            const QRectF g(x, 0, pair.width(), gh);
            p.fillRect(QRectF(g.right() - 1, 0, 1, gh), style.borderColor);
            p.fillRect(QRectF(g.left(), gh - 1, g.width(), 1), style.borderColor);
            drawText(p, g.adjusted(6, 0, -6, 0), pair.group->title, style.columnTextStyle, Qt::AlignHCenter);
            for (const auto &c : pair.columns)
                paintTitleCell(p, *c, QRectF(c->startPosition - h, gh, c->width, ch));
        }
    } else {
        for (int j = range.first; j < range.second; ++j) {
            const auto &c = cols[size_t(j)];
            paintTitleCell(p, *c, QRectF(c->startPosition - h, 0, c->width, ch));
        }
    }
    p.restore();
}

LatticeGrid::TitleParts LatticeGrid::titleParts(const LatticeColumn &column, const QRectF &r) const {
    const auto &s = *m_state;
    const auto &style = s.configuration().style;
    TitleParts parts;
    const QMarginsF pad = column.titlePadding.value_or(style.defaultColumnTitlePadding);
    QRectF content = r.marginsRemoved(pad);
    const bool rtl = s.isRTL();
    const double icon = style.iconSize;
    // The sort icon sits at the end edge, 3 px in.
    const bool rightIcon = column.enableDropToResize || column.sort != LatticeColumnSort::none;
    if (rightIcon) {
        const double x = rtl ? r.left() + 3 : r.right() - 1 - 3 - icon;
        parts.sortIcon = QRectF(x, r.top(), icon, r.height());
        if (column.sort != LatticeColumnSort::none || column.titleTextAlign == LatticeColumnTextAlign::right || rtl) {
            if (rtl)
                content.setLeft(std::max(content.left(), parts.sortIcon->right()));
            else
                content.setRight(std::min(content.right(), parts.sortIcon->left()));
        }
    }
    if (column.enableRowChecked) {
        const double side = 18 * 0.86;
        const double x = rtl ? content.right() - side : content.left();
        parts.checkBox = QRectF(x, r.center().y() - side / 2, side, side);
        if (rtl)
            content.setRight(x - 4);
        else
            content.setLeft(x + side + 4);
    }
    parts.text = content;
    if (s.isFilteredColumn(column)) {
        // The filter icon follows the title text.
        const QFontMetricsF fm(style.columnTextStyle.font);
        const double room = std::max(0.0, content.width() - icon);
        const double tw = std::min(fm.horizontalAdvance(column.title), room);
        const double ih = std::min(icon, r.height() + 2);
        double x = content.left() + tw;
        if (column.titleTextAlign == LatticeColumnTextAlign::center)
            x = content.left() + (room - tw) / 2 + tw;
        else if (column.titleTextAlign == LatticeColumnTextAlign::right || column.titleTextAlign == LatticeColumnTextAlign::end)
            x = content.right() - icon;
        parts.filterIcon = QRectF(x, r.center().y() - ih / 2, icon, ih);
        parts.text = QRectF(content.left(), content.top(), room, content.height());
        if (column.titleTextAlign == LatticeColumnTextAlign::right || column.titleTextAlign == LatticeColumnTextAlign::end)
            parts.text.setRight(x);
    }
    return parts;
}

void LatticeGrid::paintCheckBox(QPainter &p, const QRectF &box, std::optional<bool> checked) {
    const auto &style = m_state->configuration().style;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (checked.value_or(true)) {
        // Checked shows a tick, mixed a dash.
        p.setPen(Qt::NoPen);
        p.setBrush(style.activatedBorderColor);
        p.drawRoundedRect(box, 2, 2);
        p.setPen(QPen(style.checkedColor.alpha() < 128 ? QColor(Qt::white) : style.checkedColor, 1.6));
        if (checked) {
            const QPointF a(box.left() + box.width() * 0.22, box.center().y());
            const QPointF b(box.left() + box.width() * 0.42, box.bottom() - box.height() * 0.25);
            const QPointF c(box.right() - box.width() * 0.2, box.top() + box.height() * 0.27);
            p.drawPolyline(QPolygonF{a, b, c});
        } else {
            p.drawLine(QPointF(box.left() + box.width() * 0.25, box.center().y()),
                       QPointF(box.right() - box.width() * 0.25, box.center().y()));
        }
    } else {
        p.setPen(QPen(style.iconColor, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
    }
    p.restore();
}

void LatticeGrid::paintTitleCell(QPainter &p, const LatticeColumn &column, const QRectF &r) {
    const auto &style = m_state->configuration().style;
    if (m_press && m_press->dragging && m_dropTarget == column.key)
        p.fillRect(r, QColor::fromRgba(kDropTargetColor));
    p.fillRect(QRectF(r.right() - 1, r.top(), 1, r.height() + m_state->columnFilterHeight()), style.borderColor);
    const TitleParts parts = titleParts(column, r);
    if (parts.checkBox)
        paintCheckBox(p, *parts.checkBox, shownCheckAll());
    drawText(p, parts.text, column.title, style.columnTextStyle, latticeAlignment(column.titleTextAlign));
    if (parts.filterIcon)
        IconProvider::paint(&p, *parts.filterIcon, kFilterIcon, style.iconColor, style.iconSize);
    if (parts.sortIcon && column.sort != LatticeColumnSort::none) {
        const bool asc = column.sort == LatticeColumnSort::ascending;
        p.save();
        p.setFont(IconProvider::font(style.iconSize));
        p.setPen(QColor::fromRgba(asc ? kAscendingColor : kDescendingColor));
        const QPointF c = parts.sortIcon->center();
        p.translate(c);
        if (asc)
            p.rotate(180);
        const QRectF box(-style.iconSize / 2, -style.iconSize / 2, style.iconSize, style.iconSize);
        p.drawText(box, Qt::AlignCenter, QString(QChar(kSortGlyph)));
        p.restore();
    }
    if (m_state->showColumnFilter())
        p.fillRect(QRectF(r.left(), r.bottom(), r.width() - 1, 1), style.borderColor);
}

void LatticeGrid::paintDragFeedback(QPainter &p) {
    const auto &style = m_state->configuration().style;
    const LatticeColumnPtr c = draggedColumn();
    if (!c)
        return;
    LatticeTextStyle ts = style.columnTextStyle;
    ts.font.setPixelSize(12);
    const QFontMetricsF fm(ts.font);
    const double w = std::min(fm.horizontalAdvance(c->title) + 20, std::max(60.0, c->width));
    const double h = style.columnHeight;
    const QRectF box(m_dragPos.x() - w / 2, m_dragPos.y() - h / 2, w, h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // A soft grey shadow 3 px below.
    for (int i = 5; i >= 1; --i) {
        QColor g(128, 128, 128, 127 / (i + 1));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(box.translated(0, 3).adjusted(-i, -i, i, i), i, i);
    }
    p.setBrush(style.gridBackgroundColor);
    p.setPen(QPen(style.gridBorderColor, 1));
    p.drawRect(box);
    p.restore();
    drawText(p, box.adjusted(10, 0, -10, 0), c->title, ts, latticeAlignment(c->titleTextAlign));
}

void LatticeGrid::paintRows(QPainter &p, Block block, const QRectF &rect) {
    const auto &s = *m_state;
    const auto &cols = m_cols[int(block)];
    const double rt = s.rowTotalHeight();
    const double v = vOffset(block);
    const double h = hOffset(block);
    const int n = s.refRows().length();
    p.save();
    p.setClipRect(rect);
    p.translate(rect.topLeft());
    const int first = std::clamp(int(std::floor(v / rt)), 0, n + 1);
    const int last = std::clamp(int(std::ceil((v + rect.height()) / rt)), first, n + 1);
    std::pair<int, int> range = block == Block::body ? visibleBodyColumns() : std::pair<int, int>{0, int(cols.size())};
    double width = 0;
    for (const auto &c : cols)
        width = std::max(width, c->startPosition + c->width);
    for (int i = first; i < std::min(last, n); ++i)
        paintRow(p, block, i, s.refRows()[i], i * rt - v, width, range, h);
    if (block == Block::body && last > n)
        paintBodyLastItem(p, n * rt - v, std::max(width - h, rect.width()));
    if (block == Block::leftFrozen && last > n && s.callbacks().onAddRow && !cols.empty())
        p.fillRect(QRectF(0, n * rt - v + s.rowHeight(), cols.front()->width, 1), s.configuration().style.borderColor);
    p.restore();
}

void LatticeGrid::paintRow(QPainter &p, Block block, int rowIdx, const LatticeRowPtr &row, double y, double width,
                           std::pair<int, int> cols, double h) {
    const auto &s = *m_state;
    const auto &style = s.configuration().style;
    const double rh = s.rowHeight();
    QColor bg = style.rowColor;
    if (s.callbacks().rowColorCallback)
        bg = s.callbacks().rowColorCallback(LatticeRowColorContext{row, rowIdx, m_state.get()});
    const auto &pos = s.currentCellPosition();
    const bool current = pos && pos->rowIdx == rowIdx;
    if ((current && !s.currentSelectingPosition()) ||
        (s.selectingMode() == LatticeGridSelectingMode::row && s.isSelectedRow(row->key())))
        bg = style.activatedColor;
    const QRectF rowRect(-h, y, width, rh);
    p.fillRect(rowRect, bg);
    p.fillRect(QRectF(-h, y + rh, width, 1), style.cellBorderColor);
    if (m_hover && m_hover->first == block && m_hover->second == rowIdx && !current) {
        QColor c = QColor::fromRgba(kHoverColor);
        c.setAlphaF(c.alphaF() * m_hoverOpacity);
        p.fillRect(rowRect, c);
    }
    LatticeTextStyle text = style.cellTextStyle;
    if (s.callbacks().onRowTextColorCallback) {
        if (auto rowStyle = s.callbacks().onRowTextColorCallback(*row))
            text = *rowStyle;
    }
    const auto &columns = m_cols[int(block)];
    for (int j = cols.first; j < cols.second; ++j) {
        const LatticeColumnPtr &c = columns[size_t(j)];
        paintCell(p, QRectF(c->startPosition - h, y, c->width, rh), *c, row, row->cell(c->field), rowIdx, text);
    }
}

void LatticeGrid::paintCell(QPainter &p, const QRectF &r, const LatticeColumn &column, const LatticeRowPtr &row,
                            LatticeCell *cell, int rowIdx, const LatticeTextStyle &textStyle) {
    const auto &s = *m_state;
    const auto &style = s.configuration().style;
    const bool current = cell && s.isCurrentCell(*cell);
    const bool readOnly = column.isCellReadOnly(row.get(), cell);
    if (current) {
        const QRectF f = r.adjusted(0, 0, -1, 0); // the current cell keeps 1 px to its right
        if (s.isEditing() && !readOnly)
            p.fillRect(f, style.cellColorInEditState);
        frame(p, f, style.activatedBorderColor);
    } else if (s.isSelectedCell(column, rowIdx)) {
        p.fillRect(r, style.activatedColor);
        frame(p, r, focusWithin() && s.keepFocus() ? style.activatedBorderColor : style.inactivatedBorderColor);
    } else {
        p.fillRect(QRectF(r.right() - 1, r.top(), 1, r.height()), style.cellBorderColor);
    }
    if (!cell)
        return;
    const char32_t buttonIcon = cellButtonIcon(s, column, row.get(), cell);
    const bool dateButton = buttonIcon != 0;
    if (dateButton) {
        const QRectF b(r.right() - kDateButtonWidth, r.top(), kDateButtonWidth - 1, r.height());
        IconProvider::paint(&p, b.adjusted(3, 0, -3, 0), buttonIcon, style.iconColor, 20);
    }
    // A cell with a live widget (the editor, a picture, a rendered cell) shows that instead.
    if ((m_editor && m_editorCell == cell->key()) || needsWidget(column))
        return;
    const QMarginsF pad = column.cellPadding.value_or(QMarginsF(6, 0, 6, 0));
    const double hp = current ? std::max(0.0, pad.left() - 1) : pad.left();
    QRectF content = r.adjusted(hp, pad.top(), -hp, -pad.top());
    if (dateButton)
        content.setRight(std::max(content.left(), r.right() - kDateButtonWidth));
    if (column.enableRowChecked) {
        const QRectF box = checkboxRect(r, column);
        const QColor active = style.activatedBorderColor;
        p.setRenderHint(QPainter::Antialiasing, true);
        if (row->checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(active);
            p.drawRoundedRect(box, 2, 2);
            p.setPen(QPen(style.checkedColor.alpha() < 128 ? QColor(Qt::white) : style.checkedColor, 1.6));
            const QPointF a(box.left() + box.width() * 0.22, box.center().y());
            const QPointF b(box.left() + box.width() * 0.42, box.bottom() - box.height() * 0.25);
            const QPointF c(box.right() - box.width() * 0.2, box.top() + box.height() * 0.27);
            p.drawPolyline(QPolygonF{a, b, c});
        } else {
            p.setPen(QPen(style.iconColor, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        content.setLeft(box.right() + 4);
    }
    drawText(p, content, column.formattedValueForDisplay(cell), textStyle, latticeAlignment(column.textAlign));
}

void LatticeGrid::paintBodyLastItem(QPainter &p, double y, double width) {
    const auto &s = *m_state;
    const auto &style = s.configuration().style;
    const double rh = s.rowHeight();
    const int n = s.refRows().length();
    if (!s.lastPage() && s.showLoading()) {
        const QString text = tt(QStringLiteral("加载中..."));
        const double tw = QFontMetricsF(style.cellTextStyle.font).horizontalAdvance(text);
        const double boxW = 10 + tw + 10 + 18 + 5;
        p.fillRect(QRectF(boxW - 1, y, 1, rh), style.borderColor);
        p.fillRect(QRectF(0, y + rh - 1, boxW, 1), style.borderColor);
        drawText(p, QRectF(10, y, tw + 1, rh), text, style.cellTextStyle, Qt::AlignLeft);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor::fromRgba(kLoadingColor), 2));
        const QRectF ring(10 + tw + 10 + 1, y + (rh - 18) / 2 + 1, 16, 16);
        p.drawArc(ring, -m_spinnerAngle * 16, 270 * 16);
        p.setRenderHint(QPainter::Antialiasing, false);
    } else if (s.mode() == LatticeGridMode::select) {
        LatticeTextStyle t = style.cellTextStyle;
        t.color = QColor::fromRgba(kCountColor);
        drawText(p, QRectF(0, y, width, rh), ttArgs(QStringLiteral("  共%s条数据"), {QString::number(n)}), t, Qt::AlignLeft);
    }
}

// ---- focus and keys ----

bool LatticeGrid::focusWithin() const {
    QWidget *f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f));
}

void LatticeGrid::focusChanged(QWidget *now) {
    // The grid's own popups (the pick list) keep the grid's focus state.
    if (now && now->isWindow() && now->parentWidget() == this)
        return;
    const bool within = now && (now == this || isAncestorOf(now));
    if (within == m_keepFocusSeen)
        return;
    m_keepFocusSeen = within;
    m_state->setKeepFocus(within);
    update();
}

namespace {
// Ctrl+Tab and Ctrl+Shift+Tab, the way out of a control that keeps Tab.
bool latticeGridLeavingKey(const QKeyEvent &k) {
    return (k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab) && (k.modifiers() & Qt::ControlModifier);
}

// The focus goes to the next (previous) widget of the window's Tab chain outside the grid.
void latticeGridFocusOut(QWidget *grid, bool forward) {
    // The chain is a ring: one pass at most.
    for (QWidget *next = forward ? grid->nextInFocusChain() : grid->previousInFocusChain(); next && next != grid;
         next = forward ? next->nextInFocusChain() : next->previousInFocusChain()) {
        if (grid->isAncestorOf(next))
            continue;
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->window() == grid->window() &&
            next->isVisibleTo(grid->window())) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}
} // namespace

void LatticeGrid::focusOutOfGrid(bool forward) { latticeGridFocusOut(this, forward); }

bool LatticeGrid::event(QEvent *e) {
    // Ctrl+Tab belongs to the grid while it has the focus (also from its editor): the window's
    // tab shortcuts must not take the way out. A grid the window only remembers as its last
    // focus leaves the keys to them.
    if (e->type() == QEvent::ShortcutOverride && latticeGridLeavingKey(*static_cast<QKeyEvent *>(e)) &&
        focusWithin()) {
        e->accept();
        return true;
    }
    // Tab and Shift+Tab move between cells, not between widgets; with Ctrl they leave the grid.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (latticeGridLeavingKey(*k)) {
            latticeGridFocusOut(this, k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

bool LatticeGrid::handleKey(QKeyEvent *e) {
    LatticeGridKeyEventResult &result = m_keys->eventResult();
    // Without a current cell the grid has nothing to do with a key: Escape or the save key
    // reach the screen around it.
    if (!result.isSkipping() && !m_state->currentCell())
        return false;
    if (!result.isSkipping())
        m_keys->addEvent(LatticeKeyManagerEvent::fromKeyEvent(this, *e));
    // While an editor kept the key for its text, it goes on to the enclosing screens.
    return result.consume() == LatticeGridKeyEventResult::Result::handled;
}

void LatticeGrid::keyPressEvent(QKeyEvent *e) {
    m_state->keyPressed().shift = e->modifiers() & Qt::ShiftModifier;
    m_state->keyPressed().ctrl = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    e->setAccepted(handleKey(e));
}

void LatticeGrid::focusInEvent(QFocusEvent *e) {
    QWidget::focusInEvent(e);
    // Reached by Tab with no current cell, the keys that follow would have no cell to act on.
    if ((e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) && !m_state->currentCell())
        m_state->setCurrentCellOnEntry(e->reason() == Qt::BacktabFocusReason);
}

void LatticeGrid::keyReleaseEvent(QKeyEvent *e) {
    m_state->keyPressed().shift = e->modifiers() & Qt::ShiftModifier;
    m_state->keyPressed().ctrl = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    e->setAccepted(handleKey(e));
}

// ---- pointer ----

void LatticeGrid::addGesture(int type, const Hit &hit, QPointF globalPos) {
    m_state->eventManager().addEvent(std::make_shared<LatticeGridCellGestureEvent>(
        LatticeGridGestureType(type), globalPos, hit.cell, hit.column, hit.rowIdx, hit.row));
}

bool LatticeGrid::eventFilter(QObject *watched, QEvent *e) {
    // Presses on a cell's live widget (the editor, a picture) still count for the cell's
    // double and right clicks; the widget keeps the event.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        auto *w = qobject_cast<QWidget *>(watched);
        auto *me = static_cast<QMouseEvent *>(e);
        if (w && isAncestorOf(w)) {
            const QPointF pos = w->mapTo(this, me->position().toPoint());
            if (auto hit = cellAt(pos)) {
                observeCellPress(*hit, me->button(), me->globalPosition());
                m_childPress = std::pair(me->timestamp(), me->globalPosition().toPoint());
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool LatticeGrid::observeCellPress(const Hit &hit, Qt::MouseButton button, QPointF globalPos) {
    const auto &cb = m_state->callbacks();
    if (button == Qt::RightButton) {
        if (cb.onRowSecondaryTap)
            addGesture(int(LatticeGridGestureType::onSecondaryTap), hit, globalPos);
        return true;
    }
    if (button != Qt::LeftButton)
        return false;
    // A second press on the same cell within 300 ms is a double click. Its handler may
    // rebuild the rows, so the cell's key is read first.
    const LatticeKey tapped = hit.cell ? hit.cell->key() : 0;
    const bool twice = hit.cell && m_lastTapCell == tapped && m_lastTap.isValid() && m_lastTap.elapsed() < kDoubleTapMs;
    m_lastTapCell = tapped;
    if (twice && cb.onRowDoubleTap)
        addGesture(int(LatticeGridGestureType::onDoubleTap), hit, globalPos);
    // The second press of a double click starts no new one (a third press is a single tap
    // again) and no long press (see mousePressEvent).
    if (twice)
        m_lastTap.invalidate();
    else
        m_lastTap.start();
    return true;
}

void LatticeGrid::mousePressEvent(QMouseEvent *e) {
    const QPointF pos = e->position();
    m_state->keyPressed().shift = e->modifiers() & Qt::ShiftModifier;
    m_state->keyPressed().ctrl = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const auto &cb = m_state->callbacks();
    const QRectF body = m_layout.bodyRows.translated(1, 1);
    if (e->button() == Qt::LeftButton && body.contains(pos) &&
        m_scrollbar->pressEvent(pos - body.topLeft(), e->pointingDevice() &&
                                                          e->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)) {
        m_press = Press{.pos = pos, .globalPos = e->globalPosition(), .hit = std::nullopt};
        m_press->scrollbar = true;
        e->accept();
        return;
    }
    if (e->button() == Qt::LeftButton) {
        if (const auto title = titleAt(pos)) {
            m_press = Press{.pos = pos, .globalPos = e->globalPosition(), .hit = std::nullopt};
            titlePress(*title, pos);
            e->accept();
            return;
        }
    }
    const std::optional<Hit> hit = cellAt(pos);
    // Counted already on the cell's widget, which passed it on: one press, not a double click.
    const bool counted = std::exchange(m_childPress, std::nullopt) == std::pair(e->timestamp(), e->globalPosition().toPoint());
    if (e->button() == Qt::RightButton) {
        if (hit) {
            if (!counted)
                observeCellPress(*hit, Qt::RightButton, e->globalPosition());
        } else if (cb.onRowSecondaryTap && body.contains(pos)) {
            // Below the last row: the grid's context menu.
            const double rowsBottom = m_state->refRows().length() * m_state->rowTotalHeight() - m_bodyRowsV->offset();
            if (pos.y() - body.top() > rowsBottom)
                cb.onRowSecondaryTap(LatticeGridOnRowSecondaryTapEvent{m_state->currentRow(), m_state->currentCell(),
                                                                       e->globalPosition()});
        }
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_press = Press{.pos = pos, .globalPos = e->globalPosition(), .hit = hit};
    m_samples.clear();
    m_samples.push_back({m_clock.elapsed(), pos});
    if (hit) {
        if (!counted)
            observeCellPress(*hit, Qt::LeftButton, e->globalPosition());
        m_press->checkbox = hit->column->enableRowChecked && checkboxRect(hit->rect, *hit->column).contains(pos);
        auto button = dateButtonRect(hit->rowIdx, *hit->column);
        if (!button)
            button = selectButtonRect(hit->rowIdx, *hit->column);
        m_press->dateButton = button && button->contains(pos);
        // A double click is no long press: its handler may rebuild the rows under the
        // pointer, and the release then never reaches the grid to stop the timer.
        if (cb.onRowSecondaryTap && m_lastTap.isValid())
            m_longPress.start();
    }
    e->accept();
}

void LatticeGrid::mouseDoubleClickEvent(QMouseEvent *e) { mousePressEvent(e); }

void LatticeGrid::mouseMoveEvent(QMouseEvent *e) {
    const QPointF pos = e->position();
    if (!m_press) {
        // Over the resize strip of a title: the left-right cursor.
        bool overHandle = false;
        if (const auto title = titleAt(pos)) {
            const auto handle = resizeHandleRect(*title->column);
            overHandle = handle && handle->contains(pos);
        }
        if (overHandle != m_resizeCursor) {
            m_resizeCursor = overHandle;
            if (overHandle)
                setCursor(Qt::SizeHorCursor);
            else
                unsetCursor();
        }
        // Hover: the row under the pointer in its block.
        std::optional<std::pair<Block, int>> hover;
        if (auto hit = cellAt(pos))
            hover = std::pair{hit->block, hit->rowIdx};
        if (hover != m_hover) {
            m_hover = hover;
            m_hoverFade->stop();
            m_hoverOpacity = 0;
            if (hover)
                m_hoverFade->start();
            update();
        }
        return;
    }
    if (m_press->scrollbar) {
        m_scrollbar->moveEvent(pos - m_layout.bodyRows.translated(1, 1).topLeft());
        return;
    }
    if (m_press->title != Press::TitlePart::none) {
        titleMove(pos, e->globalPosition());
        return;
    }
    const QPointF last = m_samples.empty() ? m_press->pos : m_samples.back().pos;
    if (!m_press->panning && QLineF(m_press->pos, pos).length() >= QApplication::startDragDistance()) {
        m_press->panning = true;
        m_longPress.stop();
    }
    m_samples.push_back({m_clock.elapsed(), pos});
    if (m_samples.size() > 20)
        m_samples.erase(m_samples.begin());
    if (m_press->panning)
        pan(pos - last);
}

void LatticeGrid::pan(QPointF delta) {
    // The larger movement wins: the body follows the pointer along that axis.
    if (std::fabs(delta.x()) > std::fabs(delta.y()))
        m_bodyRowsH->setPixels(m_bodyRowsH->offset() - delta.x());
    else
        m_bodyRowsV->setPixels(m_bodyRowsV->offset() - delta.y());
}

void LatticeGrid::fling() {
    // Velocity over the last 100 ms of the drag, in pixels per second.
    if (m_samples.size() < 2)
        return;
    const Sample end = m_samples.back();
    Sample start = m_samples.front();
    for (const Sample &s : m_samples) {
        if (end.ms - s.ms <= 100) {
            start = s;
            break;
        }
    }
    const double dt = double(end.ms - start.ms) / 1000;
    if (dt <= 0)
        return;
    const double vx = (end.pos.x() - start.pos.x()) / dt;
    const double vy = (end.pos.y() - start.pos.y()) / dt;
    if (std::fabs(vy) > std::fabs(vx)) {
        const double target = std::max(m_bodyRowsV->offset() - vy / 5, 0.0);
        const int ms = int(std::min(std::fabs(vy), 1000.0));
        if (ms <= 0)
            m_scroll->vertical.jumpTo(target);
        else
            m_scroll->vertical.animateTo(target, ms, QEasingCurve(QEasingCurve::OutCirc));
    } else {
        m_bodyRowsH->setPixels(std::max(m_bodyRowsH->offset() - vx / 20, 0.0));
    }
}

void LatticeGrid::mouseReleaseEvent(QMouseEvent *e) {
    m_longPress.stop();
    if (!m_press) {
        e->ignore();
        return;
    }
    if (m_press->title != Press::TitlePart::none) {
        titleRelease(e->position());
        m_press.reset();
        update();
        return;
    }
    const Press press = *m_press;
    m_press.reset();
    if (press.scrollbar) {
        m_scrollbar->releaseEvent(e->position() - m_layout.bodyRows.translated(1, 1).topLeft());
        return;
    }
    if (press.panning) {
        fling();
        return;
    }
    if (press.longPressed || !press.hit)
        return;
    // The rows were rebuilt while the button was down (a double click's reload): the press
    // belongs to a row that is gone.
    if (m_state->getRowByIdx(press.hit->rowIdx) != press.hit->row)
        return;
    if (press.checkbox) {
        const LatticeRowPtr row = m_state->getRowByIdx(press.hit->rowIdx);
        if (row)
            m_state->setRowChecked(row, !row->checked);
        return;
    }
    if (press.dateButton && press.hit->cell) {
        if (const auto *date = press.hit->column->type->asDate())
            date->popDateDialog(press.hit->cell, *press.hit->column, this, *m_state);
        else if (const auto *select = press.hit->column->type->asSelect())
            select->popSelectList(press.hit->cell, *press.hit->column, this, *m_state);
        return;
    }
    addGesture(int(LatticeGridGestureType::onTapUp), *press.hit, e->globalPosition());
}

void LatticeGrid::wheelEvent(QWheelEvent *e) {
    auto &s = *m_state;
    if (!s.currentCell()) {
        if (LatticeCell *first = s.firstCell())
            s.setCurrentCell(first, 0);
    }
    const double dy = e->pixelDelta().isNull() ? -e->angleDelta().y() / 120.0 * s.rowTotalHeight() * 3
                                               : -double(e->pixelDelta().y());
    const double dx = e->pixelDelta().isNull() ? -e->angleDelta().x() / 120.0 * 60 : -double(e->pixelDelta().x());
    if (s.mode() == LatticeGridMode::normal && dy != 0 && s.currentCell())
        s.setCurrentCellByDirection(dy > 0 ? LatticeMoveDirection::down : LatticeMoveDirection::up);
    // The list scrolls by the wheel as well.
    if (dy != 0)
        m_bodyRowsV->setPixels(m_bodyRowsV->offset() + dy);
    if (dx != 0)
        m_bodyRowsH->setPixels(m_bodyRowsH->offset() + dx);
    e->accept();
}

void LatticeGrid::leaveEvent(QEvent *e) {
    if (m_hover) {
        m_hover.reset();
        update();
    }
    QWidget::leaveEvent(e);
}

#include "moc_lattice_grid.cpp"
