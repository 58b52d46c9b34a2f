#include "model/mall/mall_home_design.h"

#include "entity/mall/mall_swiper_entity.h"
#include "model/mall/mall_element_edit.h"
#include "network/dio_utils.h"
#include "util/language.h"
#include "util/screen_work.h"
#include "util/tencent_cos.h"

namespace MallHomeDesign {

QStringList menuTexts() {
    return {tt(QStringLiteral("隐藏")), tt(QStringLiteral("显示")), tt(QStringLiteral("删除")),
            tt(QStringLiteral("置顶")), tt(QStringLiteral("置尾")), tt(QStringLiteral("修改"))};
}

bool drawsRow(std::optional<qint64> kind) {
    if (!kind)
        return false;
    switch (*kind) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 9: case 10: case 11: case 12:
        return true;
    default:
        return false;
    }
}

bool hasEditor(std::optional<qint64> kind) { return drawsRow(kind) && *kind != 1; }

QList<MenuEntry> addMenu() {
    return {{1, QStringLiteral("搜索栏"), 59058},   {2, QStringLiteral("轮播图"), 59055},
            {6, QStringLiteral("按钮区"), 59367},   {3, QStringLiteral("宣传册"), 59056},
            {4, QStringLiteral("分类栏"), 59057},   {12, QStringLiteral("优惠券"), 59131},
            {9, QStringLiteral("特价促销"), 59073}, {10, QStringLiteral("限时折扣"), 59059},
            {11, QStringLiteral("满减优惠"), 59060}, {5, QStringLiteral("店铺介绍"), 59062}};
}

QString addPath(qint64 kind) {
    if (kind == 1)
        return QStringLiteral("mall/search/info");
    if (kind == 5)
        return QStringLiteral("mall/shop/add_widget");
    return {};
}

std::optional<Json> newRecord(qint64 kind) {
    switch (kind) {
    case 2:
        return Json{{"image_list", Json::array()}, {"style", 0}, {"ratio", 0.33}};
    case 3:
        return Json{{"caption", ""}, {"name", ""}, {"image", ""}, {"goods_list", Json::array()}, {"style", 0}};
    case 4:
        return Json{{"category_type", 0}, {"name", ""}, {"goods_list", Json::array()}};
    case 6:
        return Json{{"style", 0}, {"ratio", 1.0}, {"column_count", 3}, {"corner", 0}, {"gap", 10},
                    {"image_list", Json::array()}};
    case 9:
    case 10:
        return Json{{"goods_list", Json::array()}};
    case 11:
        return Json::object();
    case 12:
        return Json{{"show_all", true}, {"color_style", 1}};
    default:
        return std::nullopt;
    }
}

bool sends(const MallHomeData &item, int code) {
    if (code < hide || code > toEnd)
        return false;
    return item.status != std::optional<qint64>(code);
}

bool reloadsAfter(int code) { return code == remove || code == toTop || code == toEnd; }

QString footerText(qsizetype count) {
    return count < 2 ? tt(QStringLiteral("你的商城首页太简单，还需增加栏目"))
                     : tt(QStringLiteral("商品没有显示？去上架商品..."));
}

QCoro::Task<std::optional<QList<MallHomeData>>> loadPage(int page, int pageSize) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["device_type"] = 0;
    query["backend_access"] = true;
    std::optional<QList<MallHomeData>> out;
    SuccessCallback<MallHomeEntity> onSuccess = [&out](const MallHomeEntity &e, std::optional<qint64>) {
        out = e.data.value_or(QList<MallHomeData>());
    };
    co_await DioUtils::requestNetwork<MallHomeEntity>(Method::GET, QStringLiteral("mall/widget/list"), query,
                                                      std::nullopt, onSuccess);
    if (out)
        for (MallHomeData &item : *out)
            item.typeLabel = Language::trans(item.typeName);
    co_return out;
}

QCoro::Task<bool> sendStatus(MallHomeData &item, int code) {
    if (!sends(item, code))
        co_return false;
    const MallHomeData sent = item;
    bool accepted = false;
    SuccessCallback<Json> onSuccess = [&accepted](const Json &, std::optional<qint64> ret) { accepted = ret == 0; };
    Json body = Json::object();
    body["id"] = sent.id ? Json(*sent.id) : Json();
    body["status"] = code;
    co_await DioUtils::requestNetwork<Json>(Method::PUT, QStringLiteral("mall/widget/status"), Json::object(),
                                            std::move(body), onSuccess);
    if (!accepted)
        co_return false;
    if (code == hide || code == show)
        item.status = code;
    if (code == remove && sent.typeId == 2 && sent.widget) {
        if (const auto swiper = MallSwiperEntityFromJson(*sent.widget)) {
            const QStringList keys = MallElementEdit::swiperStoredKeys(*swiper);
            if (!keys.isEmpty())
                TencentCos::instance().deleteKeys(keys);
        }
    }
    co_return true;
}

QCoro::Task<bool> addAtOnce(qint64 kind) {
    const QString path = addPath(kind);
    if (path.isEmpty())
        co_return false;
    // A second press while the first add runs adds nothing.
    static constexpr ScreenWork::Slot adding{"mallHomeAdd"};
    const ScreenWork::Busy busy = sharedWrites().once(adding);
    if (!busy)
        co_return false;
    bool accepted = false;
    SuccessCallback<Json> onSuccess = [&accepted](const Json &, std::optional<qint64> ret) { accepted = ret == 0; };
    co_await DioUtils::requestNetwork<Json>(Method::POST, path, Json::object(), std::nullopt, onSuccess);
    co_return accepted;
}

} // namespace MallHomeDesign
