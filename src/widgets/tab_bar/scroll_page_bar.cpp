#include "widgets/tab_bar/scroll_page_bar.h"

#include "widgets/widget_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

PageController::PageController(int initialPage, QObject *parent) : QObject(parent), m_initial(initialPage), m_page(initialPage) {}

void PageController::attach(bool attached) {
    m_attached = attached;
    Q_EMIT changed();
}

void PageController::setPage(double page) {
    m_page = page;
    Q_EMIT changed();
}

void PageController::jumpToPage(int page) {
    m_page = page;
    Q_EMIT jumped(page);
    Q_EMIT changed();
}

namespace {
// Halves away from zero.
int roundHalfAway(double x) { return int(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5)); }
} // namespace

ScrollPageBar::ScrollPageBar(PageController *controller, int count, int visibleCount, std::function<void(int)> onPageChanged,
                             QList<std::optional<QString>> labels, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_count(count), m_visible(std::max(1, visibleCount)),
      m_onPageChanged(std::move(onPageChanged)), m_labels(std::move(labels)) {
    setObjectName(QStringLiteral("ScrollPageBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(40);
    if (controller)
        connect(controller, &PageController::changed, this, [this] {
            offset(); // the bar builds on every change of the view
            update();
        });
}

QSize ScrollPageBar::sizeHint() const { return QSize(m_visible * 80, 40); }

double ScrollPageBar::cellWidth() const { return width() / double(m_visible) - kSpacing; }

double ScrollPageBar::offset() {
    if (!m_controller)
        return 0;
    const auto page = m_controller->page();
    if (!page || !m_onPageChanged)
        return m_controller->initialPage();
    const double P = *page;
    if (!m_reported) {
        m_reported = roundHalfAway(P);
    } else if (std::abs(*m_reported - P) > 0.5) {
        m_reported = roundHalfAway(P);
        m_onPageChanged(*m_reported);
    }
    return P;
}

double ScrollPageBar::windowCentre(int b, int n, double o) {
    const int f = roundHalfAway(o);
    const int h = b / 2;
    const int d = h + 1;
    if (b == n)
        return (b - 1) / 2.0;
    if (f < b - 1)
        return std::max(f, h);
    if (f > n - b)
        return std::min(f, n - d);
    return o;
}

PageBarPaint ScrollPageBar::paintPlan(int n, int b, double o, double c, double w, double hgt,
                                      const QList<std::optional<QString>> &labels) {
    PageBarPaint plan;
    const double C = windowCentre(b, n, o);
    plan.centre = C;
    const int f = roundHalfAway(o);
    const int d = b / 2 + 1;
    const double p = c + kSpacing;
    for (int i = 0; i < n; ++i) {
        if (!(C - d < i && i < C + d))
            continue;
        const double cx = w / 2 - C * p + i * p;
        const QRectF cell(cx - c / 2, hgt / 2 - kCellHeight / 2, c, kCellHeight);
        if (i == f) {
            const double m = 2 * (o - f);
            const double s = m * p;
            const double y = kCellHeight + 8;
            if (m > 0)
                plan.underline = QLineF(cell.left() + 10, y, cell.right() + s - 10, y);
            else
                plan.underline = QLineF(cell.left() + s + 10, y, cell.right() - 10, y);
        }
        if (labels.isEmpty())
            continue;
        PageBarCell pc;
        pc.index = i;
        pc.label = i < labels.size() && labels[i] ? *labels[i] : QString();
        if (i == f) {
            pc.rect = cell.translated(0, -2);
            pc.color = RGB::primary;
            pc.bold = true;
            pc.fontSize = 14.2;
        } else if (std::abs(f - i) >= d && roundHalfAway(C) == f) {
            pc.rect = cell;
            QColor g = QColor::fromRgba(0xFFA5A5A5);
            g.setAlpha(roundHalfAway(255 * std::abs(f - o)));
            pc.color = g;
        } else {
            pc.rect = cell;
            pc.color = QColor::fromRgba(0xFF626262);
        }
        plan.cells << pc;
    }
    return plan;
}

QRectF ScrollPageBar::surfaceRect() const {
    const double c = cellWidth();
    const double natural = c * m_count + kSpacing * (m_count - 1);
    const double w = std::min<double>(natural, width());
    return QRectF((width() - w) / 2, (height() - kCellHeight) / 2, w, kCellHeight);
}

void ScrollPageBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF surface = surfaceRect();
    const double o = offset();
    const PageBarPaint plan = paintPlan(m_count, m_visible, o, cellWidth(), surface.width(), surface.height(), m_labels);
    p.translate(surface.topLeft());
    if (plan.underline) {
        p.setPen(QPen(RGB::primary, 2));
        p.drawLine(*plan.underline);
    }
    for (const auto &cell : plan.cells) {
        p.setPen(cell.color);
        p.setFont(textStyle(cell.fontSize, cell.color, cell.bold).font());
        p.drawText(cell.rect, Qt::AlignCenter | Qt::TextSingleLine, cell.label);
    }
}

void ScrollPageBar::pressAt(double x) {
    if (!m_controller || !m_controller->page())
        return;
    const int f0 = int(std::floor(*m_controller->page()));
    const int h = m_visible / 2;
    const int cell = int(std::floor(x / (cellWidth() + kSpacing)));
    const int start = (m_count - f0 - 1 < h + 1) ? m_count - m_visible : std::max(f0 - h, 0);
    const int target = start + cell;
    if (target != f0 && target < m_count)
        m_controller->jumpToPage(target);
}

void ScrollPageBar::mousePressEvent(QMouseEvent *e) {
    pressAt(e->position().x());
    e->ignore(); // presses also reach what lies behind
}

#include "moc_scroll_page_bar.cpp"
