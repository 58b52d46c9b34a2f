#pragma once
// BaseEntity<T>: the envelope of every answer of the firm service. Code from "retCode" (else
// "code"), message from "msg" (else "message"), the whole answer kept as rawMap, and the typed
// payload built from the whole answer object:
//   T = QString: the answer's text form {key: value, ...};  T = Json: the answer itself;
//   any other T (an envelope record such as GoodsListEntity): JsonConvert::fromJsonAsT<T>, so
//   the record reads "data" itself.
// A code that is present and not negative is success.
#include "json/json_convert.h"
#include "network/error_handle.h"

#include <QByteArrayView>

template <class T> struct BaseEntity {
    std::optional<qint64> code;
    std::optional<QString> message;
    std::optional<T> data;
    std::optional<Json> rawMap;

    BaseEntity() = default;
    BaseEntity(const BaseEntity &) = default;
    BaseEntity(BaseEntity &&) = default;
    BaseEntity &operator=(const BaseEntity &) = default;
    BaseEntity &operator=(BaseEntity &&) = default;
    ~BaseEntity() {
        if (rawMap)
            jsonRelease(*rawMap);
        if constexpr (std::is_same_v<T, Json>) {
            if (data)
                jsonRelease(*data);
        }
    }
    // The error envelope of an answer that could not be read: code -1001 and the failure's text.
    explicit BaseEntity(const QString &errorMessage) : code(ExceptionHandle::parseError), message(errorMessage) {}

    bool isSuccess() const { return code && *code >= 0; }

    // Reads an answer object. Absent (with the reason in error) when "retCode"/"code" is not an
    // integer or null, "msg"/"message" not a text or null, or the payload's reader fails.
    static std::optional<BaseEntity> fromJson(Json answer, QString *error = nullptr);

    // Decodes an answer body: the envelope, or the error envelope (-1001 with the reason) when the
    // text is no JSON object or cannot be read. Never throws.
    static BaseEntity decode(QByteArrayView body);
};

namespace baseentity {
// The code or message member under the first of two keys present; false on a wrong kind.
bool readCode(const Json &answer, std::optional<qint64> &code, QString *error);
bool readMessage(const Json &answer, std::optional<QString> &message, QString *error);
} // namespace baseentity

template <class T> std::optional<BaseEntity<T>> BaseEntity<T>::fromJson(Json answer, QString *error) {
    if (!answer.is_object()) {
        if (error)
            *error = jsonconv::notAMap(answer);
        return std::nullopt;
    }
    BaseEntity out;
    if (!baseentity::readCode(answer, out.code, error) || !baseentity::readMessage(answer, out.message, error))
        return std::nullopt;
    if constexpr (std::is_same_v<T, QString>) {
        out.data = jsonText(answer);
    } else if constexpr (std::is_same_v<T, Json>) {
        out.data = answer;
    } else {
        QString failure;
        out.data = JsonConvert::fromJsonAsT<T>(answer, &failure);
        // A payload whose reader failed (one malformed row) is a parse error, not "no data".
        if (!out.data && !failure.isEmpty()) {
            if (error)
                *error = failure;
            return std::nullopt;
        }
    }
    out.rawMap = std::move(answer);
    return out;
}

template <class T> BaseEntity<T> BaseEntity<T>::decode(QByteArrayView body) {
    QString error;
    Json answer = parseJson(body, &error);
    if (answer.is_discarded())
        return BaseEntity(error);
    auto entity = fromJson(std::move(answer), &error);
    if (!entity)
        return BaseEntity(error);
    return std::move(*entity);
}
