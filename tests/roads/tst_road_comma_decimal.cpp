// labels: integration gui
// A firm that writes a comma as its decimal mark and points between thousands (number style 3,
// chosen on the system settings page by the keyboard and saved): a sale typed with the price
// "23,45", as a person does and as a scanner's burst, is posted and printed to PDF. The bill the
// service receives holds its prices in the service's own form ("23.45"), never as shown, and the
// PDF's sum row writes the amount with the group marks its line shows.
#include "forms/bill/goods_bill_form.h"
#include "model/bill/goods_bill_buttons.h"
#include "pages/config/sys_config_page.h"
#include "pages/print/print_bill_form.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_road_comma_decimal {

using Json = nlohmann::ordered_json;

class TstRoadCommaDecimal : public QObject {
    Q_OBJECT
    roads::App m_app;

    // The number style taken from the settings page's list by the keyboard and saved by Alt+S.
    void chooseCommaStyle()
    {
        m_app.activate();
        roads::click(roads::findByName(QStringLiteral("settingsButton")));
        SysConfigPage *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = qobject_cast<SysConfigPage *>(roads::findByName(QStringLiteral("SysConfigPage")))),
                                 15000);
        QPointer<SysConfigPage> shown(page);
        const QPointer<DialogRoute> pageRoute = DialogRoute::of(page);
        QVERIFY(pageRoute);
        QTRY_VERIFY_WITH_TIMEOUT(shown && shown->partsLoaded(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(shown->findChild<QWidget *>(QStringLiteral("defaultPriceLevel")) &&
                                     shown->findChild<QWidget *>(QStringLiteral("defaultPriceLevel"))->isVisible(),
                                 10000);
        QVERIFY(roads::settle(m_app.server()));

        QWidget *style = roads::waitForName(QStringLiteral("currencyStyle"), shown);
        QVERIFY(style);
        roads::click(roads::findByName(QStringLiteral("valueButton"), style));
        DialogRoute *styles = roads::waitForDialog(10000, pageRoute);
        QVERIFY(styles);
        QTRY_VERIFY(styles->isAncestorOf(roads::focused()));
        for (int i = 0; i < 3; ++i)
            roads::press(Qt::Key_Down);
        roads::press(Qt::Key_Return);
        QTRY_COMPARE(roads::topDialog(), pageRoute.data());
        const auto shownStyle = [&] {
            auto *row = qobject_cast<ClickItem *>(roads::findByName(QStringLiteral("currencyStyle"), shown));
            return row && row->isVisible() ? row->params().value.value_or(QString()) : QString();
        };
        QTRY_COMPARE(shownStyle(), shown->styleList().value(3));

        roads::press(Qt::Key_S, Qt::AltModifier);
        DialogRoute *ask = roads::waitForDialog(10000, pageRoute);
        QVERIFY2(ask, qPrintable(roads::shownToast()));
        roads::answerDialog(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::sentBodies(m_app.server(), QStringLiteral("other/config/system")).isEmpty(), 15000);
        QCOMPARE(roads::sentBodies(m_app.server(), QStringLiteral("other/config/system")).last().value("currency_style", -1), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!shown, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::topDialog(), 15000);
        QVERIFY(roads::settle(m_app.server()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        m_app.start();
        chooseCommaStyle();
    }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup()
    {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    void saleSendsNumbersAndPrintsGroupMarks_data() { roads::typingWays(); }
    void saleSendsNumbersAndPrintsGroupMarks()
    {
        roads::useTyping();
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        QVERIFY(!QTest::currentTestFailed());
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2002"), QStringLiteral("50"),
                             QStringLiteral("23,45"));
        QVERIFY(!QTest::currentTestFailed());
        const roads::GridCells lines = roads::goodsRows(form);
        QCOMPARE(lines.column(QStringLiteral("sku_cart_price")), QStringList{QStringLiteral("23,45")});
        // 50 x 23,45
        QCOMPARE(lines.column(QStringLiteral("sku_cart_total")), QStringList{QStringLiteral("1.172,5")});

        const qsizetype sentBefore = roads::sentBodies(m_app.server(), QStringLiteral("bill/info")).size();
        const QString post = QStringLiteral("goodsBillButton_%1").arg(int(GoodsBillButton::Post));
        roads::click(roads::findByName(post, form->buttonRow()));
        QStringList asked;
        DialogRoute *saved = roads::answerUntilSaved(&asked);
        QVERIFY2(saved, qPrintable(asked.join(QLatin1Char('|'))));

        // What the service received: every price in its own form.
        const QList<Json> sent = roads::sentBodies(m_app.server(), QStringLiteral("bill/info"));
        QCOMPARE(sent.size(), sentBefore + 1);
        const Json &line = sent.last()["goods"][0];
        QCOMPARE(QString::fromStdString(line.value("cart_price", std::string("(none)"))), QStringLiteral("23.45"));
        const Json &sku = line["item_list"][0];
        QCOMPARE(QString::fromStdString(sku.value("rate_price", std::string("(none)"))), QStringLiteral("23.45"));
        QCOMPARE(qRound64(sku.value("cart_price", 0.0) * 100), 2345);
        QCOMPARE(qRound64(line.value("cart_total", 0.0) * 10), 11725);

        // Printed to PDF from the after-save dialog: the line and the sum row alike.
        QWidget *print = roads::findByName(QStringLiteral("saveOk2"), saved);
        QVERIFY2(print, "the after-save dialog offers no 打印");
        roads::click(print);
        PrintBillForm *printForm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((printForm = roads::shownPrintBillForm()) != nullptr, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!printForm->previewMessageLabel()->isVisible(), 20000);
        QVERIFY(roads::settle(m_app.server()));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sale.pdf"));
        roads::answerFileDialog(file);
        roads::clickText(QStringLiteral("PDF"), printForm);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 30000);
        roads::answerDialog(Qt::Key_Return); // "导出成功，文件存放到：…"
        const QString text = roads::pdfText(file);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        const QStringList printed = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(printed.contains(QStringLiteral("23,45")), qPrintable(text));
        QVERIFY2(printed.count(QStringLiteral("1.172,5")) == 2, qPrintable(text));
        QVERIFY2(!printed.contains(QStringLiteral("1172,5")), qPrintable(text));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadCommaDecimal)
#include "tst_road_comma_decimal.moc"

} // namespace tst_road_comma_decimal
