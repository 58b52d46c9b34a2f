#pragma once
// Times of day picked in dialogs: one time (hour and minute) and a daily time range on a
// 24-hour dial.
#include <QCoroTask>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QWidget>
#include <optional>

class ExButton;
class QTimeEdit;

// One time of day; none when the dialog is closed without a choice.
QCoro::Task<std::optional<QTime>> showTimePickerDialog(QTime initial);

struct TimeRange {
    QTime start;
    QTime end;
    bool operator==(const TimeRange &) const = default;
};

// The time-range picker: start (default 09:00) and end (default 18:00) on the dial; none
// when it is dismissed. Callers treat 00:00 to 23:59 as the whole day.
QCoro::Task<std::optional<TimeRange>> selectTimeRange(std::optional<QTime> start = std::nullopt,
                                                      std::optional<QTime> end = std::nullopt);

// The dial of the range picker: a 24-hour ring with the clock labels, the arc of the range
// and a handle at each end that is dragged in steps of 5 minutes.
class TimeRangeDial : public QWidget {
    Q_OBJECT
public:
    // The clock labels, one every three hours from the top ("0", "3", " 6", ...).
    static const QStringList &clockLabels();
    // The angle of a time in degrees clockwise from the top, and back (rounded to 5 minutes).
    static double angleOf(QTime t);
    static QTime timeAt(double angle);

    explicit TimeRangeDial(TimeRange range, QWidget *parent = nullptr);
    TimeRange range() const { return m_range; }
    void setRange(TimeRange range);
    // Where a handle is drawn (in widget coordinates).
    QPointF handlePos(bool start) const;
    // Where a label is drawn (its centre).
    QPointF labelPos(int index) const;
    QSize sizeHint() const override { return {240, 240}; }

Q_SIGNALS:
    void rangeChanged(TimeRange range);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPointF centre() const;
    double radius() const;
    void dragTo(QPointF pos);
    TimeRange m_range;
    std::optional<bool> m_dragStart; // which handle is held
};

// What both time dialogs are: a card with cancel and confirm at the foot; Enter confirms.
class TimeDialogPanel : public QWidget {
    Q_OBJECT
public:
    ExButton *okButton() const { return m_ok; }
    ExButton *cancelButton() const { return m_cancel; }

protected:
    using QWidget::QWidget;
    // What confirming gives back.
    virtual QVariant chosen() const = 0;
    // The cancel and confirm row, made once.
    QWidget *buttonRow();
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void closeWith(const QVariant &v);
    ExButton *m_ok = nullptr;
    ExButton *m_cancel = nullptr;
};

// The content of the range dialog.
class TimeRangePanel : public TimeDialogPanel {
    Q_OBJECT
public:
    explicit TimeRangePanel(TimeRange range, QWidget *parent = nullptr);
    TimeRangeDial *dial() const { return m_dial; }
    QTimeEdit *startEdit() const { return m_start; }
    QTimeEdit *endEdit() const { return m_end; }

protected:
    QVariant chosen() const override;

private:
    TimeRangeDial *m_dial = nullptr;
    QTimeEdit *m_start = nullptr;
    QTimeEdit *m_end = nullptr;
};

// The content of the one-time dialog.
class TimePickerPanel : public TimeDialogPanel {
    Q_OBJECT
public:
    explicit TimePickerPanel(QTime initial, QWidget *parent = nullptr);
    QTimeEdit *timeEdit() const { return m_edit; }

protected:
    QVariant chosen() const override;

private:
    QTimeEdit *m_edit = nullptr;
};
