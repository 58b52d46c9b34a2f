#include "widgets/editor/date_scope_selector.h"

#include "util/language.h"
#include "ui/util/theme_provider.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/editor/date_selector.h"
#include "widgets/widget_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {
TimePeriod period(QString title, QDate first, QDate last) {
    return {std::move(title), TimeUtils::dayStart(QDateTime(first, QTime(0, 0))),
            TimeUtils::dayEnd(QDateTime(last, QTime(0, 0)))};
}
QDateTime atMidnight(QDate d) { return QDateTime(d, QTime(0, 0)); }
} // namespace

int DateScopeMixin::getDateScope(const QString &kind, TimePeriodList &periods, int count) {
    periods.clear();
    const QDate today = TimeUtils::now().date();
    const int n = count;
    const QDate monthFirst(today.year(), today.month(), 1);

    if (kind == u"去年" || kind == u"今年") {
        for (int year = today.year() - (n - 1); year <= today.year(); ++year)
            periods.append(period(QString::number(year), QDate(year, 1, 1), QDate(year, 12, 31)));
        return kind == u"去年" ? n - 2 : n - 1;
    }
    if (kind == u"上季" || kind == u"本季") {
        for (int k = n - 1; k >= 0; --k) {
            const QDateTime d = atMidnight(monthFirst.addMonths(-3 * k));
            periods.append(period(QStringLiteral("Q%1").arg((d.date().month() + 2) / 3),
                                  TimeUtils::quarterStart(d).date(), TimeUtils::quarterEnd(d).date()));
        }
        return kind == u"上季" ? n - 2 : n - 1;
    }
    if (kind == u"上月" || kind == u"本月") {
        for (int k = n - 1; k >= 0; --k) {
            const QDateTime d = atMidnight(monthFirst.addMonths(-k));
            periods.append(period(tt(QStringLiteral("%1月").arg(d.date().month())), TimeUtils::monthStart(d).date(),
                                  TimeUtils::monthEnd(d).date()));
        }
        return kind == u"上月" ? n - 2 : n - 1;
    }
    if (kind == u"上周" || kind == u"本周") {
        for (int k = n - 1; k >= 0; --k) {
            const QDate day = today.addDays(-7 * k);
            const QDate monday = day.addDays(-(day.dayOfWeek() - 1));
            // Numbered from the day itself (today's weekday), not from its Monday.
            const qint64 week = QDate(day.year(), 1, 1).daysTo(day) / 7 + 1;
            periods.append(period(QString::number(week) + tt(QStringLiteral("周")), monday, monday.addDays(6)));
        }
        return kind == u"上周" ? n - 2 : n - 1;
    }
    if (kind == u"昨天" || kind == u"今天") {
        for (int k = n - 1; k >= 0; --k) {
            const QDate day = today.addDays(-k);
            periods.append(period(QString::number(day.day()), day, day));
        }
        return kind == u"昨天" ? n - 2 : n - 1;
    }
    if (kind == u"明天") {
        for (int i = 1; i <= n - 1; ++i) {
            const QDate day = today.addDays(i);
            periods.append(period(QString::number(day.day()), day, day));
        }
        return 0;
    }
    return n - 1;
}

// --- DateScopeCombo -----------------------------------------------------------------------

const QStringList &DateScopeCombo::kinds() {
    static const QStringList k{QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("明天"),
                               QStringLiteral("本周"), QStringLiteral("本月"), QStringLiteral("本季"),
                               QStringLiteral("今年")};
    return k;
}

DateScopeCombo::DateScopeCombo(DateScopeComboParams params, QWidget *parent)
    : QWidget(parent), m_p(std::move(params)), m_type(m_p.initialType) {
    setObjectName(QStringLiteral("dateScopeCombo"));
    const QDateTime now = TimeUtils::now();
    m_start = m_p.start.value_or(now.addDays(-30));
    m_end = m_p.end.value_or(now);
    setFixedHeight(kHeight);
    if (m_p.width)
        setFixedWidth(qRound(*m_p.width));
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(m_p.padding.margins());
    m_row->setSpacing(0);

    ExIconButtonParams b;
    b.icon = int(kMenuIcon);
    b.iconSize = 24;
    b.padding = EdgeInsets::all(2);
    b.iconPadding = EdgeInsets{};
    b.skipTraversal = false;
    b.onPressed = [this] { openMenu(); };
    m_menuButton = new ExIconButton(b);
    m_menuButton->setObjectName(QStringLiteral("dateScopeMenu"));
    m_row->addWidget(m_menuButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    rebuild();
}

void DateScopeCombo::setRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end) {
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    if (m_dates) {
        m_dates->setStart(m_start);
        m_dates->setEnd(m_end);
    }
}

void DateScopeCombo::report(TimeScopeType type) {
    if (m_p.onChanged)
        m_p.onChanged(m_start, m_end, type);
}

void DateScopeCombo::rebuild() {
    const bool hadFocus = m_content && m_content->isAncestorOf(QApplication::focusWidget());
    int scroll = -1;
    if (m_strip)
        scroll = m_strip->scrollArea()->horizontalScrollBar()->value();
    if (m_content) {
        // The old content may hold the button being clicked: it goes once its handler is done.
        m_row->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = nullptr;
    m_strip = nullptr;
    m_periodButtons.clear();
    m_dates = nullptr;
    m_all = nullptr;

    switch (m_type) {
    case TimeScopeType::section: {
        auto *items = new QWidget;
        auto *itemRow = new QHBoxLayout(items);
        itemRow->setContentsMargins(0, 0, 0, 0);
        itemRow->setSpacing(0);
        for (int i = 0; i < m_periods.size(); ++i) {
            ExButtonParams p;
            p.text = Language::trans(m_periods[i].title);
            p.textStyle = i == m_index ? TST::normalPrimaryBold() : textStyle(13.6, WidgetTheme::grey());
            p.padding = m_p.itemPadding;
            p.height = kHeight - m_p.padding.vertical();
            p.onPressed = [this, i] { selectPeriod(i); };
            auto *button = new ExButton(p);
            button->setObjectName(QStringLiteral("period%1").arg(i));
            button->setProperty("selected", i == m_index);
            itemRow->addWidget(button);
            m_periodButtons.append(button);
        }
        MousePanScrollViewParams sp;
        sp.direction = Qt::Horizontal;
        m_strip = new MousePanScrollView(items, sp);
        m_strip->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // As wide as the titles need, packed at the right; narrower when the room is short.
        m_strip->setMaximumWidth(items->sizeHint().width());
        auto *box = new QWidget;
        auto *boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(0, 0, 0, 0);
        boxRow->addStretch(1);
        boxRow->addWidget(m_strip, 1);
        m_content = box;
        if (scroll >= 0)
            QTimer::singleShot(0, m_strip, [s = m_strip, scroll] { s->scrollArea()->horizontalScrollBar()->setValue(scroll); });
        if (hadFocus && m_index >= 0 && m_index < m_periodButtons.size())
            m_periodButtons[m_index]->setFocus(Qt::OtherFocusReason);
        break;
    }
    case TimeScopeType::scope: {
        TwoDateSelectorParams d;
        d.start = m_start;
        d.end = m_end;
        d.padding = EdgeInsets::all(5);
        d.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e) {
            if (s)
                m_start = s;
            if (e)
                m_end = e;
            if (m_dates) {
                m_dates->setStart(m_start);
                m_dates->setEnd(m_end);
            }
            report(TimeScopeType::scope);
        };
        m_dates = new TwoDateSelector(d);
        m_content = m_dates;
        break;
    }
    case TimeScopeType::all: {
        m_all = new QLabel(tt(QStringLiteral("全部时间")) + QStringLiteral("   "));
        m_all->setObjectName(QStringLiteral("allTime"));
        m_all->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_content = m_all;
        break;
    }
    }
    m_row->insertWidget(0, m_content, 1);
    m_content->show();
    if (hadFocus && !m_content->isAncestorOf(QApplication::focusWidget()))
        m_menuButton->setFocus(Qt::OtherFocusReason);
}

void DateScopeCombo::selectPeriod(int index) {
    if (index < 0 || index >= m_periods.size())
        return;
    m_index = index;
    m_start = m_periods[index].start;
    m_end = m_periods[index].end;
    report(TimeScopeType::section);
    rebuild();
}

void DateScopeCombo::scrollStrip(bool toStart) {
    if (!m_strip)
        return;
    // Once the rebuilt strip has been laid out.
    QPointer<MousePanScrollView> strip(m_strip);
    QTimer::singleShot(0, this, [strip, toStart] {
        if (!strip)
            return;
        QScrollBar *bar = strip->scrollArea()->horizontalScrollBar();
        if (!toStart && bar->maximum() == 0 && !strip->isVisible()) {
            // Not laid out yet: once the strip has its extent.
            QObject::connect(
                bar, &QScrollBar::rangeChanged, strip, [bar](int, int max) { bar->setValue(max); },
                Qt::SingleShotConnection);
            return;
        }
        bar->setValue(toStart ? bar->minimum() : bar->maximum());
    });
}

void DateScopeCombo::showEvent(QShowEvent *) {
    if (!m_shown) {
        m_shown = true;
        scrollStrip(false);
    }
}

void DateScopeCombo::openMenu() {
    QList<QWidget *> entries;
    auto entry = [&](const QString &text, const QString &name, std::function<void()> act) {
        ExButtonParams p;
        p.text = text;
        p.textStyle = textStyle(13);
        p.height = 30;
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.padding = EdgeInsets::symmetric(10, 0);
        p.onPressed = std::move(act);
        auto *b = new ExButton(p);
        b->setObjectName(name);
        entries.append(b);
    };
    for (const QString &kind : kinds())
        entry(Language::trans(kind), QStringLiteral("kind_") + kind, [this, kind] { chooseKind(kind); });
    entry(tt(QStringLiteral("时间段")), QStringLiteral("chooseScope"), [this] { chooseScope(); });
    entry(tt(QStringLiteral("全部时间")), QStringLiteral("chooseAll"), [this] { chooseAll(); });

    FlexParams fp = columnParams();
    fp.mainAxisSize = MainAxisSize::min;
    fp.crossAxisAlignment = CrossAxisAlignment::stretch;
    fp.width = kMenuWidth;
    fp.padding = EdgeInsets::symmetric(0, 5);
    fp.color = WidgetTheme::card();
    fp.borderRadius = BorderRadius::circular(10);
    fp.border = Border::all(WidgetTheme::theme().focusColor, 1);
    BoxShadow shadow;
    shadow.color = WidgetTheme::shadow();
    shadow.blurRadius = 10;
    fp.boxShadow = {shadow};
    auto *menu = new FlexList(entries, fp);
    menu->setObjectName(QStringLiteral("dateScopeMenuPanel"));

    OverlayShowOptions o;
    o.borderRadius = BorderRadius::circular(5);
    o.width = kMenuWidth;
    o.height = menu->sizeHint().height();
    const QPointF at = QPointF(mapTo(window(), QPoint(0, height()))) + QPointF(0, 10);
    m_sheet.show(menu, this, at, o);
    m_menuEntries = entries;
    for (QWidget *e : entries)
        e->installEventFilter(this);
    if (!entries.isEmpty())
        entries.first()->setFocus(Qt::PopupFocusReason);
}

bool DateScopeCombo::eventFilter(QObject *o, QEvent *e) {
    // The menu by keyboard: arrows move between the entries, Escape closes it.
    auto *w = qobject_cast<QWidget *>(o);
    if (e->type() != QEvent::KeyPress || !m_sheet.entry() || !w || !m_menuEntries.contains(w))
        return QWidget::eventFilter(o, e);
    const int key = static_cast<QKeyEvent *>(e)->key();
    const int at = int(m_menuEntries.indexOf(w));
    const int n = int(m_menuEntries.size());
    if (key == Qt::Key_Escape) {
        m_sheet.close();
        m_menuEntries.clear();
        m_menuButton->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        m_menuEntries[(at + (key == Qt::Key_Down ? 1 : n - 1)) % n]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        static_cast<QAbstractButton *>(m_menuEntries[at])->click();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void DateScopeCombo::chooseKind(const QString &kind) {
    m_sheet.close();
    m_type = TimeScopeType::section;
    m_index = DateScopeMixin::getDateScope(kind, m_periods, m_p.count);
    if (!m_periods.isEmpty()) {
        // A count below 2 would name a period before the first.
        m_index = std::clamp(m_index, 0, int(m_periods.size()) - 1);
        m_start = m_periods[m_index].start;
        m_end = m_periods[m_index].end;
        report(TimeScopeType::section);
    }
    rebuild();
    scrollStrip(m_index == 0);
}

void DateScopeCombo::chooseScope() {
    m_sheet.close();
    m_type = TimeScopeType::scope;
    rebuild();
}

void DateScopeCombo::chooseAll() {
    m_sheet.close();
    m_type = TimeScopeType::all;
    rebuild();
    if (m_p.onChanged)
        m_p.onChanged(std::nullopt, std::nullopt, TimeScopeType::all);
}

#include "moc_date_scope_selector.cpp"
