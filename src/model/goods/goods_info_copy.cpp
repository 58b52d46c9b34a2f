// A goods record made the template of a new goods: the stored media become local copies.
#include "model/goods/goods_info_model.h"
#include "util/image_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {
QString goodsCopyExtension(const QString &key) {
    const QString name = QFileInfo(key).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The stored picture as bytes; none when the host did not give it.
QCoro::Task<std::optional<ImgData>> goodsCopyPicture(QString key, bool listEntry) {
    if (key.isEmpty())
        co_return std::nullopt;
    const std::optional<QByteArray> bytes = co_await ImageUtils::getNetImageBytes(key, QString());
    if (!bytes)
        co_return std::nullopt;
    ImgData d;
    d.source = ImgSource::bytes;
    d.bytes = *bytes;
    d.exName = goodsCopyExtension(key);
    // A list entry carries its new file name; a single picture gets its key when saved.
    if (listEntry)
        d.fileKey = ImageUtils::newFileName(*d.exName);
    co_return d;
}

QCoro::Task<std::optional<QString>> goodsCopyFile(QString key) {
    const std::optional<QByteArray> bytes = co_await ImageUtils::getNetImageBytes(key, QString());
    if (!bytes)
        co_return std::nullopt;
    const QString path = ImageUtils::tempImageDir() + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QLatin1Char('.') + goodsCopyExtension(key);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size())
        co_return std::nullopt;
    co_return path;
}
} // namespace

QCoro::Task<bool> GoodsInfoModel::prepareCopy() {
    mainImage = ImgData{};
    iniStockList.clear();
    // The template's record id stays with it: a spec renamed or a SKU picture set on the copy
    // must not reach the template.
    goodsInfo.id.reset();
    goodsInfo.iniStock.clear();
    for (GoodsSkuImageData &s : skuImageList)
        s.goodsId.reset();
    const bool whole = co_await copyMediaAsOwn();
    co_return whole;
}

QCoro::Task<bool> GoodsInfoModel::copyMediaAsOwn() {
    const ScreenWork::Ticket self = m_own.work.alive();
    removedKeys.clear();
    bool complete = true;
    for (QList<ImgData> *list : {&extraImageList, &detailImageList}) {
        QList<ImgData> copies;
        const QList<ImgData> held = *list; // the member may change while a fetch waits
        for (const ImgData &d : held) {
            if (d.source != ImgSource::net) {
                copies << d;
                continue;
            }
            std::optional<ImgData> c = co_await self(goodsCopyPicture(d.fileKey, true));
            if (!self)
                co_return false;
            if (c)
                copies << *c;
            else
                complete = complete && d.fileKey.isEmpty();
        }
        *list = copies;
    }
    QList<GoodsSkuImageData> skus;
    const QList<GoodsSkuImageData> heldSkus = skuImageList;
    for (GoodsSkuImageData s : heldSkus) {
        if (s.imgData && s.imgData->source != ImgSource::net) {
            skus << s;
            continue;
        }
        const QString key = s.imgData ? s.imgData->fileKey : s.image;
        std::optional<ImgData> c = co_await self(goodsCopyPicture(key, false));
        if (!self)
            co_return false;
        if (c) {
            s.image.clear();
            s.imgData = *c;
            skus << s;
        } else {
            complete = false;
        }
    }
    skuImageList = skus;
    if (videoData.source == ImgSource::net && !videoData.video.isEmpty()) {
        const QString thumbKey = videoData.videoThumbnail;
        const std::optional<QString> video = co_await self(goodsCopyFile(videoData.video));
        if (!self)
            co_return false;
        // No co_await inside a conditional expression: the compiler frees its temporaries early.
        std::optional<QString> thumb;
        if (!thumbKey.isEmpty()) {
            const std::optional<QString> copied = co_await self(goodsCopyFile(thumbKey));
            if (!self)
                co_return false;
            thumb = copied;
        }
        VideoData v;
        if (video) {
            v.source = ImgSource::file;
            v.path = *video;
            v.fileName = QFileInfo(*video).fileName();
            if (thumb)
                v.thumbnailPath = *thumb;
        } else {
            complete = false;
        }
        videoData = v;
    }
    co_return complete;
}
