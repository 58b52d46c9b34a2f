// labels: gui integration
// The label print page's model and the firm's receipt printer settings against the stand-in:
// goods and label counts, the question above 100 labels, the settings' working copy and their
// preferences (no density removes its key), a template change that keeps the counts, the label
// job on a scripted printer; the receipt settings body in order, "" as 0, a refusal that
// changes nothing.
#include "fake_bluetooth_printer.h"
#include "model/config/firm.h"
#include "model/print/label_painter.h"
#include "model/print/mobile_printer.h"
#include "model/print/print_label_page_model.h"
#include "model/print/receipt_print_settings.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_label_routes.h"
#include "standin_print_routes.h"
#include "test_env.h"
#include "util/sp_util.h"
#include "widget_test_main.h"

#include <QScopeGuard>
#include <QtTest>

namespace tst_print_label_page {

using Json = nlohmann::ordered_json;

namespace {
LabelGoods labelPageEntry(qint64 id, double qty) {
    LabelGoods g;
    g.id = id;
    g.name = QStringLiteral("衬衫");
    g.code = QStringLiteral("CS01");
    g.barcode = QStringLiteral("6901234567892");
    g.qty = qty;
    return g;
}
} // namespace

class TstPrintLabelPage : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeBluetoothPrinter> m_fake;

    standin::Server &server() { return m_standin->server(); }

private Q_SLOTS:
    void initTestCase() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installLabelRoutes(server());
        standin::installPrintRoutes(server());
    }
    void cleanupTestCase() {
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        m_standin->signIn();
        server().clearRequests();
        standin::setReceiptConfigRefused(server(), false);
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_fake = std::make_shared<testenv::FakeBluetoothPrinter>();
        PlatformServices::instance().registerService(m_fake);
        MobilePrinter::inst().reset();
        for (const char *k : {"expandLabelQty", "labelPrintMode", "labelPrintPixelRatio", "labelPrintThreshold",
                              "labelPrintDPI", "LabelTemplateId", "LabelPrinter"})
            SpUtil::remove(QString::fromLatin1(k));
    }
    void cleanup() {
        MobilePrinter::inst().reset();
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(m_fake->key()));
        m_fake.reset();
        m_dialogs.reset();
    }

    void counts_data() {
        QTest::addColumn<bool>("expand");
        QTest::addColumn<int>("goods");
        QTest::addColumn<int>("labels");
        QTest::newRow("expanded") << true << 3 << 6;
        QTest::newRow("one per entry") << false << 3 << 3;
    }
    void counts() {
        QFETCH(bool, expand);
        QFETCH(int, goods);
        QFETCH(int, labels);
        QList<LabelGoods> entries{labelPageEntry(1, 2), labelPageEntry(2, 0), labelPageEntry(3, -3),
                                  labelPageEntry(4, 0.5)};
        PrintLabelPageModel m(&entries);
        m.setExpand(expand);
        QCOMPARE(m.goodsCount(), goods);
        QCOMPARE(m.labelCount(), double(labels));
        QCOMPARE(m.summaryText(), QStringLiteral("共 ┋%1┋ 款货品 ┋%2┋ 张标签").arg(goods).arg(labels));
        QCOMPARE(SpUtil::getBool(QStringLiteral("expandLabelQty"), !expand), expand);
    }

    void manyLabelsAsk_data() {
        QTest::addColumn<double>("qty");
        QTest::addColumn<bool>("asks");
        QTest::newRow("100") << 100.0 << false;
        QTest::newRow("101") << 101.0 << true;
    }
    void manyLabelsAsk() {
        QFETCH(double, qty);
        QFETCH(bool, asks);
        QList<LabelGoods> entries{labelPageEntry(1, qty)};
        PrintLabelPageModel m(&entries);
        m._refreshGoodsQty();
        MobilePrinter::inst().connected = true;
        using T = PrintLabelPageModel::PrintTap;
        QCOMPARE(m.tapPrint(), asks ? T::Ask : T::Print);
        if (asks)
            QCOMPARE(m.askManyText(), QStringLiteral("标签较多...\n确认一次性打印101张标签？"));
        MobilePrinter::inst().connected = false;
        MobilePrinter::inst().connecting = true;
        QCOMPARE(m.tapPrint(), T::Toast);
        QCOMPARE(m.tapPrint(), T::FailDialog);
    }

    void settingsWorkingCopy() {
        QList<LabelGoods> entries{labelPageEntry(1, 1)};
        PrintLabelPageModel m(&entries);
        QCOMPARE(m.settings.threshold, std::nullopt);
        QCOMPARE(m.settingsButtonText(), QStringLiteral("指令，203DPI"));
        // The dialog's copy moves; discarding it leaves the page as it was.
        LabelPrintSettings working = m.settings;
        working.printMode = 1;
        QVERIFY(working.setPixelRatio(11.9));
        QVERIFY(!working.setPixelRatio(2));
        working.setDensity(true);
        QVERIFY(working.setThreshold(200.5));
        working.dpi = 300;
        QCOMPARE(m.settings, LabelPrintSettings{});
        m.applySettings(working);
        QCOMPARE(m.settingsButtonText(), QStringLiteral("图形，300DPI"));
        QCOMPARE(m.modeText(), QStringLiteral("所见即所得打印"));
        QCOMPARE(m.mmDots(), 300 / 25.4);
        const LabelPrintSettings stored = LabelPrintSettings::load();
        QCOMPARE(stored.pixelRatio, 11);
        QCOMPARE(stored.threshold, std::optional<int>(200));
        QCOMPARE(stored.dpi, 300);
        // Density off removes the key; the slider then starts at 128 again.
        working.setDensity(false);
        m.applySettings(working);
        QVERIFY(!SpUtil::haveKey(QStringLiteral("labelPrintThreshold")).value_or(false));
        QCOMPARE(LabelPrintSettings::load().threshold, std::nullopt);
    }

    void templateChangeKeepsCounts() {
        standin::seedLabelTemplate(server(), QStringLiteral("标签A"));
        const qint64 second = standin::seedLabelTemplate(server(), QStringLiteral("标签B"));
        QList<LabelGoods> entries{labelPageEntry(1, 2), labelPageEntry(2, 3)};
        PrintLabelPageModel m(&entries);
        testenv::wait(m.start());
        QCOMPARE(m.labelCount(), 5.0);
        QCOMPARE(m.preview().cards.size(), 5);
        QCOMPARE(m.preview().keys.size(), 2);
        entries[0].qty = 9; // edited elsewhere, not recounted by a template change
        LabelTemplateData picked = m.labelTemplate();
        picked.id = second;
        picked.name = QStringLiteral("标签B");
        testenv::wait(m.chooseTemplate(picked));
        QCOMPARE(m.labelCount(), 5.0);
        QCOMPARE(SpUtil::getInt(QStringLiteral("LabelTemplateId")), std::optional<qint64>(second));
        QCOMPARE(m.labelTemplate().name, QStringLiteral("标签B"));
    }

    // The opening load answers late and another template is picked meanwhile: the pick wins,
    // the cards take its size and the late answer changes nothing.
    void pickDuringTheOpeningLoadWins() {
        standin::seedLabelTemplate(server(), QStringLiteral("标签A"));
        QList<LabelGoods> entries{labelPageEntry(1, 2)};
        PrintLabelPageModel m(&entries);
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("other/template/label/list"), .delayMs = 400});
        const auto cleared = qScopeGuard([this] { server().clearFaults(); });
        auto opening = m.start();
        QTRY_COMPARE(server().requestsTo(QStringLiteral("other/template/label/list")).size(), qsizetype(1));
        LabelTemplateData picked;
        picked.id = standin::seedLabelTemplate(server(), QStringLiteral("标签B"));
        picked.name = QStringLiteral("标签B");
        picked.width = 60;
        picked.height = 40;
        picked.gap = 2;
        testenv::wait(m.chooseTemplate(picked));
        testenv::wait(std::move(opening));
        QCOMPARE(m.labelTemplate().name, QStringLiteral("标签B"));
        QCOMPARE(m.preview().cards.size(), 2);
        for (const LabelPreviewCard &c : m.preview().cards)
            QCOMPARE(c.labelSize, labelpaint::cardPixels(60, 40, PrintLabelPageModel::kPreviewScale));
    }

    void labelJobOnPrinter() {
        standin::seedLabelTemplate(server());
        QList<LabelGoods> entries{labelPageEntry(1, 2), labelPageEntry(2, 0)};
        PrintLabelPageModel m(&entries);
        testenv::wait(m.start());
        MobilePrinter::inst().connected = true;
        const auto result = testenv::wait(m.printLabel());
        QVERIFY(result.sent);
        QCOMPARE(m_fake->jobs.size(), 1);
        QCOMPARE(m_fake->jobs.first().kind, QStringLiteral("label"));
        const QList<Json> &lines = m_fake->jobs.first().lines;
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.last()["type"], "copy");
        QCOMPARE(lines.last()["size"], 2);
        QCOMPARE(m_fake->jobs.first().config["width"], m.labelTemplate().width);
    }

    void receiptConfigSave_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("body");
        QTest::newRow("saved") << QStringLiteral("2") << QStringLiteral("3") << false
                               << QStringLiteral(R"({"ini_feed_lines":2,"end_feed_lines":3,"open_till":true,"cut_paper":false})");
        QTest::newRow("empty is 0") << QString() << QStringLiteral("x") << false
                                    << QStringLiteral(R"({"ini_feed_lines":0,"end_feed_lines":0,"open_till":true,"cut_paper":false})");
        QTest::newRow("refused") << QStringLiteral("4") << QStringLiteral("5") << true
                                 << QStringLiteral(R"({"ini_feed_lines":4,"end_feed_lines":5,"open_till":true,"cut_paper":false})");
    }
    void receiptConfigSave() {
        QFETCH(QString, ini);
        QFETCH(QString, end);
        QFETCH(bool, refused);
        QFETCH(QString, body);
        Firm::receiptConfig = ReceiptConfigEntity{1001, 1, 1, false, true};
        standin::setReceiptConfigRefused(server(), refused);
        QCOMPARE(testenv::wait(ReceiptConfigSave::save(ini, end, true, false)), !refused);
        const auto sent = server().requestsTo(QStringLiteral("other/config/receipt"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QString::fromStdString(sent.first().json().dump()), body);
        const ReceiptConfigEntity now = *Firm::receiptConfig;
        if (refused) {
            QCOMPARE(now.iniFeedLines, std::optional<qint64>(1));
            QCOMPARE(now.cutPaper, std::optional<bool>(true));
            QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("配置保存成功！")));
        } else {
            QCOMPARE(now.iniFeedLines, std::optional<qint64>(ReceiptConfigSave::lineCount(ini)));
            QCOMPARE(now.openTill, std::optional<bool>(true));
            QCOMPARE(now.cutPaper, std::optional<bool>(false));
            QVERIFY(m_dialogs->toasts.contains(QStringLiteral("配置保存成功！")));
            // The service keeps them for the next sign-in.
            Firm::receiptConfig.reset();
            testenv::wait(Firm::loadReceiptConfig());
            QVERIFY(Firm::receiptConfig);
            QCOMPARE(Firm::receiptConfig->endFeedLines, std::optional<qint64>(ReceiptConfigSave::lineCount(end)));
            QCOMPARE(Firm::receiptConfig->openTill, std::optional<bool>(true));
        }
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintLabelPage)

#include "tst_print_label_page.moc"

} // namespace tst_print_label_page
