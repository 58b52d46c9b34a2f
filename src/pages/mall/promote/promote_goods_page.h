#pragma once
// The goods a promotion names: its own copy of the opener's ids, grown through the
// several-goods picker and returned on save; leaving without saving returns nothing.
#include "entity/mall/raw_goods_entity.h"
#include "model/mall/mall_goods_pick.h"
#include "widgets/state_page/list_page_state.h"

#include <QCoroTask>

class PromoteGoodsPage : public ListPageState<RawGoodsData> {
    Q_OBJECT
public:
    static constexpr int kSaveIcon = 0xE61A;
    PromoteGoodsPage(QList<qint64> goodsIds, int kind, QWidget *parent = nullptr);

    const PromoteGoodsList &list() const { return m_list; }
    void save();
    QCoro::Task<void> clearAll();
    QCoro::Task<void> addMore();
    void removeGoods(qint64 id);
    // Puts picked ids in front (tests call it as the picker's answer would).
    void appendGoodsList(const QList<qint64> &ids);

protected:
    QWidget *title() override;
    QCoro::Task<std::optional<QList<RawGoodsData>>> loadPageData(int page) override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListItem(int index, const RawGoodsData &row) override;

private:
    PromoteGoodsList m_list;
};
