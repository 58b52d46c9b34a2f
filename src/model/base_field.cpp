#include "model/base_field.h"

#include "network/dio_utils.h"
#include "util/language.h"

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
    co_await DioUtils::requestNetwork<BaseFieldConfigEntity>(Method::GET, QStringLiteral("other/config/base_field"),
                                                             query, std::nullopt, ok);
    if (!answer || answer->data.isEmpty())
        co_return;
    goodsFieldList() = answer->data;
    if (auto table = Language::dataTable().table(Language::currLan().code)) {
        for (const BaseFieldConfigData &f : std::as_const(goodsFieldList()))
            (*table)[f.fieldKey] = Language::trans(f.fieldTitle);
    }
    updateState();
    Q_EMIT inst().changed();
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
