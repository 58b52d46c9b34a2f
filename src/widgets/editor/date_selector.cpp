#include "widgets/editor/date_selector.h"

#include "util/language.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/size_text.h"
#include "widgets/dialog/dialog_route.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QLabel>
#include <QPainter>
#include <QPointer>

CalendarPanel::CalendarPanel(QDate initial, QDate first, QDate last, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendarPanel"));
    setFixedSize(kWidth, kHeight);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    m_calendar = new QCalendarWidget;
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(initial);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    lay->addWidget(m_calendar);
    // A click on a day picks it at once; Enter does the same from the keyboard.
    auto picked = [this](QDate d) {
        if (DialogRoute *r = DialogRoute::of(this); r && d.isValid())
            r->pop(d);
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, picked);
    connect(m_calendar, &QCalendarWidget::activated, this, picked);
}

void CalendarPanel::paintEvent(QPaintEvent *) {
    paintBox(this, QRectF(rect()), {.color = WidgetTheme::card(), .borderRadius = BorderRadius::circular(kRadius)});
}

QCoro::Task<std::optional<QDate>> showCalendarDialog(QDate initial, QDate first, QDate last) {
    Toast::dismissAll();
    auto *panel = new CalendarPanel(initial, first, last);
    DialogRouteOptions ro;
    ro.barrierDismissible = true;
    DialogRoute *route = DialogRoute::push(panel, ro);
    panel->calendar()->setFocus(Qt::OtherFocusReason);
    const QVariant v = co_await route->result();
    co_return routeValue<QDate>(v);
}

// --- DateSelector -------------------------------------------------------------------------

namespace {
void setCaption(ExButton *b, const QString &text) {
    b->setText(text);
    if (auto *l = qobject_cast<QLabel *>(b->caption()))
        l->setText(text);
    else if (auto *s = qobject_cast<SizeText *>(b->caption()))
        s->setText(text);
}
} // namespace

DateSelector::DateSelector(DateSelectorParams params, QWidget *parent)
    : QWidget(parent), m_p(std::move(params)), m_date(m_p.date) {
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    ExButtonParams b;
    b.text = shownText();
    b.textStyle = m_p.style.value_or(textStyle(13.6, RGB::primary, true));
    b.fillColor = QColor(Qt::transparent);
    b.borderColor = Qt::transparent;
    b.padding = m_p.padding.value_or(EdgeInsets{});
    b.height = m_p.height.value_or(36);
    b.alignment = m_p.alignment.value_or(Qt::AlignLeft | Qt::AlignVCenter);
    b.fitText = m_p.autoShrink;
    b.onPressed = [this] {
        if (m_p.enabled)
            pick();
    };
    m_button = new ExButton(b);
    m_button->setObjectName(QStringLiteral("dateButton"));
    if (!m_p.enabled) {
        // Shown only: no hover, no focus, no click.
        m_button->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_button->setFocusPolicy(Qt::NoFocus);
    }
    lay->addWidget(m_button);
    setFixedHeight(qRound(b.height.value_or(36)));
}

QString DateSelector::shownText() const { return m_date ? timeToDate(m_date) : tt(QStringLiteral("选择")); }

void DateSelector::setDate(const std::optional<QDateTime> &date) {
    if (date == m_date)
        return;
    m_date = date;
    refresh();
}

void DateSelector::refresh() { setCaption(m_button, shownText()); }

QCoro::Task<void> DateSelector::pick() {
    if (m_picking)
        co_return;
    m_picking = true;
    const ScreenWork::Ticket self = work().alive();
    const QDate initial = m_date ? m_date->date() : TimeUtils::now().date();
    const std::optional<QDate> day = co_await self(showCalendarDialog(initial, minDate(), maxDate()));
    if (!self)
        co_return;
    m_picking = false;
    if (!day)
        co_return;
    m_date = QDateTime(*day, QTime(0, 0));
    refresh();
    if (m_p.onChanged)
        m_p.onChanged(*m_date);
}

// --- TwoDateSelector ----------------------------------------------------------------------

namespace {
// A box 30 high with corners of 8 in the given colour around a date selector.
class DateBox : public QWidget {
public:
    DateBox(QWidget *child, QColor color) : m_color(color) {
        setFixedHeight(TwoDateSelector::kBoxHeight);
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(6, 0, 6, 0);
        l->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        paintBox(this, QRectF(rect()), {.color = m_color, .borderRadius = BorderRadius::circular(8)});
    }

private:
    QColor m_color;
};
} // namespace

TwoDateSelector::TwoDateSelector(TwoDateSelectorParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(m_p.padding.margins());
    row->setSpacing(2);
    const TextStyle style = m_p.style.value_or(textStyle(13));
    const QColor color = m_p.color.value_or(WidgetTheme::scaffold());
    auto selector = [&](std::optional<QDateTime> date, bool start) {
        DateSelectorParams d;
        d.date = date;
        d.style = style;
        d.height = kBoxHeight;
        d.alignment = Qt::AlignCenter;
        d.onChanged = [this, start](const QDateTime &day) {
            if (!m_p.onChanged)
                return;
            if (start)
                m_p.onChanged(TimeUtils::dayStart(day), std::nullopt);
            else
                m_p.onChanged(std::nullopt, TimeUtils::dayEnd(day));
        };
        return new DateSelector(d);
    };
    m_start = selector(m_p.start, true);
    m_start->setObjectName(QStringLiteral("startDate"));
    m_end = selector(m_p.end, false);
    m_end->setObjectName(QStringLiteral("endDate"));
    row->addWidget(new DateBox(m_start, color), 1);
    auto *tilde = new QLabel(QStringLiteral("~ "));
    tilde->setAlignment(Qt::AlignCenter);
    tilde->setFont(style.font());
    row->addWidget(tilde);
    row->addWidget(new DateBox(m_end, color), 1);
    if (m_p.onClear) {
        ExIconButtonParams c;
        c.icon = int(kClearIcon);
        c.iconSize = 20;
        c.onPressed = [this] {
            if (m_p.onClear)
                m_p.onClear();
        };
        m_clear = new ExIconButton(c);
        m_clear->setObjectName(QStringLiteral("clearDates"));
        row->addWidget(m_clear);
    }
}

void TwoDateSelector::setStart(const std::optional<QDateTime> &start) { m_start->setDate(start); }
void TwoDateSelector::setEnd(const std::optional<QDateTime> &end) { m_end->setDate(end); }

#include "moc_date_selector.cpp"
