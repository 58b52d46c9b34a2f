// The statement picture's layout without drawing: the stored column flags and widths, the
// picture width and the 400 rule, the cell texts of bills, goods lines and totals, the note
// rows, and the pixel budget of a capture.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/print/statement_picture.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/sp_util.h"

#include <QtTest>
#include <cmath>

namespace tst_statement_picture {

namespace {
StatementDetailDataBillList pictureBill(qint64 type, double total, double cash, double write = 0, qint64 settle = 0) {
    StatementDetailDataBillList b;
    b.id = 1;
    b.typeId = billTypeOf(type);
    b.code = QStringLiteral("XS0001");
    b.date = QStringLiteral("2026-03-05");
    b.accountTime = QStringLiteral("2026-03-04 09:15:00");
    b.finalTotal = total;
    b.cashMoney = cash;
    b.writeMoney = write;
    b.billSettle = settle;
    b.qty = 3;
    b.price = 12.125;
    b.comment = QStringLiteral("备");
    b.summary = QStringLiteral("摘");
    return b;
}
StatementPictureData pictureData(int bills, int lines = 0) {
    StatementPictureData d;
    d.tpName = QStringLiteral("张三");
    d.timeScope = QStringLiteral("全部时间");
    d.moneyTitle = QStringLiteral("收款");
    d.totalTitle = QStringLiteral("销售");
    for (int i = 0; i < bills; ++i) {
        auto b = pictureBill(1, 100, 40);
        for (int l = 0; l < lines; ++l)
            b.detail.append(StatementDetailDataBillListDetail{});
        d.rows << b;
    }
    return d;
}
} // namespace

class TstStatementPicture : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
    }
    void init() {
        Firm::reset();
        BillConfigData sale;
        sale.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(1, sale);
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 1;
        firmFormat().decimalPrice = 2;
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        for (const QString &k : {StatementPicture::kFlagsKey, StatementPicture::kWidthKey, StatementPicture::kOtherKey})
            SpUtil::remove(k);
    }

    void flags_data() {
        QTest::addColumn<QString>("stored"); // "-" for none
        QTest::addColumn<QString>("flags");
        QTest::newRow("nothing stored") << "-" << "111110111000";
        QTest::newRow("eleven, as before the spec column") << "11110111000" << "111110111000";
        QTest::newRow("twelve are used as they are") << "101010101010" << "101010101010";
        QTest::newRow("four") << "0000" << "00010";
        QTest::newRow("too short to widen") << "10" << "111110111000";
    }
    void flags() {
        QFETCH(QString, stored);
        QFETCH(QString, flags);
        QCOMPARE(StatementPicture::widenFlags(stored == QLatin1String("-") ? std::nullopt : std::optional(stored)), flags);
    }

    // Default columns outside simple mode: 528 wide (20 + 500 + 8); flags and widths read
    // where stored, an unreadable or empty width is 0 and the column still counts 1.
    void storedColumns() {
        auto columns = StatementPicture::loadColumns(false, QStringLiteral("收款"));
        QCOMPARE(columns.size(), 12);
        QStringList shown;
        for (const auto &c : columns)
            if (c.show)
                shown << c.title;
        QCOMPARE(shown, (QStringList{"日期", "类型", "单据编号", "下单时间", "数量", "金额", "收款", "欠款"}));
        QCOMPARE(StatementPicture(pictureData(0), columns, {}).width(), 528.0);
        SpUtil::putString(StatementPicture::kFlagsKey, QStringLiteral("11110111000"));
        SpUtil::putString(StatementPicture::kWidthKey, QStringLiteral("50,x,,70"));
        columns = StatementPicture::loadColumns(false, QStringLiteral("收款"));
        QCOMPARE(columns[0].width, 50.0);
        QCOMPARE(columns[1].width, 0.0);
        QCOMPARE(columns[2].width, 0.0);
        QCOMPARE(columns[3].width, 70.0);
        QCOMPARE(columns[4].width, 55.0);
        QCOMPARE(StatementPicture(pictureData(0), columns, {}).width(), 20.0 + 51 + 1 + 1 + 71 + 56 + 61 + 61 + 61);
        // Simple mode: column 7 is "核销", 80 wide; hidden in the table's defaults, but the flags
        // (stored or default) decide, and the default flags show it.
        QVERIFY(!StatementPicture::defaultColumns(true, QString())[7].show);
        SpUtil::remove(StatementPicture::kFlagsKey);
        const auto simple = StatementPicture::loadColumns(true, QStringLiteral("收款"));
        QCOMPARE(simple[7].title, QStringLiteral("核销"));
        QVERIFY(simple[7].show);
        QCOMPARE(simple[7].width, 80.0);
    }

    // Widths are stored in the C form and read back in it under every currency style ("75.5"
    // is never 755 where "." groups thousands).
    void saveWritesWhatItReads_data() {
        QTest::addColumn<int>("style");
        for (int style : {0, 3, 4})
            QTest::addRow("style %d", style) << style;
    }
    void saveWritesWhatItReads() {
        QFETCH(int, style);
        firmFormat().currencyStyle = style;
        Currency::init();
        auto columns = StatementPicture::loadColumns(false, QString());
        columns[5].show = true;
        columns[9].width = 75.5;
        StatementPicture::save(columns, {true, 1});
        QCOMPARE(SpUtil::getString(StatementPicture::kFlagsKey), QStringLiteral("111111111000"));
        QCOMPARE(SpUtil::getString(StatementPicture::kWidthKey),
                 QStringLiteral("45,60,100,60,55,55,60,60,60,75.5,80,80"));
        const auto other = StatementPicture::loadOther();
        QVERIFY(other.showFirm);
        QCOMPARE(other.align, 1);
        QCOMPARE(StatementPicture::loadColumns(false, QString())[9].width, 75.5);
        SpUtil::putString(StatementPicture::kWidthKey, QStringLiteral("1.5,60"));
        QCOMPARE(StatementPicture::loadColumns(false, QString())[0].width, 1.5);
        firmFormat().currencyStyle = 0;
        Currency::init();
    }

    // The two period figures need a picture wider than 400.
    void periodFiguresFrom401() {
        QList<StatementColumn> columns(12, StatementColumn{QString(), false, 0});
        columns[0] = {QStringLiteral("a"), true, 379}; // 20 + 380
        StatementPicture narrow(pictureData(0), columns, {});
        QCOMPARE(narrow.width(), 400.0);
        QVERIFY(!narrow.showsPeriodFigures());
        columns[0].width = 380;
        QVERIFY(StatementPicture(pictureData(0), columns, {}).showsPeriodFigures());
    }

    void billCells_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("write");
        QTest::addColumn<qint64>("settle");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("state");
        QTest::newRow("debt shown with its sign") << qint64(1) << 75.0 << 0.0 << qint64(1) << false << "75" << "+25"
                                                  << "部分结清";
        QTest::newRow("credit") << qint64(1) << 105.0 << 0.0 << qint64(2) << false << "105" << "-5" << "已结清";
        QTest::newRow("settled, no sign on 0") << qint64(1) << 100.0 << 0.0 << qint64(2) << false << "100" << "0"
                                               << "已结清";
        QTest::newRow("receipt has no state") << qint64(14) << 100.0 << 0.0 << qint64(2) << false << "100" << "0" << "";
        QTest::newRow("simple mode: write-offs") << qint64(1) << 50.0 << 30.0 << qint64(1) << true << "30" << "+20"
                                                 << "部分结清";
    }
    void billCells() {
        QFETCH(qint64, type);
        QFETCH(double, cash);
        QFETCH(double, write);
        QFETCH(qint64, settle);
        QFETCH(bool, simple);
        QFETCH(QString, money);
        QFETCH(QString, debt);
        QFETCH(QString, state);
        const QStringList cells = StatementPicture::billCells(pictureBill(type, 100, cash, write, settle), simple);
        QCOMPARE(cells.size(), 12);
        QCOMPARE(cells[0], QStringLiteral("03-05"));
        QCOMPARE(cells[1], type == 1 ? QStringLiteral("销售单") : QString());
        QCOMPARE(cells[3], QStringLiteral("03-04"));
        QCOMPARE(cells[4], QStringLiteral("3"));
        QCOMPARE(cells[5], QStringLiteral("12.13"));
        QCOMPARE(cells[7], money);
        QCOMPARE(cells[8], debt);
        QCOMPARE(cells[9], state);
        QCOMPARE(cells[10], QStringLiteral("备"));
        QCOMPARE(cells[11], QStringLiteral("摘"));
    }

    void lineAndTotalCells() {
        StatementDetailDataBillListDetail l;
        l.code = QStringLiteral("HH1");
        l.name = QStringLiteral("衬衫");
        l.specName = QStringLiteral("红/L");
        l.unitName = QStringLiteral("件");
        l.qty = 2.25;
        l.price = 10;
        l.total = 22.5;
        QCOMPARE(StatementPicture::lineCells(l),
                 (QStringList{"", "HH1", "衬衫", "红/L", "2.3件", "10", "22.5", "", "", "", "", ""}));
        auto d = pictureData(1);
        d.figures.currTotal = 300;
        d.figures.currMoney = 120;
        d.figures.currWrite = 60;
        d.figures.writeMoney = 45; // of the drawn bills only
        QCOMPARE(StatementPicture::totalCells(d),
                 (QStringList{"合计", "", "", "", "", "", "300", "120", "180", "", "", ""}));
        // Simple mode: the period's write-offs, of the same kind as its sales and debt.
        d.simpleMode = true;
        QCOMPARE(StatementPicture::totalCells(d)[7], QStringLiteral("60"));
    }

    // 100 bills carry the note row (27 more); 99 do not. Each bill and goods line is a row.
    void noteRowsAndHeight() {
        const auto columns = StatementPicture::defaultColumns(false, QString());
        StatementPicture hundred(pictureData(100), columns, {});
        StatementPicture ninetyNine(pictureData(99), columns, {});
        QVERIFY(hundred.showsBillNote());
        QVERIFY(!ninetyNine.showsBillNote());
        QCOMPARE(hundred.height() - ninetyNine.height(), 26.0 + 27.0);
        StatementPicture withLines(pictureData(1, 120), columns, {});
        QCOMPARE(withLines.height() - StatementPicture(pictureData(1), columns, {}).height(), 120 * 26.0);
        StatementPicture firm(pictureData(1), columns, {true, 1});
        QVERIFY(firm.height() > StatementPicture(pictureData(1), columns, {}).height());
    }

    // Ratio 6 while the image fits 16,384 px on its long side and 4096² in all, less beyond
    // (below 1 for a long statement, which is still drawn), none past a hundredth.
    void pixelBudget() {
        const auto columns = StatementPicture::defaultColumns(false, QString());
        QCOMPARE(StatementPicture(pictureData(10), columns, {}).captureRatio(), std::optional<double>(6));
        StatementPicture tall(pictureData(10, 18), columns, {});
        const auto ratio = tall.captureRatio();
        QVERIFY(ratio && *ratio < 6 && *ratio >= 1);
        QVERIFY(tall.height() * *ratio <= 16384);
        // A short statement keeps 6 pixels per unit.
        const StatementPicture ten(pictureData(10), columns, {});
        QCOMPARE(*ten.captureRatio(), 6.0);
        // 100 bills without lines: within 4096² pixels as well as 16,384 on the long side.
        const StatementPicture hundred(pictureData(100), columns, {});
        const auto r100 = hundred.captureRatio();
        QVERIFY(r100 && *r100 >= 1);
        const qint64 w = qint64(std::ceil(hundred.width() * *r100)), h = qint64(std::ceil(hundred.height() * *r100));
        QVERIFY2(w * h <= 16777216, qPrintable(QStringLiteral("%1 x %2").arg(w).arg(h)));
        QVERIFY(std::max(w, h) <= 16384);
        // 12,100 rows: drawn at less than a pixel a unit, within both bounds.
        StatementPicture huge(pictureData(100, 120), columns, {});
        const auto rHuge = huge.captureRatio();
        QVERIFY(rHuge && *rHuge < 1 && *rHuge > 0);
        const qint64 hw = qint64(std::ceil(huge.width() * *rHuge)), hh = qint64(std::ceil(huge.height() * *rHuge));
        QVERIFY(hw * hh <= 16777216 && std::max(hw, hh) <= 16384);
        // Past a hundredth of a pixel a unit nothing is drawn, and the reason is told.
        StatementPicture endless(pictureData(1, 70000), columns, {});
        QCOMPARE(endless.captureRatio(), std::nullopt);
        QString error;
        QVERIFY(!endless.render(&error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstStatementPicture)

#include "tst_statement_picture.moc"

} // namespace tst_statement_picture
