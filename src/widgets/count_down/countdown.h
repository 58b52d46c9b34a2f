#pragma once
// A remaining time that goes down by one second each second until zero; what is shown is
// left to the owner's builder.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>

class QTimer;

// The tick source of a countdown: a periodic timer, replaceable in tests.
class CountdownTicker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
Q_SIGNALS:
    void tick();
};

class TimerTicker : public CountdownTicker {
    Q_OBJECT
public:
    explicit TimerTicker(QObject *parent = nullptr);
    void start(std::chrono::milliseconds interval) override;
    void stop() override;
    bool active() const override;

private:
    QTimer *m_timer;
};

class Countdown : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(std::chrono::milliseconds remaining)>;
    // Takes over `ticker` (a one-second timer when null).
    Countdown(std::chrono::milliseconds duration, Builder builder,
              std::chrono::milliseconds interval = std::chrono::seconds(1), CountdownTicker *ticker = nullptr,
              QWidget *parent = nullptr);
    ~Countdown() override;
    std::chrono::milliseconds remaining() const { return m_remaining; }
    // The owner's new duration replaces the remaining time when it differs; the timer goes on.
    void setDuration(std::chrono::milliseconds duration);
    bool running() const;
    QWidget *shown() const { return m_shown; }
    void timerCallback();

private:
    void rebuild();
    std::chrono::milliseconds m_duration;
    std::chrono::milliseconds m_remaining;
    Builder m_builder;
    CountdownTicker *m_ticker;
    QPointer<QWidget> m_shown;
};

class CountdownFormatted : public Countdown {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(const QString &days, const QString &hours, const QString &minutes,
                                            const QString &seconds)>;
    CountdownFormatted(std::chrono::milliseconds duration, Builder builder,
                       std::chrono::milliseconds interval = std::chrono::seconds(1), CountdownTicker *ticker = nullptr,
                       QWidget *parent = nullptr);
    static QString twoDigits(qint64 n);
    static QString formatByDays(std::chrono::milliseconds d);
    static QString formatByHours(std::chrono::milliseconds d);
    static QString formatByMinutes(std::chrono::milliseconds d);
    static QString formatBySeconds(std::chrono::milliseconds d);
};
