#pragma once
// The several-goods picker: a searchable, sortable, filterable paged goods list with a class
// side bar; ticked goods come back as their ids in the order they were ticked.
#include "entity/base/goods_list_entity.h"
#include "widgets/state_page/list_page_state.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>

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
    // The goods steps of the pages that keep a list of goods, ending quietly once `work`'s
    // owner has gone: the picked ids handed to `append`; `clear` run once the user agreed to
    // "确认清空当前所有货品吗?".
    static QCoro::Task<void> pickInto(ScreenWork &work, std::function<void(const QList<qint64> &)> append);
    static QCoro::Task<void> confirmClear(ScreenWork &work, std::function<void()> clear);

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
