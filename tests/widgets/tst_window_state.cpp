// labels: gui
// Screens that fill the application window: the close button asks every one of them, the
// window manager keeps the window from closing by itself, and the title strip lies over the
// top of the body.
#include "widget_test_main.h"
#include "platform/platform_services.h"
#include "fake_services.h"
#include "widgets/state_page/window_state.h"

#include <QLabel>
#include <QtTest>
#include <memory>

namespace tst_window_state {

namespace {
class RecordingWindowManager : public testenv::FakeWindowManager {
public:
    bool prevented = false;
    QColor background;
    void setPreventClose(bool p) override { prevented = p; }
    void setBackgroundColor(const QColor &c) override { background = c; }
};

class Screen : public WindowState {
public:
    Screen(QString name, QStringList &trace) : m_name(std::move(name)), m_trace(trace) {}
    std::function<void()> onClose;
    void onWindowClose() override {
        m_trace << m_name;
        if (onClose)
            onClose();
    }

protected:
    QWidget *title() override { return new QLabel(m_name); }
    QWidget *body() override { return new QLabel(QStringLiteral("body")); }

private:
    QString m_name;
    QStringList &m_trace;
};
} // namespace

class TstWindowState : public QObject {
    Q_OBJECT
    std::shared_ptr<RecordingWindowManager> wm;

    static std::unique_ptr<Screen> shown(const QString &name, QStringList &trace) {
        auto s = std::make_unique<Screen>(name, trace);
        s->resize(600, 400);
        s->show();
        QCoreApplication::processEvents();
        return s;
    }

private Q_SLOTS:
    void init() {
        PlatformServices::instance().clear();
        wm = std::make_shared<RecordingWindowManager>();
        PlatformServices::instance().registerService(wm);
    }
    void cleanup() { PlatformServices::instance().clear(); }

    void closeGoesToEveryRegisteredScreen() {
        QStringList trace;
        int fallback = 0;
        wm->onCloseRequested = [&fallback] { ++fallback; };
        auto main = shown(QStringLiteral("main"), trace);
        auto print = shown(QStringLiteral("print"), trace);
        QVERIFY(main->listening() && print->listening());
        QVERIFY(wm->prevented);
        QCOMPARE(wm->background.alpha(), 0);
        wm->closeRequested();
        QCOMPARE(trace, (QStringList{"main", "print"}));
        QCOMPARE(fallback, 0);
        // A screen that is gone is asked no more; with none left the start-up close applies.
        print.reset();
        wm->closeRequested();
        QCOMPARE(trace, (QStringList{"main", "print", "main"}));
        main.reset();
        wm->closeRequested();
        QCOMPARE(fallback, 1);
    }

    void aScreenThatGoesAwayDuringTheCloseIsSkipped() {
        QStringList trace;
        auto first = shown(QStringLiteral("first"), trace);
        auto second = shown(QStringLiteral("second"), trace);
        first->onClose = [&second] { second.reset(); };
        wm->closeRequested();
        QCOMPARE(trace, (QStringList{"first"}));
        QCOMPARE(wm->listeners().size(), 1);
    }

    void titleStripOverTheBody() {
        QStringList trace;
        auto s = shown(QStringLiteral("main"), trace);
        QWidget *strip = s->titleStrip();
        QCOMPARE(strip->geometry(), QRect(0, 0, 600, WindowState::kTitleHeight));
        QCOMPARE(s->bodyWidget()->geometry(), QRect(0, 0, 600, 400));
        QCOMPARE(strip->layout()->contentsMargins(), QMargins(5, 7, 5, 7));
        QWidget *hit = s->childAt(300, 20);
        QVERIFY(hit == strip || strip->isAncestorOf(hit));
        QVERIFY(s->childAt(300, 200) == s->bodyWidget());
        s->resize(800, 500);
        QCoreApplication::processEvents();
        QCOMPARE(strip->width(), 800);
    }
};

ERP_WIDGET_TEST_MAIN(TstWindowState)

#include "tst_window_state.moc"

} // namespace tst_window_state
