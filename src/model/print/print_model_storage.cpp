// Bill print templates on the service: lists, one template, the save with its pictures, page
// settings, deletion, the preferred template and the printable fields.
#include "model/print/print_model.h"

#include "entity/other/prt_template_request.h"
#include "json/json_value.h"
#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"

#include <QFileInfo>

namespace {
using Json = nlohmann::ordered_json;

const QString kListPath = QStringLiteral("other/template/prt/list");
const QString kFloating = QStringLiteral("浮动图片");
const QString kWholeRow = QStringLiteral("整行图片");
const QString kStored = QStringLiteral("网络图片");

QCoro::Task<bool> succeeds(Method method, QString path, Json body) {
    co_return co_await servicecall::done(method, path, std::nullopt, std::move(body));
}

// What a save changes in one row once the pictures are stored and the template is saved.
struct RowPlan {
    std::shared_ptr<PrintRow> row;
    QList<std::pair<int, QString>> cellKeys; // cell position, storage key
    std::optional<QString> rowKey;
};
} // namespace

QCoro::Task<QList<TemplateListData>> PrintModel::loadTemplateList(BillType billTypeId) {
    QList<TemplateListData> list;
    SuccessCallback<TemplateListEntity> onSuccess = [&list](const TemplateListEntity &e, std::optional<qint64>) {
        list = e.data;
    };
    Json query = Json::object();
    query["bill_type_id"] = billTypeNumber(billTypeId);
    co_await DioUtils::requestNetwork<TemplateListEntity>(Method::GET, kListPath, query, std::nullopt, onSuccess);
    co_return list;
}

QCoro::Task<std::optional<PrtTemplateData>> PrintModel::loadTemplateDetail(qint64 templateId) {
    std::optional<PrtTemplateData> out;
    SuccessCallback<PrtTemplateEntity> onSuccess = [&out](const PrtTemplateEntity &e, std::optional<qint64>) {
        out = e.data;
    };
    Json query = Json::object();
    query["template_id"] = templateId;
    co_await DioUtils::requestNetwork<PrtTemplateEntity>(Method::GET, QStringLiteral("other/template/prt/detail"),
                                                         query, std::nullopt, onSuccess);
    co_return out;
}

QCoro::Task<qint64> PrintModel::saveTemplate(QString name, QList<qint64> billTypeIds) {
    // Plan every picture first; nothing the designer holds changes until the save succeeded.
    UploadMap uploads;
    QStringList replaced;
    QList<RowPlan> plans;
    const QList<PrintRowPtr> rows = templateRowList;
    for (const PrintRowPtr &row : rows) {
        RowPlan plan{row, {}, std::nullopt};
        const auto &fields = row->templateRow->field;
        for (int i = 0; i < row->cells.size() && i < fields.size(); ++i) {
            PrintCell &cell = *row->cells[i];
            const PrtTemplateDataRowField &f = fields[i];
            const QString style = f.style.value_or(QString());
            if (f.type != QLatin1String("image") || (style != kFloating && style != kWholeRow))
                continue;
            // Only bytes held or a file picked in this run are stored; any other path is missing.
            std::optional<UploadData> data;
            if (cell.imageBytes)
                data = *cell.imageBytes;
            else if (isLocalPicture(f.exValue))
                data = f.exValue;
            if (!data)
                continue;
            if (cell.fileKey.isEmpty())
                cell.fileKey = ImageUtils::newFileName(QStringLiteral("png"));
            const QString key = ImageUtils::objectKey(QStringLiteral("template"), cell.fileKey);
            uploads.insert(key, *data);
            plan.cellKeys << std::pair{i, key};
        }
        const QString rowImage = row->templateRow->rowImage.value_or(QString());
        const bool madeNow = isLocalPicture(rowImage);
        const bool newBytes = row->edited && row->rowImageBytes && (rowImage.isEmpty() || rowImage != row->oldImage);
        if (madeNow || newBytes) {
            if (row->imageKey.isEmpty())
                row->imageKey = ImageUtils::newFileName(QStringLiteral("png"));
            const QString key = ImageUtils::objectKey(QStringLiteral("template"), row->imageKey);
            if (row->rowImageBytes)
                uploads.insert(key, *row->rowImageBytes);
            else
                uploads.insert(key, rowImage);
            plan.rowKey = key;
            if (!row->oldImage.isEmpty() && row->oldImage != key)
                replaced << row->oldImage;
        }
        plans << plan;
    }

    // The rows as they are saved: with their storage keys.
    PrtTemplateData tmpl = m_template;
    tmpl.name = name;
    QStringList ids;
    for (qint64 id : billTypeIds)
        ids << QString::number(id);
    tmpl.billTypeId = ids.join(u',');
    tmpl.row.clear();
    for (const RowPlan &plan : plans) {
        PrtTemplateDataRow r = *plan.row->templateRow;
        // The builders write the bill last built into the cells (a bill value cell's value, a
        // column's count); the template keeps the cells, not that bill. Both are set again
        // before every print.
        for (PrtTemplateDataRowField &f : r.field) {
            if (f.type == QLatin1String("field"))
                f.value = QString();
            f.count.reset();
        }
        const auto selected = plan.row->selectedIndex();
        for (const auto &[i, key] : plan.cellKeys) {
            r.field[i].exValue = key;
            r.field[i].style = kStored;
            r.field[i].value = QString();
        }
        if (selected)
            r.selectField = r.field[*selected];
        if (plan.rowKey)
            r.rowImage = *plan.rowKey;
        tmpl.row << r;
    }
    // A replaced picture is deleted only when no saved row names it any more.
    QStringList deleteList;
    for (const QString &key : std::as_const(replaced)) {
        bool named = false;
        for (const PrtTemplateDataRow &r : std::as_const(tmpl.row)) {
            if (r.rowImage == key)
                named = true;
            for (const auto &f : r.field)
                if (f.exValue == key)
                    named = true;
        }
        if (!named && !deleteList.contains(key))
            deleteList << key;
    }

    qint64 result = kPictureNotStored;
    std::optional<qint64> newId;
    const auto request = prtTemplateSaveRequest(tmpl);
    if (!request) {
        // A row the writer refuses: nothing is sent, and the user must hear of it.
        TipsRequest tips;
        tips.content = tt(QStringLiteral("模板保存失败!"));
        co_await DialogHooks::showTips(tips);
        co_return result;
    }
    const PrtTemplateRequest req = *request;
    auto save = [&result, &newId, req]() -> QCoro::Task<bool> {
        bool ok = false;
        SuccessCallback<Json> onSuccess = [&](const Json &whole, std::optional<qint64> code) {
            ok = true;
            result = code.value_or(0);
            const auto data = whole.is_object() ? whole.find("data") : whole.end();
            if (data != whole.end())
                newId = jsonInt(whole, "data");
        };
        ErrorCallback<Json> onErr = [&](std::optional<qint64> code, std::optional<QString>, const std::optional<Json> &) {
            result = code && *code < 0 ? *code : kPictureNotStored;
        };
        co_await DioUtils::requestNetwork<Json>(req.method, req.path, std::nullopt, req.body, onSuccess, onErr);
        co_return ok;
    };
    const bool stored = co_await ImageUtils::storeAndSave(deleteList, std::move(uploads), save);
    if (!stored) {
        // A save that went through although a picture failed cannot happen: pictures go first.
        co_return result < 0 ? result : kPictureNotStored;
    }
    Toast::show(tt(QStringLiteral("模板保存成功!")));
    m_template.name = tmpl.name;
    m_template.billTypeId = tmpl.billTypeId;
    if (newId)
        m_template.id = newId;
    for (const RowPlan &plan : plans) {
        auto &fields = plan.row->templateRow->field;
        const auto selected = plan.row->selectedIndex();
        for (const auto &[i, key] : plan.cellKeys) {
            fields[i].exValue = key;
            fields[i].style = kStored;
            fields[i].value = QString();
            plan.row->cells[i]->setField(fields[i]);
        }
        plan.row->selectFieldAt(selected);
        if (plan.rowKey) {
            plan.row->templateRow->rowImage = *plan.rowKey;
            plan.row->oldImage = *plan.rowKey;
        }
    }
    co_return result;
}

QCoro::Task<bool> PrintModel::updateTemplate(PrtTemplateData tmpl) {
    const PrtTemplateRequest req = prtTemplatePageRequest(tmpl);
    co_return co_await succeeds(req.method, req.path, req.body);
}

QCoro::Task<bool> PrintModel::deleteTemplate(qint64 templateId) {
    if (!Firm::data.modifyTemplate.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限删除打印模板")));
        co_return false;
    }
    Json body = Json::object();
    body["id"] = templateId;
    co_return co_await succeeds(Method::DELETE, kListPath, body);
}

QCoro::Task<bool> PrintModel::topTemplate(qint64 templateId) {
    Json body = Json::object();
    body["id"] = templateId;
    co_return co_await succeeds(Method::POST, QStringLiteral("other/template/prt/top"), body);
}

QCoro::Task<QList<PrtFieldData>> PrintModel::loadPrtFieldList() {
    QList<PrtFieldData> list;
    SuccessCallback<PrtFieldEntity> onSuccess = [&list](const PrtFieldEntity &e, std::optional<qint64>) {
        if (e.data)
            list = *e.data;
    };
    co_await DioUtils::requestNetwork<PrtFieldEntity>(Method::GET, QStringLiteral("other/template/prt/field"),
                                                      Json::object(), std::nullopt, onSuccess);
    for (PrtFieldData &group : list) {
        group.typeName = Language::trans(group.rawTypeName ? group.rawTypeName : group.typeName);
        for (PrtFieldDataFieldList &f : group.fieldList) {
            const auto raw = f.rawTitle ? f.rawTitle : f.title;
            if (f.id == 42 && Firm::config && Firm::config->colorTypeName)
                f.title = *Firm::config->colorTypeName;
            else if (f.id == 43 && Firm::config && Firm::config->sizeTypeName)
                f.title = *Firm::config->sizeTypeName;
            else
                f.title = Language::trans(raw);
        }
    }
    co_return list;
}
