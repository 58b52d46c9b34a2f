#include "widgets/count_down/countdown.h"

#include <QBoxLayout>
#include <QTimer>

using namespace std::chrono;

TimerTicker::TimerTicker(QObject *parent) : CountdownTicker(parent), m_timer(new QTimer(this)) {
    connect(m_timer, &QTimer::timeout, this, &CountdownTicker::tick);
}

void TimerTicker::start(milliseconds interval) {
    // The program always counts in seconds.
    Q_UNUSED(interval)
    m_timer->start(seconds(1));
}

void TimerTicker::stop() { m_timer->stop(); }

bool TimerTicker::active() const { return m_timer->isActive(); }

Countdown::Countdown(milliseconds duration, Builder builder, milliseconds interval, CountdownTicker *ticker, QWidget *parent)
    : QWidget(parent), m_duration(duration), m_remaining(duration), m_builder(std::move(builder)),
      m_ticker(ticker ? ticker : new TimerTicker) {
    setObjectName(QStringLiteral("Countdown"));
    m_ticker->setParent(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    connect(m_ticker, &CountdownTicker::tick, this, &Countdown::timerCallback);
    m_ticker->start(interval);
    rebuild();
}

Countdown::~Countdown() { m_ticker->stop(); }

bool Countdown::running() const { return m_ticker->active(); }

void Countdown::timerCallback() {
    const auto whole = duration_cast<seconds>(m_remaining);
    if (whole.count() == 0) {
        m_ticker->stop(); // the display stays at zero
    } else {
        m_remaining = whole - seconds(1); // a fraction of a second goes at the first tick
    }
    rebuild();
}

void Countdown::setDuration(milliseconds duration) {
    if (duration == m_duration)
        return;
    m_duration = duration;
    m_remaining = duration;
    rebuild();
}

void Countdown::rebuild() {
    if (!m_builder)
        return;
    QWidget *next = m_builder(m_remaining);
    if (m_shown) {
        m_shown->hide();
        layout()->removeWidget(m_shown);
        m_shown->deleteLater();
    }
    m_shown = next;
    if (next)
        layout()->addWidget(next);
}

CountdownFormatted::CountdownFormatted(milliseconds duration, Builder builder, milliseconds interval,
                                       CountdownTicker *ticker, QWidget *parent)
    : Countdown(
          duration,
          [builder](milliseconds d) -> QWidget * {
              return builder ? builder(formatByDays(d), formatByHours(d), formatByMinutes(d), formatBySeconds(d)) : nullptr;
          },
          interval, ticker, parent) {}

QString CountdownFormatted::twoDigits(qint64 n) {
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString CountdownFormatted::formatByDays(milliseconds d) { return twoDigits(duration_cast<days>(d).count()); }

QString CountdownFormatted::formatByHours(milliseconds d) {
    return twoDigits(duration_cast<hours>(d).count() - 24 * duration_cast<days>(d).count());
}

QString CountdownFormatted::formatByMinutes(milliseconds d) {
    return twoDigits(duration_cast<minutes>(d).count() - 60 * duration_cast<hours>(d).count());
}

QString CountdownFormatted::formatBySeconds(milliseconds d) {
    return twoDigits(duration_cast<seconds>(d).count() - 60 * duration_cast<minutes>(d).count());
}

#include "moc_countdown.cpp"
