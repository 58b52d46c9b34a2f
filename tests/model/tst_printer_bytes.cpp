// The printer's bytes: the fixture bill's receipt and a fixture label job against golden files
// (each with an annotated dump beside it), and the bytes on a loopback connection: received
// whole, one job after the other, a connection dropped part way, no connection at all.
#include "entity/other/receipt_config_entity.h"
#include "model/print/print_job_lines.h"
#include "model/print/printer_bytes.h"
#include "platform/printer_byte_writer.h"
#include "platform/qt_bluetooth_printer_service.h"
#include "print_job_fixture.h"
#include "test_env.h"

#include <QImage>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace tst_printer_bytes {

using namespace printjobfix;

namespace {
QList<Json> maps(const QList<PrintLineData> &lines) {
    QList<Json> out;
    for (const auto &l : lines)
        out << l.toJson();
    return out;
}

QString hexOf(const QByteArray &b) { return QString::fromLatin1(b.toHex(' ')); }

// One line per command, its bytes in hex and what it does; text runs decoded.
QString annotateReceipt(const QByteArray &b) {
    QStringDecoder gb("GB18030");
    QString out;
    qsizetype i = 0;
    const auto take = [&](qsizetype n, const QString &what) {
        out += hexOf(b.mid(i, n)) + QStringLiteral("    ; ") + what + u'\n';
        i += n;
    };
    while (i < b.size()) {
        const uchar c = uchar(b.at(i));
        const uchar n1 = i + 1 < b.size() ? uchar(b.at(i + 1)) : 0;
        if (c == 0x1b && n1 == 0x40) take(2, QStringLiteral("ESC @ initialise"));
        else if (c == 0x1c && n1 == 0x26) take(2, QStringLiteral("FS & Chinese mode"));
        else if (c == 0x1d && n1 == 0x4c) take(4, QStringLiteral("GS L left margin %1").arg(uchar(b.at(i + 2)) | uchar(b.at(i + 3)) << 8));
        else if (c == 0x1b && n1 == 0x64) take(3, QStringLiteral("ESC d feed %1 lines").arg(uchar(b.at(i + 2))));
        else if (c == 0x1d && n1 == 0x21) take(3, QStringLiteral("GS ! size w%1 h%2").arg((uchar(b.at(i + 2)) >> 4) + 1).arg((uchar(b.at(i + 2)) & 15) + 1));
        else if (c == 0x1b && n1 == 0x45) take(3, QStringLiteral("ESC E bold %1").arg(uchar(b.at(i + 2))));
        else if (c == 0x1b && n1 == 0x61) take(3, QStringLiteral("ESC a align %1").arg(uchar(b.at(i + 2))));
        else if (c == 0x1b && n1 == 0x33) take(3, QStringLiteral("ESC 3 line spacing %1").arg(uchar(b.at(i + 2))));
        else if (c == 0x1b && n1 == 0x32) take(2, QStringLiteral("ESC 2 default line spacing"));
        else if (c == 0x1d && n1 == 0x56) take(4, QStringLiteral("GS V 66 0 feed and cut"));
        else if (c == 0x1b && n1 == 0x70) take(5, QStringLiteral("ESC p drawer pulse"));
        else if (c == 0x0a) take(1, QStringLiteral("LF"));
        else if (c == 0x1d && n1 == 0x76) {
            const int x = uchar(b.at(i + 4)) | uchar(b.at(i + 5)) << 8, y = uchar(b.at(i + 6)) | uchar(b.at(i + 7)) << 8;
            take(8, QStringLiteral("GS v 0 raster %1 bytes × %2 rows").arg(x).arg(y));
            i += qsizetype(x) * y;
        } else {
            qsizetype j = i;
            while (j < b.size() && uchar(b.at(j)) != 0x1b && uchar(b.at(j)) != 0x1d && uchar(b.at(j)) != 0x1c && b.at(j) != '\n')
                ++j;
            take(j - i, QStringLiteral("text \"%1\"").arg(gb.decode(b.mid(i, j - i))));
        }
    }
    return out;
}

// Label commands are text lines; a bitmap's bits are shown in hex.
QString annotateLabel(const QByteArray &b) {
    QStringDecoder gb("GB18030");
    QString out;
    for (const QByteArray &line : b.split('\n')) {
        if (line.isEmpty())
            continue;
        if (line.startsWith("BITMAP")) {
            const qsizetype comma = line.indexOf(',', line.indexOf(',', line.indexOf(',', line.indexOf(',', line.indexOf(',') + 1) + 1) + 1) + 1);
            out += QString::fromLatin1(line.left(comma + 1)) + QStringLiteral("<bits ") + hexOf(line.mid(comma + 1).chopped(1)) + u'>' + u'\n';
        } else {
            out += gb.decode(line.chopped(1)) + u'\n';
        }
    }
    return out;
}

QByteArray fixtureReceiptBytes() {
    const Json config = printjob::receiptConfig(ReceiptConfigEntity{1, 2, 3, true, true}, true, 10.0);
    return encodeReceiptJob(config, maps(printjob::receiptCommandJob({fixtureBill()}))).bytes;
}

QByteArray fixtureLabelBytes() {
    auto fields = fixtureLabelFields();
    QImage logo(16, 8, QImage::Format_RGB32);
    logo.fill(Qt::white);
    for (int x = 0; x < 16; ++x)
        logo.setPixel(x, x / 2, qRgb(0, 0, 0));
    auto picture = labelField(QStringLiteral("image"), QStringLiteral("logo.png"), 30, 2, 2, 1);
    picture.imageBytes = Json(testenv::pngBytes(logo).toBase64().toStdString());
    const auto job = printjob::labelCommandJob(labelTemplate(), {{2, fields + QList{picture}}}, 203, true);
    return encodeLabelJob(printjob::labelConfig(labelTemplate()), maps(job.lines), QStringLiteral("TSS24.BF2")).bytes;
}

// A receipt of one noisy picture: many raster bytes.
QByteArray bigGraphicReceipt(int rows) {
    QImage image(576, rows, QImage::Format_RGB32);
    auto *rng = QRandomGenerator::global();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 576; ++x)
            image.setPixel(x, y, rng->bounded(2) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const auto lines = printjob::receiptGraphicJob({testenv::pngBytes(image)});
    return encodeReceiptJob(printjob::receiptConfig(std::nullopt, false, std::nullopt), maps(lines)).bytes;
}

// A loopback printer: keeps what it receives; closes the connection after `closeAfter` bytes.
struct LoopbackSink {
    QTcpServer server;
    QPointer<QTcpSocket> peer;
    QByteArray received;
    qsizetype closeAfter = -1;
    QTcpSocket client;

    LoopbackSink() {
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this] {
                received += peer->readAll();
                if (closeAfter >= 0 && received.size() >= closeAfter)
                    peer->abort();
            });
        });
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(client.waitForConnected(5000));
        QTRY_VERIFY(peer);
    }
};
} // namespace

class TstPrinterBytes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void receiptGolden() {
        const QByteArray bytes = fixtureReceiptBytes();
        QVERIFY(bytes.startsWith(QByteArrayLiteral("\x1b\x40\x1c\x26\x1d\x4c\x1e\x00\x1b\x64\x02")));
        QVERIFY(bytes.endsWith(QByteArrayLiteral("\x1b\x64\x03\x1b\x70\x00\x19\xfa\x1d\x56\x42\x00")));
        QVERIFY(matchesGolden(QStringLiteral("receipt_fixture.bin"), bytes));
        QVERIFY(matchesGolden(QStringLiteral("receipt_fixture.hex.txt"), annotateReceipt(bytes).toUtf8()));
    }

    void labelGolden() {
        const QByteArray bytes = fixtureLabelBytes();
        QVERIFY(bytes.startsWith("SIZE 40 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 1\r\nREFERENCE 0,0\r\nCLS\r\n"));
        QVERIFY(bytes.endsWith("PRINT 1,2\r\n"));
        QVERIFY(matchesGolden(QStringLiteral("label_fixture.bin"), bytes));
        QVERIFY(matchesGolden(QStringLiteral("label_fixture.hex.txt"), annotateLabel(bytes).toUtf8()));
    }

    // Text that would otherwise read as commands: quotes and line ends in a label, control
    // characters in a receipt.
    void hostileText() {
        PrintLineData t;
        t.type = QStringLiteral("text");
        t.content = QStringLiteral("A\"B\r\nPRINT 1,99");
        PrintLineData copy;
        copy.type = QStringLiteral("copy");
        copy.size = 1;
        const auto label = encodeLabelJob(Json{{"width", 40}, {"height", 30}, {"gap", 2}}, {t.toJson(), copy.toJson()},
                                          QStringLiteral("TSS24.BF2"));
        QVERIFY(label.bytes.contains("TEXT 0,0,\"TSS24.BF2\",0,1,1,\"A\\[\"]B  PRINT 1,99\"\r\n"));
        QCOMPARE(label.bytes.count("\r\nPRINT 1,"), 1); // the text stays inside its quotes
        t.content = QStringLiteral("x\x1d\x56\x42y");
        t.linefeed = 1;
        const auto receipt = encodeReceiptJob(Json::object(), {t.toJson()});
        QVERIFY(!receipt.bytes.contains("\x1d\x56"));
    }

    void badContentFails() {
        PrintLineData bars;
        bars.type = QStringLiteral("barcode");
        bars.barcodeType = QStringLiteral("EAN13");
        bars.content = QStringLiteral("123");
        QVERIFY(!encodeLabelJob(Json::object(), {bars.toJson()}, QStringLiteral("F")).ok());
        PrintLineData image;
        image.type = QStringLiteral("image");
        image.content = QStringLiteral("bm90IGEgcGljdHVyZQ==");
        QVERIFY(!encodeReceiptJob(Json::object(), {image.toJson()}).ok());
    }

    void rasterBands() {
        QImage image(10, 300, QImage::Format_RGB32);
        image.fill(Qt::black);
        PrintLineData line;
        line.type = QStringLiteral("image");
        line.align = 1;
        line.content = QString::fromLatin1(testenv::pngBytes(image).toBase64());
        const QByteArray b = encodeReceiptJob(Json::object(), {line.toJson()}).bytes;
        // 10 dots make 2 bytes a row; bands of 128, 128 and 44 rows, centred.
        QCOMPARE(b.count(QByteArray("\x1d\x76\x30\x00\x02\x00", 6)), 3);
        QVERIFY(b.contains(QByteArray("\x1d\x76\x30\x00\x02\x00\x2c\x00", 8)));
        QVERIFY(b.contains(QByteArray("\x1b\x61\x01\x1d\x76\x30", 6)));
        QVERIFY(b.contains(QByteArray("\xff\xc0", 2)));
    }

    void loopbackReceivesExactly() {
        LoopbackSink sink;
        PrinterByteWriter writer;
        const QByteArray receipt = fixtureReceiptBytes();
        const QByteArray label = fixtureLabelBytes();
        // Two jobs at once: the second waits for the first.
        auto first = writer.write(&sink.client, receipt);
        auto second = writer.write(&sink.client, label);
        const PrintOutcome a = testenv::wait(std::move(first));
        const PrintOutcome b = testenv::wait(std::move(second));
        QVERIFY2(a.ok, qPrintable(a.error));
        QVERIFY2(b.ok, qPrintable(b.error));
        QTRY_COMPARE(sink.received.size(), receipt.size() + label.size());
        QCOMPARE(sink.received, receipt + label);
    }

    void droppedPartWay() {
        LoopbackSink sink;
        sink.closeAfter = 1024;
        PrinterByteWriter writer;
        writer.timeoutMs = 5000;
        const QByteArray bytes = bigGraphicReceipt(8000);
        const PrintOutcome outcome = testenv::wait(writer.write(&sink.client, bytes));
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.error.contains(QStringLiteral("打印未完成")), qPrintable(outcome.error));
        QVERIFY2(outcome.error.contains(QStringLiteral("/ %1 字节").arg(bytes.size())), qPrintable(outcome.error));
    }

    void notConnectedFailsAtOnce() {
        PrinterByteWriter writer;
        QTcpSocket idle;
        const PrintOutcome a = testenv::wait(writer.write(&idle, "\x1b\x40"));
        QVERIFY(!a.ok);
        QVERIFY(a.error.contains(QStringLiteral("未连接")));
        QtBluetoothPrinterService bluetooth;
        const PrintOutcome b = testenv::wait(bluetooth.printReceipt(Json::object(), {}));
        QVERIFY(!b.ok);
        QVERIFY(b.error.contains(QStringLiteral("未连接")));
    }
};

QTEST_GUILESS_MAIN(TstPrinterBytes)

#include "tst_printer_bytes.moc"

} // namespace tst_printer_bytes
