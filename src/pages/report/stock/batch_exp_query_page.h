#pragma once
// Batches near or past expiry in the compact layout, grouped by goods: the four expiry
// states, a goods search that a second press clears, and scanning into the search.
#include "entity/report/stock_batch_exp_entity.h"
#include "widgets/state_page/group_list_page_state.h"

class CheckBoxList;

class BatchExpQueryPage : public GroupListPageState<StockBatchExpData> {
    Q_OBJECT
public:
    static constexpr int kScanIcon = 0xE645;
    static constexpr int kSearchIcon = 0xE77C;

    explicit BatchExpQueryPage(int expState = 1, QWidget *parent = nullptr);

    int expState() const { return m_expState; }
    const QString &goodsSearch() const { return m_goods; }
    void setExpState(int index);
    // Clears a set search, else asks for one.
    QCoro::Task<void> search();
    QCoro::Task<void> scan();
    void openDetail(const StockBatchExpData &row);

Q_SIGNALS:
    void detailOpened(qint64 goodsId, std::optional<qint64> whseId);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *listContainer(QWidget *list) override;
    QCoro::Task<std::optional<QList<StockBatchExpData>>> loadPageData(int page) override;
    QWidget *buildGroupItem(const StockBatchExpData &row) override;
    QWidget *buildListItem(const StockBatchExpData &row, GroupPosition position) override;

private:
    int m_expState = 1;
    QString m_goods;
    QString m_batch; // nothing sets it
};
