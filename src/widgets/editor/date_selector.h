#pragma once
// Dates picked from a calendar: one date shown as a flat button, and a from-to pair of them.
// Texts are in the firm's date format; all values are local date-times.
#include "widgets/common_widget/box_decoration.h"
#include "widgets/widget_theme.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

class ExButton;
class ExIconButton;
class QCalendarWidget;
class QLabel;

// The calendar dialog: one day, picked by a click (or Enter) at once, between two limits.
// Completes with the day, or none when closed otherwise.
QCoro::Task<std::optional<QDate>> showCalendarDialog(QDate initial, QDate first, QDate last);

// The calendar inside the dialog (tests and keyboard users reach it through the route).
class CalendarPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 325;
    static constexpr int kHeight = 366;
    static constexpr double kRadius = 15;
    CalendarPanel(QDate initial, QDate first, QDate last, QWidget *parent = nullptr);
    QCalendarWidget *calendar() const { return m_calendar; }
    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QCalendarWidget *m_calendar = nullptr;
};

struct DateSelectorParams {
    std::optional<QDateTime> date;
    std::function<void(const QDateTime &)> onChanged; // the picked day at 00:00
    std::optional<TextStyle> style;                  // none: bold 13.6 in the primary colour
    std::optional<Qt::Alignment> alignment;          // none: centre-left
    std::optional<double> height;                    // none: 36
    std::optional<EdgeInsets> padding;               // none: zero
    bool enabled = true;
    bool autoShrink = false; // shrink the text to fit, down to 9 pt
};

class DateSelector : public QWidget {
    Q_OBJECT
public:
    static QDate minDate() { return QDate(1900, 1, 1); }
    static QDate maxDate() { return QDate(2100, 1, 1); }

    explicit DateSelector(DateSelectorParams params = {}, QWidget *parent = nullptr);

    std::optional<QDateTime> date() const { return m_date; }
    // The owner's new value: replaces the held date when it differs.
    void setDate(const std::optional<QDateTime> &date);
    // What the control shows: the date in the firm's format, or "选择" translated.
    QString shownText() const;
    ExButton *button() const { return m_button; }
    bool isPicking() const { return m_picking; }
    // Opens the calendar (what a click does while enabled).
    QCoro::Task<void> pick();

private:
    void refresh();
    DateSelectorParams m_p;
    std::optional<QDateTime> m_date;
    ExButton *m_button = nullptr;
    bool m_picking = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

struct TwoDateSelectorParams {
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    std::optional<TextStyle> style; // none: 13 pt
    std::optional<QColor> color;    // of the date boxes; none: the scaffold background
    EdgeInsets padding;
    // Once per picked date, the other one none: a start at 00:00:00, an end at 23:59:59.
    std::function<void(std::optional<QDateTime>, std::optional<QDateTime>)> onChanged;
    std::function<void()> onClear; // given: a clear button follows the dates
};

class TwoDateSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kClearIcon = 0xE700;
    static constexpr int kBoxHeight = 30;

    explicit TwoDateSelector(TwoDateSelectorParams params = {}, QWidget *parent = nullptr);

    // The owner passes back what it keeps.
    void setStart(const std::optional<QDateTime> &start);
    void setEnd(const std::optional<QDateTime> &end);
    DateSelector *startSelector() const { return m_start; }
    DateSelector *endSelector() const { return m_end; }
    ExIconButton *clearButton() const { return m_clear; }

private:
    TwoDateSelectorParams m_p;
    DateSelector *m_start = nullptr;
    DateSelector *m_end = nullptr;
    ExIconButton *m_clear = nullptr;
};
