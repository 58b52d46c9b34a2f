#pragma once
// BaseEntity<T>: the envelope of every answer of the firm service. Code from "retCode" (else
// "code"), message from "msg" (else "message"), and the typed payload built from the whole
// answer object:
//   T = QString: the answer's text form {key: value, ...};  T = Json: the answer itself;
//   any other T (an envelope record such as GoodsListEntity): read by the record reader
//   straight from the parsed text, so the record reads "data" itself.
// The answer as a tree (rawMap) is built only when the caller asks for it (and for T = Json or
// QString, whose payload is that tree). A code that is present and not negative is success.
#include "json/json_answer.h"
#include "json/json_convert.h"
#include "network/error_handle.h"

#include <QByteArray>
#include <QByteArrayView>

#include <concepts>

template <class T> struct BaseEntity {
    std::optional<qint64> code;
    std::optional<QString> message;
    std::optional<T> data;
    std::optional<Json> rawMap;
    bool unreadable = false; // the error envelope of an answer that could not be read
    bool overBudget = false; // ... because reading it would build more than its budget
    // What the answer sent under "data" (JsonAnswerHead), as decode read it.
    const char *dataKind = nullptr;
    bool dataEmpty = false;

    BaseEntity() = default;
    // The error envelope of an answer that could not be read: code -1001 and the failure's text.
    explicit BaseEntity(const QString &errorMessage)
        : code(ExceptionHandle::parseError), message(errorMessage), unreadable(true) {}

    bool isSuccess() const { return code && *code >= 0; }

    // Reads an answer object. Absent (with the reason in error) when "retCode"/"code" is not an
    // integer or null, "msg"/"message" not a text or null, or the payload's reader fails.
    static std::optional<BaseEntity> fromJson(Json answer, QString *error = nullptr);

    // Decodes an answer body: the envelope, or the error envelope (-1001 with the reason) when the
    // text is no JSON object or cannot be read. keepRawMap: also keep the answer as rawMap.
    // Never throws.
    static BaseEntity decode(QByteArrayView body, bool keepRawMap = false) { return decode(body, 0, keepRawMap); }
    // ... of a body as the transport hands it: the room left after its bytes spares the parser
    // a copy of the whole text (kJsonAnswerRoom).
    template <class B>
    requires std::same_as<B, QByteArray>
    static BaseEntity decode(const B &body, bool keepRawMap = false) {
        return decode(QByteArrayView(body), body.capacity() - body.size(), keepRawMap);
    }
    // ... of a body handed over: its bytes go once they are parsed, before the records are made,
    // so a long answer's text is not held beside its records.
    template <class B>
    requires std::same_as<B, QByteArray>
    static BaseEntity decode(B &&body, bool keepRawMap = false) {
        QByteArray owned = std::move(body);
        return decode(QByteArrayView(owned), owned.capacity() - owned.size(), keepRawMap, &owned);
    }

private:
    static BaseEntity decode(QByteArrayView body, qsizetype room, bool keepRawMap, QByteArray *owner = nullptr);
    static BaseEntity failed(const QString &error, const JsonAnswerHead &head) {
        BaseEntity out(error);
        out.overBudget = head.overBudget;
        return out;
    }
};

template <class T> std::optional<BaseEntity<T>> BaseEntity<T>::fromJson(Json answer, QString *error) {
    if (!answer.is_object()) {
        if (error)
            *error = jsonconv::notAMap(answer);
        return std::nullopt;
    }
    BaseEntity out;
    JsonAnswerHead head;
    if (!jsonReadAnswerHead(answer, head, error))
        return std::nullopt;
    out.code = std::move(head.code);
    out.message = std::move(head.message);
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
    if (const auto sent = answer.find("data"); sent != answer.end()) {
        out.dataKind = sent->type_name();
        out.dataEmpty = sent->is_structured() && sent->empty();
    }
    out.rawMap = std::move(answer);
    return out;
}

template <class T>
BaseEntity<T> BaseEntity<T>::decode(QByteArrayView body, qsizetype room, bool keepRawMap, QByteArray *owner) {
    QString error;
    JsonAnswerHead head;
    BaseEntity out;
    if constexpr (JsonRecord<T>) {
        Json raw;
        out.data.emplace();
        if (!jsonReadAnswer(body, head, &JsonRecordTraits<T>::desc, &*out.data, keepRawMap ? &raw : nullptr, &error,
                            room, owner))
            return failed(error, head);
        if (keepRawMap)
            out.rawMap = std::move(raw);
    } else {
        static_assert(std::is_same_v<T, QString> || std::is_same_v<T, Json>, "BaseEntity of a record, Json or QString");
        Json answer;
        if (!jsonReadAnswer(body, head, nullptr, nullptr, &answer, &error, room, owner))
            return failed(error, head);
        if constexpr (std::is_same_v<T, QString>)
            out.data = jsonText(answer);
        else
            out.data = answer;
        out.rawMap = std::move(answer);
    }
    out.code = std::move(head.code);
    out.message = std::move(head.message);
    out.dataKind = head.dataKind;
    out.dataEmpty = head.dataEmpty;
    return out;
}
