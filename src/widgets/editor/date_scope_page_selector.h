#pragma once
// The range control of the report pages that show one page per period: a strip of period
// titles over the owner's page view, a custom from-to range or all time. It reports the
// whole period list with the index of the chosen period.
#include "widgets/editor/date_scope_selector.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>

class PageController;
class ScrollPageBar;
class ShowListWidget;

struct DateScopePageSelectorParams {
    PageController *pageController = nullptr; // the owner's page view, one page per period
    std::optional<QDateTime> start;           // none: now minus 30 days
    std::optional<QDateTime> end;             // none: now
    TimeScopeType initialType = TimeScopeType::all;
    // The owner's current list, refilled in place when a kind is chosen; none: a list of
    // the selector's own.
    TimePeriodList *periods = nullptr;
    int count = 20;
    int visibleCount = 5;
    Qt::Alignment alignment = Qt::AlignLeft; // side of the menu button and of "全部时间"
    std::function<void(const TimePeriodList &periods, int index, TimeScopeType)> onChanged;
};

class DateScopePageSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr char32_t kMenuIcon = 0xE630;
    // The kinds the menu offers, in order.
    static const QStringList &kinds();

    explicit DateScopePageSelector(DateScopePageSelectorParams params = {}, QWidget *parent = nullptr);

    TimeScopeType timeType() const { return m_type; }
    const TimePeriodList &periods() const { return *m_list; }
    int selectedIndex() const { return m_index; }
    QString currentKind() const { return m_kind; }
    std::optional<QDateTime> start() const { return m_start; }
    std::optional<QDateTime> end() const { return m_end; }

    // Shows a range the owner took from elsewhere, as a from-to pair (all time when both are
    // none), without reporting it back.
    void showRange(std::optional<QDateTime> start, std::optional<QDateTime> end);

    // The menu sheet (what the menu button does) and its entries.
    QCoro::Task<void> openMenu();
    void chooseKind(const QString &kind);
    void chooseAll();
    ShowListWidget *menu() const;

    ExIconButton *menuButton() const { return m_menuButton; }
    // What the current mode shows (only the one of the mode is non-null).
    ScrollPageBar *pageBar() const { return m_bar; }
    QLabel *kindLabel() const { return m_kindLabel; }
    TwoDateSelector *dateSelector() const { return m_dates; }
    ExButton *allButton() const { return m_all; }

private:
    void rebuild();
    // A picked start or end from the strip's or the menu's date pair.
    void datePicked(std::optional<QDateTime> start, std::optional<QDateTime> end);
    // A new list of one record with the range and count - 1 empty ones.
    void replaceList(std::optional<QDateTime> start, std::optional<QDateTime> end);
    QWidget *menuEntry(int row);
    void closeMenu();

    DateScopePageSelectorParams m_p;
    QPointer<PageController> m_controller;
    TimeScopeType m_type;
    QString m_kind;
    TimePeriodList m_own;
    TimePeriodList *m_list;
    int m_index = 0;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    bool m_attached = false;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_content = nullptr;
    ScrollPageBar *m_bar = nullptr;
    QLabel *m_kindLabel = nullptr;
    TwoDateSelector *m_dates = nullptr;
    ExButton *m_all = nullptr;
    ExIconButton *m_menuButton = nullptr;
    QPointer<QWidget> m_menuContext; // a control inside the open menu sheet
    TwoDateSelector *m_menuDates = nullptr;
    bool m_menuOpen = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
