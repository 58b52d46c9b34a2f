// labels: gui
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/select_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_select_editor {

class TstSelectEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;

    SelectEditor *add(SelectEditorParams p) {
        auto *e = new SelectEditor(std::move(p));
        layout->addWidget(e);
        e->show();
        return e;
    }

private Q_SLOTS:
    void init() {
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        window->resize(500, 300);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { window.reset(); }

    void searchRunsOnceAfterTypingPauses() {
        QStringList searches;
        SelectEditorParams p;
        p.onSearch = [&](const QString &t) { searches << t; };
        SelectEditor *e = add(p);
        e->editor()->field()->setFocus();
        QElapsedTimer clock;
        clock.start();
        QTest::keyClicks(e->editor()->field(), "abc", {}, 50);
        QCOMPARE(e->pendingSearches(), 3);
        QTest::qWait(SelectEditor::kSearchDelayMs / 2); // half the delay: no search may have gone yet
        QVERIFY(searches.isEmpty());
        QTRY_COMPARE(searches, QStringList{"abc"});
        QVERIFY(clock.elapsed() >= SelectEditor::kSearchDelayMs + 100);
        QCOMPARE(e->pendingSearches(), 0);
        // A later change searches again with its own text.
        QTest::keyClick(e->editor()->field(), Qt::Key_Backspace);
        QTRY_COMPARE(searches, (QStringList{"abc", "ab"}));
    }

    void pendingSearchIsDroppedWithTheEditor() {
        int searches = 0;
        SelectEditorParams p;
        p.onSearch = [&](const QString &) { ++searches; };
        SelectEditor *e = add(p);
        QTest::keyClicks(e->editor()->field(), "x");
        delete e;
        QTest::qWait(SelectEditor::kSearchDelayMs + 100); // past the delay: a deleted editor searches nothing
        QCOMPARE(searches, 0);
    }

    void rowWithLabelFieldAndSelectButton() {
        TextEditingController ctl(QStringLiteral("客户A"));
        int selects = 0;
        SelectEditorParams p;
        p.label = new QLabel(QStringLiteral("客户"));
        p.labelWidth = 160;
        p.controller = &ctl;
        p.showClear = true;
        p.onSelect = [&] { ++selects; };
        SelectEditor *e = add(p);
        QCOMPARE(e->height(), 56);
        QCOMPARE(p.label->parentWidget()->width(), 160);
        QCOMPARE(e->editor()->lineEdit()->placeholderText(), QStringLiteral("请输入"));
        QCOMPARE(e->editor()->lineEdit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(e->editor()->height(), 40);
        // Focusing does not select: the caller's usual autoSelection is off.
        e->editor()->field()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(e->editor()->fieldHasFocus());
        QCOMPARE(e->editor()->lineEdit()->selectedText(), QString());
        // The select button takes the focus off the field before it calls back.
        QVERIFY(e->selectButton());
        QTest::mouseClick(e->selectButton(), Qt::LeftButton);
        QCOMPARE(selects, 1);
        QVERIFY(!e->editor()->fieldHasFocus());
        // Clearing empties the caller's controller.
        e->editor()->field()->setFocus();
        QTRY_VERIFY(e->editor()->clearButton()->isVisible());
        QTest::mouseClick(e->editor()->clearButton(), Qt::LeftButton);
        QCOMPARE(ctl.text(), QString());
        // Without onSelect there is no button.
        QVERIFY(!add({})->selectButton());
    }
};

ERP_WIDGET_TEST_MAIN(TstSelectEditor)

#include "tst_select_editor.moc"

} // namespace tst_select_editor
