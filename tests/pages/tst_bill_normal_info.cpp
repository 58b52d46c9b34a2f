// labels: gui integration
// The goods bill body on screen: a 3-line sales bill shows its cards, their figures and
// "本单欠" as the bill model computes them; a purchase bill hides "本单欠" without the cost right.
#include "widget_test_main.h"
#include "model/bill_model.h"
#include "model/core_wiring.h"
#include "model/firm.h"
#include "pages/bill/info/bill_normal_info.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"

#include <QLabel>
#include <QTextDocumentFragment>
#include <QtTest>

namespace tst_bill_normal_info {

class TstBillNormalInfo : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    void addLine(const QString &name, double qty, double price) {
        auto *l = new CartGoods(m_bill.get());
        auto record = std::make_shared<BillGoodsData>();
        BillGoodsDataSpec s;
        s.id = 10;
        s.name = QStringLiteral("个");
        s.price = price;
        record->spec << s;
        l->goodsRecord = record;
        l->name = name;
        l->unitName = QStringLiteral("个");
        GoodsSku *sku = l->findAddSku({{SkuKey::spec, 10}, {SkuKey::size, 0}, {SkuKey::colour, 0}},
                                      {{SkuKey::spec, QStringLiteral("个")}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}});
        sku->price = sku->cartPrice = price;
        sku->setQty(qty);
        m_bill->cartGoodsList.append(l);
    }
    static QStringList texts(const QWidget &w, const QString &name) {
        QStringList out;
        for (const QLabel *l : w.findChildren<QLabel *>(name))
            out << QTextDocumentFragment::fromHtml(l->text()).toPlainText();
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.viewCostPrice = true;
        record.receiptBill = true;
        Firm::signIn(record);
        firmFormat() = FirmFormat{};
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = 4;
        addLine(QStringLiteral("茶杯"), 2, 5);
        addLine(QStringLiteral("茶壶"), 1, 30);
        addLine(QStringLiteral("茶叶"), 3, 12.5);
        auto cash = std::make_shared<SubjectItem>();
        cash->name = QStringLiteral("现金");
        cash->code = QStringLiteral("1001");
        m_bill->cash.itemList << cash;
        m_bill->cash.setMoney(0, 20);
        m_bill->refreshTotal();
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
        Firm::reset();
    }

    void salesBillShowsModelFigures() {
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        page.resize(480, 800);
        page.show();
        QCOMPARE(page.findChildren<BillGoodsCard *>().size(), 3);
        QStringList amounts;
        for (CartGoods *l : m_bill->cartGoodsList)
            amounts << roundToTotal(l->cartTotal, {.def = QStringLiteral("0")});
        QCOMPARE(texts(page, QStringLiteral("amountText")), amounts);
        QCOMPARE(amounts, (QStringList{roundToTotal(10), roundToTotal(30), roundToTotal(37.5)}));
        QCOMPARE(texts(page, QStringLiteral("billDebt")),
                 QStringList{QStringLiteral("本单欠:") + roundToTotal(m_bill->billDebt(), {.def = QStringLiteral("0")})});
        QCOMPARE(m_bill->billDebt(), 57.5);
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("NormalMoney")));
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("NormalComment")));
    }

    void purchaseDebtMasked() {
        m_bill->typeId = 1;
        Firm::data.viewCostPrice = false;
        m_bill->refreshTotal();
        BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
        QCOMPARE(texts(page, QStringLiteral("billDebt")), QStringList{QStringLiteral("本单欠:***")});
        QVERIFY(!texts(page, QStringLiteral("totalDebt")).value(0).contains(QStringLiteral("***")));
        QCOMPARE(texts(page, QStringLiteral("amountText")).value(0), QStringLiteral("***"));
    }

    void savedShowsOnlyTheSavePanel() {
        m_bill->isSaved = true;
        m_bill->id = 0;
        BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("BillOkButtonList")));
        QVERIFY(page.findChildren<BillGoodsCard *>().isEmpty());
        QVERIFY(!page.findChild<QWidget *>(QStringLiteral("headCard")));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillNormalInfo)

#include "tst_bill_normal_info.moc"

} // namespace tst_bill_normal_info
