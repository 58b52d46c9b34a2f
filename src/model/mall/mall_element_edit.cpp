#include "model/mall/mall_element_edit.h"
#include "model/goods/stored_image.h"

#include "model/mall/mall_model.h"
#include "network/dio_utils.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"

#include <cmath>

namespace MallElementEdit {

namespace elementedit {
ImgData stored(const QString &key, std::optional<qint64> linkType, std::optional<qint64> linkId, const QString &linkName) {
    ImgData d = storedImageOf(key);
    d.linkType = linkType;
    if (linkId)
        d.linkId = Json(*linkId);
    d.linkName = linkName;
    return d;
}

std::optional<qint64> linkIdOf(const ImgData &d) {
    if (!d.linkId)
        return std::nullopt;
    if (d.linkId->is_number_integer())
        return d.linkId->get<qint64>();
    if (d.linkId->is_number())
        return qint64(d.linkId->get<double>());
    if (d.linkId->is_string()) {
        bool ok = false;
        const qint64 v = QString::fromStdString(d.linkId->get<std::string>()).toLongLong(&ok);
        if (ok)
            return v;
    }
    return std::nullopt;
}

// The record's accepted answer: code 0 only.
QCoro::Task<bool> requestAtZero(Method method, QString path, Json body) {
    bool done = false;
    SuccessCallback<Json> onSuccess = [&done](const Json &, std::optional<qint64> code) { done = code == 0; };
    co_await DioUtils::requestNetwork<Json>(method, path, Json::object(), std::move(body), onSuccess);
    co_return done;
}

// Stores the uploads, runs the save, and on acceptance hands the keys to the working list.
QCoro::Task<bool> storeThenSave(QList<ImgData> &images, const QStringList &keys, QStringList deleteList,
                                UploadMap uploads, std::function<QCoro::Task<bool>()> saveRecord) {
    bool tried = false;
    auto counted = [&tried, saveRecord]() -> QCoro::Task<bool> {
        tried = true;
        co_return co_await saveRecord();
    };
    if (!co_await ImageUtils::storeAndSave(std::move(deleteList), std::move(uploads), counted)) {
        if (!tried)
            Toast::show(tt("图片上传失败！"));
        co_return false;
    }
    for (qsizetype i = 0; i < images.size() && i < keys.size(); ++i) {
        ImgData &d = images[i];
        if (d.source == ImgSource::net)
            continue;
        d = stored(keys[i], d.linkType, linkIdOf(d), d.linkName);
    }
    co_return true;
}

// A send on copies, its outcome written back into the record and the pictures.
template <class Record, class Send>
QCoro::Task<bool> sendInPlace(Send send, Record &record, QList<ImgData> &images, QStringList deleteList,
                              std::optional<MallHomeData> home) {
    auto sent = send(record, images, std::move(deleteList), std::move(home));
    auto done = co_await std::move(sent);
    if (!done)
        co_return false;
    record = std::move(done->record);
    images = std::move(done->images);
    co_return true;
}

// One entry a picture, with its link target; `fill` sets the entry's stored key.
template <class Entry, class Fill>
QList<Entry> linkedEntries(const QList<ImgData> &images, const QStringList &keys, Fill fill) {
    QList<Entry> out;
    for (qsizetype i = 0; i < images.size(); ++i) {
        Entry e;
        e.linkType = images[i].linkType;
        e.linkId = linkIdOf(images[i]);
        e.linkName = images[i].linkName;
        fill(e, keys.value(i));
        out << e;
    }
    return out;
}

// The pictures stored under new keys, then the element saved with their entries: `entries`
// makes the element's image list, `saveOf` the call that saves the element as it will be.
// The record takes the new list only once both are done.
template <class Record, class Entries, class SaveOf>
QCoro::Task<std::optional<StoredElement<Record>>> sendElement(Record record, QList<ImgData> images,
                                                              QStringList deleteList, Entries entries, SaveOf saveOf) {
    UploadMap uploads;
    const QStringList keys = assignKeys(images, uploads);
    Record next = record;
    next.imageList = entries(images, keys);
    auto saveRecord = saveOf(next);
    if (!co_await storeThenSave(images, keys, std::move(deleteList), std::move(uploads), saveRecord))
        co_return std::nullopt;
    record.imageList = next.imageList;
    co_return StoredElement<Record>{std::move(record), std::move(images)};
}
} // namespace elementedit

QList<ImgData> buttonImages(const MallButtonEntity &record) {
    QList<ImgData> out;
    for (const MallButtonImageList &e : record.imageList)
        out << elementedit::stored(e.image, e.linkType, e.linkId, e.linkName);
    return out;
}

QList<ImgData> swiperImages(const MallSwiperEntity &record) {
    QList<ImgData> out;
    for (const MallSwiperImageList &e : record.imageList)
        out << elementedit::stored(e.imageUrl.value_or(QString()), e.linkType, e.linkId, e.linkName);
    return out;
}

QString buttonCountProblem(int count) {
    if (count <= 0)
        return tt("请至少添加一个按钮");
    if (count > kMaxButtons)
        return tt("按钮太多，无法保存");
    return {};
}

QString swiperCountProblem(int count) {
    if (count <= 0)
        return tt("轮播图为空，不能保存");
    if (count > kMaxSwiperPictures)
        return tt("轮播图图片最多不超过6张");
    return {};
}

std::optional<int> firstWithoutLink(const QList<ImgData> &images) {
    for (qsizetype i = 0; i < images.size(); ++i)
        if (!images[i].linkId || images[i].linkId->is_null())
            return int(i + 1);
    return std::nullopt;
}

QStringList assignKeys(const QList<ImgData> &images, UploadMap &uploads) {
    QStringList keys;
    QStringList unused; // removed pictures left the list already; their keys are the editor's
    for (const ImgData &d : images) {
        if (d.source == ImgSource::net) {
            keys << d.fileKey;
            continue;
        }
        ImgData fresh = d;
        fresh.fileKey.clear(); // a key given by an earlier, failed save was never stored
        keys << ImageUtils::getCosData(unused, fresh, QStringLiteral("mall"), uploads);
    }
    return keys;
}

QList<MallButtonImageList> buttonEntries(const QList<ImgData> &images, const QStringList &keys) {
    return elementedit::linkedEntries<MallButtonImageList>(images, keys,
                                                           [](MallButtonImageList &e, const QString &key) {
                                                               e.image = key;
                                                               e.source = 1;
                                                           });
}

QList<MallSwiperImageList> swiperEntries(const QList<ImgData> &images, const QStringList &keys) {
    return elementedit::linkedEntries<MallSwiperImageList>(
        images, keys, [](MallSwiperImageList &e, const QString &key) { e.imageUrl = key; });
}

QStringList ratioLabels() {
    return {QStringLiteral("1:3"), QStringLiteral("1:2"), QStringLiteral("3:4"), QStringLiteral("1:1")};
}

int ratioIndex(std::optional<double> ratio) {
    if (!ratio)
        return 3;
    if (*ratio == 0.33)
        return 0;
    if (*ratio == 0.5)
        return 1;
    if (*ratio == 0.75)
        return 2;
    return 3;
}

double ratioOfIndex(int index) {
    static const double ratios[] = {0.33, 0.5, 0.75, 1.0};
    return ratios[qBound(0, index, 3)];
}

bool swiperIsNew(const std::optional<MallHomeData> &home) { return !home || !home->id; }

Json swiperBody(const MallSwiperEntity &record, const std::optional<MallHomeData> &home) {
    Json body = Json::object();
    body["id"] = home && home->id ? *home->id : 0;
    body["status"] = home && home->status ? *home->status : 1;
    body["swiper"] = MallSwiperEntityToJson(record).value_or(Json::object());
    return body;
}

QCoro::Task<bool> saveButton(MallButtonEntity &record, QList<ImgData> &images, QStringList deleteList,
                             std::optional<MallHomeData> home) {
    return elementedit::sendInPlace(&sendButton, record, images, std::move(deleteList), std::move(home));
}

QCoro::Task<bool> saveSwiper(MallSwiperEntity &record, QList<ImgData> &images, QStringList deleteList,
                             std::optional<MallHomeData> home) {
    return elementedit::sendInPlace(&sendSwiper, record, images, std::move(deleteList), std::move(home));
}

QCoro::Task<std::optional<StoredElement<MallButtonEntity>>> sendButton(MallButtonEntity record, QList<ImgData> images,
                                                                       QStringList deleteList,
                                                                       std::optional<MallHomeData> home) {
    return elementedit::sendElement(std::move(record), std::move(images), std::move(deleteList), &buttonEntries,
                                    [home](const MallButtonEntity &next) {
                                        const Json button = MallButtonEntityToJson(next).value_or(Json::object());
                                        return [button, home]() -> QCoro::Task<bool> {
                                            co_return co_await MallModel::saveMallButton(button, home);
                                        };
                                    });
}

QCoro::Task<std::optional<StoredElement<MallSwiperEntity>>> sendSwiper(MallSwiperEntity record, QList<ImgData> images,
                                                                       QStringList deleteList,
                                                                       std::optional<MallHomeData> home) {
    return elementedit::sendElement(std::move(record), std::move(images), std::move(deleteList), &swiperEntries,
                                    [home](const MallSwiperEntity &next) {
                                        const Json body = swiperBody(next, home);
                                        const Method method = swiperIsNew(home) ? Method::POST : Method::PUT;
                                        return [method, body]() -> QCoro::Task<bool> {
                                            co_return co_await elementedit::requestAtZero(
                                                method, QStringLiteral("mall/swiper"), body);
                                        };
                                    });
}

QStringList swiperStoredKeys(const MallSwiperEntity &record) {
    QStringList keys;
    for (const MallSwiperImageList &e : record.imageList)
        if (e.imageId && e.imageUrl && !e.imageUrl->isEmpty())
            keys << *e.imageUrl;
    return keys;
}

QCoro::Task<bool> deleteSwiper(MallSwiperEntity record, MallHomeData home) {
    Json body = Json::object();
    body["id"] = home.id ? Json(*home.id) : Json();
    body["status"] = 2;
    if (!co_await elementedit::requestAtZero(Method::PUT, QStringLiteral("mall/widget/status"), body))
        co_return false;
    const QStringList keys = swiperStoredKeys(record);
    if (!keys.isEmpty())
        TencentCos::instance().deleteKeys(keys);
    co_return true;
}

} // namespace MallElementEdit
