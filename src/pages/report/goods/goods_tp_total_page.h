#pragma once
// The customers one goods was sold to, or the suppliers it was bought from, on the opener's
// model: one card per partner in the chosen order, 30 a page until a short page ends the
// list. A customer's card opens that customer's sales over the same filter.
#include "entity/report/goods_tp_total_entity.h"
#include "model/report/goods_total_model.h"
#include "widgets/state_page/list_page_state.h"

#include <memory>

class GoodsTotalModel;
class QPushButton;

class GoodsTpTotalPage : public ListPageState<GoodsTpTotalData> {
    Q_OBJECT
public:
    GoodsTpTotalPage(std::shared_ptr<GoodsTotalModel> model, QString kind, QString goodsName, qint64 goodsId,
                     int tpCount, QWidget *parent = nullptr);

    bool isSale() const { return m_kind == QStringLiteral("销售"); }
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    int sortOption() const { return m_sortIndex; }
    QString titleText() const;
    QString headText() const;
    QPushButton *sortButton() const { return m_sortButton; }
    // The card's lines as shown, without the bold marks.
    QStringList cardTexts(const GoodsTpTotalData &row) const;

    // Makes the option the chosen one and reloads from page 1 (the same one again reverses).
    QCoro::Task<void> pickSort(int index);
    QCoro::Task<void> openSortSheet();
    // A customer's sales page over this filter; nothing for suppliers. Whether a page opened.
    bool openPartner(const GoodsTpTotalData &row);

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<GoodsTpTotalData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const GoodsTpTotalData &row) override;
    void onPressedItem(const GoodsTpTotalData &row) override { openPartner(row); }

private:
    QStringList cardLines(const GoodsTpTotalData &row) const;

    std::shared_ptr<GoodsTotalModel> m_model;
    QString m_kind;
    QString m_goodsName;
    qint64 m_goodsId;
    int m_tpCount;
    int m_sortIndex = 0;
    // This page's own order: the totals page sharing the model keeps its own.
    GoodsSortState m_sort;
    // The next page 1 comes from a pick in the sort sheet.
    bool m_sortPicked = false;
    QPushButton *m_sortButton = nullptr;
};
