#pragma once
// The goods lines of a bill: a line (CartGoods) per goods and side, its SKU sub-lines
// (GoodsSku, one per spec, size and colour in one cart state) and their batch sub-lines
// (GoodsBatch, one per batch code and production date).
//
// Ownership: the bill owns its lines, a line its SKUs, a SKU its batches; children keep a
// plain back pointer. A line's goods-record lists are the cached goods record itself, shared
// with the line's copies. Lines are QObjects: an operation that awaits holds a QPointer to
// its line and bill and finds SKUs again by auto id afterwards.
//
// Quantities, prices and amounts are read exactly, computed in Decimal and rounded to the
// firm's digits before they are stored.
#include "entity/bill/bill_type.h"
#include "entity/base/price_track_entity.h"
#include "entity/bill/bill_goods_entity.h"
#include "entity/report/stock_goods_batch_entity.h"

#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class BM;
class CartGoods;
class GoodsSku;
class StockAnswerIndex;
struct BillGoodsStockPriceData;

// The SKU dimension the compact cart pages show (GoodsItemType) is one of the shared enums.
#include "util/pub_enums.h"
#include "util/screen_work.h"

// Keys of a SKU id or name map.
namespace SkuKey {
constexpr int spec = 0;
constexpr int size = 1;
constexpr int colour = 2;
} // namespace SkuKey
using SkuIdMap = QMap<int, qint64>;
using SkuNameMap = QMap<int, QString>;
// Adds 0 under every missing key of 0, 2, 1; other keys are kept (such a map matches no SKU).
SkuIdMap &expandSkuMap(SkuIdMap &map);
SkuIdMap expandedSkuMap(SkuIdMap map);

// Cart states of a line or SKU.
namespace CartState {
constexpr qint64 normal = 0;
constexpr qint64 gift = 1;
constexpr qint64 returned = 2; // return or exchange-in: quantities are negative
} // namespace CartState

class GoodsBatch {
public:
    using Json = nlohmann::ordered_json;

    // Without batchId the id is the SKU's counter counted down; without fmt the firm's date format.
    explicit GoodsBatch(GoodsSku *sku, std::optional<qint64> batchId = std::nullopt,
                        std::optional<QString> fmt = std::nullopt);

    GoodsSku *sku;
    qint64 id = 0;
    QString dateFormat;
    QString code;
    double price = 0;    // cost price of the stock batch
    double diffQty = 0;  // stocktake difference
    std::optional<QDateTime> productionDate;
    std::optional<qint64> stockBatchId; // the stock batch a loaded batch was taken from

    double qty() const { return m_qty; }
    // Stores it (stocktake: the difference too), then the SKU's quantity is the batches' sum.
    void setQty(double qty);
    double stockQty() const { return m_stockQty; }
    // Stores it (stocktake: the difference too), then the SKU's stock is the batches' sum.
    void setStockQty(double qty);

    // The production date in dateFormat, "" without one.
    QString prodDate() const;
    // ISO first, then dateFormat; an empty or unreadable text leaves no date.
    void setProdDate(const QString &text);
    // Production date plus the line's shelf life, in dateFormat; "" without a date.
    QString expDate() const;
    // Now (TimeUtils::now) is after midnight of the production date plus the shelf life.
    bool isExpire() const;

    // The batch's share of its SKU: reduction, amount at the starting price and deal total.
    double round() const;
    double total() const;
    double cartTotal() const;

    // --- JSON and copies ---
    // "id", "code", "qty", "prod_date" (yyyy-MM-dd), "batch_date" (own format), "diff_qty".
    Json toJson() const;
    // Strict (the writer's keys and kinds); none otherwise. Not yet in the SKU's list.
    static std::shared_ptr<GoodsBatch> fromJson(GoodsSku *sku, const Json &json);
    // A copy for the same SKU (it draws an id, then keeps the source's); not in the list.
    std::shared_ptr<GoodsBatch> clone() const;
    // The same for another SKU, which draws nothing; appended to that SKU's list.
    std::shared_ptr<GoodsBatch> cloneFor(GoodsSku *target) const;

private:
    double m_qty = 0;
    double m_stockQty = 0;
};

class GoodsSku : public std::enable_shared_from_this<GoodsSku> {
public:
    using Json = nlohmann::ordered_json;

    // Without detailId the auto id is the line's counter counted down (−1, −2, …).
    explicit GoodsSku(CartGoods *goods, std::optional<qint64> detailId = std::nullopt);

    CartGoods *goods;
    qint64 autoId = 0;
    qint64 maxBatchId = 0;
    GoodsItemType itemType = GoodsItemType::SPEC;
    SkuIdMap idMap{{SkuKey::spec, 0}, {SkuKey::size, 0}, {SkuKey::colour, 0}};
    SkuNameMap nameMap{{SkuKey::spec, QString()}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}};
    double unitRate = 1;
    double diffQty = 0;     // stocktake: counted minus book; orders: executed quantity
    double diffDualQty = 0;
    double stockQty = 0;
    double stockDualQty = 0;
    double endQty = 0;
    double price = 0;
    double total = 0;
    double cartPrice = 0;
    double billCostPrice = 0;
    double round = 0;
    double cartTotal = 0;
    QStringList snList;
    QList<std::shared_ptr<GoodsBatch>> batchs;
    QString custom1, custom2, custom3;
    nlohmann::ordered_json calcValues = nlohmann::ordered_json::object();

    qint64 specId() const { return idMap.value(SkuKey::spec); }
    qint64 sizeId() const { return idMap.value(SkuKey::size); }
    qint64 colorId() const { return idMap.value(SkuKey::colour); }

    double qty() const { return m_qty; }
    void setQty(double qty);           // stocktake: diffQty = qty − stockQty
    double dualQty() const { return m_dualQty; }
    void setDualQty(double qty);       // stocktake: diffDualQty = qty − stockDualQty
    double discount() const { return m_discount; }
    void setDiscount(double rate);     // ignored for gift and return SKUs
    qint64 cartState() const { return m_cartState; }
    // The line takes the state when all its SKUs share it; it is never reset.
    void setCartState(qint64 state);
    // 1 green, 2 pink, 0 the theme's primary while the bill is a draft, else none.
    std::optional<QColor> stateColor(const QColor &primary) const;

    // --- batches ---
    struct BatchArgs {
        std::optional<QString> prodDate;
        std::optional<double> qty;
        std::optional<QString> format;
    };
    GoodsBatch *findAddBatch(const QString &code, const BatchArgs &args = {});
    GoodsBatch *findBatchFromId(qint64 id) const;
    void removeBatchById(qint64 id);
    void removeBatchCode(const QString &code, const QString &dateText);
    void removeBatch(const QString &code, const QString &dateText);
    GoodsBatch *findPostBatchFromId(const QString &code, const QString &dateText, std::optional<qint64> batchId,
                                    const std::optional<QString> &dateFormat);
    double sumBatchQty() const;

    // Serial numbers typed or pasted: one per line or separated by commas (full-width too).
    void updateSnListStr(const QString &text);

    // Cost price and stock from the goods record (filled in by the stock of bill lines).
    void updateCostAndStockQty();

    // After a batch removal: no batch left deletes the SKU, else its quantity is their sum.
    void settleAfterBatchRemoval();

    // Batches: their cost price × quantity; else the cost price × quantity (exact).
    double costTotal() const;
    // A deal total typed for the SKU: the deal price (and with calcPrice the price) is
    // computed back from it, and the price rounding goes into the reduction.
    void updateTotal(bool calcPrice, double newTotal);

    // --- JSON and copies ---
    Json toJson() const;
    // Strict, with its batches; none otherwise. Not yet in the line's list.
    static std::shared_ptr<GoodsSku> fromJson(CartGoods *line, const Json &json);
    // A copy for the same line (it draws an auto id, then keeps the source's); not in the list.
    std::shared_ptr<GoodsSku> clone() const;
    // The same for another line, which draws nothing.
    std::shared_ptr<GoodsSku> cloneFor(CartGoods *target) const;
    // " (12瓶)" style suffix of the spec name; empty when the rate is 1 or 0 or the type hides it.
    QString unitRateSuffix() const;

private:
    double m_qty = 0;
    double m_dualQty = 0;
    double m_discount = 1;
    qint64 m_cartState = 0;
};

class CartGoods : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // Without billAutoId the auto id is the bill's counter counted down (−1, −2, …).
    explicit CartGoods(BM *bill, std::optional<qint64> billAutoId = std::nullopt);
    ~CartGoods() override;

    BM *bill;
    qint64 autoId = 0;
    qint64 id = 0;
    QString name;
    QString code;
    QString goodsComment;
    std::optional<QString> goodsDescription;
    QString photo;
    QString barcode;
    std::optional<qint64> unitId;
    QString unitName;
    QString dualName;
    qint64 unitType = 0; // 0 plain, 1 main and secondary unit, 2 multi-spec, 3 multi-package
    qint64 specCount = 0, sizeCount = 0, colorCount = 0;
    bool batchState = false;
    bool expState = false;
    bool snState = false;
    qint64 expDays = 0;
    qint64 warnDays = 0;
    double defPrice = 0;
    qint64 maxSkuId = 0;
    qint64 type = 0; // goods type, see GT
    GoodsItemType itemType = GoodsItemType::SPEC;
    double qty = 0;
    double specQty = 0;
    double stockQty = 0;
    double diffQty = 0;
    double dualQty = 0;
    double discount = 1;
    double round = 0;
    double total = 0;
    double cartPriceTotal = 0;
    double cartTotal = 0;
    QList<std::shared_ptr<GoodsSku>> itemList;
    qint64 defaultSpecId = 0;
    QString defaultSpecName;
    QString comment;
    std::optional<qint64> whseId;
    QString whseName;
    std::optional<qint64> whseExId;
    QString whseExName;
    std::optional<qint64> levelId;
    std::optional<qint64> promoteLimitId, promoteSpecialId, promoteReachId;
    bool newGoods = false;
    bool expand = false; // the second side: finished goods of a production bill
    // Its cart sheet is open: a line without SKUs stays in the bill until the sheet closes,
    // as the sheet's rows still edit it.
    bool inSheet = false;
    bool skuSortAsc = true;
    qint64 maxSpecId = 0, maxColorId = 0, maxSizeId = 0;
    QList<StockGoodsBatchData> stockBatchList;
    double sumCustom1 = 0, sumCustom2 = 0, sumCustom3 = 0;

    // The goods record the line was made from: its spec, stock, colour, size and attribute
    // lists are the line's, shared with copies of the line and the bill's cached record.
    std::shared_ptr<BillGoodsData> goodsRecord;
    const QList<BillGoodsDataSpec> &specList() const { return goodsRecord->spec; }
    const QList<BillGoodsDataStock> &stockList() const { return goodsRecord->stock; }
    const QList<BillGoodsDataColor> &colorList() const { return goodsRecord->color; }
    const QList<BillGoodsDataSize> &sizeList() const { return goodsRecord->size; }
    const QList<BillGoodsDataAttr> &attrList() const { return goodsRecord->attr; }
    // The larger of the stored count and the record's list.
    qint64 effectiveSpecCount() const;
    qint64 effectiveSizeCount() const;
    qint64 effectiveColorCount() const;

    BillType billTypeId() const;
    qint64 nextSkuId() { return --maxSkuId; }

    // --- SKUs ---
    GoodsSku *findSku(SkuIdMap idMap) const;
    GoodsSku *findAddSku(const SkuIdMap &idMap, const SkuNameMap &nameMap);
    GoodsSku *addSku(const SkuIdMap &idMap, const SkuNameMap &nameMap);
    GoodsSku *findSkuFromId(qint64 colorId, qint64 sizeId, qint64 specId) const;
    GoodsSku *findSkuFromAutoId(qint64 autoId) const;
    std::shared_ptr<GoodsSku> skuPtr(const GoodsSku *sku) const;
    // Empties the SKU's batches and serial numbers and removes it; the last one takes the line
    // out of the bill, unless its sheet is open.
    void deleteSku(GoodsSku *sku);
    // Removes it only; the line stays even when empty.
    void removeSku(GoodsSku *sku);
    void deleteSkuMap(const SkuIdMap &idMap);

    // --- names typed into a line ---
    // The spec entry of the name (letter case ignored), else a new entry with the next
    // temporary id (price 0, discount 1, rate 1). An empty name gives the only spec of an
    // existing goods, else none.
    std::optional<BillGoodsDataSpec> findAddSpec(const QString &name);
    // The same in the colour and size lists; an empty name gives none.
    std::optional<BillGoodsDataColor> findAddColor(const QString &name);
    std::optional<BillGoodsDataSize> findAddSize(const QString &name);
    // Completes the map with empty names (the map changes), then the SKU of those names in
    // the line's cart state, or none.
    GoodsSku *findSkuByName(SkuNameMap &nameMap) const;

    // --- cart state ---
    qint64 cartState() const { return m_cartState; }
    void setCartState(qint64 state);
    bool hasCartState(qint64 state) const;
    // Quantity × unit rate over the SKUs in the state (base units, not rounded).
    double stateQty(qint64 state) const;
    std::optional<QColor> stateColor(const QColor &primary) const;

    // --- goods flags ---
    bool isDressGoods() const;
    bool isMultiSpec() const;
    // Adding this goods needs the SKU sheet before a quantity can be entered.
    bool needSelectSku(BillType billTypeId, bool expandSide) const;
    // Caption of a SKU dimension (0 spec, 1 size, 2 colour) from the firm configuration.
    static QString getSkuTypeName(int dimension);

    // --- stock look-ups ---
    // The warehouse of the line's side ("whse_ex_id" on a finished-goods line), else the bill's
    // warehouse of that side.
    std::optional<qint64> sideWhseId() const;
    // GET "report/stock/goods_batch" for batch- or expiry-managed goods; fills stockBatchList.
    QCoro::Task<void> fillStockBatchList(SkuIdMap idMap = {}, std::optional<qint64> inputWhseId = std::nullopt);
    const StockGoodsBatchData *getBatchStock(SkuIdMap idMap, const QString &code,
                                             const std::optional<QString> &dateText) const;
    double getGoodsSkuStock(SkuIdMap &idMap) const;
    double getGoodsSkuDualStock(SkuIdMap &idMap) const;

    // --- the compact cart ---
    // Refused with a toast without the partner of a purchase or sales type; else the goods
    // record of the side's warehouse, the SKU sheet, and a line left without SKUs leaves the bill.
    QCoro::Task<void> selectSku(bool expandSide);
    // The SKU sheet (the UI installs it); completes when the sheet is closed.
    static inline std::function<QCoro::Task<void>(bool expandSide, CartGoods *line, BM *bill)> cartSheet;

    // --- goods record and stock ---
    // Reloads the goods record for the line's warehouse (cached) and refills the line; a line
    // removed meanwhile is left alone.
    QCoro::Task<void> loadAndFillInfo();
    // Stock of one SKU, or of every spec × colour × size, in both of the line's warehouses.
    QCoro::Task<void> refreshStock(GoodsSku *sku = nullptr);
    // Writes a stock answer into the line when it stands on that side.
    void updateStockInfo(const QList<BillGoodsStockPriceData> &answer, bool side);
    void updateStockInfo(const StockAnswerIndex &answer, bool side);

    // --- totals ---
    // Recomputes the SKUs' amounts and the line's sums from the SKUs.
    void refreshTotal();
    double costTotal() const;
    double costPrice() const; // per base unit; 0 without quantity
    // Spreads a deal total over the SKUs by their deal totals (else quantities).
    void updateTotal(double target, bool calcPrice = false);

    // --- prices ---
    // Deal price per base unit and price of the spec entries: one value or "low~high";
    // "***" where the user may not see cost prices.
    QString cartPrice() const;
    QString price() const;
    // GET "base/price/track" for the level (the level is stored first); empty on failure.
    QCoro::Task<QList<PriceTrackData>> _getTrackPrice(qint64 levelId);
    // Re-prices the spec entries and SKUs from the price history; gifts are left alone.
    QCoro::Task<void> setsPriceType(qint64 levelId);
    // The second half of setsPriceType: puts answered price-history rows on the line.
    void applyTrackPrices(const QList<PriceTrackData> &rows);
    double getSpecPrice(qint64 specId, std::optional<qint64> colorId = std::nullopt,
                        std::optional<qint64> sizeId = std::nullopt) const;
    void updateGoodsCartPrice(qint64 specId, double newPrice, std::optional<qint64> colorId = std::nullopt,
                              std::optional<qint64> sizeId = std::nullopt);
    void updateGoodsPrice(const QString &text);
    void setGoodsDiscount(const QString &text);
    double getGoodsSkuDiscount(qint64 specId, qint64 colorId, qint64 sizeId) const;

    // --- JSON, copies and grid rows ---
    // The line map: every key in the writer's order, reals as reals, its SKUs under "item_list".
    Json toJson() const;
    // The line map without its SKUs: what every grid row of the line starts from.
    Json rowLineMap() const;
    // Strict; a line of the bill (a child, not yet in its list), or none when any key fails.
    static CartGoods *fromJson(BM *bill, const Json &json);
    // A copy in the same bill with a new auto id (not yet in its list); SKUs keep their ids.
    CartGoods *clone() const;
    // The grid row of the SKU, or of one of its batches: the line map's keys except
    // "item_list", then the SKU's. The line map is built once per line: pass it (rowLineMap)
    // when building several rows.
    Json buildRowData(const GoodsSku &sku, const GoodsBatch *batch = nullptr) const;
    Json buildRowData(const GoodsSku &sku, const GoodsBatch *batch, const Json &lineMap) const;
    // Every row of the line in SKU order (one per batch for SKUs with batches).
    QList<Json> buildRows() const;
    // No type: by colour id, then size id. "spec", "color", "size", "qty", "diffQty", "price",
    // "total": by that column in the current direction. Stable; always flips skuSortAsc.
    void sortSkuList(const std::optional<QString> &sortType = std::nullopt);

Q_SIGNALS:
    void changed();

private:
    void clearPromoteTips();
    Json lineJson(bool withSkus) const;
    qint64 m_cartState = 0;
    ScreenWork m_work; // the batch stock answers: only the latest is kept
};

// The compact layout's cart of picked goods lines for one bill and side, newest first. Its
// lines become part of the bill only through saveToBill; lines the bill has not taken are
// removed with the cart.
class CartModel : public QObject {
    Q_OBJECT
public:
    CartModel(BM *bill, bool expand, QObject *parent = nullptr);
    ~CartModel() override;

    QPointer<BM> bill;
    bool expand = false;
    double sumQty = 0;
    double sumTotal = 0;
    double cartTotal = 0;
    // A line the bill removes is gone here as well.
    QList<QPointer<CartGoods>> cartGoodsList;

    // Recomputes each line and the three sums, then notifies.
    void refreshTotal();
    // The cart's line of the goods, else a new line made from its goods record (not in the bill).
    QCoro::Task<CartGoods *> findAddCartGoods(qint64 goodsId);
    double getCartQty(qint64 goodsId) const;
    // The cart's line of the goods, else a new one filled from the list item at once and again
    // when the full record has arrived.
    CartGoods *findAddCartSingleGoods(const BillGoodsData &item);
    // Adds the change to the default-spec SKU of the line.
    QCoro::Task<void> addSingleCartGoods(CartGoods *line, double change);
    // Plus and minus of a plain goods on its list item; the item shows the price the line uses.
    QCoro::Task<void> addSingleSkuQty(BillGoodsData &item, double change);
    void updateSingleSkuQty(const BillGoodsData &item, double qty);
    // Writes the cart into the bill (a stocktake keeps lines of quantity 0); a single
    // finished good of a production bill takes the cost of the materials.
    QCoro::Task<void> saveToBill();

Q_SIGNALS:
    void changed();

private:
    CartGoods *cartLineOf(qint64 goodsId) const;
    ScreenWork m_work;
};

// A batch's production date: ISO first, then the format; none for an empty or unreadable text.
std::optional<QDateTime> readBatchDate(const QString &text, const QString &format);

namespace cartmath {
// The firm's digits; none while the configuration is not loaded (then nothing is cut).
std::optional<int> qtyPlaces();
std::optional<int> pricePlaces();
std::optional<int> totalPlaces();
std::optional<int> discountPlaces();
} // namespace cartmath
