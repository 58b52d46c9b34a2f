#pragma once
// What every fuzz target shares: the application object, preferences in a temporary folder,
// the core wired as the program wires it, and quiet logs (a reader logs one line per bad input,
// which at fuzzing speed would be all the target does).
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Once per process, from LLVMFuzzerInitialize.
void start(int *argc, char ***argv);
// The input as a QByteArray of its own.
inline QByteArray bytes(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}
// Runs a task to its end on this thread's event loop.
template <class T> T wait(QCoro::Task<T> &&task) { return QCoro::waitFor(std::move(task)); }
inline void wait(QCoro::Task<void> &&task) { QCoro::waitFor(std::move(task)); }
// A file path of this process's own in its temporary folder.
QString scratchPath(const QString &name);
// Ends what an input left for the event loop (replies and objects deleted later), so that what
// the input made is freed within it: libFuzzer takes an input that ends with more allocations
// than it freed for a leak and scans the whole heap after it.
void settle();

} // namespace fuzz

#define ERP_FUZZ_INIT                                                                              \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {                                 \
        fuzz::start(argc, argv);                                                                   \
        return 0;                                                                                  \
    }
