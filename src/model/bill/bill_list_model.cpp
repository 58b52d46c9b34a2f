#include "model/bill/bill_list_model.h"

#include "entity/bill/bill_type.h"
#include "json/json_value.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/id_text.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/loading_provider.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "util/url_encrypt_utils.h"

#include <QPointer>
#include <QStringList>

namespace {
using BillListJson = nlohmann::ordered_json;

const QString kBillListQueryKey = QStringLiteral("billListQuery");

BillListJson billListSortEntry(const char *title, const char *tips, const char *key, bool group) {
    BillListJson entry = BillListJson::object();
    entry["title"] = tt(QString::fromUtf8(title)).toStdString();
    entry["tips"] = tt(QString::fromUtf8(tips)).toStdString();
    entry["key"] = key;
    entry["group"] = group;
    return entry;
}

QList<BillListJson> billListSortMenu() {
    return {billListSortEntry("排序", "", "", false),
            billListSortEntry("创建时间", "按创建时间先后排序", "id", false),
            billListSortEntry("下单时间", "按下单时间先后排序", "account_time", false),
            billListSortEntry("销售数量", "按单据货品总数量排序", "qty", false),
            billListSortEntry("销售金额", "按单据应收总额排序", "total", false),
            billListSortEntry("单据欠款", "按单据应收总额-已收金额排序", "debt", false),
            billListSortEntry("分组", "", "", false),
            billListSortEntry("单据日期", "按单据业务日期先后分组排序", "bill_date", true),
            billListSortEntry("客户/供应商", "按名称分组排序", "tp", true),
            billListSortEntry("业务员", "按单据业务员名称分组排序", "owner", true),
            billListSortEntry("仓库", "按销售仓库分组排序", "whse", true),
            billListSortEntry("下单时间", "按单据发货时间分组排序", "account_time", true)};
}

QString billListEntryKey(const BillListJson &entry) {
    const auto it = entry.find("key");
    return it != entry.end() && it->is_string() ? jsonQString(it->get<std::string>()) : QString();
}

// The service's words inside a marked text: its own marks are dropped so it cannot make
// anything stand out.
QString billListUnmarked(QString text) { return text.remove(QStringLiteral("┋")); }

// A message whose spans between two "┋" are bold, with one button.
QCoro::Task<void> billListMarkedTips(QString title, QString content) {
    ChoiceRequest request;
    request.title = std::move(title);
    request.content = std::move(content);
    request.buttons = QStringList{tt(QStringLiteral("确定"))};
    request.dismissible = true;
    co_await DialogHooks::showChoice(request);
}

QCoro::Task<void> billListTips(QString title, QString content) {
    TipsRequest tips;
    tips.content = std::move(content);
    tips.title = std::move(title);
    co_await DialogHooks::showTips(tips);
}

// Closes the progress indicator when the action ends, however it ends.
struct BillListProgressGuard {
    bool open = true;
    void close() {
        if (open)
            DialogHooks::hideProgress();
        open = false;
    }
    ~BillListProgressGuard() { close(); }
};

// The body of a batch action: the target, the ticked ids and whether all bills are meant.
BillListJson billListBatchBody(const char *targetKey, qint64 target, const QList<qint64> &ids, bool all) {
    BillListJson body = BillListJson::object();
    body[targetKey] = target;
    body["id_list"] = BillListJson::array();
    for (qint64 id : ids)
        body["id_list"].push_back(id);
    body["select_all"] = all;
    return body;
}

// A batch action's answer: its data object on success, the service's message on failure;
// neither when the request was dropped after a refused sign-in.
struct BillListBatchAnswer {
    std::optional<BillListJson> done;
    std::optional<QString> failure;
};

QCoro::Task<BillListBatchAnswer> billListBatchPost(QString path, BillListJson query, BillListJson body) {
    DialogHooks::showProgressBar({tt(QStringLiteral("正在批量处理数据...")), 0, 1});
    BillListProgressGuard progress;
    BillListBatchAnswer out;
    SuccessCallback<BillListJson> onSuccess = [&out](const BillListJson &answer, std::optional<qint64>) {
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        out.done = data != answer.end() && data->is_object() ? *data : BillListJson::object();
    };
    ErrorCallback<BillListJson> onErr = [&out](std::optional<qint64>, std::optional<QString> message,
                                               const std::optional<BillListJson> &) {
        out.failure = message.value_or(QString());
    };
    co_await DioUtils::requestNetwork<BillListJson>(Method::POST, std::move(path), std::move(query), std::move(body),
                                                    onSuccess, onErr, false);
    co_return out;
}

QString billListTypeText(qint64 typeId, bool className) {
    const BillConfigData *config = Firm::billConfigList.find(typeId);
    if (!config)
        return QString();
    return (className ? config->className : config->typeName).value_or(QString());
}

std::optional<qint64> billListNumber(const BillListJson &map, const char *key) {
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float())
        return qint64(it->get<double>());
    return std::nullopt;
}
} // namespace

BillListModel::BillListModel(QObject *parent)
    : QObject(parent), loadingProvider(new LoadingProvider(this)),
      drawerData(std::make_shared<BillListDrawerData>()), sortList(billListSortMenu()) {
    const std::optional<Json> stored = SpUtil::getObject(kBillListQueryKey);
    if (!stored || !stored->is_object())
        return;
    // Each key is taken only when it reads; a stored index outside the menu is not taken.
    if (const auto index = jsonInt(*stored, "sort_index"); index && *index >= 0 && *index < sortList.size())
        sortIndex = int(*index);
    if (const auto asc = stored->find("sort_asc"); asc != stored->end() && asc->is_boolean())
        sortAsc = asc->get<bool>();
    if (const auto key = stored->find("sort_key"); key != stored->end() && key->is_string())
        sortKey = jsonQString(key->get<std::string>());
    if (const auto key = stored->find("group_key"); key != stored->end() && key->is_string())
        groupKey = jsonQString(key->get<std::string>());
}

BillListModel::~BillListModel() = default;

void BillListModel::_buildBillListParams(const ListParams &params) {
    queryParams = Json::object();
    if (params.page)
        queryParams["page"] = *params.page;
    if (params.pageSize)
        queryParams["page_size"] = *params.pageSize;
    if (params.searchText)
        q = *params.searchText;
    if (!q.isEmpty())
        queryParams["q"] = q.toStdString();
    if (params.status)
        queryParams["status"] = *params.status;
    if (params.source)
        queryParams["source"] = *params.source;
    if (params.settle)
        queryParams["settle"] = *params.settle;
    if (!groupKey.isEmpty())
        queryParams["group_key"] = groupKey.toStdString();

    BillListDrawerData &f = *drawerData;
    if (f.status < 3)
        queryParams["status"] = f.status;
    if (f.settle < 3)
        queryParams["settle"] = f.settle;
    if (f.source < 2)
        queryParams["source"] = f.source + 1;

    if (params.typeIdList) {
        f.typeIdList.clear();
        for (qint64 id : *params.typeIdList)
            f.typeIdList.append(id);
    }
    if (f.typeIdList.isEmpty() || !f.typeIdList.first()) {
        title = tt(QStringLiteral("单据中心"));
    } else {
        QList<qint64> ids;
        for (const auto &id : std::as_const(f.typeIdList))
            if (id)
                ids << *id;
        queryParams["type_id_list"] = joinedIds(ids).toStdString();
        title = billListTypeText(*f.typeIdList.first(), f.typeIdList.size() > 1);
    }

    const auto text = [this](const char *key, const QString &value) {
        if (!value.isEmpty())
            queryParams[key] = value.toStdString();
    };
    const auto time = [this](const char *key, const std::optional<QDateTime> &value) {
        if (value && value->isValid())
            queryParams[key] = queryDateTime(*value).toStdString();
    };
    const auto id = [this](const char *key, const std::optional<qint64> &value) {
        if (value)
            queryParams[key] = *value;
    };
    text("min_qty", f.minQty);
    text("max_qty", f.maxQty);
    text("min_total", f.minTotal);
    text("max_total", f.maxTotal);
    time("min_date", f.startTime);
    time("max_date", f.endTime);
    time("min_create_time", f.createStart);
    time("max_create_time", f.createEnd);
    time("min_account_time", f.sendStart);
    time("max_account_time", f.sendEnd);
    if (!f.goodsList.isEmpty()) {
        QList<qint64> ids;
        for (const GoodsListData &g : std::as_const(f.goodsList))
            if (g.id)
                ids << *g.id;
        queryParams["goods_id_list"] = joinedIds(ids).toStdString();
    }
    if (!f.tpList.isEmpty()) {
        QList<qint64> ids;
        for (const TpData &tp : std::as_const(f.tpList))
            if (tp.id)
                ids << *tp.id;
        queryParams["tp_id_list"] = joinedIds(ids).toStdString();
    }
    id("whse_id", f.warehouse ? f.warehouse->id : std::nullopt);
    id("whse_ex_id", f.toWarehouse ? f.toWarehouse->id : std::nullopt);
    id("shop_id", f.shop ? f.shop->id : std::nullopt);
    id("owner_id", f.owner ? f.owner->id : std::nullopt);
    id("goods_class_id", f.goodsClass ? f.goodsClass->id : std::nullopt);
    text("comment", f.comment);
    text("delivery_name", f.deliveryName);
    text("goods_comment", f.goodsComment);
    text("sn_code", f.snCode);
    text("batch_code", f.batchCode);
    text("custom_str", f.customText);

    if (!Firm::data.admin && !Firm::data.viewOtherBill.value_or(false))
        queryParams["view_other_bill"] = 0;
    id("id", params.billId);

    if (f.attrDict.is_object() && !f.attrDict.empty())
        queryParams["attr_dict"] = f.attrDict.dump();
    if (!f.labelIdList.isEmpty())
        queryParams["label_id_list"] = joinedIds(f.labelIdList).toStdString();
    id("invoice", f.invoice);
    id("spec_id", f.specId);
    id("placer_id", f.placer ? f.placer->id : std::nullopt);
    id("sender_id", f.sender ? f.sender->id : std::nullopt);
    text("address_name", f.addressName);
    text("address_tel", f.addressTel);
}

QCoro::Task<QList<BillListData>> BillListModel::loadBillListPage(int pageNo, int rows, PageArgs args) {
    const ScreenWork::Ticket self = m_work.alive();
    isLoading = true;
    loadingProvider->notify();
    _buildBillListParams({.billId = args.billId,
                          .settle = args.settle,
                          .source = args.source,
                          .status = args.status,
                          .typeIdList = args.typeIdList,
                          .page = pageNo,
                          .pageSize = rows});
    if (!args.gridSortField || !args.gridSortAsc) {
        if (!sortKey.isEmpty())
            queryParams[sortAsc ? "asc" : "desc"] = sortKey.toStdString();
    } else {
        queryParams[*args.gridSortAsc ? "asc" : "desc"] = args.gridSortField->toStdString();
    }
    const Json query = queryParams;
    QList<BillListData> result;
    SuccessCallback<BillListEntity> onSuccess = [&result](const BillListEntity &answer, std::optional<qint64>) {
        if (answer.data)
            result = *answer.data;
    };
    struct LoadingFlag {
        ScreenWork::Ticket owner;
        BillListModel *model;
        ~LoadingFlag() {
            if (owner) {
                model->isLoading = false;
                model->loadingProvider->notify();
            }
        }
    } flag{self, this};
    co_await DioUtils::requestNetwork<BillListEntity>(Method::GET, QStringLiteral("bill/list"), query, std::nullopt,
                                                      onSuccess);
    co_return result;
}

QCoro::Task<void> BillListModel::loadBillList(bool refresh, ListArgs args) {
    if (isLoading || (noMore && !refresh))
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    if (refresh) {
        billList.clear();
        page = 1;
        noMore = false;
    }
    const bool validIndex = sortIndex >= 0 && sortIndex < sortList.size();
    PageArgs pageArgs{.typeIdList = args.typeIdList,
                      .status = args.status,
                      .source = args.source,
                      .settle = args.settle,
                      .gridSortField = validIndex ? billListEntryKey(sortList.at(sortIndex)) : sortKey,
                      .gridSortAsc = sortAsc};
    const std::optional<QList<BillListData>> rows = co_await self(loadBillListPage(page, kListPageSize, pageArgs));
    if (!rows || rows->isEmpty())
        co_return;
    billList.append(*rows);
    ++page;
    if (rows->size() < kListPageSize)
        noMore = true;
    if (multiSelect && selectAll) {
        for (BillListData &row : billList)
            row.isSelected = true;
    } else {
        selectCount = int(std::count_if(billList.cbegin(), billList.cend(),
                                        [](const BillListData &r) { return r.isSelected.value_or(false); }));
    }
    Q_EMIT changed();
}

QCoro::Task<BillListModel::Json> BillListModel::loadBillListPageSum(std::optional<qint64> settle,
                                                                    std::optional<qint64> source,
                                                                    std::optional<qint64> status) {
    _buildBillListParams({.settle = settle, .source = source, .status = status});
    SuccessCallback<Json> onSuccess = [](const Json &, std::optional<qint64>) {};
    const std::optional<Json> answer =
        co_await DioUtils::requestData<Json>(Method::GET, QStringLiteral("bill/list/sum"), onSuccess, queryParams);
    if (!answer || !answer->is_object())
        co_return Json::object();
    const auto data = answer->find("data");
    co_return data != answer->end() && data->is_object() ? *data : Json::object();
}

void BillListModel::setSelect(std::optional<int> index, std::optional<bool> select) {
    if (!index) {
        const bool on = select.value_or(!selectAll);
        selectAll = on;
        for (BillListData &row : billList)
            row.isSelected = on;
        selectCount = on ? int(billList.size()) : 0;
    } else {
        if (*index < 0 || *index >= billList.size())
            return;
        selectAll = false;
        BillListData &row = billList[*index];
        row.isSelected = select.value_or(!row.isSelected.value_or(false));
        selectCount = int(std::count_if(billList.cbegin(), billList.cend(),
                                        [](const BillListData &r) { return r.isSelected.value_or(false); }));
    }
    Q_EMIT changed();
}

void BillListModel::setSortType(int index) {
    if (index < 0 || index >= sortList.size())
        return;
    sortAsc = index == sortIndex ? !sortAsc : false;
    sortIndex = index;
    const Json &entry = sortList.at(index);
    const QString key = billListEntryKey(entry);
    if (entry.value("group", false)) {
        groupKey = key;
        sortKey = key;
    } else {
        sortKey = key;
        groupKey.clear();
    }
    Json stored = Json::object();
    stored["sort_index"] = sortIndex;
    stored["sort_asc"] = sortAsc;
    stored["sort_key"] = sortKey.toStdString();
    stored["group_key"] = groupKey.toStdString();
    SpUtil::putObject(kBillListQueryKey, stored);
    Q_EMIT changed();
}

QList<qint64> BillListModel::selectedIds() const {
    QList<qint64> ids;
    for (const BillListData &row : billList)
        if (row.isSelected.value_or(false) && row.id)
            ids << *row.id;
    return ids;
}

void BillListModel::endSelection() {
    selectCount = 0;
    multiSelect = false;
    selectAll = false;
    Q_EMIT changed();
}

QCoro::Task<QList<qint64>> BillListModel::batchProcessBill(qint64 target) {
    QList<qint64> ids;
    for (const BillListData &row : std::as_const(billList)) {
        if (!row.isSelected.value_or(false) || !row.id)
            continue;
        const qint64 status = row.status.value_or(0);
        const BillType type = row.typeId.value_or(BillType::Opening);
        if (target == 1 && status == 0)
            ids << *row.id;
        else if (target == 2 && status < 2 && billTypeIn(type, {BillType::Sale, BillType::SaleReturn}))
            ids << *row.id;
    }
    if (ids.isEmpty()) {
        const QString text = target == 2 ? tt(QStringLiteral("┋提示┋\n\n你选择的单据都无需发货处理。\n"))
                                         : tt(QStringLiteral("┋提示┋\n\n你选择的单据都已下单！不能重复处理。\n"));
        co_await billListMarkedTips(QString(), text);
        co_return {};
    }
    const ScreenWork::Ticket self = m_work.alive();
    const QString path = QStringLiteral("bill/batch_process");
    Json body = billListBatchBody("dst_status", target, ids, selectAll);
    const BillListBatchAnswer answer = co_await billListBatchPost(path, queryParams, std::move(body));
    const std::optional<Json> &done = answer.done;
    const std::optional<QString> &failure = answer.failure;
    if (done) {
        const QStringList processed{QString::number(billListNumber(*done, "process_count").value_or(0))};
        QString text = ttArgs(QStringLiteral("批量处理完成！其中\n下单完成 %s 张"), processed);
        if (const qint64 sent = billListNumber(*done, "send_count").value_or(0); sent > 0)
            text += QStringLiteral("\n") + ttArgs(QStringLiteral("发货完成 %s 张"), {QString::number(sent)});
        if (co_await self(billListTips(tt(QStringLiteral("提示")), text)))
            endSelection();
        co_return ids;
    }
    if (failure) {
        const QStringList args{billListUnmarked(*failure)};
        co_await billListMarkedTips(tt(QStringLiteral("提示")),
                                    ttArgs(QStringLiteral("批量处理失败!，\n\n┋%s┋\n\n请打开单据进行下单处理..."), args));
    }
    // A failure, or a request dropped after a refused sign-in: nothing was processed.
    co_return {};
}

QCoro::Task<void> BillListModel::batchMergeBill(QList<qint64> ids, qint64 targetType, bool oneBill) {
    const ScreenWork::Ticket self = m_work.alive();
    const QString path = QStringLiteral("bill/batch_merge");
    const bool all = !oneBill && selectAll;
    Json body = billListBatchBody("dst_type_id", targetType, ids, all);
    const BillListBatchAnswer answer = co_await billListBatchPost(path, queryParams, std::move(body));
    const std::optional<Json> &done = answer.done;
    const std::optional<QString> &failure = answer.failure;
    if (done) {
        const auto type = billListNumber(*done, "type_id");
        const QStringList args{type ? billListTypeText(*type, false) : QString(), jsonString(*done, "code")};
        if (co_await self(
                billListTips(tt(QStringLiteral("合并转换成功！")), ttArgs(QStringLiteral("生成%s，编号：%s"), args))))
            endSelection();
    } else if (failure) {
        co_await billListTips(tt(QStringLiteral("提示")), *failure);
    }
}

QCoro::Task<QList<BatchPrintBillData>> BillListModel::getBatchPrintBill(int printPage) {
    queryParams["prt_page"] = printPage;
    queryParams["prt_page_size"] = kPrintPageSize;
    Json body = Json::object();
    body["id_list"] = Json::array();
    for (qint64 id : selectedIds())
        body["id_list"].push_back(id);
    body["select_all"] = selectAll;
    QList<BatchPrintBillData> result;
    SuccessCallback<BatchPrintBillEntity> onSuccess = [&result](const BatchPrintBillEntity &answer,
                                                                std::optional<qint64>) { result = answer.data; };
    co_await DioUtils::requestNetwork<BatchPrintBillEntity>(Method::POST, QStringLiteral("bill/batch_print"), queryParams,
                                                            body, onSuccess);
    co_return result;
}

QCoro::Task<bool> BillListModel::deleteBill(qint64 billId) {
    if (!Firm::data.deleteBill.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限删除单据")));
        co_return false;
    }
    Json body = Json::object();
    body["id"] = billId;
    const QString path = QStringLiteral("bill/info");
    const bool deleted = co_await servicecall::done(Method::DELETE, path, std::nullopt, body);
    if (deleted)
        Toast::show(tt(QStringLiteral("单据删除成功！")));
    co_return deleted;
}

QString BillListModel::shareBillPath(qint64 billId, std::optional<qint64> tpId) {
    QString path = QStringLiteral("pages/home/index?firmId=%1&server=%2&ownerId=%3&billId=%4")
                       .arg(Firm::data.firmId.value_or(0))
                       .arg(ServerArea::currArea().key)
                       .arg(Firm::data.ownerId.value_or(0))
                       .arg(billId);
    if (tpId)
        path += QStringLiteral("&tpId=") + QString::number(*tpId);
    return path;
}

QCoro::Task<void> BillListModel::shareBill(qint64 billId, std::optional<qint64> tpId, QString typeName) {
    if (billId == 0) {
        Toast::show(tt(QStringLiteral("单据还未生成，无法分享！")));
        co_return;
    }
    if (!shareChooser)
        co_return;
    // Everything the two ways need is taken before the dialog: the session may change meanwhile.
    const QString path = shareBillPath(billId, tpId);
    const QString title = ttArgs(QStringLiteral("%s向你分享单据"), {Firm::data.firmName});
    const QString image = ImageUtils::imageUrl(QStringLiteral("/sys/share/bill_share.jpg"), CosStyle::crop640);
    ShareUrlArgs args;
    args.billId = billId;
    args.tpId = tpId;
    const QString link = UrlEncryptUtil::generateShareUrl(args);
    const QString text = Firm::data.firmName + QStringLiteral("\n\n") + typeName;
    const std::optional<bool> mini = co_await shareChooser(tt(QStringLiteral("分享")));
    if (!mini)
        co_return;
    if (*mini)
        co_await CommonModel::shareWechatMall(title, path, image);
    else
        co_await CommonModel::shareWebMall(link, text);
}

QCoro::Task<QList<BillImportData>> BillListModel::importBill(std::optional<qint64> billId, bool desc, int pageNo,
                                                             QString searchText, qint64 tpId, BillType typeId) {
    Json query = Json::object();
    query["type_id"] = billTypeNumber(typeId);
    query["tp_id"] = tpId;
    query["page"] = pageNo;
    query["page_size"] = kImportPageSize;
    if (billId)
        query["bill_id"] = *billId;
    if (!searchText.isEmpty())
        query["q"] = searchText.toStdString();
    if (desc)
        query["desc"] = true;
    co_return co_await servicecall::data<BillImportEntity>(QStringLiteral("bill/rebuy/import"), query);
}

#include "moc_bill_list_model.cpp"
