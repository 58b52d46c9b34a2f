#pragma once
// The service behind every list of goods: one instance holds one list screen's query, search
// text, class, filter record, sort choice, loaded rows and selection; the static operations
// are the goods calls the bill, catalogue, print and shop screens share.
#include "entity/bill/bill_type.h"
#include "entity/base/code_name_entity.h"
#include "entity/base/goods_combo_entity.h"
#include "entity/base/goods_info_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/bill_goods_stock_price_entity.h"
#include "model/goods/goods_list_drawer_data.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The named switches of loadPageData.
struct GoodsPageOptions {
    bool expandSku = false;
    bool getPrice = false;
    bool showAttr = false;
    bool showClass = false;
    bool showStock = false;
    std::optional<QString> gridSortField;
    std::optional<bool> gridSortAsc;
    std::optional<qint64> type; // 0 ordinary goods, 1 service goods
    std::optional<qint64> whseId;
};

// A refusal of a deletion that names a bill ("删除失败" for -1, "警示" for -2).
struct GoodsDeleteRefusal {
    QString message; // spans between "┋" stand out
    QString billCode;
    qint64 billId = 0;
    BillType typeId = BillType::Opening;
};
enum class GoodsRefusalChoice { close, stopGoods, openBill };
enum class GoodsWarningChoice { close, forceDelete, giveUp, openDraft };

// The two dialogs of a deletion, installed by the UI; without them a refusal is closed.
struct GoodsDeleteDialogs {
    std::function<QCoro::Task<GoodsRefusalChoice>(GoodsDeleteRefusal)> refusal;
    std::function<QCoro::Task<GoodsWarningChoice>(GoodsDeleteRefusal)> warning;
    std::function<void(qint64 billId, BillType typeId)> openBill;
};

class GoodsListModel : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char *kSortPref = "goodsListQuery";
    static inline GoodsDeleteDialogs deleteDialogs;

    explicit GoodsListModel(QObject *parent = nullptr);

    // ---- state ----
    Json queryParams = Json::object(); // of the last page request
    QString searchText;
    qint64 classId = 0; // 0: all classes
    std::shared_ptr<GoodsListDrawerData> drawerData = std::make_shared<GoodsListDrawerData>();
    QStringList sortNames;
    const QStringList sortFields = {QStringLiteral("create_time"), QStringLiteral("stock_qty"),
                                    QStringLiteral("def_price"), QStringLiteral("name"), QStringLiteral("code")};
    int sortIndex = 0;
    bool sortAsc = false;
    QList<GoodsListData> goodsList; // the screen appends pages and empties it before a reload
    qint64 selectCount = 0;
    bool editAll = false;

    // ---- instance operations ----
    QCoro::Task<QList<GoodsListData>> loadPageData(int page, int pageSize, GoodsPageOptions options = {});
    Json &buildQueryParams(Json &query) const;
    void setSortType(int index);
    void selectSingleGoods(qsizetype index);
    QCoro::Task<void> selectAllGoods(bool on);
    QCoro::Task<qint64> getGoodsCount() const;
    QCoro::Task<bool> batchEditShelves(bool dstShelves, std::optional<QString> levelIdList = std::nullopt,
                                       std::optional<double> moq = std::nullopt);

    const QList<GoodsListData> &selectedList() const;
    bool isSelected(const GoodsListData &row) const { return m_live.contains(row.id.value_or(-1)); }
    QList<qint64> selectedIds() const;
    // The first half of select-all: every loaded row not yet chosen joins, in load order.
    void selectLoadedRows();
    // Rows of the same query that were never loaded into the list join the selection too.
    void selectRows(const QList<GoodsListData> &rows);

    // ---- stateless operations ----
    // 0 nothing deleted, 1 deleted, 2 disabled instead.
    static QCoro::Task<int> deleteGoods(QList<qint64> idList);
    static QCoro::Task<bool> stopGoods(QString idListText);
    static QCoro::Task<bool> batchShelves(QList<qint64> goodsIdList, QString tpList, double moq);
    static QCoro::Task<QList<qint64>> getPowerGoodsIdList(QList<qint64> idList);
    // The same, but none when the request failed (an empty answer is an empty list).
    static QCoro::Task<std::optional<QList<qint64>>> loadPowerGoodsIdList(QList<qint64> idList);
    static QCoro::Task<QList<GoodsComboData>> loadComboGoodsList(int page, int pageSize, QString searchStr = {},
                                                                 std::optional<qint64> status = std::nullopt);
    static QCoro::Task<bool> deleteComboGoods(qint64 id);
    static QCoro::Task<bool> setTopGoods(qint64 id);
    static QCoro::Task<std::optional<qint64>> removeTopGoods(qint64 id);
    static QCoro::Task<QList<BillGoodsAttrListData>> getGoodsAttrList(QString goodsIds);
    static QCoro::Task<std::optional<GoodsInfoData>> getGoodsInfo(qint64 id);
    static QCoro::Task<QList<BillGoodsPriceData>> getGoodsPrice(QString goodsIds);
    static QCoro::Task<std::optional<qint64>> getGoodsIdFromBarcode(QString barcode);
    // None when the service gave no answer; an answer without id: no goods has that code or name.
    static QCoro::Task<std::optional<CodeNameData>> getCodeNameGoods(QString code, QString name);

    static QString joinIds(const QList<qint64> &ids);

Q_SIGNALS:
    void changed();

private:
    // A chosen row: where its record lies, the id it was chosen by and the serial it was added
    // with. A toggled-off row stays in the list until the list is next read: only the live
    // serial of its id counts.
    struct Chosen {
        qint64 id = -1;
        quint64 serial = 0;
        qsizetype source = 0; // in m_sources
        qsizetype row = 0;
    };
    void addSelected(qsizetype source, qsizetype row);
    void clearSelection();
    void compact() const;
    // The records of the chosen rows stay in the lists they were chosen from, each kept as a
    // shared copy of that list (select-all copies no record), or in a list of single picks.
    mutable QList<QList<GoodsListData>> m_sources;
    mutable qsizetype m_singles = -1; // the source of single picks, none yet
    mutable QList<Chosen> m_chosen;
    // The chosen records in order, made when read.
    mutable QList<GoodsListData> m_selected;
    mutable bool m_selectedMade = true;
    QHash<qint64, quint64> m_live; // id → serial of its entry
    mutable qsizetype m_stale = 0;
    quint64 m_nextSerial = 0;
    ScreenWork m_work;
};
