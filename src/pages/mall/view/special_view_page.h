#pragma once
// The editor of the special-price element (see PromoteViewPage).
#include "entity/mall/mall_special_entity.h"
#include "pages/mall/view/limit_view_page.h"

class SpecialViewPage : public PromoteViewPage {
    Q_OBJECT
public:
    SpecialViewPage(MallSpecialEntity *record, MallHomeData *home, QWidget *parent = nullptr);
    QCoro::Task<bool> addPromotion() override;
    void takeRowAt(int index) override;
    int rowCount() const override { return int(m_rows.size()); }
    bool sheetStaysWithoutPromotion() const override { return true; }

protected:
    Fields fields() const override;
    QCoro::Task<void> loadRows() override;
    QWidget *rowWidget(int index) const override;
    QString titleText() const override;
    QString emptyTileText() const override;

private:
    MallSpecialEntity *m_record;
    QList<SpecialListData> m_rows;
};
