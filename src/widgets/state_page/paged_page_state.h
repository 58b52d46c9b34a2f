#pragma once
// What the flat and the grouped paged lists share: the paging the typed base attaches, one
// start (from the event loop or at the first show, whichever comes first, so a subclass's
// constructor has finished by then), the first data and then page 1, and the pull down that
// loads page 1 again.
#include "util/state_page/list_paging.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class PageAppBar;

class PagedPageState : public QWidget {
    Q_OBJECT
public:
    // The work this screen starts (closed: its continuations do nothing).
    ScreenWork &work() { return m_work; }
    // Loads the next page, or page 1 again after the rows were cleared (refresh).
    virtual QCoro::Task<void> loadListData(bool refresh) = 0;

    ListPaging &paging() const { return *m_paging; }
    PageAppBar *appBar() const { return m_appBar; }
    // Reloads from page 1 as a pull down does.
    void pullDown();

protected:
    explicit PagedPageState(QWidget *parent = nullptr);

    virtual QWidget *title() = 0;
    virtual QCoro::Task<void> initialData() { co_return; }
    virtual QList<QWidget *> buildHeaderActions() { return {}; }
    // Builds the screen and starts its data; called once, with the paging attached.
    virtual void start() = 0;
    // The subclass's first data, then page 1, while the screen is there.
    QCoro::Task<void> initData();

    void attachPaging(ListPaging *paging) { m_paging = paging; }
    void showEvent(QShowEvent *e) override;

    ListPaging *m_paging = nullptr;
    PageAppBar *m_appBar = nullptr;

private:
    void initState();
    ScreenWork m_work;
    bool m_started = false;
};
