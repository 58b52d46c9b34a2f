// Runs a fuzz target's saved inputs once each, without libFuzzer: the tests' build links every
// target with this main, so the corpus is replayed by the suite on the suite's own core library.
//   fuzz_x_replay [--timeout=SECONDS] FOLDER|FILE...
// As libFuzzer does, the target is initialised once and first meets an empty input, then the
// inputs in order of size. A failure (a sanitizer's report, an abort, a fault, an input that
// takes longer than the timeout) names the input and ends the process with a non-zero status.
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

// Read by the handlers below, which may only write what is already there.
char s_current[4096] = "(the empty input)";

void tellCurrent() {
    const char head[] = "replay: FAILED on input ";
    [[maybe_unused]] auto a = write(STDERR_FILENO, head, sizeof head - 1);
    [[maybe_unused]] auto b = write(STDERR_FILENO, s_current, strlen(s_current));
    [[maybe_unused]] auto c = write(STDERR_FILENO, "\n", 1);
}

void onFatalSignal(int sig) {
    if (sig == SIGALRM) {
        const char text[] = "replay: an input ran past its time\n";
        [[maybe_unused]] auto n = write(STDERR_FILENO, text, sizeof text - 1);
    }
    tellCurrent();
    signal(sig, SIG_DFL);
    if (sig == SIGALRM)
        _exit(70);
    raise(sig);
}

struct Input {
    std::string path;
    std::uintmax_t size = 0;
};

bool collect(const std::filesystem::path &where, std::vector<Input> &inputs) {
    std::error_code error;
    if (std::filesystem::is_regular_file(where, error)) {
        inputs.push_back({where.string(), std::filesystem::file_size(where, error)});
        return true;
    }
    if (!std::filesystem::is_directory(where, error)) {
        std::fprintf(stderr, "replay: %s is no file or folder\n", where.c_str());
        return false;
    }
    for (const auto &entry : std::filesystem::directory_iterator(where, error))
        if (entry.is_regular_file(error))
            inputs.push_back({entry.path().string(), entry.file_size(error)});
    if (error) {
        std::fprintf(stderr, "replay: cannot read %s: %s\n", where.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

// An input in a buffer of exactly its size, so that a read past its end is caught.
bool runOne(const Input &input) {
    std::unique_ptr<uint8_t[]> data(new uint8_t[input.size]);
    if (input.size > 0) {
        std::ifstream file(input.path, std::ios::binary);
        if (!file.read(reinterpret_cast<char *>(data.get()), std::streamsize(input.size))) {
            std::fprintf(stderr, "replay: cannot read %s\n", input.path.c_str());
            return false;
        }
    }
    LLVMFuzzerTestOneInput(data.get(), input.size);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    unsigned timeout = 60;
    std::vector<std::string> places;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--timeout=", 10) == 0)
            timeout = unsigned(std::strtoul(argv[i] + 10, nullptr, 10));
        else
            places.emplace_back(argv[i]);
    }
    if (places.empty()) {
        std::fprintf(stderr, "usage: %s [--timeout=SECONDS] FOLDER|FILE...\n", argv[0]);
        return 2;
    }
    std::vector<Input> inputs;
    for (const auto &place : places)
        if (!collect(place, inputs))
            return 2;
    std::sort(inputs.begin(), inputs.end(), [](const Input &a, const Input &b) {
        return a.size != b.size ? a.size < b.size : a.path < b.path;
    });

    __sanitizer_set_death_callback(tellCurrent);
    // Faults are the sanitizer's to report (it calls the callback above); these are not.
    for (int sig : {SIGABRT, SIGILL, SIGALRM})
        signal(sig, onFatalSignal);

    // The target sees only the program's name, as under libFuzzer with no options of its own.
    static int targetArgc = 1; // the application object keeps a reference to it
    static char **targetArgv = argv;
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&targetArgc, &targetArgv);

    alarm(timeout);
    runOne({});
    for (const auto &input : inputs) {
        std::snprintf(s_current, sizeof s_current, "%s", input.path.c_str());
        alarm(timeout);
        if (!runOne(input))
            return 2;
    }
    alarm(0);
    // A leak is found at exit, when no one input is to blame: replaying the files one at a time finds it.
    std::snprintf(s_current, sizeof s_current, "(none: at exit, after every input)");
    std::printf("replay: %zu inputs ran (leaks are looked for at exit)\n", inputs.size() + 1);
    return 0;
}
