#pragma once
// The light record of pickers and search lists, the colour/size kinds and unit kind names.
#include <QList>
#include <concepts>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// One entry of a picker or search list; the payload is whatever the list carries.
template <class T = nlohmann::ordered_json> struct PubItem {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> code;
    std::optional<QString> photo;
    std::optional<T> data;

    // "id" must be a whole number; a map without one is malformed and gives nothing.
    static std::optional<PubItem> fromJson(const nlohmann::ordered_json &j)
        requires std::same_as<T, nlohmann::ordered_json>
    {
        if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer())
            return std::nullopt;
        PubItem item;
        item.id = j["id"].get<qint64>();
        auto text = [&](const char *key) -> std::optional<QString> {
            const auto it = j.find(key);
            if (it == j.end() || !it->is_string())
                return std::nullopt;
            return QString::fromStdString(it->template get<std::string>());
        };
        item.name = text("name");
        item.code = text("code");
        item.photo = text("photo");
        if (const auto it = j.find("data"); it != j.end() && !it->is_null())
            item.data = *it;
        return item;
    }
    // Always the five keys "id", "name", "code", "data", "photo"; absent values are null.
    nlohmann::ordered_json toJson() const
        requires std::same_as<T, nlohmann::ordered_json>
    {
        auto text = [](const std::optional<QString> &v) {
            return v ? nlohmann::ordered_json(v->toStdString()) : nlohmann::ordered_json();
        };
        nlohmann::ordered_json j;
        j["id"] = id;
        j["name"] = text(name);
        j["code"] = text(code);
        j["data"] = data ? *data : nlohmann::ordered_json();
        j["photo"] = text(photo);
        return j;
    }
};

template <class T = nlohmann::ordered_json> struct PubSelectItem : PubItem<T> {};

// A kind of goods variant the firm has switched on.
struct SkuType {
    static constexpr int color = 2;
    static constexpr int size = 1;
    int kind = 0;
    QString name; // the firm's own name for the kind
    bool operator==(const SkuType &) const = default;
    // Colour first when it is open, then size.
    static QList<SkuType> openTypes(bool colorOpen, const QString &colorName, bool sizeOpen, const QString &sizeName);
};

class UnitType {
public:
    // 0 "普通", 1 "主副单位", 2 "多规格", anything else "多包装" (translated).
    static QString getTypeName(qint64 type);
};
