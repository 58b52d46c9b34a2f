#pragma once
// The partner search page: customers and suppliers on two tabs, a search by name or phone,
// the partners chosen last on the current tab, and a paged result list. Choosing closes the
// page with {"type": 1 customer / 0 supplier, "item": the PubItem JSON whose "data" is the
// partner record}; read it with TpSearchPage::resultOf.
#include "util/screen_work.h"
#include "json/json_value.h"
#include "util/pub_item.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

class ListFooter;
class RowStack;
class QScrollArea;
class QVBoxLayout;
class TextEditor;
class TextTabBar;
class ExIconButton;

struct TpSearchResult {
    int type = 1;
    PubItem<Json> item;
};

class TpSearchPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kDebounceMs = 200;
    static constexpr int kSearchIcon = 0xE77C;
    static constexpr int kClearIcon = 0xE6F3;
    static constexpr int kBackIcon = 0xE7BA;

    explicit TpSearchPage(QString hintText, QWidget *parent = nullptr);
    ~TpSearchPage() override;

    static std::optional<TpSearchResult> resultOf(const QVariant &result);
    // The recent partners stored under a key; entries that are plain partner records (the
    // paged search selector writes those under the same keys) become items carrying that
    // record. An entry without an integer id makes the whole list unreadable: empty.
    static QList<PubItem<Json>> readRecent(const QString &key);

    QCoro::Task<void> initData();
    // Loads the next page; reset starts at page 1. A given text or type becomes the one in force.
    QCoro::Task<void> loadData(bool reset = false, std::optional<QString> str = std::nullopt,
                               std::optional<int> tpType = std::nullopt);

    int type() const { return m_type; }
    QString recentKey() const { return m_recentKey; }
    const QList<PubItem<Json>> &recent() const { return m_recent; }
    const QList<PubItem<Json>> &rows() const { return m_rows; }
    int page() const { return m_page; }
    bool finished() const { return m_finished; }
    bool loading() const { return m_loading; }
    QString searchText() const { return m_searchStr; }
    TextEditor *searchEditor() const { return m_search; }
    TextTabBar *tabBar() const { return m_tabs; }
    QScrollArea *listView() const { return m_scroll; }
    QList<QWidget *> rowWidgets() const { return m_rowWidgets; }
    QList<ExIconButton *> recentChips() const { return m_chips; }
    QWidget *recentPanel() const { return m_recentPanel; }
    ListFooter *footer() const { return m_footer; }

    void selectTab(int index);
    void tapRow(int index);
    void tapRecent(int index);

private:
    void onTabChanged(int index);
    void textChanged(const QString &text);
    void listenScroll();
    void choose(const PubItem<Json> &item);
    void rebuild();
    void rebuildRecent();
    void rebuildList();
    void fillView();

    int m_type = 1;
    QString m_recentKey = QStringLiteral("SearchCustomer");
    QList<PubItem<Json>> m_recent;
    QList<PubItem<Json>> m_rows;
    int m_page = 1;
    bool m_finished = false;
    bool m_loading = false;
    // Bumped by every reset (search, clear, tab): an answer for an older search or the other
    // tab is dropped, so a customer search never shows or hands back a supplier.
    ScreenWork m_work;
    ScreenWork::Ticket m_listTicket = m_work.latest(slot::list); // of the last reset
    QString m_searchStr;

    TextTabBar *m_tabs = nullptr;
    TextEditor *m_search = nullptr;
    QWidget *m_recentPanel = nullptr;
    QVBoxLayout *m_recentLayout = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_listBox = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    RowStack *m_rowStack = nullptr;
    ListFooter *m_footer = nullptr;
    QList<QWidget *> m_rowWidgets;
    QString m_builtFor; // the field's text the built rows are marked for
    QList<ExIconButton *> m_chips;
};
