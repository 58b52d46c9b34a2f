// labels: gui
// The cart sheet on screen: masked prices on a purchase bill, the bottom bar after an edit,
// a closed sheet without SKUs taking its line out, and the serial page driven by keys.
#include "widget_test_main.h"
#include "model/bill_model.h"
#include "model/firm.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/button/ex_icon_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_cart_sheet_page {

class TstCartSheetPage : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    CartGoods *line() {
        auto *l = new CartGoods(m_bill.get());
        l->id = 601;
        l->code = QStringLiteral("T601");
        l->name = QStringLiteral("衬衫");
        BillGoodsDataSpec piece;
        piece.id = 61;
        piece.name = QStringLiteral("件");
        piece.price = 10;
        l->goodsRecord->spec = {piece};
        l->defaultSpecId = 61;
        m_bill->cartGoodsList.append(l);
        return l;
    }
    static QString text(QWidget *page, const char *name) {
        auto *label = page->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

private Q_SLOTS:
    void init() {
        FirmData record;
        record.tradeId = 2;
        record.viewCostPrice = false;
        Firm::signIn(record);
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
        Firm::reset();
    }

    void maskedOnPurchase_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("masked");
        QTest::newRow("purchase") << qint64(1) << true;
        QTest::newRow("sales") << qint64(4) << false;
    }
    void maskedOnPurchase() {
        QFETCH(qint64, type);
        QFETCH(bool, masked);
        m_bill->typeId = type;
        CartGoods *l = line();
        CartSheetPage page(false, l, m_bill.get());
        page.show();
        auto *normal = qobject_cast<CartNormal *>(page.cartPage());
        QVERIFY(normal);
        auto *editor = normal->findChild<QtyEditor *>(QStringLiteral("qty_0"));
        QVERIFY(editor);
        QTest::mouseClick(editor->plusButton(), Qt::LeftButton);
        QTest::mouseClick(page.findChild<QtyEditor *>(QStringLiteral("qty_0"))->plusButton(), Qt::LeftButton);
        QCOMPARE(text(&page, "sheetQty"), QStringLiteral("2"));
        QCOMPARE(text(&page, "sheetPrice"), masked ? QStringLiteral("***") : QStringLiteral("10"));
        QCOMPARE(text(&page, "sheetAmount"), masked ? QStringLiteral("***") : QStringLiteral("20"));
        auto *price = page.findChild<QPushButton *>(QStringLiteral("price_0"));
        QVERIFY(price);
        QCOMPARE(price->text(), masked ? QStringLiteral("***") : QStringLiteral("10"));
    }

    void closingWithoutSkuRemovesLine() {
        m_bill->typeId = 4;
        CartGoods *l = line();
        {
            CartSheetPage page(false, l, m_bill.get());
            page.show();
        }
        CartSheetPage::afterClose(l, m_bill.get());
        QVERIFY(!m_bill->hasLine(l));
    }

    void serialPageKeys() {
        QStringList list;
        CartSnInputPage page(&list, {}, false, true);
        page.show();
        QTest::keyClicks(page.field(), QStringLiteral("A1"));
        QTest::keyClick(page.field(), Qt::Key_Return);
        QCOMPARE(list, QStringList({"A1"}));
        QVERIFY(page.field()->text().isEmpty());
        QTest::keyClicks(page.field(), QStringLiteral("B2"));
        QTest::keyClick(&page, Qt::Key_S, Qt::AltModifier); // adds what is typed, then closes
        QCOMPARE(list, QStringList({"A1", "B2"}));
        auto *ok = page.findChild<QPushButton *>(QStringLiteral("snOk"));
        QVERIFY(ok->text().endsWith(QLatin1String("2")));
    }
};

ERP_WIDGET_TEST_MAIN(TstCartSheetPage)

#include "tst_cart_sheet_page.moc"

} // namespace tst_cart_sheet_page
