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
                    std::function<qint64()> clock = {}, QWidget *parent = nullptr);
    void setItem(const QVariant &item) { m_item = item; }
    // The clock in milliseconds (the wall clock unless one is given).
    std::function<qint64()> clock;

private:
    bool handle(QWidget *w, QEvent *e);
    Callback m_onDoubleTap;
    Callback m_onSecondaryTap;
    QVariant m_item;
    qint64 m_lastPress = 0;
    QVariant m_lastItem;
    bool m_seenAny = false;
    quint64 m_lastTimestamp = 0;
};
