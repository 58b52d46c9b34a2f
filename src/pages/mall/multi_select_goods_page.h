#pragma once
// The several-goods picker: a searchable, sortable, filterable paged goods list with a class
// side bar; ticked goods come back as their ids in the order they were ticked.
#include "entity/base/goods_list_entity.h"
#include "widgets/state_page/list_page_state.h"

#include <QCoroTask>
#include <QPointer>

class GoodsListModel;
class MultiGoodsPickState;
class TextEditor;
class ExIconButton;

class MultiSelectGoodsPage : public ListPageState<GoodsListData> {
    Q_OBJECT
public:
    static constexpr const char *kFilterKey = "multiGoodsListFilter";
    explicit MultiSelectGoodsPage(QWidget *parent = nullptr);
    // Opens the picker; the ids of the goods it closed with, none when closed without them.
    static QCoro::Task<std::optional<QList<qint64>>> pickIds();

    GoodsListModel *model() const { return m_model; }
    MultiGoodsPickState *pickState() const { return m_state; }
    qint64 totalGoods() const { return m_total; }
    TextEditor *searchField() const { return m_search; }
    ExIconButton *confirmButton() const { return m_confirm; }

    void toggleRow(int index);
    QCoro::Task<void> toggleAll();
    QCoro::Task<void> confirm();
    QCoro::Task<void> openSort();
    QCoro::Task<void> openFilter();
    void reloadList();

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<GoodsListData>>> loadPageData(int page) override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListSideWidget() override;
    QWidget *buildListItem(int index, const GoodsListData &row) override;
    QWidget *buildListFooter() override;
    void onPressedItem(const GoodsListData &row) override;

private:
    void redraw();
    void placeSortButton();
    QPointer<QWidget> m_sortHolder;
    GoodsListModel *m_model;
    MultiGoodsPickState *m_state;
    qint64 m_total = 0;
    bool m_showClass = true;
    QPointer<TextEditor> m_search;
    QPointer<ExIconButton> m_sortButton;
    QPointer<ExIconButton> m_confirm;
};
