// labels: gui offscreen
// Text from the service is text: a partner named with markup shows its name as it stands in
// every caption, row, cell, value and tooltip built from it, never as bold or other markup.
#include "widget_test_main.h"
#include "entity/base/owner_entity.h"
#include "forms/home/left_menu_widget.h"
#include "network/dio_utils.h"
#include "ui/util/toast_widget.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/hosted_test.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/item_action_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/update_dialog.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/module_icon.h"

#include <QLabel>
#include <QTextDocument>
#include <QtTest>

namespace tst_plain_service_text {

namespace {

const QString kName = QStringLiteral("张三<b>VIP</b>");

// What a label or tooltip shows the user, as plain text.
QString shown(const QString &text, Qt::TextFormat format) {
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// Every label and tooltip under `root` shows the name whole (as it stands) or nothing of it.
void checkTree(QWidget *root, int *found) {
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(root);
    for (QWidget *w : all) {
        QStringList texts;
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << shown(l->text(), l->textFormat());
        if (!w->toolTip().isEmpty())
            texts << shown(w->toolTip(), Qt::AutoText);
        for (const QString &t : texts) {
            if (t.contains(QStringLiteral("张三")) || t.contains(QStringLiteral("VIP"))) {
                QVERIFY2(t.contains(kName), qPrintable(w->metaObject()->className() + QStringLiteral(": ") + t));
                ++*found;
            }
        }
    }
}

// The control of a row of the table, built with the name.
QWidget *build(int control) {
    if (control == 0) {
        ExIconButtonParams p;
        p.text = kName;
        p.tooltip = kName;
        return new ExIconButton(p);
    }
    if (control == 1) {
        ExCheckBoxParams p;
        p.text.emplace(QStringLiteral("x"));
        p.tooltip = kName;
        return new ExCheckBox(p);
    }
    if (control == 2) {
        SuperSelectorParams p;
        p.autoLoad = false;
        auto *s = new SuperSelector(p);
        s->appendPage({Json{{"id", 1}, {"name", kName.toStdString()}}});
        return s;
    }
    if (control == 3)
        return bottomListNameCell(kName);
    if (control == 4)
        return new ItemText(QStringLiteral("客户"), kName);
    if (control == 6) {
        ClickItemParams p;
        p.label = QStringLiteral("客户");
        p.value = kName;
        return new ClickItem(p);
    }
    if (control == 7)
        return ClickSelectItem::defaultEntry(kName, 0, 0);
    if (control == 9) {
        ExButtonParams p;
        p.text = kName;
        return new ExButton(p);
    }
    if (control == 10)
        return new MenuEntry(kName, true);
    if (control == 11) {
        ModuleData m;
        m.id = 1;
        m.name = kName;
        return new ExModuleButton(m);
    }
    return new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14))}, QStringLiteral("┋张三┋<b>VIP</b>"), {});
}

} // namespace

class TstPlainServiceText : public widgettest::HostedTest {
    Q_OBJECT
    QWidget *m_toastHost = nullptr;
private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() { frame.reset(); }
    void init() { openHost(QRect(0, 0, 900, 700)); }
    void cleanup() { closeHost(); }

    void controlsShowMarkupAsText_data() {
        QTest::addColumn<int>("control");
        QTest::newRow("icon button caption and tooltip") << 0;
        QTest::newRow("check box tooltip") << 1;
        QTest::newRow("selector default row") << 2;
        QTest::newRow("data sheet name cell") << 3;
        QTest::newRow("item value") << 4;
        QTest::newRow("marked row text") << 5;
        QTest::newRow("chosen value") << 6;
        QTest::newRow("option of a fixed list") << 7;
        QTest::newRow("item command sheet") << 8;
        QTest::newRow("bill type or attribute button") << 9;
        QTest::newRow("module menu entry") << 10;
        QTest::newRow("module button") << 11;
        QTest::newRow("a refusal's message as a toast") << 12;
        QTest::newRow("update notice") << 13;
    }
    void controlsShowMarkupAsText() {
        QFETCH(int, control);
        QWidget *w = nullptr;
        if (control == 8) {
            // Opens over the frame; its heading names the item.
            ItemActionSheet::show(kName, {QStringLiteral("编辑")});
            QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->content());
            w = DialogRoute::top()->content();
            QTRY_VERIFY(w->isVisible());
        } else if (control == 12) {
            // As the program wires it: a refused request without an error path.
            m_toastHost = ToastWidget::host();
            ToastWidget::setHost(host);
            DioUtils::outcomeHook = [](const RequestOutcome &o) { ToastWidget::show(o.message, o.durationMs); };
            DioUtils::reportOutcome({RequestOutcome::Kind::refused, -5, kName, QStringLiteral("x"), 8000});
            DioUtils::outcomeHook = nullptr;
            w = host->findChild<QLabel *>(QStringLiteral("toast"));
            QVERIFY(w);
        } else if (control == 13) {
            UpdateDialog *notice = UpdateDialog::showUpdate(false, {}, Qt::white, kName, QStringLiteral("升级"), kName);
            QVERIFY(notice && notice->isShowing());
            QTRY_VERIFY(notice->widget() && notice->widget()->isVisible());
            w = notice->widget();
        } else {
            w = add(build(control));
        }
        int found = 0;
        checkTree(w, &found);
        QVERIFY(found > 0);
        if (control == 12) {
            ToastWidget::dismissAll();
            ToastWidget::setHost(m_toastHost);
        }
        if (control == 13)
            UpdateDialog::current()->dismiss();
    }

    // "&" in a button's name is a character: shown, and no Alt shortcut is made of it.
    void ampersandIsNoShortcut() {
        int pressed = 0;
        ExButtonParams p;
        p.text = QStringLiteral("A&B");
        p.onPressed = [&pressed] { ++pressed; };
        auto *b = static_cast<ExButton *>(add(new ExButton(p)));
        auto *caption = b->findChild<QLabel *>(QStringLiteral("caption"));
        QVERIFY(caption);
        QCOMPARE(shown(caption->text(), caption->textFormat()), QStringLiteral("A&B"));
        b->window()->activateWindow();
        QTest::keyClick(b->window(), Qt::Key_B, Qt::AltModifier);
        QTest::qWait(20); // a press that must not come has had its time
        QCOMPARE(pressed, 0);
    }
};

ERP_WIDGET_TEST_MAIN(TstPlainServiceText)

#include "tst_plain_service_text.moc"

} // namespace tst_plain_service_text
