// labels: gui
// The picker of the bills that executed an order: what each row shows and what a choice gives.
#include "widget_test_main.h"
#include "model/bill/bill_model.h"
#include "util/firm_format.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/exec_bill_dialog.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QtTest>

namespace tst_exec_bill_dialog {

class TstExecBillDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;

    static ExecBillData made(qint64 id, double qty, const QString &summary) {
        ExecBillData b;
        b.billId = id;
        b.typeId = BillType::Sale;
        b.code = QStringLiteral("XS-%1").arg(id);
        b.qty = qty;
        b.summary = summary;
        return b;
    }
    static QStringList shown(const char *name) {
        QStringList texts;
        DialogRoute *top = DialogRoute::top();
        if (!top)
            return texts;
        for (QLabel *l : top->findChildren<QLabel *>(QString::fromLatin1(name)))
            texts << l->text();
        return texts;
    }

private Q_SLOTS:
    void initTestCase() { m_frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() {
        firmFormat() = FirmFormat{};
        m_frame.reset();
    }

    void rowsAndChoice() {
        firmFormat().decimalQty = 2;
        firmFormat().zeroPadding = true;
        QCOMPARE(BM::execBillPicker != nullptr, true); // installed with the program's wiring
        auto task = BM::execBillPicker({made(101, 1.006, QStringLiteral("衬衫 1件")), made(102, 3, QStringLiteral("裤子 3条"))});
        QTRY_VERIFY(DialogRoute::top());
        QCOMPARE(shown("execBillCode"), (QStringList{"XS-101", "XS-102"}));
        QCOMPARE(shown("execBillQty"), (QStringList{"x 1.01", "x 3.00"})); // the firm's digits, not the service's
        QCOMPARE(shown("execBillSummary"), (QStringList{"衬衫 1件", "裤子 3条"}));
        auto *second = DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("execBill1"));
        QVERIFY(second);
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(testenv::wait(std::move(task)), std::optional<qint64>(102));
    }

    void closedWithoutChoice() {
        auto task = showExecBillDialog({made(101, 1, QString()), made(102, 2, QString())});
        QTRY_VERIFY(DialogRoute::top());
        DialogRoute::top()->pop();
        QCOMPARE(testenv::wait(std::move(task)), std::nullopt);
    }
};

ERP_WIDGET_TEST_MAIN(TstExecBillDialog)

#include "tst_exec_bill_dialog.moc"

} // namespace tst_exec_bill_dialog
