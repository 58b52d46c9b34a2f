// The goods and partner imports: their templates, and the upload of a filled template, which
// the service reads.
#include "model/sheet/excel_model.h"

#include "model/config/firm.h"
#include "model/goods/price_level_model.h"
#include "network/dio_utils.h"
#include "platform/file_services.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <QFileInfo>

using Json = nlohmann::ordered_json;

namespace {

const QString kNoteColor = QStringLiteral("FF1094E2");


ExcelCellStyle noteStyle() {
    ExcelCellStyle s;
    s.fontColor = kNoteColor;
    return s;
}

struct GoodsSample {
    const char *code, *name, *klass, *unit, *spec;
    qint64 rate;
    const char *color, *size, *barcode;
    double base;
};

} // namespace

QCoro::Task<std::optional<PickedFile>> ExcelModel::pickSpreadsheet() {
    auto *picker = platform<FilePickerService>();
    if (!picker || !picker->available())
        co_return std::nullopt;
    const QList<PickedFile> files = co_await picker->pickFiles(PickType::spreadsheet, false);
    if (files.isEmpty() || files.first().path.isEmpty())
        co_return std::nullopt;
    PickedFile file = files.first();
    const QFileInfo info(file.path);
    if (info.exists())
        file.size = info.size();
    if (file.name.isEmpty())
        file.name = info.fileName();
    co_return file;
}

namespace {

// Sends the file; the answer when the service took it, an error dialog (headed by
// failedTitle) when it refused, nothing after a transport failure (the client's own toast).
QCoro::Task<std::optional<ExcelImportAnswer>> sendImport(PickedFile file, QString path, Json query,
                                                         QString failedTitle) {
    MultipartForm form;
    form.addFile(QStringLiteral("file"), file.path, file.name);
    std::optional<ExcelImportAnswer> answer;
    std::optional<QString> refused;
    // Named first: g++ 12 destroys a lambda built inside a co_await expression twice.
    UploadErrorCallback onErr = [&refused](std::optional<qint64>, std::optional<QString> message) {
        refused = message.value_or(QString());
    };
    UploadSuccessCallback<Json> onSuccess = [&answer](const Json &data, std::optional<QString> message,
                                                      std::optional<qint64> code) {
        ExcelImportAnswer a;
        a.code = code.value_or(0);
        a.message = message.value_or(QString());
        if (data.is_object()) {
            if (auto it = data.find("data"); it != data.end() && it->is_string())
                a.data = QString::fromStdString(it->get<std::string>());
        }
        answer = a;
    };
    co_await DioUtils::uploadFile<Json>(std::move(form), std::move(onErr), std::move(onSuccess), path, std::move(query));
    if (refused) {
        DialogHooks::hideProgress();
        TipsRequest tips;
        tips.content = failedTitle + QLatin1Char('\n') + *refused;
        co_await DialogHooks::showTips(tips);
    }
    co_return answer;
}

} // namespace

QString ExcelModel::colorTypeName() {
    return Firm::config && Firm::config->colorTypeName ? *Firm::config->colorTypeName : tt(QStringLiteral("颜色"));
}
QString ExcelModel::sizeTypeName() {
    return Firm::config && Firm::config->sizeTypeName ? *Firm::config->sizeTypeName : tt(QStringLiteral("尺码"));
}

bool ExcelModel::mayImport() {
    if (Firm::data.excelImport)
        return true;
    Toast::show(tt(QStringLiteral("你没有excel导入权限")));
    return false;
}

// ---- goods ----------------------------------------------------------------------------------

QList<ExcelModel::Row> ExcelModel::goodsTemplateRows() {
    QList<Row> rows;
    rows << Row{tFix(QStringLiteral("货品导入模板"))};
    rows << Row{tt(QStringLiteral("说明")) + QStringLiteral("：")};
    rows << Row{tt(QStringLiteral("1、模板中1-10行数据不能删除，列不能删除，调整位置，11-19行会存在几个示例货品，你可以在这个基础上参照修改，或删除后，按示例添加您的货品"))};
    rows << Row{tt(QStringLiteral("2、编号或名称至少要填写一项，不能都为空，单位和规格至少填一项，其他列可以选填，导入时如果系统中已经存在同名的（编号+名称）货品，则跳过，不会导入"))};
    rows << Row{tt(QStringLiteral("3、货品所属分类如果存在多级分类（最多三级），按照\\进行间隔，导入时会判断系统中是否已经存在同名的记录，存在则使用，不存在则新增"))};
    rows << Row{ttArgs(QStringLiteral("4、普通单位输入单位及规格名即可，如果一个货品存在多规格或者 %s %s 等，则复制多行货品，输入不同规格名及价格等，如果规格存在固定换算比则输入相对第一个规格的换算倍数，默认输入1，如果是特殊双单位则主单位输入1，副单位输入0，具体参考下列示例商品。"),
                       {colorTypeName(), sizeTypeName()})};
    rows << Row{tt(QStringLiteral("5、零售价、批发价等列是根据系统中报价类型自动生成，第1列必须是进货价或成本价，第2列为零售价等，后面其他列为批发价等，列名和列数必须和软件里面的【销售->报价类型】一一对应"))};
    rows << Row{tt(QStringLiteral("6、辅助属性列可输入品牌、产地、等辅助属性内容，但列名和列数必须和软件里面的【货品->辅助属性类型】一一对应，最后几列批次输入1代表启用批次，不输入则为不启用，其他类似。"))};
    rows << Row{tt(QStringLiteral("7、最后几列可以输入货品对应仓库的期初库存"))};

    Row header{tFix(QStringLiteral("编号")), tFix(QStringLiteral("品名")), tFix(QStringLiteral("所属分类")),
               tFix(QStringLiteral("基本单位")), tFix(QStringLiteral("规格")), tFix(QStringLiteral("换算比")),
               colorTypeName(), sizeTypeName(), tt(QStringLiteral("条码")), tFix(QStringLiteral("备注")),
               tFix(QStringLiteral("说明"))};
    for (const PriceLevelData &level : Firm::priceLevelList)
        header << level.name.value_or(QString());
    for (const AttrTypeData &type : Firm::attrTypeList)
        header << type.name.value_or(QString());
    for (const char *title : {"批次(1=开启)", "保质期(1=开启)", "保质期天数", "提前预警天数", "序列号(1=开启)", "库存上限", "库存下限"})
        header << tt(QString::fromUtf8(title));
    for (const WhseData &whse : Firm::warehouseList)
        header << whse.name;
    rows << header;

    static const GoodsSample samples[] = {
        {"1001", "多功能切菜器", "生活用品\\餐饮用具\\小工具", "个", "个", 1, "", "", "690000001", 200},
        {"1002", "学生考试文具套装", "文具\\书写工具", "套", "4件套", 1, "", "", "690000002", 100},
        {"1002", "学生考试文具套装", "文具\\书写工具", "套", "6件套", 1, "", "", "", 180},
        {"1002", "学生考试文具套装", "文具\\书写工具", "套", "12件套", 1, "", "", "", 200},
        {"1003", "酸菜牛肉面", "副食\\方便面", "袋", "袋", 1, "", "", "690000003", 10},
        {"1003", "酸菜牛肉面", "副食\\方便面", "袋", "箱", 24, "", "", "", 240},
        {"1004", "法式复古连衣裙", "女装\\裙装\\连衣裙", "件", "件", 1, "白色", "S", "690000004", 500},
        {"1004", "法式复古连衣裙", "女装\\裙装\\连衣裙", "件", "件", 1, "白色", "X", "", 500},
        {"1004", "法式复古连衣裙", "女装\\裙装\\连衣裙", "件", "件", 1, "红色", "S", "", 500},
        {"1005", "主副单位商品示例", "建材", "米，kg", "米", 1, "", "", "690000005", 38},
    };
    const auto text = [](const char *t) { return *t ? tt(QString::fromUtf8(t)) : QString(); };
    for (const GoodsSample &s : samples) {
        Row row{QString::fromUtf8(s.code), text(s.name), text(s.klass), text(s.unit), text(s.spec), s.rate,
                text(s.color), QString::fromUtf8(s.size), QString::fromUtf8(s.barcode), QString(), QString()};
        for (const qint64 price : getPriceCols(s.base))
            row << price;
        rows << row;
    }
    return rows;
}

QHash<int, ExcelCellStyle> ExcelModel::goodsTemplateStyles() {
    QHash<int, ExcelCellStyle> styles;
    ExcelCellStyle title;
    title.bold = true;
    title.fontSize = 12;
    styles.insert(0, title);
    for (int i = 1; i <= 8; ++i)
        styles.insert(i, noteStyle());
    ExcelCellStyle bold;
    bold.bold = true;
    styles.insert(9, bold);
    return styles;
}

QCoro::Task<void> ExcelModel::downloadExcelGoods() {
    co_await exportExcelFile(tt(QStringLiteral("货品导入模板")), goodsTemplateRows(), goodsTemplateStyles());
}

QCoro::Task<std::optional<ExcelImportAnswer>> ExcelModel::uploadExcelGoods() {
    if (!ExcelModel::mayImport())
        co_return std::nullopt;
    const std::optional<PickedFile> file = co_await ExcelModel::pickSpreadsheet();
    if (!file)
        co_return std::nullopt;
    const qint64 size = file->size;
    if (size <= 0) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("文件为空，无法导入"));
        co_await DialogHooks::showTips(tips);
        co_return std::nullopt;
    }
    if (size > kMaxGoodsUploadBytes) {
        TipsRequest tips;
        tips.content = ttArgs(QStringLiteral("excel文件大小不能超过 %s KB，请调整后重新导入"),
                              {toIntStr(double(kMaxGoodsUploadBytes / 1000))});
        co_await DialogHooks::showTips(tips);
        co_return std::nullopt;
    }
    if (size >= kAskGoodsUploadBytes) {
        ConfirmRequest ask;
        ask.content = ttArgs(QStringLiteral("上传商品大约需要%s~%s分钟，确认继续吗？"),
                             {QString::number(size / 120000), QString::number(size / 80000)});
        const bool go = co_await DialogHooks::showConfirm(ask);
        if (!go)
            co_return std::nullopt;
    }
    DialogHooks::showProgress(tt(QStringLiteral("正在导入数据，请稍后...")));
    Json query = Json::object();
    if (Firm::data.ownerId)
        query["owner_id"] = *Firm::data.ownerId;
    query["test_import"] = true;
    std::optional<ExcelImportAnswer> answer =
        co_await sendImport(*file, QStringLiteral("other/upload/goods_excel"), std::move(query), tt(QStringLiteral("货品导入失败！")));
    // The notice goes on every path: refused, answered, or no answer at all.
    DialogHooks::hideProgress();
    if (answer)
        co_await PriceLevelModel::loadPriceLevel();
    co_return answer;
}

// ---- partners -------------------------------------------------------------------------------

QString ExcelModel::tpUploadPath(const QString &title) {
    return isCustomerKind(title) ? QStringLiteral("other/upload/customer_excel") : QStringLiteral("other/upload/supplier_excel");
}

QList<ExcelModel::Row> ExcelModel::tpTemplateRows(const QString &title) {
    const bool customer = isCustomerKind(title);
    const QString kind = tt(title);
    QList<Row> rows;
    rows << Row{title + QLatin1Char(' ') + tt(QStringLiteral("导入模板"))};
    rows << Row{tt(QStringLiteral("说明"))};
    rows << Row{ttArgs(QStringLiteral("1、模板中的数据列不能删除，不能调整位置，模板中会存在几个示例 %s，你可以删除，或在这个基础上参照修改或追加更多"), {kind})};
    rows << Row{tt(QStringLiteral("2、名称要填，不能为空，其他列可以选填，重复的名称则跳过，不会导入"))};
    rows << Row{customer ? tt(QStringLiteral("3、报价类型主要用于给客户分类，设置不同报价类型，例如零售，批发，老客，新客，1级批发商，2级批发商等，输入名称即可"))
                         : tt(QStringLiteral("3、期初应付指当前你欠供货商的钱"))};
    rows << Row{QString()};
    if (customer) {
        rows << Row{tFix(QStringLiteral("名称(必填)")), tFix(QStringLiteral("电话")), tt(QStringLiteral("期初欠款")),
                    tt(QStringLiteral("报价类型")), tt(QStringLiteral("享受折扣")), tt(QStringLiteral("收货地址")),
                    tt(QStringLiteral("联系人")), tt(QStringLiteral("备注")), tt(QStringLiteral("电子邮箱"))};
        rows << Row{tt(QStringLiteral("某零售客户")), QStringLiteral("13888888888"), qint64(0), tt(QStringLiteral("零售价")),
                    QString(), tt(QStringLiteral("四川成都人民南路")), tt(QStringLiteral("张三")), QString(), QString()};
        rows << Row{tt(QStringLiteral("某分销商")), QStringLiteral("13888888881"), qint64(0), tt(QStringLiteral("批发价")),
                    QString(), QString(), QString(), QString(), QString()};
    } else {
        rows << Row{tFix(QStringLiteral("名称(必填)")), tFix(QStringLiteral("电话")), tt(QStringLiteral("期初应付")),
                    tt(QStringLiteral("备注")), tt(QStringLiteral("电子邮箱"))};
        rows << Row{tt(QStringLiteral("成都供货商")), QStringLiteral("13888888888"), qint64(0), QString(), QString()};
    }
    return rows;
}

QHash<int, ExcelCellStyle> ExcelModel::tpTemplateStyles() {
    QHash<int, ExcelCellStyle> styles;
    ExcelCellStyle title;
    title.bold = true;
    title.fontSize = 12;
    styles.insert(0, title);
    for (int i = 1; i <= 5; ++i)
        styles.insert(i, noteStyle());
    ExcelCellStyle bold;
    bold.bold = true;
    styles.insert(6, bold);
    return styles;
}

QCoro::Task<void> ExcelModel::shareExcelTp(QString title) {
    co_await exportExcelFile(tt(title) + QLatin1Char(' ') + tt(QStringLiteral("导入模板")), tpTemplateRows(title),
                             tpTemplateStyles());
}

QCoro::Task<std::optional<ExcelImportAnswer>> ExcelModel::uploadExcelTp(QString title) {
    if (!ExcelModel::mayImport())
        co_return std::nullopt;
    const std::optional<PickedFile> file = co_await ExcelModel::pickSpreadsheet();
    // The loading panel shows also after a cancelled pick, and goes on every path.
    Toast::show(tt(QStringLiteral("正在导入数据，请稍后")), 1000 * 1000);
    std::optional<ExcelImportAnswer> answer;
    if (file)
        answer = co_await sendImport(*file, tpUploadPath(title), Json::object(), tt(title) + tt(QStringLiteral("导入失败！")));
    Toast::dismissAll();
    co_return answer;
}

// ---- the workbook of the rows not imported ------------------------------------------------

QCoro::Task<bool> ExcelModel::saveNotImported(QString base64, QString name) {
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Only a whole archive is offered: a broken text would give a workbook that does not open.
    // An archive starts with an entry and ends with its directory's end record.
    const auto wholeArchive = [](const QByteArray &b) {
        const qsizetype end = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
        return b.startsWith("PK\x03\x04") && end >= 0 && end + 22 <= b.size();
    };
    if (!decoded || !wholeArchive(decoded.decoded) || base64.trimmed().toLatin1() != base64.trimmed().toUtf8()) {
        Toast::show(ttArgs(QStringLiteral("excel导出失败: %s"), {tt(QStringLiteral("返回的文件内容无法解码"))}));
        co_return false;
    }
    co_await ImageUtils::shareFileOrText(decoded.decoded, name + randomNumStr(), QString::fromLatin1(kXlsxMime));
    co_return true;
}
