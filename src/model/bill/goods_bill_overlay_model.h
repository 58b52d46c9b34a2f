#pragma once
// The goods type-ahead list of the desktop goods bill, without its panel: pages of goods for the
// typed text with the firm's pinned goods, the bill's new goods and the recent choices first;
// the highlighted goods and the keys that move it; the sort and column settings; the panel's
// place and size. The panel draws it and hands it its keys and scroll position.
#include "entity/bill/bill_goods_entity.h"
#include "model/bill/bill_model.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

class GoodsBillOverlayModel : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Loader = std::function<QCoro::Task<QList<BillGoodsData>>(int page, int pageSize, SelectGoodsQuery query)>;

    static constexpr int kPageSize = 30;
    static constexpr int kRowHeight = 30;
    static constexpr int kPageJump = 20;

    enum class Key { escape, down, up, pageDown, pageUp, enter, other };

    struct Inputs {
        BM *bill = nullptr;
        bool expand = false; // the finished-goods side of a production bill
        QList<BillGoodsData> recentGoods;
        // {"sort_index", "sort_asc"} and {"0".."4"}: the form's, changed here and stored.
        Json *sortSetting = nullptr;
        Json *columnSetting = nullptr;
        std::function<void()> onClose;
        std::function<void(const BillGoodsData &)> onSelect;
        std::function<void(const QList<BillGoodsData> &)> onLoaded;
        // Empty: the bill's own look-up.
        Loader loader;
    };

    explicit GoodsBillOverlayModel(Inputs inputs, QObject *parent = nullptr);

    // Every occurrence of search (letter case kept) between two "‡".
    static QString marked(const QString &text, const QString &search);
    // The stored settings, or their defaults.
    static Json storedSort();
    static Json storedColumns();

    const QList<BillGoodsData> &goodsList() const { return m_goods; }
    const QString &searchText() const { return m_searchText; }
    // The text the list shown was loaded for.
    const QString &listText() const { return m_listText; }
    bool loading() const;
    bool noMore() const { return m_noMore; }
    int page() const { return m_page; }
    int selectedIndex() const;
    std::optional<BillGoodsData> selected() const { return m_selected; }
    bool showSettings() const { return m_showSettings; }
    int visibleRows() const { return m_visibleRows; }
    QStringList sortNames() const;
    QStringList columnNames() const;
    int sortIndex() const;
    bool sortAsc() const;
    bool column(int key) const;
    bool isPinned(const BillGoodsData &goods) const;

    // A new text: the list starts again from page 1 (dropped while a page loads).
    QCoro::Task<void> search(QString text);
    QCoro::Task<void> loadPage(bool refresh);
    // The text searched now: after the page that is loading, never dropped. False when the list
    // went or was let go meanwhile: its goods are not the text's.
    QCoro::Task<bool> searchNow(QString text);
    // The list was scrolled to its end: the next page, when there is one and none loads.
    void reachedEnd();
    void selectFirst();
    void select(int index);
    // Key-down or repeat; the panel passes every key on as well.
    void key(Key k);
    void pick();
    // A press outside the panel.
    void dismiss();
    // The form lets go of the list (closed, or gone itself): the list keeps its own copy of the
    // settings it pointed to, loads no more and calls nothing back.
    void letGo();
    void toggleSettings();
    void setSortType(int index);
    void toggleColumn(int key);
    QCoro::Task<void> pin(BillGoodsData goods);
    QCoro::Task<void> unpin(BillGoodsData goods);

    // The panel at the anchor in a window of that height; also sets visibleRows.
    QRect geometry(QPoint anchor, int windowHeight);
    // The list's scroll position as the panel has it; key moves change it by one row.
    double scrollOffset = 0;
    double maxScrollOffset = 0;

Q_SIGNALS:
    void changed();
    void scrollTo(double offset);
    void loadEnded();

private:
    void insertOtherGoods();
    void closeList();

    Inputs m_in;
    QPointer<BM> m_bill;
    QList<BillGoodsData> m_goods;
    std::optional<BillGoodsData> m_selected;
    QString m_searchText;
    QString m_listText;
    bool m_noMore = true;
    int m_page = 1;
    bool m_showSettings = false;
    int m_visibleRows = 0;
    bool m_letGo = false;
    Json m_ownSort;
    Json m_ownColumns;
    ScreenWork m_work;
};
