// The mail headers that do not need a server: the "Date" line in every zone.
#include "util/smtp_mail.h"

#include <QTimeZone>
#include <QtTest>

namespace tst_smtp_mail {

class TstSmtpMail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dateHeaderHasNumericOffset_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("China (CST)") << QByteArray("Asia/Shanghai") << QDate(2024, 3, 5)
                                     << QByteArray("Tue, 05 Mar 2024 09:07:03 +0800");
        QTest::newRow("summer time west") << QByteArray("America/New_York") << QDate(2024, 7, 1)
                                          << QByteArray("Mon, 01 Jul 2024 09:07:03 -0400");
        QTest::newRow("half hour") << QByteArray("Asia/Kolkata") << QDate(2024, 12, 31)
                                   << QByteArray("Tue, 31 Dec 2024 09:07:03 +0530");
        QTest::newRow("UTC") << QByteArray("UTC") << QDate(2024, 1, 1) << QByteArray("Mon, 01 Jan 2024 09:07:03 +0000");
    }
    void dateHeaderHasNumericOffset() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QByteArray, expected);
        const QTimeZone tz(zone);
        QVERIFY(tz.isValid());
        QCOMPARE(SmtpMail::dateHeaderText(QDateTime(date, QTime(9, 7, 3), tz)), expected);
    }
};

QTEST_GUILESS_MAIN(TstSmtpMail)

#include "tst_smtp_mail.moc"

} // namespace tst_smtp_mail
