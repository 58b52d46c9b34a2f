#include "entity/other/prt_template_request.h"

#include "json/json_record.h"

namespace {
Json pageSettings(const PrtTemplateData &t) {
    Json body = Json::object();
    jsonPut(body, "id", t.id);
    jsonPut(body, "name", t.name);
    jsonPut(body, "page_width", t.pageWidth);
    jsonPut(body, "page_div", t.pageDiv);
    jsonPut(body, "print_type", t.printType);
    jsonPut(body, "bill_type_id", t.billTypeId);
    jsonPut(body, "page_type", t.pageType);
    jsonPut(body, "comment", t.comment);
    jsonPut(body, "margin_left", t.marginLeft);
    jsonPut(body, "margin_right", t.marginRight);
    jsonPut(body, "margin_top", t.marginTop);
    jsonPut(body, "margin_bottom", t.marginBottom);
    jsonPut(body, "landscape", t.landscape);
    jsonPut(body, "page_no", t.pageNo);
    return body;
}
} // namespace

std::optional<PrtTemplateRequest> prtTemplateSaveRequest(const PrtTemplateData &tmpl) {
    Json rows = Json::array();
    for (const auto &r : tmpl.row) {
        auto row = PrtTemplateDataRowToJson(r);
        if (!row)
            return std::nullopt;
        rows.push_back(std::move(*row));
    }
    PrtTemplateRequest out{tmpl.id ? Method::PUT : Method::POST, QStringLiteral("other/template/prt/list"),
                           pageSettings(tmpl)};
    out.body["row"] = std::move(rows);
    return out;
}

PrtTemplateRequest prtTemplatePageRequest(const PrtTemplateData &tmpl) {
    return {Method::PUT, QStringLiteral("other/template/prt/update"), pageSettings(tmpl)};
}
