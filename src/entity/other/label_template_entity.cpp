#include "entity/other/label_template_entity.h"

#include "json/json_record.h"

JSON_RECORD(LabelTemplateDataFields,
    F("entity", entity),
    F("ex_value", exValue),
    F("field_title", fieldTitle),
    F("height", height),
    F("id", id),
    F("template_id", templateId),
    F("title", title),
    F("type", type),
    F("value", value),
    F("width", width),
    F("x", x),
    F("y", y),
    F("align", align),
    F("space_between", spaceBetween),
    F("labelWidth", labelWidth),
    F("wrap", wrap),
    F("bold", bold),
    F("imageBytes", imageBytes).any());

JSON_RECORD(LabelTemplateData,
    F("fields", fields),
    F("gap", gap),
    F("height", height),
    F("width", width),
    F("id", id),
    F("name", name));

JSON_ENVELOPE(LabelTemplateEntity);
