#pragma once
// For the few records written by hand around a nullable list of texts, which the engine's
// member counter cannot take (std::optional<QStringList> in an aggregate): the list read by the
// engine's own rules, and the registration without a field table.
#include "json/json_record.h"

// Missing or null: absent. Otherwise it must be a list whose every element gives a text (a
// number in its text form); anything else fails the reader, like any list member.
inline std::optional<QStringList> textListField(const Json &object, const char *key, JsonReadScope &scope) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    scope.setKey(key);
    QStringList out;
    jsonrec::readValue(out, *it, false, scope);
    return out;
}

template <class T> bool registerHandWrittenRecord() {
    return JsonConvertClassCollection::add(
        JsonRecordTraits<T>::typeName, [](const Json &json) -> std::any { return JsonRecordTraits<T>::read(json); },
        []() { return QStringList(); });
}
