#pragma once
// The service's answer record: its payload under "data", its message under "msg" and its
// code under "retCode", read and written in that order. One struct and one field table for
// every answer of that shape; a header names one with a `using` and JSON_RECORD_DECL:
//
//   using RoleEntity = JsonEnvelope<QList<RoleData>>;          // data, msg, retCode null by default
//   JSON_RECORD_DECL(RoleEntity);
//   using CodeNameEntity = JsonEnvelope<CodeNameData, JsonUnset::Msg | JsonUnset::RetCode>;
//   using ExecBillEntity = JsonEnvelopeOf<QList<ExecBillData>, QString, qint64>; // "", 0 by default
//
// and its .cpp registers it with JSON_ENVELOPE(RoleEntity) after json/json_record.h. The traits
// stay one per name, so log lines and the registry name the answer as before. Two answers with
// one payload are one type: the second name is a JsonRecordAlias (entity/record_alias.h).
#include "json/json_record_traits.h"

// The members without a default (the table's .unset()): the writer refuses an envelope where
// one of them holds no value. The reader takes a missing or null member either way.
enum class JsonUnset : quint8 { None = 0, Data = 1, Msg = 2, RetCode = 4, All = Data | Msg | RetCode };

constexpr JsonUnset operator|(JsonUnset a, JsonUnset b) { return JsonUnset(quint8(a) | quint8(b)); }
constexpr bool jsonUnsetHas(JsonUnset set, JsonUnset member) { return (quint8(set) & quint8(member)) != 0; }

// The members as declared: an envelope whose msg and retCode default to "" and 0 instead of
// null names their types.
template <class Data, class Msg, class RetCode, JsonUnset Unset = JsonUnset::None> struct JsonEnvelopeOf {
    Data data{};
    Msg msg{};
    RetCode retCode{};
    static constexpr JsonUnset kUnset = Unset;
};

// The usual envelope: every member null until read.
template <class Payload, JsonUnset Unset = JsonUnset::None>
using JsonEnvelope = JsonEnvelopeOf<std::optional<Payload>, std::optional<QString>, std::optional<qint64>, Unset>;

// A table row, marked .unset() when the envelope's flags name its member.
template <class Row> constexpr Row jsonEnvelopeRow(Row row, JsonUnset unset, JsonUnset member) {
    return jsonUnsetHas(unset, member) ? row.unset() : row;
}

// The envelope's table, reader, writer and registration: for its .cpp, after json/json_record.h.
#define JSON_ENVELOPE(X)                                                                                               \
    JSON_RECORD(X,                                                                                                     \
        jsonEnvelopeRow(F("data", data), Self::kUnset, JsonUnset::Data),                                               \
        jsonEnvelopeRow(F("msg", msg), Self::kUnset, JsonUnset::Msg),                                                  \
        jsonEnvelopeRow(F("retCode", retCode), Self::kUnset, JsonUnset::RetCode))
