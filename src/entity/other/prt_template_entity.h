#pragma once
// The bill print template: paper and page settings and an ordered list of rows (text cells,
// the goods table with its total line, or a whole-row image), shared by the print engine, the
// template designer and the printing screens. Coded values are indexes of TableStyle,
// TableBorderStyle and WrapType (util/pub_enums.h).
#include "json/json_envelope.h"
#include "util/pub_enums.h"

struct PrtTemplateDataRowField {
    std::optional<qint64> align; // 0 left, 1 centre, anything else (null too) right
    std::optional<qint64> colOrder;
    std::optional<qint64> count;
    std::optional<QString> entity;
    QString exValue;
    std::optional<qint64> fieldId;
    std::optional<qint64> firmId;
    qint64 flexValue = 1;
    qint64 height = 0;
    std::optional<qint64> id;
    QString key;
    QString pivotKey;
    std::optional<qint64> rowOrder;
    std::optional<QString> style;
    std::optional<QString> subEntity;
    std::optional<bool> tabField;
    std::optional<qint64> templateId;
    std::optional<QString> title;
    std::optional<QString> type;
    std::optional<QString> typeName;
    QString value;
    qint64 weight = 0;
    qint64 width = 0;
    qint64 wrap = 0; // a WrapType index
    double widthScale = 1.0;
    double heightScale = 1.0;
    std::optional<double> x;
    std::optional<double> y;
    QString formatType;
    QString exKey;
};
JSON_RECORD_DECL(PrtTemplateDataRowField);

struct TmpDataRowTotal {
    qint64 align = 0;
    qint64 wrap = 0;
    qint64 capital = 0;
    QString cols;
    QString entity;
    std::optional<qint64> fieldId;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    QString key;
    QString pivotKey;
    std::optional<qint64> rowOrder;
    QString style;
    QString subEntity;
    bool tabField = false;
    std::optional<qint64> templateId;
    std::optional<QString> title;
    QString exValue;
    QString typeName;
    QString exKey;
    QString formatType;
    std::optional<qint64> colOrder;
};
JSON_RECORD_DECL(TmpDataRowTotal);

struct PrtTemplateDataRow {
    QList<PrtTemplateDataRowField> field;
    std::optional<qint64> firmId;
    // unset: 1 doubles the head line of the stacked style, 0 not; a row made by the designer
    // starts at 0. A row from an answer without the key has none, and its writer refuses it
    // (so does the template's save) until it is set.
    std::optional<qint64> firstRowHeight;
    std::optional<qint64> id;
    std::optional<QString> rowImage;
    std::optional<qint64> rowOrder;
    std::optional<bool> rowTableHideTitle; // null prints like true
    std::optional<qint64> rowTableStyle;   // a TableStyle index
    std::optional<QString> rowType;        // "text", "table" or "image"; others print as text
    std::optional<qint64> templateId;
    qint64 rowTableBorder = 0;             // a TableBorderStyle index
    qint64 rowTableShowRepeat = 0;
    std::optional<PrtTemplateDataRowField> selectField;
    std::optional<QList<TmpDataRowTotal>> total; // null: no total line; empty: a line without cells
    std::optional<double> imageHeight;
};
JSON_RECORD_DECL(PrtTemplateDataRow);

struct PrtTemplateData {
    QString billTypeId; // bill type ids joined with ","
    QString comment;
    std::optional<qint64> id; // null until saved; a save is then a POST, after it a PUT
    QString name;
    qint64 pageDiv = 0;
    qint64 pageWidth = 0;
    qint64 printType = 0;
    QList<PrtTemplateDataRow> row;
    std::optional<qint64> sortId; // read and written, never sent by the save
    qint64 pageType = 0;
    std::optional<double> marginLeft; // points; null keeps the paper type's own margin
    std::optional<double> marginRight;
    std::optional<double> marginTop;
    std::optional<double> marginBottom;
    bool landscape = false;
    qint64 pageNo = 0;
};
JSON_RECORD_DECL(PrtTemplateData);

using PrtTemplateEntity = JsonEnvelope<PrtTemplateData, JsonUnset::Data>;
JSON_RECORD_DECL(PrtTemplateEntity);
