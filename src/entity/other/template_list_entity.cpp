#include "entity/other/template_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(TemplateListData,
    F("bill_type_id", billTypeId),
    F("comment", comment),
    F("id", id).unset(),
    F("name", name),
    F("page_div", pageDiv),
    F("page_width", pageWidth),
    F("print_type", printType),
    F("page_type", pageType),
    F("sort_id", sortId),
    F("marginLeft", marginLeft),
    F("marginRight", marginRight),
    F("marginTop", marginTop),
    F("marginBottom", marginBottom));

JSON_ENVELOPE(TemplateListEntity);

QString templateListPrintTypeText(const std::optional<qint64> &printType) {
    return printType == 0 ? QStringLiteral("连续") : QStringLiteral("分页");
}
