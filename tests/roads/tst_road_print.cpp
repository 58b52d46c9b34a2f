// labels: integration gui
// The print road: a sale typed and posted in the program, "打印" chosen in the after-save dialog,
// the print form's "PDF" button, the system's save dialog answered with a path; the file's text
// (pdftotext) holds the firm's name, the customer, each goods name and the bill's total, the sum
// row's amount as a number, and the bill number and goods codes whole (digits after letters too).
#include "forms/bill/goods_bill_form.h"
#include "model/bill/goods_bill_buttons.h"
#include "pages/print/print_bill_form.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_road_print {

class TstRoadPrint : public QObject {
    Q_OBJECT
    roads::App m_app;

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        m_app.start();
    }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup()
    {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // The goods typed as a person does and as a scanner's burst.
    void savedSalePrintedToPdf_data()
    {
        QTest::addColumn<bool>("burst");
        QTest::newRow("paced") << false;
        QTest::newRow("burst") << true;
    }
    void savedSalePrintedToPdf()
    {
        QFETCH(bool, burst);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        roads::clickMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), QStringLiteral("张记便利店"));
        QVERIFY(!QTest::currentTestFailed());
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("6"),
                             QStringLiteral("3"));
        QVERIFY(!QTest::currentTestFailed());
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2003"), QStringLiteral("4"),
                             QStringLiteral("5.5"));
        QVERIFY(!QTest::currentTestFailed());
        QTRY_COMPARE(roads::billTotalShown(form), QStringLiteral("¥40"));

        // Posted; the after-save dialog's "打印" opens the print form.
        const QString post = QStringLiteral("goodsBillButton_%1").arg(int(GoodsBillButton::Post));
        roads::click(roads::findByName(post, form->buttonRow()));
        QStringList asked;
        DialogRoute *saved = roads::answerUntilSaved(&asked);
        QVERIFY2(saved, qPrintable(asked.join(QLatin1Char('|'))));
        QWidget *print = roads::findByName(QStringLiteral("saveOk2"), saved);
        QVERIFY2(print, "the after-save dialog offers no 打印");
        roads::click(print);
        PrintBillForm *printForm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((printForm = roads::shownPrintBillForm()) != nullptr, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!printForm->previewMessageLabel()->isVisible(), 20000);
        QVERIFY(roads::settle(m_app.server()));

        // The bill the page prints is the one the service stored.
        const QList<nlohmann::ordered_json> bills = roads::stored(m_app.server(), QStringLiteral("bill_info"));
        QVERIFY(!bills.isEmpty());
        const nlohmann::ordered_json &bill = bills.last();
        QCOMPARE(QString::fromStdString(bill.value("tp_name", std::string())), QStringLiteral("张记便利店"));
        const QString billCode = QString::fromStdString(bill.value("code", std::string()));
        QVERIFY(billCode.startsWith(QStringLiteral("XS-")) && billCode.size() > 3);
        QStringList stored, codes;
        for (const auto &row : bill.value("rows", nlohmann::ordered_json::array()))
            codes << QString::fromStdString(row.value("goods_code", std::string()));
        QCOMPARE(codes, (QStringList{QStringLiteral("G2001"), QStringLiteral("G2003")}));
        for (const auto &row : bill.value("rows", nlohmann::ordered_json::array()))
            stored << QStringLiteral("%1 %2").arg(QString::fromStdString(row.value("goods_name", std::string())))
                                             .arg(row.value("cart_total", 0.0));
        QCOMPARE(stored, (QStringList{QStringLiteral("矿泉水 18"), QStringLiteral("洗衣粉 22")}));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sale.pdf"));
        roads::answerFileDialog(file);
        roads::clickText(QStringLiteral("PDF"), printForm);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 30000);
        roads::answerDialog(Qt::Key_Return); // "导出成功，文件存放到：…"

        const QString text = roads::pdfText(file);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        // The firm's preferred sales sheet: the firm, the customer, each goods with its amount; the
        // table's sum row holds the quantity and the amount as numbers, and only the line under it
        // writes the total in capital money numerals.
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const char *shown : {"测试商贸", "张记便利店", "矿泉水", "洗衣粉", "合计大写:肆拾元"})
            QVERIFY2(lines.filter(QString::fromUtf8(shown).normalized(QString::NormalizationForm_KC)).size() > 0,
                     qPrintable(QString::fromUtf8(shown) + QStringLiteral(" is not printed:\n") + text));
        for (const char *cell : {"18", "22", "10", "40"})
            QVERIFY2(lines.contains(QString::fromLatin1(cell)), qPrintable(QStringLiteral("no cell %1:\n%2").arg(QString::fromLatin1(cell), text)));
        QCOMPARE(lines.filter(QStringLiteral("肆拾元")).size(), 1);
        // Searched and copied from the file as typed: the bill number and each code come back whole.
        QVERIFY2(lines.contains(QStringLiteral("单号:") + billCode), qPrintable(billCode + QStringLiteral(" is not printed whole:\n") + text));
        for (const QString &code : codes)
            QVERIFY2(lines.contains(code), qPrintable(code + QStringLiteral(" is not printed whole:\n") + text));
        QVERIFY(lines.indexOf(QStringLiteral("洗衣粉")) > lines.indexOf(QStringLiteral("矿泉水")));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadPrint)
#include "tst_road_print.moc"

} // namespace tst_road_print
