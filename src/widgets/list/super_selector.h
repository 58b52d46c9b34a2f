#pragma once
// The paged search selector: a page over a paged server list in which the user searches and
// picks one record, or several. It keeps, per preferences key, the records picked last and
// the search words used last, and offers both while the search field is empty.
//
// Opened with the navigator: `Routes::inst().to(new SuperSelector(params))`. The result is the
// chosen record (a JSON object) in single choice, a JSON array of the chosen records in
// multiple choice, or nothing (closed without a choice, or `onSelected` given). Read it with
// SuperSelector::resultOf.
#include "util/screen_work.h"
#include "json/json_value.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class TextEditor;
class ExIconButton;
class ListFooter;
class RowStack;

struct SuperSelectorParams {
    QString apiPath;              // "base/tp/list", "bill/search_list", ...
    std::optional<Json> params;   // extra query of every request (copied)
    int pageSize = 20;
    QString recentKey;            // empty: no recent lists are read
    int recentCount = 9;
    QString idKey = QStringLiteral("id");
    QString nameKey = QStringLiteral("name");
    std::optional<QString> hintText; // none: "输入编号名称等找"
    bool autoLoad = true;
    bool itemFrame = true;
    // Draws a row's content; the search text in force is passed for marking the match.
    std::function<QWidget *(QWidget *context, const Json &record, const QString &searchText)> itemBuilder;
    // Given: a choice calls it with the record and every row loaded; the page stays open.
    std::function<void(const Json &record, const QList<Json> &rows)> onSelected;
    std::function<void(const Json &record)> onLongPress;
    // Given: a search that finds nothing offers to create a record from the typed text.
    std::function<void(const QString &text)> onAdd;
    bool showRecent = true;
    bool multiSelect = false;
    // The initial selection of a multiple choice; the caller's list, changed in place. It must
    // outlive the page.
    QList<Json> *selectedList = nullptr;
    // Kept for the callers; the page does not read them.
    QWidget *title = nullptr;
    QString statusKey = QStringLiteral("status");
    QString subKey;
};

class SuperSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDeleteIcon = 0xE70A;
    static constexpr int kCheckIcon = 0xE61A;
    static constexpr int kScanIcon = 0xE645;
    static constexpr int kDebounceMs = 200;

    explicit SuperSelector(SuperSelectorParams params, QWidget *parent = nullptr);
    ~SuperSelector() override;

    // The value the page closed with as a record or a list of records.
    static std::optional<Json> resultOf(const QVariant &result);

    // Loads the next page; reset starts again at page 1. A given search text becomes the one
    // in force first. Completes when the answer has been applied or dropped.
    QCoro::Task<void> getList(bool reset = false, std::optional<QString> searchStr = std::nullopt);
    // Puts the record and the search text at the head of the recent lists and stores them.
    void saveRecentList(const Json &record, const QString &searchText);
    // Fetches one record again by its id; none when it no longer comes back.
    QCoro::Task<std::optional<Json>> getRecentInfo(qint64 id);
    // Applies one received page (what getList does with the answer): rows appended, the
    // paging state updated, only the new rows built.
    void appendPage(const QList<Json> &received);

    // State, for the screens that embed it and for tests.
    const SuperSelectorParams &params() const { return m_p; }
    const QList<Json> &rows() const { return m_rows; }
    int page() const { return m_page; }
    bool finished() const { return m_finished; }
    bool loading() const { return m_loading; }
    QString searchText() const { return m_searchStr; }
    const QStringList &recentWords() const { return m_recentWords; }
    const QList<Json> &recentRecords() const { return m_recentRecords; }
    const QList<Json> &selection() const;
    TextEditor *searchEditor() const { return m_search; }
    QScrollArea *listView() const { return m_scroll; }
    // The row buttons (with itemFrame) or the callers' row elements, in row order.
    QList<QWidget *> rowWidgets() const { return m_rowWidgets; }
    ListFooter *footer() const { return m_footer; }
    QList<ExIconButton *> recentWordChips() const { return m_wordChips; }
    QList<ExIconButton *> recentRecordChips() const { return m_recordChips; }
    ExIconButton *confirmButton() const { return m_confirm; }
    ExIconButton *addButton() const { return m_add; }
    QWidget *recentWordsPanel() const { return m_wordsPanel; }
    QWidget *recentRecordsPanel() const { return m_recordsPanel; }
    // "没有找到" with the add button, shown in place of the list.
    QWidget *notFoundPanel() const { return m_notFound; }

    // What a tap on a row, a recent chip and the confirm button do.
    void tapRow(int index);
    QCoro::Task<void> tapRecentRecord(int index);
    void tapRecentWord(int index);
    void confirmSelection();

private:
    void textChanged(const QString &text);
    void listenScroll();
    void choose(const Json &record);
    bool isSelected(const Json &record) const;
    void toggle(const Json &record);
    QList<Json> &workingSelection();
    void rebuild();
    void rebuildRecent();
    void syncList();
    void fillView();
    QWidget *buildRow(int index);
    void restyleRows(const Json *changed);
    void updateConfirm();
    QCoro::Task<void> scan();
    void close(const QVariant &value);

    SuperSelectorParams m_p;
    QList<Json> m_rows;
    int m_page = 1;
    bool m_finished = false;
    bool m_loading = false;
    // A list not loaded on opening waits for the first search: no footer says it is loading.
    bool m_asked = false;
    // Bumped by every reset: an answer for an older search is dropped, not mixed in.
    ScreenWork m_work;
    ScreenWork &work() { return m_work; }
    ScreenWork::Ticket m_listTicket = m_work.latest(slot::list); // of the last reset
    QString m_searchStr;
    int m_pending = 0;
    QList<Json> *m_selectItemList = nullptr;
    QList<Json> m_ownSelection;
    QStringList m_recentWords;
    QList<Json> m_recentRecords;

    TextEditor *m_search = nullptr;
    ExIconButton *m_confirm = nullptr;
    QWidget *m_recentBox = nullptr;
    QWidget *m_wordsPanel = nullptr;
    QWidget *m_recordsPanel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_listBox = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    RowStack *m_rowStack = nullptr;
    QWidget *m_notFound = nullptr;
    ExIconButton *m_add = nullptr;
    ListFooter *m_footer = nullptr;
    QList<QWidget *> m_rowWidgets;
    QList<ExIconButton *> m_wordChips;
    QList<ExIconButton *> m_recordChips;
};
