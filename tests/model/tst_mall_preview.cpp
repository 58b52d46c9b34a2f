// labels: unit
// The shop page previews' rules: grid cells and name sizes, the promotion's state at a given
// moment, coupon tickets, picture suffixes and the elements that take no room.
#include "model/mall/mall_preview_rules.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_mall_preview {

class TstMallPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        firmFormat().decimalTotal = 2;
        firmFormat().currency = QStringLiteral("¥");
    }

    void cells_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("suffix");
        const QString small = QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
        const QString large = QStringLiteral("?imageMogr2/crop/1000x1000/gravity/center/format/webp");
        QTest::newRow("one") << 1 << 430.0 << 15.0 << large;
        QTest::newRow("two") << 2 << 210.0 << 13.6 << large;
        QTest::newRow("three") << 3 << 136.66666666666666 << 11.0 << small;
        QTest::newRow("none counts one") << 0 << 430.0 << 11.0 << large;
    }
    // c cells of a 430 width with 10 between them fill it exactly.
    void cells() {
        QFETCH(int, columns);
        QFETCH(double, width);
        QFETCH(double, size);
        QFETCH(QString, suffix);
        const double w = MallPreviewRules::cellWidth(430, columns);
        QVERIFY2(qFuzzyCompare(w, width), qPrintable(QString::number(w)));
        QCOMPARE(w * qMax(1, columns) + MallPreviewRules::kGap * (qMax(1, columns) - 1), 430.0);
        QCOMPARE(MallPreviewRules::nameSize(columns), size);
        QCOMPARE(MallPreviewRules::goodsImageSuffix(w), suffix);
    }
    void suffixBoundary() {
        QVERIFY(MallPreviewRules::goodsImageSuffix(200).contains(QLatin1String("200x200")));
        QVERIFY(MallPreviewRules::goodsImageSuffix(201).contains(QLatin1String("1000x1000")));
    }

    void promoteState_data() {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("nowOffsetMs"); // from the end moment 2026-03-20 18:00:00
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("seconds");
        const QString b = QStringLiteral("2026-03-10");
        const QString e = QStringLiteral("2026-03-20 00:00:00");
        const qint64 day = 86400000;
        QTest::newRow("stopped before start") << b << e << 0 << -20 * day << "已停用" << qint64(0);
        QTest::newRow("no start date") << " " << e << 1 << qint64(0) << "" << qint64(0);
        QTest::newRow("future start") << b << e << 1 << -10 * day - 36000000 - 1500 << "距开始" << qint64(1);
        QTest::newRow("running") << b << e << 1 << -day << "距结束" << qint64(86400);
        QTest::newRow("end half a second away") << b << e << 1 << qint64(-500) << "距结束" << qint64(0);
        QTest::newRow("end half a second past") << b << e << 1 << qint64(500) << "距结束" << qint64(0);
        QTest::newRow("end one second past") << b << e << 1 << qint64(1000) << "已结束" << qint64(0);
        QTest::newRow("unreadable") << b << "soon" << 1 << qint64(0) << "" << qint64(0);
    }
    // Daily window 08:00:00–18:00:00; the date part of each date carries the daily time.
    void promoteState() {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(int, status);
        QFETCH(qint64, nowOffsetMs);
        QFETCH(QString, label);
        QFETCH(qint64, seconds);
        const QDateTime endMoment(QDate(2026, 3, 20), QTime(18, 0, 0));
        const auto s = MallPreviewRules::promoteState(begin, end, status, QStringLiteral("08:00:00"),
                                                      QStringLiteral("18:00:00"), endMoment.addMSecs(nowOffsetMs));
        QCOMPARE(s.label, label);
        QCOMPARE(s.seconds, seconds);
    }
    void countdown() {
        QCOMPARE(MallPreviewRules::countdownText(QStringLiteral("距结束"), 2 * 86400 + 3 * 3600 + 4 * 60 + 5),
                 QStringLiteral("距结束 ┋02┋ 天 ┋03┋ 时 ┋04┋ 分 ┋05┋ 秒"));
        QCOMPARE(MallPreviewRules::countdownText(QStringLiteral("距开始"), -3),
                 QStringLiteral("距开始 ┋00┋ 天 ┋00┋ 时 ┋00┋ 分 ┋00┋ 秒"));
    }

    void ticket_data() {
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("side");
        QTest::newRow("red") << qint64(5) << 1 << "mall/coupon_red_small" << "white" << "剩\n2\n张";
        QTest::newRow("green") << qint64(5) << 2 << "mall/coupon_green_small" << "green" << "剩\n2\n张";
        QTest::newRow("golden") << qint64(5) << 3 << "mall/coupon_golden_small" << "orange" << "剩\n2\n张";
        QTest::newRow("other style") << qint64(5) << 9 << "mall/coupon_grey_small" << "white" << "剩\n2\n张";
        QTest::newRow("none left") << qint64(0) << 2 << "mall/coupon_grey_small" << "white" << "已\n领\n完";
        QTest::newRow("overdrawn") << qint64(-1) << 1 << "mall/coupon_grey_small" << "white" << "剩\n2\n张";
    }
    void ticket() {
        QFETCH(qint64, stock);
        QFETCH(int, style);
        QFETCH(QString, image);
        QFETCH(QString, color);
        QFETCH(QString, side);
        MallCouponData c;
        c.stock = stock;
        c.reach = 100.256;
        c.reduce = 10;
        c.tpLimit = 2;
        const auto t = MallPreviewRules::couponTicket(c, style);
        QCOMPARE(t.image, image);
        QCOMPARE(t.textColor, color);
        QCOMPARE(t.side, side);
        QCOMPARE(t.reach, QStringLiteral("满100.26可用"));
        QCOMPARE(t.reduce, QStringLiteral("¥10"));
    }
    void ticketWithoutLimit() {
        MallCouponData c;
        c.stock = 3;
        QCOMPARE(MallPreviewRules::couponTicket(c, 1).side, QStringLiteral("剩\n0\n张"));
    }

    void albumStyle1_data() {
        QTest::addColumn<int>("goods");
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("column");
        QTest::addColumn<bool>("third");
        QTest::newRow("none") << 0 << false << false << false;
        QTest::newRow("one") << 1 << true << false << false;
        QTest::newRow("two") << 2 << true << true << false;
        QTest::newRow("three") << 3 << true << true << true;
    }
    void albumStyle1() {
        QFETCH(int, goods);
        QFETCH(bool, large);
        QFETCH(bool, column);
        QFETCH(bool, third);
        const auto a = MallPreviewRules::albumStyle1(goods);
        QCOMPARE(a.large, large);
        QCOMPARE(a.column, column);
        QCOMPARE(a.third, third);
    }

    void noRoom() {
        QVERIFY(!MallPreviewRules::swiperTakesRoom(0));
        QVERIFY(!MallPreviewRules::buttonTakesRoom(0));
        QVERIFY(!MallPreviewRules::couponListTakesRoom(std::nullopt));
        QVERIFY(!MallPreviewRules::couponListTakesRoom(QList<MallCouponData>()));
        QVERIFY(MallPreviewRules::couponListTakesRoom(QList<MallCouponData>{MallCouponData()}));
        QVERIFY(!MallPreviewRules::albumTakesRoom(qint64(4), 3));
        QVERIFY(MallPreviewRules::albumTakesRoom(std::nullopt, 3)); // the placeholder of a new one
        QVERIFY(MallPreviewRules::albumTakesRoom(qint64(4), 2));
        QVERIFY(!MallPreviewRules::swiperTurns(1));
        QVERIFY(MallPreviewRules::swiperTurns(2));
        QCOMPARE(MallPreviewRules::swiperHeight(400, 0.5), 200.0);
    }
};

QTEST_GUILESS_MAIN(TstMallPreview)

#include "tst_mall_preview.moc"

} // namespace tst_mall_preview
