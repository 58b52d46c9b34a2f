#include "util/img_data.h"

namespace {
Json textOrNull(const std::optional<QString> &text) { return text ? Json(text->toStdString()) : Json(); }

std::optional<QString> imgDataText(const Json &json, const char *key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return jsonQString(it->get<std::string>());
}
} // namespace

Json ImgData::toJson() const {
    Json out = Json::object();
    out["source"] = static_cast<int>(source);
    out["path"] = textOrNull(path);
    out["file_key"] = fileKey.toStdString();
    if (bytes) {
        Json list = Json::array();
        for (const char b : *bytes)
            list.push_back(static_cast<unsigned char>(b));
        out["bytes"] = std::move(list);
    } else {
        out["bytes"] = nullptr;
    }
    out["ex_name"] = textOrNull(exName);
    out["select"] = select;
    return out;
}

std::optional<ImgData> ImgData::fromJson(const Json &json) {
    if (!json.is_object())
        return std::nullopt;
    const auto source = json.find("source");
    const auto key = json.find("file_key");
    const auto select = json.find("select");
    if (source == json.end() || !source->is_number_integer() || key == json.end() || !key->is_string() ||
        select == json.end() || !select->is_boolean())
        return std::nullopt;
    const auto pos = source->get<qint64>();
    if (pos < 0 || pos > static_cast<qint64>(ImgSource::bytes))
        return std::nullopt;
    ImgData d;
    d.source = static_cast<ImgSource>(pos);
    d.path = imgDataText(json, "path");
    d.fileKey = jsonQString(key->get<std::string>());
    const auto bytes = json.find("bytes");
    if (bytes != json.end() && bytes->is_array()) {
        QByteArray b;
        b.reserve(qsizetype(bytes->size()));
        for (const auto &v : *bytes) {
            if (!v.is_number_integer() || v.get<qint64>() < 0 || v.get<qint64>() > 255)
                return std::nullopt;
            b.append(static_cast<char>(v.get<int>()));
        }
        d.bytes = std::move(b);
    }
    d.exName = imgDataText(json, "ex_name");
    d.select = select->get<bool>();
    return d;
}
