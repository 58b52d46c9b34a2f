#include "util/img_data.h"

namespace {
Json textOrNull(const std::optional<QString> &text) { return text ? Json(text->toStdString()) : Json(); }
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
