#include "ui/util/parts_in_turns.h"

#include "ui/util/tab_order.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

PartsInTurns::PartsInTurns(QObject *owner, QWidget *scope, QWidget *tabRoot, ScreenWork::Ticket ticket,
                           QList<Part> parts)
    : QObject(owner), m_scope(scope), m_tabRoot(tabRoot), m_ticket(ticket), m_parts(std::move(parts)) {
    if (!building())
        return;
    qApp->installEventFilter(this);
    inTurns(this, ticket, [this] {
        if (building())
            buildNext();
        return building();
    });
}

PartsInTurns::~PartsInTurns() { qApp->removeEventFilter(this); }

void PartsInTurns::buildUpTo(int part) {
    while (building() && m_next <= part)
        buildNext();
}

void PartsInTurns::buildNext() {
    const Part &part = m_parts.at(m_next++);
    QWidget *prev = nullptr;
    if (m_tabRoot) {
        const QList<QWidget *> before = tabStopsUnder(m_tabRoot);
        prev = before.isEmpty() ? nullptr : before.last();
    }
    for (QWidget *w : part()) {
        // Shown now, not on the layout's later turn: Tab passes over what is not shown yet.
        if (w->parentWidget())
            w->show();
        if (m_tabRoot)
            prev = chainAfter(prev, w);
    }
    if (building())
        return;
    qApp->removeEventFilter(this);
    if (onDone)
        onDone();
}

bool PartsInTurns::eventFilter(QObject *watched, QEvent *event) {
    if (building() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *target = qobject_cast<QWidget *>(watched);
        if (target && (target == m_scope || m_scope->isAncestorOf(target) ||
                       (wholeWindow && target->window() == m_scope->window())))
            buildAll();
    }
    return QObject::eventFilter(watched, event);
}
