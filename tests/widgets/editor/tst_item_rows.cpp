// labels: gui
#include "widget_test_main.h"
#include "util/firm_format.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/hosted_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_item_rows {

using widgettest::Frame;

namespace {
ShowListWidget *shownSheet() {
    DialogRoute *r = DialogRoute::top();
    return r ? r->findChild<ShowListWidget *>() : nullptr;
}
} // namespace

class TstItemRows : public widgettest::HostedTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<Frame>(); }
    void cleanupTestCase() { frame.reset(); }
    void init() {
        firmFormat() = FirmFormat();
        openHost(QRect(0, 0, 500, 600), false);
    }
    void cleanup() {
        closeHost();
    }

    void clickItemValueHintAndEnd_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("clearable");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<bool>("clear");
        QTest::newRow("empty: hint and arrow") << "" << false << "请选择" << true << false;
        QTest::newRow("empty and clearable: still the arrow") << "" << true << "请选择" << true << false;
        QTest::newRow("value: arrow") << "总仓" << false << "总仓" << false << false;
        QTest::newRow("value and clearable: clear") << "总仓" << true << "总仓" << false << true;
    }
    void clickItemValueHintAndEnd() {
        QFETCH(QString, value);
        QFETCH(bool, clearable);
        int taps = 0, clears = 0;
        ClickItemParams p;
        p.label = QStringLiteral("仓库");
        p.value = value;
        p.clearable = clearable;
        p.onTap = [&] { ++taps; };
        p.onClear = [&] { ++clears; };
        auto *item = add(new ClickItem(p), Qt::AlignTop);
        QTEST(item->valueText()->plainText(), "shown");
        QTEST(item->showsHint(), "hint");
        QFETCH(bool, hint);
        const TextStyle style = item->valueText()->spans().value(0).style.value_or(TextStyle{});
        if (hint) {
            QCOMPARE(style.color, WidgetTheme::hint());
            QCOMPARE(style.weight, 400);
        } else {
            QCOMPARE(style.weight, 700);
        }
        QFETCH(bool, clear);
        QCOMPARE(item->clearButton() != nullptr, clear);
        QCOMPARE(item->arrow() != nullptr, !clear);
        QCOMPARE(item->valueButton()->height(), 50);

        // Keyboard focus leaves whatever holds it before the action.
        auto *field = add(new QLineEdit, Qt::AlignTop);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::mouseClick(item->valueButton(), Qt::LeftButton);
        QCOMPARE(taps, 1);
        QVERIFY(!field->hasFocus());
        QTest::mouseClick(item->labelColumn(), Qt::LeftButton);
        QCOMPARE(taps, 2);
        if (clear) {
            QTest::mouseClick(item->clearButton(), Qt::LeftButton);
            QCOMPARE(clears, 1);
            QCOMPARE(taps, 2); // the clear button does not tap
        } else {
            QTest::mouseClick(item->arrow(), Qt::LeftButton);
            QCOMPARE(taps, 3);
            QCOMPARE(clears, 0);
        }
    }

    void labelLeavesRoomForTheValue() {
        QCOMPARE(ClickItem::labelColumnWidth(200, 250), 150.0);
        QCOMPARE(ClickItem::labelColumnWidth(80, 500), 80.0);
        ClickItemParams p;
        p.label = QStringLiteral("很长的标签文字");
        p.labelWidth = 200;
        p.hint = QStringLiteral("选择客户");
        auto *item = new ClickItem(p, host);
        item->resize(250, 50);
        item->show();
        QCoreApplication::processEvents();
        QCOMPARE(item->labelColumn()->width(), 150);
        QCOMPARE(item->valueText()->plainText(), QStringLiteral("选择客户"));
        delete item;
    }

    void selectItemMarksAndReturnsTheChoice() {
        QList<int> chosen;
        ClickSelectItemParams p;
        p.label = QStringLiteral("成本算法");
        p.value = QStringLiteral("移动加权");
        p.options = {QStringLiteral("先进先出"), std::nullopt, QStringLiteral("移动加权"), QStringLiteral("全月平均")};
        p.selectedIndex = 2;
        p.onSelected = [&](int i) { chosen << i; };
        auto *item = add(new ClickSelectItem(p), Qt::AlignTop);
        QVERIFY(!item->clearButton());
        QCOMPARE(item->valueText()->spans().value(0).style->color, WidgetTheme::theme().indicatorColor);

        QTest::mouseClick(item->valueButton(), Qt::LeftButton);
        ShowListWidget *sheet = shownSheet();
        QVERIFY(sheet);
        const auto entries = sheet->entries();
        QCOMPARE(entries.size(), 4);
        for (int i = 0; i < entries.size(); ++i)
            QCOMPARE(entries[i]->findChild<ExIcon *>(QStringLiteral("check")) != nullptr, i == 2);
        QCOMPARE(entries[1]->findChild<QLabel *>(QStringLiteral("optionText"))->text(), QString());
        QTRY_VERIFY(entries[2]->hasFocus()); // opened at the selected option
        QTest::mouseClick(entries[3], Qt::LeftButton);
        QTRY_COMPARE(chosen, QList<int>({3}));

        // Closed without a choice: nothing; no selection: no mark.
        QTRY_VERIFY(DialogRoute::stack().isEmpty());
        ClickSelectItemParams q = p;
        q.selectedIndex.reset();
        auto *plain = add(new ClickSelectItem(q), Qt::AlignTop);
        QTest::mouseClick(plain->valueButton(), Qt::LeftButton);
        sheet = shownSheet();
        QVERIFY(sheet);
        for (QWidget *e : sheet->entries())
            QVERIFY(!e->findChild<ExIcon *>(QStringLiteral("check")));
        QTest::keyClick(sheet->entries().at(0), Qt::Key_Escape);
        QTRY_VERIFY(DialogRoute::stack().isEmpty());
        QTest::qWait(10); // a choice that must not come: a fixed wait is the check
        QCOMPARE(chosen, QList<int>({3}));
    }

    void itemEditorPassesOnAndClearsTheOwnersText() {
        firmFormat().decimalQty = 2;
        TextEditingController ctrl(QStringLiteral("12"));
        QStringList changed;
        ItemEditorParams p;
        p.label = new QLabel(QStringLiteral("数量"));
        p.labelWidth = 100;
        p.controller = &ctrl;
        p.keyboardType = TextInputType::numberWithOptions(false, true);
        p.decimalPlaces = 2;
        p.textAlign = Qt::AlignRight;
        p.style = textStyle(14);
        p.showClear = true;
        p.onChanged = [&](const QString &t) { changed << t; };
        auto *row = add(new ItemEditor(p), Qt::AlignTop);
        QCOMPARE(row->labelColumn()->width(), 100);
        TextEditor *e = row->editor();
        QCOMPARE(e->params().style->height, 1.5);
        QVERIFY(e->params().autoSelection);
        QCOMPARE(e->shownHint(), QStringLiteral("请输入"));
        QCOMPARE(e->params().contentPadding, EdgeInsets::all(4));
        QCOMPARE(e->lineEdit()->text(), QStringLiteral("12"));
        e->lineEdit()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(e->fieldHasFocus());
        e->lineEdit()->end(false);
        QTest::keyClicks(e->lineEdit(), QStringLiteral(".3456"));
        QCOMPARE(ctrl.text(), QStringLiteral("12.34")); // two places
        QCOMPARE(changed.last(), QStringLiteral("12.34"));
        // The clear button empties the owner's text.
        QVERIFY(e->clearButton());
        QTRY_VERIFY(e->clearButton()->isVisible());
        QTest::mouseClick(e->clearButton(), Qt::LeftButton);
        QCOMPARE(ctrl.text(), QString());

        ItemEditorParams v;
        v.label = new QLabel(QStringLiteral("备注"));
        v.axis = Qt::Vertical;
        v.iniValue = QStringLiteral("备注内容");
        v.hintText = QStringLiteral("请输入备注");
        v.maxLines = 4;
        v.height = 200;
        auto *notes = add(new ItemEditor(v), Qt::AlignTop);
        QCOMPARE(notes->editor()->text(), QStringLiteral("备注内容"));
        QCOMPARE(notes->editor()->shownHint(), QStringLiteral("请输入备注"));
        // The field lies 8 under the label.
        QCOMPARE(notes->editor()->geometry().top() - notes->labelColumn()->geometry().bottom() - 1, 8);
    }

    void itemTextShowsLabelAndValue() {
        auto *t = add(new ItemText(QStringLiteral("单号："), QStringLiteral("XS-0001")), Qt::AlignTop);
        QCOMPARE(t->labelText()->text(), QStringLiteral("单号："));
        QCOMPARE(t->valueText()->text(), QStringLiteral("XS-0001"));
        QVERIFY(t->valueText()->font().bold());
        QVERIFY(!t->labelText()->font().bold());
        QVERIFY(t->valueText()->width() > t->labelText()->width());
    }
};

ERP_WIDGET_TEST_MAIN(TstItemRows)

#include "tst_item_rows.moc"

} // namespace tst_item_rows
