#pragma once
// What a save of a record was answered: the service may accept a save and send no record
// back, which is not a failure (a second press would create a second record).
#include <optional>

template <class T> struct SaveAnswer {
    bool accepted = false;
    std::optional<T> record; // the stored record, when the answer carried one
};
