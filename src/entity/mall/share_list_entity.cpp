#include "entity/mall/share_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(ShareListData,
    F("count", count).unset(),
    F("create_time", createTime).unset(),
    F("id", id).unset(),
    F("ids", ids).unset(),
    F("names", names).unset(),
    F("owner_id", ownerId).unset(),
    F("owner_name", ownerName).unset(),
    F("share_type", shareType).unset(),
    F("code_image", codeImage),
    F("tips", tips));

JSON_ENVELOPE(ShareListEntity);

QString shareTypeText(qint64 shareType) {
    static const QStringList types = {QStringLiteral("整个商城"), QStringLiteral("单个商品"),
                                      QStringLiteral("多个商品"), QStringLiteral("商品分类"),
                                      QStringLiteral("商品属性"), QStringLiteral("系统分类"),
                                      QStringLiteral("促销活动")};
    return shareType >= 0 && shareType < types.size() ? types.at(qsizetype(shareType)) : QStringLiteral("其他");
}
