// labels: integration gui
// The faults met on the bill window's road, each driven the way the user meets it: the demo
// sale XS-9001 opened from the expiry block's goods, its stock detail window and ledger row.
// From that window: the customer's statement (its words and a click on a card's texts), the
// bill list (its rows drawn whole, a click on a row's text, Esc on its title), a new sale whose
// goods search window takes the keys typed at once, the cart sheet's bottom bar unclipped, the
// fee page closed by the first Esc after an account tick, and the label page's print button in
// sight.
#include "model/bill/bill_page_actions.h"
#include "pages/bill/info/bill_action_bar.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/print/print_label_page.h"
#include "pages/report/statement/statement_detail_page.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QtTest>

namespace tst_road_bill_window_faults {

const QString kSale = QStringLiteral("XS-9001");
const QString kCustomer = QStringLiteral("李氏批发");

// What a label shows, as plain lines.
QStringList labelLines(const QLabel *l) {
    const QString plain = l->textFormat() == Qt::PlainText ? l->text() : QTextDocumentFragment::fromHtml(l->text()).toPlainText();
    return plain.split(QRegularExpression(QStringLiteral("[\\n\\x{2029}\\x{2028}]")), Qt::SkipEmptyParts);
}

// Why a shown label does not show its text whole (empty when it does): each line fits its width
// by its font's metrics (bold where it is), the label is tall enough for its lines, and it lies
// within `within`.
QString clipped(const QLabel *l, const QWidget *within) {
    if (!l->isVisible())
        return QStringLiteral("%1 hidden").arg(l->objectName());
    QFont font = l->font();
    font.setBold(l->textFormat() != Qt::PlainText && l->text().contains(QStringLiteral("<b")));
    const QFontMetrics fm(font);
    const QStringList lines = labelLines(l);
    const int width = l->contentsRect().width();
    for (const QString &line : lines)
        if (!l->wordWrap() && fm.horizontalAdvance(line) > width)
            return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(l->objectName(), line).arg(fm.horizontalAdvance(line)).arg(width);
    const int lineCount = l->wordWrap() ? int(l->heightForWidth(width) / std::max(1, fm.lineSpacing())) : int(lines.size());
    if (l->height() < fm.height() * std::max(1, std::min(lineCount, int(lines.size()))))
        return QStringLiteral("%1 \"%2\" is %3 px high").arg(l->objectName(), lines.join(u'/')).arg(l->height());
    if (l->wordWrap() && l->heightForWidth(width) > l->height())
        return QStringLiteral("%1 \"%2\" wraps to %3 px, has %4").arg(l->objectName(), lines.join(u'/')).arg(l->heightForWidth(width)).arg(l->height());
    const QRect inside(l->mapTo(within, QPoint(0, 0)), l->size());
    if (!within->rect().contains(inside))
        return QStringLiteral("%1 lies outside its row").arg(l->objectName());
    return {};
}

// The page of a kind on the top route, once there.
template <class T> T *onTop(const char *name, int timeoutMs = 15000) {
    T *page = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        DialogRoute *top = roads::topDialog();
        page = top ? top->findChild<T *>(QString::fromLatin1(name)) : nullptr;
        return page && page->isVisible();
    }, timeoutMs);
    return shown ? page : nullptr;
}

class TstRoadBillWindowFaults : public QObject {
    Q_OBJECT
    roads::App m_app;

    BillInfoPage *openSale() {
        m_app.closeScreens();
        BillInfoPage *bill = roads::openBillFromLedger(m_app.server(), kSale);
        if (bill)
            roads::settle(m_app.server());
        return bill;
    }

    // A new sale for the customer from the sale's bill list.
    BillInfoPage *newSale() {
        BillInfoPage *sale = openSale();
        if (!sale)
            return nullptr;
        BillInfoPage *made = roads::newBillFromBillWindow(m_app.server(), sale, QStringLiteral("销售单"));
        if (!made)
            return nullptr;
        roads::pickBillWindowCustomer(m_app.server(), made, QStringLiteral("李氏"), kCustomer);
        return QTest::currentTestFailed() ? nullptr : made;
    }

private Q_SLOTS:
    void initTestCase() {
        m_app.start();
    }
    void cleanupTestCase() { m_app.stop(); }

    // The statement from the sale's head speaks of what the customer owes and paid, and a click
    // on any text of a bill card (type, code, date, amount) opens that bill.
    void statementFromTheHead_data() {
        QTest::addColumn<int>("part");
        QTest::newRow("type, code and date") << 0;
        QTest::newRow("amount") << 1;
        QTest::newRow("debt") << 3;
    }
    void statementFromTheHead() {
        QFETCH(int, part);
        BillInfoPage *sale = openSale();
        QVERIFY(sale);
        QPointer<DialogRoute> saleRoute = roads::topDialog();
        QWidget *history = roads::waitForName(QStringLiteral("history"), sale);
        QVERIFY(history);
        roads::click(history);
        auto *statement = onTop<StatementDetailPage>("StatementDetailPage");
        QVERIFY(statement);
        QVERIFY(roads::settle(m_app.server()));
        QTRY_COMPARE(statement->figureTexts().size(), qsizetype(5));
        const QString figures = statement->figureTexts().join(u'|');
        QVERIFY2(figures.contains(QStringLiteral("本期应收")) && figures.contains(QStringLiteral("本期收款")), qPrintable(figures));

        // The newest card, and the code it names.
        QWidget *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = statement->findChild<QWidget *>(QStringLiteral("statementBill0"))) && card->isVisible(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        card = statement->findChild<QWidget *>(QStringLiteral("statementBill0"));
        QVERIFY(card);
        // The card shows its type, then its code.
        QString code;
        for (const QString &entry : statement->shownEntries())
            if (code.isEmpty() && entry.startsWith(QStringLiteral("bill:")))
                code = entry.section(u';', 1, 1);
        QVERIFY2(!code.isEmpty() && roads::shownTexts(card).join(u'|').contains(code), qPrintable(code));
        // The card's texts in its columns: the one asked for is clicked.
        QLabel *text = nullptr;
        auto *grid = qobject_cast<QGridLayout *>(card->layout());
        QVERIFY(grid);
        if (QLayoutItem *item = grid->itemAtPosition(0, part))
            text = qobject_cast<QLabel *>(item->widget());
        QVERIFY2(text && text->isVisible(), "the card shows no text in that column");
        QPointer<DialogRoute> statementRoute = roads::topDialog();
        roads::click(text);
        BillInfoPage *bill = roads::shownBillWindow(m_app.server(), code);
        QVERIFY2(bill && roads::topDialog() != statementRoute.data(), "a click on the card's text opened no bill");
        QVERIFY(roads::settle(m_app.server()));
        Q_UNUSED(saleRoute);
    }

    // The bill list's rows show their texts whole; a click on a row's code opens its bill; Esc
    // with the focus on the list's title closes the list.
    void billListRows() {
        BillInfoPage *sale = openSale();
        QVERIFY(sale);
        QPointer<DialogRoute> saleRoute = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("billList"), sale));
        QWidget *list = onTop<QWidget>("BillListPage");
        QVERIFY(list);
        QVERIFY(roads::settle(m_app.server()));
        QWidget *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *r : list->findChildren<QWidget *>(QStringLiteral("billRow")))
                    if (r->isVisible() && roads::shownTexts(r).contains(kSale))
                        return (row = r) != nullptr;
                return false;
            }(),
            15000);
        QTRY_VERIFY(row->height() > 40);
        for (const char *name : {"rowTitle", "rowDate", "rowCode", "rowTotal", "rowState"}) {
            auto *l = row->findChild<QLabel *>(QString::fromLatin1(name));
            QVERIFY2(l, name);
            const QString why = clipped(l, row);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        QPointer<DialogRoute> listRoute = roads::topDialog();
        roads::click(row->findChild<QLabel *>(QStringLiteral("rowCode")));
        BillInfoPage *bill = roads::shownBillWindow(m_app.server(), kSale);
        QVERIFY2(bill && roads::topDialog() != listRoute.data(), "a click on the row's code opened no bill");
        QVERIFY(roads::settle(m_app.server()));
        roads::click(bill->titleLabel());
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == listRoute.data(), 10000);

        // The title chooses the types: its chooser closed by Esc gives the focus back to it,
        // and the next Esc closes the list.
        QWidget *title = roads::findByName(QStringLiteral("billListTitle"), list);
        QVERIFY(title);
        roads::click(title);
        DialogRoute *types = roads::waitForDialog(10000, listRoute);
        QVERIFY(types);
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == listRoute.data(), 10000);
        QTRY_COMPARE(roads::focused(), title);
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == saleRoute.data(), 10000);
    }

    // The goods search window takes the keys typed the moment it opens, paced or at a
    // scanner's speed, into its field.
    void goodsSearchTakesTheKeys_data() { roads::typingWays(); }
    void goodsSearchTakesTheKeys() {
        roads::useTyping();
        BillInfoPage *made = newSale();
        QVERIFY(made);
        QPointer<DialogRoute> route = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("goodsInput"), made));
        QWidget *search = onTop<QWidget>("BillSearchGoodsPage");
        QVERIFY(search);
        // At once: the field has the keyboard when the window shows.
        QWidget *first = roads::focused();
        QVERIFY2(first && first->objectName() == QStringLiteral("searchField"),
                 qPrintable(first ? first->metaObject()->className() + QStringLiteral(" ") + first->objectName() : QStringLiteral("none")));
        if (roads::typing() == roads::Typing::burst)
            roads::burst(QStringLiteral("G2001\r"));
        else {
            roads::type(QStringLiteral("G2001"));
            roads::press(Qt::Key_Return);
        }
        auto *field = qobject_cast<QLineEdit *>(roads::findByName(QStringLiteral("searchField"), search));
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("G2001"));
        QTRY_VERIFY_WITH_TIMEOUT(roads::findByName(QStringLiteral("resultRow_0"), search), 15000);
        QVERIFY(roads::settle(m_app.server()));
        // Enter on a code that finds one goods takes one of it; "+" takes a second, then
        // "保存" puts them into the bill and closes the window; the saved sale holds both.
        // The rows are drawn again after every change: the editor is looked up each time.
        const auto rowQty = [&] {
            QWidget *r = roads::findByName(QStringLiteral("resultRow_0"), search);
            return r ? r->findChild<QtyEditor *>(QStringLiteral("rowQty")) : nullptr;
        };
        QTRY_VERIFY(rowQty() && rowQty()->qty() == 1.0);
        QVERIFY2(roads::shownTexts(search).join(u'|').contains(QStringLiteral("矿泉水")), qPrintable(roads::shownTexts(search).join(u'|')));
        roads::click(rowQty()->plusButton());
        QTRY_VERIFY(rowQty() && rowQty()->qty() == 2.0);
        QPointer<QWidget> searchWindow = search;
        roads::click(roads::findByName(QStringLiteral("saveButton"), search));
        QTRY_VERIFY_WITH_TIMEOUT(!searchWindow || !searchWindow->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == route.data(), 10000);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(1));
        QVERIFY(roads::settle(m_app.server()));
        const Json saved = roads::postFromBillWindow(m_app.server(), made, 4);
        QVERIFY(saved.is_object());
        bool found = false;
        for (const Json &line : saved.value("rows", Json::array()))
            if (line.value("goods_id", qint64(0)) == 2001) {
                found = true;
                QCOMPARE(line.value("qty", 0.0), 2.0);
            }
        QVERIFY2(found, saved.dump().c_str());
    }

    // The cart sheet's bottom bar shows its figures and captions whole, a quantity with a
    // fraction too.
    void cartSheetBottomBar() {
        BillInfoPage *made = newSale();
        QVERIFY(made);
        roads::click(roads::findByName(QStringLiteral("goodsSelect"), made));
        QWidget *select = onTop<QWidget>("BillSelectGoodsPage");
        QVERIFY(select);
        QVERIFY(roads::settle(m_app.server()));
        QWidget *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *r : select->findChildren<QWidget *>())
                    if (r->objectName().startsWith(QStringLiteral("goodsRow_")) && r->isVisible() &&
                        roads::shownTexts(r).join(QString()).contains(QStringLiteral("矿泉水")))
                        return (row = r) != nullptr;
                return false;
            }(),
            15000);
        QPointer<DialogRoute> selectRoute = roads::topDialog();
        roads::click(row);
        DialogRoute *sheetRoute = roads::waitForDialog(10000, selectRoute);
        QVERIFY(sheetRoute);
        QWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = sheetRoute->findChild<QWidget *>(QStringLiteral("cartSheetPage"))));
        QVERIFY(roads::settle(m_app.server()));
        // 13.5 typed into the quantity's dialog.
        QtyEditor *qty = nullptr;
        QTRY_VERIFY((qty = sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))));
        QPointer<DialogRoute> sheetOnTop = roads::topDialog();
        roads::click(qty->numberButton());
        DialogRoute *ask = roads::waitForDialog(10000, sheetOnTop);
        QVERIFY(ask);
        QLineEdit *input = ask->findChild<QLineEdit *>();
        QVERIFY(input);
        QTRY_COMPARE(roads::focused(), input);
        input->selectAll();
        roads::type(QStringLiteral("13.5"));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == sheetOnTop.data(), 10000);
        auto *qtyShown = sheet->findChild<QLabel *>(QStringLiteral("sheetQty"));
        QVERIFY(qtyShown);
        QTRY_COMPARE(labelLines(qtyShown).join(QString()), QStringLiteral("13.5"));
        QTRY_COMPARE([&] {
            QStringList why;
            for (const char *name : {"sheetQty", "sheetPrice", "sheetDiscount", "sheetAmount"})
                if (auto *l = sheet->findChild<QLabel *>(QString::fromLatin1(name)))
                    why << clipped(l, l->parentWidget());
            why.removeAll(QString());
            return why.join(u'|');
        }(), QString());
        for (const char *name : {"sheetQty", "sheetPrice", "sheetDiscount", "sheetAmount"}) {
            auto *value = sheet->findChild<QLabel *>(QString::fromLatin1(name));
            QVERIFY2(value, name);
            // The caption is the other label of the value's cell.
            for (QLabel *l : value->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
                const QString why = clipped(l, value->parentWidget());
                QVERIFY2(why.isEmpty(), qPrintable(QString::fromLatin1(name) + QStringLiteral(": ") + why));
            }
        }
        roads::click(roads::findByName(QStringLiteral("sheetClose"), sheet));
        QTRY_VERIFY(roads::topDialog() == selectRoute.data());
    }

    // The fee page: after a tick of a paying account the first Esc closes it.
    void feePageEscapeAfterAccountTick() {
        BillInfoPage *made = newSale();
        QVERIFY(made);
        roads::addGoodsInBillWindow(m_app.server(), made, QStringLiteral("G2001"));
        QVERIFY(!QTest::currentTestFailed());
        QPointer<DialogRoute> route = roads::topDialog();
        const roads::FeePage fee = roads::openFeesWithFreight(m_app.server(), made, QStringLiteral("5"));
        QVERIFY(fee.page);
        DialogRoute *feeRoute = fee.route;
        QVERIFY(roads::settle(m_app.server()));
        QPointer<DialogRoute> feeWindow = feeRoute;
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!feeWindow || feeWindow->isClosed(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == route.data(), 10000);
    }

    // The label page's print button floats in sight, whatever the number of labels.
    void labelPrintButtonInSight() {
        BillInfoPage *sale = openSale();
        QVERIFY(sale);
        QPointer<DialogRoute> saleRoute = roads::topDialog();
        QPushButton *more = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (BillActionBar *bar : sale->findChildren<BillActionBar *>())
                    if (bar->isVisible() && (more = bar->button(BillPageActions::BarButton::More)) && more->isVisible())
                        return true;
                return false;
            }(),
            10000);
        roads::click(more);
        roads::clickText(QStringLiteral("打印标签"));
        auto *labels = onTop<PrintLabelPage>("PrintLabelPage");
        QVERIFY(labels);
        QTRY_VERIFY_WITH_TIMEOUT(labels->cardCount() > 0, 15000);
        QVERIFY(roads::settle(m_app.server()));
        QPushButton *print = labels->printButton();
        QVERIFY(print && print->isVisible());
        DialogRoute *route = DialogRoute::of(labels);
        QVERIFY(route);
        const QRect window = route->contentRect().intersected(route->rect());
        const QRect button(print->mapTo(route, QPoint(0, 0)), print->size());
        QVERIFY2(window.contains(button), qPrintable(QStringLiteral("the button at %1,%2 lies outside the window %3x%4")
                                                         .arg(button.x()).arg(button.y()).arg(window.width()).arg(window.height())));
        // Nothing is drawn over it.
        QCOMPARE(route->childAt(button.center() - route->rect().topLeft()), static_cast<QWidget *>(print));
        Q_UNUSED(saleRoute);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadBillWindowFaults)
#include "tst_road_bill_window_faults.moc"

} // namespace tst_road_bill_window_faults
