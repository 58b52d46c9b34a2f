// labels: gui
#include "widget_test_main.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QTextDocument>
#include <QtTest>

namespace tst_super_rich_text {

namespace {
const QColor kRed(0xFF, 0, 0);
const QColor kGrey(0x80, 0x80, 0x80);

QList<MarkerText> markers() {
    return {MarkerText(QStringLiteral("┋"), textStyle(12, kRed, true)), MarkerText(QStringLiteral("‡"), textStyle(10, kGrey))};
}

// Unmarked spans as they are, ┋-styled spans in [], ‡-styled spans in {}.
QString encode(const QList<TextSpanPart> &spans) {
    QStringList out;
    for (const auto &s : spans) {
        if (!s.marked)
            out << s.text;
        else if (s.style && s.style->color == kRed)
            out << QStringLiteral("[%1]").arg(s.text);
        else
            out << QStringLiteral("{%1}").arg(s.text);
    }
    return out.join(QLatin1Char('|'));
}

QString shownText(QLabel *l) {
    QTextDocument doc;
    doc.setHtml(l->text());
    return doc.toPlainText();
}
} // namespace

class TstSuperRichText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void spans_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spans");
        QTest::newRow("no markers") << "历史交易" << "历史交易";
        QTest::newRow("one part") << "确认将┋【张三】┋删除？" << "确认将|[【张三】]|删除？";
        QTest::newRow("odd markers") << "a┋b┋c┋d" << "a|[b]|c┋d";
        QTest::newRow("empty part") << "a┋┋b" << "a|[]|b";
        QTest::newRow("no part across a line break") << "a┋b\nc┋d" << "a┋b\nc┋d";
        QTest::newRow("same part twice") << "┋3┋ 单 ┋3┋" << "|[3]| 单 |[3]|";
        QTest::newRow("two markers") << "历史交易 ┋3┋ 单，欠款 ‡5.00‡" << "历史交易 |[3]| 单，欠款 |{5.00}|";
        QTest::newRow("interleaved") << "‡┋a‡b┋c┋" << "|{┋a}|b|";
        QTest::newRow("markup stays text") << "<b>┋<i>x</i>┋" << "<b>|[<i>x</i>]|";
    }
    void spans() {
        QFETCH(QString, text);
        QFETCH(QString, spans);
        QCOMPARE(encode(SuperRichText::buildSpans(markers(), text, textStyle(11, kGrey))), spans);
    }

    void markedPartsKeepTheirOwnStyle() {
        const TextStyle root = textStyle(14, QColor(Qt::blue), true);
        const TextStyle plainMarker = textStyle(12);
        const auto spans = SuperRichText::buildSpans({MarkerText(QStringLiteral("┋"), plainMarker)}, QStringLiteral("a┋b┋"), root);
        QCOMPARE(spans.size(), 3);
        QCOMPARE(spans[0].style, std::optional<TextStyle>(root));
        QCOMPARE(spans[1].style, std::optional<TextStyle>(plainMarker));
        // The root passes on size and weight only: its colour never reaches the marked part.
        const QString html = SuperRichText::spansToHtml(spans, root);
        QCOMPARE(html.count(QStringLiteral("rgba(0,0,255,255)")), 1);
        // Without a style the unmarked pieces take the surrounding text style.
        const auto bare = SuperRichText::buildSpans(markers(), QStringLiteral("a┋b┋"), std::nullopt);
        QVERIFY(!bare[0].style);
        QCOMPARE(bare[1].style, std::optional<TextStyle>(markers()[0].style));
    }

    void shownAsTypedAndInColour() {
        ENV::isDesktop = true;
        SuperRichTextParams p;
        p.style = textStyle(14, QColor(Qt::black));
        SuperRichText label(markers(), QStringLiteral("名称 <b>x</b> ┋红色文字┋ &amp;"), p);
        label.resize(label.sizeHint());
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QCOMPARE(shownText(&label), QStringLiteral("名称 <b>x</b> 红色文字 &amp;"));
        QCOMPARE(label.plainText(), QStringLiteral("名称 <b>x</b> 红色文字 &amp;"));
        const QImage img = label.grab().toImage();
        QVERIFY(widgettest::countColor(img, kRed, 40) > 10);
        // The CJK text fits: the label is as large as its text needs.
        QVERIFY(label.width() >= label.sizeHint().width());
        QVERIFY(label.height() >= label.heightForWidth(label.width()));
    }

    void maxLinesWithEllipsis() {
        SuperRichTextParams p;
        p.style = textStyle(14);
        p.maxLines = 1;
        p.overflow = TextOverflow::ellipsis;
        SuperRichText label(markers(), QStringLiteral("这是一段很长的文字┋其中有标记的部分┋还有更多的文字在后面"), p);
        label.setFixedWidth(120);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        const QString shown = shownText(&label);
        QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown));
        QVERIFY(shown.size() < label.plainText().size());
        const int oneLine = QFontMetrics(textStyle(14).font()).lineSpacing();
        QVERIFY(label.heightForWidth(120) <= oneLine + 2);
    }

    // The heights and widths measured for a layout follow a new text.
    void measuresFollowText() {
        SuperRichTextParams p;
        p.style = textStyle(14);
        p.maxLines = 2;
        p.overflow = TextOverflow::ellipsis;
        SuperRichText label(markers(), QStringLiteral("短"), p);
        const int oneLine = label.heightForWidth(120);
        const int narrow = label.sizeHint().width();
        QCOMPARE(label.heightForWidth(120), oneLine);
        label.setMarkedText(QStringLiteral("这是一段很长的文字┋其中有标记的部分┋还有更多的文字在后面，再多一些文字"));
        const int twoLines = label.heightForWidth(120);
        QVERIFY2(twoLines > oneLine + oneLine / 2, qPrintable(QStringLiteral("%1 / %2").arg(twoLines).arg(oneLine)));
        QVERIFY(label.sizeHint().width() > narrow);
        label.setMarkedText(QStringLiteral("短"));
        QCOMPARE(label.heightForWidth(120), oneLine);
        QCOMPARE(label.sizeHint().width(), narrow);
    }
};

ERP_WIDGET_TEST_MAIN(TstSuperRichText)

#include "tst_super_rich_text.moc"

} // namespace tst_super_rich_text
