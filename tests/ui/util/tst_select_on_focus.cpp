// labels: gui
// Fields that choose their text whole once they have the focus (the sign-in account, the
// goods search): keys that come before the loop's next turn, as a scanner or a fast typist
// sends them, stay where they were typed, while a field focused and left alone is still chosen
// whole, so the next search replaces it.
#include "widget_test_main.h"
#include "pages/login/page_parts.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_select_on_focus {

class TstSelectOnFocus : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_other = nullptr;

    LoginPageParts::SelectingEdit *field(const QString &text) {
        auto *f = new LoginPageParts::SelectingEdit(text);
        m_window->layout()->addWidget(f);
        f->show();
        return f;
    }
    void focus(QLineEdit *f, bool byClick) {
        if (byClick)
            QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(3, f->height() / 2));
        else
            f->setFocus(Qt::TabFocusReason);
        QVERIFY(f->hasFocus());
    }

private Q_SLOTS:
    void init() {
        m_window = std::make_unique<QWidget>();
        new QVBoxLayout(m_window.get());
        m_other = new QLineEdit;
        m_window->layout()->addWidget(m_other);
        m_window->resize(300, 200);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_other->setFocus();
    }
    void cleanup() { m_window.reset(); }

    void focusSelectsButNotOverTypedKeys_data() {
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("first");  // keys before the loop's next turn
        QTest::addColumn<QString>("second"); // keys after it
        QTest::addColumn<QString>("after");
        QTest::newRow("empty, clicked, a burst split by a turn") << true << "" << "69" << "01" << "6901";
        QTest::newRow("empty, tabbed, a burst split by a turn") << false << "" << "69" << "01" << "6901";
        QTest::newRow("filled, clicked, left alone: chosen whole") << true << "G2001" << "" << "G3" << "G3";
        QTest::newRow("filled, tabbed, left alone: chosen whole") << false << "G2001" << "" << "G3" << "G3";
    }
    void focusSelectsButNotOverTypedKeys() {
        QFETCH(bool, byClick);
        QFETCH(QString, before);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, after);
        QLineEdit *f = field(before);
        focus(f, byClick);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClicks(f, first);
        QCoreApplication::processEvents();
        QTest::keyClicks(f, second);
        QCOMPARE(f->text(), after);
    }
};

ERP_WIDGET_TEST_MAIN(TstSelectOnFocus)

#include "tst_select_on_focus.moc"

} // namespace tst_select_on_focus
