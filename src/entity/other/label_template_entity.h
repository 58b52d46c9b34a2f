#pragma once
// The goods label template: size, gap on the roll and the elements placed on it, in millimetres.
#include "json/json_envelope.h"

struct LabelTemplateDataFields {
    std::optional<QString> entity;
    std::optional<QString> exValue;
    QString fieldTitle;
    double height = 0.0;
    std::optional<qint64> id;
    std::optional<qint64> templateId;
    QString title;
    std::optional<QString> type;
    QString value;
    double width = 0.0;
    qint64 x = 0;
    qint64 y = 0;
    qint64 align = 0;
    qint64 spaceBetween = 0;
    std::optional<double> labelWidth;
    qint64 wrap = 0;
    qint64 bold = 0;
    std::optional<Json> imageBytes;
};
JSON_RECORD_DECL(LabelTemplateDataFields);

struct LabelTemplateData {
    QList<LabelTemplateDataFields> fields;
    qint64 gap = 0;
    qint64 height = 0;
    qint64 width = 0;
    std::optional<qint64> id;
    QString name;
};
JSON_RECORD_DECL(LabelTemplateData);

using LabelTemplateEntity = JsonEnvelope<QList<LabelTemplateData>>;
JSON_RECORD_DECL(LabelTemplateEntity);
