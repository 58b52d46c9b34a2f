#pragma once
// The online shop's shared service calls: the profile, a customer's points and viewed goods,
// brief goods records, the promotion and share lists, deleting promotions, the button element
// and the category page design. Nothing throws: a failure is the client's toast and the
// operation's empty result.
#include "entity/base/customer_side_entity.h"
#include "entity/mall/coupon_list_entity.h"
#include "entity/mall/limit_list_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_selection_entity.h"
#include "entity/mall/mall_shop_entity.h"
#include "entity/mall/raw_goods_entity.h"
#include "entity/mall/reach_list_entity.h"
#include "entity/mall/share_list_entity.h"
#include "entity/mall/special_goods_entity.h"
#include "entity/mall/special_list_entity.h"
#include "entity/mall/tp_view_info_entity.h"
#include "entity/mall/tp_view_list_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class MallModel {
public:
    using Json = nlohmann::ordered_json;

    // GET "mall/shop/info"; none when the answer holds no profile.
    // *ok false when the request failed (none with ok: no information stored yet).
    static QCoro::Task<std::optional<MallShopData>> getShopInfo(bool *ok = nullptr);
    // GET "mall/points/list" with "page", "page_size", "tp_id"; empty when none.
    static QCoro::Task<QList<PointsListData>> getPointsList(int page, int pageSize, qint64 tpId);
    // GET "mina/tp/view_info" with "id"; the zero summary when none.
    static QCoro::Task<TpViewInfoData> loadTpViewedInfo(qint64 tpId);
    // GET "mina/tp/view_list" with "id", "page", "page_size" 50 and "asc"/"desc" holding the
    // field when one is given; empty when none.
    static QCoro::Task<QList<TpViewListData>> loadTpViewedList(int page, bool asc, QString field, qint64 tpId);
    // POST "base/goods/raw_goods_list" with "goods_id_list".
    static QCoro::Task<QList<RawGoodsData>> getRowGoodsList(QList<qint64> goodsIds);
    // POST "mall/special/raw_goods_list" with "price_level_id", "goods_id_list", "promote_id".
    static QCoro::Task<QList<SpecialGoodsData>> getSpecialGoodsList(qint64 priceLevelId, QList<qint64> goodsIds,
                                                                    std::optional<qint64> promoteId);
    static QCoro::Task<QList<CouponListData>> getCouponList(int page, int pageSize, qint64 status);
    // The three promotion lists ask with "backend_access" true.
    static QCoro::Task<QList<LimitListData>> getLimitList(int page, int pageSize);
    static QCoro::Task<QList<ReachListData>> getReachList(int page, int pageSize);
    static QCoro::Task<QList<SpecialListData>> getSpecialList(int page, int pageSize);
    // GET "mina/share/scene".
    static QCoro::Task<QList<ShareListData>> getShareList(int page, int pageSize);
    // DELETE "mall/<kind>/info" with "id"; false at once, nothing sent, without an id.
    static QCoro::Task<bool> deleteCoupon(std::optional<qint64> id);
    static QCoro::Task<bool> deleteLimit(std::optional<qint64> id);
    static QCoro::Task<bool> deleteReach(std::optional<qint64> id);
    static QCoro::Task<bool> deleteSpecial(std::optional<qint64> id);
    // POST "mall/button" for a new element (no record or no "id"), else PUT; body "id" (0 when
    // new), "status" (1 when absent), "button". True only at "retCode" 0.
    static QCoro::Task<bool> saveMallButton(Json button, std::optional<MallHomeData> home);
    // GET "mall/selection/info"; none when the answer holds no design.
    static QCoro::Task<std::optional<MallSelectionData>> getMallSelectionInfo(bool *ok = nullptr);
    // POST "mall/selection/info" with "style" and "list" (the design is read back from "ls").
    // True only at "retCode" 0.
    static QCoro::Task<bool> saveMallSelectionInfo(MallSelectionData data);

    // The body saveMallButton sends and the method it sends it with.
    static Json buttonBody(const Json &button, const std::optional<MallHomeData> &home);
    static bool buttonIsNew(const std::optional<MallHomeData> &home);
    static Json selectionBody(const MallSelectionData &data);

    static constexpr int viewRequestSize = 50;
    // A viewed page below this many rows ends the list.
    static constexpr int viewPageSize = 30;
    // The points of a ledger row already used.
    static qint64 usedPoints(const PointsListData &row);
};

// The sort of the viewed-goods list: two options; choosing one flips the direction.
struct ViewGoodsSort {
    struct Option {
        QString title;
        QString tip;
        QString field;
    };
    static QList<Option> options();
    int index = 0;
    bool asc = false;
    void choose(int option);
    QString field() const;
};
