#include "road_bill_support.h"

#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/goods_bill_overlay.h"
#include "forms/bill/info/expense_info_form.h"
#include "forms/form_routes.h"
#include "forms/report/stock/stock_query_form.h"
#include "widgets/state_page/bill_form_state.h"
#include "model/goods_bill_buttons.h"
#include "model/goods_bill_overlay_model.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/list/combo_selector.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace roads {

GoodsBillForm *shownGoodsBill(qint64 typeId, int timeoutMs) {
    QPointer<GoodsBillForm> form;
    // The tab asked for may come after the call: the selected one is looked up each time.
    const bool loaded = QTest::qWaitFor(
        [&] {
            form = qobject_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent());
            return form && form->loadsDone() > 0 && (typeId == 0 || (form->bm && form->bm->typeId == typeId)) &&
                   goodsGrid(form) && form->firstGridCtrl && form->firstGridCtrl->initialized() &&
                   !form->firstGridCtrl->isLoading();
        },
        timeoutMs);
    return loaded ? form.data() : nullptr;
}

LatticeGrid *goodsGrid(GoodsBillForm *form) { return form && form->grid(1) ? findGrid(form->grid(1)) : nullptr; }

QString billTotalShown(GoodsBillForm *form) { return shownText(findByName(QStringLiteral("billTotalAmount"), form)); }

void pickPartner(standin::Server &server, BillFormState *form, const QString &typed, const QString &name) {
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

void retypePartnerWhileLate(standin::Server &server, BillFormState *form, const QString &latePath,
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

void typeGoodsLine(standin::Server &server, GoodsBillForm *form, const QString &field, const QString &typed,
                   const QString &qty, const QString &price) {
    LatticeGrid *grid = goodsGrid(form);
    QVERIFY(grid);
    const int entry = int(grid->stateManager().rows().size()) - 1;
    QVERIFY(settle(server, 150));
    clickCell(grid, entry, field);
    QTRY_COMPARE(currentField(grid), field);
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
    if (price.isEmpty())
        return;
    QVERIFY(pressUntil([&](QWidget *) { return currentField(grid) == QLatin1String("sku_cart_price"); }));
    if (grid->stateManager().isEditing())
        press(Qt::Key_A, Qt::ControlModifier);
    type(price);
    press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(currentField(grid) != QLatin1String("sku_cart_price"), 10000);
}

void retypeCell(standin::Server &server, LatticeGrid *grid, int row, const QString &field, const QString &text) {
    clickCell(grid, row, field);
    QTRY_COMPARE(currentField(grid), field);
    QTRY_COMPARE(currentRow(grid), row);
    type(text);
    press(Qt::Key_Return);
    QVERIFY(settle(server, 200));
}

void typeExpense(standin::Server &server, GoodsBillForm *form, const QString &fee, const QString &amount) {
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

void postBill(GoodsBillForm *form) {
    QVERIFY(form);
    auto *post = form->findChild<ExIconButton *>(QStringLiteral("goodsBillButton_%1").arg(int(GoodsBillButton::Post)));
    QVERIFY(post);
    static const QRegularExpression bracket(QStringLiteral("【([^】]+)】"));
    const QRegularExpressionMatch m = bracket.match(post->toolTip());
    const QKeySequence keys = m.hasMatch() ? QKeySequence::fromString(m.captured(1)) : QKeySequence();
    QVERIFY2(!keys.isEmpty(), qPrintable(post->toolTip()));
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

Json storedBill(standin::Server &server, const QString &code) {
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

QList<Json> postedBills(standin::Server &server, qint64 typeId, const QDateTime &from, const QDateTime &to) {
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

StockShown shownStock(standin::Server &server, const QString &goodsName) {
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

} // namespace roads
