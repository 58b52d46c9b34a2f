#include "model/mall/mall_shop_info_edit.h"
#include "model/goods/stored_image.h"

#include "network/dio_utils.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"

void MallShopInfoEdit::load(const std::optional<MallShopData> &loaded) {
    if (!loaded)
        return;
    record = *loaded;
    picture = storedImageOf(record.shopImage.value_or(QString()));
}

bool MallShopInfoEdit::isPost(const std::optional<MallHomeData> &item) { return !item || !item->id; }

namespace mallshopinfo {
Json textOrNull(const std::optional<QString> &v) { return v ? Json(v->toStdString()) : Json(); }
} // namespace mallshopinfo

Json MallShopInfoEdit::body(const std::optional<MallHomeData> &item, const QString &imageKey) const {
    using mallshopinfo::textOrNull;
    Json shop = Json::object();
    shop["address"] = textOrNull(record.address);
    shop["firm_id"] = record.firmId ? Json(*record.firmId) : Json();
    shop["logo"] = textOrNull(record.logo);
    shop["name"] = textOrNull(record.name);
    shop["profile"] = textOrNull(record.profile);
    shop["shop_image"] = imageKey.toStdString();
    shop["tel"] = textOrNull(record.tel);
    Json out = Json::object();
    out["home_id"] = item && item->id ? Json(*item->id) : Json();
    out["shop_info"] = std::move(shop);
    return out;
}

QCoro::Task<bool> MallShopInfoEdit::save(std::optional<MallHomeData> item) {
    const std::optional<QString> key = co_await send(*this, std::move(item));
    if (!key)
        co_return false;
    stored(*key);
    co_return true;
}

void MallShopInfoEdit::stored(const QString &key) {
    record.shopImage = key;
    picture = ImgData{};
    picture.source = ImgSource::net;
    picture.path = key;
    picture.fileKey = key;
}

QCoro::Task<std::optional<QString>> MallShopInfoEdit::send(MallShopInfoEdit edit, std::optional<MallHomeData> item) {
    QStringList deleteList;
    UploadMap uploads;
    const QString key = ImageUtils::getCosData(deleteList, edit.picture, QStringLiteral("mall"), uploads);
    const Json payload = edit.body(item, key);
    const Method method = isPost(item) ? Method::POST : Method::PUT;
    bool tried = false;
    auto saveRecord = [&]() -> QCoro::Task<bool> {
        tried = true;
        bool accepted = false;
        QString refusal;
        SuccessCallback<Json> onSuccess = [&](const Json &answer, std::optional<qint64> code) {
            // Only 0 is an accepted record; other codes keep the old pictures.
            accepted = code.value_or(0) == 0;
            if (!accepted && answer.is_object())
                refusal = QString::fromStdString(answer.value("msg", std::string()));
        };
        ErrorCallback<Json> onErr = [&](std::optional<qint64>, std::optional<QString> message, const std::optional<Json> &) {
            refusal = message.value_or(QString());
        };
        co_await DioUtils::requestNetwork<Json>(method, QStringLiteral("mall/shop/info"), std::nullopt, payload, onSuccess,
                                                onErr);
        if (!accepted)
            Toast::show(refusal.isEmpty() ? tt("保存失败") : refusal, 8000);
        co_return accepted;
    };
    if (!co_await ImageUtils::storeAndSave(deleteList, std::move(uploads), saveRecord)) {
        if (!tried)
            Toast::show(tt("图片上传失败！"));
        co_return std::nullopt;
    }
    co_return key;
}
