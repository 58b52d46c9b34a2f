// The saving half of GoodsInfoModel: the checks, the duplicate look-up, the save with its
// pictures and video, and the quick goods of a scanned barcode.
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/stored_image.h"
#include "model/goods/unit_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/screen_work.h"
#include "util/toast.h"

#include <cmath>
#include <limits>

namespace {
const QString kMarker = QStringLiteral("┋");
const QString kGoodsFolder = QStringLiteral("goods");
constexpr double kMaxLimit = 99999999;
constexpr double kMaxMoq = 999999999;
constexpr int kMaxSkuPerKind = 100;
constexpr int kMaxAttrValues = 500;
constexpr ScreenWork::Slot kBarcodeGoodsPost{"barcodeGoodsPost"};

// A typed figure of the editor: blank is 0, a text that is no number NaN (refused, never
// saved as 0).
double goodsSaveFigure(const QString &text, bool sign) {
    return TypedNumber::read(text, sign).value_or(std::numeric_limits<double>::quiet_NaN());
}

// A stock limit as the service keeps it: the typed figure's whole part (checked readable and
// within the limit before the body is made).
qint64 goodsSaveLimit(const QString &text) {
    const double v = goodsSaveFigure(text, true);
    return std::isfinite(v) ? qint64(std::trunc(v)) : 0;
}

std::string text(const QString &s) { return s.toStdString(); }
Json idJson(const std::optional<qint64> &id) { return id ? Json(*id) : Json(); }

std::optional<PriceLevelData> purchaseLevel() {
    for (const PriceLevelData &l : Firm::priceLevelList)
        if (l.type == QStringLiteral("P"))
            return l;
    return std::nullopt;
}

QString configText(const std::optional<QString> FirmDataConfig::*field) {
    return Firm::config ? ((*Firm::config).*field).value_or(QString()) : QString();
}

// Asks with "返回" and "继续", left-aligned, the confirmation not the default.
QCoro::Task<bool> askGoOn(QString content) {
    ConfirmRequest ask;
    ask.content = content;
    ask.confirm = tt(QStringLiteral("继续"));
    ask.cancel = tt(QStringLiteral("返回"));
    ask.defOk = false;
    ask.alignStart = true;
    co_return co_await DialogHooks::showConfirm(ask);
}

QCoro::Task<void> tips(QString content) {
    TipsRequest t;
    t.content = content;
    co_await DialogHooks::showTips(t);
}
} // namespace

// ---- checks ----

QCoro::Task<bool> GoodsInfoModel::submitVerify(std::optional<qint64> goodsId) {
    const ScreenWork::Ticket self = m_own.work.alive();
    const QString name = nameController.trimmed();
    if (name.isEmpty()) {
        Toast::show(tt(QStringLiteral("货品名称不能为空！")));
        co_return false;
    }
    if (codeController.contains(kMarker) || nameController.contains(kMarker)) {
        Toast::show(tt(QStringLiteral("货品编号或名称不能包含 | 字符!")));
        co_return false;
    }
    if (nameController.size() > 200) {
        Toast::show(tt(QStringLiteral("货品名称太长，不能超过200个字符")));
        co_return false;
    }
    bool pass = true;
    auto fail = [&pass](const QString &message) {
        Toast::show(tt(message));
        pass = false;
    };
    const qint64 unitType = selectUnit.unitType.value_or(0);
    if (snState && unitType == 3)
        fail(QStringLiteral("单位规格为多包装的货品不能开启序列号管理！"));
    if (snState && (batchState || expState))
        fail(QStringLiteral("序列号不能和批次保质期同时开启！"));
    if (snState && unitType == 1)
        fail(QStringLiteral("单位规格为主副单位的货品不能开启序列号管理！"));
    if (expState && strToInt(expDaysController) < 1)
        fail(QStringLiteral("保质期天数输入不正确"));
    if (stockWarn) {
        if (upperLimitController.trimmed().isEmpty() && lowerLimitController.trimmed().isEmpty())
            fail(QStringLiteral("开启了库存预警\n则请输入库存上下限数量"));
        // An upper limit of 0 means no limit.
        const double upper = goodsSaveFigure(upperLimitController, true);
        const double lower = goodsSaveFigure(lowerLimitController, true);
        if (std::isnan(upper) || std::isnan(lower)) {
            fail(QStringLiteral("请输入正确的数值"));
        } else {
            if (upper != 0 && std::trunc(upper) < std::trunc(lower))
                fail(QStringLiteral("库存下限不能大于上限"));
            if (std::fabs(upper) > kMaxLimit)
                fail(QStringLiteral("库存上限输入过大，可以输入0，就代表不限制"));
            if (std::fabs(lower) > kMaxLimit)
                fail(QStringLiteral("库存下限输入过大，可以输入0，就代表不限制"));
        }
    }
    if (detailImageList.size() > ImageUtils::maxMultiImages) {
        pass = false;
        const QString message =
            ttArgs(QStringLiteral("商城图文详情的图片%s张，不能超过10张，可点击不需要的图片后删除，或上传拼接好的图片"),
                   {QString::number(detailImageList.size())});
        if (!co_await self(tips(message)))
            co_return false;
    }
    const double moq = goodsSaveFigure(moqController, false);
    if (std::isnan(moq))
        fail(QStringLiteral("请输入正确的数值"));
    if (moq > kMaxMoq)
        fail(QStringLiteral("起订量输入过大，可以输入0，就代表不限制"));

    const auto answer = co_await self(checkDuplicate(goodsId));
    if (!self)
        co_return false;
    const std::optional<Json> &clash = answer;
    if (!clash) {
        pass = false;
    } else if (pass && clash->is_object() && !clash->empty()) {
        const auto field = [&](const char *key) {
            const auto it = clash->find(key);
            return it != clash->end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
        };
        ConfirmRequest ask;
        ask.content = ttArgs(QStringLiteral("当前录入的%s与另外一个货品【%s】的%s重复，确认继续保存吗？"),
                             {field("type"), field("name"), field("type")});
        const ScreenWork::Answer<bool> go = co_await self(DialogHooks::showConfirm(ask));
        if (!go.held())
            co_return false;
        if (!go.answer())
            pass = false;
    }
    const ScreenWork::Answer<bool> colours = co_await self(askDuplicateSkus(SkuType::color));
    if (!colours.held())
        co_return false;
    if (!colours.answer())
        pass = false;
    const ScreenWork::Answer<bool> sizes = co_await self(askDuplicateSkus(SkuType::size));
    if (!sizes.yes())
        co_return false;
    co_return pass;
}

QCoro::Task<bool> GoodsInfoModel::askDuplicateSkus(int kind) {
    const QList<SkuGroupDataSkuList> list = skuMap.value(kind);
    const QString kindName = configText(kind == SkuType::color ? &FirmDataConfig::colorTypeName
                                                               : &FirmDataConfig::sizeTypeName);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString key = list[i].name.trimmed().toUpper();
        bool twin = false;
        for (qsizetype j = 0; j < list.size() && !twin; ++j)
            twin = j != i && list[j].id != list[i].id && list[j].name.trimmed().toUpper() == key;
        if (!twin)
            continue;
        const QString question = ttArgs(
            QStringLiteral("所选【%s】中存在重复的【%s】，容易对后续使用造成混淆，确认继续保存吗？"), {kindName, list[i].name});
        if (!co_await askGoOn(question))
            co_return false;
    }
    co_return true;
}

QCoro::Task<std::optional<Json>> GoodsInfoModel::checkDuplicate(std::optional<qint64> goodsId) {
    Json query = Json::object();
    query["id"] = idJson(goodsId);
    query["name"] = text(nameController.trimmed());
    query["code"] = text(codeController.trimmed());
    query["barcode"] = text(barcodeController.trimmed());
    std::optional<Json> result;
    SuccessCallback<Json> onSuccess = [&result](const Json &answer, std::optional<qint64>) {
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        result = data != answer.end() && data->is_object() ? *data : Json::object();
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("base/goods/duplicate_check"), query,
                                            std::nullopt, onSuccess);
    co_return result;
}

// ---- saving ----

Json GoodsInfoModel::tableJson(const GridTable &table) {
    Json out = Json::object();
    for (const auto &[row, cells] : table) {
        Json inner = Json::object();
        for (const auto &[column, value] : cells)
            inner[text(column)] = value;
        out[text(row)] = inner;
    }
    return out;
}

// The price grid shows a level the goods has no price for as 0 once it is on screen; saved as
// it is shown, an unchanged stored goods would gain a 0 price for every such level. Cells the
// record holds, and any other figure the user typed, are kept.
GridTable GoodsInfoModel::storedPriceCells(const GridTable &priceMap) const {
    const auto held = [this](const QString &spec, const QString &level) {
        for (const GoodsInfoDataPrice &p : goodsInfo.price)
            if (p.specId && p.priceLevelId && QString::number(*p.specId) == spec &&
                QString::number(*p.priceLevelId) == level)
                return true;
        return false;
    };
    GridTable out;
    for (const auto &[row, cells] : priceMap) {
        GridCells kept;
        for (const auto &[column, value] : cells)
            if (value != 0 || held(row, column))
                kept.insert(column, value);
        out.insert(row, std::move(kept));
    }
    return out;
}

GoodsInfoModel::MediaKeys GoodsInfoModel::currentKeys() const {
    MediaKeys k;
    k.photo = mainImage.fileKey;
    for (const ImgData &d : detailImageList)
        if (!d.fileKey.isEmpty())
            k.photoList << d.fileKey;
    for (const ImgData &d : extraImageList)
        if (!d.fileKey.isEmpty())
            k.extraPhotoList << d.fileKey;
    k.video = videoData.video;
    k.videoThumbnail = videoData.videoThumbnail;
    k.skuImages = skuImageList;
    return k;
}

Json GoodsInfoModel::saveBody(std::optional<qint64> goodsId, const GridTable &priceMap,
                              const std::optional<GridTable> &iniStockData, const MediaKeys &keys,
                              std::optional<double> savedPrice) const {
    Json colors = Json::array(), sizes = Json::array(), stdColors = Json::array(), stdSizes = Json::array();
    for (const SkuGroupDataSkuList &c : skuMap.value(SkuType::color)) {
        if (c.id)
            colors.push_back(*c.id);
        if (c.stdId)
            stdColors.push_back(*c.stdId);
    }
    for (const SkuGroupDataSkuList &z : skuMap.value(SkuType::size)) {
        if (z.id)
            sizes.push_back(*z.id);
        if (z.stdId)
            stdSizes.push_back(*z.stdId);
    }
    Json attrs = Json::array();
    for (const auto &[typeId, values] : attrMap)
        for (const AttrData &a : values)
            attrs.push_back(AttrDataToJson(a).value_or(Json::object()));
    Json specs = Json::array();
    for (const UnitDataSpecList &s : selectUnit.specList)
        if (s.select)
            specs.push_back(UnitDataSpecListToJson(s).value_or(Json::object()));
    Json skuImages = Json::array();
    for (const GoodsSkuImageData &s : keys.skuImages)
        skuImages.push_back(GoodsSkuImageDataToJson(s).value_or(Json::object()));
    auto keyList = [](const QStringList &list) {
        Json out = Json::array();
        for (const QString &k : list)
            out.push_back(k.toStdString());
        return out;
    };

    Json b = Json::object();
    b["id"] = idJson(goodsId);
    b["name"] = text(nameController.trimmed());
    b["code"] = text(codeController.trimmed());
    b["unit_id"] = idJson(selectUnit.id);
    b["class_id"] = idJson(goodsClass.id);
    b["class_par_id"] = idJson(goodsClass.parId);
    b["price"] = savedPrice ? Json(*savedPrice) : Json();
    b["barcode"] = text(barcodeController.trimmed());
    b["photo"] = text(keys.photo);
    b["comment"] = text(commentController.trimmed());
    b["description"] = text(descriptionController.trimmed());
    b["attr_list"] = attrs;
    b["photo_list"] = keyList(keys.photoList);
    b["extra_photo_list"] = keyList(keys.extraPhotoList);
    b["price_list"] = tableJson(goodsId ? storedPriceCells(priceMap) : priceMap);
    b["spec_data_list"] = specs;
    b["color_list"] = colors;
    b["size_list"] = sizes;
    b["std_color_list"] = stdColors;
    b["std_size_list"] = stdSizes;
    b["status"] = status;
    b["batch_state"] = batchState;
    b["exp_state"] = expState;
    b["sn_state"] = snState;
    b["exp_days"] = strToInt(expDaysController);
    b["warn_days"] = strToInt(warnDaysController);
    b["stock_warn"] = stockWarn;
    b["upper_limit"] = stockWarn ? Json(goodsSaveLimit(upperLimitController)) : Json();
    b["lower_limit"] = stockWarn ? Json(goodsSaveLimit(lowerLimitController)) : Json();
    b["shelves"] = shelves;
    b["moq"] = TypedNumber::read(moqController, false).value_or(0.0); // checked readable before
    b["video"] = text(keys.video);
    b["video_thumbnail"] = text(keys.videoThumbnail);
    b["type"] = goodsInfo.type;
    b["sku_image_list"] = skuImages;
    b["ini_stock"] = iniStockData ? tableJson(*iniStockData) : Json();
    return b;
}

QCoro::Task<std::optional<GoodsListData>> GoodsInfoModel::saveGoodsInfo(std::optional<qint64> goodsId,
                                                                        GridTable priceMap,
                                                                        std::optional<GridTable> iniStockData) {
    // A second press while the checks, the questions or the request run sends nothing again.
    const ScreenWork::Busy busy = m_own.work.once(slot::save);
    if (!busy)
        co_return std::nullopt;
    if (const ScreenWork::Answer<bool> verified = co_await busy(submitVerify(goodsId)); !verified.yes())
        co_return std::nullopt;
    Toast::show(tt(QStringLiteral("正在保存货品信息...")));

    // Planned on copies: the model keeps its pictures until the record is saved, so a failed
    // save can simply be tried again.
    QStringList deleteList = removedKeys;
    UploadMap uploads;
    MediaKeys keys;
    keys.photo = ImageUtils::getCosData(deleteList, mainImage, kGoodsFolder, uploads);
    const VideoData video = ImageUtils::getCosVideoData(deleteList, uploads, videoData);
    keys.video = video.video;
    keys.videoThumbnail = video.videoThumbnail;
    keys.extraPhotoList = ImageUtils::getCosListData(deleteList, kGoodsFolder, extraImageList, uploads);
    keys.photoList = ImageUtils::getCosListData(deleteList, kGoodsFolder, detailImageList, uploads);
    keys.skuImages = skuImageList;
    for (GoodsSkuImageData &s : keys.skuImages)
        if (s.imgData) {
            s.image = ImageUtils::getCosData(deleteList, *s.imgData, kGoodsFolder, uploads);
            s.imgData.reset();
        }

    if (!iniStockList.isEmpty()) {
        if (const std::optional<PriceLevelData> level = purchaseLevel(); level && level->id) {
            const QString levelKey = QString::number(*level->id);
            const QString question = tt(QStringLiteral("输入了期初库存，但没有输入进货价，建议输入进货价再保存"));
            const QList<GoodsInfoDataIniStock> entries = iniStockList;
            for (const GoodsInfoDataIniStock &entry : entries) {
                const GridCells *cells = priceMap.find(entry.specId ? QString::number(*entry.specId) : QString());
                const double *cost = cells ? cells->find(levelKey) : nullptr;
                if (cost && *cost != 0)
                    continue;
                const ScreenWork::Answer<bool> goOn = co_await busy(askGoOn(question));
                if (!goOn.held())
                    co_return std::nullopt;
                if (!goOn.answer()) {
                    Toast::dismissAll();
                    co_return std::nullopt;
                }
            }
        }
    }
    const QList<SkuGroupDataSkuList> colors = skuMap.value(SkuType::color);
    const QList<SkuGroupDataSkuList> sizes = skuMap.value(SkuType::size);
    for (const auto &[list, name] : {std::pair{&colors, &FirmDataConfig::colorTypeName},
                                     std::pair{&sizes, &FirmDataConfig::sizeTypeName}}) {
        qsizetype count = 0;
        for (const SkuGroupDataSkuList &e : *list)
            count += (e.id ? 1 : 0) + (e.stdId ? 1 : 0);
        if (count > kMaxSkuPerKind) {
            Toast::show(ttArgs(QStringLiteral("货品选择的%s太多，请减少后保存。"), {configText(name)}));
            co_return std::nullopt;
        }
    }
    qsizetype attrCount = 0;
    for (const auto &[typeId, values] : attrMap)
        attrCount += values.size();
    if (attrCount > kMaxAttrValues) {
        Toast::show(tt(QStringLiteral("货品选择的辅助属性明细太多，请减少后保存。")));
        co_return std::nullopt;
    }

    std::optional<double> savedPrice = price;
    if (selectUnit.defaultSpecId && Firm::config && Firm::config->defaultPriceLevelId)
        if (const GridCells *cells = priceMap.find(QString::number(*selectUnit.defaultSpecId)))
            if (const double *p = cells->find(QString::number(*Firm::config->defaultPriceLevelId)))
                savedPrice = *p;

    const Json body = saveBody(goodsId, priceMap, iniStockData, keys, savedPrice);
    std::optional<GoodsListData> saved;
    bool tried = false;
    auto save = [&]() -> QCoro::Task<bool> {
        tried = true;
        std::optional<QString> refusal;
        SuccessCallback<Json> onSuccess = [&saved](const Json &answer, std::optional<qint64>) {
            const auto data = answer.is_object() ? answer.find("data") : answer.end();
            saved = data != answer.end() && data->is_object() ? GoodsListDataFromJson(*data).value_or(GoodsListData{})
                                                              : GoodsListData{};
        };
        ErrorCallback<Json> onErr = [&refusal](std::optional<qint64>, std::optional<QString> message,
                                               const std::optional<Json> &) { refusal = message.value_or(QString()); };
        co_await DioUtils::requestNetwork<Json>(goodsId ? Method::PUT : Method::POST, QStringLiteral("base/goods/info"),
                                                std::nullopt, body, onSuccess, onErr);
        if (refusal) {
            Toast::dismissAll();
            co_await tips(*refusal);
        }
        co_return saved.has_value();
    };
    QCoro::Task<bool> storing = ImageUtils::storeAndSave(deleteList, std::move(uploads), save);
    const ScreenWork::Answer<bool> stored = co_await busy(std::move(storing));
    if (!stored.held()) {
        // The page went meanwhile: its record is gone with it, and nothing more is shown.
        Toast::dismissAll();
        co_return saved;
    }
    if (!stored.answer()) {
        if (!tried)
            Toast::show(tt(QStringLiteral("图片上传失败！")));
        co_return std::nullopt;
    }
    Toast::dismissAll();

    // The record now names the stored objects; the next save neither stores nor deletes them again.
    price = savedPrice;
    mainImage = keys.photo.isEmpty() ? ImgData{} : storedImageOf(keys.photo);
    detailImageList = storedImagesOf(keys.photoList);
    extraImageList = storedImagesOf(keys.extraPhotoList);
    videoData = storedVideoOf(keys.video, keys.videoThumbnail);
    skuImageList = keys.skuImages;
    removedKeys.clear();
    if (Firm::config) {
        if (batchState)
            Firm::config->openBatch = true;
        if (snState)
            Firm::config->openSn = true;
    }
    co_return saved;
}

// ---- quick goods of a barcode ----

QCoro::Task<std::optional<qint64>> GoodsInfoModel::saveSimpleGoods(QString barcode, QString code, QString description,
                                                                   QString name, QString photo, qint64 levelId,
                                                                   double price, UnitData unit) {
    const GoodsClassData cls = Firm::defaultGoodsClass.value_or(GoodsClassData{});
    Json prices = Json::object();
    prices[text(QString::number(levelId))] = text(numToStr(price));
    Json priceList = Json::object();
    priceList[text(unit.defaultSpecId ? QString::number(*unit.defaultSpecId) : QString())] = prices;
    Json b = Json::object();
    b["name"] = text(name);
    b["code"] = text(code);
    b["spec_name"] = "";
    b["unit_id"] = idJson(unit.id);
    b["class_id"] = idJson(cls.id);
    b["class_par_id"] = idJson(cls.parId);
    b["price"] = price;
    b["barcode"] = text(barcode);
    b["comment"] = "";
    b["description"] = text(description);
    b["photo"] = text(photo);
    b["price_list"] = priceList;
    std::optional<qint64> id;
    std::optional<QString> refusal;
    SuccessCallback<Json> onSuccess = [&id](const Json &answer, std::optional<qint64> code) {
        if (code.value_or(-1) != 0)
            return;
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        if (data != answer.end() && data->is_object()) {
            const auto v = data->find("id");
            if (v != data->end() && v->is_number_integer())
                id = v->get<qint64>();
        }
    };
    ErrorCallback<Json> onErr = [&refusal](std::optional<qint64>, std::optional<QString> message,
                                           const std::optional<Json> &) { refusal = message.value_or(QString()); };
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("base/goods/info"), std::nullopt, b,
                                            onSuccess, onErr);
    if (refusal)
        co_await tips(*refusal);
    co_return id;
}

QCoro::Task<std::optional<BillGoodsData>> GoodsInfoModel::postBarCodeGoods(QString barcode, QString description,
                                                                           QString name, ImgData picture,
                                                                           qint64 levelId, QString unitName,
                                                                           double price) {
    // The same code sent again while its goods is unanswered makes no second goods.
    const ScreenWork::Busy busy = sharedWrites().once({kBarcodeGoodsPost, barcode});
    if (!busy)
        co_return std::nullopt;
    QString photo;
    if (picture.source == ImgSource::file && picture.path && !picture.path->isEmpty())
        photo = (co_await ImageUtils::upLoadImage(picture, kGoodsFolder)).value_or(QString());
    else
        photo = picture.path.value_or(QString());
    std::optional<UnitData> unit;
    if (!unitName.trimmed().isEmpty())
        unit = co_await UnitModel::searchAddUnit(unitName, unitName, QString(), QString());
    if (!unit)
        unit = Firm::defaultUnit.value_or(UnitData{});
    const std::optional<qint64> id =
        co_await saveSimpleGoods(barcode, barcode, description, name, photo, levelId, price, *unit);
    if (!id)
        co_return std::nullopt;
    BillGoodsData g;
    g.id = id;
    g.name = name;
    g.price = price;
    g.defPrice = price;
    g.barcode = barcode;
    g.code = barcode;
    g.unitId = unit->id;
    g.unitName = unit->name;
    g.unitType = unit->unitType.value_or(0);
    g.photo = photo;
    for (const UnitDataSpecList &s : unit->specList) {
        BillGoodsDataSpec line;
        line.id = s.id;
        line.name = s.name;
        line.unitRate = s.unitRate;
        line.price = price;
        line.discount = 1;
        g.spec << line;
        if (s.id && s.id == unit->defaultSpecId)
            g.defaultSpecName = s.name;
    }
    g.classId = Firm::defaultGoodsClass ? Firm::defaultGoodsClass->id : std::nullopt;
    g.defaultSpecId = unit->defaultSpecId;
    co_return g;
}
