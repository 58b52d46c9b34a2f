#pragma once
// The home search: what the user typed, the server's answer grouped by kind, the recent search
// words and visits, and what opening a result does (a pure decision; the screens carry it out).
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

class SearchDebounce;

// What opening a search result does.
struct HomeSearchAction {
    using Json = nlohmann::ordered_json;
    enum class Kind {
        None,        // nothing
        Bill,        // the bill loading notice, then the bill form of `id` and `typeId` (the
                     // desktop) or the route `route` with `arguments`
        Route,       // the route `route` with `arguments`
        Browser,     // the image host's path `text` in the browser
        StockInfo,   // the stock detail of goods `id`, all warehouses
        GoodsInfo,   // the goods page of `id`
        Supplier,    // the first supplier of the look-up by `id`, else nothing
        Customer,    // the customer `id` when found, else `notFound` (when set)
        Warehouse,   // the first warehouse of the look-up by `id`, else `notFound`
        Unit,        // the first unit of the look-up by `id`, in edit mode
        Attr,        // the first attribute type of the look-up by `id`, in edit mode
        Sku,         // the first SKU group of kind `typeId` by `id`, in edit mode, titled `text`
        Toast,       // the toast `text`
    };
    Kind kind = Kind::None;
    QString route;
    Json arguments = Json::object();
    qint64 id = 0;
    qint64 typeId = 0;
    QString text;
    // Shown when the look-up finds nothing (empty: nothing is shown).
    QString notFound;
    // On the desktop the search window closes before anything opens.
    bool closeFirst = false;
};

class HomeSearchModel : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int delayMs = 200;
    static constexpr int storedWords = 20;
    static constexpr int shownWords = 10;

    // Reads the recent lists; a non-empty initial text is searched at once and takes no focus.
    explicit HomeSearchModel(const QString &initialText = QString(), QObject *parent = nullptr);
    ~HomeSearchModel() override;

    // The request seam (HomeModel::homeSearch by default).
    std::function<QCoro::Task<std::optional<Json>>(QString text)> searcher;
    // The wait after typing (tests end it when they like).
    SearchDebounce *debounce() const { return m_debounce; }
    // Runs the initial search (when there is an initial text).
    void start();

    // The search field changed; searches 200 ms after the last change, an empty text at once.
    void textChanged(const QString &text);
    // The field's clear button.
    void clearText();
    // Asks the server for the text; a blank one empties the answer without a request. Only the
    // answer to the latest search is shown.
    QCoro::Task<void> loadData(QString text);
    // A recent word tapped: selects it and searches it, or clears the selection when selected.
    void tapWord(const QString &word);
    void clearRecentWords();
    void clearRecentVisits();
    // Keeps a search word first (none when empty), at most 20 stored.
    void saveRecentName(const QString &text);
    // A result of a group tapped: keeps the field's word and the visit ("key" = kind), then
    // decides what opens.
    HomeSearchAction openResult(const QString &kind, Json result, bool desktop);
    // What a result map (with its "key") opens in the layout.
    static HomeSearchAction goModule(const Json &result, bool desktop);

    const QString &text() const { return m_text; }
    const QString &selectedWord() const { return m_selected; }
    // The term drawn highlighted: the field's text, else the selected word.
    QString term() const { return m_text.isEmpty() ? m_selected : m_text; }
    const QStringList &recentWords() const { return m_words; }
    const QList<Json> &recentVisits() const { return m_visits; }
    const Json &answer() const { return m_answer; }
    QStringList kinds() const;
    // The results of a kind; empty when the answer lacks it.
    QList<Json> results(const QString &kind) const;
    bool autofocus() const { return m_autofocus; }
    bool showsRecent() const { return m_text.isEmpty(); }

Q_SIGNALS:
    void changed();

private:
    SearchDebounce *m_debounce = nullptr;
    QString m_text;
    QString m_selected;
    QStringList m_words;
    QList<Json> m_visits;
    Json m_answer = Json::object();
    bool m_autofocus = true;
    ScreenWork m_work;
};
