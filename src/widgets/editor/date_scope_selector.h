#pragma once
// The date range of reports: runs of calendar periods (years, quarters, months, weeks, days)
// by kind name, and the range control of the desktop report forms that shows a strip of
// period titles, a custom from-to range or all time.
#include "widgets/common_widget/box_decoration.h"
#include "widgets/list/overlay_sheet.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class ExButton;
class ExIconButton;
class MousePanScrollView;
class QHBoxLayout;
class QLabel;
class TwoDateSelector;

// The mode of a range control: all time, one period of a run, or a custom range.
enum class TimeScopeType { all, section, scope };

// One period: a short title ("" for a custom range or all time), its first second and its
// last second (none for all time). An empty entry has neither title nor dates.
struct TimePeriod {
    QString title;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    bool isEmpty() const { return title.isEmpty() && !start && !end; }
    bool operator==(const TimePeriod &) const = default;
};
using TimePeriodList = QList<TimePeriod>;

class DateScopeMixin {
public:
    // Empties `periods`, appends the periods of the kind ("今年", "上月", "本周", ..., oldest
    // first, `count` of them; "明天" gives count - 1) and returns the index of the one the
    // kind names. An unknown kind leaves the list empty and returns count - 1.
    static int getDateScope(const QString &kind, TimePeriodList &periods, int count);
};

struct DateScopeComboParams {
    std::optional<QDateTime> start; // none: now minus 30 days
    std::optional<QDateTime> end;   // none: now
    TimeScopeType initialType = TimeScopeType::scope;
    int count = 20;
    std::optional<double> width;    // none: all the width there is
    EdgeInsets padding;
    EdgeInsets itemPadding = EdgeInsets::symmetric(3, 0);
    std::function<void(std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType)> onChanged;
};

class DateScopeCombo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr char32_t kMenuIcon = 0xE630;
    static constexpr int kMenuWidth = 300;
    // The kinds the menu offers, in order.
    static const QStringList &kinds();

    explicit DateScopeCombo(DateScopeComboParams params = {}, QWidget *parent = nullptr);

    TimeScopeType timeType() const { return m_type; }
    const TimePeriodList &periods() const { return m_periods; }
    int scopeIndex() const { return m_index; }
    std::optional<QDateTime> start() const { return m_start; }
    std::optional<QDateTime> end() const { return m_end; }
    // The owner's new range: a start or end that differs replaces the held one; the mode,
    // the periods and the selected index stay.
    void setRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end);

    // The menu (what the menu button does) and its three kinds of entries.
    void openMenu();
    void chooseKind(const QString &kind);
    void chooseScope();
    void chooseAll();

    ExIconButton *menuButton() const { return m_menuButton; }
    OverlayEntrySheet &menuSheet() { return m_sheet; }
    // What the current mode shows (only the one of the mode is non-null).
    MousePanScrollView *strip() const { return m_strip; }
    QList<ExButton *> periodButtons() const { return m_periodButtons; }
    TwoDateSelector *dateSelector() const { return m_dates; }
    QLabel *allLabel() const { return m_all; }

protected:
    void showEvent(QShowEvent *) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void rebuild();
    void selectPeriod(int index);
    void scrollStrip(bool toStart);
    void report(TimeScopeType type);

    DateScopeComboParams m_p;
    TimeScopeType m_type;
    TimePeriodList m_periods;
    int m_index = 0;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_content = nullptr;
    MousePanScrollView *m_strip = nullptr;
    QList<ExButton *> m_periodButtons;
    TwoDateSelector *m_dates = nullptr;
    QLabel *m_all = nullptr;
    ExIconButton *m_menuButton = nullptr;
    OverlayEntrySheet m_sheet;
    QList<QWidget *> m_menuEntries; // while the menu is shown
    bool m_shown = false;
};
