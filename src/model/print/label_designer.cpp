#include "model/print/label_designer.h"

#include "json/json_record_traits.h"
#include "model/config/firm.h"
#include "model/print/label_painter.h"
#include "network/dio_utils.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace labeldesign {

namespace {
LabelTemplateDataFields labelNewElement(const QString &type, double w, double h, std::optional<qint64> templateId) {
    LabelTemplateDataFields f;
    f.type = type;
    f.x = 2;
    f.y = 2;
    f.width = w;
    f.height = h;
    f.templateId = templateId;
    return f;
}

bool labelStoredKey(const QString &value) {
    return value.startsWith(QLatin1String("template/")) || value.startsWith(QLatin1String("sys/template/"));
}
} // namespace

TemplateSize calcTemplateSize(double formWidth, double formHeight, qint64 widthMm, qint64 heightMm) {
    const double W = double(qMax<qint64>(1, widthMm));
    const double H = double(qMax<qint64>(1, heightMm));
    TemplateSize s;
    if (H > W) {
        s.width = formWidth - 40;
        s.height = s.width * H / W;
        if (s.height > formHeight / 1.5) {
            s.height = formHeight / 1.5;
            s.width = s.height * W / H - 5;
        }
        s.scale = s.height / H;
    } else {
        s.width = formWidth - 40 - 5;
        s.height = s.width * (H / W);
        s.scale = s.width / W;
    }
    return s;
}

double labelLeft(double formWidth, double drawnWidth) { return (formWidth - 40 - drawnWidth) / 2 + 30; }
double drawingHeight(double drawnHeight) { return drawnHeight + 56; }

std::pair<qint64, qint64> dropPosition(double dx, double dy, double scale, qint64 widthMm, qint64 heightMm) {
    const auto clamp = [](double d, double scale, qint64 limit) {
        qint64 v = scale > 0 ? qint64(std::lround(d / scale)) : 0;
        if (v > limit - 2)
            v = limit / 2;
        return qMax<qint64>(0, v);
    };
    return {clamp(dx, scale, widthMm), clamp(dy, scale, heightMm)};
}

std::optional<qint64> parseLabelSize(const QString &text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 1)
        return std::nullopt;
    return v;
}

QList<LabelFieldData> choiceList(const QList<LabelFieldData> &serviceFields, const QList<PriceLevelData> &levels) {
    QList<LabelFieldData> out;
    for (LabelFieldData f : serviceFields) {
        f.title = tt(f.title);
        out << f;
    }
    for (const PriceLevelData &l : levels) {
        LabelFieldData f;
        f.title = l.name.value_or(QString());
        f.entity = QStringLiteral("priceType");
        f.exValue = l.id ? QString::number(*l.id) : QString();
        out << f;
    }
    const auto fixed = [&out](const char *title, const char *entity, const char *ex) {
        LabelFieldData f;
        f.title = tt(title);
        f.entity = QString::fromLatin1(entity);
        f.exValue = QString::fromLatin1(ex);
        out << f;
    };
    fixed("商品图片", "photo", "photo");
    fixed("单据自定义1", "custom1", "custom");
    fixed("单据自定义2", "custom2", "custom");
    fixed("单据自定义3", "custom3", "custom");
    return out;
}

LabelTemplateDataFields elementOfChoice(const LabelFieldData &choice, const LabelGoods *sample,
                                        std::optional<qint64> templateId) {
    const bool photo = choice.exValue == QStringLiteral("photo");
    LabelTemplateDataFields f = photo ? labelNewElement(QStringLiteral("image"), 10, 10, templateId)
                                      : labelNewElement(QStringLiteral("field"), 1, 1, templateId);
    if (photo && sample)
        f.value = sample->photo.value_or(QString());
    f.title = choice.title + QStringLiteral("：");
    f.entity = choice.entity;
    f.fieldTitle = choice.title;
    f.exValue = choice.exValue;
    return f;
}

LabelTemplateDataFields textElement(const QString &text, std::optional<qint64> templateId) {
    LabelTemplateDataFields f = labelNewElement(QStringLiteral("text"), 1, 1, templateId);
    f.value = text;
    return f;
}

LabelTemplateDataFields imageElement(const QString &path, const std::optional<QByteArray> &bytes,
                                     std::optional<qint64> templateId) {
    LabelTemplateDataFields f = labelNewElement(QStringLiteral("image"), 20, 20, templateId);
    f.value = path;
    if (bytes)
        f.imageBytes = nlohmann::ordered_json(bytes->toBase64().toStdString());
    return f;
}

LabelTemplateDataFields qrTextElement(const QString &text, std::optional<qint64> templateId) {
    LabelTemplateDataFields f = labelNewElement(QStringLiteral("qrcode"), 20, 10, templateId);
    f.value = text;
    f.title = text;
    return f;
}

LabelTemplateDataFields qrFieldsElement(const QList<LabelFieldData> &chosen, std::optional<qint64> templateId) {
    LabelTemplateDataFields f = labelNewElement(QStringLiteral("qrcode"), 20, 10, templateId);
    QStringList titles, keys;
    for (const LabelFieldData &c : chosen) {
        titles << c.title;
        keys << c.entity.value_or(QString());
    }
    f.title = titles.join(u' ');
    f.entity = keys.join(u',');
    return f;
}

LabelTemplateDataFields barcodeElement(const QString &entity, std::optional<qint64> templateId) {
    LabelTemplateDataFields f = labelNewElement(QStringLiteral("barcode"), 0, 10, templateId);
    f.value = QStringLiteral("---------");
    f.entity = entity;
    return f;
}

bool toggleQrField(QList<LabelFieldData> &chosen, const LabelFieldData &field) {
    for (qsizetype i = 0; i < chosen.size(); ++i)
        if (chosen[i].entity == field.entity && chosen[i].title == field.title) {
            chosen.removeAt(i);
            return true;
        }
    if (chosen.size() >= kMaxQrFields)
        return false;
    chosen << field;
    return true;
}

void applyChoice(LabelTemplateDataFields &e, const LabelFieldData &choice) {
    e.type = QStringLiteral("field");
    e.fieldTitle = choice.title;
    e.title = choice.title;
    e.entity = choice.entity;
    e.exValue = choice.exValue;
}

QString editorText(const LabelTemplateDataFields &e) {
    const QString type = e.type.value_or(QString());
    if (type == QLatin1String("text"))
        return e.value;
    if (type == QLatin1String("barcode"))
        return QStringLiteral("690123456787");
    return (e.title.isEmpty() ? e.fieldTitle : e.title) + QStringLiteral("-----");
}

QString pickerText(const LabelTemplateDataFields &e) {
    return e.value.isEmpty() ? e.title + QStringLiteral("---------") : e.value;
}

double sliderShown(double value, double min, double max) {
    if (max < min)
        return min;
    return std::clamp(value, min, max);
}

double pickerScale(double bodyWidth, qint64 widthMm) {
    if (widthMm < 1)
        return 0;
    return (bodyWidth - 30) / 2 / double(widthMm);
}

double formLabelCount(const QList<LabelGoods> &entries, bool expand) {
    double n = 0;
    for (const LabelGoods &g : entries)
        n += expand ? std::fabs(std::ceil(g.qty)) : 1;
    return n;
}

int goodsStyleCount(const QList<LabelGoods> &entries) {
    QSet<qint64> ids;
    for (const LabelGoods &g : entries)
        ids.insert(g.id.value_or(0));
    return int(ids.size());
}

GoodsListCount goodsListCount(const QList<LabelGoods> &entries) {
    GoodsListCount out;
    QSet<qint64> ids;
    for (const LabelGoods &g : entries) {
        if (g.qty == 0)
            continue;
        ids.insert(g.id.value_or(0));
        out.labels += g.qty;
    }
    out.goods = int(ids.size());
    return out;
}

void groupSet(QList<LabelGoods> &entries, std::optional<qint64> goodsId, double qty) {
    for (LabelGoods &g : entries)
        if (g.id == goodsId)
            g.qty = qty;
}

void groupPlus(QList<LabelGoods> &entries, std::optional<qint64> goodsId) {
    for (LabelGoods &g : entries)
        if (g.id == goodsId)
            g.qty += 1;
}

void groupMinus(QList<LabelGoods> &entries, std::optional<qint64> goodsId) {
    for (LabelGoods &g : entries)
        if (g.id == goodsId && g.qty > 0)
            g.qty -= 1;
}

bool needsUpload(const LabelTemplateDataFields &e, const SaveState &state) {
    if (e.type != QStringLiteral("image") || e.exValue == QStringLiteral("photo") || labelStoredKey(e.value))
        return false;
    if (e.imageBytes && !e.imageBytes->is_null())
        return true;
    return !e.value.isEmpty() && state.pickedPaths.contains(e.value);
}

QString pictureKey(qint64 firmId, const QString &path) {
    const QString last = path.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    const QString ext = dot >= 0 ? last.mid(dot + 1) : QStringLiteral("png");
    return QStringLiteral("template/%1/%2.%3")
        .arg(firmId)
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), ext);
}

QCoro::Task<std::optional<QList<LabelFieldData>>> loadLabelFields() {
    std::optional<QList<LabelFieldData>> got;
    SuccessCallback<LabelFieldEntity> onSuccess = [&got](const LabelFieldEntity &e, std::optional<qint64>) {
        got = e.data.value_or(QList<LabelFieldData>());
    };
    co_await DioUtils::requestNetwork<LabelFieldEntity>(Method::GET, QStringLiteral("other/template/label/field"),
                                                        Json::object(), std::nullopt, onSuccess);
    co_return got;
}

QCoro::Task<bool> saveLabelTemplate(LabelTemplateData *tmpl, QString name, SaveState *state) {
    if (!tmpl || !state)
        co_return false;
    const qint64 firmId = Firm::data.firmId.value_or(0);
    UploadMap uploads;
    QHash<int, QString> keys;
    LabelTemplateData sent = *tmpl;
    sent.name = name;
    for (int i = 0; i < sent.fields.size(); ++i) {
        LabelTemplateDataFields &f = sent.fields[i];
        if (needsUpload(f, *state)) {
            const QString key = pictureKey(firmId, f.value.isEmpty() ? QStringLiteral("picture.png") : f.value);
            if (f.imageBytes && f.imageBytes->is_string())
                uploads.insert(key, QByteArray::fromBase64(QByteArray::fromStdString(f.imageBytes->get<std::string>())));
            else
                uploads.insert(key, f.value);
            keys.insert(i, key);
            f.value = key;
        }
        f.imageBytes.reset();
    }
    std::optional<qint64> newId;
    auto save = [&sent, &newId]() -> QCoro::Task<bool> {
        bool ok = false;
        const auto written = recordToJson(sent);
        if (!written)
            co_return false;
        // The service's key order, "id" null for a template never saved.
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        for (const char *k : {"fields", "gap", "height", "width", "id", "name"})
            body[k] = written->value(k, nlohmann::ordered_json());
        SuccessCallback<nlohmann::ordered_json> onSuccess = [&](const nlohmann::ordered_json &whole,
                                                                std::optional<qint64>) {
            ok = true;
            if (whole.is_object() && whole.contains("data") && whole["data"].is_number_integer())
                newId = whole["data"].get<qint64>();
        };
        co_await DioUtils::requestNetwork<nlohmann::ordered_json>(
            Method::PUT, QStringLiteral("other/template/label/list"), std::nullopt, body, onSuccess);
        co_return ok;
    };
    const QStringList noDeletes;
    const bool ok = co_await ImageUtils::storeAndSave(noDeletes, std::move(uploads), save);
    if (!ok)
        co_return false; // the editor keeps its paths and bytes for another try
    tmpl->name = name;
    if (!tmpl->id && newId)
        tmpl->id = newId;
    for (int i = 0; i < tmpl->fields.size(); ++i) {
        if (keys.contains(i)) {
            state->pickedPaths.remove(tmpl->fields[i].value);
            tmpl->fields[i].value = keys.value(i);
        }
        tmpl->fields[i].imageBytes.reset();
    }
    Toast::show(tt("模板保存成功!"));
    co_return true;
}

} // namespace labeldesign
