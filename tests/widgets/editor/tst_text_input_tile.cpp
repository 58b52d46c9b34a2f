// labels: gui
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_input_tile.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_text_input_tile {

class TstTextInputTile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleNoteAndField() {
        TextEditingController ctl;
        TextInputTile tile(QStringLiteral("标题<b>"), QStringLiteral("（选填）"), QStringLiteral("春季相册"), &ctl);
        tile.show();
        // Texts are shown as typed, never read as markup.
        QCOMPARE(tile.titleLabel()->plainText(), QStringLiteral("标题<b>（选填）"));
        QVERIFY(tile.titleLabel()->text().contains(QStringLiteral("标题&lt;b&gt;")));
        QCOMPARE(tile.titleLabel()->spans().size(), 3);
        QVERIFY(tile.editor());
        // The caller's controller carries the text; the kept value is only the start.
        QCOMPARE(tile.editor()->controller(), &ctl);
        QCOMPARE(tile.editor()->params().height, std::optional<double>(40));
        QCOMPARE(tile.editor()->params().style->color, QColor::fromRgba(0xFFEEA300));
        QCOMPARE(tile.editor()->height(), 60); // 40 and 10 above and below
        QTest::keyClicks(tile.editor()->field(), "x");
        QCOMPARE(ctl.text(), QStringLiteral("x"));
    }

    void withoutValueOnlyTheAddIcon() {
        TextInputTile tile(QStringLiteral("备注"), QString(), std::nullopt, nullptr);
        QVERIFY(!tile.editor());
        QCOMPARE(tile.findChildren<ExIcon *>().size(), 1);
        QCOMPARE(tile.findChildren<ExIcon *>().first()->icon(), 0xE622);
    }
};

ERP_WIDGET_TEST_MAIN(TstTextInputTile)

#include "tst_text_input_tile.moc"

} // namespace tst_text_input_tile
