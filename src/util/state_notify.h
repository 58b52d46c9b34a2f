#pragma once
// The named-event bus between screens. A registration belongs to one owner object (a screen)
// and is called only while that owner lives; it drops when the owner is destroyed.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class StateNotify : public QObject {
    Q_OBJECT
public:
    // The listener gets the value handed to publish, or an invalid QVariant when none was.
    using Listener = std::function<void(const QVariant &value)>;

    static StateNotify &inst();

    // One registration per event and owner: registering again replaces the owner's earlier
    // one and moves it to the end of the order. Other owners (even of the same class) keep theirs.
    void listen(const QString &event, QObject *owner, Listener listener);
    // Calls, in registration order, every listener of the event whose owner still lives.
    void publish(const QString &event, const QVariant &value = QVariant());
    // Removes the owner's registration for the event; the event name goes when none is left.
    void cancel(const QString &event, QObject *owner);

    // For tests and diagnostics.
    bool hasEvent(const QString &event) const { return m_events.contains(event); }
    int listenerCount(const QString &event) const;

private:
    explicit StateNotify(QObject *parent = nullptr);
    struct Entry {
        quint64 serial = 0;
        const QObject *key = nullptr; // identity only, never dereferenced
        QPointer<QObject> owner;
        Listener listener;
    };
    void watch(QObject *owner);
    void ownerDestroyed(QObject *owner);
    bool stillRegistered(const QString &event, quint64 serial) const;

    QHash<QString, QList<Entry>> m_events;
    QHash<const QObject *, int> m_watched; // owner -> number of registrations
    quint64 m_nextSerial = 1;
};
