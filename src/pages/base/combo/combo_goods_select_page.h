#pragma once
// Picks a combo's member goods and their quantities: the goods one row per SKU, 20 a page,
// a search that waits for a pause in typing, and a selection that starts as the combo's lines
// and is handed back on "保存".
#include "entity/base/goods_list_entity.h"
#include "model/goods/combo_goods_rules.h"
#include "pages/base/goods/goods_edit_page.h" // the row type as a result
#include "widgets/state_page/list_page_state.h"

#include <QList>
#include <memory>

class GoodsListModel;
class TextEditingController;

class ComboGoodsSelectPage : public ListPageState<GoodsListData> {
    Q_OBJECT
public:
    explicit ComboGoodsSelectPage(QList<GoodsListData> selection, combogoods::SearchPause::Scheduler scheduler = {},
                                  QWidget *parent = nullptr);
    ~ComboGoodsSelectPage() override;

    const QList<GoodsListData> &selection() const { return m_selection; }
    const QString &query() const { return m_pause->query(); }
    GoodsListModel *model() const { return m_model.get(); }

    // The search field's text changed / its clear button.
    void searchChanged(const QString &text);
    void clearSearch();
    // The quantity editor of a loaded row.
    void plus(int index);
    void minus(int index);
    void input(int index, const QString &typed);
    // "保存": the selection, or the toast when it is empty.
    void save();

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<std::optional<QList<GoodsListData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const GoodsListData &row) override;
    QWidget *buildListLastWidget() override;

private:
    void changed();
    QList<GoodsListData> m_selection;
    std::unique_ptr<GoodsListModel> m_model;
    combogoods::SearchPause *m_pause = nullptr;
    TextEditingController *m_search = nullptr;
};
