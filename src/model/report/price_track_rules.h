#pragma once
// What the price tracking screens compute apart from drawing: the goods fields they show,
// the tracked-price grid's rows (one per record and specification line) and the record a row
// turns back into, the key of a deletion, the order in which Escape and Back drop the
// selections, and the compact page's state with its paged lists.
#include "entity/home/base_field_config_entity.h"
#include "entity/base/customer_entity.h"
#include "entity/base/goods_info_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "entity/report/price_track_list_entity.h"
#include "util/screen_work.h"
#include "util/state_page/list_paging.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace pricetrack {
using Json = nlohmann::ordered_json;

inline constexpr qint64 kModuleId = 308;
inline constexpr int kGridPageSize = 50;
inline constexpr int kPageSize = 20;
inline constexpr const char *kGoodsGridKey = "price_track_form";
inline constexpr const char *kDetailGridKey = "price_track_form_detail";
inline constexpr const char *kImageSuffix = "?imageMogr2/crop/200x200/gravity/center";

// The keys "主图", "货号", "品名" of the fields that are on (state 1), in the list's order.
QStringList goodsFieldKeys(const QList<BaseFieldConfigData> &fields);

// One row per record and specification line, in record and line order: the record's map with
// "spec_id", "spec_name", "price", "final_price" and "discount" of the line. A record without
// lines gives no row. The rows leave out the record's "detail" (a copy of every line in every
// row made a page quadratic in its lines); `TrackedRecords` keeps the lines.
QList<Json> expandRows(const QList<PriceTrackDetailData> &records);
void appendExpandedRows(QList<Json> &out, const PriceTrackDetailData &record);
// The record of a grid row from the row alone: its "detail" when it has one, else its own line.
PriceTrackDetailData recordOfRow(const Json &row);

// The records behind the tracked-price grid's rows, by goods, partner, partner kind and level,
// so a row gives back its record with every line. The records are shared: the editor is
// handed the kept one, writes its saved lines there, and the next edit starts from them.
class TrackedRecords {
public:
    using RecordPtr = std::shared_ptr<PriceTrackDetailData>;

    void clear() { m_records.clear(); }
    void add(const QList<PriceTrackDetailData> &records);
    // The kept record of the row; a row of no kept record is kept from now on as
    // `recordOfRow` gives it.
    RecordPtr recordOf(const Json &row);
    // A deleted line leaves its kept record too, so it is never listed or sent again.
    void removeLine(const Json &row);
    // The grid row values ("price", "discount", "final_price") of the row's line in its kept
    // record; none when the record or the line is not kept.
    std::optional<Json> lineValuesOf(const Json &row) const;
    // Whether the row belongs to the record.
    static bool rowOf(const Json &row, const PriceTrackDetailData &record);

private:
    QHash<QString, RecordPtr> m_records;
};

// What a deletion names; none when one of the four ids is missing.
struct DeleteKey {
    qint64 goodsId = 0;
    qint64 levelId = 0;
    qint64 specId = 0;
    qint64 tpId = 0;
};
std::optional<DeleteKey> deleteKeyOfRow(const Json &row);
std::optional<DeleteKey> deleteKeyOf(const PriceTrackDetailData &record, const PriceTrackDetailDataDetail &line);

// The goods and the partner the tracked prices are narrowed to.
struct Selection {
    std::optional<GoodsInfoData> goods;
    std::optional<TpData> tp;
    bool any() const { return goods || tp; }
};
// Escape: the goods goes first, then the partner; false when nothing was selected.
bool dropOnEscape(Selection &selection);

// Back on the compact page, by what is selected and which was chosen last.
enum class BackStep {
    dropGoods,   // both selected, the goods chosen last: reload the partner's records
    dropPartner, // both selected, the partner chosen last: reload the goods' records
    dropOnly,    // one selected: it goes and the goods list shows from page 1
    close,       // nothing selected: the page closes
};
BackStep backStep(const Selection &selection, bool goodsLastChosen);

// The goods and partner records the screens narrow to from a list row or a tracked record.
GoodsInfoData goodsOf(const PriceTrackListData &row);
GoodsInfoData goodsOf(const PriceTrackDetailData &record);
TpData tpOf(const PriceTrackDetailData &record);

// The compact page: the selection, which was chosen last, and one paged list per view. A
// change of selection reloads the list it shows from page 1 and supersedes a load still on
// its way, so the header and the rows always belong to the same choice.
class PriceTrackPageState : public QObject {
    Q_OBJECT
public:
    enum class View { goodsList, records, editor };

    explicit PriceTrackPageState(QObject *parent = nullptr);

    Selection selection;
    bool goodsLastChosen = true;
    ListPagingOf<PriceTrackDetailData> records;
    ListPagingOf<PriceTrackListData> goodsList;

    View view() const;
    // The paging of the list shown (the tracked records for the editor too).
    const ListPaging &shownPaging() const;
    int rowCount() const;

    // The given goods and partner, then page 1 of their records.
    QCoro::Task<void> loadInitData(qint64 goodsId, std::optional<qint64> tpId);
    QCoro::Task<void> loadDetailData(bool reset);
    QCoro::Task<void> loadListData(bool reset);
    // The end of the list was reached: the next page of the list shown.
    QCoro::Task<void> loadMore();

    QCoro::Task<void> chooseGoods(GoodsInfoData goods);
    QCoro::Task<void> chooseTp(TpData tp);
    // A tap on a goods of the goods list, on a tracked record (narrows further).
    QCoro::Task<void> tapGoods(int index);
    QCoro::Task<void> tapRecord(int index);
    // Back; true when the page should close.
    QCoro::Task<bool> back();
    // The long press's "删除价格跟踪" of a line after the confirmation; true when deleted.
    QCoro::Task<bool> deleteLine(int record, int line);

Q_SIGNALS:
    void changed();

private:
    ScreenWork m_work;
};
} // namespace pricetrack
