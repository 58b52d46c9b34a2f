#include "model/goods/goods_batch_edit.h"

#include "model/goods/goods_list_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <QColor>
#include <algorithm>

namespace GoodsBatchEdit {

QString confirmText(qint64 count) {
    const QString n = QString::number(count);
    const QString prefix = count > 100 ? ttArgs(QStringLiteral("你选择了%s个货品, 可能比较慢, "), {n})
                                       : ttArgs(QStringLiteral("你选择了%s个货品, "), {n});
    return ttArgs(QStringLiteral("%s确认进行批量修改吗？"), {prefix});
}

QList<GoodsListData> previewRows(const GoodsListModel &model) {
    const QList<GoodsListData> &chosen = model.selectedList();
    const qint64 n = std::min<qint64>({model.selectCount, qint64(kPreviewCap), qint64(chosen.size())});
    return n > 0 ? chosen.mid(0, n) : QList<GoodsListData>{};
}

Json idList(const GoodsListModel &model) {
    Json ids = Json::array();
    for (qint64 id : model.selectedIds())
        ids.push_back(id);
    return ids;
}

namespace goods_batch_edit_detail {
Json editAllFirst(const GoodsListModel &model) {
    Json body = Json::object();
    body["edit_all"] = model.editAll;
    body["id_list"] = idList(model);
    return body;
}
Json idListFirst(const GoodsListModel &model) {
    Json body = Json::object();
    body["id_list"] = idList(model);
    body["edit_all"] = model.editAll;
    return body;
}
QString answerMessage(const Json &answer) {
    for (const char *key : {"msg", "message"}) {
        const auto it = answer.is_object() ? answer.find(key) : answer.end();
        if (it != answer.end() && it->is_string() && !it->get<std::string>().empty())
            return QString::fromStdString(it->get<std::string>());
    }
    return {};
}
} // namespace goods_batch_edit_detail
using goods_batch_edit_detail::answerMessage;
using goods_batch_edit_detail::editAllFirst;
using goods_batch_edit_detail::idListFirst;

QCoro::Task<SaveOutcome> save(const GoodsListModel &model, QString path, Json body, QString successText,
                              bool errorTips) {
    ConfirmRequest ask;
    ask.content = confirmText(model.selectCount);
    if (!co_await DialogHooks::showConfirm(ask))
        co_return SaveOutcome::declined;
    Json query = Json::object();
    model.buildQueryParams(query);
    DialogHooks::showProgress(std::nullopt);
    std::optional<qint64> code;
    QString message;
    SuccessCallback<Json> onSuccess = [&](const Json &answer, std::optional<qint64> c) {
        code = c.value_or(0);
        message = answerMessage(answer);
    };
    ErrorCallback<Json> onErr;
    bool refusedShown = false;
    if (errorTips)
        onErr = [&](std::optional<qint64>, std::optional<QString> msg, const std::optional<Json> &) {
            refusedShown = true;
            message = msg.value_or(QString());
        };
    co_await DioUtils::requestNetwork<Json>(Method::POST, path, std::move(query), std::move(body), onSuccess, onErr,
                                            false);
    DialogHooks::hideProgress();
    if (code == 0) {
        Toast::show(successText);
        co_return SaveOutcome::saved;
    }
    if (refusedShown) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("批量修改失败！")) + QLatin1Char('\n') + message;
        co_await DialogHooks::showTips(tips);
    } else if (code) {
        // A code above 0 is final: some goods may have changed already, so a retry could
        // apply a relative change twice.
        Toast::show(message.isEmpty() ? tt(QStringLiteral("批量修改未完成")) : message);
        co_return SaveOutcome::answered;
    }
    co_return SaveOutcome::notDone;
}

QStringList nameTargets() { return {tt(QStringLiteral("货号")), tt(QStringLiteral("品名")), tt(QStringLiteral("备注"))}; }

QString namePreview(const QString &name, const NameEdit &edit) {
    QString text = name;
    if (!edit.find.isEmpty() && !edit.replace.isEmpty())
        text.replace(edit.find, QStringLiteral("┋") + edit.replace + QStringLiteral("┋"));
    return QStringLiteral("┋") + edit.head + QStringLiteral("┋") + text + QStringLiteral("┋") + edit.tail +
           QStringLiteral("┋");
}

Json nameBody(const GoodsListModel &model, const NameEdit &edit) {
    static const char *const types[] = {"code", "name", "comment"};
    Json body = Json::object();
    body["edit_type"] = types[std::clamp(edit.target, 0, 2)];
    body["id_list"] = idList(model);
    body["edit_all"] = model.editAll;
    body["head_str"] = edit.head.toStdString();
    body["tail_str"] = edit.tail.toStdString();
    body["replace_src"] = edit.find.toStdString();
    body["replace_dst"] = edit.replace.toStdString();
    return body;
}

Json statusBody(const GoodsListModel &model, int dstStatus) {
    Json body = editAllFirst(model);
    body["dst_status"] = dstStatus;
    return body;
}

Json classBody(const GoodsListModel &model, qint64 classId) {
    Json body = editAllFirst(model);
    body["dst_class_id"] = classId;
    return body;
}

void AttrChoice::setAttr(qint64 typeId, const QList<AttrData> &details) {
    for (auto &entry : attrs)
        if (entry.first == typeId) {
            entry.second = details;
            return;
        }
    attrs.append({typeId, details});
}

Json attrBody(const GoodsListModel &model, const AttrChoice &choice) {
    Json body = idListFirst(model);
    Json details = Json::array();
    for (const auto &[typeId, list] : choice.attrs)
        for (const AttrData &d : list)
            if (const auto j = AttrDataToJson(d))
                details.push_back(*j);
    auto split = [](const QList<SkuGroupDataSkuList> &items, Json &own, Json &standard) {
        own = Json::array();
        standard = Json::array();
        for (const SkuGroupDataSkuList &i : items) {
            if (i.id)
                own.push_back(*i.id);
            if (i.stdId)
                standard.push_back(*i.stdId);
        }
    };
    Json colors, stdColors, sizes, stdSizes;
    split(choice.colors, colors, stdColors);
    split(choice.sizes, sizes, stdSizes);
    const std::pair<const char *, Json *> lists[] = {{"goods_attr", &details},
                                                     {"color_list", &colors},
                                                     {"std_color_list", &stdColors},
                                                     {"size_list", &sizes},
                                                     {"std_size_list", &stdSizes}};
    for (const auto &[key, list] : lists)
        if (!list->empty())
            body[key] = *list;
    return body;
}

QStringList calcNames() {
    return {tt(QStringLiteral("加")), tt(QStringLiteral("减")), tt(QStringLiteral("乘")), tt(QStringLiteral("除")),
            tt(QStringLiteral("等于"))};
}

std::optional<Decimal> priceValue(const QString &text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // In the firm's notation; a text that is no number is no value either (never 0).
    const Decimal d = TypedNumber::parse(text, false);
    return d.isValid() ? std::optional<Decimal>(d) : std::nullopt;
}

Decimal currentPrice(const PriceListData &row, qint64 levelId) {
    for (const PriceListDataPrice &p : row.price)
        if (p.priceLevelId == levelId)
            return Decimal::fromDouble(p.price.value_or(0));
    return Decimal::fromDouble(row.defPrice.value_or(0));
}

Decimal newPrice(const Decimal &current, const PriceLevelEdit &edit, int decimals) {
    const Decimal v = edit.value.value_or(Decimal());
    Decimal out;
    switch (edit.calcType) {
    case calcAdd:
        out = current + v;
        break;
    case calcSub:
        out = current - v;
        if (out < Decimal())
            out = Decimal();
        break;
    case calcMul:
        out = current * v;
        break;
    case calcDiv:
        out = v == Decimal() ? Decimal() : current.divided(v, decimals);
        break;
    default:
        out = v;
        break;
    }
    return out.rounded(decimals);
}

std::optional<QString> priceRefusal(const QList<PriceLevelEdit> &levels) {
    bool any = false;
    for (const PriceLevelEdit &l : levels) {
        if (!l.value)
            continue;
        any = true;
        if (l.calcType == calcDiv && *l.value == Decimal())
            return ttArgs(QStringLiteral("【%s】不能除以0，请输入其他数值"), {l.levelName});
    }
    if (!any)
        return tt(QStringLiteral("没有对价格做任何修改!"));
    return std::nullopt;
}

Json priceBody(const GoodsListModel &model, const QList<PriceLevelEdit> &levels, qint64 defaultLevel) {
    Json body = idListFirst(model);
    body["default_price_level"] = defaultLevel;
    Json data = Json::array();
    for (const PriceLevelEdit &l : levels)
        if (l.value)
            data.push_back(Json{{"level_id", l.levelId}, {"calc_type", l.calcType}, {"calc_value", l.value->toDouble()}});
    body["price_data"] = data;
    return body;
}

QCoro::Task<QList<PriceListData>> loadPriceRows(QList<qint64> ids) {
    QList<PriceListData> rows;
    if (ids.isEmpty())
        co_return rows;
    SuccessCallback<PriceListEntity> onSuccess = [&rows](const PriceListEntity &answer, std::optional<qint64>) {
        rows = answer.data.value_or(QList<PriceListData>{});
    };
    Json query = Json::object();
    query["id_list"] = GoodsListModel::joinIds(ids).toStdString();
    co_await DioUtils::requestNetwork<PriceListEntity>(Method::GET, QStringLiteral("base/price/list"), query,
                                                    std::nullopt, onSuccess);
    co_return rows;
}

void PricePreviewModel::setRows(QList<PriceListData> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    compute();
    endResetModel();
}

void PricePreviewModel::setLevel(const std::optional<PriceLevelEdit> &level, int decimals) {
    m_level = level;
    m_decimals = decimals;
    compute();
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 1), index(int(m_rows.size()) - 1, 2));
}

void PricePreviewModel::compute() {
    m_was.clear();
    m_now.clear();
    if (!m_level)
        return;
    m_was.reserve(m_rows.size());
    m_now.reserve(m_rows.size());
    for (const PriceListData &r : m_rows) {
        const Decimal current = currentPrice(r, m_level->levelId);
        m_was << roundToPrice(current.toDouble());
        m_now << roundToPrice(newPrice(current, *m_level, m_decimals).toDouble());
    }
}

int PricePreviewModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int PricePreviewModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

QString PricePreviewModel::text(int row, int column) const {
    if (row < 0 || row >= m_rows.size())
        return {};
    if (column == 0)
        return m_rows[row].name.value_or(QString());
    const QStringList &list = column == 1 ? m_was : m_now;
    return row < list.size() ? list[row] : QString();
}

QVariant PricePreviewModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::ForegroundRole)
        return index.column() == 2 ? QVariant(QColor(0xFF8000)) : QVariant(QColor(0x888888));
    return {};
}

Json tradeBody(const GoodsListModel &model, const TradeState &state) {
    Json body = editAllFirst(model);
    body["batch_state"] = state.batch;
    body["exp_state"] = state.expiry;
    body["sn_state"] = state.serial;
    body["exp_days"] = strToInt(state.expDays);
    body["warn_days"] = strToInt(state.warnDays);
    body["stock_warn"] = state.stockWarn;
    body["upper_limit"] = state.stockWarn ? Json(strToInt(state.upper)) : Json();
    body["lower_limit"] = state.stockWarn ? Json(strToInt(state.lower)) : Json();
    return body;
}

} // namespace GoodsBatchEdit

#include "moc_goods_batch_edit.cpp"
