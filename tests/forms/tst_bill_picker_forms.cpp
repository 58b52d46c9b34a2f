// labels: gui integration
// The bill-side pickers on screen against the stand-in, driven by the keyboard from opening
// to saving: the batch picker (↓, Enter, a warehouse entry of the stock bar), the SKU picker
// (↓ → Enter, Esc), the colour and size matrix (typing into the first size cell, Alt+S) and
// the multi-select window (Space on goods rows, a kit number, Alt+S); a second warehouse
// press while the first one's stock is on its way.
#include "widget_test_main.h"
#include "forms/bill/common/bill_goods_stock_bar.h"
#include "forms/bill/info/bill_select_batch_form.h"
#include "forms/bill/info/bill_select_color_size_form.h"
#include "forms/bill/info/bill_select_sku_form.h"
#include "forms/bill/info/multi_select_goods_form.h"
#include "model/base_field.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "road_support.h"
#include "standin_bill_goods_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/widget_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QtTest>

namespace tst_bill_picker_forms {

namespace {
template <class F> F *pickerOnTop()
{
    DialogRoute *route = DialogRoute::top();
    if (!route || !route->content())
        return nullptr;
    if (auto *f = qobject_cast<F *>(route->content()))
        return f;
    return route->content()->findChild<F *>();
}

void pickerKey(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(target, key, mods);
    QCoreApplication::processEvents();
}
} // namespace

class TstBillPickerForms : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    CartGoods *line(qint64 goodsId) { return QCoro::waitFor(m_bill->findAddGoods(false, 0, goodsId)).line; }
    static SkuIdMap ids(qint64 spec, qint64 colour = 0, qint64 size = 0) {
        return {{SkuKey::spec, spec}, {SkuKey::size, size}, {SkuKey::colour, colour}};
    }

    // The colour and size matrix on top, loaded with its three colours, once the first size
    // cell of the first row has the keyboard (half a second after opening).
    static BillSelectColorSizeForm *shownColorSize() {
        BillSelectColorSizeForm *form = nullptr;
        const bool ready = QTest::qWaitFor(
            [&] {
                form = pickerOnTop<BillSelectColorSizeForm>();
                if (!form || !form->loaded() || form->gridController()->rows().size() != 3)
                    return false;
                const LatticeCell *cell = form->gridController()->stateManager()->currentCell();
                return cell && cell->column()->field == QLatin1String("size_751") &&
                       (form->grid()->grid()->hasFocus() || form->grid()->isAncestorOf(QApplication::focusWidget()));
            },
            5000);
        return ready ? form : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1260, 760));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(server());
        standin::installStockBatchRoute(server());
        standin::installGoodsListRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_pickers.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        TimeUtils::clock = nullptr;
        MultiSelectGoodsForm::openKitEditor = nullptr;
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.viewCostPrice = true;
        record.tradeId = 1;
        Firm::signIn(record);
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        m_standin->signIn();
        server().clearRequests();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->warehouse.id = 1;
        m_bill->warehouse.name = QStringLiteral("主仓");
    }
    void cleanup() {
        for (auto *r : DialogRoute::stack())
            r->pop();
        QTest::qWait(10); // the closed screens are deleted before the next test
        m_bill.reset();
    }

    void batchPickerByKeys() {
        TimeUtils::clock = [] { return QDateTime(QDate(2024, 3, 1), QTime(9, 0)); };
        CartGoods *g = line(705);
        QVERIFY(g);
        GoodsSku *s = g->addSku(ids(7051), {{SkuKey::spec, QStringLiteral("盒")}});
        auto task = openBillSelectBatch(g, s, m_bill.get());
        BillSelectBatchForm *form = nullptr;
        QTRY_VERIFY((form = pickerOnTop<BillSelectBatchForm>()) && form->loaded());
        QTRY_VERIFY(form->hasFocus());
        // The goods head rises 30 out of the box: above it the window shows through.
        QWidget *card = form->parentWidget();
        QVERIFY(card && card->objectName() == QLatin1String("scaffoldCard"));
        QCOMPARE(form->head()->mapTo(card, QPoint(0, 0)).y(), 0);
        QImage drawn(card->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        card->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(qAlpha(drawn.pixel(3, 25)), 0);
        QCOMPARE(qAlpha(drawn.pixel(3, 35)), 255);
        QCOMPARE(form->headerTexts(), (QStringList{"规格", "批号", "生产日期", "到期日期", "成本价", "库存"}));
        QCOMPARE(form->rowWidgets().size(), 2);
        QVERIFY(form->emptyLabel()->isHidden());
        // B1 of 2024-01-01 has expired by March.
        auto *exp = form->rowWidgets().at(0)->findChild<QLabel *>(QStringLiteral("batchExpDate"));
        QCOMPARE(exp->text(), QStringLiteral("2024-01-31"));
        QCOMPARE(exp->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFBE73CC));
        // The stock bar: both warehouses, the current one first; Enter on the other switches.
        BillGoodsStockBar *bar = form->stockBar();
        QTRY_VERIFY(bar->loaded());
        QCOMPARE(bar->entryWidgets().size(), 2);
        QCOMPARE(bar->entries().at(1).text, QStringLiteral("分仓：40 盒"));
        // On a loaded machine the window may take a while to be active: the key waits for the focus.
        QWidget *other = bar->entryWidgets().at(1);
        QTRY_VERIFY((other->setFocus(), other->hasFocus()));
        pickerKey(form, Qt::Key_Return);
        QTRY_VERIFY(form->loaded() && form->model().whseId() == 2);
        QCOMPARE(form->rowWidgets().size(), 1);
        QCOMPARE(form->model().currentIndex(), 0);
        form->setFocus();
        pickerKey(form, Qt::Key_Up);
        pickerKey(form, Qt::Key_Return);
        const std::optional<BillGoodsItem> chosen = QCoro::waitFor(std::move(task));
        QVERIFY(chosen);
        QCOMPARE(chosen->batchCode, QStringLiteral("B3"));
        QCOMPARE(chosen->whseId, qint64(2));
        QCOMPARE(chosen->price, 2.7);
    }
    // A warehouse named like markup is shown as the name it is.
    void stockBarShowsNamesAsTyped() {
        auto &whses = server().store().collection(QStringLiteral("bill_goods_whse")).rows;
        const QList<nlohmann::ordered_json> kept = whses;
        for (nlohmann::ordered_json &w : whses)
            if (w["id"] == 2)
                w["name"] = "<b>总仓</b>";
        CartGoods *g = line(705);
        QVERIFY(g);
        GoodsSku *s = g->addSku(ids(7051), {{SkuKey::spec, QStringLiteral("盒")}});
        BillGoodsStockBar bar(g, s, 1, {}, m_frame->app.get());
        bar.show();
        QTRY_VERIFY(bar.loaded());
        whses = kept;
        QCOMPARE(bar.entryWidgets().size(), 2);
        auto *label = qobject_cast<QLabel *>(bar.entryWidgets().at(1));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("<b>总仓</b>：40 盒"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    void batchPickerEmptyEnterClosesWithout() {
        CartGoods *g = line(705);
        GoodsSku *s = g->addSku(ids(7051), {});
        g->whseId = 3; // a warehouse without batches
        g->whseName = QStringLiteral("空仓");
        auto task = openBillSelectBatch(g, s, m_bill.get());
        BillSelectBatchForm *form = nullptr;
        QTRY_VERIFY((form = pickerOnTop<BillSelectBatchForm>()) && form->loaded());
        QVERIFY(!form->emptyLabel()->isHidden());
        QCOMPARE(form->emptyLabel()->text(), QStringLiteral("无批次可供选择"));
        pickerKey(form, Qt::Key_Return);
        QVERIFY(!QCoro::waitFor(std::move(task)));
    }

    void skuPickerByKeys() {
        CartGoods *g = line(702);
        QVERIFY(g);
        auto task = openBillSelectSku(g, m_bill.get());
        BillSelectSkuForm *form = nullptr;
        QTRY_VERIFY((form = pickerOnTop<BillSelectSkuForm>()) && form->loaded() && form->shownRows() == 3);
        QTRY_VERIFY(form->hasFocus());
        QCOMPARE(form->headerTexts().mid(1), (QStringList{"库存", "订单库存", "单价", "数量"}));
        QVERIFY(form->backButton()->isHidden());
        QVERIFY(form->skipButton()->isHidden());
        QCOMPARE(form->rowTexts(1).mid(0, 4), (QStringList{"  中", "  6", "  0", "  12"}));
        pickerKey(form, Qt::Key_Down);
        pickerKey(form, Qt::Key_Right);
        pickerKey(form, Qt::Key_Right);
        pickerKey(form, Qt::Key_Left);
        pickerKey(form, Qt::Key_Right);
        QCOMPARE(form->rowTexts(1).last(), QStringLiteral("2"));
        pickerKey(form, Qt::Key_Down);
        pickerKey(form, Qt::Key_Return); // 大 had none: Enter puts 1 and confirms
        QCOMPARE(QCoro::waitFor(std::move(task)), std::optional<bool>(true));
        QCOMPARE(g->findSku(ids(7022))->qty(), 2.0);
        QCOMPARE(g->findSku(ids(7023))->qty(), 1.0);
        QCOMPARE(g->whseId, std::optional<qint64>(1));
        QCOMPARE(m_bill->sumQty, 3.0);
    }
    void skuPickerEscAtFirstStep() {
        CartGoods *g = line(702);
        auto task = openBillSelectSku(g, m_bill.get());
        BillSelectSkuForm *form = nullptr;
        QTRY_VERIFY((form = pickerOnTop<BillSelectSkuForm>()) && form->loaded() && form->shownRows() == 3);
        pickerKey(form, Qt::Key_Right);
        pickerKey(form, Qt::Key_Escape);
        QCOMPARE(QCoro::waitFor(std::move(task)), std::optional<bool>(false));
        QCOMPARE(g->findSku(ids(7021))->qty(), 1.0); // what was changed stays
    }

    void colorSizeByKeys() {
        CartGoods *g = line(704);
        QVERIFY(g && g->isDressGoods());
        auto task = openBillSelectColorSize(g, m_bill.get());
        BillSelectColorSizeForm *form = shownColorSize();
        QVERIFY(form);
        int sizeColumns = 0;
        for (const auto &c : form->gridController()->stateManager()->refColumns().original())
            sizeColumns += c->field.startsWith(QLatin1String("size_")) ? 1 : 0;
        QCOMPARE(sizeColumns, 4);
        pickerKey(form, Qt::Key_3);
        pickerKey(form, Qt::Key_Return);
        QTRY_COMPARE(form->matrix().cellQty(0, 751), std::optional<double>(3));
        QCOMPARE(form->matrix().rowQty(0), 3.0);
        pickerKey(form, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QCoro::waitFor(std::move(task)), std::optional<bool>(true));
        QCOMPARE(g->findSku(ids(7041, 741, 751))->qty(), 3.0);
        QCOMPARE(g->findSku(ids(7041, 741, 751))->cartPrice, 50.0);
    }
    // Cells pasted with Ctrl+V from a spreadsheet reach the matrix and the saved SKUs as typed
    // ones do; a text that is no number leaves its cell alone.
    void colorSizePaste() {
        CartGoods *g = line(704);
        QVERIFY(g && g->isDressGoods());
        auto task = openBillSelectColorSize(g, m_bill.get());
        BillSelectColorSizeForm *form = shownColorSize();
        QVERIFY(form);
        QGuiApplication::clipboard()->setText(QStringLiteral("4\t2\n1\tabc\n"));
        pickerKey(form, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(form->matrix().cellQty(0, 751), std::optional<double>(4));
        QCOMPARE(form->matrix().cellQty(0, 752), std::optional<double>(2));
        QCOMPARE(form->matrix().cellQty(1, 751), std::optional<double>(1));
        QCOMPARE(form->matrix().cellQty(1, 752).value_or(0), 0.0);
        QCOMPARE(form->matrix().rowQty(0), 6.0);
        pickerKey(form, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QCoro::waitFor(std::move(task)), std::optional<bool>(true));
        QCOMPARE(g->findSku(ids(7041, 741, 751))->qty(), 4.0);
        QCOMPARE(g->findSku(ids(7041, 741, 752))->qty(), 2.0);
        QCOMPARE(g->findSku(ids(7041, 742, 751))->qty(), 1.0);
        QVERIFY(!g->findSku(ids(7041, 742, 752)) || g->findSku(ids(7041, 742, 752))->qty() == 0);
    }
    void colorSizeEscClosesWithout() {
        CartGoods *g = line(704);
        const auto before = g->itemList.size();
        auto task = openBillSelectColorSize(g, m_bill.get());
        BillSelectColorSizeForm *form = nullptr;
        QTRY_VERIFY((form = pickerOnTop<BillSelectColorSizeForm>()) && form->loaded());
        QTRY_VERIFY_WITH_TIMEOUT(form->gridController()->stateManager()->currentCell(), 3000);
        QTRY_VERIFY(form->grid()->isAncestorOf(QApplication::focusWidget()));
        pickerKey(form, Qt::Key_Escape);
        QVERIFY(!QCoro::waitFor(std::move(task)));
        QCOMPARE(g->itemList.size(), before);
    }

    // The other warehouse pressed in the stock bar, then the first one again while the other's
    // stock is still on its way: the picker ends on the first warehouse, and whenever it shows
    // itself loaded it shows that warehouse's stock.
    void warehousePressedAgainWhileLoading_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("sku") << "sku" << "report/stock/goods_detail";
        QTest::newRow("colour and size") << "colourSize" << "report/stock/goods_detail";
        QTest::newRow("batch") << "batch" << "report/stock/goods_batch";
    }
    void warehousePressedAgainWhileLoading() {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        TimeUtils::clock = [] { return QDateTime(QDate(2024, 3, 1), QTime(9, 0)); };
        BillPickerFrame *frame = nullptr;
        std::function<bool()> loaded;
        std::function<bool()> showsMain; // the stock of 主仓 (warehouse 2 differs)
        QCoro::Task<std::optional<bool>> task;
        QCoro::Task<std::optional<BillGoodsItem>> batchTask;
        if (kind == QLatin1String("sku")) {
            task = openBillSelectSku(line(702), m_bill.get());
            BillSelectSkuForm *form = nullptr;
            QTRY_VERIFY((form = pickerOnTop<BillSelectSkuForm>()));
            frame = form;
            loaded = [form] { return form->loaded(); };
            showsMain = [form] {
                return form->model().whseId() == 1 && form->shownRows() == 3 &&
                       form->rowTexts(1).value(1) == QLatin1String("  6");
            };
        } else if (kind == QLatin1String("colourSize")) {
            task = openBillSelectColorSize(line(704), m_bill.get());
            BillSelectColorSizeForm *form = nullptr;
            QTRY_VERIFY((form = pickerOnTop<BillSelectColorSizeForm>()));
            frame = form;
            loaded = [form] { return form->loaded(); };
            showsMain = [form] {
                return form->matrix().whseId() == 1 && form->gridController()->rows().size() == 3 &&
                       form->matrix().stockOf(741, 751) == 1 && form->matrix().stockOf(742, 752) == 0;
            };
        } else {
            CartGoods *g = line(705);
            GoodsSku *s = g->addSku(ids(7051), {{SkuKey::spec, QStringLiteral("盒")}});
            batchTask = openBillSelectBatch(g, s, m_bill.get());
            BillSelectBatchForm *form = nullptr;
            QTRY_VERIFY((form = pickerOnTop<BillSelectBatchForm>()));
            frame = form;
            loaded = [form] { return form->loaded(); };
            showsMain = [form] { return form->model().whseId() == 1 && form->rowWidgets().size() == 2; };
        }
        QTRY_VERIFY(loaded() && showsMain());
        BillGoodsStockBar *bar = frame->stockBar();
        QTRY_VERIFY(bar->loaded());
        QCOMPARE(bar->entryWidgets().size(), 2);
        QVERIFY(roads::settle(server()));
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = path, .delayMs = 0});
        QTest::mouseClick(bar->entryWidgets().at(1), Qt::LeftButton); // 分仓, held
        QTRY_COMPARE(server().heldAnswers(), 1);
        QTest::mouseClick(bar->entryWidgets().at(0), Qt::LeftButton); // 主仓 again
        QCOMPARE(bar->currentWhseId(), std::optional<qint64>(1));
        QVERIFY(roads::settle(server()));
        QVERIFY(!loaded() || showsMain());
        server().releaseStalled();
        QTRY_VERIFY(loaded() && showsMain());
        QVERIFY(roads::settle(server()));
        QCOMPARE(server().heldAnswers(), 0);
        QVERIFY(loaded() && showsMain());
        frame->finish();
        if (kind == QLatin1String("batch"))
            QVERIFY(!QCoro::waitFor(std::move(batchTask)));
        else
            QVERIFY(!QCoro::waitFor(std::move(task)));
    }

    void multiSelectByKeys() {
        auto task = openMultiSelectGoods(m_bill.get());
        MultiSelectGoodsForm *form = nullptr;
        QTRY_VERIFY((form = pickerOnTop<MultiSelectGoodsForm>()) && !form->goodsController()->isLoading() &&
                    form->goodsController()->rows().size() > 3);
        QVERIFY(!form->saveButton()->isEnabled());
        QCOMPARE(form->saveText(), QStringLiteral("保存所选（0）"));
        // One row per SKU: 702 shows its three specs.
        QTRY_VERIFY_WITH_TIMEOUT(form->goodsGrid()->isAncestorOf(QApplication::focusWidget()), 3000);
        LatticeGridStateManager *state = form->goodsController()->stateManager();
        const auto rows = form->goodsController()->rows();
        form->goodsController()->moveToCell(rows.at(0)->cell(FormGridFields::check), 0);
        pickerKey(form, Qt::Key_Space);
        form->goodsController()->moveToCell(rows.at(1)->cell(FormGridFields::check), 1);
        pickerKey(form, Qt::Key_Space);
        QCOMPARE(state->checkedRows().size(), size_t(2));
        QCOMPARE(form->choice().skuCount(), qint64(2));
        QCOMPARE(form->saveText(), QStringLiteral("保存所选（2）"));
        QVERIFY(form->saveButton()->isEnabled());

        // The kits tab lists the enabled kits only.
        form->tabBar()->select(1);
        QVERIFY(form->isCombo());
        QTRY_COMPARE(form->kitsController()->rows().size(), size_t(2));
        // A kit count pasted with Ctrl+V counts as typed: the kit is chosen with it.
        const auto kits = form->kitsController()->rows();
        form->kitsController()->moveToCell(kits.at(0)->cell(QStringLiteral("input_qty")), 0);
        form->kitsGrid()->grid()->setFocus();
        QTRY_VERIFY(form->kitsGrid()->isAncestorOf(QApplication::focusWidget()));
        QGuiApplication::clipboard()->setText(QStringLiteral("2"));
        pickerKey(form, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(kits.at(0)->value(QStringLiteral("input_qty")).toDouble(), 2.0);
        pickerKey(form, Qt::Key_S, Qt::AltModifier);
        const std::optional<MultiSelectResult> result = QCoro::waitFor(std::move(task));
        QVERIFY(result);
        qint64 skus = 0;
        for (const MultiGoods &g : result->goods)
            skus += g.skuList.size();
        QCOMPARE(skus, qint64(2));
        QCOMPARE(result->combo.size(), 1);
        QCOMPARE(result->combo.first().inputQty, 2.0);
    }
    void multiSelectKitEditKeepsChosenNumber() {
        MultiSelectGoodsForm::openKitEditor = [](std::optional<nlohmann::ordered_json> kit)
            -> QCoro::Task<std::optional<nlohmann::ordered_json>> {
            nlohmann::ordered_json edited = kit.value_or(nlohmann::ordered_json::object());
            edited["name"] = "改过的套件";
            edited["input_qty"] = 9.0;
            co_return edited;
        };
        auto task = openMultiSelectGoods(m_bill.get());
        MultiSelectGoodsForm *form = nullptr;
        QTRY_VERIFY((form = pickerOnTop<MultiSelectGoodsForm>()) && form->kitsController()->rows().size() == 2);
        const auto kits = form->kitsController()->rows();
        nlohmann::ordered_json row = gridRowMap(*kits.at(0));
        form->choice().typeKitQty(row, 1);
        form->kitsController()->updateRow(nlohmann::ordered_json{{"input_qty", 1.0}}, kits.at(0));
        testenv::wait(form->modifyRow(kits.at(0), true));
        QCOMPARE(kits.at(0)->value(QStringLiteral("name")).toString(), QStringLiteral("改过的套件"));
        QCOMPARE(kits.at(0)->value(QStringLiteral("input_qty")).toDouble(), 1.0);
        QCOMPARE(form->count(), qint64(1));
        pickerKey(form, Qt::Key_Escape);
        QVERIFY(!QCoro::waitFor(std::move(task)));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillPickerForms)

#include "tst_bill_picker_forms.moc"

} // namespace tst_bill_picker_forms
