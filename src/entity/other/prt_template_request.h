#pragma once
// The requests that carry a bill print template. Their bodies are not the template's writer
// object: they hold the page settings in the service's own order, and the save adds the rows.
#include "entity/other/prt_template_entity.h"
#include "network/dio_utils.h"

struct PrtTemplateRequest {
    Method method = Method::GET;
    QString path;
    Json body;
};

// Save: POST for a template never saved ("id" null), PUT otherwise; "row" holds the rows'
// writer objects with their cells, selected cell and totals; "sort_id" is not sent. The
// answer's "data" is the template's id. Absent when a row cannot be written.
std::optional<PrtTemplateRequest> prtTemplateSaveRequest(const PrtTemplateData &tmpl);
// Page settings: PUT with the save's keys without "row".
PrtTemplateRequest prtTemplatePageRequest(const PrtTemplateData &tmpl);
