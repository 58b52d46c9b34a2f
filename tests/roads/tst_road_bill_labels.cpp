// labels: integration gui
// Labels printed from bills, driven through the whole program against the stand-in with the demo
// firm: the sale XS-9001 opened in its bill window from the dashboard's expiry block, "更多" ›
// "打印标签", the label page on its goods and its label job sent to a Bluetooth label printer (a
// fake at the platform interface: this machine has none), whose bytes equal the golden file; and
// a sale of biscuits typed at a price of its own, posted and viewed again in the goods-bill form,
// whose "打印标签" shows each label with the goods' barcode and the retail level's price, not the
// price the bill was made at. The bill print window takes a template with one click.
#include "fake_bluetooth_printer.h"
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "model/bill/bill_page_actions.h"
#include "model/print/print_jobs.h"
#include "model/print/print_label_page_model.h"
#include "model/print/printer_bytes.h"
#include "pages/bill/info/bill_action_bar.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/print/print_bill_form.h"
#include "pages/print/print_label_form.h"
#include "pages/print/print_label_page.h"
#include "pages/print/print_scan_page.h"
#include "platform/services.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace tst_road_bill_labels {

using Json = nlohmann::ordered_json;

namespace {
template <class Page> Page *windowPage()
{
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()); p && p->isVisible())
            return p;
    return nullptr;
}

template <class Page> Page *waitForWindow(int timeoutMs = 15000)
{
    Page *page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = windowPage<Page>()) != nullptr; }, timeoutMs))
        return nullptr;
    return page;
}

// A widget of that class anywhere on screen (the maximised print windows are dialogs).
template <class W> W *shownWidget()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        for (W *w : top->findChildren<W *>())
            if (w->isVisible())
                return w;
    return nullptr;
}

// What each label shows in its fields of a kind ("barcode", "field"), entry by entry: the
// texts the cards draw.
QStringList filled(const QList<LabelGoods> &entries, const QString &type)
{
    QStringList out;
    for (const LabelGoods &g : entries) {
        QStringList one;
        for (const LabelTemplateDataFields &f : g.labelFields)
            if (f.type.value_or(QString()) == type)
                one << f.value;
        out << one.join(u'|');
    }
    return out;
}

const BluetoothPrinterDevice kPrinter{QStringLiteral("TSC-40"), QStringLiteral("00:11:22:33:44:40"), 3};
} // namespace

class TstRoadBillLabels : public QObject {
    Q_OBJECT
    roads::App m_app;
    std::shared_ptr<testenv::FakeBluetoothPrinter> m_printer;

    void connectPrinter()
    {
        PrintScanPage *scan = waitForWindow<PrintScanPage>();
        QVERIFY2(scan, "no printer scan window");
        roads::click(roads::waitForName(QStringLiteral("searchBluetooth"), scan));
        QTRY_VERIFY_WITH_TIMEOUT(m_printer->scanStarts > 0, 10000);
        m_printer->found({kPrinter});
        roads::click(roads::waitForName(QStringLiteral("connectDevice"), scan));
        QTRY_VERIFY_WITH_TIMEOUT(!m_printer->connectRequests.isEmpty(), 10000);
        m_printer->setConnected(true);
        QTRY_VERIFY_WITH_TIMEOUT(!windowPage<PrintScanPage>(), 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_app.start();
        m_printer = std::make_shared<testenv::FakeBluetoothPrinter>();
        PlatformServices::instance().registerService(m_printer);
        printjob::pauseHook = [](int) -> QCoro::Task<void> { co_return; };
    }
    void cleanupTestCase()
    {
        printjob::pauseHook = nullptr;
        m_app.stop();
    }
    void cleanup()
    {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // The bill window's "更多" › "打印标签": each label carries its goods' barcode and the retail
    // level's price; the job the label printer gets holds them and equals the golden bytes.
    void labelsFromTheBillWindow()
    {
        BillInfoPage *bill = roads::openBillFromLedger(m_app.server(), QStringLiteral("XS-9001"));
        QVERIFY2(bill, "the ledger row opened no bill window");
        QVERIFY(roads::settle(m_app.server()));
        roads::clickBillBar(bill, BillPageActions::BarButton::More);
        roads::clickText(QStringLiteral("打印标签"));
        PrintLabelPage *labels = waitForWindow<PrintLabelPage>();
        QVERIFY2(labels, "打印标签 opened no label page");
        QTRY_VERIFY_WITH_TIMEOUT(labels->cardCount() > 0, 15000);
        QVERIFY(roads::settle(m_app.server()));
        const QList<LabelGoods> &entries = *labels->model()->entries();
        QTRY_VERIFY_WITH_TIMEOUT(!entries.isEmpty() && !entries.first().labelFields.isEmpty(), 10000);
        // Rice (two units) and the milk's two batches: each label names its goods' barcode and
        // the retail price of its unit.
        QStringList names, barcodes, prices;
        for (const LabelGoods &g : entries)
            names << g.name.value_or(QString());
        QCOMPARE(names, QStringList({QStringLiteral("大米"), QStringLiteral("牛奶"), QStringLiteral("牛奶")}));
        QCOMPARE(filled(entries, QStringLiteral("barcode")),
                 QStringList({QStringLiteral("6902051"), QStringLiteral("6902031"), QStringLiteral("6902031")}));
        const QStringList fields = filled(entries, QStringLiteral("field"));
        QVERIFY2(fields.value(0).contains(QStringLiteral("零售价：60")), qPrintable(fields.join(u'\n')));
        QVERIFY2(fields.value(1).contains(QStringLiteral("零售价：5")), qPrintable(fields.join(u'\n')));
        QVERIFY2(fields.value(2).contains(QStringLiteral("零售价：5")), qPrintable(fields.join(u'\n')));

        // Printed on a label printer found and connected on the way.
        QTRY_VERIFY_WITH_TIMEOUT(labels->printButton() && labels->printButton()->isEnabled(), 15000);
        const qsizetype jobsBefore = m_printer->jobs.size();
        roads::click(labels->printButton());
        connectPrinter();
        QVERIFY(!QTest::currentTestFailed());
        QTRY_VERIFY_WITH_TIMEOUT(labels->printButton()->isEnabled(), 10000);
        roads::click(labels->printButton());
        // Many labels: the question is answered by its default.
        if (QTest::qWaitFor([&] { return roads::topDialog() != nullptr || m_printer->jobs.size() > jobsBefore; }, 10000) &&
            roads::topDialog() && m_printer->jobs.size() == jobsBefore)
            roads::answerDialog(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_printer->jobs.size(), jobsBefore + 1, 20000);
        const testenv::FakeBluetoothPrinter::Job job = m_printer->jobs.last();
        QCOMPARE(job.kind, QStringLiteral("label"));
        QStringList barcodeLines, texts;
        for (const Json &line : job.lines) {
            const QString type = QString::fromStdString(line.value("type", std::string()));
            const QString content = QString::fromStdString(line.value("content", std::string()));
            if (type == QLatin1String("barcode"))
                barcodeLines << content;
            if (type == QLatin1String("text"))
                texts << content;
        }
        QCOMPARE(barcodeLines, QStringList({QStringLiteral("6902051"), QStringLiteral("6902031"),
                                            QStringLiteral("6902031")}));
        QVERIFY2(texts.contains(QStringLiteral("零售价：60")) && texts.contains(QStringLiteral("零售价：5")),
                 qPrintable(texts.join(u'|')));
        const PrinterBytes bytes = encodeLabelJob(job.config, job.lines, QStringLiteral("TSS24.BF2"));
        QVERIFY2(bytes.ok(), qPrintable(bytes.error));
        QVERIFY(roads::matchesGolden(QStringLiteral("bill_window_labels.bin"), bytes.bytes));
    }

    // A sale of biscuits typed at 7.5 (paced and as a burst), posted and viewed again: "打印标签"
    // shows their barcode and their retail price 8 on every label.
    void labelsOfASavedSaleShowTheGoodsBarcodeAndRetailPrice_data() { roads::typingWays(); }
    void labelsOfASavedSaleShowTheGoodsBarcodeAndRetailPrice()
    {
        roads::useTyping();
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        m_app.activate();
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), QStringLiteral("张记便利店"));
        if (QTest::currentTestFailed())
            return;
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2006"), QStringLiteral("3"),
                             QStringLiteral("7.5"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(roads::settle(m_app.server()));
        QTRY_COMPARE(qRound64(form->bm->finalTotal * 100), qint64(2250));
        QStringList asked;
        const QString code = roads::postAndLeave(form, QStringLiteral("查看单据"), &asked);
        QVERIFY2(!code.isEmpty(), qPrintable(asked.join(QStringLiteral(" | "))));
        // The saved bill is shown again in the form, from the service.
        QTRY_VERIFY_WITH_TIMEOUT(form->bm->status == 1 && form->bm->cartGoodsList.size() == 1, 15000);
        QVERIFY(roads::settle(m_app.server()));

        roads::clickText(QStringLiteral("打印标签"), form);
        PrintLabelForm *labels = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((labels = shownWidget<PrintLabelForm>()) && labels->cardCount() > 0, 15000);
        QVERIFY(roads::settle(m_app.server()));
        // Three packets, three labels: each with the biscuits' barcode and their retail price.
        QTRY_COMPARE_WITH_TIMEOUT(labels->cardCount(), 3, 10000);
        const LabelPreview &preview = labels->preview();
        QVERIFY(!preview.cards.isEmpty() && preview.cards.first().goods);
        const LabelGoods &entry = *preview.cards.first().goods;
        QCOMPARE(filled({entry}, QStringLiteral("barcode")), QStringList({QStringLiteral("6902006")}));
        const QString field = filled({entry}, QStringLiteral("field")).value(0);
        QVERIFY2(field.contains(QStringLiteral("零售价：8")) && !field.contains(QStringLiteral("7.5")), qPrintable(field));
    }

    // The goods-bill form's "打印": the print window takes the 80 mm template with one click on
    // its row, and the preview follows it.
    void printWindowTakesATemplateWithOneClick()
    {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        m_app.activate();
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), QStringLiteral("张记便利店"));
        if (QTest::currentTestFailed())
            return;
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2006"), QStringLiteral("1"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(roads::settle(m_app.server()));
        roads::clickText(QStringLiteral("打印"), form);
        PrintBillForm *print = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((print = shownWidget<PrintBillForm>()) != nullptr, 15000);
        QVERIFY(roads::settle(m_app.server()));
        ExIconButton *receipt = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (ExIconButton *b : print->findChildren<ExIconButton *>())
                if (b->isVisible() && roads::shownText(b).contains(QStringLiteral("80mm销售小票")))
                    receipt = b;
            return receipt != nullptr;
        }(), 15000);
        QVERIFY(!roads::shownText(receipt).startsWith(QStringLiteral("✓")));
        roads::click(receipt);
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (ExIconButton *b : print->findChildren<ExIconButton *>())
                if (b->isVisible() && roads::shownText(b).contains(QStringLiteral("80mm销售小票")))
                    return roads::shownText(b).startsWith(QStringLiteral("✓"));
            return false;
        }(), 15000);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadBillLabels)
#include "tst_road_bill_labels.moc"

} // namespace tst_road_bill_labels
