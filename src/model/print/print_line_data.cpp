#include "model/print/print_line_data.h"

#include <cmath>

nlohmann::ordered_json PrintLineData::toJson() const {
    return nlohmann::ordered_json{{"type", type.toStdString()},
                                  {"content", content.toStdString()},
                                  {"size", size},
                                  {"align", align},
                                  {"weight", weight},
                                  {"width", width},
                                  {"height", height},
                                  {"underline", 0},
                                  {"linefeed", linefeed},
                                  {"x", qint64(std::round(x))},
                                  {"y", qint64(std::round(y))},
                                  {"barcodeType", barcodeType.toStdString()}};
}

namespace {
int printLineInt(const nlohmann::ordered_json &map, const char *key) {
    const auto it = map.find(key);
    if (it == map.end() || !it->is_number())
        return 0;
    return it->is_number_integer() ? int(it->get<qint64>()) : int(std::round(it->get<double>()));
}

QString printLineText(const nlohmann::ordered_json &map, const char *key) {
    const auto it = map.find(key);
    return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
} // namespace

PrintLineData PrintLineData::fromJson(const nlohmann::ordered_json &map) {
    PrintLineData d;
    if (!map.is_object())
        return d;
    d.type = printLineText(map, "type");
    d.content = printLineText(map, "content");
    d.size = printLineInt(map, "size");
    d.align = printLineInt(map, "align");
    d.weight = printLineInt(map, "weight");
    d.width = printLineInt(map, "width");
    d.height = printLineInt(map, "height");
    d.linefeed = printLineInt(map, "linefeed");
    d.x = printLineInt(map, "x");
    d.y = printLineInt(map, "y");
    d.barcodeType = printLineText(map, "barcodeType");
    return d;
}
