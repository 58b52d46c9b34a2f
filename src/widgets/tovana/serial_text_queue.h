#pragma once
// Texts handed over by an input dialog that stays open (several names in a row) are handled
// one after the other, in the order typed, each by an awaited call.
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class SerialTextQueue {
public:
    using Handler = std::function<QCoro::Task<void>(QString text)>;
    explicit SerialTextQueue(Handler handler) : m_state(std::make_shared<State>()) { m_state->handler = std::move(handler); }

    // Queues a text; starts handling unless a text is being handled.
    void push(const QString &text) {
        m_state->pending.append(text);
        if (!m_state->running)
            run(m_state); // not awaited
    }
    bool idle() const { return !m_state->running && m_state->pending.isEmpty(); }

private:
    struct State {
        Handler handler;
        QStringList pending;
        bool running = false;
    };
    // The state is held by the running task, so it outlives the queue object.
    static QCoro::Task<void> run(std::shared_ptr<State> state) {
        state->running = true;
        while (!state->pending.isEmpty()) {
            const QString text = state->pending.takeFirst();
            co_await state->handler(text);
        }
        state->running = false;
    }
    std::shared_ptr<State> m_state;
};
