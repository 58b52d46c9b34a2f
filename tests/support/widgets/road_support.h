#pragma once
// Driving the program as a user does, for the end-to-end roads (tests/roads/) and any GUI test
// that wants it: the program started as main starts it against the stand-in with the demo firm,
// signed in through the sign-in form; widgets found by what they show; keys to the focused widget;
// dialogs answered by keys; the request log waited on; grids and the stand-in's records read.
// Functions that check something report through QTest (QVERIFY): callers test
// QTest::currentTestFailed() when they must stop.
#include "main_host_window.h"
#include "standin_cloud_print_routes.h"
#include "standin_fixture.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class DialogRoute;
class HomeNavigator;
class LatticeGrid;
class LoginPage;
class MainForm;

namespace roads {

using Json = nlohmann::ordered_json;

// The demo firm's administrator (every right), as scripts/run offers it.
inline const QString kDemoAccount = QStringLiteral("13800000001");
inline const QString kDemoPassword = QStringLiteral("test123");

// ---- the stand-in, as a road sees it ----

// What a road may do with the stand-in: read the requests it got and the rows it stores, and make
// it answer late or fail. It has no call that writes a store, a route or an account: a state a
// road needs is made through the program's screens or is in the demo firm.
class StandinView {
public:
    // Tests outside the roads hand their whole server to the helpers below.
    StandinView(standin::Server &server) : m_server(&server) {} // NOLINT(google-explicit-constructor)

    // The request log (the test's own: clearing it changes nothing the program sees).
    const QList<standin::Request> &requests() const { return m_server->requests(); }
    QList<standin::Request> requestsTo(const QString &path) const { return m_server->requestsTo(path); }
    void clearRequests() { m_server->clearRequests(); }

    // The stored rows of a collection ("bill_info", "tp", ...), copies.
    QList<Json> rows(const QString &collection) const { return m_server->store().collection(collection).rows; }
    std::optional<Json> find(const QString &collection, const QString &id) const { return m_server->store().find(collection, id); }
    // Keeps a copy of a stored record for changedSince (the store itself is left as it is).
    bool snapshot(const QString &collection, const QString &id) { return m_server->store().snapshot(collection, id); }
    QStringList changedSince(const QString &collection, const QString &id, const QStringList &ignore = {}) const {
        return m_server->store().changedSince(collection, id, ignore);
    }
    // The picture jobs the cloud print service was sent, in order.
    QList<standin::CloudPrintStandin::Job> cloudPrintJobs() const { return standin::cloudPrint(*m_server).jobs; }
    // The last verification code sent to an account, as the user reads it.
    std::optional<QString> sentCode(const QString &account, const QString &type) const { return m_server->sentCode(account, type); }

    // Answering late or failing.
    void addFault(const standin::Fault &fault) { m_server->addFault(fault); }
    void clearFaults() { m_server->clearFaults(); }
    void setAnswerDelay(int ms) { m_server->setAnswerDelay(ms); }
    void setReverseWindow(int ms) { m_server->setReverseWindow(ms); }
    void releaseStalled() { m_server->releaseStalled(); }
    int heldAnswers() const { return m_server->heldAnswers(); }
    void expireTokens() { m_server->expireTokens(); }
    void setRefuseRefresh(bool refuse) { m_server->setRefuseRefresh(refuse); }
    void setTokenLife(qint64 ms) { m_server->setTokenLife(ms); }
    void setClock(std::function<qint64()> clock) { m_server->setClock(std::move(clock)); }
    qint64 now() const { return m_server->now(); }

private:
    standin::Server *m_server;
};

// ---- the program ----

// Over its life the road's stall probe leaves the thread's time out: for a test's own blocking
// wait (a child program it waits for), which is no stall of the program.
class NotTheProgram {
public:
    NotTheProgram();
    ~NotTheProgram();
    NotTheProgram(const NotTheProgram &) = delete;
    NotTheProgram &operator=(const NotTheProgram &) = delete;
};

struct AppOptions {
    // Folder of the preferences and caches (kept across a restart); empty: a fresh one.
    QString home;
    // Signed in through the sign-in form with this account; empty: left on the sign-in form.
    QString account = kDemoAccount;
    QString password = kDemoPassword;
    QSize windowSize = QSize(1400, 900);
    // Started as main starts it with "--compact": the compact sign-in page first, the window at
    // the size the program gives it (windowSize unused), signed in on that page.
    bool compact = false;
};

// The stand-in with every route and the demo data on 127.0.0.1, and the program on it as main
// starts it (the host window, the start-up routine, the wiring the test program made).
class App {
public:
    App();
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    // Starts the stand-in and the program; signs in by keys unless options.account is empty.
    void start(const AppOptions &options = {});
    // Closes every dialog and every tab but the home tab, without their questions, and drops the
    // unsaved-bill record they leave (between two roads of one unit).
    void closeScreens();
    // Closes every dialog and tab and ends the program (the stand-in stays until destruction).
    void stop();
    // Types account and password into the sign-in form on screen and presses Enter; waits for
    // the main form.
    void signIn(const QString &account, const QString &password);
    // The compact sign-in page once it takes an account: a first start's consent agreed to and
    // its region question answered by taps.
    LoginPage *compactLoginPage();
    // Types account and password into the compact sign-in page (each field as one burst when
    // asBurst) with Enter after each; waits for the compact home navigator.
    void compactSignIn(const QString &account, const QString &password, bool asBurst = false);

    // The stand-in as the road may use it (StandinView).
    StandinView server() { return StandinView(m_standin->server()); }
    MainHostWindow *window() const { return m_window.get(); }
    // Opens an entry of the module menu by keys: F10 to the menu, Tab to the group (its tooltip),
    // Enter, Tab to the entry (its text), Enter.
    void openFromMenu(const QString &group, const QString &entry);
    // Makes the program's window the active one, so that keys reach it.
    void activate();
    // The screen on top of the navigator (the sign-in form, the main form, a page).
    QWidget *screen() const;
    // The main form once signed in, else null.
    MainForm *mainForm() const;
    QString home() const { return m_homePath; }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_homePath;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<MainHostWindow> m_window;
};

// The compact roads' program: the one held before ended, then a fresh one (a new stand-in, and a
// fresh home folder unless home names one kept from before) started with "--compact" as a new
// process starts (no code sent a minute ago), and signed in on the compact sign-in page to the
// home navigator; with signIn false it is left as it starts (the sign-in page, or the home of a
// start that remembers its sign-in).
void startCompact(std::unique_ptr<App> &app, bool signIn = true, const QString &home = {});
// The compact home navigator when it is the screen on top, else null.
HomeNavigator *compactHome(const App &app);

// ---- finding what the user sees ----

// The text a widget shows: a label's, a button's caption (an icon button's is its first label with a text),
// an edit's or a combo box's content (else empty).
QString shownText(const QWidget *w);
// What the user reads under root, in widget order: every visible label and edit, and the
// buttons' captions that are not empty (the caption of an icon button is its label).
QStringList shownTexts(const QWidget *root);
// The shown labels and buttons under root whose text holds an icon font's code point (the
// private-use area) in a font other than the icon font: a box or another font's glyph to the
// user. As "objectName: text".
QStringList iconCodesShownAsText(const QWidget *root);
// The first visible widget under root (every top-level window when null) showing exactly text.
QWidget *findByText(const QString &text, const QWidget *root = nullptr);
// The first visible widget under root (every top-level window when null) of that object name.
QWidget *findByName(const QString &name, const QWidget *root = nullptr);
// Waits until a visible widget shows text (findByText), up to timeoutMs; null if none came.
QWidget *waitForText(const QString &text, const QWidget *root = nullptr, int timeoutMs = 10000);
// Waits until a visible widget of that object name is there, up to timeoutMs; null if none came.
QWidget *waitForName(const QString &name, const QWidget *root = nullptr, int timeoutMs = 10000);
// Clicks a widget with the left button at its centre, scrolled into view and its window made
// the active one first (QVERIFY that it is there and visible).
void click(QWidget *w);
// Clicks the visible widget showing text (waiting for it).
void clickText(const QString &text, const QWidget *root = nullptr);
// Opens an entry of the module menu with the mouse: the group whose tooltip is `group` on the
// rail, then the entry `entry` in its panel.
void clickMenu(const QString &group, const QString &entry);

// ---- the keyboard ----

// The widget that has the keyboard focus.
QWidget *focused();
// Presses and releases a key on the focused widget (the release goes where the focus went).
void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Types text into the focused widget, key by key (characters beyond Latin-1 as keys with text,
// as an input method hands them over); delayMs between keys.
void type(const QString &text, int delayMs = 10);
// Presses key (Tab by default) until the focused widget matches, at most maxPresses times;
// false when it never did.
bool pressUntil(const std::function<bool(QWidget *)> &match, Qt::Key key = Qt::Key_Tab,
                Qt::KeyboardModifiers mods = Qt::NoModifier, int maxPresses = 60);
// Waits until the focus is on a widget of that class (QWidget::inherits), up to timeoutMs.
bool waitForFocus(const char *className, int timeoutMs = 10000);
// Waits until the focus is inside root, up to timeoutMs.
bool waitForFocusIn(const QWidget *root, int timeoutMs = 10000);

// ---- dialogs and toasts ----

// The dialog on top, open and not closing, or null.
DialogRoute *topDialog();
// Waits for a dialog on top (other than `previous`) and returns it, or null after timeoutMs.
// `previous` is a guarded pointer: a closed route is deleted, and a new one may take its address.
DialogRoute *waitForDialog(int timeoutMs = 10000, const QPointer<DialogRoute> &previous = {});
// Answers the top dialog by a key given where its focus is (the dialog itself when the focus is
// outside it) and waits until it is gone; QVERIFY that one was there and it went.
void answerDialog(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Answers the next file dialog of the system by typing path into its name field and pressing
// Enter. Called before the press that opens it: the dialog runs its own event loop.
void answerFileDialog(const QString &path);
// The text of the toast on screen, or empty.
QString shownToast();
// Waits until a toast shows text, up to timeoutMs.
bool waitForToast(const QString &text, int timeoutMs = 10000);

// ---- the service ----

// Waits until the stand-in has received no request for quietMs (and at least `atLeast` requests
// in all); false when it did not settle within timeoutMs.
bool settle(StandinView server, int quietMs = 300, int timeoutMs = 20000, qsizetype atLeast = 0);
// The rows the stand-in stores in a collection ("bill_info", "bill_goods", "tp", ...).
QList<Json> stored(StandinView server, const QString &collection);
// The stored row of that id, or nothing.
std::optional<Json> storedRow(StandinView server, const QString &collection, const QString &id);
// The stored rows whose `field` holds value (compared as text).
QList<Json> storedWhere(StandinView server, const QString &collection, const QString &field, const QString &value);
// The bodies (parsed) the program sent to a path with one of the methods, in order.
QList<Json> sentBodies(StandinView server, const QString &path, const QStringList &methods = {QStringLiteral("POST"), QStringLiteral("PUT")});

// ---- grids ----

// What a grid shows: its columns that are not hidden and every row's cell texts in them, as
// drawn (formatted for display).
struct GridCells {
    QStringList fields;
    QStringList titles;
    QList<QStringList> rows;
    // The text of a row's cell in the column of field (empty when there is none).
    QString cell(int row, const QString &field) const;
    // A column's texts, row by row.
    QStringList column(const QString &field) const;
};
GridCells gridCells(const LatticeGrid *grid);
// The first visible lattice grid under root.
LatticeGrid *findGrid(const QWidget *root);
// Clicks the cell of a row (index among the grid's rows) in the column of field, scrolled into
// view first as a user would; QVERIFY that it is shown.
void clickCell(LatticeGrid *grid, int row, const QString &field, Qt::MouseButton button = Qt::LeftButton);
// The field of the grid's current cell, or empty.
QString currentField(const LatticeGrid *grid);
// The index of the grid's current row, or -1.
int currentRow(const LatticeGrid *grid);

} // namespace roads
