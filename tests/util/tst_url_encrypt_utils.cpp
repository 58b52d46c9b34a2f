// Share links: the order of the identifier parts, the session's ids and the scrambling.
#include "model/core_wiring.h"
#include "network/session_hooks.h"
#include "util/server_area.h"
#include "util/url_encrypt_utils.h"

#include <QtTest>

namespace tst_url_encrypt_utils {

namespace {
// The inverse of the scrambling, written from the rule: Base64 → UTF-8 → XOR with the key.
QString unscramble(const QString &b64) {
    const QString key = QStringLiteral("kXmQpLrTsVnW");
    const QString s = QString::fromUtf8(QByteArray::fromBase64(b64.toLatin1()));
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i)
        out.append(QChar(char16_t(s.at(i).unicode() ^ key.at(i % key.size()).unicode())));
    return out;
}
} // namespace

class TstUrlEncryptUtils : public QObject {
    Q_OBJECT
    SessionHooks m_saved;

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_saved = sessionHooks();
        sessionHooks().firmId = [] { return std::optional<qint64>(1001); };
        sessionHooks().ownerId = [] { return std::optional<qint64>(2001); };
    }
    void cleanupTestCase() { sessionHooks() = m_saved; }

    void encrypt() {
        const QString text = QStringLiteral("firmId=1001&ownerId=2001&billId=55&tpId=7");
        const QString once = UrlEncryptUtil::encrypt(text);
        QCOMPARE(once, QStringLiteral("DTEfPDkoT2VDZl9xBC8DNAIFFmlBZl5mTToEPRwFFmlGY0gjGxEJbEc="));
        QCOMPARE(UrlEncryptUtil::encrypt(text), once);
        QCOMPARE(unscramble(once), text);
    }

    void links_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("parts");
        QTest::newRow("bill: order fixed") << "bill" << "firmId=1001&ownerId=2001&billId=55&tpId=7";
        QTest::newRow("shop without arguments") << "shop" << "firmId=1001&ownerId=2001";
        QTest::newRow("given owner replaces the user's") << "owner" << "firmId=1001&ownerId=9";
        QTest::newRow("goods with scene") << "goods" << "firmId=1001&ownerId=2001&goodsId=3&sceneId=4";
        QTest::newRow("statement") << "statement" << "firmId=1001&ownerId=2001&statementId=12";
    }
    void links() {
        QFETCH(QString, which);
        QFETCH(QString, parts);
        ShareUrlArgs a;
        if (which == QLatin1String("bill")) {
            a.tpId = 7; // named before the bill: the order stays fixed
            a.billId = 55;
        } else if (which == QLatin1String("owner")) {
            a.ownerId = 9;
        } else if (which == QLatin1String("goods")) {
            a.sceneId = 4;
            a.goodsId = 3;
        } else if (which == QLatin1String("statement")) {
            a.statementId = 12;
        }
        const QString url = UrlEncryptUtil::generateShareUrl(a);
        const QString prefix = ServerArea::currArea().mallUrl + QStringLiteral("?data=");
        QVERIFY(url.startsWith(prefix));
        QVERIFY(prefix.contains(QLatin1String("mall/?data=")));
        // Base64 stands in the link as it is ("+", "/", "=" not percent-encoded).
        const QString data = url.mid(prefix.size());
        QVERIFY(!data.contains(QLatin1Char('%')));
        QCOMPARE(unscramble(data), parts);
    }

    void noSession() {
        sessionHooks().firmId = [] { return std::optional<qint64>(); };
        sessionHooks().ownerId = [] { return std::optional<qint64>(); };
        const QString url = UrlEncryptUtil::generateShareUrl();
        QVERIFY(url.endsWith(QLatin1String("?data=")));
        initTestCase();
    }
};

QTEST_GUILESS_MAIN(TstUrlEncryptUtils)

#include "tst_url_encrypt_utils.moc"

} // namespace tst_url_encrypt_utils
