#pragma once
// The calendar that a date cell's button opens: one date, a tap on a day picks it. The grid's
// side of it is LatticeColumnTypeDate::popDateDialog; tests replace the dialog through
// setPicker.
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <functional>

class QWidget;

class LatticeDatePicker {
public:
    static constexpr int kWidth = 325;
    static constexpr int kHeight = 400;

    // The picked dates (empty when the dialog was dismissed).
    using Picker = std::function<QCoro::Task<QList<QDate>>(QWidget *parent, QDate initial)>;
    static QCoro::Task<QList<QDate>> pick(QWidget *parent, QDate initial);
    // Replaces the dialog; an empty function brings the calendar back.
    static void setPicker(Picker picker);
};
