// labels: gui integration
// The bill-side pickers end to end on a sale held by the bill model, by keyboard only: two
// specs in the SKU picker, a colour and size matrix cell, a batch from the batch picker and two
// goods from the multi-select window; saved with the bill model and loaded back with the same
// SKUs, batches, quantities, prices and totals to the cent.
#include "forms/bill/info/bill_select_batch_form.h"
#include "forms/bill/info/bill_select_color_size_form.h"
#include "forms/bill/info/bill_select_sku_form.h"
#include "forms/bill/info/multi_select_goods_form.h"
#include "model/bill/bill_model.h"
#include "model/bill/cart_model.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_bill_pickers_road {

template <class F> F *roadOnTop()
{
    DialogRoute *route = DialogRoute::top();
    if (!route || !route->content())
        return nullptr;
    if (auto *f = qobject_cast<F *>(route->content()))
        return f;
    return route->content()->findChild<F *>();
}

void roadKey(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(target, key, mods);
    QCoreApplication::processEvents();
}

class TstBillPickersRoad : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    static SkuIdMap ids(qint64 spec, qint64 colour = 0, qint64 size = 0)
    {
        return {{SkuKey::spec, spec}, {SkuKey::size, size}, {SkuKey::colour, colour}};
    }
    static QStringList skuLines(const BM &bill)
    {
        QStringList out;
        for (const CartGoods *line : bill.cartGoodsList)
            for (const auto &sku : line->itemList) {
                QString batches;
                for (const auto &b : sku->batchs)
                    batches += QStringLiteral(" %1×%2").arg(b->code).arg(b->qty());
                out << QStringLiteral("%1 %2/%3/%4 %5 @%6 = %7%8")
                           .arg(line->id)
                           .arg(sku->specId())
                           .arg(sku->colorId())
                           .arg(sku->sizeId())
                           .arg(sku->qty())
                           .arg(sku->cartPrice, 0, 'f', 2)
                           .arg(sku->cartTotal, 0, 'f', 2)
                           .arg(batches);
            }
        out.sort();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1260, 760));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(server());
        standin::installStockBatchRoute(server());
        standin::installGoodsListRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_pickers.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase()
    {
        Firm::reset();
        firmFormat() = FirmFormat{};
        TimeUtils::clock = nullptr;
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }

    void pickersToSavedBill()
    {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.userName = QStringLiteral("管理员");
        record.viewCostPrice = true;
        record.placeBill = true;
        record.shopId = 1;
        record.tradeId = 1;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        BillConfigData config;
        config.statusName = QStringLiteral("草稿,下单,发货");
        Firm::billConfigList.insert(4, config);
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        TimeUtils::clock = [] { return QDateTime(QDate(2024, 3, 1), QTime(9, 0)); };
        m_standin->signIn();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        bill->tp.id = 7;
        bill->warehouse.id = 1;
        bill->warehouse.name = QStringLiteral("主仓");

        // Two specs: ↓ → → ← → puts 2 on 中, ↓ Enter puts 1 on 大 and confirms.
        CartGoods *specs = QCoro::waitFor(bill->findAddGoods(false, 0, 702)).line;
        QVERIFY(specs);
        {
            auto task = openBillSelectSku(specs, bill.get());
            BillSelectSkuForm *form = nullptr;
            QTRY_VERIFY((form = roadOnTop<BillSelectSkuForm>()) && form->loaded() && form->shownRows() == 3);
            QTRY_VERIFY(form->hasFocus());
            for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down,
                              Qt::Key_Return})
                roadKey(form, k);
            QCOMPARE(QCoro::waitFor(std::move(task)), std::optional<bool>(true));
        }
        // The matrix: 3 typed into the first size cell, Alt+S.
        CartGoods *dress = QCoro::waitFor(bill->findAddGoods(false, 0, 704)).line;
        QVERIFY(dress && dress->isDressGoods());
        {
            auto task = openBillSelectColorSize(dress, bill.get());
            BillSelectColorSizeForm *form = nullptr;
            QTRY_VERIFY((form = roadOnTop<BillSelectColorSizeForm>()) && form->loaded());
            QTRY_VERIFY_WITH_TIMEOUT(form->gridController()->stateManager()->currentCell() &&
                                         form->grid()->isAncestorOf(QApplication::focusWidget()),
                                     3000);
            roadKey(form, Qt::Key_3);
            roadKey(form, Qt::Key_Return);
            QTRY_COMPARE(form->matrix().rowQty(0), 3.0);
            roadKey(form, Qt::Key_S, Qt::AltModifier);
            QCOMPARE(QCoro::waitFor(std::move(task)), std::optional<bool>(true));
        }
        // A batch: Enter takes the highlighted one of the bill's warehouse.
        CartGoods *batched = QCoro::waitFor(bill->findAddGoods(false, 0, 705)).line;
        QVERIFY(batched);
        GoodsSku *batchSku = batched->addSku(ids(7051), {{SkuKey::spec, QStringLiteral("盒")}});
        {
            auto task = openBillSelectBatch(batched, batchSku, bill.get());
            BillSelectBatchForm *form = nullptr;
            QTRY_VERIFY((form = roadOnTop<BillSelectBatchForm>()) && form->loaded() && form->rowWidgets().size() > 0);
            QTRY_VERIFY(form->hasFocus());
            roadKey(form, Qt::Key_Return);
            const std::optional<BillGoodsItem> chosen = QCoro::waitFor(std::move(task));
            QVERIFY(chosen);
            GoodsBatch *batch = batchSku->findPostBatchFromId(chosen->batchCode, chosen->prodDate, std::nullopt,
                                                              std::nullopt);
            QVERIFY(batch);
            batch->setQty(4);
            batchSku->price = batchSku->cartPrice = 2.5;
        }
        // Two goods rows of the multi-select window: Space on each, Alt+S.
        std::optional<MultiSelectResult> picked;
        {
            auto task = openMultiSelectGoods(bill.get());
            MultiSelectGoodsForm *form = nullptr;
            QTRY_VERIFY((form = roadOnTop<MultiSelectGoodsForm>()) && !form->goodsController()->isLoading() &&
                        form->goodsController()->rows().size() > 3);
            QTRY_VERIFY_WITH_TIMEOUT(form->goodsGrid()->isAncestorOf(QApplication::focusWidget()), 3000);
            const auto rows = form->goodsController()->rows();
            form->goodsController()->moveToCell(rows.at(0)->cell(FormGridFields::check), 0);
            roadKey(form, Qt::Key_Space);
            roadKey(form, Qt::Key_Down);
            roadKey(form, Qt::Key_Space);
            QTRY_COMPARE(form->choice().skuCount(), qint64(2));
            roadKey(form, Qt::Key_S, Qt::AltModifier);
            picked = QCoro::waitFor(std::move(task));
        }
        QVERIFY(picked);
        for (const MultiGoods &g : picked->goods) {
            const GoodsLineResult made = QCoro::waitFor(bill->newCartGoods(false, g.id));
            QVERIFY(made);
            bill->addCartGoods(made.line);
            for (const MultiSku &s : g.skuList) {
                GoodsSku *sku = made.line->addSku(ids(s.specId, s.colorId, s.sizeId),
                                                  {{SkuKey::spec, s.specName}, {SkuKey::colour, s.colorName},
                                                   {SkuKey::size, s.sizeName}});
                QVERIFY(sku);
                sku->setQty(1);
            }
        }
        bill->refreshTotal();
        const QStringList before = skuLines(*bill);
        const qint64 cents = qRound64(bill->finalTotal * 100);
        QVERIFY(before.size() >= 6);

        for (int i = 0; i < 5; ++i) {
            m_dialogs->confirmAnswers << true;
            m_dialogs->warningAnswers << true;
        }
        QVERIFY2(testenv::wait(bill->saveBill(1)), qPrintable((m_dialogs->toasts + m_dialogs->tips).join('|')));
        const std::optional<qint64> saved = bill->effectBill.id ? bill->effectBill.id : std::optional<qint64>(bill->id);
        QVERIFY(saved && *saved > 0);

        std::unique_ptr<BM> loaded(BM::newBill());
        QVERIFY(testenv::wait(loaded->loadBillInfo(*saved, BillType::Sale)));
        QCOMPARE(skuLines(*loaded), before);
        QCOMPARE(qRound64(loaded->finalTotal * 100), cents);
        for (auto *r : DialogRoute::stack())
            r->pop();
        TimeUtils::clock = nullptr;
    }
};

ERP_WIDGET_TEST_MAIN(TstBillPickersRoad)
#include "tst_bill_pickers_road.moc"

} // namespace tst_bill_pickers_road
