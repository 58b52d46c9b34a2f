// labels: gui
#include "widget_test_main.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/common_widget/size_text.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QtTest>

namespace tst_value_text {

class TstValueText : public QObject {
    Q_OBJECT

    static void firm(int position, int decimals = 2, bool padding = true) {
        firmFormat().decimalTotal = decimals;
        firmFormat().decimalPrice = decimals;
        firmFormat().decimalQty = 1;
        firmFormat().zeroPadding = padding;
        firmFormat().currency = QStringLiteral("¥");
        firmFormat().currencyPosition = position;
        Currency::init();
    }

private Q_SLOTS:
    void total_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<bool>("emptyZero");
        QTest::addColumn<QString>("shown");
        const QVariant none;
        QTest::newRow("symbol before") << 0 << QVariant(12.5) << false << false << false << "合计¥12.50";
        QTest::newRow("symbol after") << 1 << QVariant(12.5) << false << false << false << "合计12.50¥";
        QTest::newRow("no symbol for position 2") << 2 << QVariant(12.5) << false << false << false << "合计12.50";
        QTest::newRow("sign") << 0 << QVariant(3.0) << true << false << false << "合计+¥3.00";
        QTest::newRow("no sign below zero") << 0 << QVariant(-3.0) << true << false << false << "合计¥-3.00";
        QTest::newRow("masked with sign") << 0 << QVariant(3.0) << true << true << false << "合计+¥***";
        QTest::newRow("null") << 0 << none << false << false << false << "合计¥0";
        QTest::newRow("zero") << 0 << QVariant(0.0) << false << false << false << "合计¥0.00";
        QTest::newRow("null, empty when zero") << 0 << none << false << false << true << "¥0";
        QTest::newRow("zero, empty when zero") << 1 << QVariant(0.0) << false << false << true << "0¥";
    }
    void total() {
        QFETCH(int, position);
        QFETCH(QVariant, amount);
        QFETCH(bool, sign);
        QFETCH(bool, masked);
        QFETCH(bool, emptyZero);
        QFETCH(QString, shown);
        firm(position);
        TotalTextParams p;
        p.label = QStringLiteral("合计");
        if (amount.isValid())
            p.amount = amount.toDouble();
        p.showSign = sign;
        p.masked = masked;
        p.emptyWhenZero = emptyZero;
        TotalText t(p);
        QCOMPARE(t.shownText(), shown);
    }

    void currencySizeFollowsTheAmount() {
        firm(0);
        TotalTextParams p;
        p.amount = 1;
        p.amountStyle = textStyle(20);
        TotalText normal(p);
        p.smallCurrency = true;
        TotalText small(p);
        QCOMPARE(normal.currencyLabel()->font().pointSizeF(), textStyle(18).font().pointSizeF());
        QCOMPARE(small.currencyLabel()->font().pointSizeF(), textStyle(14).font().pointSizeF());
    }

    void price_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("price") << 0 << QVariant(8.0) << false << "单价¥8.00";
        QTest::newRow("missing price keeps the symbol") << 0 << QVariant() << false << "单价¥";
        QTest::newRow("after") << 1 << QVariant(8.0) << false << "单价8.00¥";
        QTest::newRow("masked") << 0 << QVariant(8.0) << true << "单价¥***";
    }
    void price() {
        QFETCH(int, position);
        QFETCH(QVariant, price);
        QFETCH(bool, masked);
        QFETCH(QString, shown);
        firm(position);
        PriceTextParams p;
        p.label = QStringLiteral("单价");
        if (price.isValid())
            p.price = price.toDouble();
        p.masked = masked;
        PriceText t(p);
        QCOMPARE(t.shownText(), shown);
    }

    void qty_data() {
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QString>("shown");
        QTest::newRow("qty") << QVariant(2.0) << false << "x 2.0";
        QTest::newRow("sign") << QVariant(2.0) << true << "x +2.0";
        QTest::newRow("zero has no sign") << QVariant(0.0) << true << "x 0.0";
        QTest::newRow("missing") << QVariant() << false << "x 0";
    }
    void qty() {
        QFETCH(QVariant, qty);
        QFETCH(bool, sign);
        QFETCH(QString, shown);
        firm(0);
        QtyTextParams p;
        p.label = QStringLiteral("x ");
        if (qty.isValid())
            p.qty = qty.toDouble();
        p.showSign = sign;
        p.qtyStyle = textStyle(14, QColor(Qt::red));
        QtyText t(p);
        QCOMPARE(t.shownText(), shown);
    }

    void sizeTextShrinksOnlyWhenNeeded() {
        SizeText fits(QStringLiteral("金额"), textStyle(16), Qt::AlignLeft, 1);
        fits.resize(fits.sizeHint());
        QCOMPARE(fits.shownFontSize(), 16.0);
        SizeText tight(QStringLiteral("一二三四五六七八九十"), textStyle(16), Qt::AlignLeft, 1);
        tight.resize(tight.sizeHint().width() * 3 / 4, tight.sizeHint().height());
        QVERIFY(tight.shownFontSize() < 16 && tight.shownFontSize() >= 9);
        QCOMPARE(std::fmod(tight.shownFontSize(), 1.0), 0.0);
        tight.resize(10, tight.height());
        QCOMPARE(tight.shownFontSize(), 9.0); // never below 9
    }

    void amountIsReadableInBothThemes_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void amountIsReadableInBothThemes() {
        QFETCH(bool, dark);
        widgettest::Frame frame;
        widgettest::setDark(dark);
        firm(0);
        TotalTextParams p;
        p.label = QStringLiteral("应收金额");
        p.amount = 1234.5;
        p.amountStyle = TST::primaryBold();
        auto *t = new TotalText(p, frame.app.get());
        t->resize(t->sizeHint());
        t->show();
        auto *label = t->findChild<QLabel *>(QStringLiteral("label"));
        auto *amount = t->findChild<QLabel *>(QStringLiteral("amount"));
        QVERIFY(label->width() >= label->sizeHint().width()); // the CJK label is not clipped
        QCOMPARE(amount->palette().color(QPalette::WindowText), RGB::primary);
        QVERIFY(widgettest::countColor(t->grab().toImage(), RGB::primary, 30) > 5);
    }
};

ERP_WIDGET_TEST_MAIN(TstValueText)

#include "tst_value_text.moc"

} // namespace tst_value_text
