#pragma once
// What the paged list screens share: their work, the paging they show, a start once the
// subclass is built (from the event loop or when first shown, whichever comes first), and the
// first page after the screen's own initial data.
#include "util/screen_work.h"
#include "util/state_page/list_paging.h"

#include <QCoroTask>
#include <QWidget>

struct ListFooterParams;

class PagedPageBase : public QWidget {
    Q_OBJECT
public:
    // The work this screen starts (closed: its continuations do nothing).
    ScreenWork &work() { return m_work; }
    // Loads the next page, or page 1 again after the rows were cleared (refresh).
    virtual QCoro::Task<void> loadListData(bool refresh) = 0;
    ListPaging &paging() const { return *m_paging; }
    // Reloads from page 1 as a pull down does.
    void pullDown();

protected:
    explicit PagedPageBase(QWidget *parent = nullptr);
    virtual QCoro::Task<void> initialData() { co_return; }
    // Once, with the paging attached: listen to it and build.
    virtual void startScreen() = 0;
    // initialData, then page 1 (none when the screen went meanwhile).
    QCoro::Task<void> initData();
    // The footer for where the paging stands now.
    ListFooterParams footerParams(bool showTotal) const;
    void attachPaging(ListPaging *paging) { m_paging = paging; }
    void showEvent(QShowEvent *e) override;

    ListPaging *m_paging = nullptr;

private:
    void initState();
    ScreenWork m_work;
    bool m_started = false;
};
