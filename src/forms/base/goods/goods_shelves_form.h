#pragma once
// Puts the chosen goods on the shop's shelves in one batch: optionally only for customers of
// chosen price levels and with a minimum order quantity. Closes with the model's result.
#include "entity/base/goods_list_entity.h"
#include "entity/base/price_level_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class GoodsListModel;
class ItemEditor;
class QLabel;

class GoodsShelvesForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxGoods = 5000;
    GoodsShelvesForm(QList<GoodsListData> goods, GoodsListModel *model, QWidget *parent = nullptr);

    QList<PriceLevelData> &levels() { return m_levels; }
    void setMoq(const QString &text);
    QString levelText() const;
    // "全部客户(不限制)" (0) or "按报价类型选择" (1).
    QCoro::Task<void> chooseLevels(int choice);
    QCoro::Task<void> confirm();
    // The goods the request shelves: the whole query under select-all.
    qint64 count() const;
    void giveUp();

private:
    void refreshLevels();
    QList<GoodsListData> m_goods;
    QPointer<GoodsListModel> m_model;
    QList<PriceLevelData> m_levels;
    QString m_moq;
    QLabel *m_levelValue = nullptr;
    ScreenWork m_work;
    ScreenWork &work() { return m_work; }
};
