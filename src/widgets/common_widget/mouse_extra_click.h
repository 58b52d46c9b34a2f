#pragma once
// Right click and double click on an element (grid cells): a listener that never takes the
// pointer from the element itself.
#include <QVariant>
#include <QWidget>
#include <functional>

class QMouseEvent;

class MouseExtraClick : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(QMouseEvent *)>;
    static constexpr qint64 kDoubleTapMs = 300;
    MouseExtraClick(QWidget *child, Callback onDoubleTap, Callback onSecondaryTap, QVariant item = {},
                    QWidget *parent = nullptr);
    void setItem(const QVariant &item) { m_item = item; }
    // The clock in milliseconds (tests replace it).
    std::function<qint64()> clock;

private:
    bool handle(QWidget *w, QEvent *e);
    Callback m_onDoubleTap;
    Callback m_onSecondaryTap;
    QVariant m_item;
    qint64 m_lastPress = 0;
    QVariant m_lastItem;
    const QEvent *m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
};
