#pragma once
// An answer of the firm service read straight into its records: the text is parsed with simdjson
// and the envelope record is read from the DOM by the record reader (json_record.cpp). nlohmann
// builds a tree only when a caller asks for the answer as a map (rawMap).
#include "json/json_value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The zeroed room an answer's bytes may have after them (still their own allocation): with it,
// the text is parsed where it lies; without it, the parser first copies the whole text.
constexpr qsizetype kJsonAnswerRoom = 64;

struct JsonRecordDesc;

// The code (from "retCode", else "code") and message (from "msg", else "message") of an answer.
struct JsonAnswerHead {
    std::optional<qint64> code;
    std::optional<QString> message;
    // What the answer sent under "data" (its last one), noted while it is read: the kind as
    // nlohmann names it ("null", "array", "object", ...), null when the key is missing;
    // dataEmpty for an empty list or map.
    const char *dataKind = nullptr;
    bool dataEmpty = false;
    // The read stopped because what it built would pass the answer's budget (json_error.h).
    bool overBudget = false;
};

// The head of an answer object already in a tree. False, with the reason, when "retCode"/"code"
// is neither an integer nor null, or "msg"/"message" neither a text nor null.
bool jsonReadAnswerHead(const Json &answer, JsonAnswerHead &head, QString *error);

// Reads an answer text: its head and, when desc is given, the record of that type read from the
// whole answer object into record (a default-built one); rawMap, when given, receives the
// answer as a tree. False, with the reason in *error, when the text is no JSON (malformed,
// truncated, not UTF-8, nested deeper than kJsonMaxDepth), no object, its head is of the wrong
// kind or the record's reader fails (that failure also logs its one line); false with
// head.overBudget when the records and trees it builds would pass its budget, 8 times its
// bytes and at least 32 MiB (the read stops before that memory is taken). room: the bytes the
// text's allocation holds after it, readable (kJsonAnswerRoom or more: no copy). owner, when
// given, holds text and is let go once the parser holds its own tree, so the bytes are not kept
// beside the records while they are made. Never throws.
bool jsonReadAnswer(QByteArrayView text, JsonAnswerHead &head, const JsonRecordDesc *desc, void *record, Json *rawMap,
                    QString *error, qsizetype room = 0, QByteArray *owner = nullptr);
