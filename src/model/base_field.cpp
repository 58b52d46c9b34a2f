#include "model/base_field.h"

#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/language.h"

#include <algorithm>

BaseField &BaseField::inst() {
    static BaseField *field = new BaseField();
    return *field;
}

const QList<BaseFieldConfigData> &BaseField::defaultFieldList() {
    static const QList<BaseFieldConfigData> list = [] {
        QList<BaseFieldConfigData> out;
        for (const char *key : {"主图", "货号", "品名", "条码", "备注", "说明"}) {
            BaseFieldConfigData d;
            d.fieldKey = QString::fromUtf8(key);
            d.fieldTitle = tt(d.fieldKey);
            d.fieldType = QStringLiteral("goods");
            out.append(d);
        }
        return out;
    }();
    return list;
}

QList<BaseFieldConfigData> &BaseField::goodsFieldList() {
    static QList<BaseFieldConfigData> list = [] {
        QList<BaseFieldConfigData> out;
        for (const BaseFieldConfigData &d : defaultFieldList()) {
            BaseFieldConfigData c;
            c.fieldKey = d.fieldKey;
            c.fieldTitle = d.fieldTitle;
            c.fieldType = d.fieldType;
            out.append(c);
        }
        return out;
    }();
    return list;
}

QCoro::Task<void> BaseField::loadBaseGoodsFieldConfig() {
    std::optional<BaseFieldConfigEntity> answer;
    SuccessCallback<BaseFieldConfigEntity> ok = [&answer](const BaseFieldConfigEntity &e, std::optional<qint64>) {
        answer = e;
    };
    Json query = Json::object();
    query["field_type"] = "goods";
    listLoaded = false;
    co_await DioUtils::requestNetwork<BaseFieldConfigEntity>(Method::GET, QStringLiteral("other/config/base_field"),
                                                             query, std::nullopt, ok);
    if (!answer)
        co_return;
    listLoaded = true;
    if (answer->data.isEmpty())
        co_return;
    goodsFieldList() = answer->data;
    ++generation;
    if (auto table = Language::dataTable().table(Language::currLan().code)) {
        for (const BaseFieldConfigData &f : std::as_const(goodsFieldList()))
            (*table)[f.fieldKey] = Language::trans(f.fieldTitle);
    }
    updateState();
    Q_EMIT inst().changed();
}

std::optional<qsizetype> BaseField::moveTarget(qsizetype o, qsizetype n, qsizetype size) {
    if (n == o || n > 4 || o < 0 || o >= size || n < 0)
        return std::nullopt;
    if (o < n)
        --n;
    return std::min(n, size - 1);
}

bool BaseField::applyMove(QList<BaseFieldConfigData> &list, qsizetype o, qsizetype n) {
    const auto to = moveTarget(o, n, list.size());
    if (!to)
        return false;
    list.move(o, *to);
    return true;
}

QList<BaseFieldConfigData> BaseField::restoredFieldList() {
    QList<BaseFieldConfigData> out;
    for (const BaseFieldConfigData &d : defaultFieldList()) {
        BaseFieldConfigData c;
        c.fieldKey = d.fieldKey;
        c.fieldType = d.fieldType;
        c.fieldTitle = tFix(d.fieldKey);
        out.append(c);
    }
    return out;
}

std::optional<QString> BaseField::emptyTitleMessage(const QList<BaseFieldConfigData> &list) {
    for (const BaseFieldConfigData &f : list)
        if (f.fieldTitle.isEmpty())
            return ttArgs(QStringLiteral("%s的字段名称不能为空"), {Language::trans(f.fieldKey)});
    return std::nullopt;
}

QCoro::Task<bool> BaseField::saveGoodsFieldConfig(QList<BaseFieldConfigData> list) {
    Json fields = Json::array();
    for (const BaseFieldConfigData &f : std::as_const(list))
        fields.push_back(BaseFieldConfigDataToJson(f).value_or(Json::object()));
    Json body = Json::object();
    body["field_type"] = "goods";
    body["field_list"] = std::move(fields);
    const QString path = QStringLiteral("other/config/base_field");
    const bool ok = co_await servicecall::done(Method::POST, path, std::nullopt, body);
    if (!ok)
        co_return false;
    goodsFieldList() = std::move(list);
    listLoaded = true;
    ++generation;
    if (auto table = Language::dataTable().table(Language::currLan().code)) {
        for (const BaseFieldConfigData &f : std::as_const(goodsFieldList()))
            (*table)[f.fieldKey] = f.fieldTitle;
    }
    updateState();
    Q_EMIT inst().changed();
    co_return true;
}

void BaseField::transFieldTitle() {
    for (BaseFieldConfigData &f : goodsFieldList())
        f.fieldTitle = Language::trans(f.fieldKey);
}

void BaseField::updateState() {
    const QList<BaseFieldConfigData> &list = goodsFieldList();
    if (list.isEmpty()) {
        codeBeforeName = true;
        showMainImage = true;
        return;
    }
    qsizetype code = -1, name = -1, image = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (code < 0 && list[i].fieldKey == QStringLiteral("货号"))
            code = i;
        if (name < 0 && list[i].fieldKey == QStringLiteral("品名"))
            name = i;
        if (image < 0 && list[i].fieldKey == QStringLiteral("主图"))
            image = i;
    }
    codeBeforeName = code <= name;
    showMainImage = image < 0 || list[image].state == 1;
}

#include "moc_base_field.cpp"
