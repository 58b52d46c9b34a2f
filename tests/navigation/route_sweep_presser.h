#pragma once
// The double-press sweep: every command of a screen of the route table (and the save of every
// editor its commands open) pressed twice at once and once more while the first write is
// unanswered; the service must be asked each write once. Its rows are split over two units.
#include "route_sweep_fixture.h"
#include "standin_all_routes.h"
#include "standin_money_routes.h"
#include "standin_store.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/list/context_menu.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QAbstractButton>
#include <algorithm>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace routepresser {

using routesweep::settle;
using routesweep::Json;

// A command of a screen: a button, or a row's delete, pin or edit cell in a grid.
struct Command {
    QString key;
    QPointer<QWidget> target;
    QString field; // a grid cell's column; empty for a button
};

// The last row a grid shows whole in the column (the first rows are often the firm's
// defaults, which a delete refuses), or -1.
inline int lastShownRow(LatticeGrid *grid, const LatticeColumn &column) {
    for (int r = int(roads::gridCells(grid).rows.size()) - 1; r >= 0; --r)
        if (const std::optional<QRectF> at = grid->cellRect(r, column); at && grid->rect().contains(at->toRect()))
            return r;
    return -1;
}

// Where a row's menu opens: a cell of the last row shown whole, in a column of the records.
inline std::optional<QPoint> menuPlace(LatticeGrid *grid) {
    const QStringList own{FormGridFields::rowNumber, FormGridFields::check, FormGridFields::top, FormGridFields::del,
                          FormGridFields::modify};
    for (const LatticeColumnPtr &c : grid->stateManager().columns())
        if (c && !own.contains(c->field))
            if (const int row = lastShownRow(grid, *c); row >= 0)
                return grid->cellRect(row, *c)->center().toPoint();
    return std::nullopt;
}

inline ModalRoute *openMenu() {
    for (QWidget *top : QApplication::topLevelWidgets())
        for (ModalRoute *m : top->findChildren<ModalRoute *>())
            if (!m->isPopped() && m->isVisible())
                return m;
    return nullptr;
}

// The entries of a row's menu that the screen adds (buttons), by caption; the menu is closed.
inline QStringList menuEntries(LatticeGrid *grid) {
    QStringList out;
    const std::optional<QPoint> at = menuPlace(grid);
    if (!at)
        return out;
    QTest::mouseClick(grid, Qt::RightButton, {}, *at);
    if (!QTest::qWaitFor([] { return openMenu() != nullptr; }, 1000))
        return out;
    ModalRoute *menu = openMenu();
    settle(0);
    for (QAbstractButton *b : menu->findChildren<QAbstractButton *>())
        if (!roads::shownText(b).isEmpty())
            out << roads::shownText(b);
    menu->pop();
    settle(100);
    return out;
}

inline void pressMenuEntry(LatticeGrid *grid, const QString &entry) {
    const std::optional<QPoint> at = grid ? menuPlace(grid) : std::nullopt;
    if (!at)
        return;
    QTest::mouseClick(grid, Qt::RightButton, {}, *at);
    if (!QTest::qWaitFor([] { return openMenu() != nullptr; }, 1000))
        return;
    ModalRoute *menu = openMenu();
    for (QAbstractButton *b : menu->findChildren<QAbstractButton *>())
        if (roads::shownText(b) == entry && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            return;
        }
    menu->pop();
}

// The commands the user can press on a screen now, in widget order. A button is known by its
// class, name, caption and tooltip (and its place among its twins), a cell by its grid's place
// and column, so that the same command is found again after the screen redrew.
inline QList<Command> commandsOf(QWidget *screen) {
    QList<Command> out;
    if (!screen)
        return out;
    QHash<QString, int> seen;
    for (QAbstractButton *b : screen->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || !b->isEnabled())
            continue;
        // Leaving the screen is not a command of it.
        if (b->objectName() == QLatin1String("backButton") || b->objectName() == QLatin1String("closeButton"))
            continue;
        const QString base = QString::fromLatin1(b->metaObject()->className()) + QLatin1Char('|') + b->objectName() +
                             QLatin1Char('|') + roads::shownText(b) + QLatin1Char('|') + b->toolTip();
        out << Command{base + QLatin1Char('#') + QString::number(seen[base]++), b, {}};
    }
    int gridAt = 0;
    for (LatticeGrid *grid : screen->findChildren<LatticeGrid *>()) {
        if (!grid->isVisible())
            continue;
        const int at = gridAt++;
        for (const QString &field : {FormGridFields::del, FormGridFields::top, FormGridFields::modify})
            for (const LatticeColumnPtr &c : grid->stateManager().columns())
                if (c && c->field == field && lastShownRow(grid, *c) >= 0)
                    out << Command{QStringLiteral("grid %1 last row ").arg(at) + field, grid, field};
    }
    return out;
}

inline const QString kMenuKey = QStringLiteral("menu of grid %1: %2");

// The entries of every grid's row menu, as commands.
inline QStringList menuCommands(QWidget *screen) {
    QStringList out;
    if (!screen)
        return out;
    int at = 0;
    for (LatticeGrid *grid : screen->findChildren<LatticeGrid *>()) {
        if (!grid->isVisible())
            continue;
        for (const QString &entry : menuEntries(grid))
            out << kMenuKey.arg(at).arg(entry);
        ++at;
    }
    return out;
}

inline void pressCommand(QWidget *screen, const QString &key) {
    if (!screen)
        return;
    static const QRegularExpression menuKey(QStringLiteral("^menu of grid (\\d+): (.*)$"));
    if (const QRegularExpressionMatch m = menuKey.match(key); m.hasMatch()) {
        int at = 0;
        for (LatticeGrid *grid : screen->findChildren<LatticeGrid *>())
            if (grid->isVisible() && at++ == m.captured(1).toInt()) {
                pressMenuEntry(grid, m.captured(2));
                return;
            }
        return;
    }
    for (const Command &c : commandsOf(screen)) {
        if (c.key != key || !c.target)
            continue;
        if (c.field.isEmpty()) {
            QTest::mouseClick(c.target, Qt::LeftButton, {}, c.target->rect().center());
            return;
        }
        auto *grid = static_cast<LatticeGrid *>(c.target.data());
        for (const LatticeColumnPtr &col : grid->stateManager().columns())
            if (const int row = col && col->field == c.field ? lastShownRow(grid, *col) : -1; row >= 0)
                if (const std::optional<QRectF> at = grid->cellRect(row, *col))
                    QTest::mouseClick(grid, Qt::LeftButton, {}, at->center().toPoint());
        return;
    }
}

// Says yes to every question on top (a confirmation or a notice with one button), as the
// user who pressed the command would; a question that comes late is waited for a moment. A
// name asked for is given ("1", which a number field takes too) and confirmed once per dialog:
// a dialog that stays open for more names is left, as the user who entered one name leaves it.
inline void answerQuestions(QList<QPointer<DialogRoute>> &named) {
    for (int i = 0; i < 6; ++i) {
        QPointer<QWidget> yes;
        QPointer<QLineEdit> name;
        const auto findYes = [&yes, &name, &named] {
            DialogRoute *top = DialogRoute::top();
            if (!top || top->isClosed())
                return false;
            for (QWidget *box : top->findChildren<QWidget *>()) {
                if (qobject_cast<ConfirmDialog *>(box) || qobject_cast<CertainDialog *>(box))
                    if (QWidget *b = box->findChild<QWidget *>(QStringLiteral("confirmButton")); b && b->isVisible()) {
                        yes = b;
                        return true;
                    }
                if (box->objectName() == QLatin1String("inputDialog") && !named.contains(QPointer<DialogRoute>(top)))
                    if (QWidget *b = box->findChild<QWidget *>(QStringLiteral("okButton")); b && b->isVisible()) {
                        yes = b;
                        name = box->findChild<QLineEdit *>();
                        named << QPointer<DialogRoute>(top);
                        return true;
                    }
            }
            return false;
        };
        if (!QTest::qWaitFor(findYes, i == 0 ? 300 : 150) || !yes)
            return;
        if (name && name->text().isEmpty() && name->isVisible()) {
            name->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(name, QStringLiteral("1"));
        }
        if (yes)
            QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
        settle(0);
    }
}

// The write requests since the last clear, by method and path.
inline QMap<QString, int> writesSent(standin::Server &server) {
    QMap<QString, int> writes;
    for (const standin::Request &r : server.requests())
        if (r.method != QLatin1String("GET"))
            ++writes[r.method + QLatin1Char(' ') + r.path];
    return writes;
}

inline QStringList repeated(const QString &what, const QMap<QString, int> &writes) {
    QStringList out;
    for (auto it = writes.cbegin(); it != writes.cend(); ++it)
        if (it.value() > 1)
            out << what + QStringLiteral(": ") + it.key() + QStringLiteral(" sent ") + QString::number(it.value()) +
                       QStringLiteral(" times");
    return out;
}

// Closes every dialog over the screen; a page's own window stays.
inline void dropAbove(routesweep::Sweep &sweep, const QPointer<QWidget> &screen) {
    if (screen)
        sweep.dropDialogs(screen);
    else
        sweep.dropDialogs();
}

// An editor page the last command opened (on top of the stack and not there before), else null.
// The compact layout pushes it on its navigator, over the screen.
inline InfoPageState *openedEditor(const QList<QPointer<DialogRoute>> &before, const QWidget *screen = nullptr) {
    if (QStackedWidget *nav = ENV::isDesktop ? nullptr : Routes::navigator(); nav && screen)
        if (QWidget *top = nav->currentWidget(); top && top != screen && !top->isAncestorOf(screen)) {
            if (auto *page = qobject_cast<InfoPageState *>(top))
                return page;
            if (auto *page = top->findChild<InfoPageState *>())
                return page;
        }
    const QList<DialogRoute *> stack = DialogRoute::stack();
    for (qsizetype i = stack.size() - 1; i >= 0; --i) {
        DialogRoute *route = stack.at(i);
        if (route->isClosed() || before.contains(QPointer<DialogRoute>(route)))
            continue;
        if (auto *page = route->findChild<InfoPageState *>())
            return page;
    }
    return nullptr;
}

// Signed in, the lists holding the demo's records, and a file picker that answers a small sheet.
inline void start(routesweep::Sweep &sweep, QTemporaryDir &files) {
    sweep.start();
    // The lists hold the demo's records, so that their rows' commands are there to press.
    standin::installAllRoutes(sweep.server());
    // A file picked is a small sheet, so that the uploads behind a pick are pressed too.
    QVERIFY(files.isValid());
    QFile sheet(files.filePath(QStringLiteral("sweep.xlsx")));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write(QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'));
    sheet.close();
    auto picker = std::make_shared<testenv::FakeFilePicker>();
    picker->path = sheet.fileName();
    PlatformServices::instance().registerService(picker);
}

// The rows: the route table's first or second half, the screens with the most commands in
// parts (every n-th command in the order the presser meets them), each its own row, so that
// a row stays well inside the test's time limit on a loaded machine.
inline void addRows(bool firstHalf, const QStringList &all = routesweep::routes()) {
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("parts");
    const QHash<QString, int> parts{{QStringLiteral("/SysConfigPage"), 4}, {QStringLiteral("/GoodsBillForm"), 2},
                                    {QStringLiteral("/BillListPage"), 4}, {QStringLiteral("/BillConfigPage"), 2}};
    const qsizetype half = all.size() / 2;
    for (qsizetype i = firstHalf ? 0 : half; i < (firstHalf ? half : all.size()); ++i) {
        const QString &r = all.at(i);
        const int n = parts.value(r, 1);
        for (int k = 0; k < n; ++k)
            QTest::newRow(qPrintable(n == 1 ? r : QStringLiteral("%1 %2/%3").arg(r).arg(k + 1).arg(n))) << r << k << n;
    }
}

// Every command of the screen (and the save of an editor it opens) pressed twice at once and
// once more after its questions were answered, while every write is unanswered: no write
// reaches the service twice. The stand-in's data is put back after each screen.
inline void pressEveryCommand(routesweep::Sweep &sweep, const QString &route, int part, int parts) {
    // Well inside the unit's limit: a row that comes near it stops pressing and fails, naming
    // what it had not pressed yet, rather than the whole unit being stopped. On a loaded
    // 2-core machine one row of the big screens may take minutes.
    constexpr qint64 budgetMs = 600000;
    QElapsedTimer spent;
    spent.start();
    const standin::Store data = sweep.server().store();
    // A system dialog (a file, a printer) or a popup menu runs a loop of its own: it is
    // closed unanswered.
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
    });
    closer.start();
    QPointer<QWidget> screen = sweep.open(route);
    QVERIFY(screen);
    routesweep::restingTexts(sweep.server(), screen);
    dropAbove(sweep, screen);
    if (!screen) {
        sweep.server().store() = data;
        QSKIP("the screen closed itself on opening");
    }
    QSet<QString> done;
    int met = 0; // commands met so far, pressed or left to another part
    QSet<QString> editors;
    QStringList menus = menuCommands(screen);
    QStringList faults;
    const auto stall = [&sweep] {
        standin::Fault f;
        f.kind = standin::Fault::Kind::Stall;
        f.times = -1;
        f.method = QStringLiteral("write");
        sweep.server().addFault(f);
        sweep.server().clearRequests();
    };
    for (int round = 0; round < 400; ++round) {
        if (!screen || !screen->isVisible()) {
            sweep.close(route, screen);
            sweep.dropDialogs();
            screen = sweep.open(route);
            QVERIFY(screen);
            routesweep::restingTexts(sweep.server(), screen, 300, 20000);
            dropAbove(sweep, screen);
            if (!screen)
                break;
        }
        QString key;
        for (const Command &c : commandsOf(screen))
            if (!done.contains(c.key)) {
                key = c.key;
                break;
            }
        for (qsizetype i = 0; key.isEmpty() && i < menus.size(); ++i)
            if (!done.contains(menus.at(i)))
                key = menus.at(i);
        if (key.isEmpty())
            break;
        done.insert(key);
        if (met++ % parts != part)
            continue;
        if (spent.elapsed() > budgetMs) {
            faults << QStringLiteral("out of time before %1 (part %2 of %3)").arg(key).arg(part + 1).arg(parts);
            break;
        }
        QList<QPointer<DialogRoute>> before;
        for (DialogRoute *r : DialogRoute::stack())
            before << r;
        stall();
        QList<QPointer<DialogRoute>> named;
        pressCommand(screen, key);
        pressCommand(screen, key);
        answerQuestions(named);
        pressCommand(screen, key);
        answerQuestions(named);
        settle(100);
        faults << repeated(key, writesSent(sweep.server()));
        if (QPointer<InfoPageState> editor = openedEditor(before, screen);
            editor && !editors.contains(QString::fromLatin1(editor->metaObject()->className()))) {
            const QString name = QString::fromLatin1(editor->metaObject()->className());
            editors.insert(name);
            // The command's own writes are answered first (new ones still wait): an editor
            // never rests while an answer is held.
            sweep.server().releaseStalled();
            routesweep::restingTexts(sweep.server(), editor.data(), 200, 10000);
            sweep.server().clearRequests();
            for (int i = 0; i < 2 && editor; ++i) {
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus && editor->isAncestorOf(focus) ? focus : editor.data(), Qt::Key_S,
                                Qt::AltModifier);
            }
            answerQuestions(named);
            if (QWidget *b = editor ? editor->findChild<QWidget *>(QStringLiteral("saveButton")) : nullptr;
                b && b->isVisible())
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            answerQuestions(named);
            settle(100);
            faults << repeated(key + QStringLiteral(" > ") + name, writesSent(sweep.server()));
        }
        dropAbove(sweep, screen);
        sweep.server().clearFaults();
        sweep.server().releaseStalled();
        settle(100);
        dropAbove(sweep, screen);
    }
    closer.stop();
    sweep.close(route, screen);
    sweep.dropDialogs();
    sweep.server().store() = data;
    QVERIFY2(faults.isEmpty(), qPrintable(route + QStringLiteral(":\n") + faults.join(QLatin1Char('\n'))));
}

// The collections of the demo firm: those its fixtures fill, and the settings made on first use.
inline const QStringList &demoCollections() {
    static const QStringList names = [] {
        QStringList out{QString(standin::kSystemConfigStore)};
        const QDir dir(QStringLiteral(STANDIN_FIXTURES "/demo"));
        for (const QString &file : dir.entryList({QStringLiteral("*.json")})) {
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const Json doc = Json::parse(f.readAll().toStdString(), nullptr, false);
            if (!doc.is_object())
                continue;
            if (const auto stores = doc.find("stores"); stores != doc.end() && stores->is_object())
                for (auto it = stores->begin(); it != stores->end(); ++it)
                    out << QString::fromStdString(it.key());
            if (const auto routes = doc.find("routes"); routes != doc.end() && routes->is_array())
                for (const Json &r : *routes)
                    if (r.is_object() && r.contains("store") && r["store"].is_string())
                        out << QString::fromStdString(r["store"].get<std::string>());
        }
        out.removeDuplicates();
        return out;
    }();
    return names;
}

// The records stored before that are now different or gone, as "collection/id".
inline QStringList changedRecords(standin::Store before, standin::Store &after) {
    QStringList out;
    for (const QString &name : demoCollections()) {
        if (!before.has(name))
            continue;
        const standin::Collection &old = before.collection(name);
        // A record written back with its keys in another order is the same record.
        const auto same = [](const Json &a, const Json &b) {
            return nlohmann::json::parse(a.dump(), nullptr, false) == nlohmann::json::parse(b.dump(), nullptr, false);
        };
        for (const Json &row : old.rows) {
            const QString id = standin::Store::text(row.value(old.idKey.toStdString(), Json()));
            if (id.isEmpty()) {
                // A row without an id is known by its content.
                const QList<Json> &now = after.collection(name).rows;
                if (std::none_of(now.begin(), now.end(), [&](const Json &r) { return same(r, row); }))
                    out << name + QStringLiteral(": ") + QString::fromStdString(row.dump()) + QStringLiteral(" gone");
                continue;
            }
            const std::optional<Json> now = after.find(name, id);
            if (!now)
                out << name + QLatin1Char('/') + id + QStringLiteral(" gone");
            else if (!same(*now, row))
                out << name + QLatin1Char('/') + id + QStringLiteral(": ") + QString::fromStdString(row.dump()) +
                           QStringLiteral(" -> ") + QString::fromStdString(now->dump());
        }
    }
    return out;
}

// The screen of the route opened and, once it rests, saved as it opened (Alt+S where the focus
// is, its questions answered): no record stored before is changed or removed. The stand-in's
// data is put back afterwards.
inline void savedUnchangedKeepsTheStore(routesweep::Sweep &sweep, const QString &route) {
    const standin::Store data = sweep.server().store();
    QPointer<QWidget> screen = sweep.open(route);
    QVERIFY(screen);
    routesweep::restingTexts(sweep.server(), screen);
    QPointer<InfoPageState> page = qobject_cast<InfoPageState *>(screen.data());
    if (!page && screen)
        page = screen->findChild<InfoPageState *>();
    if (!page) {
        sweep.close(route, screen);
        sweep.dropDialogs();
        QSKIP("no save on this screen");
    }
    sweep.dropDialogs(screen);
    sweep.server().clearRequests();
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && page->isAncestorOf(focus) ? focus : page.data(), Qt::Key_S, Qt::AltModifier);
    QList<QPointer<DialogRoute>> named;
    answerQuestions(named);
    // Every write answered and read.
    routesweep::restingTexts(sweep.server(), screen ? screen : QPointer<QWidget>(sweep.home.data()), 300, 20000);
    const QMap<QString, int> writes = writesSent(sweep.server());
    const QStringList changed = changedRecords(data, sweep.server().store());
    sweep.close(route, screen);
    sweep.dropDialogs();
    sweep.server().store() = data;
    QStringList sent;
    for (auto it = writes.cbegin(); it != writes.cend(); ++it)
        sent << it.key();
    QVERIFY2(changed.isEmpty(), qPrintable(route + QStringLiteral(" (sent ") + sent.join(QStringLiteral(", ")) +
                                           QStringLiteral("):\n") + changed.join(QLatin1Char('\n'))));
}

} // namespace routepresser
