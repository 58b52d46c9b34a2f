#include "ui/util/parts_in_turns.h"

#include "ui/util/tab_order.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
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

namespace {
// Text typed into a field that takes text: the field takes it whatever parts are still to
// come. Building them all for each such key stalled the typing as long as the whole screen
// takes to build (a body built again under the typing, a scanner's burst).
// (The field is the one with the focus: the window's shortcut check may be sent to the window.)
bool typedIntoAField(const QKeyEvent *key) {
    const QWidget *field = QApplication::focusWidget();
    if (!field || !field->testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    // A modifier on its own: the key that comes with it decides.
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return true;
    default:
        break;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}
} // namespace

bool PartsInTurns::eventFilter(QObject *watched, QEvent *event) {
    if (building() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *target = qobject_cast<QWidget *>(watched);
        if (target && (target == m_scope || m_scope->isAncestorOf(target) ||
                       (wholeWindow && target->window() == m_scope->window())) &&
            !typedIntoAField(static_cast<QKeyEvent *>(event)))
            buildAll();
    }
    return QObject::eventFilter(watched, event);
}
