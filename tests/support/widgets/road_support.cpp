#include "road_support.h"

#include "stall_probe.h"

#include "nav/form_routes.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/main_form.h"
#include "forms/login/login_form.h"
#include "main/app_main.h"
#include "pages/home/home_navigator.h"
#include "pages/login/login_page.h"
#include "road_bill_support.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "platform/platform_services.h"
#include "standin_all_routes.h"
#include "ui/util/icon_provider.h"
#include "ui/util/toast_widget.h"
#include "util/secret_store.h"
#include "util/sp_util.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace roads {

namespace {

// With ERP_STALL_PROBE set (the stall benchmark runs the roads so), the longest stall of the
// window's thread in each road is printed when the unit ends, a line "road stall: <road> <ms>".
std::unique_ptr<testenv::StallProbe> &roadStallProbe() {
    static std::unique_ptr<testenv::StallProbe> probe;
    return probe;
}

void roadStallStart() {
    if (!qEnvironmentVariableIsSet("ERP_STALL_PROBE") || roadStallProbe())
        return;
    roadStallProbe() = std::make_unique<testenv::StallProbe>();
    roadStallProbe()->setLabel([] {
        const char *road = QTest::currentTestFunction();
        return road ? QString::fromLatin1(road) : QStringLiteral("(between roads)");
    });
    // ERP_STALL_PROBE=trace also prints each gap over 50 ms with its place on the monotonic
    // clock, to be matched with a profiler's samples (perf record -k CLOCK_MONOTONIC).
    if (qgetenv("ERP_STALL_PROBE") == "trace")
        roadStallProbe()->setGapHook(50, [](qint64 beginMs, qint64 endMs, qint64 gapMs) {
            const char *road = QTest::currentTestFunction();
            std::printf("road gap: %s %lld %lld %lld\n", road ? road : "(between roads)", static_cast<long long>(gapMs),
                        static_cast<long long>(beginMs), static_cast<long long>(endMs));
        });
    roadStallProbe()->start();
}

void roadStallReport() {
    auto &probe = roadStallProbe();
    if (!probe)
        return;
    probe->stop();
    for (const auto &[road, ms] : probe->longestByLabel())
        std::printf("road stall: %s %lld\n", qPrintable(road), static_cast<long long>(ms));
    std::fflush(stdout);
    probe.reset();
}

QList<QWidget *> roadRoots(const QWidget *root) {
    QList<QWidget *> out;
    if (root) {
        out << const_cast<QWidget *>(root);
        return out;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << w;
    return out;
}

template <class Match> QWidget *roadFind(const QWidget *root, Match match) {
    for (QWidget *top : roadRoots(root)) {
        if (top != root && match(top))
            return top;
        for (QWidget *w : top->findChildren<QWidget *>())
            if (w->isVisible() && match(w))
                return w;
    }
    return nullptr;
}

} // namespace

// ---- the program ----

NotTheProgram::NotTheProgram() {
    if (auto &probe = roadStallProbe())
        probe->hold();
}

NotTheProgram::~NotTheProgram() {
    if (auto &probe = roadStallProbe())
        probe->release();
}

App::App() { roadStallStart(); }

App::~App() {
    stop();
    m_standin.reset();
    roadStallReport();
}

void App::start(const AppOptions &options) {
    // As main names the application: the preferences live under these names.
    QApplication::setOrganizationName(QStringLiteral("Quenlo"));
    QApplication::setApplicationName(QStringLiteral("QuenloErp"));
    if (options.home.isEmpty()) {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_homePath = m_home->path();
    } else {
        m_homePath = options.home;
    }
    QVERIFY(QDir().mkpath(m_homePath + QStringLiteral("/config")));
    QVERIFY(QDir().mkpath(m_homePath + QStringLiteral("/cache")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_homePath + QStringLiteral("/config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_homePath + QStringLiteral("/cache")));
    SpUtil::reset();
    Firm::reset();
    PlatformServices::instance().clear();
    // The test machine has no keychain service: the secrets stay in memory, as the program
    // keeps them when none answers (without waiting for one that never does).
    SpUtil::setSecretStoreOpener([](QStringList) -> QCoro::Task<std::shared_ptr<SecretStore>> {
        co_return std::make_shared<MemorySecretStore>();
    });

    if (!m_standin) {
        standin::Config demo;
        demo.demo = true;
        m_standin = std::make_unique<testenv::StandinFixture>(demo);
        standin::Server &standin = m_standin->server();
        standin::installAllRoutes(standin);
        QVERIFY2(standin.fixtureErrors().isEmpty(), qPrintable(standin.fixtureErrors().join('\n')));
        // The stand-in's set-up and its answers are the test's work on this thread, not the
        // program's: they are no stall of the road.
        if (roadStallProbe()) {
            roadStallProbe()->skipGap();
            standin.setWorkHook([](bool working) {
                if (auto &probe = roadStallProbe())
                    working ? probe->hold() : probe->release();
            });
        }
    }

    m_window = std::make_unique<MainHostWindow>();
    if (!options.compact)
        m_window->resize(options.windowSize);
    m_window->awakeFromNib();
    m_window->show();
    // The layout as main reads it from its command line.
    QStringList arguments = QCoreApplication::arguments();
    if (options.compact)
        arguments << QStringLiteral("--compact");
    auto started = appMain(ENV::layoutOf(arguments));
    QTRY_VERIFY_WITH_TIMEOUT(started.isReady() && m_window->isVisible(), 20000);
    if (!options.compact)
        m_window->resize(options.windowSize);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    activate();
    if (options.account.isEmpty())
        return;
    if (options.compact)
        compactSignIn(options.account, options.password);
    else
        signIn(options.account, options.password);
}

void startCompact(std::unique_ptr<App> &app, bool signIn, const QString &home) {
    app.reset();
    LoginModel::codeLocked = false;
    app = std::make_unique<App>();
    AppOptions o;
    o.compact = true;
    o.home = home;
    if (!signIn)
        o.account.clear();
    app->start(o);
    if (signIn && !QTest::currentTestFailed())
        QVERIFY(compactHome(*app));
}

HomeNavigator *compactHome(const App &app) { return qobject_cast<HomeNavigator *>(app.screen()); }

LoginPage *App::compactLoginPage() {
    QPointer<LoginPage> page;
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT((page = qobject_cast<LoginPage *>(screen())), 20000);
        // A first start asks for the consent, then for the region: the user agrees and picks the first.
        const auto ready = [&] { return page && page->startState() == 1 && page->accountField()->isVisible(); };
        for (int step = 0; step < 3 && !ready(); ++step) {
            QTRY_VERIFY_WITH_TIMEOUT(ready() || findByName(QStringLiteral("guideAgree")) ||
                                         findByName(QStringLiteral("area_china")),
                                     20000);
            if (QWidget *agree = findByName(QStringLiteral("guideAgree"))) {
                QTest::qWait(250); // the dialog's fade-in
                click(agree);
                QTRY_VERIFY(!findByName(QStringLiteral("guideAgree")));
            } else if (QWidget *area = findByName(QStringLiteral("area_china"))) {
                QTest::qWait(250); // the sheet's slide-in
                click(area);
                QTRY_VERIFY(!findByName(QStringLiteral("area_china")));
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
    }();
    return QTest::currentTestFailed() ? nullptr : page.data();
}

void App::compactSignIn(const QString &account, const QString &password, bool asBurst) {
    QPointer<LoginPage> page = compactLoginPage();
    QVERIFY(page);
    activate();
    click(page->accountField());
    QTRY_COMPARE(focused(), static_cast<QWidget *>(page->accountField()));
    press(Qt::Key_A, Qt::ControlModifier);
    if (asBurst)
        burst(account + QLatin1Char('\r'));
    else
        type(account);
    // Once the service knows the account, the password row shows; Enter moves into it.
    QTRY_VERIFY_WITH_TIMEOUT(page && page->passwordField()->isVisible(), 10000);
    if (!asBurst)
        press(Qt::Key_Return);
    QTRY_COMPARE(focused(), static_cast<QWidget *>(page->passwordField()));
    press(Qt::Key_A, Qt::ControlModifier);
    if (asBurst)
        burst(password + QLatin1Char('\r'));
    else {
        type(password);
        press(Qt::Key_Return);
    }
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomeNavigator *>(screen()) && screen()->isVisible(), 20000);
    // A sign-in record that says the account has no password brings the question to set one:
    // declined, as the road goes on to other things.
    if (Firm::data.setPassword != true) {
        DialogRoute *asked = waitForDialog();
        QVERIFY2(asked, "no question to set a password");
        clickText(QStringLiteral("放弃"), asked);
        QTRY_VERIFY(!topDialog());
    }
    settle(server());
}

void App::signIn(const QString &account, const QString &password) {
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginForm *>(screen()), 20000);
    QPointer<LoginForm> form = qobject_cast<LoginForm *>(screen());
    // A first start asks for the region: the user picks the first one.
    QTRY_VERIFY_WITH_TIMEOUT(
        !form || (form->ready() && form->accountField()->isVisible()) || findByName(QStringLiteral("area_china")), 20000);
    if (QWidget *area = findByName(QStringLiteral("area_china"))) {
        QTest::qWait(250); // the sheet's slide-in
        click(area);
    }
    QTRY_VERIFY_WITH_TIMEOUT(form && form->ready() && form->accountField()->isVisible(), 20000);
    QTRY_VERIFY(waitForFocusIn(form));
    if (focused() != form->accountField()) {
        // The account field first, as a click into it puts the cursor there.
        click(form->accountField());
    }
    QTRY_COMPARE(focused(), static_cast<QWidget *>(form->accountField()));
    press(Qt::Key_A, Qt::ControlModifier);
    type(account);
    // Once the service knows the account, the password row shows.
    QTRY_VERIFY_WITH_TIMEOUT(form && form->passwordField()->isVisible(), 10000);
    press(Qt::Key_Return);
    QTRY_COMPARE(focused(), static_cast<QWidget *>(form->passwordField()));
    press(Qt::Key_A, Qt::ControlModifier);
    type(password);
    press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(mainForm() && mainForm()->isVisible(), 20000);
    settle(server());
}

void App::closeScreens() {
    for (int i = 0; i < 20 && DialogRoute::top(); ++i) {
        DialogRoute::top()->pop();
        QCoreApplication::processEvents();
    }
    if (mainForm())
        while (FormRoutes::formTabController().count() > 1)
            FormRoutes::formTabController().removeAt(1);
    // The compact layout's pages over its home go as the back button takes them.
    if (QStackedWidget *nav = Routes::navigator(); nav && !ENV::isDesktop)
        for (int i = 0; i < 20 && nav->count() > 1 && !qobject_cast<HomeNavigator *>(nav->currentWidget()); ++i) {
            Routes::inst().back();
            QCoreApplication::processEvents();
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // A bill closed this way leaves its unsaved-bill record, as a program that ended does: the
    // next road's new bill would ask to take it up.
    if (mainForm())
        SpUtil::putObject(BM::lostCacheKey(), Json::object());
}

void App::stop() {
    if (!m_window)
        return;
    closeScreens();
    endHostRun(std::move(m_window));
    Firm::reset();
    SpUtil::reset();
    SpUtil::setSecretStoreOpener({});
    PlatformServices::instance().clear();
}

void App::openFromMenu(const QString &group, const QString &entry) {
    MainForm *main = mainForm();
    QVERIFY(main);
    activate();
    QTest::keyClick(m_window.get(), Qt::Key_F10);
    QVERIFY(waitForFocusIn(main->menu()));
    QVERIFY2(pressUntil([&](QWidget *w) { return w->toolTip() == group; }), qPrintable(group));
    press(Qt::Key_Return);
    QTRY_VERIFY(main->menu()->panel() && main->menu()->panel()->isAncestorOf(focused()));
    QTest::qWait(200); // the panel's grow-in
    QVERIFY2(pressUntil([&](QWidget *w) {
                 auto *e = qobject_cast<MenuEntry *>(w);
                 return e && e->text() == entry;
             }),
             qPrintable(entry));
    press(Qt::Key_Return);
}

void App::activate() {
    QVERIFY(m_window);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QWidget *App::screen() const {
    QStackedWidget *nav = Routes::navigator();
    return nav ? nav->currentWidget() : nullptr;
}

MainForm *App::mainForm() const { return qobject_cast<MainForm *>(screen()); }

// ---- finding what the user sees ----

QString shownText(const QWidget *w) {
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
        if (!b->text().isEmpty())
            return b->text();
        for (const QLabel *caption : b->findChildren<QLabel *>())
            if (!caption->text().isEmpty())
                return caption->text();
        return QString();
    }
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return t->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    return QString();
}

QStringList shownTexts(const QWidget *root) {
    QStringList out;
    if (!root)
        return out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            out << e->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty())
            out << b->text();
    }
    return out;
}

QStringList iconCodesShownAsText(const QWidget *root) {
    QStringList out;
    if (!root)
        return out;
    const QString iconFamily = IconProvider::font(16).family();
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || (!qobject_cast<QLabel *>(w) && !qobject_cast<QAbstractButton *>(w)))
            continue;
        const QString text = shownText(w);
        const bool privateUse = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF; });
        if (privateUse && w->font().family() != iconFamily)
            out << w->objectName() + QStringLiteral(": ") + text;
    }
    return out;
}

QWidget *findByText(const QString &text, const QWidget *root) {
    return roadFind(root, [&](QWidget *w) { return shownText(w) == text; });
}

QWidget *findByName(const QString &name, const QWidget *root) {
    return roadFind(root, [&](QWidget *w) { return w->objectName() == name; });
}

QWidget *waitForText(const QString &text, const QWidget *root, int timeoutMs) {
    QWidget *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = findByText(text, root)) != nullptr; }, timeoutMs);
    return found;
}

QWidget *waitForName(const QString &name, const QWidget *root, int timeoutMs) {
    QWidget *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = findByName(name, root)) != nullptr; }, timeoutMs);
    return found;
}

void click(QWidget *w) {
    QVERIFY(w);
    QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    // Scrolled into view first, as the user scrolls to what he clicks.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p); area && area->widget() && area->widget()->isAncestorOf(w)) {
            area->ensureWidgetVisible(w, 0, 0);
            QCoreApplication::processEvents();
        }
    // A click into another window makes it the active one, as the window manager does.
    if (QWidget *win = w->window(); !win->isActiveWindow()) {
        win->activateWindow();
        (void)QTest::qWaitForWindowActive(win, 2000);
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void clickText(const QString &text, const QWidget *root) {
    QWidget *w = waitForText(text, root);
    QVERIFY2(w, qPrintable(QStringLiteral("nothing shows \"%1\"").arg(text)));
    click(w);
}

void clickMenu(const QString &group, const QString &entry) {
    QWidget *rail = findByName(QStringLiteral("LeftMenuWidget"));
    QVERIFY(rail);
    QWidget *groupButton = nullptr;
    for (QWidget *w : rail->findChildren<QWidget *>(QStringLiteral("menuGroup")))
        if (w->isVisible() && w->toolTip() == group)
            groupButton = w;
    QVERIFY2(groupButton, qPrintable(group));
    click(groupButton);
    QWidget *found = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            found = nullptr;
            for (QWidget *w : QApplication::allWidgets())
                if (auto *e = qobject_cast<MenuEntry *>(w); e && e->isVisible() && e->text() == entry)
                    found = e;
            return found != nullptr;
        }(),
        10000);
    QTest::qWait(200); // the panel's grow-in
    click(found);
}

// ---- the keyboard ----

QWidget *focused() { return QApplication::focusWidget(); }

void press(Qt::Key key, Qt::KeyboardModifiers mods) {
    // The pause first (a key's delay would hold a widget that its wait may delete).
    QTest::qWait(2); // a hand's pace between keys
    QWidget *w = focused();
    QVERIFY2(w, "no widget has the focus");
    QTest::keyPress(w, key, mods);
    // The press may have moved the focus or closed the widget: the release goes where it is now.
    if (QWidget *now = focused())
        QTest::keyRelease(now, key, mods);
}

void type(const QString &text, int delayMs) {
    for (const QChar c : text) {
        // The wait first: the focus may move while the last key's work runs.
        QTest::qWait(delayMs); // the typing pace
        QWidget *w = focused();
        QVERIFY2(w, "no widget has the focus");
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1(), Qt::NoModifier);
            continue;
        }
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &down);
        if (QWidget *now = focused()) {
            QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(now, &up);
        }
    }
}

bool pressUntil(const std::function<bool(QWidget *)> &match, Qt::Key key, Qt::KeyboardModifiers mods, int maxPresses) {
    for (int i = 0; i <= maxPresses; ++i) {
        if (QWidget *w = focused(); w && match(w))
            return true;
        if (i == maxPresses || !focused())
            break;
        QTest::keyClick(focused(), key, mods);
        QCoreApplication::processEvents();
    }
    return false;
}

bool waitForFocus(const char *className, int timeoutMs) {
    return QTest::qWaitFor([&] { return focused() && focused()->inherits(className); }, timeoutMs);
}

bool waitForFocusIn(const QWidget *root, int timeoutMs) {
    return QTest::qWaitFor([&] { return root && focused() && (focused() == root || root->isAncestorOf(focused())); },
                           timeoutMs);
}

// ---- dialogs and toasts ----

DialogRoute *topDialog() {
    DialogRoute *top = DialogRoute::top();
    return top && !top->isClosed() ? top : nullptr;
}

DialogRoute *waitForDialog(int timeoutMs, const QPointer<DialogRoute> &previous) {
    // Held by a guard: a route deleted while this waits may leave its address to the next one.
    const QPointer<DialogRoute> before = previous;
    DialogRoute *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = topDialog()) != nullptr && found != before.data(); }, timeoutMs);
    return found && found != before.data() ? found : nullptr;
}

void answerDialog(Qt::Key key, Qt::KeyboardModifiers mods) {
    QPointer<DialogRoute> dialog = waitForDialog();
    QVERIFY2(dialog, "no dialog to answer");
    QTest::qWait(100); // its fade-in: keys before it are the previous screen's
    if (!dialog)
        return; // a passing route (a spinner) went by itself: nothing was asked
    QWidget *target = focused();
    if (!target || !dialog->isAncestorOf(target))
        target = dialog->content() ? dialog->content() : dialog.data();
    QTest::keyClick(target, key, mods);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog || dialog->isClosed(), 10000);
}

void answerFileDialog(const QString &path) {
    auto *poll = new QTimer(qApp);
    poll->setInterval(50);
    auto answered = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path, answered] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (*answered) {
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name || !name->isVisible())
            return;
        if (++*answered > 40) {
            // Still open two seconds after the answer: closed, so that the road fails rather than hangs.
            qWarning("the file dialog did not take %s", qPrintable(path));
            dialog->reject();
            return;
        }
        if (*answered > 1)
            return;
        // The whole path at once, as pasted: typed key by key, its completer takes the Enter.
        name->setFocus(Qt::OtherFocusReason);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    poll->start();
}

QString shownToast() {
    QLabel *l = ToastWidget::current();
    return l && l->isVisible() ? l->text() : QString();
}

bool waitForToast(const QString &text, int timeoutMs) {
    return QTest::qWaitFor([&] { return shownToast() == text; }, timeoutMs);
}

// ---- the service ----

bool settle(StandinView server, int quietMs, int timeoutMs, qsizetype atLeast) {
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    qsizetype seen = server.requests().size();
    while (total.elapsed() < timeoutMs) {
        QTest::qWait(20); // one poll of the quiet spell
        const qsizetype now = server.requests().size();
        if (now != seen) {
            seen = now;
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs && now >= atLeast) {
            return true;
        }
    }
    return false;
}

QList<Json> stored(StandinView server, const QString &collection) {
    return server.rows(collection);
}

std::optional<Json> storedRow(StandinView server, const QString &collection, const QString &id) {
    return server.find(collection, id);
}

QList<Json> storedWhere(StandinView server, const QString &collection, const QString &field, const QString &value) {
    QList<Json> out;
    const std::string key = field.toStdString();
    for (const Json &row : stored(server, collection))
        if (row.contains(key) && standin::Store::text(row[key]) == value)
            out << row;
    return out;
}

QList<Json> sentBodies(StandinView server, const QString &path, const QStringList &methods) {
    QList<Json> out;
    for (const standin::Request &r : server.requestsTo(path))
        if (methods.isEmpty() || methods.contains(r.method))
            out << r.json();
    return out;
}

// ---- grids ----

QString GridCells::cell(int row, const QString &field) const {
    const qsizetype at = fields.indexOf(field);
    return at < 0 || row < 0 || row >= rows.size() ? QString() : rows[row].value(at);
}

QStringList GridCells::column(const QString &field) const {
    QStringList out;
    for (int i = 0; i < rows.size(); ++i)
        out << cell(i, field);
    return out;
}

GridCells gridCells(const LatticeGrid *grid) {
    GridCells out;
    if (!grid)
        return out;
    std::vector<LatticeColumnPtr> columns;
    for (const LatticeColumnPtr &c : grid->stateManager().columns())
        if (c && !c->hide) {
            columns.push_back(c);
            out.fields << c->field;
            out.titles << c->title;
        }
    for (const LatticeRowPtr &row : grid->stateManager().rows()) {
        QStringList texts;
        for (const LatticeColumnPtr &c : columns) {
            const LatticeCell *cell = row->cell(c->field);
            texts << (cell ? c->formattedValueForDisplay(cell) : QString());
        }
        out.rows << texts;
    }
    return out;
}

LatticeGrid *findGrid(const QWidget *root) {
    return static_cast<LatticeGrid *>(roadFind(root, [](QWidget *w) { return qobject_cast<LatticeGrid *>(w) != nullptr; }));
}

} // namespace roads

namespace roads {

void clickCell(LatticeGrid *grid, int row, const QString &field, Qt::MouseButton button) {
    QVERIFY(grid);
    LatticeColumnPtr column;
    for (const LatticeColumnPtr &c : grid->stateManager().columns())
        if (c && c->field == field)
            column = c;
    QVERIFY2(column, qPrintable(field));
    std::optional<QRectF> at = grid->cellRect(row, *column);
    QVERIFY2(at, qPrintable(QStringLiteral("row %1 of %2 is not shown").arg(row).arg(field)));
    QTest::mouseClick(grid, button, Qt::NoModifier, at->center().toPoint());
}

QString currentField(const LatticeGrid *grid) {
    return grid ? grid->stateManager().currentColumnField().value_or(QString()) : QString();
}

int currentRow(const LatticeGrid *grid) { return grid ? grid->stateManager().currentRowIdx().value_or(-1) : -1; }

} // namespace roads
