// Receipt and label jobs: the line map, the receipt configuration, command and graphic lines,
// cloud job fields and label lines of both modes.
#include "entity/other/cloud_device_entity.h"
#include "entity/other/receipt_config_entity.h"
#include "model/print/print_job_lines.h"
#include "print_job_fixture.h"
#include "test_env.h"

#include <QImage>
#include <QtTest>
#include <cmath>
#include <limits>

namespace tst_print_job_lines {

using namespace printjobfix;
using namespace printjob;

class TstPrintJobLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineMapKeysAndRounding() {
        PrintLineData d;
        d.type = QStringLiteral("text");
        d.x = 10.5;
        d.y = -2.5;
        d.dmCopies = 4;
        const Json m = d.toJson();
        QStringList keys;
        for (auto it = m.begin(); it != m.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys.join(u','), QStringLiteral("type,content,size,align,weight,width,height,underline,linefeed,x,y,barcodeType"));
        QCOMPARE(m["underline"].get<int>(), 0);
        QVERIFY(m["x"].is_number_integer());
        QCOMPARE(m["x"].get<int>(), 11);
        QCOMPARE(m["y"].get<int>(), -3);
    }

    void receiptConfig_data() {
        QTest::addColumn<bool>("command");
        QTest::addColumn<double>("margin"); // below 0: none
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QString>("want");
        QTest::newRow("margin 10") << true << 10.0 << true
                                   << R"({"iniFeedLines":2,"endFeedLines":4,"openTill":1,"cutPaper":0,"leftMargin":30})";
        QTest::newRow("margin 20") << true << 20.0 << true
                                   << R"({"iniFeedLines":2,"endFeedLines":4,"openTill":1,"cutPaper":0,"leftMargin":59})";
        QTest::newRow("no margin") << true << -1.0 << true
                                   << R"({"iniFeedLines":2,"endFeedLines":4,"openTill":1,"cutPaper":0})";
        QTest::newRow("graphic") << false << 20.0 << true
                                 << R"({"iniFeedLines":2,"endFeedLines":4,"openTill":1,"cutPaper":0})";
        QTest::newRow("no settings") << true << -1.0 << false
                                     << R"({"iniFeedLines":0,"endFeedLines":0,"openTill":0,"cutPaper":0})";
    }
    void receiptConfig() {
        QFETCH(bool, command);
        QFETCH(double, margin);
        QFETCH(bool, settings);
        QFETCH(QString, want);
        std::optional<ReceiptConfigEntity> config;
        if (settings)
            config = ReceiptConfigEntity{1, 2, 4, true, false};
        QCOMPARE(QString::fromStdString(printjob::receiptConfig(config, command, margin < 0 ? std::nullopt : std::optional<double>(margin)).dump()), want);
    }

    void cellMagnifications() {
        const auto lines = receiptBillLines({row({{QStringLiteral("text"), QStringLiteral("A"), 1, 0}}),
                                             row({{QStringLiteral("field"), QStringLiteral("B"), 0, 1}}, 1)});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].size, 0);
        QCOMPARE(lines[0].width, 2);
        QCOMPARE(lines[0].height, 1);
        QCOMPARE(lines[1].height, 3);
    }

    // A template from the service may carry any figure: a size or scale past int's range gives
    // the largest line, not a wrapped negative one; a scale that is no number gives none.
    void cellFiguresOutOfRange_data() {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<double>("widthScale");
        QTest::addColumn<double>("heightScale");
        QTest::addColumn<int>("wantWidth");
        QTest::addColumn<int>("wantHeight");
        const int most = std::numeric_limits<int>::max();
        QTest::newRow("huge scale") << qint64(1) << 1.1e31 << 1.0 << most << 1;
        QTest::newRow("huge negative scale") << qint64(1) << -1e300 << 1.0 << std::numeric_limits<int>::min() << 1;
        QTest::newRow("widest width") << std::numeric_limits<qint64>::max() << 1.0 << 1.0 << most << 1;
        QTest::newRow("no number") << qint64(1) << std::nan("") << std::nan("") << 0 << 0;
    }
    void cellFiguresOutOfRange() {
        QFETCH(qint64, width);
        QFETCH(double, widthScale);
        QFETCH(double, heightScale);
        Cell cell{QStringLiteral("text"), QStringLiteral("A"), 0, 0};
        cell.width = width;
        cell.widthScale = widthScale;
        cell.heightScale = heightScale;
        const auto lines = receiptBillLines({row({cell})});
        QCOMPARE(lines.size(), 1);
        QTEST(lines[0].width, "wantWidth");
        QTEST(lines[0].height, "wantHeight");
    }

    // Three bills: cuts between them only, the fixture's rows, image rows silent on the desktop.
    void receiptCommandGolden() {
        const auto small = QList<PrintRowPtr>{row({{QStringLiteral("text"), QStringLiteral("谢谢惠顾")}})};
        const auto lines = receiptCommandJob({fixtureBill(), small, small});
        int cuts = 0;
        for (const auto &l : lines) {
            cuts += l.type == QLatin1String("cutPaper");
            QVERIFY(l.type != QLatin1String("image"));
        }
        QCOMPARE(cuts, 2);
        QCOMPARE(lines.last().type, QStringLiteral("line"));
        const Json config = printjob::receiptConfig(ReceiptConfigEntity{1, 2, 4, true, true}, true, 10.0);
        QVERIFY(matchesGolden(QStringLiteral("receipt_command.jsonl"), jobText(config, lines).toUtf8()));
    }

    void receiptGraphic() {
        QImage image(576, 1000, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QByteArray png = testenv::pngBytes(image);
        const auto lines = receiptGraphicJob({png, QByteArray(), png});
        QStringList types;
        for (const auto &l : lines)
            types << l.type;
        QCOMPARE(types.join(u','), QStringLiteral("image,line,cutPaper,line,cutPaper,image,line"));
        QCOMPARE(lines[0].width, 576);
        QCOMPARE(lines[0].height, 1000);
        QCOMPARE(lines[0].linefeed, 1);
        QCOMPARE(QByteArray::fromBase64(lines[0].content.toLatin1()), png);
    }

    void cloudFields() {
        CloudDeviceDataRow printer;
        printer.deviceId = QStringLiteral("CB-1");
        printer.deviceKey = QStringLiteral("k");
        printer.port = 2;
        printer.driverName = QStringLiteral("XP-58");
        const auto receipt = cloudJobFields(printer, 576, 1000);
        QStringList text;
        for (const auto &[k, v] : receipt)
            text << k + u'=' + v;
        QCOMPARE(text.join(u'&'), QStringLiteral("deviceId=CB-1&deviceKey=k&devicePort=2&printerModel=XP-58&dmPaperSize=0&"
                                                 "jpAutoScale=4&jpScale=fit&jpAutoAlign=z1&dmPaperLength=1251&dmPaperWidth=720"));
        const auto label = cloudJobFields(printer, 472, 354, 300, 3);
        text.clear();
        for (const auto &[k, v] : label)
            text << k + u'=' + v;
        QCOMPARE(text.join(u'&'), QStringLiteral("deviceId=CB-1&deviceKey=k&devicePort=2&printerModel=XP-58&dmPaperSize=0&"
                                                 "jpAutoScale=4&optDpi=300&jpScale=fit&jpAutoAlign=z1&dmPaperLength=299&"
                                                 "dmPaperWidth=399&dmCopies=3"));
    }

    void wrapPieces_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<qint64>("align");
        QTest::addColumn<QStringList>("want");
        QTest::newRow("ascii 25+5") << QString(30, u'a') << 26 << qint64(0)
                                    << QStringList{QString(25, u'a'), QString(5, u'a')};
        QTest::newRow("cjk 12+9") << QString(21, u'茶') << 26 << qint64(0)
                                  << QStringList{QString(12, u'茶'), QString(9, u'茶')};
        QTest::newRow("centred AB") << QStringLiteral("AB") << 26 << qint64(1)
                                    << QStringList{QString(12, u' ') + QStringLiteral("AB") + QString(12, u' ')};
        QTest::newRow("right") << QStringLiteral("AB") << 6 << qint64(2) << QStringList{QStringLiteral("    AB")};
        QTest::newRow("one char") << QStringLiteral("茶") << 1 << qint64(0) << QStringList{QStringLiteral("茶")};
        QTest::newRow("last joins") << QString(26, u'a') << 26 << qint64(0) << QStringList{QString(26, u'a')};
    }
    void wrapPieces() {
        QFETCH(QString, value);
        QFETCH(int, capacity);
        QFETCH(qint64, align);
        QFETCH(QStringList, want);
        QCOMPARE(labelWrapPieces(value, capacity, align), want);
    }

    void labelCopies_data() {
        QTest::addColumn<double>("qty");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<int>("copyLines");
        QTest::addColumn<int>("copies");
        QTest::newRow("2.2") << 2.2 << true << 1 << 3;
        QTest::newRow("-3") << -3.0 << true << 1 << 3;
        QTest::newRow("-2.5") << -2.5 << true << 1 << 2;
        QTest::newRow("-0.5 none") << -0.5 << true << 0 << 0;
        QTest::newRow("0 none") << 0.0 << true << 0 << 0;
        QTest::newRow("off") << 7.0 << false << 1 << 1;
    }
    void labelCopies() {
        QFETCH(double, qty);
        QFETCH(bool, expand);
        QFETCH(int, copyLines);
        QFETCH(int, copies);
        const auto job = labelCommandJob(labelTemplate(), {{qty, {labelField(QStringLiteral("text"), QStringLiteral("A"), 0, 0)}}},
                                         203, expand);
        QVERIFY(job.error.isEmpty());
        int found = 0;
        for (const auto &l : job.lines)
            if (l.type == QLatin1String("copy")) {
                ++found;
                QCOMPARE(l.size, copies);
            }
        QCOMPARE(found, copyLines);
        if (copyLines == 0)
            QVERIFY(job.lines.isEmpty()); // its lines would land on the next label
    }

    void labelCodes() {
        auto bars = labelField(QStringLiteral("barcode"), QStringLiteral("6901234567892"), 0, 0, 10, 5);
        bars.exValue = QStringLiteral("EAN13");
        auto qr20 = labelField(QStringLiteral("qrcode"), QString(20, u'q'), 0, 0, 10, 10);
        auto qr21 = labelField(QStringLiteral("qrcode"), QString(21, u'q'), 0, 0, 10, 10);
        auto wide = labelField(QStringLiteral("barcode"), QStringLiteral("A-1"), 0, 0, 30, 5);
        for (int dpi : {203, 300}) {
            const auto job = labelCommandJob(labelTemplate(), {{1, {bars, qr20, qr21, wide}}}, dpi, true);
            QVERIFY(job.error.isEmpty());
            const double d = dpi / 25.4;
            QCOMPARE(job.lines[0].width, dpi == 203 ? 2 : 4);
            QCOMPARE(job.lines[0].barcodeType, QStringLiteral("EAN13"));
            QCOMPARE(job.lines[1].width, int(std::round(10 * d / 25)));
            QCOMPARE(job.lines[2].width, int(std::round(10 * d / 29)));
            QCOMPARE(job.lines[3].width, dpi == 203 ? 2 : 4);
            QCOMPARE(job.lines[3].barcodeType, QStringLiteral("CODE128"));
        }
    }

    void labelBadBarcode_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("content");
        QTest::newRow("ean check digit") << QStringLiteral("EAN13") << QStringLiteral("6901234567891");
        QTest::newRow("ean letters") << QStringLiteral("EAN13") << QStringLiteral("69012345678AB");
        QTest::newRow("ean short") << QStringLiteral("EAN13") << QStringLiteral("12345");
        QTest::newRow("upca check digit") << QStringLiteral("UPCA") << QStringLiteral("036000291453");
    }
    void labelBadBarcode() {
        QFETCH(QString, type);
        QFETCH(QString, content);
        auto bars = labelField(QStringLiteral("barcode"), content, 0, 0, 10, 5);
        bars.exValue = type;
        const auto job = labelCommandJob(labelTemplate(), {{1, {bars}}}, 203, true);
        QVERIFY(job.lines.isEmpty());
        QVERIFY2(job.error.contains(content), qPrintable(job.error));
        QVERIFY(labelBarcodeProblem(QStringLiteral("UPCA"), QStringLiteral("036000291452")).isEmpty());
    }

    // The fixture label twice (2 copies, then 3), a failed picture keeping its copy, and an
    // empty barcode left out.
    void labelCommandGolden() {
        auto fields = fixtureLabelFields();
        auto picture = labelField(QStringLiteral("image"), QStringLiteral("goods/1.png"), 0, 0, 10, 10);
        auto emptyBars = labelField(QStringLiteral("barcode"), QString(), 0, 0, 10, 5);
        const auto job = labelCommandJob(labelTemplate(), {{2, fields}, {2.2, fields + QList{picture, emptyBars}}}, 203, true);
        QVERIFY(job.error.isEmpty());
        QCOMPARE(job.lines.first().x, 5 * 203 / 25.4);
        QCOMPARE(job.lines.first().toJson()["x"].get<int>(), 40);
        QCOMPARE(job.lines.first().toJson()["y"].get<int>(), 80);
        QCOMPARE(job.lines.last().type, QStringLiteral("copy"));
        QCOMPARE(job.lines.last().size, 3);
        // The centred price: drawn 18 px wide at 3.6 px/mm with its double width, so 5 mm.
        const auto price = std::find_if(job.lines.begin(), job.lines.end(),
                                        [](const PrintLineData &l) { return l.content == QStringLiteral("¥6.00"); });
        QVERIFY(price != job.lines.end());
        QCOMPARE(price->x, 17 * 203 / 25.4);
        QVERIFY(matchesGolden(QStringLiteral("label_command.jsonl"),
                              jobText(labelConfig(labelTemplate()), job.lines).toUtf8()));
    }

    void labelGraphic() {
        QImage card(320, 240, QImage::Format_RGB32);
        card.fill(Qt::white);
        const QByteArray png = testenv::pngBytes(card);
        const auto lines = labelGraphicJob(labelTemplate(), {{png, 2}, {QByteArray(), 5}, {png, 1}}, 203, true);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0].width, 320);
        QCOMPARE(lines[0].height, 240);
        QCOMPARE(lines[0].dmCopies, 2);
        QCOMPARE(lines[1].type, QStringLiteral("copy"));
        QCOMPARE(lines[1].size, 2);
        QCOMPARE(lines[3].size, 1);
    }
};

QTEST_GUILESS_MAIN(TstPrintJobLines)

#include "tst_print_job_lines.moc"

} // namespace tst_print_job_lines
