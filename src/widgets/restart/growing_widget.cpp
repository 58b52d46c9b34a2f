#include "widgets/restart/growing_widget.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>
#include <QTimer>

AfterLayout::AfterLayout(QWidget *w, std::function<void()> afterFirstLayout) : QObject(w), m_callback(std::move(afterFirstLayout)) {
    w->installEventFilter(this);
}

bool AfterLayout::eventFilter(QObject *o, QEvent *e) {
    if (m_armed && e->type() == QEvent::Show) {
        m_armed = false;
        // At the end of the frame: pending layouts are done by then.
        QTimer::singleShot(0, this, [this] {
            if (m_callback)
                m_callback();
        });
    }
    return QObject::eventFilter(o, e);
}

GrowingWidget::GrowingWidget(QWidget *child, std::function<void(double)> onHeight, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GrowingWidget"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
    new AfterLayout(this, [this, onHeight] {
        if (onHeight)
            onHeight(height());
    });
}

#include "moc_growing_widget.cpp"
