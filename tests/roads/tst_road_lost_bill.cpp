// labels: integration gui
// The lost-bill road: a sale typed in the program (two lines and a fee the firm pays for the
// customer, typed into the bill's expenses), the unsaved-bill record written by its timer,
// the program ended with SIGKILL (a child process of this test, started as this unit with the
// child's function), the program started again on the same preferences: a new purchase leaves
// it alone, the new sale asks at once whether to take up the lost bill, taken it shows the
// lines, the money panels and the totals typed before the kill, and posted by its key the
// stand-in holds exactly one bill of it, with the fee. A draft saved and its tab closed is not
// offered.
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_controller.h"
#include "model/bill/goods_bill_buttons.h"
#include "pages/bill/page/bill_info_page.h"
#include "road_bill_support.h"
#include "util/sp_util.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace tst_road_lost_bill {

namespace {
// Set in the child's environment: the home folder it types its sale in.
constexpr char kChildHome[] = "ERP_ROAD_LOST_BILL_HOME";
// The way the killed program types its goods ("burst" or paced).
constexpr char kChildTyping[] = "ERP_ROAD_LOST_BILL_TYPING";
// Set in the child's environment: the home folder it types its sale in a bill window in.
constexpr char kWindowChildHome[] = "ERP_ROAD_LOST_BILL_WINDOW_HOME";
constexpr int kShortTick = 300;

// What the user sees of the bill: the goods rows and the footer panels.
QJsonObject lostBillScreen(GoodsBillForm *form)
{
    const roads::GridCells rows = roads::goodsRows(form);
    QJsonArray cells;
    for (const QStringList &row : rows.rows)
        cells.append(QJsonArray::fromStringList(row));
    QJsonObject out;
    out[QStringLiteral("fields")] = QJsonArray::fromStringList(rows.fields);
    out[QStringLiteral("rows")] = cells;
    out[QStringLiteral("footer")] = QJsonArray::fromStringList(roads::footerTexts(form));
    return out;
}

// The unsaved-bill record of the signed-in user as it stands in the preferences.
std::optional<nlohmann::ordered_json> lostBillRecord() { return SpUtil::getObject(BM::lostCacheKey()); }

// The same record as the preferences file holds it: the program writes it off the window's
// thread, so a kill waits for the disk, not for the tick.
std::optional<nlohmann::ordered_json> lostBillOnDisk()
{
    QFile file(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    const auto all = nlohmann::ordered_json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    const auto it = all.is_object() ? all.find(BM::lostCacheKey().toStdString()) : all.end();
    if (!all.is_object() || it == all.end() || !it->is_string())
        return std::nullopt;
    auto record = nlohmann::ordered_json::parse(it->get<std::string>(), nullptr, false);
    if (record.is_discarded())
        return std::nullopt;
    return record;
}

// The goods lines a bill window shows, as "code name" texts in order of the bill.
QStringList windowLinesShown(BillInfoPage *window)
{
    QStringList out;
    for (const QString &t : roads::shownTexts(window))
        if (t.contains(QRegularExpression(QStringLiteral("G20\\d\\d"))))
            out << t;
    return out;
}

// The stored bill's goods lines as (code, qty), in order.
QStringList storedCodesAndQty(const nlohmann::ordered_json &bill)
{
    QStringList out;
    for (const auto &line : bill.value("rows", nlohmann::ordered_json::array()))
        out << QStringLiteral("%1 %2")
                   .arg(QString::fromStdString(line.value("goods_code", std::string())))
                   .arg(line.value("qty", 0.0));
    return out;
}

bool lostBillButtonShown(GoodsBillForm *form) { return roads::findByName(QStringLiteral("lostBillButton"), form); }

// Presses the bill's button of that kind and answers every question on the way with Enter, up
// to the after-save dialog; there it presses `choice` ("saveOk3": 继续开单).
void lostBillSave(GoodsBillForm *form, GoodsBillButton::Kind kind, const QString &choice)
{
    // The post by the key its button shows; a draft has no key: its button is clicked.
    if (kind == GoodsBillButton::Post)
        roads::postBill(form);
    else
        roads::click(roads::findByName(QStringLiteral("goodsBillButton_%1").arg(int(kind)), form->buttonRow()));
    QStringList asked;
    DialogRoute *saved = roads::answerUntilSaved(&asked);
    QVERIFY2(saved, qPrintable(asked.join(QLatin1Char('|'))));
    QWidget *chosen = roads::findByName(choice, saved);
    QVERIFY2(chosen, qPrintable(choice));
    roads::click(chosen);
    QTRY_VERIFY_WITH_TIMEOUT(!roads::topDialog(), 10000);
}

// The stored bill's goods lines as (code, qty, price), in order.
QStringList lostBillStoredLines(const nlohmann::ordered_json &bill)
{
    QStringList out;
    for (const auto &line : bill.value("rows", nlohmann::ordered_json::array()))
        for (const auto &sku : line.value("details", nlohmann::ordered_json::array()))
            out << QStringLiteral("%1 %2 %3")
                       .arg(QString::fromStdString(line.value("goods_code", std::string())))
                       .arg(sku.value("qty", 0.0))
                       .arg(sku.value("cart_price", 0.0));
    return out;
}

// The stored bill's fee lines and the account lines that pay them, as (code, money, type).
QStringList lostBillStoredFees(const nlohmann::ordered_json &bill)
{
    QStringList out;
    for (const auto &line : bill.value("subject", nlohmann::ordered_json::array())) {
        const QString code = QString::fromStdString(line.value("code", std::string()));
        const qint64 type = line.value("type", qint64(0));
        if (code.startsWith(QLatin1String("6403")) || type == 2)
            out << QStringLiteral("%1 %2 %3").arg(code).arg(line.value("money", 0.0)).arg(type);
    }
    return out;
}
} // namespace

class TstRoadLostBill : public QObject {
    Q_OBJECT
    roads::App m_app;
    std::unique_ptr<QTemporaryDir> m_home; // outlives the program's last write

    // A killed child leaves its temporary files behind: they go into the home this test removes.
    QString childTempDir() const
    {
        const QString path = m_home->filePath(QStringLiteral("tmp"));
        QDir().mkpath(path);
        return path;
    }

    // A new sale from the menu, two goods lines typed.
    GoodsBillForm *typeTwoLines()
    {
        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        if (!form)
            return nullptr;
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), QStringLiteral("张记便利店"));
        if (QTest::currentTestFailed())
            return nullptr;
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("6"),
                             QStringLiteral("3"));
        if (QTest::currentTestFailed())
            return nullptr;
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2003"), QStringLiteral("4"),
                             QStringLiteral("5.5"));
        if (QTest::currentTestFailed())
            return nullptr;
        roads::typeExpense(m_app.server(), form, QStringLiteral("运费"), QStringLiteral("12.5"));
        return QTest::currentTestFailed() ? nullptr : form;
    }

    // Signed in; the dashboard's expiry block, the milk's stock ledger, the demo sale XS-9001 in
    // its window; from its bill list a new sale in a window of its own. Null when the road failed.
    BillInfoPage *newSaleWindow(const QString &home)
    {
        roads::AppOptions options;
        options.home = home;
        m_app.start(options);
        BillInfoPage *sale = roads::openBillFromLedger(m_app.server(), QStringLiteral("XS-9001"));
        if (!sale)
            return nullptr;
        return roads::newBillFromBillWindow(m_app.server(), sale, QStringLiteral("销售单"));
    }

    // The new sale of newSaleWindow with the customer and two goods typed in.
    BillInfoPage *typeTwoLinesInWindow(const QString &home)
    {
        BillInfoPage *made = newSaleWindow(home);
        if (!made || QTest::currentTestFailed())
            return nullptr;
        roads::pickBillWindowCustomer(m_app.server(), made, QStringLiteral("张记"), QStringLiteral("张记便利店"));
        if (QTest::currentTestFailed())
            return nullptr;
        roads::addGoodsInBillWindow(m_app.server(), made, QStringLiteral("G2001"));
        if (QTest::currentTestFailed())
            return nullptr;
        roads::addGoodsInBillWindow(m_app.server(), made, QStringLiteral("G2003"));
        return QTest::currentTestFailed() ? nullptr : made;
    }

    // Each goods-entry road runs twice: typed as a person does and as a scanner's burst.
    static void typingWays()
    {
        QTest::addColumn<bool>("burst");
        QTest::newRow("paced") << false;
        QTest::newRow("burst") << true;
    }

private Q_SLOTS:
    void cleanup()
    {
        roads::setTyping(roads::Typing::paced);
        m_app.stop();
        m_home.reset();
    }

    // The program the window road kills: types a sale in a bill window, waits for the timer to
    // write it, says what the window shows and waits to be killed.
    void killedWindowProgram()
    {
        const QString home = qEnvironmentVariable(kWindowChildHome);
        if (home.isEmpty())
            QSKIP("the program that windowLostBillComesBackOnce starts and kills");
        BillPageController::lostCacheIntervalMs = kShortTick;
        if (qEnvironmentVariable(kChildTyping) == QLatin1String("burst"))
            roads::setTyping(roads::Typing::burst);
        BillInfoPage *made = typeTwoLinesInWindow(home);
        QVERIFY(made);
        QTRY_VERIFY_WITH_TIMEOUT(lostBillRecord() && (*lostBillRecord())["goods"].size() == 2, 10000);
        QTest::qWait(2 * kShortTick); // the cache's ticks: nothing else is written before the kill
        QTRY_VERIFY_WITH_TIMEOUT(lostBillOnDisk() == lostBillRecord(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(windowLinesShown(made).size(), qsizetype(2), 10000);
        std::printf("lines %s\n", qPrintable(windowLinesShown(made).join(QLatin1Char('|'))));
        std::fflush(stdout);
        QTest::qWait(120000); // the parent kills it long before
        QFAIL("not killed");
    }

    // The program the road kills: signs in, types the sale, waits for the timer to write it, says
    // what the screen shows on one line and waits to be killed.
    void killedProgram()
    {
        const QString home = qEnvironmentVariable(kChildHome);
        if (home.isEmpty())
            QSKIP("the program that lostBillOutlivesAKill starts and kills");
        GoodsBillForm::lostCacheIntervalMs = kShortTick;
        if (qEnvironmentVariable(kChildTyping) == QLatin1String("burst"))
            roads::setTyping(roads::Typing::burst);
        roads::AppOptions options;
        options.home = home;
        m_app.start(options);
        GoodsBillForm *form = typeTwoLines();
        QVERIFY(form);
        QVERIFY(!QTest::currentTestFailed());
        const QJsonObject screen = lostBillScreen(form);
        // The timer's tick after the last key: the record holds both lines and the shown total.
        QTRY_VERIFY_WITH_TIMEOUT(lostBillRecord() && (*lostBillRecord())["goods"].size() == 2, 10000);
        const qint64 written = QDateTime::currentMSecsSinceEpoch();
        QTest::qWait(2 * kShortTick); // the cache's ticks: the record is not written again
        QVERIFY(QDateTime::currentMSecsSinceEpoch() > written);
        QTRY_VERIFY_WITH_TIMEOUT(lostBillOnDisk() == lostBillRecord(), 10000);
        std::printf("screen %s\n", QJsonDocument(screen).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        QTest::qWait(120000); // the parent kills it long before
        QFAIL("not killed");
    }

    void lostBillOutlivesAKill_data() { typingWays(); }
    void lostBillOutlivesAKill()
    {
        QFETCH(bool, burst);
        if (!qEnvironmentVariable(kChildHome).isEmpty())
            QSKIP("the child runs killedProgram only");
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildHome), m_home->path());
        env.insert(QStringLiteral("TMPDIR"), childTempDir());
        env.insert(QString::fromLatin1(kChildTyping), burst ? QStringLiteral("burst") : QStringLiteral("paced"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("tst_road_lost_bill"), QStringLiteral("killedProgram")});
        QVERIFY(child.waitForStarted(10000));
        const auto killChild = qScopeGuard([&child] {
            if (child.state() != QProcess::NotRunning) {
                ::kill(pid_t(child.processId()), SIGKILL);
                child.waitForFinished(10000);
            }
        });
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("\nscreen ") ||
                                     out.startsWith("screen ") || child.state() != QProcess::Running,
                                 120000);
        const qsizetype at = out.indexOf("screen ");
        QVERIFY2(at >= 0, out.constData());
        const qsizetype end = out.indexOf('\n', at);
        QVERIFY(end > at);
        const QJsonObject before = QJsonDocument::fromJson(out.mid(at + 7, end - at - 7)).object();
        QCOMPARE(before[QStringLiteral("rows")].toArray().size(), 2);
        ::kill(pid_t(child.processId()), SIGKILL);
        {
            // The test's own wait for its killed child: no stall of the program.
            const roads::NotTheProgram waiting;
            QVERIFY(child.waitForFinished(30000));
        }
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The program again, on the same preferences.
        roads::AppOptions options;
        options.home = m_home->path();
        m_app.start(options);
        // A new purchase does not offer the sale, and leaves it in the cache.
        roads::clickMenu(QStringLiteral("进货"), QStringLiteral("进货单"));
        GoodsBillForm *purchase = roads::shownGoodsBill(1);
        QVERIFY(purchase);
        QTest::qWait(2 * kShortTick); // the cache's ticks: an offer that must not come
        QVERIFY(!roads::topDialog());
        QVERIFY(!lostBillButtonShown(purchase));
        QVERIFY(lostBillRecord() && lostBillRecord()->contains("goods"));
        // The new sale asks at once whether to take it up (the pink icon offers the same).
        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        QPointer<DialogRoute> prompt = roads::waitForDialog();
        QVERIFY2(prompt, "the new sale does not say that a lost bill is there");
        QVERIFY2(roads::shownTexts(prompt).join(QString()).contains(QStringLiteral("加载此前未保存单据数据")),
                 qPrintable(roads::shownTexts(prompt).join(QLatin1Char('|'))));
        QVERIFY(roads::findByText(QStringLiteral("加载"), prompt));
        roads::answerDialog(Qt::Key_Return); // "加载"
        QTRY_COMPARE_WITH_TIMEOUT(roads::goodsRows(form).rows.size(), qsizetype(2), 10000);
        QCOMPARE(lostBillScreen(form), before);

        // Saved once: exactly one bill of it on the service, with the typed lines, and nothing
        // offered any more.
        const qsizetype billsBefore = roads::stored(m_app.server(), QStringLiteral("bill_info")).size();
        lostBillSave(form, GoodsBillButton::Post, QStringLiteral("saveOk3"));
        QVERIFY(roads::settle(m_app.server()));
        const QList<nlohmann::ordered_json> bills = roads::stored(m_app.server(), QStringLiteral("bill_info"));
        QCOMPARE(bills.size(), billsBefore + 1);
        QCOMPARE(lostBillStoredLines(bills.last()), (QStringList{"G2001 6 3", "G2003 4 5.5"}));
        // The fee typed before the kill and the account that paid it.
        QCOMPARE(lostBillStoredFees(bills.last()), (QStringList{"640301 12.5 0", "1001 12.5 2"}));
        QCOMPARE(bills.last().value("tp_id", nlohmann::ordered_json()), nlohmann::ordered_json(2));
        QCOMPARE(bills.last().value("status", nlohmann::ordered_json()), nlohmann::ordered_json(1));
        QCOMPARE(lostBillRecord().value_or(nlohmann::ordered_json::object()), nlohmann::ordered_json::object());
        roads::press(Qt::Key_W, Qt::ControlModifier);
        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        form = roads::shownGoodsBill();
        QVERIFY(form);
        QTest::qWait(2 * kShortTick); // the cache's ticks: an offer that must not come
        QVERIFY(!lostBillButtonShown(form));
    }

    // A draft saved (the timer had written it) and its tab closed is not offered, also after a
    // new start of the program.
    void savedDraftIsNotOffered_data() { typingWays(); }
    void savedDraftIsNotOffered()
    {
        QFETCH(bool, burst);
        if (!qEnvironmentVariable(kChildHome).isEmpty())
            QSKIP("the child runs killedProgram only");
        const int interval = GoodsBillForm::lostCacheIntervalMs;
        GoodsBillForm::lostCacheIntervalMs = kShortTick;
        const auto restore = qScopeGuard([interval] { GoodsBillForm::lostCacheIntervalMs = interval; });
        m_home = std::make_unique<QTemporaryDir>();
        roads::AppOptions options;
        options.home = m_home->path();
        m_app.start(options);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        GoodsBillForm *form = typeTwoLines();
        QVERIFY(form);
        QTRY_VERIFY_WITH_TIMEOUT(lostBillRecord() && (*lostBillRecord())["goods"].size() == 2, 10000);
        const qsizetype billsBefore = roads::stored(m_app.server(), QStringLiteral("bill_info")).size();
        lostBillSave(form, GoodsBillButton::Draft, QStringLiteral("saveOk1")); // 查看单据
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(roads::stored(m_app.server(), QStringLiteral("bill_info")).size(), billsBefore + 1);
        // The stored draft on screen, then its tab closed by the keyboard.
        QPointer<GoodsBillForm> shown(form);
        QTRY_VERIFY_WITH_TIMEOUT(shown && shown->bm->id != 0 && !shown->firstGridCtrl->isLoading(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        m_app.activate();
        roads::press(Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!shown || !shown->isVisible(), 10000);
        m_app.stop();

        m_app.start(options);
        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        form = roads::shownGoodsBill();
        QVERIFY(form);
        QTest::qWait(2 * kShortTick); // the cache's ticks: an offer that must not come
        QVERIFY(!lostBillButtonShown(form));
        QVERIFY(!roads::topDialog());
        QCOMPARE(lostBillRecord().value_or(nlohmann::ordered_json::object()), nlohmann::ordered_json::object());
    }

    // A sale typed in a bill window and the program killed: started again, the new sale asks
    // once whether to take it up; taken and posted, the stand-in holds it once, and neither a
    // new sale form nor a new bill window offers it again.
    void windowLostBillComesBackOnce_data() { typingWays(); }
    void windowLostBillComesBackOnce()
    {
        QFETCH(bool, burst);
        if (!qEnvironmentVariable(kChildHome).isEmpty() || !qEnvironmentVariable(kWindowChildHome).isEmpty())
            QSKIP("the child runs its killed program only");
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kWindowChildHome), m_home->path());
        env.insert(QStringLiteral("TMPDIR"), childTempDir());
        env.insert(QString::fromLatin1(kChildTyping), burst ? QStringLiteral("burst") : QStringLiteral("paced"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("tst_road_lost_bill"), QStringLiteral("killedWindowProgram")});
        QVERIFY(child.waitForStarted(10000));
        const auto killChild = qScopeGuard([&child] {
            if (child.state() != QProcess::NotRunning) {
                ::kill(pid_t(child.processId()), SIGKILL);
                child.waitForFinished(10000);
            }
        });
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("lines ") ||
                                     child.state() != QProcess::Running,
                                 180000);
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).indexOf('\n', out.indexOf("lines ")) > 0 ||
                                     child.state() != QProcess::Running,
                                 10000);
        const qsizetype at = out.indexOf("lines ");
        QVERIFY2(at >= 0, out.constData());
        const qsizetype end = out.indexOf('\n', at);
        QVERIFY(end > at);
        const QStringList before = QString::fromUtf8(out.mid(at + 6, end - at - 6)).split(QLatin1Char('|'));
        QVERIFY2(before.size() == 2, out.constData());
        QVERIFY2(before[0].contains(QStringLiteral("G2001")) && before[1].contains(QStringLiteral("G2003")),
                 qPrintable(before.join(QLatin1Char('|'))));
        ::kill(pid_t(child.processId()), SIGKILL);
        {
            // The test's own wait for its killed child: no stall of the program.
            const roads::NotTheProgram waiting;
            QVERIFY(child.waitForFinished(30000));
        }
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The program again, on the same preferences: the new sale asks at once.
        roads::AppOptions options;
        options.home = m_home->path();
        m_app.start(options);
        QVERIFY(lostBillRecord() && lostBillRecord()->contains("goods"));
        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        QPointer<DialogRoute> prompt = roads::waitForDialog();
        QVERIFY2(prompt, "the new sale does not say that a lost bill is there");
        QVERIFY(roads::shownTexts(prompt).join(QString()).contains(QStringLiteral("加载此前未保存单据数据")));
        roads::answerDialog(Qt::Key_Return); // "加载"
        QTRY_COMPARE_WITH_TIMEOUT(roads::goodsRows(form).rows.size(), qsizetype(2), 10000);
        const qsizetype billsBefore = roads::stored(m_app.server(), QStringLiteral("bill_info")).size();
        lostBillSave(form, GoodsBillButton::Post, QStringLiteral("saveOk3"));
        QVERIFY(roads::settle(m_app.server()));
        const QList<nlohmann::ordered_json> bills = roads::stored(m_app.server(), QStringLiteral("bill_info"));
        QCOMPARE(bills.size(), billsBefore + 1);
        QCOMPARE(storedCodesAndQty(bills.last()), (QStringList{"G2001 1", "G2003 1"}));
        QCOMPARE(bills.last().value("tp_id", nlohmann::ordered_json()), nlohmann::ordered_json(2));
        QCOMPARE(lostBillRecord().value_or(nlohmann::ordered_json::object()), nlohmann::ordered_json::object());
        const QString code = QString::fromStdString(bills.last().value("bill_code", std::string()));

        // Once only: a new sale form after the post, and a new sale in a bill window (from the
        // posted bill's ledger row) offer nothing.
        roads::press(Qt::Key_W, Qt::ControlModifier);
        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        form = roads::shownGoodsBill(4);
        QVERIFY(form);
        QTest::qWait(2 * kShortTick); // the cache's ticks: an offer that must not come
        QVERIFY(!roads::topDialog());
        QVERIFY(!lostBillButtonShown(form));
        m_app.closeScreens();
        Q_UNUSED(code);
    }

    // A sale typed in a bill window whose record the timer wrote, posted from the window while
    // the service's answer is late (ticks come meanwhile): the record is gone, Esc closes the
    // window without a question, and a new sale offers nothing, also after a new start.
    void windowSavedBillIsNotOffered_data() { typingWays(); }
    void windowSavedBillIsNotOffered()
    {
        QFETCH(bool, burst);
        if (!qEnvironmentVariable(kChildHome).isEmpty() || !qEnvironmentVariable(kWindowChildHome).isEmpty())
            QSKIP("the child runs its killed program only");
        const int interval = BillPageController::lostCacheIntervalMs;
        BillPageController::lostCacheIntervalMs = kShortTick;
        const auto restore = qScopeGuard([interval] { BillPageController::lostCacheIntervalMs = interval; });
        m_home = std::make_unique<QTemporaryDir>();
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        BillInfoPage *made = typeTwoLinesInWindow(m_home->path());
        QVERIFY(made);
        QTRY_VERIFY_WITH_TIMEOUT(lostBillRecord() && (*lostBillRecord())["goods"].size() == 2, 10000);

        // The post, its answer held for a while.
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = QStringLiteral("bill/info");
        late.method = QStringLiteral("write");
        late.delayMs = 6 * kShortTick;
        m_app.server().addFault(late);
        const qsizetype count = roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).size();
        (void)roads::postFromBillWindow(m_app.server(), made, 4);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).size(), count + 1);
        QPointer<BillInfoPage> window = made;
        QTRY_VERIFY_WITH_TIMEOUT(window && window->controller()->bm->isSaved, 15000);
        QVERIFY(roads::settle(m_app.server()));
        QTest::qWait(3 * kShortTick); // the cache's ticks: a record that must not come back
        const nlohmann::ordered_json saved = roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).last();
        QCOMPARE(storedCodesAndQty(saved), (QStringList{"G2001 1", "G2003 1"}));
        QCOMPARE(lostBillRecord().value_or(nlohmann::ordered_json::object()), nlohmann::ordered_json::object());
        QPointer<DialogRoute> route = roads::topDialog();
        roads::click(window->titleLabel());
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!window || !window->isVisible(), 10000);
        QVERIFY(!roads::topDialog() || roads::topDialog() != route.data());
        QCOMPARE(lostBillRecord().value_or(nlohmann::ordered_json::object()), nlohmann::ordered_json::object());
        m_app.closeScreens();

        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        QTest::qWait(2 * kShortTick); // the cache's ticks: an offer that must not come
        QVERIFY(!lostBillButtonShown(form));
        QVERIFY(!roads::topDialog());
        m_app.stop();
        roads::AppOptions options;
        options.home = m_home->path();
        m_app.start(options);
        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        form = roads::shownGoodsBill(4);
        QVERIFY(form);
        QTest::qWait(2 * kShortTick); // the cache's ticks: an offer that must not come
        QVERIFY(!lostBillButtonShown(form));
        QVERIFY(!roads::topDialog());
    }

    // A sale typed in a bill window whose record the timer wrote: Esc asks; "不退" keeps the
    // window and the record; "放弃" closes it and nothing of it is kept, also by a later tick or
    // the program's end: no new sale offers it.
    void windowEscapeDiscardKeepsNothing_data() { typingWays(); }
    void windowEscapeDiscardKeepsNothing()
    {
        QFETCH(bool, burst);
        if (!qEnvironmentVariable(kChildHome).isEmpty() || !qEnvironmentVariable(kWindowChildHome).isEmpty())
            QSKIP("the child runs its killed program only");
        const int interval = BillPageController::lostCacheIntervalMs;
        BillPageController::lostCacheIntervalMs = kShortTick;
        const auto restore = qScopeGuard([interval] { BillPageController::lostCacheIntervalMs = interval; });
        m_home = std::make_unique<QTemporaryDir>();
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        BillInfoPage *made = typeTwoLinesInWindow(m_home->path());
        QVERIFY(made);
        QTRY_VERIFY_WITH_TIMEOUT(lostBillRecord() && (*lostBillRecord())["goods"].size() == 2, 10000);
        QPointer<BillInfoPage> window = made;
        QPointer<DialogRoute> route = roads::topDialog();
        for (const QString &answer : {QStringLiteral("不退"), QStringLiteral("放弃")}) {
            roads::click(window->titleLabel());
            if (window->controller()->bm->tpExpanded) {
                roads::press(Qt::Key_Escape);
                QTRY_VERIFY(!window->controller()->bm->tpExpanded);
                roads::click(window->titleLabel());
            }
            roads::press(Qt::Key_Escape);
            DialogRoute *ask = roads::waitForDialog(10000, route);
            QVERIFY(ask);
            QVERIFY(roads::shownTexts(ask).join(QString()).contains(QStringLiteral("确认放弃录入的数据，退出单据吗？")));
            roads::clickText(answer, ask);
            if (answer == QStringLiteral("不退")) {
                QTRY_VERIFY(roads::topDialog() == route.data());
                QVERIFY(window && window->isVisible());
                QTest::qWait(2 * kShortTick); // the cache's ticks: the record must stay
                QVERIFY(lostBillRecord() && (*lostBillRecord())["goods"].size() == 2);
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window || !window->isVisible(), 10000);
        QTest::qWait(3 * kShortTick); // the cache's ticks: a record that must not come back
        QCOMPARE(lostBillRecord().value_or(nlohmann::ordered_json::object()), nlohmann::ordered_json::object());
        m_app.stop();
        roads::AppOptions options;
        options.home = m_home->path();
        m_app.start(options);
        QCOMPARE(lostBillRecord().value_or(nlohmann::ordered_json::object()), nlohmann::ordered_json::object());
        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        QTest::qWait(2 * kShortTick); // the cache's ticks: an offer that must not come
        QVERIFY(!roads::topDialog());
        QVERIFY(!lostBillButtonShown(form));
    }

    // A sale typed in a bill window closed by its back arrow (no question) stays as the lost
    // bill: the next new sale window offers it by its button, takes it up, and posted it is
    // stored once; a new sale window after that offers nothing.
    void windowLostBillTakenUpInAWindow_data() { typingWays(); }
    void windowLostBillTakenUpInAWindow()
    {
        QFETCH(bool, burst);
        if (!qEnvironmentVariable(kChildHome).isEmpty() || !qEnvironmentVariable(kWindowChildHome).isEmpty())
            QSKIP("the child runs its killed program only");
        const int interval = BillPageController::lostCacheIntervalMs;
        BillPageController::lostCacheIntervalMs = kShortTick;
        const auto restore = qScopeGuard([interval] { BillPageController::lostCacheIntervalMs = interval; });
        m_home = std::make_unique<QTemporaryDir>();
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        BillInfoPage *made = typeTwoLinesInWindow(m_home->path());
        QVERIFY(made);
        QTRY_VERIFY_WITH_TIMEOUT(lostBillRecord() && (*lostBillRecord())["goods"].size() == 2, 10000);
        // The second line is drawn after its look-up answers, which a loaded machine makes late.
        QTRY_COMPARE_WITH_TIMEOUT(windowLinesShown(made).size(), qsizetype(2), 10000);
        const QStringList typed = windowLinesShown(made);
        QPointer<BillInfoPage> window = made;
        QPointer<DialogRoute> route = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("billBack"), made));
        QTRY_VERIFY_WITH_TIMEOUT(!window || !window->isVisible(), 10000);
        QVERIFY(roads::topDialog() != route.data());
        QTest::qWait(2 * kShortTick); // the cache's ticks: the record must stay
        QVERIFY(lostBillRecord() && (*lostBillRecord())["goods"].size() == 2);

        // The list the window came from: a new sale there offers the bill by its button.
        QWidget *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = roads::topDialog() ? roads::topDialog()->findChild<QWidget *>(QStringLiteral("BillListPage")) : nullptr), 15000);
        QPointer<DialogRoute> listRoute = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("billNew"), list));
        BillInfoPage *next = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((next = roads::topDialog() && roads::topDialog() != listRoute.data() ? roads::topDialog()->findChild<BillInfoPage *>() : nullptr) &&
                                     next->controller()->loaded(),
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        QTRY_VERIFY_WITH_TIMEOUT(next->lostButton()->isVisible(), 10000);
        QPointer<DialogRoute> nextRoute = roads::topDialog();
        roads::click(next->lostButton());
        DialogRoute *ask = roads::waitForDialog(10000, nextRoute);
        QVERIFY(ask);
        QVERIFY(roads::shownTexts(ask).join(QString()).contains(QStringLiteral("加载此前未保存单据数据")));
        roads::clickText(QStringLiteral("加载"), ask);
        QTRY_COMPARE_WITH_TIMEOUT(next->controller()->bm->cartGoodsList.size(), qsizetype(2), 10000);
        QVERIFY(roads::settle(m_app.server()));
        QTRY_COMPARE_WITH_TIMEOUT(windowLinesShown(next), typed, 10000);
        QVERIFY(!next->lostButton()->isVisible());
        QCOMPARE(next->controller()->bm->tp.name.value_or(QString()), QStringLiteral("张记便利店"));

        const qsizetype count = roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).size();
        QVERIFY2(roads::findByName(QStringLiteral("saveFirst"), next), qPrintable(roads::shownTexts(next).join(QLatin1Char('|'))));
        (void)roads::postFromBillWindow(m_app.server(), next, 4);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).size(), count + 1);
        QVERIFY(roads::settle(m_app.server()));
        QTest::qWait(3 * kShortTick); // the cache's ticks: a record that must not come back
        const nlohmann::ordered_json saved = roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).last();
        QCOMPARE(storedCodesAndQty(saved), (QStringList{"G2001 1", "G2003 1"}));
        QCOMPARE(saved.value("tp_id", nlohmann::ordered_json()), nlohmann::ordered_json(2));
        QCOMPARE(lostBillRecord().value_or(nlohmann::ordered_json::object()), nlohmann::ordered_json::object());
        QPointer<BillInfoPage> posted = next;
        roads::click(next->titleLabel());
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!posted || !posted->isVisible(), 10000);

        QTRY_VERIFY_WITH_TIMEOUT((list = roads::topDialog() ? roads::topDialog()->findChild<QWidget *>(QStringLiteral("BillListPage")) : nullptr), 15000);
        listRoute = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("billNew"), list));
        BillInfoPage *third = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((third = roads::topDialog() && roads::topDialog() != listRoute.data() ? roads::topDialog()->findChild<BillInfoPage *>() : nullptr) &&
                                     third->controller()->loaded(),
                                 15000);
        QTest::qWait(2 * kShortTick); // the cache's ticks: an offer that must not come
        QVERIFY(!third->lostButton()->isVisible());
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadLostBill)
#include "tst_road_lost_bill.moc"

} // namespace tst_road_lost_bill
