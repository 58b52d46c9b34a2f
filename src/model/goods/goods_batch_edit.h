#pragma once
// The batch edits of the goods list's selection: one save protocol for the six pages and the
// bodies and previews each page builds. A save may change every goods of a filtered query, so
// a body carries exactly the user's choice: what was not set does not go out as a change.
#include "entity/base/attr_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/price_list_entity.h"
#include "entity/base/sku_group_entity.h"
#include "util/decimal.h"

#include <QAbstractTableModel>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class GoodsListModel;

namespace GoodsBatchEdit {
using Json = nlohmann::ordered_json;

constexpr int kPreviewCap = 20;

// "…确认进行批量修改吗？" with the slow warning above 100 goods.
QString confirmText(qint64 count);
// The first chosen rows the page previews: min(selectCount, 20, loaded selection).
QList<GoodsListData> previewRows(const GoodsListModel &model);
Json idList(const GoodsListModel &model);

enum class SaveOutcome {
    declined, // the confirmation was declined: nothing sent
    saved,    // retCode 0: the success toast was shown
    answered, // a code above 0: the service's message was shown; final, some goods may have changed
    notDone,  // refused or failed: the message was shown, the page stays for a retry
};

// Confirmation, loading indicator, POST of body with the list's conditions as the query and no
// time-outs. errorTips: a refusal shows "批量修改失败！" and the service's message as tips.
QCoro::Task<SaveOutcome> save(const GoodsListModel &model, QString path, Json body, QString successText,
                              bool errorTips = false);

// ---- names and state ----
struct NameEdit {
    int target = 1; // 0 code, 1 name, 2 comment
    QString head;
    QString tail;
    QString find;
    QString replace;
};
QStringList nameTargets(); // "货号", "品名", "备注"
// The marked preview of one goods' name: head, replacements and tail between "┋" pairs.
QString namePreview(const QString &name, const NameEdit &edit);
Json nameBody(const GoodsListModel &model, const NameEdit &edit);
Json statusBody(const GoodsListModel &model, int dstStatus);
Json classBody(const GoodsListModel &model, qint64 classId);

// ---- attributes ----
struct AttrChoice {
    // Attribute types in the order they were first chosen, with their chosen details.
    QList<std::pair<qint64, QList<AttrData>>> attrs;
    QList<SkuGroupDataSkuList> colors;
    QList<SkuGroupDataSkuList> sizes;
    void setAttr(qint64 typeId, const QList<AttrData> &details);
};
Json attrBody(const GoodsListModel &model, const AttrChoice &choice);

// ---- prices ----
enum CalcType { calcAdd = 0, calcSub = 1, calcMul = 2, calcDiv = 3, calcSet = 4 };
QStringList calcNames(); // "加", "减", "乘", "除", "等于"
struct PriceLevelEdit {
    qint64 levelId = 0;
    QString levelName;
    int calcType = calcAdd;
    std::optional<Decimal> value; // none: the level is not changed (also after emptying the field)
};
// The field's text as the level's value: none for an empty text or one that is no number,
// else the number read in the firm's notation.
std::optional<Decimal> priceValue(const QString &text);
Decimal currentPrice(const PriceListData &row, qint64 levelId);
Decimal newPrice(const Decimal &current, const PriceLevelEdit &edit, int decimals);
// Why the levels cannot be saved (none: they can).
std::optional<QString> priceRefusal(const QList<PriceLevelEdit> &levels);
Json priceBody(const GoodsListModel &model, const QList<PriceLevelEdit> &levels, qint64 defaultLevel);
QCoro::Task<QList<PriceListData>> loadPriceRows(QList<qint64> ids);

// The price preview as a table for a view (no widget per row): name, current, new. Every
// row is computed again when the previewed level or its input changes.
class PricePreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(QList<PriceListData> rows);
    // None: no level previewed, the price columns stay empty.
    void setLevel(const std::optional<PriceLevelEdit> &level, int decimals);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QString text(int row, int column) const;

private:
    void compute();
    QList<PriceListData> m_rows;
    std::optional<PriceLevelEdit> m_level;
    int m_decimals = 2;
    QStringList m_was;
    QStringList m_now;
};

// ---- trade switches ----
struct TradeState {
    bool stockWarn = false;
    bool batch = false;
    bool expiry = false;
    bool serial = false;
    QString upper;
    QString lower;
    QString expDays;
    QString warnDays;
};
Json tradeBody(const GoodsListModel &model, const TradeState &state);

} // namespace GoodsBatchEdit
