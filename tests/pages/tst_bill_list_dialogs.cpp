// labels: gui
// The bill list's dialogs and the courier page as the user sees them: the merge dialog's
// offered types, its preselection and its refusals, the batch dialog's question and actions,
// and the tracking page's texts and copy button.
#include "widget_test_main.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "pages/bill/list/bill_batch_merge_page.h"
#include "pages/bill/list/bill_batch_process.h"
#include "pages/bill/section/courier_info_page.h"
#include "test_env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace tst_bill_list_dialogs {

namespace {
// Shows the merge dialog, clicks the named button and answers what it closed with.
QVariant mergeDialogClick(const QList<qint64> &types, const QString &button, std::optional<qint64> tap = {})
{
    auto *page = new BillBatchMergePage(types);
    auto task = showCustomDialog(page);
    if (tap)
        if (auto *t = page->findChild<QPushButton *>(QStringLiteral("mergeType_%1").arg(*tap)))
            t->click();
    if (auto *b = page->findChild<QPushButton *>(button))
        b->click();
    if (!task.isReady())
        for (auto *r : DialogRoute::stack())
            r->pop();
    return testenv::wait(std::move(task));
}
} // namespace

class TstBillListDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_frame = std::make_unique<widgettest::Frame>();
        for (qint64 t : {1, 4, 5, 13, 14}) {
            BillConfigData c;
            c.typeId = BillType{t};
            c.typeName = QStringLiteral("单据%1").arg(t);
            Firm::billConfigList.insert(t, c);
        }
    }

    void mergeOffersAndAnswers()
    {
        BillBatchMergePage goods({1, 5});
        QCOMPARE(goods.findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^mergeType_"))).size(), 12);
        auto *purchase = goods.findChild<QPushButton *>(QStringLiteral("mergeType_1"));
        QVERIFY(purchase->isChecked());
        QCOMPARE(purchase->text(), QStringLiteral("单据1"));
        QVERIFY(!goods.findChild<QPushButton *>(QStringLiteral("mergeType_12")));

        BillBatchMergePage cash({14, 14, 14, 13});
        QCOMPARE(cash.findChild<SuperRichText *>(QStringLiteral("mergeTitle"))->plainText(),
                 QStringLiteral("您已选择了 4 张单据，您希望生成那一种单据?"));
        QVERIFY(cash.findChild<QPushButton *>(QStringLiteral("mergeType_14"))->isChecked());

        QCOMPARE(mergeDialogClick({14, 13}, QStringLiteral("mergeConfirm")).toLongLong(), qint64(14));
        QCOMPARE(mergeDialogClick({14, 13}, QStringLiteral("mergeConfirm"), 13).toLongLong(), qint64(13));
        QVERIFY(!mergeDialogClick({14, 13}, QStringLiteral("mergeCancel")).isValid());
        // A cost adjustment first answers an offered type, not 12.
        QCOMPARE(mergeDialogClick({12}, QStringLiteral("mergeConfirm")).toLongLong(), qint64(4));
    }

    void mergeRefusals()
    {
        BillBatchMergePage mixed({14, 15});
        QCOMPARE(mixed.findChild<QLabel *>(QStringLiteral("mergeError"))->text(),
                 QStringLiteral("你选择多张不同种类的单据，无法进行数据合并转换"));
        QVERIFY(!mixed.findChild<QPushButton *>(QStringLiteral("mergeConfirm")));
        QVERIFY(mixed.findChild<QPushButton *>(QStringLiteral("mergeCancel")));
        // Transfers and adjustments belong to no kind: nothing to confirm.
        BillBatchMergePage transfers({17, 18});
        QVERIFY(!transfers.findChild<QPushButton *>(QStringLiteral("mergeConfirm")));
        QVERIFY(transfers.findChild<QPushButton *>(QStringLiteral("mergeCancel")));
        QVERIFY(!mergeDialogClick({17, 18}, QStringLiteral("mergeConfirm")).isValid());
    }

    void batchQuestionAndActions()
    {
        QCOMPARE(BillBatchProcess(100, {}, {}).questionText(), QStringLiteral("你选择了 100 张单据，确认进行处理吗？\n"));
        QCOMPARE(BillBatchProcess(101, {}, {}).questionText(),
                 QStringLiteral("你选择了 101 张单据，单据较多, 处理会比较慢...确认进行处理吗？\n"));
        int order = 0, ship = 0;
        BillBatchProcess dialog(3, [&] { ++order; }, [&] { ++ship; });
        dialog.findChild<ExIconButton *>(QStringLiteral("batchShip"))->click();
        QCOMPARE(ship, 1);
        QCOMPARE(order, 0);
        dialog.findChild<ExIconButton *>(QStringLiteral("batchOrder"))->click();
        QCOMPARE(order, 1);
    }

    void courierTexts_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("state");
        QTest::newRow("signed") << QStringLiteral("3") << QStringLiteral("已签收");
        QTest::newRow("empty") << QString() << QStringLiteral("快递揽件");
        QTest::newRow("unknown") << QStringLiteral("9") << QString();
    }
    void courierTexts()
    {
        QFETCH(QString, status);
        QFETCH(QString, state);
        LogisticsData record;
        record.expName = QStringLiteral("快运");
        record.number = QStringLiteral(" SF001 ");
        record.deliverystatus = status;
        record.list = {LogisticsDataList{QStringLiteral("已签收"), QStringLiteral("2026-01-02")},
                       LogisticsDataList{QStringLiteral("已揽件"), QStringLiteral("2026-01-01")}};
        CourierInfoPage page(record);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("deliveryState"))->text(), state);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("number"))->text(), QStringLiteral("快递单号： SF001 "));
        QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("eventText")).size(), 2);
        QGuiApplication::clipboard()->clear();
        page.findChild<ExIconButton *>(QStringLiteral("copyNumber"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" SF001 "));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillListDialogs)

#include "tst_bill_list_dialogs.moc"

} // namespace tst_bill_list_dialogs
