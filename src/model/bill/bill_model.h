#pragma once
// The bill being entered or viewed (BM): head, partner, warehouses, goods lines, the four
// groups of money lines and the totals. Each bill screen owns one; the screen also owns the
// change notifiers through which it redraws the bill's head, body and foot.
#include "entity/bill/bill_type.h"
#include "util/screen_work.h"
#include "entity/base/customer_entity.h"
#include "entity/base/customer_side_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/bill_goods_stock_price_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "entity/bill/bill_info_entity.h"
#include "entity/bill/bill_list_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "entity/report/goods_stock_detail_entity.h"
#include "entity/report/goods_stock_distribute_entity.h"
#include "entity/report/tp_acnt_bill_entity.h"
#include "model/bill/cart_model.h"
#include "util/img_data.h"
#include "util/tencent_cos.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class BM;
struct BillHeadFields;

// A text the bill's editors bind to (the comment); the core's stand-in for an editor's model.
class TextController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const QString &text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText(QString()); }
Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString m_text;
};

// A change notifier without state: the screen calls refresh() and its parts redraw.
class BillChangeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void refresh() { Q_EMIT changed(); }
Q_SIGNALS:
    void changed();
};
class BillHeadProvider : public BillChangeNotifier {
    Q_OBJECT
public:
    using BillChangeNotifier::BillChangeNotifier;
};
class BillBodyProvider : public BillChangeNotifier {
    Q_OBJECT
public:
    using BillChangeNotifier::BillChangeNotifier;
};
class BillFooterProvider : public BillChangeNotifier {
    Q_OBJECT
public:
    using BillChangeNotifier::BillChangeNotifier;
};

// What the last save or rollback produced.
struct EffectBillData {
    std::optional<qint64> id;
    QString code;
    QString tips;
    BillType typeId = BillType::Opening;
    qint64 status = 0;
    qint64 settle = 0;
    QString comment;
    QString summary;
    QString makerName;
    double qty = 0;
    double finalTotal = 0;
    QString warns;
};

// One money line: an account (codes "10…") or an income or expense subject (codes "6…").
struct SubjectItem {
    using Json = nlohmann::ordered_json;

    QString name;
    QString code;
    double money = 0; // 0 counts as absent everywhere
    // Income or expense: 0 charged to the partner, 1 borne by the firm, 2 paid by the firm
    // itself. Money account: 2 pays the bill's expenses.
    qint64 type = 0;
    std::optional<qint64> linkId;
    bool isSelect = false;
    QString comment;
    QString shopName;
    double balance = 0;
    double newBalance = 0;
    std::optional<qint64> sortId;

    Json toJson() const;
    // Strict: every key of the writer with its type ("money" a real); none otherwise.
    static std::optional<SubjectItem> fromJson(const Json &json);
};

// One group of money lines of a bill. A group copied with copyFrom shares its line records.
class BillSubject {
public:
    using Json = nlohmann::ordered_json;
    using Item = std::shared_ptr<SubjectItem>;

    explicit BillSubject(BM *bill = nullptr) : bm(bill) {}

    BM *bm;
    QString parCode;
    QString tips;
    double sumMoney = 0;
    double effectMoney = 0; // signed effect of income and expense lines on the amount due
    QList<Item> itemList;

    struct FindAddArgs {
        std::optional<double> balance;
        std::optional<qint64> linkId;
        std::optional<double> money;
        std::optional<QString> name;
        std::optional<QString> shopName;
    };
    // The first line of the code (and of the link id when one is given), else a new one;
    // the group is not recomputed.
    Item findAddItem(const QString &code, qint64 type, const FindAddArgs &args = {});
    // Sets the amount, ticks the line when it is not 0, recomputes.
    void setMoney(int index, double amount);
    void setItemMoney(SubjectItem &item, double amount);
    Item firstCashItem() const;
    // Ticks the line and fills it with what is still open, or unticks it; then the bill's totals.
    void setSelect(int index, bool select, BM *bill, double amount);
    // Every line 0 and unticked, no parent code, recomputed.
    void init();
    void copyFrom(const BillSubject &other);
    // The lines become one payer line (type 2) per line of `cash`, by its name and code.
    void takePayersOf(const BillSubject &cash);
    // The lines become the subjects under the parent code; a failed request leaves none (and
    // `ok`, when given, false).
    QCoro::Task<void> loadSubjectList(QString parentCode, bool *ok = nullptr);
    void refreshMoney();

    Json toJson() const;
    // Strict, as SubjectItem::fromJson; the parent code is empty and the effect 0 until recomputed.
    static std::optional<BillSubject> fromJson(const Json &json, BM *bill);
};

// A goods line made or found for a goods, or why none could be (a record without goods id).
struct GoodsLineResult {
    CartGoods *line = nullptr;
    QString error;
    explicit operator bool() const { return line != nullptr; }
};

// The optional keys of the goods picker list.
struct SelectGoodsQuery {
    std::optional<QString> barcode;
    std::optional<qint64> classId;
    bool expand = false; // the side the goods is for
    std::optional<qint64> goodsType;
    std::optional<QString> q;
    std::optional<qint64> sortType;
    std::optional<bool> sortAsc;
};

// What a save sends besides the bill's own fields: the money lines and write-offs chosen by
// the checks and the attachment keys.
struct BillSaveParts {
    nlohmann::ordered_json subject = nlohmann::ordered_json::array();
    nlohmann::ordered_json writeOffList = nlohmann::ordered_json::array();
    QStringList attachKeys;
};

struct BillImportGoodsData;

struct NewBillOptions {
    std::optional<QString> newComment;
    std::optional<QDateTime> newDate;
    std::optional<qint64> tpAddrId;
};

class BM : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // The only way to make a bill: initial values; the type comes from newBillData or a load.
    static BM *newBill(QObject *owner = nullptr);
    ~BM() override;

    // --- identity and state ---
    qint64 id = 0;
    BillType typeId = BillType::Opening;
    QString code;
    qint64 status = 0; // 0 draft, 1 placed, 2 shipped (orders: completed)
    qint64 settle = 0;
    qint64 source = 0; // 2: an order of the firm's online shop
    bool isSaved = false;
    bool isDeleted = false;
    EffectBillData effectBill;
    qint64 printCount = 0;

    // --- people, times and places ---
    QString makerName;
    QString createTime;
    QString accountTime, accountName;
    QString sendTime, sendName;
    QDateTime date;
    std::optional<qint64> shopId;
    QString shopName;
    TpData tp;
    std::optional<AcntTotalData> tpAccount;
    bool tpExpanded = false;
    QList<CustomerAddressData> custAddressList;
    CustomerAddressData custAddress;
    WhseData warehouse;
    WhseData warehouseEx;
    OwnerData owner;
    QString courierNo;
    QString deliveryName;
    TextController *commentCtrl;
    QString summary;

    // --- amounts ---
    double discount = 1;
    qint64 allocMode = 0;
    double round = 0;
    double autoBillRound = 0;
    double discountTotal = 0;
    double sumQty = 0;
    double sumSpecQty = 0;
    double sumTotal = 0;
    double cartPriceTotal = 0;
    double cartTotal = 0;
    double finalTotal = 0;
    double foreDebt = 0;
    double orderMoney = 0;
    double expandQty = 0, expandCartTotal = 0;
    double sumCustom1 = 0, sumCustom2 = 0, sumCustom3 = 0;
    double otherWriteMoney = 0;
    std::optional<qint64> otherWriteId;
    QString discountTips, promoteTips;
    qint64 forceProcess = 0;
    QList<qint64> orderIdList;

    // --- lines, money groups and lists ---
    QList<CartGoods *> cartGoodsList; // owned by the bill (children)
    qint64 maxAutoId = 0;             // the last (smallest) local line id given
    QStringList cartStateNames;
    BillSubject cash{this};
    BillSubject expenses{this};
    BillSubject expCash{this};
    BillSubject account{this};
    QList<BillInfoDataWriteOff> writeOff;
    QList<TpAcntBillData> writeOffBills;
    QList<ImgData> attachList;
    QList<ImgData> oldAttachList;
    QList<BillGoodsData> topGoodsList;
    // Goods records loaded for the lines; a line shares its record's lists.
    QList<std::shared_ptr<BillGoodsData>> goodsDataList;
    Json lostCache = Json::object();
    Json headJson = Json::object();

    qint64 nextAutoId() { return --maxAutoId; }
    bool hasLine(const CartGoods *line) const;

    // Prepares a new bill of the type; completes when its loads are done.
    QCoro::Task<void> newBillData(BillType type, std::optional<OwnerData> newOwner = std::nullopt,
                                  std::optional<qint64> newShopId = std::nullopt,
                                  std::optional<QString> newShopName = std::nullopt,
                                  std::optional<WhseData> newWarehouse = std::nullopt,
                                  std::optional<qint64> tpId = std::nullopt, NewBillOptions options = {});
    void clearData();
    void clearCache();

    // Same id: nothing. Otherwise the record and every line's warehouse.
    void setWarehouse(const WhseData &whse);
    void setWarehouseEx(const WhseData &whse);
    std::optional<qint64> invoice() const { return m_invoice; }
    // Takes the value at once. A saved bill past its draft also sends a change to the service,
    // and a refusal puts the previous value back: false then, true otherwise.
    QCoro::Task<bool> setInvoice(std::optional<qint64> value);
    // A new bill made from a stored one is not invoiced yet; "无需票" and "未开票" stay.
    void dropInvoiced()
    {
        if (m_invoice == 1)
            m_invoice.reset();
    }
    // Cost and profit are shown (only for types 4, 5, 6); the choice is a preference.
    bool showCost() const;
    void setShowCost(bool show);
    qint64 tpLevelId() const;
    bool editBeforeSend() const;
    double billDebt() const { return m_billDebt; }
    void setBillDebt(double debt);

    // Restoring a cached bill: the group, then the debt (and with expenses the amount due).
    void setCash(const BillSubject &group);
    void setExpenses(const BillSubject &group);

    // --- totals, prices, discounts and rounding ---
    // The one full recomputation that ends every change of the bill.
    void refreshTotal();
    // Re-prices every line for the level, one request at a time, under a progress indicator.
    QCoro::Task<void> refreshCartGoodsPrice(qint64 levelId);
    // Rounds the deal total to the unit 10^-power; the difference is the "640300" line.
    void appendAutoBillRound(int power);
    void cancelAutoBillRound();
    void setBillDiscount(double rate);
    // Mode 0 spreads a reduction, 1 a target deal total; any other mode is only stored.
    void setBillRound(qint64 mode, double reduction, double target);
    void setGoodsRound(double reduction);
    void setBillCartTotal(double target);
    void restoreGoodsPrice();
    // The reduction of a receipt or payment ("640300"); 0 for other types.
    double getPreferential() const;
    void setPreferential(double amount);

    // --- write-off of open bills (receipts and payments) ---
    // A draft lists the partner's open bills (TpModel::loadAccountBill: 0 for a receipt, else 1).
    QCoro::Task<void> refreshWriteOffBill(std::optional<QDateTime> startTime = std::nullopt,
                                          std::optional<QDateTime> endTime = std::nullopt);
    // Spreads what was paid plus the reduction: returns first, then the open bills in order.
    void autoAllocWriteTotal();
    // The code of the receipt or payment that wrote the bill off; empty when none.
    static QCoro::Task<QString> getWriteOffBillCode(qint64 billId);

    // --- adding and removing goods lines ---
    // The goods record for this bill and warehouse: cached, else asked for (an empty answer
    // is an empty record, not cached).
    QCoro::Task<std::shared_ptr<BillGoodsData>> loadGoodsInfo(qint64 goodsId, std::optional<qint64> whseId);
    // Copies the record into the line; false, and the line untouched, without a goods id.
    bool fillCardGoods(const std::shared_ptr<BillGoodsData> &record, CartGoods *line, bool side);
    // A new filled line for the goods on that side, not yet in the bill.
    QCoro::Task<GoodsLineResult> newCartGoods(bool side, qint64 goodsId);
    // Replaces the line of the same auto id in place; else appends (desktop) or puts on top.
    void addCartGoods(CartGoods *line);
    // The line of the auto id on that side, refilled (not awaited); else a new line, added.
    QCoro::Task<GoodsLineResult> findAddGoods(bool side, qint64 autoId, qint64 goodsId);
    int getCartGoodsCount(bool side) const;
    double getGoodsSumCartQty(qint64 goodsId) const;
    GoodsSku *findSkuFromId(qint64 autoId, qint64 skuAutoId) const;
    // Each removal empties the promotion hint and recomputes the totals.
    void deleteCartGoods(CartGoods *line);
    void deleteCartGoodsFromAutoId(qint64 autoId);
    void deleteAllGoods();

    // --- goods look-up lists ---
    // Refused with a toast (empty list, nothing sent) without partner or the side's warehouse.
    QCoro::Task<QList<BillGoodsData>> loadSelectGoodsList(int page, int pageSize, SelectGoodsQuery query = {});
    // Fills topGoodsList; refuses silently, a failure keeps the list.
    QCoro::Task<void> loadTopGoodsList();
    QCoro::Task<QList<TpRecentGoodsData>> loadTpRecentGoods(QString skipGoodsIds, bool asc,
                                                            std::optional<QString> sortKey = std::nullopt);

    // --- stock of bill lines ---
    // POST "bill/goods/stock/info" with the items; empty when the answer has none.
    QCoro::Task<QList<BillGoodsStockPriceData>> getBillGoodsStockInfo(Json items);
    // Stock and cost of every SKU on the side (true: the second side, by whseExId).
    QCoro::Task<void> refreshBillGoodsStock(bool side);
    static QCoro::Task<QList<GoodsStockDistributeData>> loadBillGoodsStockList(qint64 goodsId,
                                                                               std::optional<qint64> specId);
    static QCoro::Task<QList<GoodsStockDetailData>> loadBillGoodsStockDetail(qint64 goodsId, qint64 whseId);
    // The request items of one SKU of a line for both of its warehouses.
    static Json stockItem(std::optional<qint64> whseId, qint64 goodsId, qint64 specId, qint64 colorId, qint64 sizeId,
                          qint64 stockSpecId);

    // --- actions on saved bills ---
    // Needs "modify_bill"; sales bills written off ask first; true when the bill is a draft again.
    QCoro::Task<bool> rollbackBill(qint64 billId);
    static QCoro::Task<bool> forceEnd(QList<qint64> billIds);
    static QCoro::Task<bool> restoreEnd(qint64 billId);
    static QCoro::Task<bool> updateBillCode(qint64 billId, QString newCode);
    // False without a request for an unsaved bill (id 0).
    static QCoro::Task<bool> postBillActionLog(QString actionName, qint64 billId);
    // The id of the order the goods of the bill came from, or none.
    static QCoro::Task<std::optional<qint64>> getBillOrder(qint64 billId, qint64 goodsId);
    static QCoro::Task<bool> modifyTpAddress(qint64 billId, qint64 addressId);
    static QCoro::Task<bool> updateInvoice(qint64 billId, std::optional<qint64> invoice);
    bool hasForceEnd() const;

    // --- partner changes ---
    // The same partner: nothing. Otherwise re-prices (when confirmed), addresses, staff, account.
    QCoro::Task<void> changeTp(TpData newTp);
    void clearTp();
    QCoro::Task<void> refreshCustAddress(std::optional<qint64> addressId = std::nullopt);
    QCoro::Task<void> refreshTpAccount();

    // --- head JSON and the lost-bill cache ---
    // The flat head object (42 keys); {} for type 0.
    Json billHeadToJson() const;
    // Sets the head fields; false, and nothing changed, when a key is missing or of another kind.
    bool billHeadFromJson(const Json &head);
    // The preference of the signed-in account's record: one per firm and user.
    static QString lostCacheKey();
    // Reads this account's record into lostCache ({} when none).
    void readBillLostCache();
    // The record read holds a send of its bill that no answer followed: it is offered only once
    // the service was asked whether it holds that bill.
    bool lostBillUnanswered() const;
    // Asks the service for the record's unanswered bill; a bill it holds is not offered again
    // (the record goes). A service that cannot be asked leaves the record: its restored bill
    // is looked for before it is sent.
    QCoro::Task<void> dropStoredLostBill();
    // A draft with SKU lines writes its record atomically and flushes; anything else writes nothing.
    void saveBillLostCache();
    // Takes up the cached bill when every part reads, recomputes and stores it at once as this
    // bill's record; false (bill unchanged, record kept, the user told) when a part does not read.
    bool restoreBillLostCache();
    // The form's lost-bill button: a goods-bill draft, this account's record of the same type,
    // written by a bill that is no longer open in this program.
    bool lostBillOffer() const;
    // "放弃": the record is emptied, unless another open bill has written it meanwhile.
    void discardBillLostCache();
    // After a save: the stored record is emptied only when this bill wrote it.
    void clearOwnBillLostCache() { clearOwnBillLostCache(lostCacheKey()); }
    // The same under a key taken earlier (the account the save was made for).
    void clearOwnBillLostCache(const QString &key);
    // Drawn when a bill starts; marks the record this bill writes. Empty after a successful
    // save until the next new bill: a saved bill has no claim to the cache.
    const QString &lostCacheToken() const { return m_lostToken; }
    // The bill that wrote the record is open in this program (a tab of its own, or this bill).
    static bool lostCacheTokenOpen(const QString &token);

    // --- saving ---
    // Checks, questions, then "bill/info" (POST for a new bill, PUT for a stored one) with the
    // service's answers and the user's retries; true when the service stored the bill. A save
    // (or saveNewGoods) already running on this bill makes it false at once.
    QCoro::Task<bool> saveBill(qint64 saveStatus, std::optional<QString> acName = std::nullopt);
    bool isSaving() const { return m_work.isBusy(slot::save); }
    // The body of "bill/info" (33 keys in order) from the bill as it is now.
    Json billSaveBody(qint64 saveStatus, const BillSaveParts &parts) const;
    // The compact pages' extra checks before posting or shipping.
    QCoro::Task<bool> mobileCheckData();
    // The one-line summary of the goods lines and the money lines sent (SubjectItem maps).
    QString buildBillSummary(const QList<CartGoods *> &goods, const Json &subjects) const;
    // The deal total of the service lines on one side, rounded.
    double getServiceTotal(bool expand = false) const;
    // Creates what lines of new goods and new spec, colour and size names need on the
    // service and rewrites the lines with its ids; false after a failure shown to the user.
    QCoro::Task<bool> saveNewGoods();
    // The goods the service recognises among spreadsheet rows {"code", "name", "whse_id"}.
    static QCoro::Task<QList<BillImportGoodsData>> prepareImportGoodsList(Json rows);

    // --- importing lines from other bills ---
    // Called for every SKU (or batch) an import touched; created: made by this import.
    using ImportCallback = std::function<void(CartGoods *line, GoodsSku *sku, GoodsBatch *batch, bool created)>;
    // Merges the chosen bills' rows into the lines under a progress indicator; an order's
    // advance is carried over (at most the amount due). A failure stops the import with a tips
    // dialog and keeps what was merged. The totals are left to the caller.
    QCoro::Task<void> importGoods(QList<BillImportData> bills, ImportCallback refreshCallBack = {});
    // One import of lines into this bill at a time, from the pick of its bills to its last line:
    // held in the bill's own work, since the control that started it may be drawn again meanwhile.
    ScreenWork::Busy startImport() { return m_work.once(slot::import); }
    ScreenWork &work() { return m_work; }

    // --- order execution ---
    // GET "bill/exec_bill": the bills made from the order for the goods; empty when none or failed.
    static QCoro::Task<QList<ExecBillData>> getOrderExecBill(qint64 orderId, qint64 goodsId);
    // The bill made from this order for the goods: the only one at once, else the user's pick.
    QCoro::Task<std::optional<qint64>> selectOrderExecBill(std::optional<qint64> goodsId);
    // The picker of several generated bills (the UI installs it): the chosen "bill_id", none.
    static inline std::function<QCoro::Task<std::optional<qint64>>(QList<ExecBillData>)> execBillPicker;

    // --- loading a saved bill ---
    // GET "bill/info" (no 15-s limit); true when read and filled. A failure or a missing
    // required key leaves the bill as it was and shows "单据加载失败,%s".
    QCoro::Task<bool> loadBillInfo(qint64 billId, BillType billTypeId);
    // Addresses, partner account, stock of the lines and goods attributes, in that order.
    QCoro::Task<void> loadBillExtraInfo();
    // The filling step of loadBillInfo: an answer that has every required key, then the totals.
    void fillLoadedBill(const BillInfoData &data);

private:
    explicit BM(QObject *owner);
    QCoro::Task<void> loadNewBillPartner(std::optional<qint64> tpId, std::optional<qint64> tpAddrId);
    void applyBillHead(const BillHeadFields &fields);
    void drawLostCacheToken();
    void dropLostCacheToken();
    // A new, unsaved draft with at least one SKU line: what the lost-bill cache keeps.
    bool lostCacheWorthy() const;
    // A restored money group: its lines' values go onto this bill's own lines of the group.
    static void takeLostMoneyLines(BillSubject &own, const BillSubject &restored);

    struct SaveLoopState;
    QCoro::Task<bool> runSaveLoop(qint64 saveStatus, BillSaveParts parts, QStringList deleteKeys, UploadMap uploads);
    QCoro::Task<std::optional<bool>> handleSaveRefusal(qint64 saveStatus, SaveLoopState &state);

    // A send of this new bill that no answer of the service followed (the connection closed,
    // a gateway error, a time-out): the service may hold the bill, so it is looked for among
    // the stored bills before it is sent again.
    struct UnansweredSave {
        QString token;      // the bill's lost-cache token at the send
        QString createTime; // as sent
        BillType typeId = BillType::Opening;
        std::optional<qint64> tpId;
        double finalTotal = 0;
        double qty = 0;
        QString summary;
    };
    struct FoundBill {
        qint64 id = 0;
        QString code;
        BillType typeId = BillType::Opening;
        std::optional<qint64> status;
        qint64 settle = 0;
        QString summary;
    };
    // The unanswered send of the bill open now, if any.
    const UnansweredSave *unansweredSend() const;
    // The partner's bills since the send with the same type, total and lines ("bill/list");
    // outer none: the service could not be asked.
    // What the bill centre said of an unanswered send: whether it answered, and the bill it found.
    struct FoundLookup {
        bool answered = false;
        std::optional<FoundBill> bill;
    };
    static QCoro::Task<FoundLookup> findUnansweredBill(UnansweredSave sent);
    // The bill is stored: the model takes the saved state and the lost-bill record goes.
    void markSaved(const EffectBillData &effect, qint64 saveStatus, const QString &cacheKey);
    // The lost-bill record's copy of an unanswered send, so that a restored bill is looked for too.
    Json unansweredToJson() const;
    void unansweredFromJson(const Json &record);

    // The advance taken from each order; a restored bill's orders count as taken whole (the
    // record does not say how much each gave).
    QHash<qint64, double> m_orderAdvanceTaken;
    QSet<qint64> m_ordersTakenWhole;
    // The partner's loads (only the latest pick's answers are kept) and the save's slot.
    ScreenWork m_work;
    QString m_lostToken;
    bool m_lostWritten = false;
    bool m_quitHooked = false;

    std::optional<qint64> m_invoice;
    bool m_showCost = false;
    double m_billDebt = 0;
    // The send of this bill that no answer followed, if any.
    std::optional<UnansweredSave> m_unanswered;
};
