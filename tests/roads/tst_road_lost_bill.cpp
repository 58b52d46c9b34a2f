// labels: integration gui
// The lost-bill road: a sale typed in the program (two lines and a fee the firm pays for the
// customer, typed into the bill's expenses), the unsaved-bill record written by its timer,
// the program ended with SIGKILL (a child process of this test, started as this unit with the
// child's function), the program started again on the same preferences: the new sale offers the
// lost bill, taken it shows the lines, the money panels and the totals typed before the kill,
// and saved once the stand-in holds exactly one bill of it, with the fee. A draft saved and its
// tab closed is not offered.
#include "forms/bill/goods_bill_form.h"
#include "forms/form_routes.h"
#include "model/bill_model.h"
#include "model/goods_bill_buttons.h"
#include "road_bill_support.h"
#include "util/sp_util.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace tst_road_lost_bill {

namespace {
// Set in the child's environment: the home folder it types its sale in.
constexpr char kChildHome[] = "ERP_ROAD_LOST_BILL_HOME";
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

bool lostBillButtonShown(GoodsBillForm *form) { return roads::findByName(QStringLiteral("lostBillButton"), form); }

// Presses the bill's button of that kind and answers every question on the way with Enter, up
// to the after-save dialog; there it presses `choice` ("saveOk3": 继续开单).
void lostBillSave(GoodsBillForm *form, GoodsBillButton::Kind kind, const QString &choice)
{
    const QString name = QStringLiteral("goodsBillButton_%1").arg(int(kind));
    roads::click(roads::findByName(name, form->buttonRow()));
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

private Q_SLOTS:
    void cleanup()
    {
        m_app.stop();
        m_home.reset();
    }

    // The program the road kills: signs in, types the sale, waits for the timer to write it, says
    // what the screen shows on one line and waits to be killed.
    void killedProgram()
    {
        const QString home = qEnvironmentVariable(kChildHome);
        if (home.isEmpty())
            QSKIP("the program that lostBillOutlivesAKill starts and kills");
        GoodsBillForm::lostCacheIntervalMs = kShortTick;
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
        QTest::qWait(2 * kShortTick);
        QVERIFY(QDateTime::currentMSecsSinceEpoch() > written);
        std::printf("screen %s\n", QJsonDocument(screen).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        QTest::qWait(120000); // the parent kills it long before
        QFAIL("not killed");
    }

    void lostBillOutlivesAKill()
    {
        if (!qEnvironmentVariable(kChildHome).isEmpty())
            QSKIP("the child runs killedProgram only");
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildHome), m_home->path());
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
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The program again, on the same preferences.
        roads::AppOptions options;
        options.home = m_home->path();
        m_app.start(options);
        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        QVERIFY(form);
        QWidget *offer = roads::waitForName(QStringLiteral("lostBillButton"), form);
        QVERIFY2(offer, "the lost bill is not offered");
        roads::click(offer);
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
        QTest::qWait(2 * kShortTick);
        QVERIFY(!lostBillButtonShown(form));
    }

    // A draft saved (the timer had written it) and its tab closed is not offered, also after a
    // new start of the program.
    void savedDraftIsNotOffered()
    {
        if (!qEnvironmentVariable(kChildHome).isEmpty())
            QSKIP("the child runs killedProgram only");
        const int interval = GoodsBillForm::lostCacheIntervalMs;
        GoodsBillForm::lostCacheIntervalMs = kShortTick;
        const auto restore = qScopeGuard([interval] { GoodsBillForm::lostCacheIntervalMs = interval; });
        m_home = std::make_unique<QTemporaryDir>();
        roads::AppOptions options;
        options.home = m_home->path();
        m_app.start(options);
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
        QTest::qWait(2 * kShortTick);
        QVERIFY(!lostBillButtonShown(form));
        QCOMPARE(lostBillRecord().value_or(nlohmann::ordered_json::object()), nlohmann::ordered_json::object());
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadLostBill)
#include "tst_road_lost_bill.moc"

} // namespace tst_road_lost_bill
