#pragma once
// A record the service names twice with one shape is one struct and a `using` for the second
// name. The registry finds records by name, so the second name is registered with the first
// one's table: conversions by name and the fuzzed readers see both names as before.
#include "json/json_record.h"

template <JsonRecord T> class JsonRecordAlias {
public:
    // A static of the alias's .cpp; typeName outlives it (a literal).
    explicit JsonRecordAlias(const char *typeName) : m_desc(JsonRecordTraits<T>::desc) {
        m_desc.typeName = typeName;
        m_desc.index = &m_index; // its own index, derived from the shared table on first use
        jsonRegisterRecord(m_desc);
    }
    JsonRecordAlias(const JsonRecordAlias &) = delete;
    JsonRecordAlias &operator=(const JsonRecordAlias &) = delete;

private:
    const JsonTableIndex *m_index = nullptr;
    JsonRecordDesc m_desc;
};
