#include "widget_test_main.h"
#include "ui/util/icon_provider.h"

#include <QImage>
#include <QRawFont>
#include <QSet>
#include <QtTest>

namespace tst_icon_provider {

namespace {
// Pixels that are not fully transparent.
int ink(const QPixmap &pm) {
    const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}
} // namespace

class TstIconProvider : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableIsOrderedAndDrawable() {
        QVERIFY(IconProvider::fontAvailable());
        const QRawFont raw = QRawFont::fromFont(IconProvider::font(24));
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), QStringLiteral("Material Icons"));
        char32_t previous = 0;
        for (const IconEntry &e : IconProvider::table()) {
            const QByteArray where = QByteArray::number(uint(e.codePoint), 16) + " " + e.name;
            QVERIFY2(e.codePoint > previous, where.constData());
            QVERIFY2(e.codePoint >= 0xE000 && e.codePoint <= 0xF8FF, where.constData());
            QVERIFY2(raw.supportsCharacter(e.glyph), where.constData());
            previous = e.codePoint;
        }
    }

    // Code points that the shared controls and frame use.
    void knownIcons_data() {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<QString>("name");
        QTest::newRow("check") << 0xE61Au << "check";
        QTest::newRow("close") << 0xE7BAu << "close";
        QTest::newRow("search") << 0xE77Cu << "search";
        QTest::newRow("filter") << 0xE61Fu << "filter_alt";
        QTest::newRow("empty list") << 0xE67Cu << "inbox";
        QTest::newRow("page not found") << 0xE6D7u << "search_off";
        QTest::newRow("back to top") << 0xE6C0u << "vertical_align_top";
        QTest::newRow("pdf") << 59311u << "picture_as_pdf";
    }
    void knownIcons() {
        QFETCH(uint, codePoint);
        QFETCH(QString, name);
        const auto e = IconProvider::lookup(codePoint);
        QVERIFY(e);
        QCOMPARE(QString::fromLatin1(e->name), name);
        QCOMPARE(IconProvider::text(codePoint), QString::fromUcs4(&e->glyph, 1));
        const QPixmap pm = IconProvider::pixmap(codePoint, 24, Qt::black, 2.0);
        QCOMPARE(pm.size(), QSize(48, 48));
        QVERIFY(ink(pm) > 20);
        QVERIFY(!IconProvider::icon(codePoint, Qt::black).isNull());
    }

    void unknownDrawsPlaceholderAndLogsOnce() {
        const char32_t unknown = 0xE001;
        QVERIFY(!IconProvider::lookup(unknown));
        QTest::ignoreMessage(QtWarningMsg, "icons: no glyph for iconfont code point 0xE001");
        const QPixmap pm = IconProvider::pixmap(unknown, 24, Qt::red);
        QVERIFY(ink(pm) > 20);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("no glyph")));
        QVERIFY(IconProvider::text(unknown).isEmpty());
        IconProvider::pixmap(unknown, 32, Qt::red);
    }
};

ERP_WIDGET_TEST_MAIN(TstIconProvider)

#include "tst_icon_provider.moc"

} // namespace tst_icon_provider
