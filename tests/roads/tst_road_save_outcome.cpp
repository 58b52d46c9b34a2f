// labels: integration gui
// timeout: 600
// A sale saved while the service hangs, loses the line or dies: the program waits as long as it
// takes, says so when the answer never comes, looks for the bill before it sends it again, and
// the service ends up with the sale once. Driven by keys from 销售单 (Ctrl+S) on the demo firm.
#include "forms/bill/goods_bill_form.h"
#include "network/dio_utils.h"
#include "road_bill_support.h"
#include "standin_process.h"
#include "util/app_config.h"
#include "util/server_area.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_road_save_outcome {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
const QString kMaybeSaved = QStringLiteral("未收到服务器应答，单据可能已保存!\n再次保存时将先查找此单据。");
const QString kFoundTips = QStringLiteral("单据此前已保存，未重复提交!");
const QString kNotSaved = QStringLiteral("此前提交的单据未保存，确认重新保存吗？");
const QString kFailed = QStringLiteral("失败");

QAbstractButton *saveButton(BillFormState *form) {
    if (form && form->buttonRow())
        for (auto *b : form->buttonRow()->findChildren<QAbstractButton *>())
            if (b->property(BillFormState::kSaveKeyProperty).toBool() && b->isVisible())
                return b;
    return nullptr;
}

QString dialogText(DialogRoute *d) { return d ? roads::shownTexts(d).join(QLatin1Char(' ')) : QString(); }
} // namespace

class TstRoadSaveOutcome : public QObject {
    Q_OBJECT
    roads::App m_app;
    // Every dialog text the roads met, for "no unknown outcome is called a failure".
    QStringList m_seen;

    // A new sale to 李氏批发 with one line of G2001, typed by keys; null when the road failed.
    GoodsBillForm *saleWithLine(roads::StandinView server) {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        if (!form)
            return nullptr;
        roads::pickPartner(server, form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        roads::typeGoodsLine(server, form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("4"),
                             QStringLiteral("31"));
        return QTest::currentTestFailed() ? nullptr : form;
    }

    // Ctrl+S, then the save's questions answered by Enter until done() holds or a dialog showing
    // `until` is on top (returned; null when done() came first or nothing came).
    DialogRoute *saveByKeys(const std::function<bool()> &done, const QString &until = QString()) {
        roads::press(Qt::Key_S, Qt::ControlModifier);
        return answerUntil(done, until);
    }
    DialogRoute *answerUntil(const std::function<bool()> &done, const QString &until) {
        QPointer<DialogRoute> last;
        for (int i = 0; i < 8; ++i) {
            DialogRoute *d = nullptr;
            const bool came = QTest::qWaitFor(
                [&] {
                    if (done && done())
                        return true;
                    DialogRoute *top = roads::topDialog();
                    if (top && top != last)
                        d = top;
                    return d != nullptr;
                },
                30000);
            if (!came || !d)
                return nullptr;
            const QString text = dialogText(d);
            m_seen << text;
            if (!until.isEmpty() && text.contains(until))
                return d;
            if (d->findChild<QWidget *>(QStringLiteral("billSaveOkWidget")))
                return d;
            last = d;
            roads::answerDialog(Qt::Key_Return);
        }
        return nullptr;
    }
    static int posts(roads::StandinView server) {
        int n = 0;
        for (const standin::Request &r : server.requestsTo(QStringLiteral("bill/info")))
            n += r.method == QLatin1String("POST") ? 1 : 0;
        return n;
    }
    // The saved-bill dialog on top: the code it names, left by "查看单据", and the form then on
    // that stored bill.
    QString viewFoundBill(GoodsBillForm *form, DialogRoute *saved, bool found) {
        [&] {
            QVERIFY2(saved && saved->findChild<QWidget *>(QStringLiteral("billSaveOkWidget")), qPrintable(dialogText(saved)));
        }();
        if (!saved)
            return {};
        const QString code = roads::shownText(roads::findByName(QStringLiteral("savedCode"), saved));
        const QString tips = roads::shownText(roads::findByName(QStringLiteral("savedTips"), saved));
        [&] { QCOMPARE(tips == kFoundTips, found); }();
        roads::chooseAfterSave(QStringLiteral("查看单据"));
        // The stored bill, loaded: its one line without the entry row.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(form->bm->code == code && roads::goodsRows(form).rows.size() == 1, 20000);
        }();
        return QTest::currentTestFailed() ? QString() : code;
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void init() { m_seen.clear(); }
    void cleanup() {
        m_app.server().clearFaults();
        m_app.server().releaseStalled();
        if (m_app.window())
            m_app.closeScreens();
    }

    // The service hangs with the sale and answers at last: the program waits (the save stays
    // greyed, a second Ctrl+S sends nothing), then shows it saved. One bill.
    void heldThenAnswered() {
        roads::StandinView server = m_app.server();
        GoodsBillForm *form = saleWithLine(server);
        QVERIFY(form);
        const qsizetype before = roads::stored(server, QStringLiteral("bill_info")).size();
        const int postsBefore = posts(server);
        Fault hold;
        hold.kind = Fault::Kind::Hold;
        hold.path = QStringLiteral("bill/info");
        hold.method = QStringLiteral("POST");
        server.addFault(hold);
        QVERIFY(!saveByKeys([&] { return server.heldAnswers() == 1; }));
        QCOMPARE(server.heldAnswers(), 1);
        QAbstractButton *save = saveButton(form);
        QVERIFY(save);
        QTRY_VERIFY(!save->isEnabled());
        // Pressed again and again: nothing more leaves.
        roads::press(Qt::Key_S, Qt::ControlModifier);
        roads::press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(roads::settle(server));
        QCOMPARE(server.heldAnswers(), 1);
        QCOMPARE(posts(server), postsBefore);
        QVERIFY(!roads::topDialog());

        server.releaseStalled();
        DialogRoute *saved = answerUntil({}, QString());
        const QString code = viewFoundBill(form, saved, false);
        QVERIFY(!code.isEmpty());
        QCOMPARE(posts(server), postsBefore + 1);
        QCOMPARE(roads::stored(server, QStringLiteral("bill_info")).size(), before + 1);
        QVERIFY(!roads::storedBill(server, code).is_null());
        QVERIFY2(!m_seen.join('|').contains(kFailed), qPrintable(m_seen.join('|')));
    }

    // The line is cut after the sale reached the service. The program says it may be saved (not
    // that it failed), and the next Ctrl+S finds the stored sale instead of sending it again.
    void cutAfterArrival_data() {
        QTest::addColumn<bool>("heldFirst");
        // The service hung with it, the line was cut, then the service went on and stored it.
        QTest::newRow("held, cut, stored later") << true;
        // The service stored it and the line was cut before the answer: found at once.
        QTest::newRow("stored, then cut") << false;
    }
    void cutAfterArrival() {
        QFETCH(bool, heldFirst);
        roads::StandinView server = m_app.server();
        GoodsBillForm *form = saleWithLine(server);
        QVERIFY(form);
        const qsizetype before = roads::stored(server, QStringLiteral("bill_info")).size();
        const int postsBefore = posts(server);
        Fault fault;
        fault.kind = heldFirst ? Fault::Kind::Hold : Fault::Kind::Cut;
        fault.delayMs = heldFirst ? 300 : 0; // the held one's line is cut 300 ms after it arrived
        fault.path = QStringLiteral("bill/info");
        fault.method = QStringLiteral("POST");
        fault.times = -1; // a send again would meet it too
        server.addFault(fault);

        DialogRoute *shown = saveByKeys({}, heldFirst ? kMaybeSaved : kFoundTips);
        QVERIFY2(shown, qPrintable(m_seen.join('|')));
        if (heldFirst) {
            // The sale stays on screen; the service still holds the one request it got.
            QCOMPARE(server.heldAnswers(), 1);
            roads::answerDialog(Qt::Key_Return);
            QVERIFY(roads::goodsRows(form).rows.size() >= 1);
            server.clearFaults();
            server.releaseStalled();
            QTRY_COMPARE(roads::stored(server, QStringLiteral("bill_info")).size(), before + 1);
            shown = saveByKeys({}, kFoundTips);
            QVERIFY2(shown, qPrintable(m_seen.join('|')));
        }
        const QString code = viewFoundBill(form, shown, true);
        QVERIFY(!code.isEmpty());
        QVERIFY(roads::settle(server));
        QCOMPARE(posts(server), postsBefore + 1);
        QCOMPARE(roads::stored(server, QStringLiteral("bill_info")).size(), before + 1);
        QVERIFY(!roads::storedBill(server, code).is_null());
        QVERIFY2(!m_seen.join('|').contains(kFailed), qPrintable(m_seen.join('|')));
    }

    // The service is stopped with the sale on its way, killed and started again on its folder:
    // the program says the sale may be saved, and once the service is back it tells whether it
    // was (then opens it) or not (then sends it, asked). One bill either way.
    void killedAndRestarted() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        testenv::StandinProcess service(QStringLiteral(STANDIN_PROGRAM), data.path());
        {
            const roads::NotTheProgram waiting;
            QVERIFY(service.start());
        }
        // The program again, signed in on that service.
        m_app.stop();
        const QByteArray ownConfig = qgetenv("ERP_CONFIG");
        const auto pointAt = [](const QByteArray &config) {
            qputenv("ERP_CONFIG", config);
            AppConfig::reload();
            ServerArea::reloadSettings();
            DioUtils::reset();
        };
        pointAt(QFile::encodeName(service.configPath()));
        // The last road of the unit: it leaves the program stopped, pointed at its own stand-in.
        const auto back = qScopeGuard([&] {
            m_app.stop();
            pointAt(ownConfig);
        });
        m_app.start();
        QVERIFY(!QTest::currentTestFailed());
        // The road's own view is of the stand-in in this process, which the program does not use
        // now: its waits for a quiet service pass at once.
        roads::StandinView unused = m_app.server();
        GoodsBillForm *form = saleWithLine(unused);
        QVERIFY(form);
        // The service's store file read and parsed whole (at each poll): the road's own work.
        const auto storedBills = [&service] {
            const roads::NotTheProgram reading;
            return service.storedRows(QStringLiteral("bill_info")).value_or(QList<Json>());
        };
        const qsizetype before = storedBills().size();

        service.pause();
        QVERIFY(!saveByKeys([] { return roads::findByText(QStringLiteral("正在保存单据数据...")) != nullptr; }));
        QAbstractButton *save = saveButton(form);
        QVERIFY(save);
        QTRY_VERIFY(!save->isEnabled());
        {
            const roads::NotTheProgram waiting;
            service.kill();
        }
        DialogRoute *maybe = answerUntil({}, kMaybeSaved);
        QVERIFY2(maybe, qPrintable(m_seen.join('|')));
        roads::answerDialog(Qt::Key_Return);
        {
            const roads::NotTheProgram waiting;
            QVERIFY(service.start());
        }
        const qsizetype kept = storedBills().size();
        QVERIFY(kept == before || kept == before + 1);
        const bool wasStored = kept == before + 1;
        // Found: shown as saved. Not found: the user is told and asked before it goes again.
        DialogRoute *told = saveByKeys({}, wasStored ? kFoundTips : kNotSaved);
        QVERIFY2(told, qPrintable(m_seen.join('|')));
        if (!wasStored) {
            roads::answerDialog(Qt::Key_Return);
            told = answerUntil({}, QString());
        }
        const QString code = viewFoundBill(form, told, wasStored);
        QVERIFY(!code.isEmpty());
        QTRY_COMPARE(storedBills().size(), before + 1);
        int withCode = 0;
        for (const Json &bill : storedBills())
            withCode += QString::fromStdString(bill.value("code", std::string())) == code ? 1 : 0;
        QCOMPARE(withCode, 1);
        QVERIFY2(!m_seen.join('|').contains(kFailed), qPrintable(m_seen.join('|')));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadSaveOutcome)

#include "tst_road_save_outcome.moc"

} // namespace tst_road_save_outcome
