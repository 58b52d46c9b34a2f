#include "widgets/list/group_list_view.h"

#include <QScrollBar>
#include <QVBoxLayout>

RowsShownAtOnce::RowsShownAtOnce(QWidget *host) : m_host(host) {
    if (QLayout *l = host->layout(); l && l->isEnabled()) {
        m_layout = l;
        m_layout->setEnabled(false);
    }
}

RowsShownAtOnce::~RowsShownAtOnce() {
    if (!m_layout)
        return;
    // What the layout would show later on its own: rows not hidden by their builder.
    if (m_host->isVisible())
        for (QWidget *w : std::as_const(m_rows))
            if (!(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                w->show();
    m_layout->setEnabled(true);
    m_layout->invalidate();
}

GroupListView::GroupListView(GroupListOptions options, QWidget *parent)
    : QScrollArea(parent), m_options(std::move(options)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_options.neverScrollable)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(m_options.padding.value_or(QMargins()));
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    if (m_options.shrinkWrap)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

GroupListView::~GroupListView() = default;

GroupPosition GroupListView::positionOf(bool sameAsPrevious, bool sameAsNext) {
    if (sameAsPrevious && sameAsNext)
        return GroupPosition::CENTER;
    if (sameAsNext)
        return GroupPosition::TOP;
    if (sameAsPrevious)
        return GroupPosition::BOTTOM;
    return GroupPosition::ALL;
}

QWidget *GroupListView::emptyBox() const {
    auto *w = new QWidget;
    w->setFixedSize(0, 0);
    return w;
}

QWidget *GroupListView::buildRow(int row, int n) {
    if (row == 2 * n) {
        QWidget *more = m_options.loadMoreWidget;
        return more ? more : emptyBox();
    }
    if (row == 1)
        return emptyBox();
    auto itemRow = [&](int k) -> QWidget * {
        const bool prev = k > 0 && sameGroup(k, k - 1);
        const bool next = k + 1 < n && sameGroup(k, k + 1);
        QWidget *w = buildItem(k, positionOf(prev, next));
        return w ? w : emptyBox();
    };
    if (row == 0) {
        auto *box = new QWidget;
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        if (QWidget *h = buildHeader(0))
            col->addWidget(h);
        col->addWidget(itemRow(0));
        return box;
    }
    if (row % 2 == 1)
        return itemRow((row - 1) / 2);
    const int k = row / 2;
    if (sameGroup(k, k - 1)) {
        QWidget *sep = m_options.separator ? m_options.separator() : nullptr;
        return sep ? sep : emptyBox();
    }
    QWidget *h = buildHeader(k);
    return h ? h : emptyBox();
}

void GroupListView::rebuild() {
    // Keep the caller's load-more widget alive across rebuilds.
    if (QWidget *more = m_options.loadMoreWidget; more && m_layout->indexOf(more) >= 0) {
        m_layout->removeWidget(more);
        more->setParent(nullptr);
    }
    for (QWidget *w : std::as_const(m_rows))
        if (w != m_options.loadMoreWidget)
            delete w;
    m_rows.clear();
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);

    const int n = elementCount();
    m_rows.reserve(2 * n + 1);
    for (int r = 0; r <= 2 * n; ++r) {
        QWidget *w = buildRow(r, n);
        m_layout->addWidget(w);
        m_rows.append(w);
    }
    m_layout->addStretch(1);
    updateGeometry();
}

void GroupListView::appendFrom(int oldCount) {
    const int n = elementCount();
    if (oldCount <= 0 || n < oldCount || m_rows.size() != 2 * oldCount + 1 || m_layout->count() != m_rows.size() + 1) {
        rebuild();
        return;
    }
    if (n == oldCount)
        return;
    {
        RowsShownAtOnce added(m_content);
        delete m_layout->takeAt(m_layout->count() - 1); // the stretch
        // The old load-more row becomes the new records' first header or separator.
        QWidget *last = m_rows.takeLast();
        m_layout->removeWidget(last);
        if (last == m_options.loadMoreWidget)
            last->setParent(nullptr);
        else
            delete last;
        const int lastItemRow = oldCount == 1 ? 0 : 2 * (oldCount - 1) + 1;
        QWidget *fresh = buildRow(lastItemRow, n);
        QWidget *stale = m_rows.at(lastItemRow);
        m_layout->replaceWidget(stale, fresh);
        delete stale;
        m_rows[lastItemRow] = fresh;
        added.add(fresh);
        for (int r = 2 * oldCount; r <= 2 * n; ++r) {
            QWidget *w = buildRow(r, n);
            m_layout->addWidget(w);
            m_rows.append(w);
            added.add(w);
        }
        m_layout->addStretch(1);
    }
    updateGeometry();
}

QSize GroupListView::sizeHint() const {
    if (!m_options.shrinkWrap)
        return QScrollArea::sizeHint();
    const QSize content = m_content->sizeHint();
    const QMargins m = contentsMargins();
    return QSize(content.width() + m.left() + m.right(), content.height() + m.top() + m.bottom());
}

#include "moc_group_list_view.cpp"
