#pragma once
// The goods one shop customer viewed, with the number of views and the last view; the header
// sorts by view time or count. Each request asks for 50 rows, a page below 30 ends the list.
#include "entity/mall/tp_view_list_entity.h"
#include "model/mall/mall_model.h"
#include "widgets/state_page/list_page_state.h"

#include <QLabel>
#include <QPointer>


class ViewGoodsListPage : public ListPageState<TpViewListData> {
    Q_OBJECT
public:
    // The sort shown in the header: the chosen option's title and its direction's icon.
    QString sortTitleText() const { return m_sortTitle ? m_sortTitle->text() : QString(); }
    static constexpr int kSortAscIcon = 59378;
    static constexpr int kSortDescIcon = 59377;
    explicit ViewGoodsListPage(qint64 customerId, QWidget *parent = nullptr);
    const ViewGoodsSort &sort() const { return m_sort; }
    // A row of the sort sheet: flips the direction, takes the option and reloads from the top.
    void chooseSort(int option);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<std::optional<QList<TpViewListData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const TpViewListData &row) override;

private:
    QCoro::Task<void> openSortSheet();
    void showSortChoice();
    qint64 m_customerId;
    QPointer<QWidget> m_sortBox;
    QPointer<QLabel> m_sortTitle;
    QPointer<QWidget> m_sortIcon;
    ViewGoodsSort m_sort;
};
