#pragma once
// Lists that the shop service sends with holes: an element that is JSON null or does not
// convert stays as an empty entry (written back as JSON null) instead of failing the whole
// record as every other list does. Included by record .cpp files after json/json_record.h.
//
//   JSON_FIELDS(X, ..., F("data", data), ...);
//   JSON_READER(X, json) { return jsonReadWithHoles<X>(json, {"data"}, [&](X &r) {
//       jsonReadListWithHoles<X>(r.data, json, "data"); }); }
#include "json/json_record.h"

#include <initializer_list>

// The element codec of such a list: a hole is no failure, and is written as JSON null.
template <class E> struct JsonCodec<std::optional<E>> {
    static QString typeName() { return JsonCodec<E>::typeName(); }
    static std::optional<std::optional<E>> asT(const Json &v) {
        return std::optional<std::optional<E>>(std::in_place, jsonConvert().convert<E>(v));
    }
    static Json write(const std::optional<E> &v) { return v ? JsonCodec<E>::write(*v) : Json(); }
};

template <class E> using JsonListWithHoles = std::optional<QList<std::optional<E>>>;

// One key of json into a list with holes. A missing key or JSON null leaves the list absent; a
// value that is no list fails the record, as for any list. key must outlive the call's log lines
// (a literal).
template <class T, class E> void jsonReadListWithHoles(JsonListWithHoles<E> &out, const Json &json, const char *key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return;
    JsonReadScope scope(JsonRecordTraits<T>::typeName);
    scope.setKey(key);
    if (!it->is_array())
        jsonrec::throwAt(QStringLiteral("type '%1' is not a subtype of type 'List<dynamic>'")
                             .arg(QString::fromLatin1(jsonKindName(*it))));
    QList<std::optional<E>> list;
    list.reserve(qsizetype(it->size()));
    qsizetype i = 0;
    for (const auto &e : *it) {
        scope.setIndex(i++);
        list.append(jsonConvert().convert<E>(e));
    }
    out = std::move(list);
}

// The generic reader for every key but the lists with holes, then readHoles for those.
template <class T, class ReadHoles>
T jsonReadWithHoles(const Json &json, std::initializer_list<const char *> holeKeys, ReadHoles readHoles) {
    if (!json.is_object())
        throw JsonError(jsonconv::notAMap(json));
    Json rest = json;
    for (const char *k : holeKeys)
        rest.erase(k);
    T record = jsonReadFields<T>(rest);
    readHoles(record);
    return record;
}
