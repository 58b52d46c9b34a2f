#include "model/mall/mall_album_edit.h"
#include "model/goods/stored_image.h"

#include "model/mall/mall_goods_pick.h"
#include "model/mall/mall_model.h"
#include "model/mall/mall_promote_edit.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"

namespace MallAlbumEdit {

namespace albumedit {
Json idArray(const QList<qint64> &ids) {
    Json out = Json::array();
    for (qint64 id : ids)
        out.push_back(id);
    return out;
}
} // namespace albumedit

QString stylePicture(qint64 style) {
    switch (style) {
    case 1:
        return QStringLiteral("mall/album3");
    case 2:
        return QStringLiteral("mall/album1");
    default:
        return QStringLiteral("mall/album2");
    }
}

bool showsCounts(qint64 style) { return style == 0; }
bool showsBackground(qint64 style) { return style != 1; }

int cols(const std::optional<MallHomeData> &home) { return int(home && home->goodsCols ? *home->goodsCols : 2); }
int rows(const std::optional<MallHomeData> &home) { return int(home && home->goodsRows ? *home->goodsRows : 1); }

ImgData storedImage(const MallAlbumEntity &record) { return storedImageOf(record.image); }

std::optional<QString> saveProblem(const QList<qint64> &ids) {
    if (ids.size() > kMaxGoods)
        return tt("每个宣传册商品不能超过999个");
    return std::nullopt;
}

QList<qint64> appendGoods(const QList<qint64> &ids, const QList<qint64> &picked) {
    return GoodsIdBatch::appendFront(ids, picked);
}

QCoro::Task<QList<qint64>> loadIdList(qint64 id, bool *ok) {
    co_return co_await PromoteModel::loadIdList(QStringLiteral("album"), id, ok);
}

void moveIdToTop(QList<qint64> &ids, qint64 id) {
    const qsizetype at = ids.indexOf(id);
    if (at > 0)
        ids.move(at, 0);
}

QCoro::Task<GoodsPage> loadGoodsPage(QList<qint64> ids, int from, int count) {
    GoodsPage out;
    if (from < 0 || count < 1 || from >= ids.size())
        co_return out;
    const QList<qint64> slice = ids.mid(from, count);
    out.rows = GoodsIdBatch::inSliceOrder(slice, co_await MallModel::getRowGoodsList(slice));
    out.taken = int(slice.size());
    out.skipped = int(slice.size() - out.rows.size());
    co_return out;
}

QCoro::Task<bool> hasUnShelved(QList<qint64> ids) {
    bool unShelved = false;
    // A Json answer is handed on whole: the flag is its "data".
    SuccessCallback<Json> onCheck = [&unShelved](const Json &answer, std::optional<qint64>) {
        const Json flag = answer.is_object() ? answer.value("data", Json()) : Json();
        unShelved = flag.is_boolean() && flag.get<bool>();
    };
    Json body = Json::object();
    body["goods_id_list"] = albumedit::idArray(ids);
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("mall/album/un_shelves_goods"), Json::object(),
                                            std::move(body), onCheck);
    co_return unShelved;
}

Json saveBody(const MallAlbumEntity &record, const std::optional<MallHomeData> &home, const QList<qint64> &ids,
              bool forceShelves) {
    Json body = Json::object();
    body["home_id"] = home && home->id ? Json(*home->id) : Json(nullptr);
    body["id"] = record.id ? Json(*record.id) : Json(nullptr);
    body["name"] = record.name.toStdString();
    body["caption"] = record.caption.value_or(QString()).toStdString();
    body["image"] = record.image.toStdString();
    body["style"] = record.style.value_or(0);
    body["goods_cols"] = cols(home);
    body["goods_rows"] = rows(home);
    body["goods_id_list"] = albumedit::idArray(ids);
    body["force_shelves"] = forceShelves;
    return body;
}

QCoro::Task<std::optional<QString>> save(MallAlbumEntity record, std::optional<MallHomeData> home, ImgData image,
                                         QList<qint64> ids) {
    bool force = false;
    if (co_await hasUnShelved(ids)) {
        ConfirmRequest ask;
        ask.content = tt("所选货品存在未上架商品，不上架将无法显示在商城，是否立即上架相关货品？");
        force = DialogHooks::showConfirm && co_await DialogHooks::showConfirm(std::move(ask));
    }
    QStringList deleteList;
    UploadMap uploads;
    record.image = ImageUtils::getCosData(deleteList, image, QStringLiteral("mall"), uploads);
    const Json body = saveBody(record, home, ids, force);
    const Method method = record.id ? Method::PUT : Method::POST;
    bool tried = false;
    auto saveRecord = [&tried, method, body]() -> QCoro::Task<bool> {
        tried = true;
        bool done = false;
        SuccessCallback<Json> onSaved = [&done](const Json &, std::optional<qint64> code) { done = code == 0; };
        co_await DioUtils::requestNetwork<Json>(method, QStringLiteral("mall/album/info"), Json::object(), body, onSaved);
        co_return done;
    };
    if (!co_await ImageUtils::storeAndSave(std::move(deleteList), std::move(uploads), saveRecord)) {
        if (!tried)
            Toast::show(tt("图片上传失败！"));
        co_return std::nullopt;
    }
    co_return record.image;
}

} // namespace MallAlbumEdit
