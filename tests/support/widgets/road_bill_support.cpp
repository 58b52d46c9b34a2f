#include "road_bill_support.h"

#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/goods_bill_overlay.h"
#include "forms/bill/info/expense_info_form.h"
#include "nav/form_routes.h"
#include "forms/report/stock/stock_query_form.h"
#include "widgets/state_page/bill_form_state.h"
#include "model/bill/goods_bill_buttons.h"
#include "model/bill/goods_bill_overlay_model.h"
#include "pages/bill/info/bill_action_bar.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/print/print_bill_form.h"
#include "pages/print/print_bill_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/list/combo_selector.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTabBar>
#include <QtTest>

namespace roads {

namespace {
Typing g_typing = Typing::paced;

// One key of a burst, handed over when the event loop reaches it.
class BurstKey : public QEvent {
public:
    static QEvent::Type kind() {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    explicit BurstKey(QChar c) : QEvent(kind()), key(c) {}
    QChar key;
};

// Takes the queued keys and gives each to the focused widget of its moment, as the window
// system hands over keys that arrived together.
class BurstSender : public QObject {
public:
    int handled = 0;

protected:
    bool event(QEvent *e) override {
        if (e->type() != BurstKey::kind())
            return QObject::event(e);
        const QChar c = static_cast<BurstKey *>(e)->key;
        ++handled;
        QWidget *w = QApplication::focusWidget();
        if (!w)
            return true;
        if (c == u'\r' || c == u'\t' || c == u'\x1b') {
            const Qt::Key k = c == u'\r' ? Qt::Key_Return : c == u'\t' ? Qt::Key_Tab : Qt::Key_Escape;
            QTest::sendKeyEvent(QTest::Press, w, k, QString(c), Qt::NoModifier);
            if (QWidget *now = QApplication::focusWidget())
                QTest::sendKeyEvent(QTest::Release, now, k, QString(), Qt::NoModifier);
        } else if (c.unicode() < 0x80) {
            QTest::keyEvent(QTest::Press, w, c.toLatin1());
            if (QWidget *now = QApplication::focusWidget())
                QTest::keyEvent(QTest::Release, now, c.toLatin1());
        } else {
            QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &down);
            if (QWidget *now = QApplication::focusWidget()) {
                QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(now, &up);
            }
        }
        return true;
    }
};

// A quantity the grid shows as typed in every firm's notation.
bool wholeNumber(const QString &text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

void setTyping(Typing t) { g_typing = t; }
Typing typing() { return g_typing; }

void typingWays() {
    QTest::addColumn<bool>("burst");
    QTest::newRow("paced") << false;
    QTest::newRow("burst") << true;
}

void useTyping() {
    QFETCH(bool, burst);
    setTyping(burst ? Typing::burst : Typing::paced);
}

void burst(const QString &text) {
    BurstSender sender;
    for (const QChar c : text)
        QCoreApplication::postEvent(&sender, new BurstKey(c));
    QTRY_COMPARE_WITH_TIMEOUT(sender.handled, int(text.size()), 10000);
}

GoodsBillForm *shownGoodsBill(qint64 typeId, int timeoutMs) {
    QPointer<GoodsBillForm> form;
    // The tab asked for may come after the call: the selected one is looked up each time.
    const bool loaded = QTest::qWaitFor(
        [&] {
            form = qobject_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent());
            return form && form->loadsDone() > 0 && (typeId == 0 || (form->bm && form->bm->typeId == BillType{typeId})) &&
                   goodsGrid(form) && form->firstGridCtrl && form->firstGridCtrl->initialized() &&
                   !form->firstGridCtrl->isLoading();
        },
        timeoutMs);
    return loaded ? form.data() : nullptr;
}

LatticeGrid *goodsGrid(GoodsBillForm *form) { return form && form->grid(1) ? findGrid(form->grid(1)) : nullptr; }

QString billTotalShown(GoodsBillForm *form) { return shownText(findByName(QStringLiteral("billTotalAmount"), form)); }

void pickPartner(StandinView server, BillFormState *form, const QString &typed, const QString &name) {
    QVERIFY(form);
    // Looked up each time: the head is built again when the bill changes.
    const auto selector = [form]() -> ComboSelector * {
        auto *c = form->findChild<PartnerSelector *>();
        return c && c->isVisible() ? c->selector() : nullptr;
    };
    QTRY_VERIFY(selector());
    // The form builds its head once more when its opening requests end: the user starts once the
    // screen is still.
    QVERIFY(settle(server));
    // A new bill starts on its partner: the user types straight in. A click into the field that
    // has the focus would only move the cursor into the default partner's name.
    if (focused() != selector()->editor()->field())
        click(selector()->editor()->field());
    QTRY_COMPARE(focused(), static_cast<QWidget *>(selector()->editor()->field()));
    // What the field holds (a default customer) is selected, so the typed name replaces it.
    const auto field = [&] { return qobject_cast<QLineEdit *>(selector()->editor()->field()); };
    QTRY_VERIFY(field() && field()->selectedText() == field()->text());
    type(typed);
    QTRY_VERIFY_WITH_TIMEOUT(selector() && selector()->popupOpen() && !selector()->loading() &&
                                 !selector()->rowWidgets().isEmpty() && selector()->searchText() == typed,
                             10000);
    press(Qt::Key_Down);
    QTRY_VERIFY(selector() && selector()->rowWidgets().contains(focused()));
    press(Qt::Key_Return);
    QPointer<BillFormState> bill(form);
    QTRY_VERIFY_WITH_TIMEOUT(selector() && selector()->editor()->text() == name, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(bill && bill->bm->tp.name == name, 10000);
}

void retypePartnerWhileLate(StandinView server, BillFormState *form, const QString &latePath,
                            const QString &firstTyped, const QString &first, const QString &typed,
                            const QString &second) {
    QVERIFY(form);
    QPointer<BillFormState> bill(form);
    const auto selector = [bill]() -> ComboSelector * {
        auto *c = bill ? bill->findChild<PartnerSelector *>() : nullptr;
        return c && c->isVisible() ? c->selector() : nullptr;
    };
    QVERIFY(settle(server));
    server.addFault({.kind = standin::Fault::Kind::Stall, .path = latePath, .delayMs = 0});
    pickPartner(server, form, firstTyped, first);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(server.heldAnswers(), 1, 10000);
    // Back into the field: the name is selected and typed over, not yet chosen.
    QTRY_VERIFY(selector());
    if (focused() != selector()->editor()->field())
        click(selector()->editor()->field());
    QTRY_COMPARE(focused(), static_cast<QWidget *>(selector()->editor()->field()));
    press(Qt::Key_A, Qt::ControlModifier);
    type(typed);
    const auto line = [&] { return selector() ? qobject_cast<QLineEdit *>(selector()->editor()->field()) : nullptr; };
    QTRY_VERIFY(line() && line()->text() == typed);
    QVERIFY(server.heldAnswers() == 1);
    const QPointer<ComboSelector> before = selector();
    server.releaseStalled();
    QVERIFY(settle(server));
    QVERIFY(bill);
    // The head was built again over the late answers; the typing stayed in the new field.
    QVERIFY2(!before, "the head was not rebuilt by the late answers");
    QCOMPARE(bill->bm->tp.name, std::optional<QString>(first));
    QVERIFY(line());
    QCOMPARE(line()->text(), typed);
    QCOMPARE(focused(), static_cast<QWidget *>(line()));
    QCOMPARE(line()->cursorPosition(), int(typed.size()));
    QVERIFY(!line()->hasSelectedText());
    // The typed text is searched in the new field; Enter takes its one match.
    const bool searched = QTest::qWaitFor([&] {
        return selector() && selector()->searchText() == typed && !selector()->loading() && selector()->rows().size() == 1;
    }, 10000);
    QVERIFY2(searched, qPrintable(selector() ? QStringLiteral("searched '%1', loading %2, %3 rows, popup %4")
                                                   .arg(selector()->searchText())
                                                   .arg(selector()->loading())
                                                   .arg(selector()->rows().size())
                                                   .arg(selector()->popupOpen())
                                             : QStringLiteral("no field")));
    press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(bill && bill->bm->tp.name == second, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(selector() && selector()->editor()->text() == second, 10000);
    QVERIFY(settle(server));
}

void typeGoodsLine(StandinView server, GoodsBillForm *form, const QString &field, const QString &typed,
                   const QString &qty, const QString &price) {
    LatticeGrid *grid = goodsGrid(form);
    QVERIFY(grid);
    const int entry = int(grid->stateManager().rows().size()) - 1;
    QVERIFY(settle(server, 150));
    clickCell(grid, entry, field);
    QTRY_COMPARE(currentField(grid), field);
    if (g_typing == Typing::burst) {
        // The code (or name), its Enter, the quantity and its Enter as one burst: the line is
        // looked up meanwhile and the quantity lands on it.
        burst(typed + u'\r' + qty + u'\r');
        const bool added = QTest::qWaitFor([&] { return int(grid->stateManager().rows().size()) == entry + 2; }, 15000);
        QStringList listed;
        const QList<standin::Request> asked = server.requestsTo(QStringLiteral("bill/goods/list"));
        if (!asked.isEmpty())
            for (const auto &item : asked.last().query)
                listed << item.first + u'=' + item.second;
        if (form->overlay())
            for (const BillGoodsData &g : form->overlay()->model()->goodsList())
                listed << g.name;
        QVERIFY2(added, qPrintable(QStringLiteral("no line for %1; toast: %2; entry row: %3; list: %4")
                                       .arg(typed, shownToast(), gridCells(grid).rows.value(entry).join(u','),
                                            (form->overlay() ? form->overlay()->model()->searchText()
                                                             : QStringLiteral("none")) +
                                                u'=' + listed.join(u','))));
        if (wholeNumber(qty))
            QTRY_COMPARE_WITH_TIMEOUT(gridCells(grid).cell(entry, QStringLiteral("sku_qty")), qty, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(currentField(grid) != QLatin1String("sku_qty"), 10000);
    } else {
        type(typed);
        QTRY_VERIFY_WITH_TIMEOUT(form->overlay() && !form->overlay()->model()->loading() &&
                                     form->overlay()->model()->searchText() == typed &&
                                     !form->overlay()->model()->goodsList().isEmpty(),
                                 15000);
        press(Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(form->overlay() && form->overlay()->model()->selectedIndex() == 0, 10000);
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(int(grid->stateManager().rows().size()), entry + 2, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(currentField(grid), QStringLiteral("sku_qty"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(grid->stateManager().isEditing(), 10000);
        type(qty);
        press(Qt::Key_Return);
        // Enter moves on to the next cell once the quantity is in the line.
        QTRY_VERIFY_WITH_TIMEOUT(currentField(grid) != QLatin1String("sku_qty"), 10000);
        if (wholeNumber(qty))
            QTRY_COMPARE_WITH_TIMEOUT(gridCells(grid).cell(entry, QStringLiteral("sku_qty")), qty, 10000);
    }
    if (price.isEmpty())
        return;
    QVERIFY(pressUntil([&](QWidget *) { return currentField(grid) == QLatin1String("sku_cart_price"); }));
    if (grid->stateManager().isEditing())
        press(Qt::Key_A, Qt::ControlModifier);
    if (g_typing == Typing::burst)
        burst(price + u'\r');
    else {
        type(price);
        press(Qt::Key_Return);
    }
    QTRY_VERIFY_WITH_TIMEOUT(currentField(grid) != QLatin1String("sku_cart_price"), 10000);
}

void retypeCell(StandinView server, LatticeGrid *grid, int row, const QString &field, const QString &text) {
    clickCell(grid, row, field);
    QTRY_COMPARE(currentField(grid), field);
    QTRY_COMPARE(currentRow(grid), row);
    if (g_typing == Typing::burst) {
        burst(text + u'\r');
    } else {
        type(text);
        press(Qt::Key_Return);
    }
    QVERIFY(settle(server, 200));
}

void pasteCells(StandinView server, LatticeGrid *grid, int row, const QString &field, const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    clickCell(grid, row, field);
    QTRY_COMPARE(currentField(grid), field);
    QTRY_COMPARE(currentRow(grid), row);
    if (grid->stateManager().isEditing())
        press(Qt::Key_Escape);
    press(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(settle(server, 200));
}

void typeExpense(StandinView server, GoodsBillForm *form, const QString &fee, const QString &amount) {
    QVERIFY(form);
    QWidget *panel = findByName(QStringLiteral("BillExpenseWidget"), form);
    QVERIFY(panel);
    click(panel->findChild<ExIconButton *>());
    QPointer<DialogRoute> dialog = waitForDialog();
    QVERIFY(dialog);
    QPointer<ExpensesInfoForm> editor = dialog->findChild<ExpensesInfoForm *>();
    QVERIFY(editor);
    LatticeGrid *fees = findGrid(editor->expenseGrid());
    QVERIFY(fees);
    int row = -1;
    QTRY_VERIFY_WITH_TIMEOUT((row = int(gridCells(fees).column(QStringLiteral("name")).indexOf(fee))) >= 0, 10000);
    QVERIFY(settle(server));
    clickCell(fees, row, QStringLiteral("money"));
    QTRY_COMPARE(currentField(fees), QStringLiteral("money"));
    QTRY_COMPARE(currentRow(fees), row);
    type(amount);
    press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(editor && !gridCells(fees).cell(row, QStringLiteral("money")).isEmpty(), 10000);
    if (editor->paymentGridShown()) {
        LatticeGrid *accounts = findGrid(editor->paymentGrid());
        QVERIFY(accounts);
        clickCell(accounts, 0, QStringLiteral("is_select"));
        QTRY_VERIFY_WITH_TIMEOUT(editor && !gridCells(accounts).cell(0, QStringLiteral("money")).isEmpty(), 10000);
    }
    click(editor->saveButton());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog || dialog->isClosed(), 10000);
}

QKeySequence shownSaveKey(BillFormState *form) {
    QAbstractButton *save = nullptr;
    if (form && form->buttonRow())
        for (auto *b : form->buttonRow()->findChildren<QAbstractButton *>())
            if (b->property(BillFormState::kSaveKeyProperty).toBool() && b->isVisible())
                save = b;
    [&] { QVERIFY2(save, "the bill form shows no save button with a key"); }();
    if (!save)
        return {};
    // What the button shows: its hint beside the caption, or a caption that carries the key.
    const auto *hint = save->findChild<QLabel *>(QStringLiteral("saveHint"));
    const QString shown = hint && hint->isVisible() ? hint->text() : save->text();
    static const QRegularExpression bracket(QStringLiteral("【([^】]+)】"));
    const QRegularExpressionMatch m = bracket.match(shown);
    const QKeySequence keys = m.hasMatch() ? QKeySequence::fromString(m.captured(1)) : QKeySequence();
    [&] { QVERIFY2(!keys.isEmpty(), qPrintable(QStringLiteral("the save button shows no key: ") + shown)); }();
    return keys;
}

void postBill(BillFormState *form) {
    const QKeySequence keys = shownSaveKey(form);
    if (keys.isEmpty())
        return;
    const QKeyCombination k = keys[0];
    press(k.key(), k.keyboardModifiers());
}

DialogRoute *answerUntilSaved(QStringList *asked) {
    // Guarded: the answered route is deleted, and the next one may be made at its address.
    QPointer<DialogRoute> last;
    for (int i = 0; i < 6; ++i) {
        DialogRoute *d = waitForDialog(15000, last);
        if (!d) {
            if (asked)
                *asked << QStringLiteral("no dialog; toast: ") + shownToast();
            return nullptr;
        }
        if (d->findChild<QWidget *>(QStringLiteral("billSaveOkWidget")))
            return d;
        if (asked)
            *asked << shownTexts(d).join(QLatin1Char(' '));
        last = d;
        answerDialog(Qt::Key_Return);
    }
    return nullptr;
}

void chooseAfterSave(const QString &caption) {
    QPointer<DialogRoute> saved = topDialog();
    QVERIFY(saved && saved->findChild<QWidget *>(QStringLiteral("billSaveOkWidget")));
    QVERIFY2(pressUntil([&](QWidget *w) { return shownText(w) == caption; }), qPrintable(caption));
    press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!saved || saved->isClosed(), 10000);
}

QString leaveSaved(const QString &caption, QStringList *asked) {
    QStringList questions;
    DialogRoute *saved = answerUntilSaved(&questions);
    if (asked)
        *asked << questions;
    [&] { QVERIFY2(saved, qPrintable(questions.join(QLatin1Char('|')) + QStringLiteral(" / ") + shownToast())); }();
    if (!saved)
        return {};
    const QString code = shownText(findByName(QStringLiteral("savedCode"), saved));
    chooseAfterSave(caption);
    return QTest::currentTestFailed() ? QString() : code;
}

QString postAndLeave(GoodsBillForm *form, const QString &caption, QStringList *asked) {
    postBill(form);
    return QTest::currentTestFailed() ? QString() : leaveSaved(caption, asked);
}

Json storedBill(StandinView server, const QString &code) {
    const QList<Json> bills = storedWhere(server, QStringLiteral("bill_info"), QStringLiteral("code"), code);
    [&] { QVERIFY2(bills.size() == 1, qPrintable(QStringLiteral("%1 stored as %2 bills").arg(code).arg(bills.size()))); }();
    return bills.size() == 1 ? bills.first() : Json();
}

qint64 paidCents(const Json &bill) {
    double paid = 0;
    for (const Json &m : bill.value("subject", Json::array()))
        paid += m.value("money", 0.0);
    return qRound64(paid * 100);
}

QList<Json> postedBills(StandinView server, qint64 typeId, const QDateTime &from, const QDateTime &to) {
    QList<Json> out;
    for (const Json &bill : stored(server, QStringLiteral("bill_info"))) {
        if (bill.value("type_id", qint64(0)) != typeId || bill.value("status", 0) < 1)
            continue;
        const QString date = QString::fromStdString(bill.value("date", std::string()));
        const QDateTime at(QDate::fromString(date.left(10), Qt::ISODate), QTime(10, 0));
        if (at >= from && at <= to)
            out << bill;
    }
    return out;
}

QString drawnCell(LatticeGrid *grid, int row, const QString &field) {
    if (!grid || row < 0 || row >= int(grid->stateManager().rows().size()))
        return {};
    const LatticeRowPtr r = grid->stateManager().rows()[size_t(row)];
    LatticeCell *cell = r->cell(field);
    if (!cell)
        return {};
    if (QWidget *w = grid->cellWidget(cell->key()); w && w->isVisible()) {
        const QString own = shownText(w);
        return own.isEmpty() ? shownTexts(w).join(QString()) : own;
    }
    for (const LatticeColumnPtr &c : grid->stateManager().columns())
        if (c && c->field == field)
            return c->formattedValueForDisplay(cell);
    return {};
}

QStringList drawnColumn(LatticeGrid *grid, const QString &field, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << drawnCell(grid, i, field);
    return out;
}

GridCells goodsRows(GoodsBillForm *form) {
    GridCells all = gridCells(goodsGrid(form));
    GridCells out;
    out.fields = all.fields;
    out.titles = all.titles;
    const auto rows = form->firstGridCtrl->rows();
    for (int i = 0; i < all.rows.size() && i < int(rows.size()); ++i)
        if (rows[size_t(i)]->value(QStringLiteral("id")).toLongLong() != 0)
            out.rows << all.rows[i];
    return out;
}

QStringList footerTexts(GoodsBillForm *form) {
    QStringList out;
    for (const char *name : {"billTotalWidget", "billDiscountWidget", "BillExpenseWidget", "BillCashWidget"})
        if (QWidget *panel = findByName(QString::fromLatin1(name), form))
            out << QString::fromLatin1(name) + QLatin1Char('=') + shownTexts(panel).join(QLatin1Char('|'));
    return out;
}

StockShown shownStock(StandinView server, const QString &goodsName) {
    StockShown out;
    Routes::inst().toNamed(route::StockQueryForm);
    QPointer<StockQueryForm> form;
    if (!QTest::qWaitFor(
            [&] {
                form = qobject_cast<StockQueryForm *>(FormRoutes::formTabController().selectedContent());
                return form && findGrid(form);
            },
            15000))
        return out;
    settle(server);
    // The rows drawn once the list has answered.
    if (!QTest::qWaitFor([&] { return form && !gridCells(findGrid(form)).rows.isEmpty(); }, 10000) || !form)
        return out;
    const GridCells cells = gridCells(findGrid(form));
    for (int r = 0; r < int(cells.rows.size()); ++r)
        if (cells.cell(r, QStringLiteral("name")) == goodsName) {
            out.found = true;
            out.code = cells.cell(r, QStringLiteral("code"));
            out.qty = cells.cell(r, QStringLiteral("stock_qty"));
            break;
        }
    FormRoutes::closeTab(form);
    return out;
}

StockQueryInfoPage *openStockDetailFromExpiryBlock(StandinView server) {
    QWidget *row = waitForName(QStringLiteral("expRow"), nullptr, 20000);
    if (!row) {
        QTest::qFail("the expiry block shows no goods", __FILE__, __LINE__);
        return nullptr;
    }
    click(row);
    DialogRoute *window = waitForDialog();
    StockQueryInfoPage *page = window ? window->findChild<StockQueryInfoPage *>() : nullptr;
    if (!page) {
        QTest::qFail("no stock detail window", __FILE__, __LINE__);
        return nullptr;
    }
    settle(server);
    return page;
}

QList<QWidget *> ledgerRows(QWidget *stockPage) {
    QList<QWidget *> out;
    for (QWidget *w : stockPage->findChildren<QWidget *>(QStringLiteral("stockLedgerRow")))
        if (w->isVisible())
            out << w;
    std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) {
        return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
    });
    return out;
}

QStringList ledgerCodes(QWidget *stockPage) {
    QStringList out;
    for (QWidget *row : ledgerRows(stockPage))
        for (const QString &t : shownTexts(row))
            if (t.startsWith(QStringLiteral("XS")))
                out << t;
    return out;
}

BillInfoPage *shownBillWindow(StandinView server, const QString &code, int timeoutMs) {
    BillInfoPage *page = nullptr;
    const bool came = QTest::qWaitFor(
        [&] {
            DialogRoute *top = topDialog();
            page = top ? top->findChild<BillInfoPage *>() : nullptr;
            return page && page->codeButton()->text() == code;
        },
        timeoutMs);
    if (!came) {
        QTest::qFail(qPrintable(QStringLiteral("no bill window shows %1").arg(code)), __FILE__, __LINE__);
        return nullptr;
    }
    settle(server);
    return page;
}

BillInfoPage *openBillFromLedger(StandinView server, const QString &code, StockQueryInfoPage **stockPage) {
    StockQueryInfoPage *stock = openStockDetailFromExpiryBlock(server);
    if (stockPage)
        *stockPage = stock;
    if (!stock)
        return nullptr;
    if (!QTest::qWaitFor([&] { return ledgerCodes(stock).contains(code); }, 15000)) {
        QTest::qFail(qPrintable(QStringLiteral("the ledger shows no %1: %2").arg(code, ledgerCodes(stock).join(u' '))),
                     __FILE__, __LINE__);
        return nullptr;
    }
    for (QWidget *row : ledgerRows(stock))
        if (shownTexts(row).contains(code)) {
            click(row);
            return shownBillWindow(server, code);
        }
    QTest::qFail("the ledger row went away", __FILE__, __LINE__);
    return nullptr;
}

BillInfoPage *newBillFromBillWindow(StandinView server, BillInfoPage *window, const QString &typeName) {
    if (!window) {
        QTest::qFail("no bill window", __FILE__, __LINE__);
        return nullptr;
    }
    click(findByName(QStringLiteral("billList"), window));
    QWidget *list = nullptr;
    if (!QTest::qWaitFor([&] { return (list = topDialog() ? topDialog()->findChild<QWidget *>(QStringLiteral("BillListPage")) : nullptr); },
                         15000)) {
        QTest::qFail("the bill window's list did not open", __FILE__, __LINE__);
        return nullptr;
    }
    settle(server);
    QPointer<DialogRoute> listRoute = topDialog();
    click(findByName(QStringLiteral("billNew"), list));
    BillInfoPage *made = nullptr;
    const auto newBill = [&] {
        DialogRoute *top = topDialog();
        made = top && top != listRoute.data() ? top->findChild<BillInfoPage *>() : nullptr;
        return made && made->controller()->bm->id == 0 && made->controller()->loaded();
    };
    // Without a type for new bills the list asks for one first.
    if (!QTest::qWaitFor(newBill, 3000)) {
        DialogRoute *types = topDialog() != listRoute.data() ? topDialog() : nullptr;
        if (types && !types->findChild<BillInfoPage *>())
            clickText(typeName, types);
        if (!QTest::qWaitFor(newBill, 15000)) {
            QTest::qFail("no new bill window", __FILE__, __LINE__);
            return nullptr;
        }
    }
    settle(server);
    return made;
}

void pickBillWindowCustomer(StandinView server, BillInfoPage *window, const QString &typed, const QString &name) {
    QVERIFY(window);
    QWidget *customer = findByName(QStringLiteral("BillHeadCustomer"), window);
    QVERIFY(customer);
    QLineEdit *field = customer->findChild<QLineEdit *>();
    QVERIFY(field);
    click(field);
    QTRY_COMPARE(focused(), field);
    type(typed);
    QWidget *candidate = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (QWidget *w : customer->findChildren<QWidget *>(QStringLiteral("candidateName")))
                if (w->isVisible() && shownText(w).contains(name))
                    return (candidate = w) != nullptr;
            return false;
        }(),
        15000);
    click(candidate);
    QTRY_COMPARE_WITH_TIMEOUT(window->controller()->bm->tp.name.value_or(QString()), name, 15000);
    QVERIFY(settle(server));
}

FeePage openFeesWithFreight(StandinView server, BillInfoPage *window, const QString &amount) {
    FeePage out;
    QPointer<DialogRoute> route = topDialog();
    QWidget *fees = nullptr;
    if (!QTest::qWaitFor([&] { return (fees = findByName(QStringLiteral("expensesRow"), window)) && fees->isVisible(); },
                         10000)) {
        QTest::qFail("the bill window shows no fee row", __FILE__, __LINE__);
        return out;
    }
    click(fees);
    DialogRoute *feeRoute = waitForDialog(10000, route);
    QWidget *page = nullptr;
    if (!feeRoute ||
        !QTest::qWaitFor([&] { return (page = feeRoute->findChild<QWidget *>(QStringLiteral("ExpensesInfoPage"))); }, 10000)) {
        QTest::qFail("the fee row opened nothing", __FILE__, __LINE__);
        return out;
    }
    QWidget *tile = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget *t : page->findChildren<QWidget *>(QStringLiteral("subjectTile")))
                if (t->isVisible() && shownTexts(t).contains(QStringLiteral("运费")))
                    return (tile = t) != nullptr;
            return false;
        },
        15000);
    if (!shown || !settle(server)) {
        QTest::qFail("the fee page shows no 运费", __FILE__, __LINE__);
        return out;
    }
    click(tile->findChild<QLineEdit *>(QStringLiteral("amount")));
    type(amount);
    press(Qt::Key_Tab);
    settle(server);
    // Freight the firm advances: ours to pay, so the accounts to pay it from are offered.
    QWidget *check = nullptr;
    if (!QTest::qWaitFor([&] { return (check = findByName(QStringLiteral("accountCheck"), page)) && check->isVisible(); },
                         10000)) {
        QTest::qFail("the fee page offers no account", __FILE__, __LINE__);
        return out;
    }
    click(check);
    if (!QTest::qWaitFor([&] { return findByName(QStringLiteral("accountCheck"), page)->property("checked").toBool(); },
                         10000)) {
        QTest::qFail("the account was not ticked", __FILE__, __LINE__);
        return out;
    }
    out.route = feeRoute;
    out.page = page;
    return out;
}

void addGoodsInBillWindow(StandinView server, BillInfoPage *window, const QString &code) {
    QVERIFY(window);
    BM *bm = window->controller()->bm;
    const qsizetype before = bm->cartGoodsList.size();
    QPointer<DialogRoute> route = topDialog();
    click(findByName(QStringLiteral("goodsInput"), window));
    QWidget *search = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((search = topDialog() && topDialog() != route.data()
                                           ? topDialog()->findChild<QWidget *>(QStringLiteral("BillSearchGoodsPage"))
                                           : nullptr),
                             15000);
    click(findByName(QStringLiteral("searchField"), search));
    if (typing() == Typing::burst) {
        burst(code + QLatin1Char('\r'));
    } else {
        type(code);
        press(Qt::Key_Return);
    }
    QTRY_VERIFY_WITH_TIMEOUT(findByName(QStringLiteral("resultRow_0"), search), 15000);
    QVERIFY(settle(server));
    QTRY_VERIFY(shownText(findByName(QStringLiteral("searchFooter"), search)).startsWith(QStringLiteral("数量：1")));
    click(findByName(QStringLiteral("saveButton"), search));
    QTRY_VERIFY_WITH_TIMEOUT(topDialog() == route.data(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(bm->cartGoodsList.size(), before + 1, 15000);
    QVERIFY(settle(server));
}

Json postFromBillWindow(StandinView server, BillInfoPage *window, qint64 typeId, QStringList *asked) {
    const QString type = QString::number(typeId);
    const auto count = [&] { return storedWhere(server, QStringLiteral("bill_info"), QStringLiteral("type_id"), type).size(); };
    const qsizetype before = count();
    // The window's own route, taken before the press: a question may already be up when the
    // click returns.
    const QPointer<DialogRoute> route = window ? DialogRoute::of(window) : nullptr;
    QStringList questions;
    const auto fail = [&](const QString &what) {
        QTest::qFail(qPrintable(QStringLiteral("%1; asked: %2; on screen: %3").arg(what, questions.join(u'|'), shownToast())),
                     __FILE__, __LINE__);
    };
    if (!window || !route) {
        fail(QStringLiteral("no bill window"));
        return Json();
    }
    click(findByName(QStringLiteral("saveFirst"), window));
    if (QTest::currentTestFailed())
        return Json();
    QPointer<DialogRoute> answered;
    for (int i = 0; i < 6 && count() == before; ++i) {
        DialogRoute *ask = nullptr;
        const auto asking = [&] {
            ask = topDialog();
            return ask && ask != route.data() && ask != answered.data() && !ask->isClosed();
        };
        if (!QTest::qWaitFor([&] { return count() > before || asking(); }, 15000))
            break;
        if (count() > before)
            break;
        questions << shownTexts(ask).join(QLatin1Char(' '));
        answered = ask;
        answerDialog(Qt::Key_Return);
        if (QTest::currentTestFailed())
            break;
    }
    if (asked)
        *asked << questions;
    if (!QTest::qWaitFor([&] { return count() > before; }, 15000)) {
        fail(QStringLiteral("nothing stored"));
        return Json();
    }
    return storedWhere(server, QStringLiteral("bill_info"), QStringLiteral("type_id"), type).last();
}

QWidget *shownWindowPage(const QMetaObject &kind)
{
    for (WindowFrame *w : FormRoutes::windows())
        if (QWidget *p = w->page(); p && p->metaObject()->inherits(&kind) && p->isVisible())
            return p;
    return nullptr;
}

void clickBillBar(const QWidget *window, BillPageActions::BarButton which)
{
    QVERIFY(window);
    QPushButton *button = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        for (BillActionBar *bar : window->findChildren<BillActionBar *>())
            if (bar->isVisible() && (button = bar->button(which)) && button->isVisible())
                return true;
        return false;
    }(), 10000);
    click(button);
}

PrintBillPage *openPrintPreview(StandinView server, BillInfoPage *bill, const QString &tabText)
{
    const auto fail = [](const QString &what) { QTest::qFail(qPrintable(what), __FILE__, __LINE__); };
    clickBillBar(bill, BillPageActions::BarButton::Print);
    PrintBillPage *print = waitForWindow<PrintBillPage>();
    if (!print) {
        fail(QStringLiteral("打印 opened no print preview"));
        return nullptr;
    }
    QTabBar *tabs = nullptr;
    if (!QTest::qWaitFor([&] { return (tabs = print->findChild<QTabBar *>()) && tabs->count() >= 2; }, 15000)) {
        fail(QStringLiteral("the print preview shows no templates"));
        return nullptr;
    }
    int wanted = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == tabText)
            wanted = i;
    if (wanted < 0) {
        fail(QStringLiteral("no template tab ") + tabText);
        return nullptr;
    }
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(wanted).center());
    const QString name = tabText.section(u'\n', 1);
    if (!QTest::qWaitFor([&] { return print->model()->currentTemplate() && print->model()->currentTemplate()->name == name &&
                                      !print->model()->previews().isEmpty(); }, 15000)) {
        fail(QStringLiteral("the template was not drawn: ") + tabText);
        return nullptr;
    }
    return settle(server) ? print : nullptr;
}

static QString goldenPath(const QString &name) { return QStringLiteral(TEST_DATA_DIR "/roads/golden/") + name; }

bool matchesGolden(const QString &name, const QByteArray &bytes)
{
    QFile f(goldenPath(name));
    if (qEnvironmentVariableIsSet("ERP_UPDATE_GOLDEN"))
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("missing golden file %s", qPrintable(goldenPath(name)));
        return false;
    }
    const QByteArray want = f.readAll();
    if (want == bytes)
        return true;
    qsizetype i = 0;
    while (i < want.size() && i < bytes.size() && want.at(i) == bytes.at(i))
        ++i;
    qWarning("%s differs at byte %lld (want %lld bytes, got %lld)", qPrintable(name), static_cast<long long>(i),
             static_cast<long long>(want.size()), static_cast<long long>(bytes.size()));
    return false;
}

QString receiptText(const QByteArray &bytes)
{
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes.at(i));
        if (c == 0x1b || c == 0x1d || c == 0x1c) {
            const uchar n = i + 1 < bytes.size() ? uchar(bytes.at(i + 1)) : 0;
            if (c == 0x1d && n == 0x76 && i + 7 < bytes.size()) { // a raster: its bits
                const int x = uchar(bytes.at(i + 4)) | uchar(bytes.at(i + 5)) << 8;
                const int y = uchar(bytes.at(i + 6)) | uchar(bytes.at(i + 7)) << 8;
                i += 7 + qsizetype(x) * y;
                continue;
            }
            const int length = (c == 0x1b && (n == 0x40 || n == 0x32)) || (c == 0x1c && n == 0x26) ? 2
                               : c == 0x1d && (n == 0x4c || n == 0x56)                            ? 4
                               : c == 0x1b && n == 0x70                                           ? 5
                                                                                                   : 3;
            i += length - 1;
            continue;
        }
        text += char(c);
    }
    QStringDecoder gb("GB18030");
    return gb.decode(text);
}

QByteArray withoutPrintTime(QByteArray bytes)
{
    static const QRegularExpression minute(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"));
    const QString latin = QString::fromLatin1(bytes);
    for (const QRegularExpressionMatch &m : minute.globalMatch(latin))
        bytes.replace(m.capturedStart(), m.capturedLength(), QByteArray("YYYY-MM-DD hh:mm"));
    return bytes;
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Waited for with the window's loop turning: a stall measured in a road is the program's.
    QElapsedTimer waited;
    waited.start();
    while (p.state() != QProcess::NotRunning && waited.elapsed() < 60000)
        QTest::qWait(10); // a turn while the child runs
    if (p.state() != QProcess::NotRunning || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

PrintBillForm *shownPrintBillForm()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *form = qobject_cast<PrintBillForm *>(w); form && form->isVisible())
            return form;
    return nullptr;
}

} // namespace roads
