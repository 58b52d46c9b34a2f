#include "platform/print_service.h"

namespace {
std::optional<QString> printerJsonText(const nlohmann::ordered_json &json, const char *key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

bool printerJsonFlag(const nlohmann::ordered_json &json, const char *key, bool absent) {
    const auto it = json.find(key);
    return it != json.end() && it->is_boolean() ? it->get<bool>() : absent;
}

nlohmann::ordered_json printerJsonOrNull(const std::optional<QString> &text) {
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json();
}
} // namespace

nlohmann::ordered_json PrinterDescription::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["url"] = url.toStdString();
    j["name"] = name.toStdString();
    j["model"] = printerJsonOrNull(model);
    j["location"] = printerJsonOrNull(location);
    j["comment"] = printerJsonOrNull(comment);
    j["default"] = isDefault;
    j["available"] = available;
    return j;
}

std::optional<PrinterDescription> PrinterDescription::fromJson(const nlohmann::ordered_json &json) {
    if (!json.is_object())
        return std::nullopt;
    PrinterDescription d;
    d.url = printerJsonText(json, "url").value_or(QString());
    d.name = printerJsonText(json, "name").value_or(d.url);
    if (d.url.isEmpty() && d.name.isEmpty())
        return std::nullopt;
    d.model = printerJsonText(json, "model");
    d.location = printerJsonText(json, "location");
    d.comment = printerJsonText(json, "comment");
    d.isDefault = printerJsonFlag(json, "default", false);
    d.available = printerJsonFlag(json, "available", true);
    return d;
}
