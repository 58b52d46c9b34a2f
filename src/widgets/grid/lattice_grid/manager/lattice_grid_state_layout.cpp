// LayoutState, VisibilityLayoutState and the ScrollState steps the row and column operations
// use: the band heights, the frozen-columns width rule, column start positions, and keeping
// the horizontal offset in range.
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QTimer>

double LatticeGridStateManager::columnGroupHeight() const {
    if (!showColumnGroups())
        return 0;
    return LatticeColumnGroupHelper::maxDepth(m_columnGroups.toVector()) * columnHeight();
}

double LatticeGridStateManager::bodyLeftOffset() const {
    const double w = leftFrozenColumnsWidth();
    return m_showFrozenColumn && w > 0 ? w + 1 : 0;
}

double LatticeGridStateManager::bodyRightOffset() const {
    const double w = rightFrozenColumnsWidth();
    return m_showFrozenColumn && w > 0 ? w + 1 : 0;
}

double LatticeGridStateManager::scrollOffsetByFrozenColumn() const {
    if (!m_showFrozenColumn)
        return 0;
    return (leftFrozenColumnsWidth() > 0 ? 1 : 0) + (rightFrozenColumnsWidth() > 0 ? 1 : 0);
}

bool LatticeGridStateManager::hasLeftFrozenColumns() const {
    return m_columns.indexWhere([](const LatticeColumnPtr &c) { return c->frozen == LatticeColumnFrozen::start; }) >= 0;
}

bool LatticeGridStateManager::hasRightFrozenColumns() const {
    return m_columns.indexWhere([](const LatticeColumnPtr &c) { return c->frozen == LatticeColumnFrozen::end; }) >= 0;
}

bool LatticeGridStateManager::enoughFrozenColumnsWidth(double width) const {
    return width > leftFrozenColumnsWidth() + rightFrozenColumnsWidth() + 120 + 2;
}

bool LatticeGridStateManager::shouldShowFrozenColumns(double width) const {
    if (!hasLeftFrozenColumns() && !hasRightFrozenColumns())
        return false;
    return enoughFrozenColumnsWidth(width);
}

void LatticeGridStateManager::resetShowFrozenColumn() {
    if (m_maxWidth)
        m_showFrozenColumn = shouldShowFrozenColumns(*m_maxWidth);
}

void LatticeGridStateManager::setLayout(double maxWidth, double maxHeight) {
    const bool decision = shouldShowFrozenColumns(maxWidth);
    const bool changed = decision != m_showFrozenColumn || m_maxWidth != maxWidth;
    m_maxWidth = maxWidth;
    m_maxHeight = maxHeight;
    m_showFrozenColumn = decision;
    m_gridGlobalOffset.reset();
    if (changed) {
        updateVisibilityLayout(false);
        QTimer::singleShot(0, this, [this] {
            if (!m_disposed)
                notifyResizingListeners();
        });
    }
}

void LatticeGridStateManager::setShowLoading(bool flag, bool notify) {
    if (m_showLoading == flag)
        return;
    m_showLoading = flag;
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::setLastPage(bool flag, bool notify) {
    if (m_lastPage == flag)
        return;
    m_lastPage = flag;
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::setShowColumnFilter(bool flag, bool notify) {
    if (m_showColumnFilter == flag)
        return;
    m_showColumnFilter = flag;
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::notifyResizingListeners() {
    updateVisibilityLayout(true);
    Q_EMIT resizingChanged();
}

void LatticeGridStateManager::updateVisibilityLayout(bool notify) {
    const int n = m_columns.length();
    if (n == 0)
        return;
    // Before the first layout the width is unknown: columns keep their frozen side (the
    // first layout decides whether frozen blocks are shown).
    const bool frozenShown = m_showFrozenColumn || !m_maxWidth;
    double left = 0, body = 0, right = 0;
    for (int i = 0; i < n; ++i) {
        LatticeColumn &c = *m_columns[i];
        if (frozenShown && c.frozen == LatticeColumnFrozen::start) {
            c.startPosition = left;
            left += c.width;
        } else if (frozenShown && c.frozen == LatticeColumnFrozen::end) {
            c.startPosition = right;
            right += c.width;
        } else {
            if (!frozenShown)
                c.frozen = LatticeColumnFrozen::none;
            c.startPosition = body;
            body += c.width;
        }
    }
    updateScrollViewport();
    if (notify && m_scroll)
        m_scroll->notifyHorizontal();
}

// ---- ScrollState ----

void LatticeGridStateManager::scrollByDirection(LatticeMoveDirection direction, double offset) {
    if (!m_scroll)
        return;
    if (direction == LatticeMoveDirection::up || direction == LatticeMoveDirection::down)
        m_scroll->jumpVertical(offset);
    else
        m_scroll->jumpHorizontal(offset);
}

bool LatticeGridStateManager::isHorizontalOverScrolled() const {
    if (!m_scroll)
        return false;
    const double o = m_scroll->horizontalOffset();
    return o > m_scroll->maxScrollHorizontal() || o < 0;
}

double LatticeGridStateManager::correctHorizontalOffset() const {
    if (!m_scroll)
        return 0;
    if (!isHorizontalOverScrolled())
        return m_scroll->horizontalOffset();
    return m_scroll->horizontalOffset() >= 0 ? m_scroll->maxScrollHorizontal() : 0;
}

void LatticeGridStateManager::updateScrollViewport() {
    if (!m_maxWidth || !m_scroll || !m_scroll->bodyRowsHorizontalViewport())
        return;
    m_scroll->applyHorizontalViewportDimension(*m_maxWidth - bodyLeftOffset() - bodyRightOffset());
    updateCorrectScrollOffset();
}

void LatticeGridStateManager::updateCorrectScrollOffset() {
    QTimer::singleShot(0, this, [this] {
        if (m_disposed || !m_scroll || !m_scroll->bodyRowsHorizontalViewport())
            return;
        if (isHorizontalOverScrolled())
            m_scroll->animateHorizontal(correctHorizontalOffset());
    });
}
