// labels: integration gui
// The counter's keyboard, through the whole program against the stand-in with the demo firm:
// the sign-in form by keys once a region is picked; the receipt and the payment saved by
// their shortcuts from inside their grids, the calendar of their open items' range; the
// customer, supplier and goods record pages saved by Ctrl+S, left by Escape when nothing was
// typed, and a customer shown and saved unchanged as stored.
#include "forms/bill/money_bill_form.h"
#include "nav/form_routes.h"
#include "forms/home/main_form.h"
#include "forms/login/login_form.h"
#include "pages/base/customer/customer_info_page.h"
#include "road_bill_support.h"
#include "util/pub_function.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/state_page/info_page_state.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <utility>

namespace tst_road_counter_keys {

using Json = nlohmann::ordered_json;

class TstRoadCounterKeys : public QObject {
    Q_OBJECT
    roads::App m_app;

    // A new receipt (14) or payment (13) from the 资金 menu, once its opening requests ended.
    MoneyBillForm *openMoneyBill(qint64 type) {
        m_app.openFromMenu(QStringLiteral("资金"), type == 14 ? QStringLiteral("收款单") : QStringLiteral("付款单"));
        MoneyBillForm *form = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    form = qobject_cast<MoneyBillForm *>(FormRoutes::formTabController().selectedContent());
                    return form && form->moneyGrid() && form->bm->typeId == BillType{type};
                },
                15000) ||
            !roads::settle(m_app.server()))
            return nullptr;
        m_app.activate();
        return form;
    }

    // The page of a record row: the list opened from the menu, the row clicked and Enter (or,
    // with actionField, a click on the row's cell of that field, its "改"); once every part of
    // it has loaded.
    InfoPageState *openRecord(const QString &group, const QString &entry, const QString &rowText,
                              const QString &actionField = {}) {
        m_app.openFromMenu(group, entry);
        QWidget *screen = FormRoutes::formTabController().selectedContent();
        LatticeGrid *grid = nullptr;
        int row = -1;
        QString field;
        const bool shown = QTest::qWaitFor(
            [&] {
                grid = roads::findGrid(screen);
                const roads::GridCells cells = roads::gridCells(grid);
                for (int r = 0; r < cells.rows.size(); ++r)
                    if (const qsizetype c = cells.rows[r].indexOf(rowText); c >= 0) {
                        row = r;
                        field = cells.fields[c];
                        return true;
                    }
                return false;
            },
            15000);
        if (!shown || !roads::settle(m_app.server()))
            return nullptr;
        if (!actionField.isEmpty()) {
            roads::clickCell(grid, row, actionField);
            return shownPage();
        }
        roads::clickCell(grid, row, field);
        if (!QTest::qWaitFor([&] { return roads::currentRow(grid) == row; }, 5000))
            return nullptr;
        roads::press(Qt::Key_Return);
        return shownPage();
    }

    // The record page on top, once every part it saves has loaded.
    InfoPageState *shownPage() {
        QPointer<InfoPageState> page;
        if (!QTest::qWaitFor(
                [&] {
                    page = roads::topDialog() ? roads::topDialog()->findChild<InfoPageState *>() : nullptr;
                    return page && page->partsLoaded() && !page->bodyBuilding();
                },
                15000) ||
            !roads::settle(m_app.server()))
            return nullptr;
        return page;
    }

    // The field of a page's editor (an ItemEditor of that object name).
    static QWidget *fieldOf(const QString &editor) {
        auto *item = qobject_cast<ItemEditor *>(roads::findByName(editor, roads::topDialog()));
        return item && item->editor() ? item->editor()->field() : nullptr;
    }

    // Into a field by a click, its text replaced by typing.
    static void typeInto(QWidget *field, const QString &text) {
        QVERIFY(field);
        roads::click(field);
        QTRY_COMPARE(roads::focused(), field);
        roads::press(Qt::Key_A, Qt::ControlModifier);
        if (roads::typing() == roads::Typing::burst)
            roads::burst(text);
        else
            roads::type(text);
        QTRY_COMPARE(roads::shownText(field), text);
    }

private Q_SLOTS:
    void initTestCase() { m_app.start({.account = QString()}); }
    void cleanupTestCase() { m_app.stop(); }
    void init() {
        // A road after a failed sign-in still runs, signed in the helper's way.
        if (!m_app.mainForm() && QByteArray(QTest::currentTestFunction()) != "signInByKeys")
            m_app.signIn(roads::kDemoAccount, roads::kDemoPassword);
    }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        if (m_app.mainForm())
            m_app.closeScreens();
    }

    // A first start: the region picked, the keyboard is in the account field; the account's
    // Enter (typed before the service knew it) leads into the password once it shows, and Tab
    // from the account goes there too; the password's Enter signs in.
    void signInByKeys() {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginForm *>(m_app.screen()), 20000);
        QPointer<LoginForm> form = qobject_cast<LoginForm *>(m_app.screen());
        QWidget *area = roads::waitForName(QStringLiteral("area_china"), nullptr, 20000);
        QVERIFY(area);
        // The region chosen once the sheet has come to rest.
        QPoint at = area->mapToGlobal(QPoint());
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QPoint now = area->mapToGlobal(QPoint());
                return std::exchange(at, now) == now && area->isVisible();
            },
            5000));
        roads::click(area);
        QTRY_VERIFY_WITH_TIMEOUT(form && form->ready() && form->accountField()->isVisible(), 20000);
        QTRY_VERIFY2(roads::focused() == form->accountField(),
                     qPrintable(roads::focused() ? roads::focused()->objectName() + QLatin1Char('/') +
                                                       QString::fromLatin1(roads::focused()->metaObject()->className())
                                                 : QStringLiteral("none")));
        // What the user types goes into it; Enter follows at once.
        roads::burst(roads::kDemoAccount + QStringLiteral("\r"));
        QCOMPARE(form->accountField()->text(), roads::kDemoAccount);
        QTRY_VERIFY_WITH_TIMEOUT(form->passwordField()->isVisible(), 10000);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(form->passwordField()));
        // Back to the account and on by Tab: the password is the next field.
        roads::press(Qt::Key_Backtab);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(form->accountField()));
        roads::press(Qt::Key_Tab);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(form->passwordField()));
        roads::burst(roads::kDemoPassword + QStringLiteral("\r"));
        QTRY_VERIFY_WITH_TIMEOUT(m_app.mainForm() && m_app.mainForm()->isVisible(), 20000);
        QVERIFY(roads::settle(m_app.server()));
    }

    // The receipt and the payment: an amount typed into the first account and its cell still
    // being edited (typed on, not yet confirmed), the key shown on the post button, or Ctrl+S,
    // posts the bill with what the cell shows: the stand-in stores it with that amount.
    void moneyBillSavedByItsKeys_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("burst");
        for (const bool burst : {false, true}) {
            const char *way = burst ? "burst" : "paced";
            QTest::addRow("receipt Alt+S %s", way) << qint64(14) << "张记" << "张记便利店" << false << burst;
            QTest::addRow("receipt Ctrl+S %s", way) << qint64(14) << "李氏" << "李氏批发" << true << burst;
            QTest::addRow("payment Alt+S %s", way) << qint64(13) << "宏达" << "宏达食品厂" << false << burst;
            QTest::addRow("payment Ctrl+S %s", way) << qint64(13) << "宏达" << "宏达食品厂" << true << burst;
        }
    }
    void moneyBillSavedByItsKeys() {
        QFETCH(qint64, type);
        QFETCH(QString, partner);
        QFETCH(QString, name);
        QFETCH(bool, ctrl);
        QFETCH(bool, burst);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        MoneyBillForm *form = openMoneyBill(type);
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, partner, name);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(roads::shownSaveKey(form), QKeySequence(Qt::ALT | Qt::Key_S));
        LatticeGrid *money = roads::findGrid(form->moneyGrid());
        QVERIFY(money);
        const int cash = int(roads::gridCells(money).column(QStringLiteral("name")).indexOf(QStringLiteral("现金")));
        QVERIFY(cash >= 0);
        roads::clickCell(money, cash, QStringLiteral("money"));
        QTRY_COMPARE(roads::currentField(money), QStringLiteral("money"));
        if (burst)
            roads::burst(QStringLiteral("12.5"));
        else
            roads::type(QStringLiteral("12.5"));
        QTRY_VERIFY(money->stateManager().isEditing());
        const qsizetype before = roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"),
                                                    QString::number(type))
                                     .size();
        roads::press(Qt::Key_S, ctrl ? Qt::ControlModifier : Qt::AltModifier);
        QStringList asked;
        DialogRoute *saved = roads::answerUntilSaved(&asked);
        QVERIFY2(saved, qPrintable(asked.join(QLatin1Char('|'))));
        const QString code = roads::shownText(roads::findByName(QStringLiteral("savedCode"), saved));
        roads::chooseAfterSave(QStringLiteral("退出"));
        const Json bill = roads::storedBill(m_app.server(), code);
        QCOMPARE(bill.value("type_id", qint64(0)), type);
        QCOMPARE(roads::paidCents(bill), qint64(1250));
        QCOMPARE(roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"),
                                    QString::number(type))
                     .size(),
                 before + 1);
    }

    // The open items' range of a receipt spans its open bills, up to the latest one's day, and
    // the end's calendar opens on the day the range shows.
    void receiptRangeCalendarOpensOnItsDay() {
        MoneyBillForm *form = openMoneyBill(14);
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), QStringLiteral("张记便利店"));
        QVERIFY(roads::settle(m_app.server()));
        LatticeGrid *writes = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((writes = roads::findGrid(form->writeGrid())) && !roads::gridCells(writes).rows.isEmpty(),
                                 15000);
        QStringList days = roads::gridCells(writes).column(QStringLiteral("date"));
        std::sort(days.begin(), days.end());
        auto *dates = form->findChild<TwoDateSelector *>(QStringLiteral("writeDates"));
        QVERIFY(dates);
        const QList<DateSelector *> pair = dates->findChildren<DateSelector *>();
        QCOMPARE(pair.size(), 2);
        QWidget *end = pair.last()->findChild<QWidget *>(QStringLiteral("dateButton"));
        QVERIFY(end);
        QCOMPARE(roads::shownText(end), days.last());
        roads::click(end);
        QVERIFY(roads::waitForDialog());
        QCalendarWidget *calendar = nullptr;
        QTRY_VERIFY((calendar = roads::topDialog()->findChild<QCalendarWidget *>()));
        QCOMPARE(calendar->selectedDate().toString(QStringLiteral("yyyy-MM-dd")), days.last());
        roads::answerDialog(Qt::Key_Escape);
    }

    // Ctrl+S saves a record page as Alt+S does, pressed in the field just typed: the stand-in
    // stores the new comment.
    void recordSavedByCtrlS_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("burst");
        for (const bool burst : {false, true}) {
            const char *way = burst ? "burst" : "paced";
            QTest::addRow("customer %s", way) << "销售" << "客户" << "李氏批发" << "" << "comment" << "tp" << "3" << burst;
            QTest::addRow("supplier %s", way) << "进货" << "供应商" << "宏达食品厂" << "" << "comment" << "tp" << "4" << burst;
            QTest::addRow("goods %s", way) << "货品" << "货品资料" << "洗衣粉" << FormGridFields::modify << "field_备注"
                                           << "goods_info" << "2003" << burst;
        }
    }
    void recordSavedByCtrlS() {
        QFETCH(QString, group);
        QFETCH(QString, entry);
        QFETCH(QString, row);
        QFETCH(QString, action);
        QFETCH(QString, editor);
        QFETCH(QString, collection);
        QFETCH(QString, id);
        QFETCH(bool, burst);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        InfoPageState *page = openRecord(group, entry, row, action);
        QVERIFY(page);
        const QString comment = QStringLiteral("按Ctrl+S保存") + QString::fromLatin1(QTest::currentDataTag()).left(1);
        typeInto(fieldOf(editor), comment);
        if (QTest::currentTestFailed())
            return;
        QPointer<InfoPageState> shown(page);
        roads::press(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!shown, 15000);
        const auto storedComment = [&] {
            const std::optional<Json> r = roads::storedRow(m_app.server(), collection, id);
            return r ? QString::fromStdString(r->value("comment", std::string())) : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(storedComment(), comment, 15000);
    }

    // A customer with trades shows its stored discount whole and what it owes; saved unchanged,
    // its addresses stay the stored ones, ids and all.
    void customerShownAndSavedAsStored() {
        const QString id = QStringLiteral("2");
        const std::optional<Json> record = roads::storedRow(m_app.server(), QStringLiteral("tp"), id);
        QVERIFY(record);
        const QList<Json> addresses =
            roads::storedWhere(m_app.server(), QStringLiteral("customer_address"), QStringLiteral("tp_id"), id);
        QCOMPARE(addresses.size(), 2);
        InfoPageState *page = openRecord(QStringLiteral("销售"), QStringLiteral("客户"), QStringLiteral("张记便利店"));
        QVERIFY(page);
        QCOMPARE(roads::shownText(fieldOf(QStringLiteral("discount"))), QStringLiteral("0.95"));
        const double debt = record->value("debt", 0.0);
        QVERIFY(debt > 0);
        QCOMPARE(roads::shownText(roads::findByName(QStringLiteral("debtValue"), page)), roundToTotal(debt));
        QWidget *name = fieldOf(QStringLiteral("name"));
        QVERIFY(name);
        roads::click(name);
        QTRY_COMPARE(roads::focused(), name);
        QPointer<InfoPageState> shown(page);
        const qsizetype saves = roads::sentBodies(m_app.server(), QStringLiteral("base/customer/list")).size();
        roads::press(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!shown, 15000);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(roads::sentBodies(m_app.server(), QStringLiteral("base/customer/list")).size(), saves + 1);
        QCOMPARE(roads::storedWhere(m_app.server(), QStringLiteral("customer_address"), QStringLiteral("tp_id"), id),
                 addresses);
        const std::optional<Json> after = roads::storedRow(m_app.server(), QStringLiteral("tp"), id);
        QVERIFY(after);
        QCOMPARE(after->value("discount", 0.0), record->value("discount", 0.0));
    }

    // A new goods page left by Escape with nothing typed closes without a question (its code
    // is the one it was given); with a name typed it asks first.
    void newGoodsLeftByEscape_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing typed") << QString() << false;
        QTest::newRow("a name typed") << QStringLiteral("新货") << true;
    }
    void newGoodsLeftByEscape() {
        QFETCH(QString, typed);
        QFETCH(bool, asks);
        m_app.openFromMenu(QStringLiteral("货品"), QStringLiteral("货品资料"));
        QWidget *list = FormRoutes::formTabController().selectedContent();
        QWidget *add = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((add = roads::findByName(QStringLiteral("goodsListAdd"), list)), 15000);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(add);
        InfoPageState *page = shownPage();
        QVERIFY(page);
        QPointer<DialogRoute> route = DialogRoute::of(page);
        QVERIFY(route);
        if (!typed.isEmpty())
            typeInto(fieldOf(QStringLiteral("field_品名")), typed);
        QTRY_VERIFY(page->isAncestorOf(roads::focused()));
        roads::press(Qt::Key_Escape);
        if (asks) {
            DialogRoute *question = roads::waitForDialog(10000, route);
            QVERIFY(question);
            QVERIFY(roads::shownTexts(question).join(QString()).contains(QStringLiteral("确认放弃输入的内容吗")));
            roads::answerDialog(Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!route, 10000);
        QVERIFY(!roads::topDialog());
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadCounterKeys)
#include "tst_road_counter_keys.moc"

} // namespace tst_road_counter_keys
