#pragma once
// The points ledger of one shop customer: what each bill earned and what is left, 20 a page;
// a tap opens the row's bill.
#include "entity/base/customer_side_entity.h"
#include "widgets/state_page/list_page_state.h"

class PointsListPage : public ListPageState<PointsListData> {
    Q_OBJECT
public:
    explicit PointsListPage(qint64 customerId, QWidget *parent = nullptr);
    qint64 customerId() const { return m_customerId; }

protected:
    QWidget *title() override;
    QCoro::Task<std::optional<QList<PointsListData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const PointsListData &row) override;
    void onPressedItem(const PointsListData &row) override;

private:
    qint64 m_customerId;
};
