// labels: gui
#include "widget_test_main.h"
#include "util/firm_format.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/hosted_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_number_editors {

using widgettest::Frame;

namespace {
TextEditor *shownQtyField() {
    DialogRoute *r = DialogRoute::top();
    return r ? r->findChild<TextEditor *>(QStringLiteral("inputField")) : nullptr;
}
} // namespace

class TstNumberEditors : public widgettest::HostedTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<Frame>(); }
    void cleanupTestCase() { frame.reset(); }
    void init() {
        firmFormat() = FirmFormat();
        openHost(QRect(0, 0, 500, 600));
    }
    void cleanup() {
        closeHost();
        firmFormat() = FirmFormat();
    }

    void qtyShows_data() {
        QTest::addColumn<double>("qty");
        QTest::addColumn<bool>("specMode");
        QTest::addColumn<bool>("showZero");
        QTest::addColumn<bool>("alwaysShowMinus");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<int>("plusIcon");
        QTest::newRow("zero") << 0.0 << false << false << false << "" << false << false << 0xE6E1;
        QTest::newRow("zero shown") << 0.0 << false << true << false << "0" << true << false << 0xE6E1;
        QTest::newRow("zero with minus") << 0.0 << false << false << true << "" << false << true << 0xE6E1;
        QTest::newRow("one and a half") << 1.5 << false << false << false << "1.5" << true << true << 0xE6E1;
        QTest::newRow("negative") << -2.0 << false << false << false << "-2" << true << true << 0xE6E1;
        QTest::newRow("spec at zero") << 0.0 << true << false << false << "选规格" << false << false << 0xE70D;
        QTest::newRow("spec with a quantity") << 3.0 << true << false << false << "3" << true << false << 0xE70D;
    }
    void qtyShows() {
        QtyEditorParams p;
        QFETCH(double, qty);
        p.qty = qty;
        QFETCH(bool, specMode);
        p.specMode = specMode;
        QFETCH(bool, showZero);
        p.showZero = showZero;
        QFETCH(bool, alwaysShowMinus);
        p.alwaysShowMinus = alwaysShowMinus;
        p.iconSize = 28;
        p.iconPadding = EdgeInsets::all(3);
        auto *e = add(new QtyEditor(p));
        QTEST(e->numberText()->plainText(), "text");
        QTEST(e->showsNumber(), "number");
        QFETCH(bool, minus);
        QCOMPARE(e->minusButton() != nullptr, minus);
        if (!minus) {
            QVERIFY(e->minusBlank());
            QCOMPARE(e->minusBlank()->width(), 34); // icon and its padding: the number stays put
        }
        QTEST(e->plusButton()->iconWidget()->icon(), "plusIcon");
        QFETCH(bool, number);
        const TextStyle s = e->numberText()->spans().value(0).style.value_or(TextStyle{});
        if (!number) {
            QCOMPARE(s.color, QtyEditor::emptyColor());
            QCOMPARE(s.size, 11.0);
        }
    }

    void qtyButtonsAndSpecMode() {
        int minus = 0, plus = 0, spec = 0;
        QtyEditorParams p;
        p.qty = 1;
        p.onMinus = [&] { ++minus; };
        p.onPlus = [&] { ++plus; };
        p.onSpec = [&] { ++spec; };
        p.onInput = [&](const QString &) { QFAIL("no input in spec mode"); };
        auto *e = add(new QtyEditor(p));
        QTest::mouseClick(e->minusButton(), Qt::LeftButton);
        QTest::mouseClick(e->plusButton(), Qt::LeftButton);
        QCOMPARE(minus, 1);
        QCOMPARE(plus, 1);
        // The owner counts and hands the quantity back.
        e->setQty(0);
        QVERIFY(!e->minusButton());
        QCOMPARE(e->numberText()->plainText(), QString());

        p.specMode = true;
        p.alwaysShowMinus = true;
        auto *s = add(new QtyEditor(p));
        QTest::mouseClick(s->minusButton(), Qt::LeftButton);
        QTest::mouseClick(s->plusButton(), Qt::LeftButton);
        QTest::mouseClick(s->numberButton(), Qt::LeftButton);
        QCOMPARE(spec, 3);
        QCOMPARE(minus, 1);
        QCOMPARE(plus, 1);
        QTest::qWait(10); // a dialog that must not open has had its time
        QVERIFY(DialogRoute::stack().isEmpty());
    }

    void qtyTyped_data() {
        QTest::addColumn<double>("qty");
        QTest::addColumn<bool>("signed_");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("passed");
        QTest::newRow("from zero: empty field") << 0.0 << false << "2.5" << "2.5";
        QTest::newRow("firm's two places") << 0.0 << false << "1.2345" << "1.23";
        QTest::newRow("no sign when unsigned") << 0.0 << false << "-3" << "3";
        QTest::newRow("signed negative") << 0.0 << true << "-3" << "-3";
        QTest::newRow("replaces the selected quantity") << 4.0 << false << "7" << "7";
    }
    void qtyTyped() {
        firmFormat().decimalQty = 2;
        QFETCH(double, qty);
        QFETCH(bool, signed_);
        QStringList inputs;
        QtyEditorParams p;
        p.qty = qty;
        p.signed_ = signed_;
        p.onInput = [&](const QString &t) { inputs << t; };
        auto *e = add(new QtyEditor(p));
        QCOMPARE(e->inputRequest().title, QStringLiteral("请输入数量："));
        QCOMPARE(e->inputRequest().decimalPlaces, std::optional<int>(2));
        QTest::mouseClick(e->numberButton(), Qt::LeftButton);
        TextEditor *field = shownQtyField();
        QVERIFY(field);
        QCOMPARE(field->text(), qty == 0 ? QString() : QStringLiteral("4"));
        QTRY_VERIFY(field->fieldHasFocus());
        if (qty != 0)
            QCOMPARE(field->lineEdit()->selectedText(), QStringLiteral("4"));
        QFETCH(QString, typed);
        QTest::keyClicks(field->lineEdit(), typed);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(inputs.size(), 1);
        QTEST(inputs[0], "passed");
        QVERIFY(DialogRoute::stack().isEmpty());
    }

    void qtyDialogCancelledPassesNothing() {
        QStringList inputs;
        QtyEditorParams p;
        p.qty = 2;
        p.onInput = [&](const QString &t) { inputs << t; };
        auto *e = add(new QtyEditor(p));
        QTest::mouseClick(e->numberButton(), Qt::LeftButton);
        QVERIFY(shownQtyField());
        auto *cancel = DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("cancelButton"));
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(DialogRoute::stack().isEmpty());
        QTest::qWait(10); // an input that must not come has had its time
        QVERIFY(inputs.isEmpty());
    }

    void scopeIntStaysWithinItsBounds() {
        QList<int> reported;
        ScopeIntEditorParams p;
        p.value = 2;
        p.min = 1;
        p.max = 3;
        p.onChanged = [&](int v) { reported << v; };
        auto *e = add(new ScopeIntEditor(p));
        QCOMPARE(e->valueLabel()->text(), QStringLiteral("2"));
        QTest::mouseClick(e->minusButton(), Qt::LeftButton);
        QCOMPARE(e->value(), 1);
        QTest::mouseClick(e->minusButton(), Qt::LeftButton); // at the least value
        QCOMPARE(e->value(), 1);
        QTest::mouseClick(e->plusButton(), Qt::LeftButton);
        QTest::mouseClick(e->plusButton(), Qt::LeftButton);
        QTest::mouseClick(e->plusButton(), Qt::LeftButton); // at the maximum
        QCOMPARE(e->value(), 3);
        QCOMPARE(e->valueLabel()->text(), QStringLiteral("3"));
        QCOMPARE(reported, QList<int>({1, 2, 3}));

        ScopeIntEditorParams none;
        none.max = 6;
        auto *z = add(new ScopeIntEditor(none));
        QCOMPARE(z->value(), 0); // none counts as 0
        QTest::mouseClick(z->minusButton(), Qt::LeftButton);
        QCOMPARE(z->value(), 0);
    }

    void scopeFieldsTakeUnsignedDecimals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("four places") << "12.345678" << "12.3456";
        QTest::newRow("no minus") << "-5" << "5";
        QTest::newRow("ten characters") << "123456789012" << "1234567890";
    }
    void scopeFieldsTakeUnsignedDecimals() {
        TextEditingController lo, hi;
        auto *e = add(new ScopeEditor(new QLabel(QStringLiteral("库存")), &lo, &hi));
        QCOMPARE(e->height(), ScopeEditor::kHeight);
        QCOMPARE(e->minEditor()->shownHint(), QStringLiteral("0"));
        QCOMPARE(e->maxEditor()->shownHint(), QStringLiteral("9999999"));
        QFETCH(QString, typed);
        e->minEditor()->lineEdit()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(e->minEditor()->fieldHasFocus());
        QTest::keyClicks(e->minEditor()->lineEdit(), typed);
        QTEST(lo.text(), "kept");
        // A lower bound above the upper one is left to the owner.
        e->maxEditor()->lineEdit()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(e->maxEditor()->fieldHasFocus());
        QTest::keyClicks(e->maxEditor()->lineEdit(), QStringLiteral("1"));
        QCOMPARE(hi.text(), QStringLiteral("1"));
    }

    // In a filter drawer 400 wide both range fields show the ten digits they take whole.
    void scopeFieldsShowTheirDigits_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("typed");
        QTest::newRow("point") << 0 << "999999999.9";
        QTest::newRow("comma") << 3 << "999999999,9";
    }
    void scopeFieldsShowTheirDigits() {
        QFETCH(int, style);
        QFETCH(QString, typed);
        firmFormat().currencyStyle = style;
        TextEditingController lo, hi;
        QWidget drawer;
        drawer.setFixedWidth(400);
        auto *column = new QVBoxLayout(&drawer);
        column->setContentsMargins(0, 0, 0, 0);
        auto *e = new ScopeEditor(new QLabel(QStringLiteral("累计交易金额")), &lo, &hi);
        column->addWidget(e);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        for (TextEditor *field : {e->minEditor(), e->maxEditor()}) {
            QLineEdit *line = field->lineEdit();
            line->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(field->fieldHasFocus());
            QTest::keyClicks(line, typed);
            QCOMPARE(line->text(), typed);
            line->end(false);
            line->repaint(); // the field scrolls its text as it paints
            QCOMPARE(line->cursorPositionAt(QPoint(1, line->height() / 2)), 0);
            QVERIFY(line->inputMethodQuery(Qt::ImCursorRectangle).toRect().right() <= line->width());
            QVERIFY(line->mapTo(&drawer, QPoint(line->width(), 0)).x() <= drawer.width()); // not cut by the drawer
        }
    }
};

ERP_WIDGET_TEST_MAIN(TstNumberEditors)

#include "tst_number_editors.moc"

} // namespace tst_number_editors
