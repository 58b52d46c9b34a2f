#pragma once
// The base of paged lists whose rows are shown in runs under a header, one run per goods:
// the paging of ListPageState, a grouped list and a footer with the number of rows.
#include "widgets/list/group_list_view.h"
#include "widgets/state_page/paged_page_base.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class PageAppBar;
class QStackedWidget;

class GroupListPageStateBase : public PagedPageBase {
    Q_OBJECT
public:
    explicit GroupListPageStateBase(QWidget *parent = nullptr);
    ~GroupListPageStateBase() override;

    bool titleCentered = true; // setting

    PageAppBar *appBar() const { return m_appBar; }
    // What the list area shows now: the empty state, the footer alone, or the grouped list.
    enum class Shown { empty, loading, list };
    Shown shown() const;
    GroupListView *groupList() const { return m_list; }
    QWidget *emptyWidget() const { return m_emptyPage; }
    // The footer under the rows (null until there are rows).
    QWidget *listFooter() const { return m_listFooter; }

protected:
    virtual QWidget *title() = 0;
    virtual QList<QWidget *> buildHeaderActions() { return {}; }
    // The body around the list element (a filter panel above it, for example).
    virtual QWidget *listContainer(QWidget *list) { return list; }

    // Given by GroupListPageState<T>.
    virtual GroupListView *createList(QWidget *footer) = 0;
    virtual void showRows() = 0;

    void startScreen() override;
    PageAppBar *buildAppBar();

private:
    void build();
    void listenScroll();
    void rebuildList();
    void rebuildFooter();

    PageAppBar *m_appBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_emptyPage = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_loadingFooter = nullptr;
    QWidget *m_footerBox = nullptr;
    QWidget *m_listFooter = nullptr;
    QWidget *m_listPage = nullptr;
    GroupListView *m_list = nullptr;
};

template <class T> class GroupListPageState : public GroupListPageStateBase {
protected:
    ListPagingOf<T> m_listPaging{ListPaging::EndRule::twenty};

public:
    QList<T> &rows;
    int &page;
    int &pageSize;
    bool &finished;
    bool &loading;

    explicit GroupListPageState(QWidget *parent = nullptr)
        : GroupListPageStateBase(parent), rows(m_listPaging.rows), page(m_listPaging.page),
          pageSize(m_listPaging.pageSize), finished(m_listPaging.finished), loading(m_listPaging.loading) {
        m_listPaging.fetch = [this](int p) { return loadPageData(p); };
        attachPaging(&m_listPaging);
    }

    QCoro::Task<void> loadListData(bool refresh) override { return m_listPaging.load(refresh); }

protected:
    virtual QCoro::Task<std::optional<QList<T>>> loadPageData(int page) = 0;
    // The header of a run, from its first row.
    virtual QWidget *buildGroupItem(const T &row) = 0;
    virtual QWidget *buildListItem(const T &row, GroupPosition position) = 0;
    // Rows of one goods form a run ("goods_id").
    virtual std::optional<qint64> groupValue(const T &row) const {
        if constexpr (requires { row.goodsId; })
            return row.goodsId;
        else
            return std::nullopt;
    }

    GroupListView *createList(QWidget *footer) override {
        GroupListOptions o;
        o.loadMoreWidget = footer;
        o.shrinkWrap = true;
        return new GroupListViewOf<T, std::optional<qint64>>(
            {}, [this](const T &row) { return buildGroupItem(row); },
            [this](const T &row) { return groupValue(row); },
            [this](QWidget *, const T &row, int, GroupPosition position) { return buildListItem(row, position); }, o);
    }
    void showRows() override {
        if (auto *list = static_cast<GroupListViewOf<T, std::optional<qint64>> *>(groupList()))
            list->setElements(rows);
    }
};
