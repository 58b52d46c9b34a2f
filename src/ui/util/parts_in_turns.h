#pragma once
// A screen built a part at a time over turns of the loop, so opening it never stalls the
// window. Each part places its own widgets and returns them; they are shown at once and go
// in the Tab order after the parts before. A key pressed on the screen while parts are still
// to come builds them all first, so the key meets the whole screen; text typed into a field
// does not (the field takes it, and the parts go on coming in turns).
#include "util/screen_work.h"

#include <QList>
#include <QObject>
#include <functional>

class QWidget;

class PartsInTurns : public QObject {
public:
    using Part = std::function<QList<QWidget *>()>;
    // owner: what it goes with; scope: the screen keys are watched on; tabRoot: the Tab order of
    // the parts follows the stops under it (none: the parts keep the order Qt gives them). The
    // parts stop when the ticket goes stale (the screen built again) or the owner goes.
    PartsInTurns(QObject *owner, QWidget *scope, QWidget *tabRoot, ScreenWork::Ticket ticket, QList<Part> parts);
    ~PartsInTurns() override;

    bool building() const { return m_ticket && m_next < m_parts.size(); }
    int built() const { return int(m_next); }
    // Builds the parts still to come up to index `part`, now.
    void buildUpTo(int part);
    void buildAll() { buildUpTo(int(m_parts.size()) - 1); }
    // Runs once the last part is in.
    std::function<void()> onDone;
    // Keys anywhere in the scope's window count, not only on the scope (a main window whose
    // keys go to the window itself while nothing has the focus).
    bool wholeWindow = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildNext();

    QWidget *m_scope;
    QWidget *m_tabRoot;
    ScreenWork::Ticket m_ticket;
    QList<Part> m_parts;
    qsizetype m_next = 0;
};
