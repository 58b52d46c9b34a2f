#include "util/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_quitSignalPipe[2] = {-1, -1};

extern "C" void quitSignalHandler(int)
{
    const int saved = errno;
    const char byte = 1;
    // Only async-signal-safe work here; a full pipe already holds a quit.
    [[maybe_unused]] const ssize_t n = ::write(g_quitSignalPipe[1], &byte, 1);
    errno = saved;
}
} // namespace

bool installQuitSignals()
{
    if (g_quitSignalPipe[0] >= 0)
        return true;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    for (int fd : fds) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    g_quitSignalPipe[0] = fds[0];
    g_quitSignalPipe[1] = fds[1];

    auto *notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char buffer[16];
        while (::read(g_quitSignalPipe[0], buffer, sizeof buffer) > 0) {
        }
        // exit, not quit: quit asks every window to close first, and the main window's close
        // asks the user; a signal ends the program without a question (the open bill keeps
        // its lost-bill record at aboutToQuit).
        QCoreApplication::exit(0);
    });

    struct sigaction action = {};
    action.sa_handler = quitSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ok = ::sigaction(sig, &action, nullptr) == 0 && ok;
    return ok;
}
