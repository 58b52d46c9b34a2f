#pragma once
// The editor of the spend-threshold offer element (see PromoteViewPage).
#include "entity/mall/mall_reach_entity.h"
#include "pages/mall/view/limit_view_page.h"

class ReachViewPage : public PromoteViewPage {
    Q_OBJECT
public:
    ReachViewPage(MallReachEntity *record, MallHomeData *home, QWidget *parent = nullptr);
    QCoro::Task<bool> addPromotion() override;
    void takeRowAt(int index) override;
    int rowCount() const override { return int(m_rows.size()); }

protected:
    Fields fields() const override;
    QCoro::Task<void> loadRows() override;
    QWidget *rowWidget(int index) const override;
    QString titleText() const override;
    QString emptyTileText() const override;

private:
    MallReachEntity *m_record;
    QList<ReachListData> m_rows;
};
