// The local receipt print settings: defaults, slider values in and out of range, saving.
#include "model/print/receipt_print_settings.h"
#include "test_env.h"
#include "util/sp_util.h"

#include <QtTest>

namespace tst_receipt_print_settings {

class TstReceiptPrintSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;

private Q_SLOTS:
    void init() { m_prefs = std::make_unique<testenv::PrefsFixture>(); }
    void cleanup() { m_prefs.reset(); }

    void defaultsAndSave() {
        ReceiptPrintSettings s = ReceiptPrintSettings::load();
        QCOMPARE(s.printMode, 0);
        QCOMPARE(s.pixelRatio, 10);
        QCOMPARE(s.threshold, 128);
        // A working copy stores nothing until saved.
        s.printMode = 1;
        QVERIFY(s.setPixelRatio(12.7));
        QVERIFY(!SpUtil::getInt(QStringLiteral("receiptPrintPixelRatio")));
        s.save();
        const ReceiptPrintSettings back = ReceiptPrintSettings::load();
        QCOMPARE(back.printMode, 1);
        QCOMPARE(back.pixelRatio, 12);
        QCOMPARE(back.threshold, 128);
    }

    void sliderValues_data() {
        QTest::addColumn<bool>("ratio");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("want"); // the value kept
        QTest::newRow("ratio 12.7") << true << 12.7 << 12;
        QTest::newRow("ratio 25 ignored") << true << 25.0 << 10;
        QTest::newRow("ratio 0 ignored") << true << 0.0 << 10;
        QTest::newRow("ratio 20") << true << 20.0 << 20;
        QTest::newRow("density 52") << false << 52.0 << 52;
        QTest::newRow("density 251 ignored") << false << 251.0 << 128;
        QTest::newRow("density nan ignored") << false << qQNaN() << 128;
    }
    void sliderValues() {
        QFETCH(bool, ratio);
        QFETCH(double, value);
        QFETCH(int, want);
        ReceiptPrintSettings s;
        if (ratio) {
            s.setPixelRatio(value);
            QCOMPARE(s.pixelRatio, want);
        } else {
            s.setThreshold(value);
            QCOMPARE(s.threshold, want);
        }
    }
};

QTEST_GUILESS_MAIN(TstReceiptPrintSettings)

#include "tst_receipt_print_settings.moc"

} // namespace tst_receipt_print_settings
