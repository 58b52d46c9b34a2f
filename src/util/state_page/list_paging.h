#pragma once
// Page-by-page loading of a list, apart from any screen: which page comes next, when the list
// has ended, and a reload that supersedes a page still on its way, so rows of an old filter
// never reach the list.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class ListPaging : public QObject {
    Q_OBJECT
public:
    // How the end of the list is told from a page that arrived.
    enum class EndRule {
        pageSize, // skipped + received < pageSize
        twenty,   // received < 20, whatever the page size (grouped lists)
    };
    explicit ListPaging(EndRule rule = EndRule::pageSize, QObject *parent = nullptr)
        : QObject(parent), endRule(rule) {}

    EndRule endRule;
    int page = 1;          // the next page to load
    int pageSize = 20;     // rows the screen asks for per page
    int skippedCount = 0;  // rows the screen dropped from the last page; they count to a full page
    bool finished = false; // all pages are loaded
    bool loading = false;  // a page is on its way
    std::optional<int> count; // rows loaded so far; none until the first page arrived

    // Whether a scroll to the end asks for the next page now.
    bool wantsNextPage() const { return !loading && !finished; }
    // Whether a page that arrived with `received` rows ends the list.
    bool endsList(int received) const {
        return endRule == EndRule::twenty ? received < 20 : skippedCount + received < pageSize;
    }

Q_SIGNALS:
    // The rows changed; rows before `from` are the same as before (0: look at all of them).
    void listChanged(int from);
    void loadingChanged();
    // After each page that arrived.
    void exceptChanged();

protected:
    // Every load takes the "page" slot: a reload makes the page still on its way stale.
    ScreenWork m_work;
};

template <class T> class ListPagingOf : public ListPaging {
public:
    // The rows of a page (from 1); empty when there are none, none when it could not be read.
    using Fetch = std::function<QCoro::Task<std::optional<QList<T>>>(int page)>;

    using ListPaging::ListPaging;

    QList<T> rows;
    Fetch fetch;
    std::function<void()> onBeforeRebuild; // a reload has cleared the rows
    std::function<void()> onCompleteLoad;  // a page arrived, before its rows are added

    // Loads the next page, or page 1 again for a refresh. A plain load while a page is on its
    // way, or after the last page, does nothing; a refresh always starts, and the page it
    // supersedes is dropped when it comes in.
    QCoro::Task<void> load(bool refresh) {
        if (!refresh && (loading || finished))
            co_return;
        const ScreenWork::Ticket self = m_work.latest(slot::page);
        if (refresh) {
            rows.clear();
            page = 1;
            finished = false;
            if (onBeforeRebuild)
                onBeforeRebuild();
        }
        loading = true;
        Q_EMIT loadingChanged();
        std::optional<QList<T>> got;
        if (fetch) {
            auto task = fetch(page);
            // No rows answered is a failed load, shown below.
            got = co_await self(std::move(task));
        }
        if (!self)
            co_return;
        // Grouped lists end the loading state before they look at the rows.
        const bool earlyEnd = endRule == EndRule::twenty;
        if (earlyEnd) {
            loading = false;
            Q_EMIT loadingChanged();
            if (!self) // gone, or reloaded from a slot: the newer load goes on
                co_return;
        }
        if (got) {
            if (!earlyEnd && onCompleteLoad)
                onCompleteLoad();
            const int from = int(rows.size());
            ++page;
            finished = endsList(int(got->size()));
            rows.append(*got);
            count = int(rows.size());
            Q_EMIT listChanged(from);
            if (!self)
                co_return;
            if (!earlyEnd) {
                Q_EMIT exceptChanged();
                if (!self)
                    co_return;
            }
        }
        if (!earlyEnd) {
            loading = false;
            Q_EMIT loadingChanged();
        }
    }

    // Notifies the rows as changed in place (after a long press, for example).
    void notifyList() { Q_EMIT listChanged(0); }
};
