// New goods from bill lines: names typed into a line get temporary negative ids; before the
// bill is saved, saveNewGoods creates what they need on the service (specs, colours and sizes
// of existing goods, and for new goods their unit, colours, sizes and the record itself) and
// rewrites the lines with the service's ids.
#include "model/bill/bill_model.h"

#include "entity/base/goods_list_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "model/config/firm.h"
#include "model/goods/sku_model.h"
#include "model/goods/unit_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

#include <QPointer>
#include <array>
#include <tuple>

namespace {
// The record the line may change: a record shared with other lines or the bill's cache is
// copied first, so a temporary name stays with this line.
BillGoodsData &newGoodsOwnRecord(std::shared_ptr<BillGoodsData> &record)
{
    if (!record)
        record = std::make_shared<BillGoodsData>();
    else if (record.use_count() > 1)
        record = std::make_shared<BillGoodsData>(*record);
    return *record;
}

template <class Entry> const Entry *newGoodsFindName(const QList<Entry> &list, const QString &name)
{
    for (const Entry &e : list)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QString newGoodsRateText(double rate) { return QString::number(rate, 'g', 15); }

void newGoodsProgress(const QString &text, int value, int maximum)
{
    ProgressBarRequest bar;
    bar.text = text;
    bar.value = value;
    bar.maximum = maximum;
    DialogHooks::showProgressBar(bar);
}

QCoro::Task<void> newGoodsTips(QString content)
{
    TipsRequest tips;
    tips.title = tt(QStringLiteral("提示"));
    tips.content = std::move(content);
    co_await DialogHooks::showTips(tips);
}

bool sameNewGoods(const CartGoods &a, const CartGoods &b) { return a.code == b.code && a.name == b.name; }
} // namespace

// ---- names typed into a line -------------------------------------------------------------

std::optional<BillGoodsDataSpec> CartGoods::findAddSpec(const QString &name)
{
    if (name.isEmpty()) {
        if (!newGoods && effectiveSpecCount() == 1 && !specList().isEmpty())
            return specList().first();
        return std::nullopt;
    }
    if (const BillGoodsDataSpec *found = newGoodsFindName(specList(), name))
        return *found;
    BillGoodsDataSpec spec;
    spec.id = --maxSpecId;
    spec.name = name;
    spec.price = 0;
    spec.discount = 1;
    spec.unitRate = 1;
    newGoodsOwnRecord(goodsRecord).spec.append(spec);
    return spec;
}

std::optional<BillGoodsDataColor> CartGoods::findAddColor(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    if (const BillGoodsDataColor *found = newGoodsFindName(colorList(), name))
        return *found;
    BillGoodsDataColor colour;
    colour.id = --maxColorId;
    colour.name = name;
    newGoodsOwnRecord(goodsRecord).color.append(colour);
    return colour;
}

std::optional<BillGoodsDataSize> CartGoods::findAddSize(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    if (const BillGoodsDataSize *found = newGoodsFindName(sizeList(), name))
        return *found;
    BillGoodsDataSize size;
    size.id = --maxSizeId;
    size.name = name;
    newGoodsOwnRecord(goodsRecord).size.append(size);
    return size;
}

GoodsSku *CartGoods::findSkuByName(SkuNameMap &nameMap) const
{
    for (int key : {SkuKey::spec, SkuKey::colour, SkuKey::size})
        if (!nameMap.contains(key))
            nameMap.insert(key, QString());
    for (const auto &sku : itemList)
        if (sku->nameMap == nameMap && sku->cartState() == cartState())
            return sku.get();
    return nullptr;
}

// ---- spreadsheet rows ----------------------------------------------------------------------

QCoro::Task<QList<BillImportGoodsData>> BM::prepareImportGoodsList(Json rows)
{
    QList<BillImportGoodsData> found;
    SuccessCallback<BillImportGoodsEntity> onSuccess = [&found](const BillImportGoodsEntity &e, std::optional<qint64>) {
        found = e.data;
    };
    Json body = Json::object();
    body["import_list"] = rows.is_array() ? std::move(rows) : Json::array();
    co_await DioUtils::requestNetwork<BillImportGoodsEntity>(Method::POST, QStringLiteral("bill/goods/excel_import"),
                                                             std::nullopt, body, onSuccess);
    co_return found;
}

// ---- saving new goods ----------------------------------------------------------------------

QCoro::Task<bool> BM::saveNewGoods()
{
    // The save's slot: a second press while goods are created creates nothing twice.
    const ScreenWork::Busy busy = m_work.once(slot::save);
    if (!busy)
        co_return false;

    const int lineCount = int(cartGoodsList.size());
    newGoodsProgress(tt(QStringLiteral("正在检查构建新商品资料...")), 0, lineCount);
    // Collected copies of new goods: one per code and name, owned here.
    std::vector<std::unique_ptr<CartGoods>> collected;
    QList<QPointer<CartGoods>> toRemove;
    QString failure;

    // Lines of existing goods without a unit cannot be sent: the save stops before anything
    // is created, and the bill stays as the user sees it.
    QStringList noUnit;
    for (const CartGoods *line : std::as_const(cartGoodsList))
        if (!line->newGoods && !line->itemList.isEmpty() && !line->unitId && !noUnit.contains(line->name))
            noUnit << line->name;
    if (!noUnit.isEmpty()) {
        DialogHooks::hideProgress();
        const QStringList args{noUnit.join(QStringLiteral("、"))};
        co_await newGoodsTips(ttArgs(QStringLiteral("货品【%s】没有计量单位，无法保存，请检查货品资料后再保存。"), args));
        co_return false;
    }

    // Lines of the bill with the same new goods.
    const auto linesOf = [this](const CartGoods &goods) {
        QList<CartGoods *> out;
        for (CartGoods *line : std::as_const(cartGoodsList))
            if (line->newGoods && sameNewGoods(*line, goods))
                out << line;
        return out;
    };

    // First pass: new goods are collected, lines without SKUs go, new names of existing goods
    // are created at once.
    const QList<QPointer<CartGoods>> lines(cartGoodsList.begin(), cartGoodsList.end());
    for (int i = 0; i < lines.size() && failure.isEmpty(); ++i) {
        QPointer<CartGoods> line = lines.at(i);
        if (!line)
            continue;
        newGoodsProgress(tt(QStringLiteral("正在检查")) + line->name + QStringLiteral("..."), i, lineCount);
        if (line->newGoods && !line->itemList.isEmpty()) {
            auto same = std::find_if(collected.begin(), collected.end(),
                                     [&](const std::unique_ptr<CartGoods> &c) { return sameNewGoods(*c, *line); });
            if (same == collected.end()) {
                // Owned by this list alone: a copy left a child of the bill would be freed
                // twice when the bill closes during a request.
                collected.emplace_back(line->clone());
                collected.back()->setParent(nullptr);
                continue;
            }
            CartGoods &target = **same;
            for (const auto &sku : line->itemList) {
                SkuNameMap names = sku->nameMap;
                if (target.findSkuByName(names))
                    continue;
                GoodsSku *added = target.addSku(sku->idMap, sku->nameMap);
                for (const auto &batch : sku->batchs)
                    batch->cloneFor(added);
                added->unitRate = sku->unitRate;
            }
            target.refreshTotal();
            continue;
        }
        // A line with no SKU holds nothing and shows no row.
        if (line->itemList.isEmpty()) {
            toRemove << line;
            continue;
        }
        if (!line->unitId)
            continue; // refused before the pass
        // Existing goods: the SKU list is walked on a copy, the awaits may change the bill.
        const QList<std::shared_ptr<GoodsSku>> skus = line->itemList;
        for (const auto &sku : skus) {
            const QString specName = sku->nameMap.value(SkuKey::spec);
            const QString colourName = sku->nameMap.value(SkuKey::colour);
            const QString sizeName = sku->nameMap.value(SkuKey::size);
            if (sku->specId() < 1) {
                const auto added = co_await busy(UnitModel::appendSpec(specName, *line->unitId, sku->unitRate));
                if (!busy)
                    co_return false;
                if (!line)
                    break;
                const Json newId = added && added->is_object() ? added->value("id", Json()) : Json();
                if (!newId.is_number_integer()) {
                    failure = specName;
                } else {
                    for (const auto &other : line->itemList)
                        if (other->nameMap.value(SkuKey::spec) == specName)
                            other->idMap[SkuKey::spec] = newId.get<qint64>();
                }
            }
            const std::array<std::tuple<qint64, int, QString>, 2> dims{std::tuple{qint64(2), SkuKey::colour, colourName},
                                                                        std::tuple{qint64(1), SkuKey::size, sizeName}};
            for (const auto &[type, key, name] : dims) {
                if (!failure.isEmpty() || !line || sku->idMap.value(key) >= 1 || name.isEmpty())
                    continue;
                const auto record = co_await busy(SkuModel::searchAddSkuName(type, name, line ? line->id : 0));
                if (!busy)
                    co_return false;
                if (!line)
                    break;
                if (!record || !record->id) {
                    failure = name;
                    continue;
                }
                for (const auto &other : line->itemList)
                    if (other->nameMap.value(key) == name)
                        other->idMap[key] = *record->id;
            }
            if (!failure.isEmpty() || !line)
                break;
        }
        if (!failure.isEmpty() && line) {
            // A temporary id would reach the service as a real one: nothing is saved.
            DialogHooks::hideProgress();
            const QStringList args{line->name, failure};
            const QString text = ttArgs(QStringLiteral("商品【%s】的【%s】添加失败，请删除后重新添加。"), args);
            co_await newGoodsTips(text);
            co_return false;
        }
        failure.clear();
    }

    for (const QPointer<CartGoods> &line : std::as_const(toRemove)) {
        if (line && cartGoodsList.removeOne(line.data()))
            line->deleteLater();
    }
    if (collected.empty()) {
        DialogHooks::hideProgress();
        co_return true;
    }

    bool result = true;
    const int goodsCount = int(collected.size());
    for (int j = 0; j < goodsCount && result; ++j) {
        CartGoods &goods = *collected[std::size_t(j)];
        const QString name = goods.name;
        newGoodsProgress(tt(QStringLiteral("正在保存")) + name + QStringLiteral("..."), j, goodsCount);
        // 1. batches
        if (goods.batchState && std::any_of(goods.itemList.begin(), goods.itemList.end(),
                                            [](const auto &sku) { return sku->batchs.isEmpty(); })) {
            failure = ttArgs(QStringLiteral("新商品【%s】批次号不能为空，请输入后再保存。"), {name});
            break;
        }
        // 2. specs: one per name and rate, by rate; the rates of every SKU in SKU order
        QList<QPair<QString, double>> specs;
        QStringList rates;
        for (const auto &sku : goods.itemList) {
            const QPair<QString, double> pair{sku->nameMap.value(SkuKey::spec), sku->unitRate};
            if (!specs.contains(pair))
                specs << pair;
            rates << newGoodsRateText(sku->unitRate);
        }
        std::stable_sort(specs.begin(), specs.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
        QStringList specNameList;
        bool anySpecName = false;
        for (const auto &spec : std::as_const(specs)) {
            specNameList << spec.first;
            anySpecName = anySpecName || !spec.first.trimmed().isEmpty();
        }
        // 3. names
        if (!anySpecName) {
            failure = ttArgs(QStringLiteral("新商品【%s】规格名称不能为空，请输入后再保存。"), {name});
            break;
        }
        QString unitName = goods.unitName.trimmed();
        if (unitName.isEmpty())
            unitName = specNameList.first().trimmed();
        if (unitName.isEmpty()) {
            failure = ttArgs(QStringLiteral("新商品【%s】单位名称不能为空，请输入后再保存。"), {name});
            break;
        }
        // 4. the unit
        const auto unit = co_await busy(UnitModel::searchAddUnit(specNameList.join(QLatin1Char(',')), unitName,
                                                                 goods.dualName, rates.join(QLatin1Char(','))));
        if (!busy)
            co_return false;
        if (!unit || !unit->id || unit->specList.isEmpty()) {
            failure = ttArgs(QStringLiteral("新商品【%s】单位规格添加失败，请删除后重新添加。"), {name});
            break;
        }
        UnitData unitRecord = *unit;
        goods.unitId = unitRecord.id;
        // 5. the lines take the unit and the ids of its specs
        const QList<CartGoods *> billLines = linesOf(goods);
        for (CartGoods *line : billLines) {
            line->unitId = unitRecord.id;
            line->unitType = unitRecord.unitType.value_or(0);
            line->defaultSpecId = unitRecord.specList.first().id.value_or(0);
            line->defaultSpecName = unitRecord.specList.first().name;
        }
        for (UnitDataSpecList &spec : unitRecord.specList) {
            if (spec.name.isEmpty())
                continue;
            for (CartGoods *line : billLines)
                for (const auto &sku : line->itemList)
                    if (sku->nameMap.value(SkuKey::spec) == spec.name && sku->specId() < 0) {
                        sku->idMap[SkuKey::spec] = spec.id.value_or(0);
                        spec.unitRate = sku->unitRate;
                    }
        }
        // 6.–7. colours and sizes
        Json colourIds = Json::array();
        Json sizeIds = Json::array();
        const std::array<std::pair<qint64, int>, 2> dims{std::pair{qint64(2), SkuKey::colour}, std::pair{qint64(1), SkuKey::size}};
        for (const auto &[type, key] : dims) {
            QStringList names;
            for (const auto &sku : goods.itemList) {
                const QString n = sku->nameMap.value(key);
                if (!n.isEmpty() && !names.contains(n))
                    names << n;
            }
            for (const QString &n : std::as_const(names)) {
                const auto record = co_await busy(SkuModel::searchAddSkuName(type, n));
                if (!busy)
                    co_return false;
                if (!record || !record->id)
                    continue;
                (key == SkuKey::colour ? colourIds : sizeIds).push_back(*record->id);
                for (CartGoods *line : linesOf(goods))
                    for (const auto &sku : line->itemList)
                        if (sku->nameMap.value(key) == n && sku->idMap.value(key) <= 0)
                            sku->idMap[key] = *record->id;
            }
        }
        // 8. the goods record
        Json specData = Json::array();
        for (const UnitDataSpecList &spec : std::as_const(unitRecord.specList))
            if (spec.select)
                specData.push_back(UnitDataSpecListToJson(spec).value_or(Json::object()));
        Json body = Json::object();
        body["name"] = name.toStdString();
        body["code"] = goods.code.toStdString();
        body["unit_id"] = *unitRecord.id;
        body["class_id"] = Firm::config && Firm::config->defaultClassId ? Json(*Firm::config->defaultClassId) : Json();
        body["price"] = goods.itemList.isEmpty() ? 0.0 : goods.itemList.first()->cartPrice;
        body["batch_state"] = goods.batchState;
        body["exp_state"] = goods.expState;
        body["exp_days"] = goods.expDays;
        body["sn_state"] = goods.snState;
        body["photo_list"] = Json::array();
        body["color_list"] = colourIds;
        body["size_list"] = sizeIds;
        body["comment"] = goods.goodsComment.toStdString();
        body["spec_data_list"] = specData;
        std::optional<qint64> goodsId;
        std::optional<QString> refusal;
        SuccessCallback<Json> onSuccess = [&goodsId](const Json &answer, std::optional<qint64>) {
            const auto data = answer.is_object() ? answer.find("data") : answer.end();
            if (data != answer.end())
                if (const auto row = GoodsListDataFromJson(*data))
                    goodsId = row->id;
        };
        ErrorCallback<Json> onErr = [&refusal](std::optional<qint64>, std::optional<QString> message,
                                               const std::optional<Json> &) { refusal = message.value_or(QString()); };
        if (!co_await busy(DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("base/goods/info"), std::nullopt, body,
                                                          onSuccess, onErr)))
            co_return false;
        // 9. the lines become lines of the stored goods
        if (goodsId) {
            for (CartGoods *line : linesOf(goods)) {
                line->id = *goodsId;
                line->newGoods = false;
            }
        } else {
            DialogHooks::hideProgress();
            const QString text = refusal.value_or(tt(QStringLiteral("保存失败")));
            if (!co_await busy(newGoodsTips(text)))
                co_return false;
            result = false;
        }
    }
    if (!failure.isEmpty()) {
        DialogHooks::hideProgress();
        co_await newGoodsTips(failure);
        co_return false;
    }
    // 6. the session's default goods information may have changed (not awaited)
    Firm::loadGoodsDefaultInfo();
    DialogHooks::hideProgress();
    co_return result;
}
