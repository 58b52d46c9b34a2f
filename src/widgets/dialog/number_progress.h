#pragma once
// A percentage bar with its figure written over it.
#include <QColor>
#include <QWidget>

class NumberProgress : public QWidget {
    Q_OBJECT
public:
    NumberProgress(double value, QColor valueColor, QWidget *parent = nullptr);
    void setValue(double value);
    double value() const { return m_value; }
    // "100%" from 1 on, else the whole percent (truncated) and "%".
    static QString percentText(double value);
    QString text() const { return percentText(m_value); }
    QSize sizeHint() const override;

    double barHeight = 10;
    QColor background = QColor::fromRgba(0xFFEEA300);
    QColor textColor = Qt::white;
    double textSize = 8;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_value;
    QColor m_valueColor;
};
