#include "util/state_notify.h"

StateNotify::StateNotify(QObject *parent) : QObject(parent) {}

StateNotify &StateNotify::inst() {
    static StateNotify *bus = new StateNotify(); // lives to the end of the process
    return *bus;
}

void StateNotify::watch(QObject *owner) {
    if (!m_watched.contains(owner))
        connect(owner, &QObject::destroyed, this, [this](QObject *o) { ownerDestroyed(o); });
    ++m_watched[owner];
}

void StateNotify::listen(const QString &event, QObject *owner, Listener listener) {
    if (!owner || !listener)
        return;
    auto &list = m_events[event];
    for (auto it = list.begin(); it != list.end();) {
        if (it->key == owner) {
            it = list.erase(it);
            --m_watched[owner];
        } else {
            ++it;
        }
    }
    watch(owner);
    list.append(Entry{m_nextSerial++, owner, owner, std::move(listener)});
}

void StateNotify::cancel(const QString &event, QObject *owner) {
    auto found = m_events.find(event);
    if (found == m_events.end())
        return;
    auto &list = found.value();
    for (auto it = list.begin(); it != list.end();) {
        if (it->key == owner) {
            it = list.erase(it);
            if (--m_watched[owner] == 0) {
                m_watched.remove(owner);
                disconnect(owner, &QObject::destroyed, this, nullptr);
            }
        } else {
            ++it;
        }
    }
    if (list.isEmpty())
        m_events.erase(found);
}

void StateNotify::ownerDestroyed(QObject *owner) {
    m_watched.remove(owner);
    for (auto it = m_events.begin(); it != m_events.end();) {
        it->removeIf([owner](const Entry &e) { return e.key == owner; });
        if (it->isEmpty())
            it = m_events.erase(it);
        else
            ++it;
    }
}

bool StateNotify::stillRegistered(const QString &event, quint64 serial) const {
    const auto found = m_events.constFind(event);
    if (found == m_events.cend())
        return false;
    for (const Entry &e : *found)
        if (e.serial == serial)
            return true;
    return false;
}

void StateNotify::publish(const QString &event, const QVariant &value) {
    const auto found = m_events.constFind(event);
    if (found == m_events.cend() || found->isEmpty())
        return;
    // A listener may listen or cancel while we go through the list: walk a copy and skip
    // entries that were removed meanwhile.
    const QList<Entry> snapshot = *found;
    for (const Entry &e : snapshot) {
        if (!e.owner || !stillRegistered(event, e.serial))
            continue;
        e.listener(value);
    }
}

int StateNotify::listenerCount(const QString &event) const {
    const auto found = m_events.constFind(event);
    return found == m_events.cend() ? 0 : int(found->size());
}

#include "moc_state_notify.cpp"
