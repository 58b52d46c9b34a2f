#pragma once
// A bill print template in short, as template lists show it before the full template is loaded.
#include "json/json_envelope.h"

struct TemplateListData {
    std::optional<QString> billTypeId;
    std::optional<QString> comment;
    std::optional<qint64> id; // required
    std::optional<QString> name;
    std::optional<qint64> pageDiv;
    std::optional<qint64> pageWidth;
    std::optional<qint64> printType; // paging mode, as in PrtTemplateData
    std::optional<qint64> pageType;
    std::optional<qint64> sortId;
    std::optional<double> marginLeft; // camel-case keys here, unlike the full template
    std::optional<double> marginRight;
    std::optional<double> marginTop;
    std::optional<double> marginBottom;
};
JSON_RECORD_DECL(TemplateListData);

using TemplateListEntity = JsonEnvelopeOf<QList<TemplateListData>, std::optional<QString>, std::optional<qint64>>;
JSON_RECORD_DECL(TemplateListEntity);

// The paging mode as the ready-made template list shows it (untranslated): "连续" for 0,
// "分页" for anything else, null included.
QString templateListPrintTypeText(const std::optional<qint64> &printType);
