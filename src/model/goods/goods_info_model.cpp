#include "model/goods/goods_info_model.h"
#include "model/goods/stored_image.h"

#include "model/goods/attr_model.h"
#include "model/config/firm.h"
#include "model/service_call.h"
#include "model/goods/unit_model.h"
#include "network/dio_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <QRegularExpression>

namespace {
template <class T> QString joinedNames(const QList<T> &list) {
    QStringList names;
    for (const T &e : list)
        names << QString(e.name);
    return names.join(QLatin1Char(','));
}

QString nameOf(const AttrData &a) { return a.name.value_or(QString()); }

// True on a successful answer; a failure is the client's toast.
QCoro::Task<bool> sendFor(Method method, QString path, Json body) {
    std::optional<Json> query;
    std::optional<Json> sentBody;
    if (method == Method::GET)
        query = std::move(body);
    else
        sentBody = std::move(body);
    co_return co_await servicecall::done(method, std::move(path), std::move(query), std::move(sentBody));
}
} // namespace

GoodsInfoModel::GoodsInfoModel() {
    if (Firm::defaultGoodsClass)
        goodsClass = *Firm::defaultGoodsClass;
    if (Firm::defaultUnit)
        selectUnit = *Firm::defaultUnit;
}

// ---- loading and preparing ----

QCoro::Task<bool> GoodsInfoModel::loadGoodsInfo(qint64 id) {
    Json query = Json::object();
    query["id"] = id;
    // The record asked last wins: an earlier goods answering late is not filled in.
    const ScreenWork::Ticket self = m_own.work.latest(slot::info);
    std::optional<GoodsInfoData> found;
    SuccessCallback<GoodsInfoEntity> onSuccess = [&found](const GoodsInfoEntity &e, std::optional<qint64>) {
        if (e.data && !e.data->isEmpty())
            found = e.data->first();
    };
    if (!co_await self(DioUtils::requestNetwork<GoodsInfoEntity>(Method::GET, QStringLiteral("base/goods/info"), query,
                                                                   std::nullopt, onSuccess)))
        co_return false;
    if (found)
        fillFrom(*found);
    co_return found.has_value();
}

void GoodsInfoModel::fillFrom(const GoodsInfoData &r) {
    goodsInfo = r;
    nameController = r.name.value_or(QString());
    codeController = r.code.value_or(QString());
    barcodeController = r.barcode.value_or(QString());
    descriptionController = r.description.value_or(QString());
    commentController = r.comment;
    price = r.defPrice;
    status = int(r.status.value_or(1));
    batchState = r.batchState.value_or(false);
    expState = r.expState.value_or(false);
    snState = r.snState.value_or(false);
    expDaysController = toIntStr(r.expDays);
    warnDaysController = toIntStr(r.warnDays);
    shelves = r.onShelves.value_or(false);
    stockWarn = r.stockWarn.value_or(false);
    lowerLimitController = toIntStr(r.lowerLimit);
    upperLimitController = toIntStr(r.upperLimit);
    shelvesTpNames = r.shelvesTpNames.value_or(QString());

    goodsClass = GoodsClassData{};
    goodsClass.id = r.classId.value_or(0);
    goodsClass.name = r.className.value_or(QString());
    goodsClass.parId = r.classParId.value_or(0);

    mainImage = storedImageOf(r.photo);
    videoData = storedVideoOf(r.video, r.videoThumbnail);
    detailImageList = storedImagesOf(r.photoList);
    extraImageList = storedImagesOf(r.extraPhotoList);
    removedKeys.clear();

    // The field edits it without group marks: a key in "1,234.5" kept only the "1".
    moqController = TypedNumber::ungrouped(roundToQty(r.moq));

    QList<SkuGroupDataSkuList> colors;
    for (const GoodsInfoDataColor &c : r.color)
        colors << SkuGroupDataSkuList{.id = c.id, .stdId = std::nullopt, .name = c.name, .select = false};
    QList<SkuGroupDataSkuList> sizes;
    for (const GoodsInfoDataSize &z : r.size)
        sizes << SkuGroupDataSkuList{.id = z.id, .stdId = std::nullopt, .name = z.name, .select = false};
    setGoodsSku(SkuType::color, colors);
    setGoodsSku(SkuType::size, sizes);

    attrMap.clear();
    attrNames.clear();
    for (const AttrTypeData &t : Firm::attrTypeList)
        if (t.id)
            attrNames.insert(*t.id, QString());
    for (const GoodsInfoDataAttr &g : r.attr) {
        QList<AttrData> values;
        for (const GoodsInfoDataAttrAttrList &a : g.attrList) {
            AttrData d;
            d.id = a.id;
            d.name = a.name;
            d.typeId = g.typeId;
            values << d;
        }
        setGoodsAttr(g.typeId.value_or(0), values);
    }
    iniStockList = r.iniStock; // a copy: the loaded record keeps its own entries
}

QCoro::Task<QStringList> GoodsInfoModel::loadGoodsOtherInfo() {
    const ScreenWork::Ticket self = m_own.work.latest(slot::other);
    const GoodsInfoData r = goodsInfo;
    QStringList failed;
    QList<SpecData> specs;
    if (r.unitId) {
        bool ok = false;
        const std::optional<QList<SpecData>> loaded = co_await self(UnitModel::specList(*r.unitId, &ok));
        if (!loaded)
            co_return QStringList{tt(QStringLiteral("货品规格"))};
        specs = *loaded;
        // The unit stays as it was: a save would send it without the goods's specs.
        if (!ok)
            co_return QStringList{tt(QStringLiteral("货品规格"))};
    }
    // The goods's own name and rate of a spec win over the unit's.
    for (const GoodsInfoDataSpec &own : r.spec)
        for (SpecData &s : specs)
            if (s.id == own.id) {
                s.name = own.name;
                s.unitRate = own.unitRate;
            }
    UnitData unit;
    unit.id = r.unitId;
    unit.name = r.unitName;
    unit.dualName = r.dualName;
    unit.unitType = r.unitType;
    unit.defaultSpecId = r.unitDefaultSpecId;
    for (const SpecData &s : specs) {
        UnitDataSpecList line;
        line.id = s.id;
        line.name = s.name;
        line.unitRate = s.unitRate;
        for (const GoodsInfoDataSpec &own : r.spec)
            if (own.id == s.id)
                line.select = true;
        unit.specList << line;
    }
    unit.specNames = specNamesText(unit);
    selectUnit = unit;
    if (r.id) {
        bool ok = false;
        std::optional<QList<GoodsSkuImageData>> got = co_await self(loadGoodsSkuImage(*r.id, &ok));
        if (!got)
            co_return QStringList{tt(QStringLiteral("SKU图片"))};
        if (ok)
            skuImageList = *got;
        else
            failed << tt(QStringLiteral("SKU图片"));
    }
    co_return failed;
}

QCoro::Task<void> GoodsInfoModel::initGoodsInfo(std::optional<int> goodsType) {
    if (goodsType)
        goodsInfo.type = *goodsType;
    selectUnit = Firm::defaultUnit.value_or(UnitData{});
    for (UnitDataSpecList &s : selectUnit.specList)
        if (s.id && s.id == selectUnit.defaultSpecId)
            s.select = true;
    if (!Firm::data.attrIdList.isEmpty()) {
        AttrListQuery q;
        q.idList = Firm::data.attrIdList;
        const ScreenWork::Ticket self = m_own.work.alive();
        const std::optional<QList<AttrData>> found = co_await self(AttrModel::getAttrList(q));
        if (!found)
            co_return;
        if (!found->isEmpty())
            setGoodsAttr(found->first().typeId.value_or(0), {found->first()});
    }
    const FirmDataConfig config = Firm::config.value_or(FirmDataConfig{});
    skuTypeList = SkuType::openTypes(config.colorTypeOpen, config.colorTypeName.value_or(QString()),
                                     config.sizeTypeOpen, config.sizeTypeName.value_or(QString()));
}

void GoodsInfoModel::clearNewGoodsInfo() {
    codeController = nextCode(codeController);
    nameController.clear();
    barcodeController.clear();
    detailImageList.clear();
    mainImage = ImgData{};
    goodsInfo.type = 0;
}

void GoodsInfoModel::setGoodsAttr(qint64 typeId, const QList<AttrData> &values) {
    attrMap.insert(typeId, values);
    QStringList names;
    for (const AttrData &a : values)
        names << nameOf(a);
    attrNames.insert(typeId, names.join(QLatin1Char(',')));
}

void GoodsInfoModel::setGoodsSku(int kind, const QList<SkuGroupDataSkuList> &values) {
    skuMap.insert(kind, values);
    skuNames.insert(kind, joinedNames(values));
}

void GoodsInfoModel::removePhoto(const ImgData &picture) {
    for (qsizetype i = 0; i < detailImageList.size(); ++i) {
        const ImgData &d = detailImageList[i];
        if (d.source != picture.source || d.fileKey != picture.fileKey || d.path != picture.path)
            continue;
        // A stored picture is deleted with the next accepted save; leaving the page keeps it.
        if (d.source == ImgSource::net && !d.fileKey.isEmpty())
            removedKeys << d.fileKey;
        detailImageList.removeAt(i);
        return;
    }
}

QList<Json> GoodsInfoModel::specMapList() const {
    QList<Json> out;
    for (const GoodsInfoDataSpec &s : goodsInfo.spec) {
        Json j = Json::object();
        j["id"] = s.id ? Json(*s.id) : Json();
        j["name"] = s.name.toStdString();
        j["unit_rate"] = s.unitRate;
        out << j;
    }
    return out;
}

bool GoodsInfoModel::emptyColor() const { return skuMap.value(SkuType::color).isEmpty(); }
bool GoodsInfoModel::emptySize() const { return skuMap.value(SkuType::size).isEmpty(); }

QString GoodsInfoModel::nextCode(const QString &code) {
    if (code.isEmpty())
        return code;
    static const QRegularExpression trailing(QStringLiteral("\\d+$"));
    const QRegularExpressionMatch m = trailing.match(code);
    const QString run = m.hasMatch() ? m.captured(0) : QString();
    // Counted on as text, so a run of any length never overflows.
    QString next = run.isEmpty() ? QStringLiteral("0") : run;
    int i = int(next.size()) - 1;
    for (; i >= 0; --i) {
        if (next[i] == QLatin1Char('9')) {
            next[i] = QLatin1Char('0');
            continue;
        }
        next[i] = QChar(next[i].unicode() + 1);
        break;
    }
    if (i < 0)
        next.prepend(QLatin1Char('1'));
    return code.left(code.size() - run.size()) + next;
}

QString GoodsInfoModel::specNamesText(const UnitData &unit) {
    QStringList parts;
    for (const UnitDataSpecList &s : unit.specList) {
        if (s.unitRate == 1.0)
            parts << s.name;
        else
            parts << s.name + QLatin1Char('(') + numToStr(s.unitRate) + unit.name.value_or(QString()) +
                         QLatin1Char(')');
    }
    if (unit.dualName && !unit.dualName->isEmpty())
        parts << *unit.dualName;
    return parts.join(QLatin1Char(','));
}

// ---- service calls of other screens ----

QCoro::Task<QList<GoodsSkuImageData>> GoodsInfoModel::loadGoodsSkuImage(qint64 goodsId, bool *ok) {
    Json query = Json::object();
    query["goods_id"] = goodsId;
    QList<GoodsSkuImageData> out;
    bool answered = false;
    SuccessCallback<GoodsSkuImageEntity> onSuccess = [&out, &answered](const GoodsSkuImageEntity &e,
                                                                       std::optional<qint64>) {
        out = e.data.value_or(QList<GoodsSkuImageData>{});
        answered = true;
    };
    co_await DioUtils::requestNetwork<GoodsSkuImageEntity>(Method::GET, QStringLiteral("base/goods/sku/image"), query,
                                                           std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return out;
}

QCoro::Task<bool> GoodsInfoModel::updateGoodsSpec(qint64 goodsId, qint64 specId, QString specName, double unitRate) {
    Json body = Json::object();
    body["goods_id"] = goodsId;
    body["spec_id"] = specId;
    body["spec_name"] = specName.toStdString();
    body["unit_rate"] = unitRate;
    co_return co_await sendFor(Method::PUT, QStringLiteral("base/goods/spec"), body);
}

QCoro::Task<bool> GoodsInfoModel::appendSku(qint64 goodsId, qint64 skuId, QString skuName, double unitRate) {
    Json body = Json::object();
    body["type_id"] = 0;
    body["goods_id"] = goodsId;
    body["sku_id"] = skuId;
    body["sku_name"] = skuName.toStdString();
    body["unit_rate"] = unitRate;
    co_return co_await sendFor(Method::POST, QStringLiteral("base/goods/append_sku"), body);
}

QCoro::Task<bool> GoodsInfoModel::postGoodsPrice(qint64 goodsId, qint64 levelId, qint64 specId) {
    Json body = Json::object();
    body["goods_id"] = goodsId;
    body["spec_id"] = specId;
    body["level_id"] = levelId;
    body["price"] = 0;
    co_return co_await sendFor(Method::POST, QStringLiteral("base/goods/level/price"), body);
}

QCoro::Task<QList<ComboGoodsDetailData>> GoodsInfoModel::loadComboDetail(qint64 comboId, bool *ok) {
    Json query = Json::object();
    query["combo_id"] = comboId;
    QList<ComboGoodsDetailData> out;
    bool answered = false;
    SuccessCallback<ComboGoodsDetailEntity> onSuccess = [&out, &answered](const ComboGoodsDetailEntity &e,
                                                                         std::optional<qint64>) {
        out = e.data.value_or(QList<ComboGoodsDetailData>{});
        answered = true;
    };
    co_await DioUtils::requestNetwork<ComboGoodsDetailEntity>(Method::GET, QStringLiteral("base/goods/combo/detail"),
                                                              query, std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return out;
}
