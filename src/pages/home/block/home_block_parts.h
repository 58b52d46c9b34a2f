#pragma once
// What the block views of the dashboard share: the tap opener, small text and switch
// buttons, the charts and the load-then-redraw step. Private to the block sources.
#include "model/home/dashboard_blocks.h"
#include "pages/home/block/home_block_state.h"
#include "util/screen_work.h"
#include "widgets/widget_theme.h"

#include <QColor>
#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <functional>
#include <memory>

class ChartKit;
class QPushButton;

namespace homeblock {

// Opens a tap target: a desktop tab through the module check, or a page.
void open(const dashboard::TapTarget &t);
QLabel *blockLabel(const QString &text, QWidget *parent, const QString &name = QString());
QPushButton *tabButton(const QString &text, bool on, QWidget *parent, std::function<void()> onClick);
// A chart the chart module draws under the block (see widgets/chart/chart_kit.h), the module
// loaded with the first; the reason in its place when the module is missing.
QWidget *chartOrReason(QWidget *block, const std::function<QWidget *(ChartKit &)> &draw);

inline const QColor kBlockOrange = QColor::fromRgba(0xFFFF9800);

// The counting amount of the sales block: from the start value to the end value in 500 ms,
// easing out. The arrival callback runs on every frame whose value is above 0 and has reached
// the end (a count from 0 to 0 never runs it).
class NumberAnimation : public QLabel {
public:
    NumberAnimation(double start, double end, const TextStyle &style, std::function<void()> arrived,
                    QWidget *parent = nullptr);
    // A new end value counts on from the value shown; an unchanged one does nothing.
    void setEnd(double end);
    double value() const { return m_count.value(); }

private:
    void frame(double t);
    dashboard::NumberCount m_count;
    QVariantAnimation m_controller;
    std::function<void()> m_arrived;
};

// Runs a model's load and redraws while the block lives; the model outlives the block's
// answer through the shared pointer the coroutine holds.
template <class Model, class Load>
QCoro::Task<void> loadAndRedraw(ScreenWork::Ticket self, std::shared_ptr<Model> model, Load load,
                                std::function<void()> redraw) {
    QCoro::Task<bool> loading = load(*model);
    const ScreenWork::Answer<bool> loaded = co_await self(std::move(loading));
    if (loaded.yes())
        redraw();
}

// A block drawn from one model: a load is counted, and the block redraws once the model's
// answer came while the block lives.
template <class Model> class ModelBlock : public HomeBlockState {
public:
    // The model's own load; a block whose model loads otherwise gives its loadData.
    void loadData() override {
        if constexpr (requires(Model &m) { m.loadData(); })
            loadWith([](Model &m) { return m.loadData(); });
    }

protected:
    ModelBlock(QWidget *parent, const QString &name) : HomeBlockState(parent) { setObjectName(name); }
    virtual void redraw() = 0;
    template <class Load> void loadWith(Load load) {
        ++m_loads;
        loadAndRedraw(work().alive(), m_model, std::move(load), [this] { redraw(); });
    }

    std::shared_ptr<Model> m_model = std::make_shared<Model>();
};

// The blocks of the stock, customer, money, guide and device kinds; null for another kind.
HomeBlockState *buildMoreBlock(const QString &kind, QWidget *parent);

} // namespace homeblock
