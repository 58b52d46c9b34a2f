#pragma once
// The goods filter panel: price ranges per level, stock range, state, shelf state, attribute
// values and creation dates. It writes the caller's record only when a filter is applied, and
// its apply buttons wait until the attribute groups have arrived and the controls hold the
// record.
#include "model/goods/goods_list_filter_state.h"

#include "pages/base/list_filter_panel.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <memory>

class ExIconButton;
class QVBoxLayout;
class TextEditingController;

class GoodsListFilter : public ListFilterPanel {
    Q_OBJECT
public:
    GoodsListFilter(std::shared_ptr<GoodsListDrawerData> record, QString spKey, QWidget *parent = nullptr);
    ~GoodsListFilter() override;

    GoodsListFilterState *state() const { return m_state; }
    // The range editors' controllers: one pair per price level, then the stock pair.
    const QList<QPair<TextEditingController *, TextEditingController *>> &ranges() const { return m_ranges; }

    void query();
    void remember();
    void reset();

private:
    void rebuild();
    void finish(bool applied);
    GoodsListFilterState *m_state;
    QList<QPair<TextEditingController *, TextEditingController *>> m_ranges;
};

// Opens the panel as a window 400 wide; true when a filter was applied (query, remember or
// reset), false when it was closed.
QCoro::Task<bool> showGoodsListFilter(std::shared_ptr<GoodsListDrawerData> record, QString spKey);
