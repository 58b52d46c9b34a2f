#pragma once
// Puts a batch of goods on the shop's shelves in one request: the batch (picked goods in
// front, no repeats), the customers who may see them, the minimum order quantity.
#include "entity/mall/shelves_goods_entity.h"
#include "model/mall/mall_goods_pick.h"
#include "widgets/state_page/list_page_state.h"

#include <QCoroTask>
#include <QPointer>

class TextEditor;

class GoodsShelvesPage : public ListPageState<ShelvesGoodsData> {
    Q_OBJECT
public:
    explicit GoodsShelvesPage(QList<qint64> goodsIds, QWidget *parent = nullptr);

    ShelvesBatch &batch() { return m_batch; }
    TextEditor *moqField() const { return m_moq; }

    void appendGoodsList(const QList<qint64> &ids);
    void removeGoods(qint64 id);
    QCoro::Task<void> clearAll();
    QCoro::Task<void> pickGoods();
    QCoro::Task<void> chooseCustomers(int choice);
    QCoro::Task<void> saveShelvesInfo();
    // Back while the batch holds goods asks first; an empty batch closes at once.
    QCoro::Task<void> confirmLeave();

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<ShelvesGoodsData>>> loadPageData(int page) override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const ShelvesGoodsData &row) override;
    QWidget *buildListLastWidget() override;
    void showEvent(QShowEvent *e) override;

private:
    void redraw();
    void guardRoute();
    bool m_routeGuarded = false;
    bool m_leaving = false;
    QList<qint64> m_start;
    ShelvesBatch m_batch;
    QPointer<TextEditor> m_moq;
};
