// labels: gui
// The calculated columns page as the user meets it: a formula built and saved from the keyboard
// alone, a trailing sign dropped, the limit of 11 steps, and nothing written before "保存".
#include "widget_test_main.h"
#include "road_support.h"
#include "scripted_dialogs.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/calc_list_item.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/form_grid/calculate_column_page.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace tst_calculate_column_page {

namespace {
// The shown button of the page with that caption (a redraw shows its buttons on the next turn
// of the event loop); null when none comes.
ExIconButton *buttonOf(QWidget *page, const QString &text, int timeoutMs = 2000) {
    ExIconButton *found = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        for (auto *b : page->findChildren<ExIconButton *>())
            if (b->isVisible() && b->params().text == text)
                return (found = b) != nullptr;
        return false;
    }, timeoutMs);
    return shown ? found : nullptr;
}

// Tab (from `start` when nothing has the keyboard) until the target has the focus.
bool tabTo(QWidget *target, QWidget *start) {
    if (!QApplication::focusWidget())
        QTest::keyClick(start, Qt::Key_Tab);
    return roads::pressUntil([target](QWidget *w) { return w == target; });
}

QStringList shownSteps(const QList<CalcListItem> &steps) {
    QStringList out;
    for (const CalcListItem &s : steps)
        out << s.val.toString();
    return out;
}
} // namespace

class TstCalculateColumnPage : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<CalculateColumnPage> m_page;
    LatticeColumnPtr m_column;

    // A new calculated column of a grid with a quantity and a price column.
    CalculateColumnPage *open() {
        m_column = LatticeColumn::create(QStringLiteral("lattice_column_field_calc_1"), QString(), LatticeColumnType::calc(2));
        std::vector<LatticeColumnPtr> operands{
            LatticeColumn::create(QStringLiteral("qty"), QStringLiteral("数量"), LatticeColumnType::doubleType({.decimalPoint = 2})),
            LatticeColumn::create(QStringLiteral("price"), QStringLiteral("单价"), LatticeColumnType::doubleType({.decimalPoint = 2}))};
        m_page = std::make_unique<CalculateColumnPage>(m_column, operands);
        m_page->show();
        m_page->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_page.get())); }();
        return m_page.get();
    }
    // Presses the page's shown button of that caption with the keyboard: Tab to it, Space.
    void press(const QString &text) {
        ExIconButton *b = buttonOf(m_page.get(), text);
        QVERIFY2(b, qPrintable(text));
        QVERIFY2(tabTo(b, m_page.get()), qPrintable(text));
        QTest::keyClick(b, Qt::Key_Space);
    }

private Q_SLOTS:
    void init() { m_dialogs = std::make_unique<testenv::ScriptedDialogs>(); }
    void cleanup() {
        m_page.reset();
        m_dialogs.reset();
    }

    // The title typed and confirmed with Enter; operand, sign and operand chosen with Tab and
    // Space; a trailing sign; "保存" by Space: three steps are stored with the title.
    void formulaFromTheKeyboard() {
        CalculateColumnPage *page = open();
        QSignalSpy finished(page, &CalculateColumnPage::finished);
        QVERIFY(!buttonOf(page, QStringLiteral("数量"), 50)); // no operand before the title
        auto *title = page->findChild<QLineEdit *>();
        title->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(title->hasFocus());
        roads::type(QStringLiteral("金额"));
        QTest::keyClick(title, Qt::Key_Return);
        press(QStringLiteral("数量"));
        press(QStringLiteral("×"));
        press(QStringLiteral("单价"));
        press(QStringLiteral("+"));
        QCOMPARE(shownSteps(page->steps()), (QStringList{"数量", "*", "单价", "+"}));
        QVERIFY(m_column->calcList.isEmpty()); // nothing reaches the column before the save
        press(QStringLiteral("保存"));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), 1);
        QCOMPARE(m_column->title, QStringLiteral("金额"));
        QCOMPARE(shownSteps(m_column->calcList), (QStringList{"数量", "*", "单价"}));
        QCOMPARE(m_column->calcList.at(0).field, QStringLiteral("qty"));
        QCOMPARE(m_column->calcList.at(2).field, QStringLiteral("price"));
    }

    // Six operands and five signs are saved; one more pair is refused with its toast and the
    // page stays open with the column unchanged.
    void elevenStepsAtMost_data() {
        QTest::addColumn<int>("operands");
        QTest::addColumn<bool>("saved");
        QTest::newRow("11 steps") << 6 << true;
        QTest::newRow("13 steps") << 7 << false;
    }
    void elevenStepsAtMost() {
        QFETCH(int, operands);
        QFETCH(bool, saved);
        CalculateColumnPage *page = open();
        QSignalSpy finished(page, &CalculateColumnPage::finished);
        page->setTitleText(QStringLiteral("合计"));
        const auto click = [page](const QString &text) {
            ExIconButton *b = buttonOf(page, text);
            QVERIFY2(b, qPrintable(text));
            QTest::mouseClick(b, Qt::LeftButton);
        };
        for (int i = 0; i < operands; ++i) {
            if (i > 0)
                click(QStringLiteral("+"));
            click(QStringLiteral("数量"));
        }
        QCOMPARE(page->steps().size(), 2 * operands - 1);
        click(QStringLiteral("保存"));
        if (saved) {
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(m_column->calcList.size(), 11);
            QVERIFY(m_dialogs->toasts.isEmpty());
        } else {
            QTest::qWait(20); // a finish that must not come
            QCOMPARE(finished.size(), 0);
            QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("计算表达式太长！请简化后再保存")});
            QVERIFY(m_column->calcList.isEmpty());
            QVERIFY(m_column->title.isEmpty());
        }
    }

    // A comma-decimal firm types its figure as it writes it: quantity × "0,8" through "输入"
    // saves a column that shows 3 × 0,8 as "2,4".
    void typedFigureInTheFirmsNotation() {
        firmFormat().currencyStyle = 3;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        CalculateColumnPage *page = open();
        QSignalSpy finished(page, &CalculateColumnPage::finished);
        page->setTitleText(QStringLiteral("折后数量"));
        press(QStringLiteral("数量"));
        press(QStringLiteral("×"));
        press(QStringLiteral("输入"));
        // The figure is typed into the input dialog and confirmed with Enter.
        QLineEdit *typed = nullptr;
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<TextEditor *>(QStringLiteral("inputField")) &&
                    (typed = DialogRoute::top()->findChild<TextEditor *>(QStringLiteral("inputField"))->lineEdit()));
        QTRY_VERIFY(typed->hasFocus());
        QTest::keyClicks(typed, QStringLiteral("0,8"));
        QTest::keyClick(typed, Qt::Key_Return);
        QTRY_COMPARE(page->steps().size(), 3);
        press(QStringLiteral("保存"));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(shownSteps(m_column->calcList), (QStringList{"数量", "*", "0,8"}));
        auto row = LatticeRow::create({{"qty", 3}});
        QCOMPARE(getCalcColumnValue(*m_column, *row), QVariant(QStringLiteral("2,4")));
    }
};

ERP_WIDGET_TEST_MAIN(TstCalculateColumnPage)

#include "tst_calculate_column_page.moc"

} // namespace tst_calculate_column_page
