#pragma once
// The steps of cancelling the firm's account: the main account is loaded, a code is sent to
// it with a resend countdown, the typed code is checked from its fourth character on, and only
// a verified page may send the cancellation with its reason. The user is signed out only after
// the service accepted it.
//
// The code check is a confirmation in the client: the service has to authorise the
// cancellation itself.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class CancelRegisterState : public QObject {
    Q_OBJECT
public:
    explicit CancelRegisterState(QObject *parent = nullptr);

    // The one-second ticker; tests replace it and call tick() themselves.
    struct Ticker {
        std::function<void()> start;
        std::function<void()> stop;
    };
    void setTicker(Ticker ticker) { m_ticker = std::move(ticker); }

    QString mainCode() const { return m_mainCode; }
    int remaining() const { return m_remaining; }
    bool codeSent() const { return m_codeSent; }
    bool verified() const { return m_verified; }
    bool counting() const { return m_remaining > 0; }
    // 60 for a mainland mobile account, else 120.
    static int countdownFor(const QString &account);

    // The main account (a missing answer is ""); an empty one is told to the user.
    QCoro::Task<void> load();
    // Only while no countdown runs (and no code is on its way).
    QCoro::Task<void> sendCode();
    // One second of the countdown.
    void tick();
    // Every change of the code input.
    QCoro::Task<void> codeChanged(QString code);
    // The reason, the question, then the request; true when the service accepted it and the
    // user was signed out. Only while verified.
    QCoro::Task<bool> cancel(QString reason);

Q_SIGNALS:
    void changed();
    // The code input is to be emptied (an expired or wrong code).
    void codeCleared();

private:
    QString m_mainCode;
    int m_remaining = 0;
    int m_total = 0;
    int m_ticks = 0;
    bool m_codeSent = false;
    bool m_verified = false;
    QTimer m_timer;
    Ticker m_ticker;
    ScreenWork m_work; // its end drops every answer still on the way
};
