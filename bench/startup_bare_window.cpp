// The anchor of bench_startup: a bare Qt 6 Widgets program that paints one window with a CJK
// label, then prints "painted" and ends. Its own small binary (Qt Widgets alone), so that its
// start counts only what any Qt window program pays. With BENCH_LOADER_INFO set it also prints
// the shared objects it has loaded ("objects N") to stderr.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <link.h>

namespace {
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QObject *target) : m_target(target) {}
    bool eventFilter(QObject *o, QEvent *e) override {
        if (!m_done && o == m_target && e->type() == QEvent::Paint) {
            m_done = true;
            QTimer::singleShot(0, [] {
                std::puts("painted");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QObject *m_target;
    bool m_done = false;
};
} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("登录 Quenlo"));
    label.resize(1260, 720);
    FirstPaint filter(&label);
    app.installEventFilter(&filter);
    label.show();
    const int code = app.exec();
    if (std::getenv("BENCH_LOADER_INFO")) {
        int objects = 0;
        dl_iterate_phdr(
            [](dl_phdr_info *, size_t, void *n) {
                ++*static_cast<int *>(n);
                return 0;
            },
            &objects);
        std::fprintf(stderr, "objects %d\n", objects);
    }
    return code;
}
