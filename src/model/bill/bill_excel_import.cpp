#include "model/bill/bill_excel_import.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_model.h"
#include "model/bill/cart_model.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/sku_model.h"
#include "model/goods/unit_model.h"
#include "model/stock/warehouse_model.h"
#include "platform/file_services.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <cmath>
#include <exception>

using Json = nlohmann::ordered_json;
namespace Col = BillSheetColumn; // one name in the whole batch: the columns of this file only

namespace {

QString rowNumberText(qint64 n) { return QString::number(n); }

// "excel第%s行，%s %s…" with the row number, code and name first.
QString billRowText(const char *text, qint64 rowNo, const QString &code, const QString &name,
                    const QStringList &more = {}) {
    return ttArgs(QString::fromUtf8(text), QStringList{rowNumberText(rowNo), code, name} + more);
}

QCoro::Task<bool> billRowConfirm(QString content, bool alignStart) {
    ConfirmRequest request;
    request.content = std::move(content);
    request.alignStart = alignStart;
    const bool yes = co_await DialogHooks::showConfirm(request);
    co_return yes;
}

void billImportProgress(const QString &text, int value, int maximum) {
    ProgressBarRequest bar;
    bar.text = text;
    bar.value = value;
    bar.maximum = maximum;
    DialogHooks::showProgressBar(bar);
}

template <class Entry> void billRecordRenumber(QList<Entry> &list, qint64 from, qint64 to) {
    for (Entry &e : list)
        if (e.id.value_or(0) == from)
            e.id = to;
}

// Bill types priced by the first customer level: transfers, other stock in and out,
// stocktakes, production, cost adjustments and type 19.
bool pricedByFirstLevel(BillType type) {
    return isStockBill(type);
}

std::optional<qint64> billRepriceLevel(const BM &bill) {
    if (pricedByFirstLevel(bill.typeId)) {
        for (const PriceLevelData &level : std::as_const(Firm::priceLevelList))
            if (level.type != QStringLiteral("P") && level.id)
                return level.id;
        return std::nullopt;
    }
    if (bill.tp.levelId && *bill.tp.levelId != 0)
        return bill.tp.levelId;
    return std::nullopt;
}

// The template's titles of C to T, in Chinese or in the firm's language.
QStringList billTemplateTitles(bool t19, bool translated) {
    const auto t = [translated](const char *text) {
        return translated ? tt(QString::fromUtf8(text)) : QString::fromUtf8(text);
    };
    QStringList out{t("单位"), t("规格"), t("换算比"), ExcelModel::colorTypeName(), ExcelModel::sizeTypeName(), t("数量"),
                    t(t19 ? "进货价" : "单价")};
    for (const char *title : {"副单位数", "副单位名", "批号", "生产日期", "保质期天数", "序列号", "仓库", "备注"})
        out << t(title);
    if (t19)
        out << t("零售价") << t("批发价") << t("条码");
    else
        out << t("自定义一") << t("自定义二") << t("自定义三");
    return out;
}

// A title of C to T that the template gives to another column, and to none at its place:
// swapped or shifted columns. Titles the template does not know pass (hand-made sheets).
bool billColumnsMisplaced(const BillExcelImport::Cells &first) {
    QList<QStringList> variants;
    for (const bool t19 : {false, true})
        for (const bool translated : {false, true})
            variants << billTemplateTitles(t19, translated);
    for (int c = Col::C; c <= Col::T; ++c) {
        const QString title = BillExcelImport::cellText(first, c).trimmed();
        if (title.isEmpty())
            continue;
        bool here = false, elsewhere = false;
        for (const QStringList &titles : std::as_const(variants)) {
            const qsizetype at = titles.indexOf(title);
            if (at == c - Col::C)
                here = true;
            else if (at >= 0)
                elsewhere = true;
        }
        if (elsewhere && !here)
            return true;
    }
    return false;
}

// A custom column as the bill keeps it, numbers in the "." form its sums read: a number the
// sheet stores in its shortest form, a typed one read in the firm's notation, other text as
// it is.
QString billExcelCustomText(const BillExcelImport::Cells &row, int column) {
    if (column < 1 || column > row.size())
        return QString();
    const XlsxCell &cell = row.at(column - 1);
    if (cell.number && !cell.date && std::isfinite(*cell.number))
        return numToStr(*cell.number);
    return TypedNumber::plainText(cell.text).value_or(cell.text);
}

const WhseData *billFirmWarehouse(const QString &name) {
    for (const WhseData &w : std::as_const(Firm::warehouseList))
        if (w.name.compare(name, Qt::CaseInsensitive) == 0)
            return &w;
    return nullptr;
}

} // namespace

BillExcelImport::BillExcelImport(BM *bill_, bool side_)
    : bill(bill_), held(bill_ ? bill_->work().alive() : ScreenWork::Ticket()), side(side_) {}

QString BillExcelImport::cellText(const Cells &row, int column) {
    return column >= 1 && column <= row.size() ? row.at(column - 1).text : QString();
}

bool BillExcelImport::isHeaderRow(const Cells &row) {
    return cellText(row, Col::A) == tFix(QStringLiteral("货号")) && cellText(row, Col::B) == tFix(QStringLiteral("品名"));
}

bool BillExcelImport::cellGiven(const Cells &row, int column) {
    return column >= 1 && column <= row.size() && (!row.at(column - 1).text.trimmed().isEmpty() || row.at(column - 1).noValue);
}

std::optional<double> BillExcelImport::cellNumber(const Cells &row, int column) {
    if (column < 1 || column > row.size())
        return 0.0;
    const XlsxCell &cell = row.at(column - 1);
    // A formula without its value, or a number shown as a date, is no quantity or price.
    if (cell.noValue || cell.date)
        return std::nullopt;
    // A number the sheet stores is taken as it is: its text must not go through a format
    // whose decimal mark may be ",".
    if (cell.number)
        return std::isfinite(*cell.number) ? cell.number : std::nullopt;
    const QString text = cell.text.trimmed();
    if (text.isEmpty())
        return 0.0;
    // Typed as the firm writes numbers: group marks only in their places, so "5.5" under a
    // style where "." groups thousands is refused, not read as 55.
    const double v = TypedNumber::parseReal(text);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

void BillExcelImport::reject(const QString &title, const Cells &row) {
    BillImportFailure f;
    f.title = title;
    for (int c = Col::A; c <= Col::T; ++c)
        f.row << (c <= row.size() ? row.at(c - 1) : XlsxCell{});
    failures << f;
}

// ---- the line of a row ------------------------------------------------------------------

CartGoods *BillExcelImport::addCartGoods(const QString &code, const QString &name, const Cells &row) {
    auto *line = new CartGoods(bill);
    const BillImportGoodsData *found = nullptr;
    for (const BillImportGoodsData &g : std::as_const(matched)) {
        if (!code.isEmpty() && g.code.compare(code, Qt::CaseInsensitive) != 0)
            continue;
        if (!name.isEmpty() && g.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        found = &g;
        break;
    }
    const QString comment = cellText(row, Col::Q);
    if (found) {
        line->id = found->id.value_or(0);
        line->name = found->name;
        line->code = found->code;
        line->unitId = found->unitId;
        line->unitName = found->unitName;
        line->unitType = found->unitType;
        line->batchState = found->batchState;
        line->expState = found->expState;
        line->snState = found->snState;
        line->expDays = found->expDays;
        line->defaultSpecId = found->defaultSpecId.value_or(0);
        line->defaultSpecName = found->defaultSpecName;
        auto record = std::make_shared<BillGoodsData>();
        record->id = found->id;
        for (const auto &s : found->specList) {
            BillGoodsDataSpec spec;
            spec.id = s.id;
            spec.name = s.name;
            spec.unitRate = s.unitRate;
            spec.price = 0;
            spec.discount = 1;
            record->spec << spec;
        }
        for (const auto &c : found->colorList) {
            BillGoodsDataColor colour;
            colour.id = c.id;
            colour.name = c.name;
            record->color << colour;
        }
        for (const auto &s : found->sizeList) {
            BillGoodsDataSize size;
            size.id = s.id;
            size.name = s.name;
            record->size << size;
        }
        line->goodsRecord = std::move(record);
    } else {
        line->id = 0;
        line->name = name;
        line->code = code;
        line->newGoods = true;
        line->goodsComment = comment;
    }
    line->unitName = cellText(row, Col::C);
    line->levelId = held ? std::optional<qint64>(bill->tpLevelId()) : std::nullopt;
    line->comment = comment;
    line->expand = side;
    return line;
}

// ---- the SKU of a row -------------------------------------------------------------------

QCoro::Task<GoodsSku *> BillExcelImport::addGoodsSku(QPointer<CartGoods> line, Cells row, qint64 rowNo) {
    const QString a = cellText(row, Col::A), b = cellText(row, Col::B);
    const QString specName = cellText(row, Col::D).isEmpty() ? cellText(row, Col::C) : cellText(row, Col::D);
    if (specName.isEmpty() && line->newGoods) {
        reject(billRowText("excel第%s行，%s %s规格或单位名称为空，无法导入", rowNo, a, b), row);
        co_return nullptr;
    }
    std::optional<BillGoodsDataSpec> spec = line->findAddSpec(specName);
    std::optional<BillGoodsDataColor> colour = line->findAddColor(cellText(row, Col::F));
    std::optional<BillGoodsDataSize> size = line->findAddSize(cellText(row, Col::G));
    if (!spec) {
        reject(billRowText("excel第%s行，%s %s 的规格添加失败，无法导入", rowNo, a, b), row);
        co_return nullptr;
    }

    if (!line->newGoods) {
        if (spec->id.value_or(0) < 0 && line->unitId && *line->unitId != 0) {
            // Texts are made before the await: g++ 12 cannot keep a braced list across it.
            const QString ask = billRowText("excel第%s行\n\n%s %s 的规格 %s 在对应单位【%s】的规格中没有找到，确认添加吗？",
                                            rowNo, a, b, QStringList{specName, line->unitName});
            const bool add = co_await billRowConfirm(ask, true);
            if (!line)
                co_return nullptr;
            if (!add) {
                reject(billRowText("excel第%s行，%s %s 的规格 %s 在对应单位【%s】的规格中没有找到，没有导入", rowNo, a,
                                   b, {specName, line->unitName}),
                       row);
                co_return nullptr;
            }
            const std::optional<Json> added = co_await UnitModel::appendSpec(specName, *line->unitId);
            bool saved = false;
            if (line && added && added->is_object() && added->value("id", Json()).is_number_integer()) {
                const qint64 newId = added->value("id", Json(0)).get<qint64>();
                const QString newName =
                    added->value("name", Json()).is_string() ? QString::fromStdString((*added)["name"].get<std::string>()) : specName;
                const double rate = added->value("unit_rate", Json()).is_number() ? (*added)["unit_rate"].get<double>() : 1.0;
                saved = co_await GoodsInfoModel::appendSku(line ? line->id : 0, newId, newName, rate);
                if (saved && line) {
                    billRecordRenumber(line->goodsRecord->spec, spec->id.value_or(0), newId);
                    spec->id = newId;
                }
            }
            if (!line)
                co_return nullptr;
            if (!saved) {
                reject(billRowText("excel第%s行，%s %s 的单位规格添加失败，没有导入", rowNo, a, b), row);
                co_return nullptr;
            }
        }
        // A colour (type 2) or size (type 1) the goods does not know yet.
        struct Named {
            qint64 typeId;
            int column;
            QString typeName;
        };
        QList<Named> dimensions; // no braced list in a coroutine: g++ 12 cannot copy it into the frame
        dimensions << Named{2, Col::F, ExcelModel::colorTypeName()} << Named{1, Col::G, ExcelModel::sizeTypeName()};
        for (const Named &n : std::as_const(dimensions)) {
            const bool isColour = n.typeId == 2;
            const qint64 tempId = isColour ? (colour ? colour->id.value_or(0) : 0) : (size ? size->id.value_or(0) : 0);
            if (tempId >= 0)
                continue;
            const QString text = cellText(row, n.column);
            const QString ask = billRowText("excel第%s行，%s %s 的【%s】在货品的 %s 中没有找到，确认添加吗？", rowNo, a, b,
                                            QStringList{text, n.typeName});
            const bool add = co_await billRowConfirm(ask, false);
            if (!line)
                co_return nullptr;
            if (!add) {
                reject(billRowText("excel第%s行，%s %s 的 %s 在货品的 %s 中没有找到，没有导入", rowNo, a, b, {text, n.typeName}),
                       row);
                co_return nullptr;
            }
            const std::optional<SkuInfoData> registered = co_await SkuModel::searchAddSkuName(n.typeId, text, line->id);
            if (!line)
                co_return nullptr;
            // The SKU takes the registered id; a failed registration keeps the temporary one,
            // which the bill resolves when it is saved.
            if (registered && registered->id && *registered->id > 0) {
                const qint64 newId = *registered->id;
                if (isColour) {
                    billRecordRenumber(line->goodsRecord->color, tempId, newId);
                    colour->id = newId;
                } else {
                    billRecordRenumber(line->goodsRecord->size, tempId, newId);
                    size->id = newId;
                }
            }
        }
    }

    line->defaultSpecId = spec->id.value_or(0);
    line->defaultSpecName = spec->name;
    if (line->unitName.isEmpty())
        line->unitName = specName;
    if (!cellText(row, Col::K).isEmpty())
        line->dualName = cellText(row, Col::K);

    SkuIdMap idMap{{SkuKey::spec, spec->id.value_or(0)},
                   {SkuKey::size, size ? size->id.value_or(0) : 0},
                   {SkuKey::colour, colour ? colour->id.value_or(0) : 0}};
    const SkuNameMap nameMap{
        {SkuKey::spec, specName}, {SkuKey::size, cellText(row, Col::G)}, {SkuKey::colour, cellText(row, Col::F)}};
    GoodsSku *sku = line->findAddSku(idMap, nameMap);
    if (!sku) {
        reject(billRowText("excel第%s行，%s %s 的规格添加失败，无法导入", rowNo, a, b), row);
        co_return nullptr;
    }

    // An unreadable or non-positive rate would corrupt every base quantity of the line.
    if (cellGiven(row, Col::E)) {
        const std::optional<double> rate = cellNumber(row, Col::E);
        if (!rate || *rate <= 0) {
            reject(billRowText("excel第%s行，%s %s 换算比填写不正确!，无法导入", rowNo, a, b), row);
            co_return nullptr;
        }
        sku->unitRate = *rate;
    }
    sku->stockQty = line->getGoodsSkuStock(idMap);

    const std::optional<double> qty = cellNumber(row, Col::H);
    const bool hasDual = cellGiven(row, Col::J);
    const std::optional<double> dual = hasDual ? cellNumber(row, Col::J) : std::optional<double>(0.0);
    if (!qty || !dual) {
        reject(billRowText("excel第%s行，%s %s 数量填写不正确!，无法导入", rowNo, a, b), row);
        co_return nullptr;
    }
    const std::optional<double> price = cellNumber(row, Col::I);
    if (!price) {
        reject(billRowText("excel第%s行，%s %s 价格填写不正确!，无法导入", rowNo, a, b), row);
        co_return nullptr;
    }
    // Read exactly and cut once to the firm's digits, as every amount of the bill.
    sku->setQty(billmath::qty(billmath::dec(*qty)));
    if (hasDual)
        sku->setDualQty(billmath::qty(billmath::dec(*dual)));
    sku->price = billmath::price(billmath::dec(*price));
    sku->cartPrice = sku->price;
    sku->custom1 = billExcelCustomText(row, Col::R);
    sku->custom2 = billExcelCustomText(row, Col::S);
    sku->custom3 = billExcelCustomText(row, Col::T);
    co_return sku;
}

// ---- batch and serial numbers -----------------------------------------------------------

GoodsBatch *BillExcelImport::addSkuBatch(CartGoods *line, GoodsSku *sku, const Cells &row, qint64 rowNo) {
    const QString code = cellText(row, Col::L);
    const QString dateText = cellText(row, Col::M);
    QString prodDate;
    if (!dateText.isEmpty()) {
        prodDate = timeStrToDate(dateText);
        if (prodDate.isEmpty()) {
            reject(billRowText("excel第%s行，%s %s 生产日期格式不正确，无法导入，请按照excel通用格式录入", rowNo, line->code,
                               line->name),
                   row);
            return nullptr;
        }
    }
    if (!line->newGoods && !line->batchState && !code.isEmpty()) {
        reject(billRowText("excel第%s行，%s %s，没有开启批次管理，批次【%s】录入无效！", rowNo, line->code, line->name, {code}),
               row);
        return nullptr;
    }
    if (!line->newGoods && !line->expState && !prodDate.isEmpty()) {
        reject(billRowText("excel第%s行，%s %s，没有开启保质期管理，生产日期【%s】录入无效！", rowNo, line->code, line->name,
                           {prodDate}),
               row);
        return nullptr;
    }
    if (line->newGoods) {
        if (!code.isEmpty())
            line->batchState = true;
        if (!prodDate.isEmpty())
            line->expState = true;
    }
    line->expDays = strToInt(cellText(row, Col::N));
    GoodsSku::BatchArgs args;
    if (!prodDate.isEmpty())
        args.prodDate = prodDate;
    args.qty = sku->qty();
    return sku->findAddBatch(code, args);
}

bool BillExcelImport::addSnList(CartGoods *line, GoodsSku *sku, const Cells &row, qint64 rowNo) {
    const QString text = cellText(row, Col::O).trimmed();
    if (text.isEmpty())
        return true;
    if (!line->newGoods && !line->snState) {
        reject(billRowText("excel第%s行，%s %s，没有开启序列号管理，序列号【%s】录入无效！", rowNo, line->code, line->name, {text}),
               row);
        return false;
    }
    const bool switchedOn = line->snState;
    sku->updateSnListStr(text);
    line->snState = switchedOn; // the import leaves a new goods' switch as it was
    return true;
}

// ---- warehouse --------------------------------------------------------------------------

QCoro::Task<void> BillExcelImport::addWarehouse(QPointer<CartGoods> line, Cells row, qint64 rowNo) {
    const QString name = cellText(row, Col::P).trimmed();
    const auto useBills = [this, &line] {
        if (!line || !held)
            return;
        line->whseId = bill->warehouse.id;
        line->whseName = bill->warehouse.name;
        line->whseExId = bill->warehouseEx.id;
        line->whseExName = bill->warehouseEx.name;
    };
    const auto useOne = [this, &line](const WhseData &w) {
        if (!line)
            return;
        line->whseId = side ? std::optional<qint64>(0) : w.id;
        line->whseName = side ? QString() : w.name;
        line->whseExId = side ? w.id : std::optional<qint64>(0);
        line->whseExName = side ? w.name : QString();
    };
    if (name.isEmpty()) {
        useBills();
        co_return;
    }
    if (const WhseData *found = billFirmWarehouse(name)) {
        useOne(*found);
        co_return;
    }
    const QString ask = billRowText("excel第%s行，%s %s 的仓库资料【%s】没有找到，确认添加这个新仓库吗？", rowNo, line->code,
                                    line->name, QStringList{name});
    const bool add = co_await billRowConfirm(ask, false);
    std::optional<WhseData> saved;
    if (add && line)
        saved = (co_await WarehouseModel::saveWhseInfo(name)).record;
    if (saved && saved->id) {
        Firm::warehouseList << *saved;
        useOne(*saved);
    } else {
        useBills();
    }
}

// ---- the run ----------------------------------------------------------------------------

QCoro::Task<void> BillExcelImport::importRow(Cells row, qint64 rowNo, ExcelModel::BillLineAdded onLine) {
    const QString a = cellText(row, Col::A), b = cellText(row, Col::B);
    if (a.isEmpty() && b.isEmpty()) {
        reject(ttArgs(QStringLiteral("excel第%s行，货号和名称同时为空，不能导入"), {rowNumberText(rowNo)}), row);
        co_return;
    }
    QPointer<CartGoods> line = addCartGoods(a, b, row);
    // A rejected row leaves no line behind.
    struct Drop {
        QPointer<CartGoods> &line;
        bool keep = false;
        ~Drop() {
            if (!keep && line)
                delete line.data();
        }
    } drop{line};

    const std::optional<GoodsSku *> added = co_await held(addGoodsSku(line, row, rowNo));
    if (!added || !*added || !line)
        co_return;
    GoodsSku *sku = *added;
    GoodsBatch *batch = nullptr;
    if (!cellText(row, Col::L).isEmpty() || !cellText(row, Col::M).isEmpty()) {
        batch = addSkuBatch(line, sku, row, rowNo);
        if (!batch)
            co_return;
    }
    if (!addSnList(line, sku, row, rowNo))
        co_return;
    const qint64 skuId = sku->autoId;
    if (!co_await held(addWarehouse(line, row, rowNo)) || !line)
        co_return;
    bill->cartGoodsList.append(line.data()); // as it is: rows are never merged
    drop.keep = true;

    if (!line->newGoods && cellText(row, Col::I).trimmed().isEmpty()) {
        if (const std::optional<qint64> level = billRepriceLevel(*bill)) {
            // The line is the bill's now: the user may delete it meanwhile.
            if (!co_await held(line->setsPriceType(*level)) || !line)
                co_return;
        }
    }
    line->refreshTotal();
    sku = line->findSkuFromAutoId(skuId);
    if (!sku)
        co_return;
    if (batch && !sku->batchs.isEmpty())
        batch = sku->batchs.last().get();
    if (onLine)
        onLine(line.data(), sku, batch);
}

QCoro::Task<void> BillExcelImport::run(XlsxSheet sheet, ExcelModel::BillLineAdded onLine) {
    const qint64 rowCount = std::min<qint64>(sheet.rowCount, sheet.rows.size());
    const int maximum = int(rowCount) + 50;
    std::optional<QString> error;
    try {
        billImportProgress(tt(QStringLiteral("开始导入...")), 0, maximum);
        billImportProgress(tt(QStringLiteral("正在加载仓库资料...")), 50, maximum);
        Json list = Json::array();
        for (qint64 i = 1; i < rowCount; ++i) {
            const Cells &row = sheet.rows.at(i);
            if (isHeaderRow(row))
                continue;
            const QString whseName = cellText(row, Col::P).trimmed();
            std::optional<qint64> whseId = held ? bill->warehouse.id : std::nullopt;
            if (!whseName.isEmpty())
                if (const WhseData *w = billFirmWarehouse(whseName))
                    whseId = w->id;
            Json item = Json::object();
            item["code"] = cellText(row, Col::A).toUpper().toStdString();
            item["name"] = cellText(row, Col::B).toUpper().toStdString();
            item["whse_id"] = whseId ? Json(*whseId) : Json();
            list.push_back(std::move(item));
        }
        billImportProgress(tt(QStringLiteral("正在检测已有货品信息...")), 50, maximum);
        std::optional<QList<BillImportGoodsData>> found = co_await held(BM::prepareImportGoodsList(std::move(list)));
        if (found)
            matched = std::move(*found);

        for (qint64 i = 1; found && i < rowCount; ++i) {
            const qint64 rowNo = i + 1;
            billImportProgress(ttArgs(QStringLiteral("正在导入第%s行数据..."), {rowNumberText(rowNo - 1)}),
                               int(rowNo - 1 + 50), maximum);
            const Cells row = sheet.rows.at(i);
            if (isHeaderRow(row))
                continue;
            ++counted;
            if (!co_await held(importRow(row, rowNo, onLine)))
                break;
        }
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    DialogHooks::hideProgress();
    if (error) {
        stopped = true;
        TipsRequest tips;
        tips.content = *error;
        co_await DialogHooks::showTips(tips);
    }
}

QString BillExcelImport::summary() const {
    const qint64 failed = failures.size();
    QString text = ttArgs(QStringLiteral("导入完成，一共 %s 行，导入 ┋%s┋ 行，"),
                          {QString::number(counted), QString::number(counted - failed)});
    if (failed > 0)
        text += ttArgs(QStringLiteral("失败 ┋%s┋ 行。"), {QString::number(failed)});
    else
        text += tt(QStringLiteral("全部成功！"));
    return text;
}

// ---- the template, the error list and the upload ----------------------------------------

ExcelModel::Row ExcelModel::billSheetHeader(BillType billType) {
    const bool t19 = billType == BillType::OtherStockIn;
    Row header{tFix(QStringLiteral("货号")), tFix(QStringLiteral("品名"))};
    for (const char *title : {"单位", "规格", "换算比"})
        header << tt(QString::fromUtf8(title));
    header << colorTypeName() << sizeTypeName() << tt(QStringLiteral("数量"))
           << tt(t19 ? QStringLiteral("进货价") : QStringLiteral("单价"));
    for (const char *title : {"副单位数", "副单位名", "批号", "生产日期", "保质期天数", "序列号", "仓库", "备注"})
        header << tt(QString::fromUtf8(title));
    if (t19)
        header << tt(QStringLiteral("零售价")) << tt(QStringLiteral("批发价")) << tt(QStringLiteral("条码"));
    else
        header << tt(QStringLiteral("自定义一")) << tt(QStringLiteral("自定义二")) << tt(QStringLiteral("自定义三"));
    return header;
}

QList<ExcelModel::Row> ExcelModel::billTemplateRows(BillType billType) {
    struct Sample {
        const char *code, *name, *unit, *spec;
        qint64 rate;
        const char *colour, *size;
        qint64 qty, price;
        std::optional<double> dual;
        const char *dualName;
    };
    static const Sample samples[] = {
        {"A001", "商品名称1", "张", "80mm", 1, "", "", 1, 100, std::nullopt, ""},
        {"A001", "商品名称1", "张", "120mm", 1, "", "", 2, 200, std::nullopt, ""},
        {"B002", "示例商品", "件", "件", 1, "红色", "x", 1, 153, std::nullopt, ""},
        {"B002", "示例商品", "件", "件", 1, "红色", "xl", 1, 153, std::nullopt, ""},
        {"B002", "示例商品", "件", "件", 1, "红色", "xxl", 2, 153, std::nullopt, ""},
        {"B002", "示例商品", "件", "件", 1, "黑色", "x", 1, 153, std::nullopt, ""},
        {"C003", "多包装商品", "个", "个", 1, "", "", 1, 10, std::nullopt, ""},
        {"C003", "多包装商品", "个", "件", 12, "", "", 1, 120, std::nullopt, ""},
        {"C004", "主副单位商品", "个", "个", 1, "", "", 1, 120, 5.5, "kg"},
    };
    const auto text = [](const char *s) { return *s ? tt(QString::fromUtf8(s)) : QString(); };
    QList<Row> rows{billSheetHeader(billType)};
    for (const Sample &s : samples) {
        Row row{text(s.code), text(s.name), text(s.unit), text(s.spec), s.rate, text(s.colour), text(s.size), s.qty, s.price};
        row << (s.dual ? QVariant(*s.dual) : QVariant(QString())) << text(s.dualName);
        while (row.size() < kBillSheetColumns)
            row << QString();
        rows << row;
    }
    return rows;
}

QList<ExcelModel::Row> ExcelModel::billErrorRows(BillType billType, const QList<BillImportFailure> &failures) {
    QList<Row> rows{billSheetHeader(billType)};
    for (const BillImportFailure &f : failures) {
        // A number goes back as a number, which the next import reads whatever the firm's
        // notation; a date as the text it showed.
        Row row;
        for (const XlsxCell &cell : f.row)
            row << (cell.number && !cell.date ? QVariant(*cell.number) : QVariant(cell.text));
        rows << row;
    }
    return rows;
}

QCoro::Task<void> ExcelModel::downloadBillExcelGoods(BillType billType) {
    co_await exportExcelFile(tt(QStringLiteral("单据导入商品")), billTemplateRows(billType));
}

QCoro::Task<void> ExcelModel::downloadErrorBillImportGoods(BillType billType, QList<BillImportFailure> failures) {
    co_await exportExcelFile(tt(QStringLiteral("单据未导入明细")), billErrorRows(billType, failures));
}

BillSheetUpload ExcelModel::checkBillSheet(XlsxResult read) {
    BillSheetUpload out;
    QString &tips = out.tips;
    if (const XlsxError *error = std::get_if<XlsxError>(&read)) {
        // The reader's own text; an unreadable sheet or a stopped read lets the user pick again.
        tips = error->message;
        out.closeDialog = !error->sheetUnreadable() && error->kind != XlsxError::Kind::cancelled;
    } else {
        XlsxSheet &sheet = std::get<XlsxSheet>(read);
        const BillExcelImport::Cells first = sheet.rows.isEmpty() ? BillExcelImport::Cells{} : sheet.rows.first();
        if (sheet.width(1) != kBillSheetColumns || !BillExcelImport::isHeaderRow(first) || billColumnsMisplaced(first)) {
            tips = tt(QStringLiteral("上传文件内容有误，请先在左下角下载示例模板并打开，然后填写货品明细后再上传！"));
        } else if (sheet.rowCount > kMaxBillSheetRows) {
            tips = ttArgs(QStringLiteral("每张单最多500行明细，导入明细有%s行，请删除excel行数后分批导入"),
                                  {QString::number(sheet.rowCount)});
        } else {
            out.sheet = std::move(sheet);
            out.closeDialog = true;
        }
    }
    return out;
}

QCoro::Task<BillSheetUpload> ExcelModel::uploadBillSheet(XlsxProgressFn progress, std::function<void()> readEnded) {
    const std::optional<PickedFile> file = co_await pickSpreadsheet();
    if (!file)
        co_return BillSheetUpload{};
    XlsxLimits limits;
    limits.keepRows = XlsxLimits::kImportKeepRows;
    XlsxResult read = co_await XlsxReader::read(file->path, limits, std::move(progress));
    if (readEnded)
        readEnded();
    BillSheetUpload out = checkBillSheet(std::move(read));
    if (!out.tips.isEmpty()) {
        TipsRequest tips;
        tips.content = out.tips;
        co_await DialogHooks::showTips(tips);
    }
    co_return out;
}

QCoro::Task<bool> ExcelModel::importExcelBill(BM *bill, QPointer<QObject> screen, bool side, BillLineAdded onLine) {
    if (!bill || !mayImport() || !billImportDialog)
        co_return false;
    const ScreenWork::Ticket self = bill->work().alive();
    std::optional<XlsxSheet> sheet = co_await self(billImportDialog(bill, screen));
    if (!sheet)
        co_return false;
    BillExcelImport job(bill, side);
    const bool held = co_await self(job.run(std::move(*sheet), std::move(onLine)));
    // After an error the tips said it all: a summary would count an unfinished import as done.
    if (held && screen && !job.stopped) {
        ChoiceRequest summary;
        summary.title = tt(QStringLiteral("单据货品excel导入"));
        summary.content = job.summary();
        for (const BillImportFailure &f : std::as_const(job.failures))
            summary.lines << f.title;
        summary.width = 600;
        summary.markColor = 0xFFFB7135;
        if (!job.failures.isEmpty())
            summary.buttons << tt(QStringLiteral("下载未导入明细"));
        summary.buttons << tt(QStringLiteral("查看单据"));
        showBillImportSummary(summary, bill->typeId, job.failures); // not awaited
    }
    DialogHooks::hideProgress();
    DialogHooks::dismissToasts();
    co_return true;
}

QCoro::Task<void> ExcelModel::showBillImportSummary(ChoiceRequest request, BillType billType,
                                                    QList<BillImportFailure> failures) {
    const bool canDownload = !failures.isEmpty();
    const std::optional<int> pressed = co_await DialogHooks::showChoice(std::move(request));
    if (canDownload && pressed == 0)
        co_await downloadErrorBillImportGoods(billType, std::move(failures));
}
