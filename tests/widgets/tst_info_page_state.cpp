// labels: gui
// Detail and edit pages: Alt+S saves once per press, Escape cancels and goes on to the
// handlers around the page, the save button and its hint, and leaving a page shown in an
// in-app window.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/state_page/info_page_state.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/widget_fixture.h"

#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace tst_info_page_state {

namespace {
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

class UnitPage : public InfoPageState {
public:
    int saves = 0;
    int cancels = 0;
    int *cancelsOutside = nullptr; // counted where the page going away leaves it
    bool emptyActions = false;
    bool leaveOnCancel = false;
    Gate *gate = nullptr; // a save waits for it
    QLineEdit *edit = nullptr;

    QWidget *title() override { return new QLabel(QStringLiteral("单位")); }
    QWidget *buildBody() override {
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("unitName"));
        return edit;
    }
    QList<QWidget *> buildHeaderActions() override {
        if (emptyActions)
            return {new QWidget};
        return InfoPageState::buildHeaderActions();
    }
    QCoro::Task<void> onSaveInfo() override {
        ++saves;
        if (gate)
            co_await qCoro(gate, &Gate::opened);
    }
    void onCancelInfo() override {
        ++cancels;
        if (cancelsOutside)
            ++*cancelsOutside;
        if (leaveOnCancel)
            InfoPageState::onCancelInfo();
    }
};

// Around the page: records the keys that reach it.
class Outer : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
};

void sendKey(QWidget *to, int key, Qt::KeyboardModifiers mods, bool autoRepeat) {
    const QString text = key == Qt::Key_S && !mods ? QStringLiteral("s") : QString();
    QKeyEvent press(QEvent::KeyPress, key, mods, text, autoRepeat);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(to, &release);
}

QWidget *saveButton(InfoPageState *page) {
    return page->appBar() ? page->appBar()->findChild<QWidget *>(QStringLiteral("saveButton")) : nullptr;
}
} // namespace

class TstInfoPageState : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> frame;

    // The page inside a window that records what reaches it, the focus in the page's field.
    static std::unique_ptr<Outer> around(UnitPage *page) {
        auto outer = std::make_unique<Outer>();
        auto *lay = new QVBoxLayout(outer.get());
        lay->addWidget(page);
        outer->resize(500, 400);
        outer->show();
        outer->activateWindow();
        if (!QTest::qWaitForWindowActive(outer.get()))
            qWarning("window not active");
        QCoreApplication::processEvents();
        page->edit->setFocus();
        return outer;
    }

private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() { frame.reset(); }
    void init() {
        ENV::isDesktop = true;
        for (DialogRoute *r : DialogRoute::stack())
            r->pop();
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<bool>("emptyActions");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("cancels");
        QTest::addColumn<bool>("reachesOuter");
        const int alt = int(Qt::AltModifier);
        QTest::newRow("Alt+S saves") << int(Qt::Key_S) << alt << false << false << 1 << 0 << false;
        QTest::newRow("a held Alt+S does not save again") << int(Qt::Key_S) << alt << true << false << 0 << 0 << false;
        QTest::newRow("Alt+S saves without a save button") << int(Qt::Key_S) << alt << false << true << 1 << 0 << false;
        QTest::newRow("Escape cancels and goes on") << int(Qt::Key_Escape) << 0 << false << false << 0 << 1 << true;
        QTest::newRow("S alone is typed") << int(Qt::Key_S) << 0 << false << false << 0 << 0 << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(bool, emptyActions);
        auto *page = new UnitPage;
        page->emptyActions = emptyActions;
        auto outer = around(page);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page->edit));
        QCOMPARE(saveButton(page) != nullptr, !emptyActions);
        sendKey(page->edit, key, Qt::KeyboardModifiers(modifiers), autoRepeat);
        QCoreApplication::processEvents();
        QTEST(page->saves, "saves");
        QTEST(page->cancels, "cancels");
        QTEST(outer->keys.contains(key), "reachesOuter");
    }

    void oneSaveAtATime() {
        Gate gate;
        auto *page = new UnitPage;
        page->gate = &gate;
        auto outer = around(page);
        sendKey(page->edit, Qt::Key_S, Qt::AltModifier, false);
        QCOMPARE(page->saves, 1);
        QVERIFY(page->saving());
        sendKey(page->edit, Qt::Key_S, Qt::AltModifier, false);
        QWidget *button = saveButton(page);
        QVERIFY(!button->isEnabled()); // shows that the save runs
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(page->saves, 1);
        gate.open();
        QCoreApplication::processEvents();
        QVERIFY(!page->saving());
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(page->saves, 2);
        gate.open();
        QCoreApplication::processEvents();
        QVERIFY(!page->saving());
    }

    void saveButtonCaption_data() {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("desktop") << true << QStringList{"保存", "【Alt+S】"};
        QTest::newRow("compact") << false << QStringList{"保存"};
    }
    void saveButtonCaption() {
        QFETCH(bool, desktop);
        ENV::isDesktop = desktop;
        auto *page = new UnitPage;
        auto outer = around(page);
        auto *button = qobject_cast<ExIconButton *>(saveButton(page));
        QVERIFY(button);
        QCOMPARE(button->iconWidget()->icon(), 58906);
        QCOMPARE(button->params().iconSize, 24.0);
        QCOMPARE(button->toolTip(), QStringLiteral("热键【Alt+S】快速保存"));
        QStringList texts;
        for (QLabel *l : button->findChildren<QLabel *>())
            texts << l->text();
        QTEST(texts, "texts");
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(page->saves, 1);
    }

    // In an in-app window the title drags the window, and every way out goes through the
    // page's cancel once.
    // A dialog closing over an in-app window gives the focus back to the control that had it,
    // not to the window's first field.
    void dialogClosingGivesTheFocusBack() {
        auto *page = new QWidget;
        auto *lay = new QVBoxLayout(page);
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        lay->addWidget(first);
        lay->addWidget(second);
        frame->app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame->app.get()));
        auto task = FormRoutes::instance().to(page, ToOptions{});
        QTRY_VERIFY(second->isVisible());
        second->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(second));
        DialogRoute *dialog = DialogRoute::push(new QPushButton(QStringLiteral("确定")), {});
        QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        dialog->pop();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(second));
        DialogRoute::of(page)->pop();
    }

    void leavingAnInAppWindow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("back button") << QStringLiteral("back");
        QTest::newRow("request to leave") << QStringLiteral("maybePop");
        QTest::newRow("right click on the title") << QStringLiteral("title");
    }
    void leavingAnInAppWindow() {
        QFETCH(QString, how);
        auto *page = new UnitPage;
        page->leaveOnCancel = true;
        int cancels = 0;
        page->cancelsOutside = &cancels;
        QPointer<UnitPage> guard(page);
        ToOptions options;
        options.barrierDismissible = true; // Escape also reaches the route
        bool done = false;
        auto run = [](ToOptions o, QWidget *p, bool &d) -> QCoro::Task<void> {
            auto t = FormRoutes::instance().to(p, o);
            co_await std::move(t);
            d = true;
        };
        frame->app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame->app.get()));
        auto task = run(options, page, done);
        QCOMPARE(FormRoutes::windows().size(), 1);
        QTRY_VERIFY(page->isVisible());
        QTRY_VERIFY(page->appBar());
        QVERIFY(page->appBar()->titleWidget()->inherits("MouseMovedTitle"));
        QVERIFY(qobject_cast<MouseMovedTitle *>(page->appBar()->titleWidget())->active());
        if (how == QLatin1String("escape")) {
            page->edit->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page->edit));
            QTest::keyClick(page->edit, Qt::Key_Escape);
        } else if (how == QLatin1String("back")) {
            ExIconButton *back = page->appBar()->backButton();
            QTRY_VERIFY(back->isVisible());
            QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        } else if (how == QLatin1String("title")) {
            QWidget *title = page->appBar()->titleWidget();
            QTest::mousePress(title, Qt::RightButton, {}, title->rect().center());
            QTest::mouseRelease(title, Qt::RightButton, {}, title->rect().center());
        } else {
            DialogRoute::of(page)->maybePop();
        }
        QTRY_VERIFY(done);
        QVERIFY(FormRoutes::windows().isEmpty());
        QTRY_VERIFY(!guard);
        QCOMPARE(cancels, 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstInfoPageState)

#include "tst_info_page_state.moc"

} // namespace tst_info_page_state
