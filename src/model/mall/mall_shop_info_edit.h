#pragma once
// The shop's presentation as its editor holds it: the record, its picture, the save body and
// the save that stores a new picture before the record and deletes the old one only after
// the record was accepted.
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_shop_entity.h"
#include "util/img_data.h"

#include <QCoroTask>
#include <optional>

class MallShopInfoEdit {
public:
    MallShopData record;
    ImgData picture;

    // A loaded record shows its stored picture; none keeps a new, empty record.
    void load(const std::optional<MallShopData> &loaded);
    // POST without a home element (or one without "id"), else PUT.
    static bool isPost(const std::optional<MallHomeData> &item);
    // {"home_id", "shop_info"} with the record's keys in their order; "shop_image" is the key given.
    Json body(const std::optional<MallHomeData> &item, const QString &imageKey) const;
    // False when the picture could not be stored or the record was refused (the user was
    // told); the stored record and pictures are then as before. The edit must outlive it.
    QCoro::Task<bool> save(std::optional<MallHomeData> item);
    // The same on a copy, for an owner that may close meanwhile: the stored picture's key when
    // the record was accepted, which the owner hands to stored().
    static QCoro::Task<std::optional<QString>> send(MallShopInfoEdit edit, std::optional<MallHomeData> item);
    void stored(const QString &key);
};
