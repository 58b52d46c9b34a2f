#pragma once
// What the home tab's figure strips share: they redraw when the home page asks for it (also
// while another tab covers it), and load their figures from the service, keeping the shown
// ones when a load fails.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class HomeFigures : public QWidget {
    Q_OBJECT
public:
    ~HomeFigures() override;

Q_SIGNALS:
    void loaded();

protected:
    explicit HomeFigures(QWidget *parent);

    virtual void rebuild() = 0;
    // Awaits request into data, then redraws and says it has loaded; a failed load (told by
    // the request road) keeps the figures shown.
    template <typename Data>
    QCoro::Task<void> loadInto(std::optional<Data> &data, QCoro::Task<std::optional<Data>> request);

    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work; // its end drops every answer still on the way
};

template <typename Data>
QCoro::Task<void> HomeFigures::loadInto(std::optional<Data> &data, QCoro::Task<std::optional<Data>> request) {
    const ScreenWork::Ticket self = work().alive();
    const auto answer = co_await self(std::move(request));
    if (!self)
        co_return;
    if (answer)
        data = *answer;
    rebuild();
    Q_EMIT loaded();
}
