#pragma once
// A label, a date and a time of day: the date from the calendar, the time from the time
// picker. Shown in the firm's date and time formats.
#include "widgets/widget_theme.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

class DateSelector;
class ExIconButton;

struct DateTimeEditorParams {
    QWidget *label = nullptr; // shown first, taken over
    std::optional<QDateTime> dateTime; // none: now
    std::function<void(const QDateTime &)> onChanged;
    bool editable = true;
    std::optional<double> height; // of the date and time parts; none: 36
    // Keeps its size and weight; the colour is the primary one (editable) or grey.
    std::optional<TextStyle> style;
};

class DateTimeEditor : public QWidget {
    Q_OBJECT
public:
    explicit DateTimeEditor(DateTimeEditorParams params = {}, QWidget *parent = nullptr);

    QDateTime dateTime() const { return m_value; }
    // The owner's new value: replaces the held one when given and different.
    void setDateTime(const std::optional<QDateTime> &value);
    // The style both parts are drawn in.
    TextStyle shownStyle() const;
    DateSelector *dateSelector() const { return m_date; }
    ExIconButton *timeButton() const { return m_time; }
    QString shownTime() const;
    // Opens the time picker (what a click on the time does while editable).
    QCoro::Task<void> pickTime();

private:
    void setValue(const QDateTime &value);
    void showTime();
    DateTimeEditorParams m_p;
    QDateTime m_value;
    DateSelector *m_date = nullptr;
    ExIconButton *m_time = nullptr;
    bool m_picking = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
