#include "widgets/list/row_stack.h"

#include "widgets/widget_theme.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

RowStack::RowStack(Style style, QWidget *parent) : QWidget(parent), m_style(style) {
    m_style.columns = std::max(1, m_style.columns);
    m_style.spacing = std::max(0, m_style.spacing);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

int RowStack::cellWidth() const {
    const int c = m_style.columns;
    return std::max(0, (width() - (c - 1) * m_style.spacing) / c);
}

int RowStack::measure(QWidget *w) const {
    int h = w->hasHeightForWidth() ? w->heightForWidth(cellWidth()) : -1;
    if (h < 0)
        h = w->sizeHint().height();
    if (h < 0)
        h = w->minimumSizeHint().height();
    return std::clamp(std::max(h, 0), w->minimumHeight(), std::max(w->minimumHeight(), w->maximumHeight()));
}

void RowStack::placeLine(int line) {
    const int cw = cellWidth();
    const int first = line * m_style.columns;
    const int last = std::min(count(), first + m_style.columns);
    for (int i = first; i < last; ++i) {
        const int x = (i - first) * (cw + m_style.spacing);
        QWidget *w = m_items[size_t(i)];
        w->setGeometry(x, m_lineTop[size_t(line)], std::min(cw, w->maximumWidth()), m_lineHeight[size_t(line)]);
    }
}

void RowStack::placeFrom(int line, bool all) {
    const int pitchExtra = m_style.spacing + (m_style.dividers ? 1 : 0);
    int y = line > 0 ? m_lineTop[size_t(line - 1)] + m_lineHeight[size_t(line - 1)] + pitchExtra : 0;
    for (size_t l = size_t(line); l < m_lineTop.size(); ++l) {
        const bool moved = m_lineTop[l] != y;
        m_lineTop[l] = y;
        if (all || moved || int(l) == line)
            placeLine(int(l));
        y += m_lineHeight[l] + pitchExtra;
    }
    m_total = m_lineTop.empty() ? 0 : y - m_style.spacing;
}

void RowStack::relayoutLine(int line) {
    const int first = line * m_style.columns;
    const int last = std::min(count(), first + m_style.columns);
    int h = 0;
    for (int i = first; i < last; ++i)
        h = std::max(h, m_heights[size_t(i)]);
    if (size_t(line) >= m_lineHeight.size()) {
        m_lineHeight.push_back(h);
        m_lineTop.push_back(0);
        placeFrom(line);
    } else if (m_lineHeight[size_t(line)] != h) {
        m_lineHeight[size_t(line)] = h;
        placeFrom(line);
    } else {
        placeLine(line);
    }
}

void RowStack::contentChanged() {
    setMinimumHeight(m_total);
    updateGeometry();
    update();
    watchScrollArea();
    updateShown();
}

void RowStack::watchScrollArea() {
    if (m_viewport)
        return;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            m_viewport = area->viewport();
            m_viewport->installEventFilter(this);
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateShown(); });
            return;
        }
    }
}

bool RowStack::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_viewport && event->type() == QEvent::Resize)
        updateShown();
    return QWidget::eventFilter(watched, event);
}

void RowStack::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    watchScrollArea();
    updateShown();
}

void RowStack::showLines(int from, int to, bool show) {
    const int c = m_style.columns;
    for (int i = from * c; i < std::min(count(), to * c); ++i)
        m_items[size_t(i)]->setVisible(show);
}

void RowStack::updateShown() {
    const int lines = int(m_lineTop.size());
    // The part of this widget its ancestors leave in view, in its own coordinates.
    QRect view = rect();
    QPoint offset;
    for (const QWidget *w = this; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        offset += w->pos();
        view &= QRect(-offset, w->parentWidget()->size());
    }
    int from = 0, to = 0;
    if (lines > 0 && !view.isEmpty()) {
        const int y0 = view.top() - view.height(), y1 = view.bottom() + view.height();
        auto first = std::upper_bound(m_lineTop.begin(), m_lineTop.end(), y0);
        from = first == m_lineTop.begin() ? 0 : int(first - m_lineTop.begin()) - 1;
        to = int(std::upper_bound(m_lineTop.begin(), m_lineTop.end(), y1) - m_lineTop.begin());
    }
    const int oldFrom = std::min(m_shownFrom, lines), oldTo = std::min(m_shownTo, lines);
    // Lines leaving the range hide, lines entering it show.
    if (oldFrom < oldTo) {
        showLines(oldFrom, std::min(oldTo, from), false);
        showLines(std::max(oldFrom, to), oldTo, false);
    }
    if (from < to) {
        if (oldFrom < oldTo) {
            showLines(from, std::min(to, oldFrom), true);
            showLines(std::max(from, oldTo), to, true);
        } else {
            showLines(from, to, true);
        }
    }
    m_shownFrom = from;
    m_shownTo = to;
}

void RowStack::append(QWidget *w) {
    if (m_measuredWidth != width())
        remeasure();
    w->setParent(this);
    m_items.push_back(w);
    m_heights.push_back(measure(w));
    relayoutLine(lineOf(count() - 1));
    const int line = lineOf(count() - 1);
    w->setVisible(line >= m_shownFrom && line < m_shownTo);
    contentChanged();
}

void RowStack::replace(int index, QWidget *w) {
    if (index < 0 || index >= count())
        return;
    QWidget *old = m_items[size_t(index)];
    w->setParent(this);
    m_items[size_t(index)] = w;
    m_heights[size_t(index)] = measure(w);
    relayoutLine(lineOf(index));
    w->setVisible(lineOf(index) >= m_shownFrom && lineOf(index) < m_shownTo);
    old->hide();
    old->deleteLater();
    contentChanged();
}

void RowStack::truncate(int from) {
    from = std::max(0, from);
    if (from >= count())
        return;
    for (size_t i = size_t(from); i < m_items.size(); ++i) {
        m_items[i]->hide();
        m_items[i]->deleteLater();
    }
    m_items.resize(size_t(from));
    m_heights.resize(size_t(from));
    const int lines = (from + m_style.columns - 1) / m_style.columns;
    m_lineTop.resize(size_t(lines));
    m_lineHeight.resize(size_t(lines));
    if (lines > 0) {
        // A line cut short may be lower now; the total ends with it.
        int h = 0;
        for (int i = (lines - 1) * m_style.columns; i < from; ++i)
            h = std::max(h, m_heights[size_t(i)]);
        m_lineHeight[size_t(lines - 1)] = h;
        placeFrom(lines - 1);
    } else {
        m_total = 0;
    }
    contentChanged();
}

QSize RowStack::sizeHint() const { return {0, m_total}; }

QSize RowStack::minimumSizeHint() const { return {0, m_total}; }

void RowStack::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != m_measuredWidth)
        remeasure();
}

void RowStack::remeasure() {
    // A new width can change heights that follow the width (wrapped text): all are measured.
    m_measuredWidth = width();
    for (size_t i = 0; i < m_items.size(); ++i)
        m_heights[i] = measure(m_items[i]);
    for (size_t l = 0; l < m_lineHeight.size(); ++l) {
        int h = 0;
        for (int i = int(l) * m_style.columns; i < std::min(count(), int(l + 1) * m_style.columns); ++i)
            h = std::max(h, m_heights[size_t(i)]);
        m_lineHeight[l] = h;
    }
    placeFrom(0, true);
    contentChanged();
}

void RowStack::paintEvent(QPaintEvent *event) {
    if (!m_style.dividers || m_lineTop.empty())
        return;
    QPainter p(this);
    const QColor line = WidgetTheme::outline();
    const QRect dirty = event->rect();
    // Lines are sorted by top: only those crossing the dirty area are drawn.
    auto it = std::upper_bound(m_lineTop.begin(), m_lineTop.end(), dirty.top());
    size_t l = it == m_lineTop.begin() ? 0 : size_t(it - m_lineTop.begin() - 1);
    for (; l < m_lineTop.size() && m_lineTop[l] <= dirty.bottom(); ++l)
        p.fillRect(0, m_lineTop[l] + m_lineHeight[l], width(), 1, line);
}
