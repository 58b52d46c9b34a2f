#pragma once
// The rules of a combo's member lines, headless: the summary (goods and base quantity), the
// line texts, the save guards and body, the names the saved combo carries back, merging the
// member picker's rows into lines, the picker's match and quantity steps and its search pause.
#include "entity/base/combo_goods_detail_entity.h"
#include "entity/base/goods_combo_entity.h"
#include "entity/base/goods_list_entity.h"
#include "util/decimal.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace combogoods {
using Json = nlohmann::ordered_json;

inline constexpr int kMaxLines = 50;
inline constexpr int kPickerPageSize = 20;
inline constexpr int kListPageSize = 50;
inline constexpr int kSearchPauseMs = 200;
inline constexpr const char *kLayoutKey = "combo_goods_list_form";
inline constexpr qint64 kModuleId = 109;

// Line i starts a run of one goods (the first line, or another goods than the line before).
bool startsGoods(const QList<ComboGoodsDetailData> &lines, qsizetype i);
// Runs of one goods: adjacent lines of a goods count once.
int goodsCount(const QList<ComboGoodsDetailData> &lines);
// Σ qty × unit_rate, exact.
Decimal totalQty(const QList<ComboGoodsDetailData> &lines);
// The total written by the firm's quantity rule.
QString totalQtyText(const QList<ComboGoodsDetailData> &lines);
// "已选择 ┋n┋ 款货品，数量：┋q┋".
QString summaryText(const QList<ComboGoodsDetailData> &lines);
// "spec/colour/size" and, for a rate other than 1, " (12:1)"; with only the spec " " ahead
// of the rate part.
QString skuText(const QString &spec, const QString &color, const QString &size, double unitRate);

enum class SaveGuard { ok, empty, tooMany };
SaveGuard checkSave(const QList<ComboGoodsDetailData> &lines);
// The tips text of a guard ("" for ok).
QString guardText(SaveGuard guard);
// The body of "base/goods/combo/info", keys in the service's order.
Json saveBody(std::optional<qint64> id, const QString &name, const QString &code, const QString &comment,
              qint64 status, const QString &photo, const QList<ComboGoodsDetailData> &lines);
// The saved combo with the member names joined by "," (one per line) and the line count,
// whatever the service sent in those fields.
GoodsComboData withMemberNames(GoodsComboData combo, const QList<ComboGoodsDetailData> &lines);

// POST "base/goods/combo/info": the first combo of the answer, with the member names and
// count of the lines sent; none when the service refused (it has told the user why).
QCoro::Task<std::optional<GoodsComboData>> saveCombo(Json body, QList<ComboGoodsDetailData> lines);

// The lines as goods rows for the picker.
QList<GoodsListData> toPickerRows(const QList<ComboGoodsDetailData> &lines);
// The lines rebuilt from the picker's rows: a row of an old line (same goods, spec, colour
// and size) gives that line back with the row's quantity; any other row becomes a new line
// of type 0.
QList<ComboGoodsDetailData> mergePicked(const QList<ComboGoodsDetailData> &old, const QList<GoodsListData> &picked);

// A picker row matches a selection entry by goods id, spec, colour and size.
bool sameSku(const GoodsListData &a, const GoodsListData &b);
qsizetype findEntry(const QList<GoodsListData> &selection, const GoodsListData &row);
// One step of the quantity editor: never below 0.
double minusOne(double qty);
// Plus, minus (delta +1/-1) or a typed quantity (set) on a picker row: the matching entry
// changes, else the row with its new quantity joins the selection. The entry's quantity after.
double changeQty(QList<GoodsListData> &selection, const GoodsListData &row, std::optional<double> set, int delta);
// The quantity a picker row shows: its entry's, 0 without one.
double shownQty(const QList<GoodsListData> &selection, const GoodsListData &row);

// The picker's search: each change schedules a check after the pause and makes the earlier
// checks stale; only the last one acts, and only for a new, non-empty text. An emptied field
// reloads at once.
class SearchPause : public QObject {
    Q_OBJECT
public:
    using Scheduler = std::function<void(int ms, std::function<void()> check)>;
    explicit SearchPause(std::function<void(const QString &query)> reload, Scheduler scheduler = {},
                         QObject *parent = nullptr);
    void textChanged(const QString &text);
    // The clear button: empty query, reload now.
    void clear();
    const QString &query() const { return m_query; }

private:
    void check(const QString &text);
    std::function<void(const QString &)> m_reload;
    Scheduler m_schedule;
    QString m_query;
    ScreenWork m_work;
};
} // namespace combogoods
