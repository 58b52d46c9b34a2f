#include "json/json_convert.h"

#include "json/json_convert_class_collection.h"

namespace jsonconv {

// toInt, toDouble, toText, toBool and toDateTime are in json_record.cpp, written once for both
// kinds of JSON value the record reader reads.

Json fromDateTime(const QDateTime &v) {
    if (!v.isValid())
        return nullptr;
    // Local times as they are; any other zone in UTC with "Z".
    if (v.timeSpec() == Qt::LocalTime)
        return v.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    return (v.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z')).toStdString();
}

QString notAMap(const Json &v) {
    return QStringLiteral("type '%1' is not a subtype of type 'Map<String, dynamic>'").arg(QString::fromLatin1(jsonKindName(v)));
}

} // namespace jsonconv

JsonConvert::JsonConvert() : m_classes(&JsonConvertClassCollection::instance()) {}

JsonConvert &jsonConvert() {
    static JsonConvert instance;
    return instance;
}

std::optional<std::any> JsonConvert::convert(const QString &typeName, const Json &value) const noexcept {
    if (value.is_null())
        return std::nullopt;
    auto scalar = [&](auto tag) -> std::optional<std::any> {
        using T = decltype(tag);
        if (auto v = convert<T>(value))
            return std::any(std::move(*v));
        return std::nullopt;
    };
    if (typeName == QLatin1String("String"))
        return scalar(QString());
    if (typeName == QLatin1String("int"))
        return scalar(qint64());
    if (typeName == QLatin1String("double"))
        return scalar(double());
    if (typeName == QLatin1String("DateTime"))
        return scalar(QDateTime());
    if (typeName == QLatin1String("bool"))
        return scalar(bool());
    if (typeName == QLatin1String("Map") || typeName.startsWith(QLatin1String("Map<"))) {
        if (value.is_object())
            return std::any(value);
        jsonLogFailure(typeName, jsonconv::notAMap(value));
        return std::nullopt;
    }
    try {
        if (auto reader = (*m_classes)[typeName]) {
            if (!value.is_object())
                throw JsonError(jsonconv::notAMap(value));
            return reader(value);
        }
        throw JsonError(typeName + QStringLiteral(" unimplemented,you can try running the app again"));
    } catch (const JsonError &e) {
        jsonLogFailure(typeName, e.message());
    } catch (const std::exception &e) {
        jsonLogFailure(typeName, QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

QString jsonNotAMapText(const Json &value) { return jsonconv::notAMap(value); }
