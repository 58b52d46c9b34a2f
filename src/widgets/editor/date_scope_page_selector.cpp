#include "widgets/editor/date_scope_page_selector.h"
#include "ui/util/widget_position.h"

#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/date_selector.h"
#include "widgets/list/list_sheet.h"
#include "widgets/tab_bar/scroll_page_bar.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <cmath>

const QStringList &DateScopePageSelector::kinds() {
    static const QStringList k{QStringLiteral("去年"), QStringLiteral("今年"), QStringLiteral("上季"), QStringLiteral("本季"),
                               QStringLiteral("上月"), QStringLiteral("本月"), QStringLiteral("上周"), QStringLiteral("本周"),
                               QStringLiteral("昨天"), QStringLiteral("今天"), QStringLiteral("明天")};
    return k;
}

DateScopePageSelector::DateScopePageSelector(DateScopePageSelectorParams params, QWidget *parent)
    : QWidget(parent), m_p(std::move(params)), m_controller(m_p.pageController), m_type(m_p.initialType),
      m_list(m_p.periods ? m_p.periods : &m_own) {
    setObjectName(QStringLiteral("dateScopePageSelector"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_index = m_list->isEmpty() ? 0 : int(m_list->size()) - 1;
    const QDateTime now = TimeUtils::now();
    m_start = m_p.start.value_or(now.addDays(-30));
    m_end = m_p.end.value_or(now);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    const bool left = m_p.alignment & Qt::AlignLeft;
    ExIconButtonParams b;
    b.icon = int(kMenuIcon);
    b.iconSize = 20;
    b.padding = EdgeInsets::all(left ? 8 : 3);
    b.iconPadding = EdgeInsets{};
    b.skipTraversal = false;
    b.onPressed = [this] { openMenu(); };
    m_menuButton = new ExIconButton(b);
    m_menuButton->setObjectName(QStringLiteral("dateScopeMenu"));
    m_row->addWidget(m_menuButton, 0, Qt::AlignVCenter);
    if (m_controller) {
        m_attached = m_controller->page().has_value();
        // The strip needs the owner's page view; it appears once the view is attached.
        connect(m_controller, &PageController::changed, this, [this] {
            const bool attached = m_controller && m_controller->page().has_value();
            if (attached != m_attached) {
                m_attached = attached;
                if (m_type == TimeScopeType::section)
                    rebuild();
            }
        });
    }
    rebuild();
}

void DateScopePageSelector::rebuild() {
    if (m_content) {
        m_row->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater(); // it may hold the control being clicked
    }
    m_content = nullptr;
    m_bar = nullptr;
    m_kindLabel = nullptr;
    m_dates = nullptr;
    m_all = nullptr;
    const bool left = m_p.alignment & Qt::AlignLeft;

    switch (m_type) {
    case TimeScopeType::section:
        if (m_controller && m_controller->page()) {
            QList<std::optional<QString>> labels;
            for (const TimePeriod &p : *m_list)
                labels << Language::trans(p.title);
            m_bar = new ScrollPageBar(
                m_controller, int(m_list->size()), m_p.visibleCount,
                [this](int page) {
                    if (m_p.onChanged)
                        m_p.onChanged(*m_list, page, m_type);
                },
                labels);
            m_content = m_bar;
        } else {
            m_kindLabel = new QLabel(Language::trans(m_kind));
            m_kindLabel->setObjectName(QStringLiteral("kindName"));
            m_kindLabel->setTextFormat(Qt::PlainText);
            m_kindLabel->setAlignment(Qt::AlignCenter);
            m_content = m_kindLabel;
        }
        break;
    case TimeScopeType::scope: {
        TwoDateSelectorParams d;
        d.start = m_start;
        d.end = m_end;
        d.color = QColor(Qt::transparent);
        d.onChanged = [this](auto s, auto e) { datePicked(s, e); };
        m_dates = new TwoDateSelector(d);
        m_content = m_dates;
        break;
    }
    case TimeScopeType::all: {
        ExButtonParams a;
        a.text = tt(QStringLiteral("全部时间"));
        a.textStyle = TST::smallPrimary();
        a.height = kHeight;
        a.alignment = (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        a.padding = EdgeInsets::symmetric(5, 0);
        a.onPressed = [this] { openMenu(); };
        m_all = new ExButton(a);
        m_all->setObjectName(QStringLiteral("allTime"));
        m_content = m_all;
        break;
    }
    }
    m_row->insertWidget(left ? 1 : 0, m_content, 1);
    m_content->show();
}

void DateScopePageSelector::replaceList(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    TimePeriodList list{TimePeriod{QString(), start, end}};
    for (int i = 1; i < m_p.count; ++i)
        list.append(TimePeriod{});
    // A new list: the owner's one is left as it was and gets this one through onChanged.
    m_own = std::move(list);
    m_list = &m_own;
    m_index = 0;
}

void DateScopePageSelector::datePicked(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    if (start)
        m_start = start;
    if (end)
        m_end = end;
    m_type = TimeScopeType::scope;
    replaceList(m_start, m_end);
    if (m_p.onChanged)
        m_p.onChanged(*m_list, 0, TimeScopeType::scope);
    rebuild();
    if (m_menuDates) {
        m_menuDates->setStart(m_start);
        m_menuDates->setEnd(m_end);
    }
}

void DateScopePageSelector::showRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    m_start = start;
    m_end = end;
    m_type = start || end ? TimeScopeType::scope : TimeScopeType::all;
    if (m_type == TimeScopeType::all)
        m_kind = tt(QStringLiteral("全部时间"));
    replaceList(start, end);
    rebuild();
}

void DateScopePageSelector::chooseKind(const QString &kind) {
    closeMenu();
    const bool modeChanged = m_type != TimeScopeType::section;
    m_type = TimeScopeType::section;
    const std::optional<double> page = m_controller ? m_controller->page() : std::nullopt;
    if (kind == m_kind && page && std::lround(*page) == m_index) {
        if (modeChanged)
            rebuild();
        return;
    }
    m_kind = kind;
    m_index = DateScopeMixin::getDateScope(kind, *m_list, m_p.count);
    if (!m_list->isEmpty()) {
        // A count below 2 would name a period before the first.
        m_index = std::clamp(m_index, 0, int(m_list->size()) - 1);
        m_start = m_list->at(m_index).start;
        m_end = m_list->at(m_index).end;
    }
    rebuild();
    // Once laid out: the owner's view shows the period before the owner hears of it.
    const int index = m_index;
    QTimer::singleShot(0, this, [this, index] {
        if (m_controller)
            m_controller->jumpToPage(index);
        if (m_p.onChanged)
            m_p.onChanged(*m_list, index, TimeScopeType::section);
    });
}

void DateScopePageSelector::chooseAll() {
    m_type = TimeScopeType::all;
    m_kind = tt(QStringLiteral("全部时间"));
    replaceList(std::nullopt, std::nullopt);
    if (m_p.onChanged)
        m_p.onChanged(*m_list, 0, TimeScopeType::all);
    closeMenu();
    rebuild();
}

ShowListWidget *DateScopePageSelector::menu() const { return m_menuContext ? ShowListWidget::of(m_menuContext) : nullptr; }

void DateScopePageSelector::closeMenu() {
    if (ShowListWidget *sheet = menu())
        sheet->close();
}

QWidget *DateScopePageSelector::menuEntry(int row) {
    auto flat = [](const QString &text, const QString &name, std::function<void()> act, double height) {
        ExButtonParams p;
        p.text = text;
        p.textStyle = textStyle(13);
        p.height = height;
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.padding = EdgeInsets::symmetric(10, 0);
        p.onPressed = std::move(act);
        auto *b = new ExButton(p);
        b->setObjectName(name);
        return b;
    };
    if (row == 0) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("kindGrid"));
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(20, 10, 10, 10);
        grid->setVerticalSpacing(10);
        grid->setHorizontalSpacing(10);
        const QStringList &k = kinds();
        for (int i = 0; i < k.size(); ++i) {
            const QString kind = k[i];
            grid->addWidget(flat(Language::trans(kind), QStringLiteral("kind_") + kind, [this, kind] { chooseKind(kind); }, 50),
                            i / 2, i % 2);
        }
        m_menuContext = box;
        return box;
    }
    if (row == 1) {
        auto *box = new QWidget;
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(20, 5, 10, 5);
        auto *label = new QLabel(tt(QStringLiteral("业务日期")));
        label->setFont(textStyle(13).font());
        line->addWidget(label);
        TwoDateSelectorParams d;
        d.start = m_start;
        d.end = m_end;
        d.style = TST::primaryBold();
        d.onChanged = [this](auto s, auto e) {
            datePicked(s, e);
            if (e)
                closeMenu();
        };
        d.onClear = [this] {
            m_start.reset();
            m_end.reset();
            if (m_menuDates) {
                m_menuDates->setStart(std::nullopt);
                m_menuDates->setEnd(std::nullopt);
            }
            rebuild();
        };
        m_menuDates = new TwoDateSelector(d);
        m_menuDates->setObjectName(QStringLiteral("menuDates"));
        line->addWidget(m_menuDates, 1);
        return box;
    }
    return flat(tt(QStringLiteral("全部时间")), QStringLiteral("chooseAll"), [this] { chooseAll(); }, 40);
}

QCoro::Task<void> DateScopePageSelector::openMenu() {
    if (m_menuOpen)
        co_return;
    m_menuOpen = true;
    const ScreenWork::Ticket self = work().alive();
    ListSheetOptions o;
    o.offsetHeight = getOffsetHeight(this, 4); // also releases the keyboard focus
    o.backColor = WidgetTheme::scaffold();
    o.clickRet = false;
    o.itemCount = 3;
    o.builder = [this](QWidget *, int row) { return menuEntry(row); };
    // The sheet closes with no row chosen (its rows act themselves): only a page gone stops here.
    co_await self(showListSheet(SheetPosition::top, std::move(o), this));
    if (!self)
        co_return;
    m_menuOpen = false;
    m_menuDates = nullptr;
    m_menuContext = nullptr;
}

#include "moc_date_scope_page_selector.cpp"
