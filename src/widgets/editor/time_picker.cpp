#include "widgets/editor/time_picker.h"

#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimeEdit>
#include <cmath>
#include <numbers>

namespace {
constexpr int kDayMinutes = 24 * 60;

QTimeEdit *makeTimeEdit(QTime t) {
    auto *e = new QTimeEdit(t);
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    e->setAlignment(Qt::AlignCenter);
    e->setFont(textStyle(15).font());
    return e;
}
} // namespace

// --- both dialogs -----------------------------------------------------------------------------

// Cancel and confirm in a row, as the other dialogs have them.
QWidget *TimeDialogPanel::buttonRow() {
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    ExButtonParams c;
    c.text = tt(QStringLiteral("取消"));
    c.textStyle = textStyle(14);
    c.height = 36;
    c.onPressed = [this] { closeWith({}); };
    m_cancel = new ExButton(c);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    ExButtonParams o;
    o.text = tt(QStringLiteral("确定"));
    o.textStyle = textStyle(14, Qt::white);
    o.fillColor = RGB::primary;
    o.height = 36;
    o.onPressed = [this] { closeWith(chosen()); };
    m_ok = new ExButton(o);
    m_ok->setObjectName(QStringLiteral("ok"));
    l->addWidget(m_cancel, 1);
    l->addWidget(m_ok, 1);
    return row;
}

void TimeDialogPanel::closeWith(const QVariant &v) {
    if (DialogRoute *r = DialogRoute::of(this))
        r->pop(v);
}

void TimeDialogPanel::paintEvent(QPaintEvent *) {
    paintBox(this, QRectF(rect()),
             {.color = WidgetTheme::card(), .borderRadius = BorderRadius::circular(WidgetTheme::theme().dialog.radius)});
}

void TimeDialogPanel::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        closeWith(chosen());
        return;
    }
    QWidget::keyPressEvent(e);
}

// --- one time of day ------------------------------------------------------------------------

TimePickerPanel::TimePickerPanel(QTime initial, QWidget *parent) : TimeDialogPanel(parent) {
    setObjectName(QStringLiteral("timePickerPanel"));
    setFixedWidth(260);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 15);
    lay->setSpacing(15);
    m_edit = makeTimeEdit(initial);
    m_edit->setMinimumHeight(40);
    lay->addWidget(m_edit);
    lay->addWidget(buttonRow());
}

QVariant TimePickerPanel::chosen() const { return m_edit->time(); }

QCoro::Task<std::optional<QTime>> showTimePickerDialog(QTime initial) {
    Toast::dismissAll();
    auto *panel = new TimePickerPanel(initial);
    DialogRoute *route = DialogRoute::push(panel, DialogRouteOptions{});
    panel->timeEdit()->setFocus(Qt::OtherFocusReason);
    const QVariant v = co_await route->result();
    co_return routeValue<QTime>(v);
}

// --- the range dial -------------------------------------------------------------------------

const QStringList &TimeRangeDial::clockLabels() {
    static const QStringList labels{QStringLiteral("0"),  QStringLiteral("3"),  QStringLiteral(" 6"),
                                    QStringLiteral("9"),  QStringLiteral("12"), QStringLiteral("15"),
                                    QStringLiteral("18"), QStringLiteral("21")};
    return labels;
}

double TimeRangeDial::angleOf(QTime t) { return (t.hour() * 60 + t.minute()) * 360.0 / kDayMinutes; }

QTime TimeRangeDial::timeAt(double angle) {
    double a = std::fmod(angle, 360.0);
    if (a < 0)
        a += 360;
    int minutes = int(std::lround(a * kDayMinutes / 360.0 / 5.0)) * 5;
    minutes %= kDayMinutes;
    return QTime(minutes / 60, minutes % 60);
}

TimeRangeDial::TimeRangeDial(TimeRange range, QWidget *parent) : QWidget(parent), m_range(range) {
    setObjectName(QStringLiteral("timeRangeDial"));
    setMinimumSize(200, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TimeRangeDial::setRange(TimeRange range) {
    if (range == m_range)
        return;
    m_range = range;
    update();
}

QPointF TimeRangeDial::centre() const { return QRectF(rect()).center(); }
double TimeRangeDial::radius() const { return std::min(width(), height()) / 2.0 - 18; }

namespace {
QPointF onCircle(QPointF c, double r, double degrees) {
    const double rad = degrees * std::numbers::pi / 180.0;
    return {c.x() + r * std::sin(rad), c.y() - r * std::cos(rad)};
}
} // namespace

QPointF TimeRangeDial::handlePos(bool start) const {
    return onCircle(centre(), radius(), angleOf(start ? m_range.start : m_range.end));
}

QPointF TimeRangeDial::labelPos(int index) const { return onCircle(centre(), radius() - 30, index * 45.0); }

void TimeRangeDial::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre();
    const double r = radius();
    const QColor track = WidgetTheme::canvas();
    p.setPen(QPen(track, 14, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(c, r, r);
    // The range clockwise from start to end (across midnight when the end comes first).
    const double a0 = angleOf(m_range.start);
    double span = angleOf(m_range.end) - a0;
    if (span < 0)
        span += 360;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.setPen(QPen(RGB::withOpacity(RGB::primary, 0.6), 14, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(box, qRound((90 - a0) * 16), qRound(-span * 16));
    p.setPen(Qt::NoPen);
    p.setBrush(RGB::primary);
    p.drawEllipse(handlePos(true), 9, 9);
    p.setBrush(WidgetTheme::deepPrimary());
    p.drawEllipse(handlePos(false), 9, 9);
    p.setPen(WidgetTheme::text());
    p.setFont(textStyle(13).font());
    const QStringList &labels = clockLabels();
    for (int i = 0; i < labels.size(); ++i) {
        const QPointF at = labelPos(i);
        p.drawText(QRectF(at.x() - 15, at.y() - 10, 30, 20), Qt::AlignCenter, labels[i]);
    }
}

void TimeRangeDial::mousePressEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF pos = e->position();
    const double ds = QLineF(pos, handlePos(true)).length();
    const double de = QLineF(pos, handlePos(false)).length();
    m_dragStart = ds <= de;
    dragTo(pos);
}

void TimeRangeDial::mouseMoveEvent(QMouseEvent *e) {
    if (m_dragStart)
        dragTo(e->position());
}

void TimeRangeDial::mouseReleaseEvent(QMouseEvent *) { m_dragStart.reset(); }

void TimeRangeDial::dragTo(QPointF pos) {
    const QPointF d = pos - centre();
    if (d.manhattanLength() < 1)
        return;
    const double angle = std::atan2(d.x(), -d.y()) * 180.0 / std::numbers::pi;
    TimeRange next = m_range;
    (*m_dragStart ? next.start : next.end) = timeAt(angle);
    if (next == m_range)
        return;
    m_range = next;
    update();
    Q_EMIT rangeChanged(m_range);
}

// --- the range dialog -----------------------------------------------------------------------

TimeRangePanel::TimeRangePanel(TimeRange range, QWidget *parent) : TimeDialogPanel(parent) {
    setObjectName(QStringLiteral("timeRangePanel"));
    setFixedWidth(320);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 15);
    lay->setSpacing(12);
    auto *times = new QWidget;
    auto *grid = new QHBoxLayout(times);
    grid->setContentsMargins(0, 0, 0, 0);
    auto column = [&](const QString &caption, QTimeEdit *edit) {
        auto *col = new QVBoxLayout;
        auto *label = new QLabel(caption);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(textStyle(13).font());
        setTextColor(label, WidgetTheme::grey());
        col->addWidget(label);
        col->addWidget(edit);
        grid->addLayout(col, 1);
    };
    m_start = makeTimeEdit(range.start);
    m_start->setObjectName(QStringLiteral("startTime"));
    m_end = makeTimeEdit(range.end);
    m_end->setObjectName(QStringLiteral("endTime"));
    column(tt(QStringLiteral("开始时间")), m_start);
    column(tt(QStringLiteral("结束时间")), m_end);
    lay->addWidget(times);
    m_dial = new TimeRangeDial(range);
    m_dial->setFixedHeight(240);
    lay->addWidget(m_dial);
    lay->addWidget(buttonRow());

    connect(m_dial, &TimeRangeDial::rangeChanged, this, [this](TimeRange r) {
        const QSignalBlocker b1(m_start), b2(m_end);
        m_start->setTime(r.start);
        m_end->setTime(r.end);
    });
    auto typed = [this] { m_dial->setRange({m_start->time(), m_end->time()}); };
    connect(m_start, &QTimeEdit::timeChanged, this, typed);
    connect(m_end, &QTimeEdit::timeChanged, this, typed);
}

QVariant TimeRangePanel::chosen() const { return QVariant::fromValue(TimeRange{m_start->time(), m_end->time()}); }

QCoro::Task<std::optional<TimeRange>> selectTimeRange(std::optional<QTime> start, std::optional<QTime> end) {
    Toast::dismissAll();
    auto *panel = new TimeRangePanel({start.value_or(QTime(9, 0)), end.value_or(QTime(18, 0))});
    DialogRoute *route = DialogRoute::push(panel, DialogRouteOptions{});
    panel->startEdit()->setFocus(Qt::OtherFocusReason);
    const QVariant v = co_await route->result();
    co_return routeValue<TimeRange>(v);
}

#include "moc_time_picker.cpp"
