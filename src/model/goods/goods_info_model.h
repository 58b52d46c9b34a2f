#pragma once
// One goods record while a goods page shows or edits it: its texts, switches, unit and specs,
// colours and sizes, attributes, class, pictures and video, pictures per SKU and opening
// stock; loading, a new and the next record, the checks and the save. Pages bind their editors
// to the plain texts below (the "...Controller" fields).
#include "entity/base/attr_entity.h"
#include "entity/base/combo_goods_detail_entity.h"
#include "entity/base/goods_class_entity.h"
#include "entity/base/goods_info_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/goods_sku_image_entity.h"
#include "entity/base/sku_group_entity.h"
#include "entity/base/unit_entity.h"
#include "entity/bill/bill_goods_entity.h"
#include "model/grid_editor_controller.h"
#include "util/img_data.h"
#include "util/ordered_map.h"
#include "util/pub_item.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class GoodsInfoModel {
public:
    GoodsInfoModel();

    ImgData mainImage;
    QList<ImgData> extraImageList;
    QList<ImgData> detailImageList;
    VideoData videoData;
    GoodsClassData goodsClass;
    UnitData selectUnit;
    QList<SkuType> skuTypeList;
    // Kind (SkuType::color, SkuType::size) → chosen entries.
    QMap<int, QList<SkuGroupDataSkuList>> skuMap{{SkuType::color, {}}, {SkuType::size, {}}};
    QMap<int, QString> skuNames;
    OrderedMap<qint64, QList<AttrData>> attrMap; // attribute type id → chosen values
    OrderedMap<qint64, QString> attrNames;
    int status = 1; // 1 enabled, 0 disabled
    bool batchState = false;
    bool expState = false;
    QString expDaysController;
    QString warnDaysController = QStringLiteral("0");
    bool snState = false;
    bool stockWarn = false;
    QString upperLimitController;
    QString lowerLimitController;
    QList<GoodsInfoDataIniStock> iniStockList;
    bool shelves = false;
    QString shelvesTpNames;
    QList<GoodsSkuImageData> skuImageList;
    QString nameController;
    QString codeController;
    QString barcodeController;
    QString commentController;
    QString descriptionController;
    QString moqController = QStringLiteral("0");
    std::optional<double> price = 0.0;
    GoodsInfoData goodsInfo;
    // Keys of stored detail pictures taken out of the list; deleted after the next save that
    // the service accepted, never before.
    QStringList removedKeys;

    // ---- loading and preparing ----
    // GET "base/goods/info": the first record; an empty answer or a failure changes nothing
    // and gives false.
    QCoro::Task<bool> loadGoodsInfo(qint64 id);
    // The fields from a loaded record.
    void fillFrom(const GoodsInfoData &record);
    // The unit with the record's specs (its own names and rates win), then the SKU pictures.
    // The names of the parts that did not load.
    QCoro::Task<QStringList> loadGoodsOtherInfo();
    QCoro::Task<void> initGoodsInfo(std::optional<int> goodsType = std::nullopt);
    // The next new record after a save: the code counts on, name, barcode and pictures go.
    void clearNewGoodsInfo();
    // A loaded record becomes the template of a new goods: no main picture, no opening stock.
    // Its further and detail pictures, video and SKU pictures are fetched from the image host
    // and held as new local files, so the copy's save stores them under keys of its own and
    // no removal on either goods touches the other's objects. False when some could not be
    // fetched (those are left out).
    QCoro::Task<bool> prepareCopy();
    // The further and detail pictures, video and SKU pictures become local copies of the
    // stored ones (a record that shares none of its objects with another); false when some
    // could not be fetched (those are left out).
    QCoro::Task<bool> copyMediaAsOwn();
    void setGoodsAttr(qint64 typeId, const QList<AttrData> &values);
    void setGoodsSku(int kind, const QList<SkuGroupDataSkuList> &values);
    // Takes a detail picture out of the list; its stored object stays until a save.
    void removePhoto(const ImgData &picture);

    QList<Json> specMapList() const;
    bool emptyColor() const;
    bool emptySize() const;

    // "A009" → "A010", "A99" → "A100", "A" → "A1", "" stays "".
    static QString nextCode(const QString &code);
    // 个,箱(12个),半(0.5个) and the dual name after a ",".
    static QString specNamesText(const UnitData &unit);

    // ---- service calls of other screens ----
    static QCoro::Task<QList<GoodsSkuImageData>> loadGoodsSkuImage(qint64 goodsId, bool *ok = nullptr);
    static QCoro::Task<bool> updateGoodsSpec(qint64 goodsId, qint64 specId, QString specName, double unitRate);
    static QCoro::Task<bool> appendSku(qint64 goodsId, qint64 skuId, QString skuName, double unitRate);
    // Always the price 0 (the bill goes on at cost price 0).
    static QCoro::Task<bool> postGoodsPrice(qint64 goodsId, qint64 levelId, qint64 specId);
    // ok, when given: whether the service answered (an empty list may be a failure).
    static QCoro::Task<QList<ComboGoodsDetailData>> loadComboDetail(qint64 comboId, bool *ok = nullptr);

    // ---- checks and saving ----
    QCoro::Task<bool> submitVerify(std::optional<qint64> goodsId);
    // The clash the service found ({} for none), none when the look-up failed.
    QCoro::Task<std::optional<Json>> checkDuplicate(std::optional<qint64> goodsId);
    // The saved goods, none when nothing was saved; the input is kept either way. New pictures
    // are stored before the record names them and replaced ones deleted only after the service
    // accepted it; a failed upload or save removes the new objects and keeps the old.
    QCoro::Task<std::optional<GoodsListData>> saveGoodsInfo(std::optional<qint64> goodsId, GridTable priceMap,
                                                             std::optional<GridTable> iniStockData = std::nullopt);
    // The save body in the service's key order, with the keys a save planned.
    struct MediaKeys {
        QString photo;
        QStringList photoList;
        QStringList extraPhotoList;
        QString video;
        QString videoThumbnail;
        QList<GoodsSkuImageData> skuImages;
    };
    Json saveBody(std::optional<qint64> goodsId, const GridTable &priceMap, const std::optional<GridTable> &iniStockData,
                  const MediaKeys &keys, std::optional<double> savedPrice) const;
    // The keys as the record stands (nothing to store).
    MediaKeys currentKeys() const;

    static QCoro::Task<std::optional<qint64>> saveSimpleGoods(QString barcode, QString code, QString description,
                                                              QString name, QString photo, qint64 levelId,
                                                              double price, UnitData unit);
    static QCoro::Task<std::optional<BillGoodsData>> postBarCodeGoods(QString barcode, QString description,
                                                                      QString name, ImgData picture, qint64 levelId,
                                                                      QString unitName, double price);

    static Json tableJson(const GridTable &table);
    GridTable storedPriceCells(const GridTable &priceMap) const;

private:
    QCoro::Task<bool> askDuplicateSkus(int kind);

    // The loads, checks and saves of this record; they end with it, so a page closed while one
    // waits leaves nothing written into freed memory. A copy of the model has work of its own.
    struct OwnWork {
        ScreenWork work;
        OwnWork() = default;
        OwnWork(const OwnWork &) {}
        OwnWork &operator=(const OwnWork &) { return *this; }
    };
    OwnWork m_own;
};
