// labels: gui integration
// The goods-bill form against the stand-in with scripted pickers: the rows it builds from the
// bill (entry row last), the row operations that put goods in, the two grids of a production
// bill, the view mode of a posted bill, cells that reach their own form when tabs move, and
// the lost-bill cache written when a new bill's tab closes.
#include "forms/bill/common/bill_footer_widgets.h"
#include "nav/bill_pages.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/info/bill_select_color_size_form.h"
#include "nav/form_routes.h"
#include "forms/home/home_tab_view.h"
#include "model/bill/cart_model.h"
#include "model/config/firm.h"
#include "model/sheet/excel_model.h"
#include "model/bill/goods_bill_buttons.h"
#include "model/sheet/xlsx_reader.h"
#include "network/http_transport.h"
#include "road_bill_support.h"
#include "road_support.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "standin_staff_routes.h"
#include "standin_tp_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/dialog_hooks.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/combo_selector.h"
#include "widget_test_main.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_text_cell.h"
#include "widget_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QAbstractButton>
#include <QToolButton>
#include <QtTest>
#include <cmath>

namespace tst_goods_bill_form {
using Json = nlohmann::ordered_json;

// One goods of one spec.
Json gbfGoods(qint64 id, const char *name, qint64 specId, double stock = 0)
{
    return Json{{"id", id},
                {"code", "G" + std::to_string(id)},
                {"name", name},
                {"unit_name", "个"},
                {"unit_id", 5},
                {"unit_type", 0},
                {"type", 0},
                {"spec_count", 1},
                {"default_spec_id", specId},
                {"default_spec_name", "个"},
                {"price", 2.5},
                {"discount", 1.0},
                {"stock_qty", stock},
                {"spec", Json::array({Json{{"id", specId}, {"name", "个"}, {"price", 2.5}, {"unit_rate", 1.0}}})}};
}

BillGoodsData gbfPicked(qint64 id, const char *name, qint64 specId, qint64 specCount = 1)
{
    BillGoodsData g;
    g.id = id;
    g.code = QStringLiteral("G%1").arg(id);
    g.name = QString::fromUtf8(name);
    g.defaultSpecId = specId;
    g.defaultSpecName = QStringLiteral("个");
    g.specCount = specCount;
    g.unitName = QStringLiteral("个");
    return g;
}

QStringList gbfRowKeys(FormGridController *ctrl)
{
    QStringList keys;
    for (const LatticeRowPtr &row : ctrl->rows())
        keys << QStringLiteral("%1/%2").arg(row->value(QStringLiteral("id")).toLongLong()).arg(
                    row->value(QStringLiteral("auto_id")).toLongLong() == 0 ? QStringLiteral("entry")
                                                                             : QStringLiteral("line"));
    return keys;
}

int gbfTabIndex(const QWidget *form)
{
    const auto &tabs = FormRoutes::formTabController().tabs();
    for (int i = 0; i < tabs.size(); ++i)
        if (tabs[i].content == form)
            return i;
    return -1;
}

qint64 gbfInt(const LatticeRowPtr &row, const char *field)
{
    const QVariant v = row->value(QString::fromLatin1(field));
    return v.isValid() && !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()) ? v.toLongLong()
                                                                                                        : 0;
}

// What the grid of one side shows against the bill: every SKU (each batch) in exactly one row,
// every row but the last one of a SKU, the entry row last, quantities, prices and amounts as
// the model holds them. Empty when they match.
QString gridMatchesBill(GoodsBillForm *form, FormGridController *ctrl)
{
    const bool expand = ctrl == form->secondGridCtrl;
    const auto rows = ctrl->rows();
    const bool draft = form->bm->status == 0;
    if (draft && (rows.empty() || gbfInt(rows.back(), "auto_id") != 0 || gbfInt(rows.back(), "id") != 0))
        return QStringLiteral("the last row is not the entry row");
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    QSet<QString> seen;
    for (size_t i = 0; i + (draft ? 1 : 0) < rows.size(); ++i) {
        const LatticeRowPtr &r = rows[i];
        GoodsSku *sku = form->bm->findSkuFromId(gbfInt(r, "auto_id"), gbfInt(r, "sku_auto_id"));
        if (!sku || !sku->goods || sku->goods->expand != expand)
            return QStringLiteral("row %1 shows no SKU of the bill").arg(i);
        const QVariant batchId = r->value(QStringLiteral("batch_id"));
        const bool batchRow = batchId.isValid() && !batchId.isNull() && !batchId.toString().isEmpty();
        const GoodsBatch *batch = batchRow ? sku->findBatchFromId(batchId.toLongLong()) : nullptr;
        if (batchRow != !sku->batchs.isEmpty() || (batchRow && !batch))
            return QStringLiteral("row %1 shows no batch of its SKU").arg(i);
        const QString key = QStringLiteral("%1/%2/%3").arg(sku->goods->autoId).arg(sku->autoId).arg(batch ? batch->id : -1);
        if (seen.contains(key))
            return QStringLiteral("row %1 shows a SKU a second time").arg(i);
        seen.insert(key);
        const double qty = batch ? batch->qty() : sku->qty();
        const double total = batch ? batch->cartTotal() : sku->cartTotal;
        if (!near(r->value(QStringLiteral("sku_qty")).toDouble(), qty) ||
            !near(r->value(QStringLiteral("sku_cart_price")).toDouble(), sku->cartPrice) ||
            !near(r->value(QStringLiteral("sku_cart_total")).toDouble(), total))
            return QStringLiteral("row %1 shows %2 × %3 = %4, the bill %5 × %6 = %7")
                .arg(i)
                .arg(r->value(QStringLiteral("sku_qty")).toDouble())
                .arg(r->value(QStringLiteral("sku_cart_price")).toDouble())
                .arg(r->value(QStringLiteral("sku_cart_total")).toDouble())
                .arg(qty)
                .arg(sku->cartPrice)
                .arg(total);
    }
    qsizetype expected = 0;
    for (const CartGoods *line : std::as_const(form->bm->cartGoodsList))
        if (line->expand == expand)
            for (const auto &sku : line->itemList)
                expected += sku->batchs.isEmpty() ? 1 : sku->batchs.size();
    if (expected != seen.size())
        return QStringLiteral("%1 SKU rows shown, the bill holds %2").arg(seen.size()).arg(expected);
    return {};
}
// The bill centre, recorded instead of opened.
class GbfPages : public BillPages::Factory {
public:
    int billLists = 0;
    void openBillList(std::optional<qint64>) override { ++billLists; }
};

// The after-save panel on screen.
BillSaveOkWidget *gbfSavePanel()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *panel = qobject_cast<BillSaveOkWidget *>(w); panel && panel->isVisible())
            return panel;
    return nullptr;
}

Json gbfStoredRecord() { return SpUtil::getObject(BM::lostCacheKey()).value_or(Json::object()); }

// Types into the cell the cursor waits in, as the user does once the form has moved it there
// (keys typed while a pick lands are held and handed on in order): the text, then Enter.
void gbfTypeHere(GoodsBillForm *form, const QString &field, const QString &text)
{
    LatticeGridStateManager *state = form->firstGridCtrl->stateManager();
    QTRY_VERIFY(state->currentColumnField() == field && state->isEditing() &&
                qobject_cast<LatticeTextCell *>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

class TstGoodsBillForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    GoodsBillPickers m_realPickers;

    standin::Server &server() { return m_standin->server(); }

    // A form in a tab of its own, loaded.
    GoodsBillForm *open(qint64 type, std::optional<qint64> tpId = std::nullopt, std::optional<qint64> billId = {},
                        bool withWarehouse = true)
    {
        BillFormArgs args;
        args.typeId = BillType{type};
        args.tpId = tpId;
        args.billId = billId;
        LoadBillOptions presets;
        if (withWarehouse) {
            WhseData w;
            w.id = 1;
            w.name = QStringLiteral("主仓");
            presets.whse = w;
        }
        auto *form = new GoodsBillForm(args, presets, m_frame->app.get());
        form->setGeometry(QRect(QPoint(0, 0), m_frame->app->size()));
        FormRoutes::formTabController().append(form, QStringLiteral("单据%1").arg(type));
        FormRoutes::formTabController().select(FormRoutes::formTabController().count() - 1);
        form->show();
        QPointer<GoodsBillForm> guard(form);
        const bool loaded = QTest::qWaitFor([&] {
            return guard && guard->loadsDone() > 0 && guard->firstGridCtrl->initialized() &&
                   !guard->firstGridCtrl->isLoading();
        }, 10000);
        if (!loaded)
            qWarning("form of type %lld did not load", type);
        QTest::qWait(20); // the load's follow-ups (focus, first paint) have run
        return guard;
    }
    void closeAll()
    {
        QTest::qWait(150); // the forms' last look-ups come back first
        while (FormRoutes::formTabController().count() > 0)
            FormRoutes::formTabController().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1300, 900));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installStaffRoutes(server());
        standin::installTpRoutes(server());
        standin::installCustomerRoutes(server()); // the customer picker's search
        standin::installBillMoneyRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installBillListRoutes(server()); // DELETE "bill/info"
        standin::installGoodsRoutes(server());
        standin::installGoodsListRoutes(server());
        for (const char *file : {"bill_goods.json", "bill_stock_subject.json"})
            QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/") + QLatin1String(file)));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        for (const Json &g : {gbfGoods(801, "茶杯", 91, 7), gbfGoods(802, "茶盘", 92), gbfGoods(803, "茶叶", 93)})
            server().store().collection(QStringLiteral("bill_goods")).rows.push_back(g);
        server().store().seed(QStringLiteral("bill_goods_stock"),
                              {Json{{"id", 50}, {"goods_id", 801}, {"whse_id", 1}, {"spec_id", 91}, {"color_id", 0},
                                    {"size_id", 0}, {"qty", 7.0}, {"dual_qty", 0.0}, {"order_qty", 0.0}, {"price", 1.5}}});
        // Kit 1: two of 802 and one of 803; kit 2: one of 802.
        server().store().seed(QStringLiteral("goods_combo_detail"),
                              {Json{{"combo_id", 1}, {"id", 802}, {"code", "G802"}, {"name", "茶盘"}, {"qty", 2.0},
                                    {"spec_id", 92}, {"spec_name", "个"}, {"type", 0}},
                               Json{{"combo_id", 1}, {"id", 803}, {"code", "G803"}, {"name", "茶叶"}, {"qty", 0.1},
                                    {"spec_id", 93}, {"spec_name", "个"}, {"type", 0}},
                               Json{{"combo_id", 2}, {"id", 802}, {"code", "G802"}, {"name", "茶盘"}, {"qty", 1.0},
                                    {"spec_id", 92}, {"spec_name", "个"}, {"type", 0}}});
        m_realPickers = GoodsBillForm::pickers;
    }
    void cleanupTestCase()
    {
        closeAll();
        GoodsBillForm::pickers = m_realPickers;
        Firm::reset();
        firmFormat() = FirmFormat{};
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init()
    {
        FirmData record;
        record.firmId = 1001;
        record.userId = 7;
        record.userName = QStringLiteral("管理员");
        record.viewCostPrice = true;
        record.placeBill = true;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        for (qint64 type : {1, 4, 6, 10, 11, 12}) {
            BillConfigData c;
            c.typeId = BillType{type};
            c.typeName = QStringLiteral("单据%1").arg(type);
            c.statusName = QStringLiteral("草稿,下单,发货");
            Firm::billConfigList.insert(type, c);
        }
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        GoodsBillForm::pickers = m_realPickers;
        SpUtil::remove(QStringLiteral("SearchGoods"));
        SpUtil::remove(BM::lostCacheKey());
    }
    void cleanup()
    {
        closeAll();
        m_dialogs.reset();
    }

    // A single-spec goods needs the customer first; then it stands above the entry row and
    // the cursor waits right of its name, editing.
    void singleSpecGoods()
    {
        GoodsBillForm *none = open(4);
        QVERIFY(none);
        testenv::wait(none->_addSelectGoods(none->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("请先选择客户！"));
        QVERIFY(none->bm->cartGoodsList.isEmpty());
        QCOMPARE(gbfRowKeys(none->firstGridCtrl), QStringList{QStringLiteral("0/entry")});
        closeAll();

        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        QCOMPARE(form->bm->tp.id, std::optional<qint64>(7));
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        QCOMPARE(form->bm->cartGoodsList.size(), 1);
        QCOMPARE(gbfRowKeys(form->firstGridCtrl), (QStringList{QStringLiteral("801/line"), QStringLiteral("0/entry")}));
        LatticeGridStateManager *state = form->firstGridCtrl->stateManager();
        QCOMPARE(state->currentRowIdx(), std::optional<int>(0));
        QVERIFY(state->isEditing());
        const auto shown = state->columns();
        int nameAt = -1, currentAt = -1;
        for (int i = 0; i < int(shown.size()); ++i) {
            if (shown[size_t(i)]->field == QLatin1String("name"))
                nameAt = i;
            if (shown[size_t(i)]->field == state->currentColumnField())
                currentAt = i;
        }
        QVERIFY2(nameAt >= 0 && currentAt > nameAt, qPrintable(state->currentColumnField().value_or(QString())));
        QCOMPARE(form->recentGoods().first().id, std::optional<qint64>(801));
    }

    // A stocktake starts at 0 counted, a cost adjustment at the stock.
    void startingQuantity_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<double>("qty");
        QTest::newRow("stocktake") << qint64(10) << 0.0;
        QTest::newRow("cost adjustment") << qint64(12) << 7.0;
    }
    void startingQuantity()
    {
        QFETCH(qint64, type);
        QFETCH(double, qty);
        GoodsBillForm *form = open(type);
        QVERIFY(form);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        QCOMPARE(form->bm->cartGoodsList.size(), 1);
        const GoodsSku *sku = form->bm->cartGoodsList.first()->itemList.first().get();
        QCOMPARE(sku->qty(), qty);
        QCOMPARE(gbfRowKeys(form->firstGridCtrl).last(), QStringLiteral("0/entry"));
    }

    // Two specs go through the SKU picker, which edits the line as it goes: whatever it
    // answers, the rows of both SKUs stand above the entry row; a picker left with no SKU
    // leaves no line behind.
    void twoSpecGoods_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("picked");
        QTest::newRow("confirmed") << "true" << true;
        QTest::newRow("cancelled after changes") << "false" << true;
        QTest::newRow("cancelled, nothing picked") << "false" << false;
    }
    void twoSpecGoods()
    {
        QFETCH(QString, answer);
        QFETCH(bool, picked);
        int opened = 0;
        GoodsBillForm::pickers.selectSku = [&](CartGoods *line, BM *, Json) -> QCoro::Task<std::optional<bool>> {
            ++opened;
            if (picked) {
                line->findAddSku({{SkuKey::spec, 62}}, {{SkuKey::spec, QStringLiteral("盒")}})->setQty(2);
                line->findAddSku({{SkuKey::spec, 61}}, {{SkuKey::spec, QStringLiteral("件")}})->setQty(1);
            }
            co_return answer == QLatin1String("true");
        };
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(601, "衬衫", 61, 2)));
        QTRY_COMPARE(opened, 1);
        if (picked) {
            QTRY_COMPARE(form->firstGridCtrl->rows().size(), size_t(3));
            QCOMPARE(gbfRowKeys(form->firstGridCtrl),
                     (QStringList{QStringLiteral("601/line"), QStringLiteral("601/line"), QStringLiteral("0/entry")}));
            QCOMPARE(form->bm->cartGoodsList.size(), 1);
        } else {
            QTRY_VERIFY(form->bm->cartGoodsList.isEmpty());
            QCOMPARE(gbfRowKeys(form->firstGridCtrl), QStringList{QStringLiteral("0/entry")});
        }
        const QString mismatch = gridMatchesBill(form, form->firstGridCtrl);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The SKU picker opened again on a line by a scan of its barcode, changed, then left by Esc
    // at its first step (false), by its close button (none) or confirmed: the grid shows the
    // line's SKUs whatever the answer, and a later pass over the line's SKUs (a price typed
    // on its row while another goods' row is current) writes no SKU into another row.
    void skuPickerLeftWithoutConfirming_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("change");
        for (const char *answer : {"false", "none", "true"})
            for (const char *change : {"new SKU"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(answer), QLatin1String(change))))
                    << QString::fromLatin1(answer) << QString::fromLatin1(change);
    }
    void skuPickerLeftWithoutConfirming()
    {
        QFETCH(QString, answer);
        QFETCH(QString, change);
        int opened = 0;
        GoodsBillForm::pickers.selectSku = [&](CartGoods *line, BM *, Json) -> QCoro::Task<std::optional<bool>> {
            ++opened;
            if (opened == 1) {
                line->findAddSku({{SkuKey::spec, 61}}, {{SkuKey::spec, QStringLiteral("件")}})->setQty(1);
                co_return true;
            }
            // As the picker's quantity keys do: each change lands in the line at once.
            if (change == QLatin1String("new SKU"))
                line->findAddSku({{SkuKey::spec, 62}}, {{SkuKey::spec, QStringLiteral("箱")}})->setQty(1);
            else if (change == QLatin1String("3 over 1"))
                line->itemList.first()->setQty(3);
            else
                line->removeSku(line->itemList.first().get());
            if (answer == QLatin1String("none"))
                co_return std::nullopt;
            co_return answer == QLatin1String("true");
        };
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        testenv::wait(form->_addSelectGoods(ctrl, gbfPicked(801, "茶杯", 91)));
        ctrl->setFocusCell(QStringLiteral("code"), ctrl->rows().back()); // typed into the entry row
        testenv::wait(form->_addSelectGoods(ctrl, gbfPicked(601, "衬衫", 61, 2)));
        QTRY_COMPARE(ctrl->rows().size(), size_t(3));
        ctrl->stateManager()->setEditing(false);
        QMap<LatticeKey, qint64> skuOfRow;
        for (const LatticeRowPtr &r : ctrl->rows())
            skuOfRow.insert(r->key(), gbfInt(r, "sku_auto_id"));

        TextEditor *scan = form->scanField(1);
        QVERIFY(scan && scan->lineEdit());
        scan->lineEdit()->setFocus();
        QTest::keyClicks(scan->lineEdit(), QStringLiteral("690601"), Qt::NoModifier, 2);
        QTest::keyClick(scan->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(opened, 2);
        QString mismatch;
        QTRY_VERIFY2_WITH_TIMEOUT((mismatch = gridMatchesBill(form, ctrl)).isEmpty(), qPrintable(mismatch), 10000);
        form->bm->refreshTotal();
        double shown = 0;
        for (const LatticeRowPtr &r : ctrl->rows())
            shown += r->value(QStringLiteral("sku_cart_total")).toDouble();
        QVERIFY(std::abs(shown - form->bm->cartTotal) < 1e-9);

        // A price typed on the line's remaining row, with the other goods' row current.
        LatticeRowPtr lineRow;
        for (const LatticeRowPtr &r : ctrl->rows())
            if (gbfInt(r, "id") == 601)
                lineRow = r;
        if (lineRow) {
            ctrl->setFocusCell(QStringLiteral("name"), ctrl->rows().front());
            const LatticeColumnPtr price =
                LatticeColumn::create(QStringLiteral("sku_cart_price"), QString(), LatticeColumnType::text());
            lineRow->setCell(QStringLiteral("sku_cart_price"), QStringLiteral("8"));
            ctrl->stateManager()->callbacks().onCellSubmitted(LatticeGridOnCellSubmittedEvent{
                price.get(), lineRow, lineRow->cell(QStringLiteral("sku_cart_price")), QStringLiteral("8")});
        }
        QTRY_VERIFY2_WITH_TIMEOUT((mismatch = gridMatchesBill(form, ctrl)).isEmpty(), qPrintable(mismatch), 10000);
        for (const LatticeRowPtr &r : ctrl->rows())
            if (skuOfRow.contains(r->key()))
                QCOMPARE(gbfInt(r, "sku_auto_id"), skuOfRow.value(r->key()));
        QCOMPARE(gbfInt(ctrl->rows().front(), "id"), 801);
    }

    // The colour and size picker's width: 0.8 of the window, at most 500 + 80 per size.
    void colourSizeWidth()
    {
        QCOMPARE(BillSelectColorSizeForm::dialogWidth(1200, 10), 960.0);
        QCOMPARE(BillSelectColorSizeForm::dialogWidth(1200, 3), 740.0);
    }

    // A batch goods on a cost adjustment without warehouse: told, and added without a batch.
    void batchWithoutWarehouse()
    {
        int batchPicks = 0;
        GoodsBillForm::pickers.selectBatch = [&](CartGoods *, GoodsSku *, BM *,
                                                std::optional<QString>) -> QCoro::Task<std::optional<BillGoodsItem>> {
            ++batchPicks;
            co_return std::nullopt;
        };
        GoodsBillForm *form = open(12, std::nullopt, std::nullopt, false);
        QVERIFY(form);
        QVERIFY(!form->bm->warehouse.id);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(603, "牛奶", 63)));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("必须先选择仓库")));
        QCOMPARE(batchPicks, 0);
        QCOMPARE(form->bm->cartGoodsList.size(), 1);
        QVERIFY(form->bm->cartGoodsList.first()->itemList.first()->batchs.isEmpty());
    }

    // A goods that does not exist yet: "新品", the cursor on its spec, a fresh entry row, the
    // warehouse of the last line.
    void newGoods()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        form->bm->cartGoodsList.first()->whseId = 2;
        form->bm->cartGoodsList.first()->whseName = QStringLiteral("分仓");
        BillGoodsData fresh;
        fresh.code = QStringLiteral("N1");
        fresh.name = QStringLiteral("新茶壶");
        fresh.isNewGoods = true;
        fresh.defaultSpecName = QStringLiteral("大号");
        form->firstGridCtrl->setFocusCell(QStringLiteral("code"), form->firstGridCtrl->rows().back());
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, fresh));
        QCOMPARE(form->bm->cartGoodsList.size(), 2);
        const CartGoods *line = form->bm->cartGoodsList.last();
        QVERIFY(line->newGoods);
        QCOMPARE(line->whseId, std::optional<qint64>(2));
        const auto rows = form->firstGridCtrl->rows();
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[1]->value(QStringLiteral("new_goods")).toBool(), true);
        QCOMPARE(rows[1]->value(QStringLiteral("auto_id")).toLongLong(), line->autoId);
        QCOMPARE(rows[1]->value(QStringLiteral("spec_name")).toString(), QStringLiteral("大号"));
        QCOMPARE(rows[2]->value(QStringLiteral("auto_id")).toLongLong(), 0);
        LatticeGridStateManager *state = form->firstGridCtrl->stateManager();
        QCOMPARE(state->currentColumnField(), std::optional<QString>(QStringLiteral("spec_name")));
        QCOMPARE(state->currentRowIdx(), std::optional<int>(1));
        QVERIFY(state->isEditing());
        // A new goods is not remembered among the recent ones.
        QCOMPARE(form->recentGoods().size(), 1);
    }

    // The tab of a bill with a new goods line closes while the goods is being created: the
    // late answer finds the bill gone, frees its copy once and sends no bill.
    void closedWhileNewGoodsAreCreated()
    {
        QPointer<GoodsBillForm> form = open(4, 7);
        QVERIFY(form);
        BillGoodsData fresh;
        fresh.code = QStringLiteral("N1");
        fresh.name = QStringLiteral("新茶壶");
        fresh.isNewGoods = true;
        fresh.defaultSpecName = QStringLiteral("大号");
        fresh.unitName = QStringLiteral("个");
        form->firstGridCtrl->setFocusCell(QStringLiteral("code"), form->firstGridCtrl->rows().back());
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, fresh));
        // The cursor waits in the spec cell with the typed name: Enter takes it, then the
        // quantity is typed (no price: the question is answered yes).
        gbfTypeHere(form, QStringLiteral("spec_name"), QString());
        gbfTypeHere(form, QStringLiteral("sku_qty"), QStringLiteral("2"));
        CartGoods *line = form->bm->cartGoodsList.last();
        QCOMPARE(line->itemList.size(), 1);
        GoodsSku *sku = line->itemList.first().get();
        QTRY_COMPARE(sku->qty(), 2.0);
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = QStringLiteral("base/unit/search_add_unit");
        late.delayMs = 0; // held until released
        server().addFault(late);
        server().clearRequests();
        m_dialogs->confirmAnswers = QList<bool>(5, true);
        auto *draft = form->buttonRow()->findChild<ExIconButton *>(
            QStringLiteral("goodsBillButton_%1").arg(int(GoodsBillButton::Draft)));
        QVERIFY(draft);
        QTest::mouseClick(draft, Qt::LeftButton);
        // The creation's progress shows and its unit request waits for its answer.
        QTRY_VERIFY(!m_dialogs->progressBars.isEmpty());
        QTRY_COMPARE(server().requestsTo(QStringLiteral("base/unit/search_add_unit")).size(), 1);
        FormRoutes::formTabController().removeAt(gbfTabIndex(form));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);
        server().releaseStalled(); // the answer comes, to a closed bill
        QTRY_COMPARE(HttpTransport::inFlight(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(server().requestsTo(QStringLiteral("bill/info")).isEmpty());
    }

    // The recent list: stored entries without a spec id or name are dropped, the service's
    // answer narrows it, a goods picked again moves to the front, and 50 is the most kept.
    void recentGoods()
    {
        QList<Json> stored;
        for (qint64 id = 1; id <= 50; ++id) {
            Json g = BillGoodsDataToJson(gbfPicked(900 + id, "旧货", 1)).value();
            g["name"] = QStringLiteral("旧货%1").arg(id).toStdString();
            stored << g;
        }
        Json noSpec = stored.first();
        noSpec.erase("default_spec_id");
        stored.prepend(noSpec);
        SpUtil::putObjectList(QStringLiteral("SearchGoods"), stored);
        QList<Json> allowed;
        for (qint64 id = 1; id <= 50; ++id)
            allowed << Json{{"id", 900 + id}};
        allowed.removeAt(9); // goods 910 is no longer the user's
        allowed << Json{{"id", 801}};
        server().store().seed(QStringLiteral("goods"), allowed);

        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        QTRY_COMPARE(form->recentGoods().size(), 49);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        QCOMPARE(form->recentGoods().size(), 50);
        QCOMPARE(form->recentGoods().first().id, std::optional<qint64>(801));
        form->firstGridCtrl->setFocusCell(QStringLiteral("code"), form->firstGridCtrl->rows().back());
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(802, "茶盘", 92)));
        QCOMPARE(form->recentGoods().size(), 50);
        QCOMPARE(form->recentGoods().first().id, std::optional<qint64>(802));
        QCOMPARE(form->recentGoods().last().name, QStringLiteral("旧货49")); // the oldest went
        QCOMPARE(form->recentGoods()[1].id, std::optional<qint64>(801));
        // Stored again when the form goes.
        closeAll();
        QCOMPARE(SpUtil::getObjectList(QStringLiteral("SearchGoods")).value_or(QList<Json>()).size(), 50);
    }

    // Goods and kits of the multi-select window: a line per goods, a line per run of one
    // component goods in each kit (two kits sharing a goods give two lines), quantities of the
    // kit count times the component's, all above the entry row.
    void multiSelectGoodsAndKits()
    {
        BM *asked = nullptr;
        GoodsBillForm::pickers.multiSelect = [&](BM *bill) -> QCoro::Task<std::optional<MultiSelectResult>> {
            asked = bill;
            MultiSelectResult r;
            MultiGoods g;
            g.id = 801;
            MultiSku s;
            s.specId = 91;
            s.specName = QStringLiteral("个");
            g.skuList << s;
            r.goods << g;
            GoodsComboData one;
            one.id = 1;
            one.inputQty = 3;
            GoodsComboData two;
            two.id = 2;
            two.inputQty = 1;
            r.combo << one << two;
            co_return r;
        };
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        testenv::wait(form->_openMultiSelectGoods(form->firstGridCtrl));
        QCOMPARE(asked, form->bm);
        QStringList lines;
        for (const CartGoods *line : std::as_const(form->bm->cartGoodsList))
            lines << QStringLiteral("%1 type %2 × %3").arg(line->id).arg(line->type).arg(line->itemList.first()->qty());
        QCOMPARE(lines, (QStringList{QStringLiteral("801 type 0 × 1"), QStringLiteral("802 type 2 × 6"),
                                     QStringLiteral("803 type 2 × 0.3"), QStringLiteral("802 type 2 × 1")}));
        QCOMPARE(gbfRowKeys(form->firstGridCtrl),
                 (QStringList{QStringLiteral("801/line"), QStringLiteral("802/line"), QStringLiteral("803/line"),
                              QStringLiteral("802/line"), QStringLiteral("0/entry")}));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("正在导入数据，请稍后...")));
        QVERIFY(m_dialogs->dismissals > 0);
    }

    // A kit component whose goods record does not load: the other components still become
    // lines, and the user is told which one did not.
    void multiSelectKitComponentNotLoaded()
    {
        GoodsBillForm::pickers.multiSelect = [](BM *) -> QCoro::Task<std::optional<MultiSelectResult>> {
            MultiSelectResult r;
            GoodsComboData kit;
            kit.id = 1;
            kit.name = QStringLiteral("茶具组");
            kit.inputQty = 1;
            r.combo << kit;
            co_return r;
        };
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        // The first component's record (茶盘) is refused.
        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("bill/goods/info"),
                           .message = QStringLiteral("服务繁忙")});
        testenv::wait(form->_openMultiSelectGoods(form->firstGridCtrl));
        QStringList lines;
        for (const CartGoods *line : std::as_const(form->bm->cartGoodsList))
            lines << QString::number(line->id);
        QCOMPARE(lines, QStringList{QStringLiteral("803")});
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("套件【茶具组】的货品【茶盘】没有加入单据：货品信息加载失败")});
    }

    // The partner's summary and the button after it, by bill type and state.
    void partnerSelectors_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("tp");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("button");
        QTest::newRow("sale, draft") << qint64(4) << qint64(7) << false << "调单";
        QTest::newRow("sale, just saved") << qint64(4) << qint64(7) << true << "去收款";
        QTest::newRow("sales order") << qint64(6) << qint64(7) << false << "";
        QTest::newRow("purchase, draft") << qint64(1) << qint64(8) << false << "调单";
        QTest::newRow("purchase, just saved") << qint64(1) << qint64(8) << true << "去付款";
    }
    void partnerSelectors()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, tp);
        QFETCH(bool, saved);
        QFETCH(QString, button);
        GoodsBillForm *form = open(type, tp);
        QVERIFY(form);
        QTRY_VERIFY(form->bm->tpAccount.has_value());
        form->bm->isSaved = saved;
        form->headProvider->refresh();
        PartnerSelector *partner = nullptr;
        QTRY_VERIFY((partner = form->headerRow() ? form->headerRow()->findChild<PartnerSelector *>() : nullptr));
        QCOMPARE(partner->inherits("ComboCustomer"), type == 4 || type == 6);
        QVERIFY(partner->summaryButton());
        QCOMPARE(partner->actionButton() ? partner->actionButton()->text() : QString(), button);
        const AcntTotalData totals = *form->bm->tpAccount;
        QVERIFY(partner->summaryText().contains(roundToCurrency(totals.billTotal)));
        QVERIFY(partner->summaryText().contains(roundToCurrency(totals.debt)));
    }

    // The summary's marks: the paid amount of a supplier reads positive; nothing loaded counts
    // 0 and shows the debt as a missing number.
    void partnerSummaryText()
    {
        AcntTotalData paid;
        paid.acntCount = 1;
        paid.acntTotal = -50;
        paid.debt = 30;
        const QString supplier = PartnerSelector::summaryMarked(false, paid);
        QVERIFY2(supplier.contains(QStringLiteral("┋") + roundToCurrency(50) + QStringLiteral("┋,")), qPrintable(supplier));
        QVERIFY(supplier.contains(QStringLiteral("付款")));
        QVERIFY(supplier.endsWith(QStringLiteral("欠 ‡") + roundToCurrency(30) + QStringLiteral("‡")));
        const QString empty = PartnerSelector::summaryMarked(true, std::nullopt);
        QVERIFY(empty.startsWith(QStringLiteral("交易 ┋0┋ 单")));
        QVERIFY2(empty.endsWith(QStringLiteral("欠款 ‡") + roundToCurrency(NumValue()) + QStringLiteral("‡")), qPrintable(empty));
    }

    // End to end: a new sale of three goods put in by the row operation, placed with the bill
    // model's save, opens again with the same lines, totals and footer to the cent.
    void saleRoundTrip()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        const struct {
            qint64 goods, spec;
            const char *name;
            double qty, price;
        } lines[] = {{801, 91, "茶杯", 3, 12.35}, {802, 92, "茶盘", 2, 8.4}, {803, 93, "茶叶", 5, 19.99}};
        for (const auto &l : lines) {
            form->firstGridCtrl->setFocusCell(QStringLiteral("code"), form->firstGridCtrl->rows().back());
            testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(l.goods, l.name, l.spec)));
            // The cell left editing is written into the line first; the values are set after it.
            form->firstGridCtrl->stateManager()->setEditing(false);
            GoodsSku *sku = form->bm->cartGoodsList.last()->itemList.first().get();
            sku->setQty(l.qty);
            sku->price = sku->cartPrice = l.price;
        }
        form->bm->refreshTotal();
        const qint64 cents = qRound64(form->bm->finalTotal * 100);
        QCOMPARE(cents, qint64(3705 + 1680 + 9995));
        for (int i = 0; i < 5; ++i) {
            m_dialogs->confirmAnswers << true;
            m_dialogs->warningAnswers << true;
        }
        const bool placed = testenv::wait(form->bm->saveBill(1));
        QVERIFY2(placed, qPrintable((m_dialogs->toasts + m_dialogs->tips + m_dialogs->confirms).join(QLatin1Char('|'))));
        const qint64 saved = form->bm->effectBill.id.value_or(form->bm->id);
        closeAll();

        GoodsBillForm *again = open(4, std::nullopt, saved);
        QVERIFY(again);
        QTRY_COMPARE(again->firstGridCtrl->rows().size(), size_t(3));
        QStringList got;
        for (const CartGoods *line : std::as_const(again->bm->cartGoodsList))
            for (const auto &sku : line->itemList)
                got << QStringLiteral("%1 %2 × %3 = %4")
                           .arg(line->name)
                           .arg(sku->qty())
                           .arg(qRound64(sku->cartPrice * 100))
                           .arg(qRound64(sku->cartTotal * 100));
        QCOMPARE(got, (QStringList{QStringLiteral("茶杯 3 × 1235 = 3705"), QStringLiteral("茶盘 2 × 840 = 1680"),
                                   QStringLiteral("茶叶 5 × 1999 = 9995")}));
        QCOMPARE(qRound64(again->bm->finalTotal * 100), cents);
        // The rows show the same lines, in order.
        QStringList names;
        for (const LatticeRowPtr &row : again->firstGridCtrl->rows())
            names << row->value(QStringLiteral("name")).toString();
        QCOMPARE(names, (QStringList{QStringLiteral("茶杯"), QStringLiteral("茶盘"), QStringLiteral("茶叶")}));
        auto *total = again->footerRow()->findChild<BillTotalWidget *>();
        QVERIFY(total);
        QCOMPARE(total->amountLabel()->text(), QStringLiteral("153.8"));
    }

    // A 20-line sheet of a sales bill priced by the partner's level: each line asks for its
    // price (answered late). Meanwhile a second "Excel导入" opens no second import, "草稿" saves
    // nothing and a click on the grid does not reach the form; after it one save with all lines.
    void importHoldsTheForm()
    {
        server().clearRequests(); // the sale saved by the case before is not this one's
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        form->bm->tp.levelId = 2;
        QList<ExcelModel::Row> sheetRows{ExcelModel::billSheetHeader(BillType::Sale)};
        for (int i = 0; i < 20; ++i) {
            ExcelModel::Row r{QStringLiteral("G801"), QStringLiteral("茶杯"), QStringLiteral("个"), QString(), QString(),
                              QString(), QString(), 1.0, QString()};
            while (r.size() < ExcelModel::kBillSheetColumns)
                r << QString();
            sheetRows << r;
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lines.xlsx"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(ExcelModel::encodeXlsx(sheetRows));
        out.close();
        XlsxLimits limits;
        limits.keepRows = XlsxLimits::kImportKeepRows;
        XlsxResult read = XlsxReader::readNow(file, limits);
        QVERIFY(std::holds_alternative<XlsxSheet>(read));
        const XlsxSheet sheet = std::get<XlsxSheet>(read);
        // The instructions dialog answers with the sheet the user picked.
        auto opened = std::make_shared<int>(0);
        const auto realDialog = ExcelModel::billImportDialog;
        const auto restore = qScopeGuard([realDialog] { ExcelModel::billImportDialog = realDialog; });
        ExcelModel::billImportDialog = [sheet, opened](BM *, QPointer<QObject>) -> QCoro::Task<std::optional<XlsxSheet>> {
            ++*opened;
            co_return std::optional<XlsxSheet>(sheet);
        };
        server().addFault(standin::Fault{.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/price/track"),
                                         .times = -1, .delayMs = 300});
        // The real progress box: the form's input is held there.
        const auto scriptedShow = DialogHooks::showProgressBar;
        const auto scriptedHide = DialogHooks::hideProgress;
        const auto restoreProgress = qScopeGuard([scriptedShow, scriptedHide] {
            DialogHooks::showProgressBar = scriptedShow;
            DialogHooks::hideProgress = scriptedHide;
        });
        DialogHooks::showProgressBar = [](ProgressBarRequest r) { showProgressBarBox(r.text, r.value, r.maximum); };
        DialogHooks::hideProgress = [] { hideProgressBarBox(); };
        const auto saves = [this] {
            int n = 0;
            for (const standin::Request &r : server().requestsTo(QStringLiteral("bill/info")))
                n += r.method != QLatin1String("GET");
            return n;
        };
        // Found again at each press: the bar may be drawn again meanwhile.
        const auto button = [form](GoodsBillButton::Kind which) {
            return form->findChild<ExIconButton *>(QStringLiteral("goodsBillButton_%1").arg(int(which)));
        };
        QVERIFY(button(GoodsBillButton::Excel) && button(GoodsBillButton::Draft));
        QTest::mouseClick(button(GoodsBillButton::Excel), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("base/price/track")).isEmpty(), 5000);
        // The grid under the progress takes no click; the buttons' own paths refuse too.
        QVERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("ProgressBarDialog")));
        const int linesBefore = int(form->bm->cartGoodsList.size());
        QTest::mouseClick(button(GoodsBillButton::Excel), Qt::LeftButton);
        QTest::mouseClick(button(GoodsBillButton::Draft), Qt::LeftButton);
        QVERIFY(form->findChild<LatticeGrid *>());
        QTest::mouseClick(form->findChild<LatticeGrid *>(), Qt::LeftButton);
        testenv::wait(form->importExcel());
        testenv::wait(form->saveBill(0));
        QCOMPARE(*opened, 1);
        QCOMPARE(saves(), 0);
        QVERIFY(linesBefore < 20);
        QTRY_VERIFY_WITH_TIMEOUT(!form->work().isBusy(slot::import), 20000);
        QCOMPARE(form->bm->cartGoodsList.size(), qsizetype(20));
        QTRY_VERIFY(!DialogRoute::top() || !DialogRoute::top()->findChild<QWidget *>(QStringLiteral("ProgressBarDialog")));
        server().clearFaults();
        for (int i = 0; i < 5; ++i) {
            m_dialogs->confirmAnswers << true;
            m_dialogs->warningAnswers << true;
        }
        QVERIFY(button(GoodsBillButton::Draft));
        QTest::mouseClick(button(GoodsBillButton::Draft), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(saves(), 1, 10000);
        const auto sent = server().requestsTo(QStringLiteral("bill/info"));
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->method != QLatin1String("GET")) {
                const Json body = Json::parse(it->body.toStdString(), nullptr, false);
                QVERIFY(body.is_object());
                QCOMPARE(body["goods"].size(), size_t(20));
                break;
            }
        QCOMPARE(*opened, 1);
        // The after-save panel is left with "退出", so no later case meets it.
        BillSaveOkWidget *panel = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panel = gbfSavePanel()), 10000);
        auto *leave = panel->findChild<ExIconButton *>(QStringLiteral("saveOk5"));
        QVERIFY(leave);
        QTest::mouseClick(leave, Qt::LeftButton);
        QTRY_VERIFY(!gbfSavePanel());
    }

    // "改为草稿", "删除单据", "强制完成" or "取消强制完成" pressed again while its request runs
    // asks and sends nothing more.
    void secondPressWhileWriting_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("saveStatus"); // of the bill then opened from its id
        QTest::newRow("改为草稿") << int(GoodsBillButton::Rollback) << "bill/rollback" << "POST" << qint64(4) << qint64(1);
        QTest::newRow("删除单据") << int(GoodsBillButton::Delete) << "bill/info" << "DELETE" << qint64(4) << qint64(0);
        QTest::newRow("强制完成") << int(GoodsBillButton::ForceEnd) << "bill/force_end" << "POST" << qint64(6) << qint64(1);
        // A finished order with a quantity given up by a force end.
        QTest::newRow("取消强制完成") << int(GoodsBillButton::RestoreEnd) << "bill/restore_end" << "POST" << qint64(6)
                                  << qint64(2);
    }
    void secondPressWhileWriting()
    {
        QFETCH(int, button);
        QFETCH(QString, path);
        QFETCH(QString, method);
        QFETCH(qint64, type);
        QFETCH(qint64, saveStatus);
        Firm::data.deleteBill = true;
        Firm::data.modifyBill = true;
        GoodsBillForm *form = open(type, 7);
        QVERIFY(form);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        form->bm->cartGoodsList.first()->itemList.first()->setQty(2);
        form->bm->refreshTotal();
        m_dialogs->confirmAnswers = QList<bool>(5, true);
        m_dialogs->warningAnswers = QList<bool>(5, true);
        QVERIFY(testenv::wait(form->bm->saveBill(std::min<qint64>(saveStatus, 1))));
        const qint64 saved = form->bm->effectBill.id.value_or(form->bm->id);
        closeAll();
        if (saveStatus == 2) {
            std::optional<Json> stored = server().store().find(QStringLiteral("bill_info"), QString::number(saved));
            QVERIFY(stored);
            (*stored)["status"] = 2;
            for (Json &row : (*stored)["rows"])
                for (Json &detail : row["details"])
                    detail["end_qty"] = 1.0;
            server().store().seed(QStringLiteral("bill_info"), {*stored});
        }
        QPointer<GoodsBillForm> view = open(type, std::nullopt, saved);
        QVERIFY(view);
        QCOMPARE(view->bm->status, saveStatus);
        QVERIFY(view);
        QPointer<ExIconButton> press =
            view->buttonRow()->findChild<ExIconButton *>(QStringLiteral("goodsBillButton_%1").arg(button));
        QVERIFY(press);
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = path;
        late.method = method;
        late.delayMs = 500;
        server().addFault(late);
        server().clearRequests();
        m_dialogs->confirms.clear();
        m_dialogs->confirmAnswers = {true, true};
        QTest::mouseClick(press, Qt::LeftButton);
        QTest::qWait(100); // a close that must not come: a fixed wait is the check
        QVERIFY(press && press->isVisible());
        QTest::mouseClick(press, Qt::LeftButton);
        // The late answer is in, and no second request came after it.
        QTRY_VERIFY_WITH_TIMEOUT(server().heldAnswers() == 0 && HttpTransport::inFlight() == 0, 10000);
        int sent = 0;
        for (const standin::Request &r : server().requestsTo(path))
            sent += r.method == method;
        QCOMPARE(sent, 1);
        QCOMPARE(m_dialogs->confirms.size(), 1);
    }

    // A posted bill: select mode, row numbers only, no entry row, "合计：", stock hidden,
    // columns sort.
    void postedBillViewMode()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        form->bm->cartGoodsList.first()->itemList.first()->setQty(2);
        form->bm->refreshTotal();
        for (int i = 0; i < 5; ++i) {
            m_dialogs->confirmAnswers << true;
            m_dialogs->warningAnswers << true;
        }
        const bool placed = testenv::wait(form->bm->saveBill(1));
        QVERIFY2(placed, qPrintable((m_dialogs->toasts + m_dialogs->tips + m_dialogs->confirms).join(QLatin1Char('|'))));
        const qint64 saved = form->bm->effectBill.id.value_or(form->bm->id);
        QVERIFY(saved > 0);
        closeAll();

        GoodsBillForm *view = open(4, std::nullopt, saved);
        QVERIFY(view);
        QCOMPARE(view->bm->status, qint64(1));
        QTRY_COMPARE(gbfRowKeys(view->firstGridCtrl), QStringList{QStringLiteral("801/line")});
        FormGrid *grid = view->grid(1);
        QVERIFY(grid);
        QVERIFY(grid->grid()->stateManager().mode() == LatticeGridMode::select);
        QStringList fields;
        for (const auto &c : view->firstGridCtrl->columns())
            fields << c->field;
        QVERIFY(fields.contains(FormGridFields::rowNumber));
        QVERIFY(!fields.contains(FormGridFields::del));
        auto *sum = grid->findChild<QLabel *>(QStringLiteral("gridSumLabel"));
        QVERIFY(sum);
        QCOMPARE(sum->text(), QStringLiteral("合计："));
        QVERIFY(!view->findChild<QWidget *>(QStringLiteral("scanFieldSlot1")));
        // Its customer is shown but takes no input.
        auto *customer = view->headerRow()->findChild<ComboCustomer *>();
        QVERIFY(customer);
        QCOMPARE(customer->selector()->editor()->text(), QStringLiteral("王五"));
        QVERIFY(!customer->selector()->isEnabledTo(view));
        for (const auto &c : view->firstGridCtrl->columns()) {
            if (c->field == QLatin1String("stock_qty"))
                QVERIFY(c->hide);
            if (c->field == QLatin1String("name"))
                QVERIFY(c->enableSorting);
        }
    }

    // Production: two grids, the label of the grid last focused stands out, and the handle
    // keeps the finished-goods grid at 200 or more (the upper limit first when the body is low).
    // A whole-bill discount through the footer's "打折优惠：" and its dialog: a custom column
    // worked out from the deal amount holds the new amount's figure in the SKUs (what printing
    // and saving read) and in the cells. (The discount is a rate of its own: the deal price
    // stays, the amount follows, so the formula reads the amount.)
    void discountUpdatesFormulaCustomColumns()
    {
        const QString layout = QStringLiteral("goods_bill_form_14");
        // The layout as the grid's formula page stores it: deal amount × 2.
        const Json steps = Json::array({Json{{"field", "sku_cart_total"}, {"type", 0}, {"val", "成交金额"}},
                                        Json{{"field", ""}, {"type", 1}, {"val", "*"}},
                                        Json{{"field", ""}, {"type", 0}, {"val", "2"}}});
        SpUtil::putObject(layout, Json{{"custom1", Json{{"hide", false}, {"calc_list", steps}}}});
        const auto restore = qScopeGuard([layout] { SpUtil::remove(layout); });
        Firm::data.modifySalePrice = true;
        firmFormat().decimalDiscount = 2;
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        m_frame->app->activateWindow();
        for (const auto &[id, spec] : {std::pair{qint64(801), qint64(91)}, std::pair{qint64(802), qint64(92)}}) {
            form->firstGridCtrl->setFocusCell(QStringLiteral("code"), form->firstGridCtrl->rows().back());
            testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(id, "茶", spec)));
            // The cell left editing is written into the line first; the quantity is set after it.
            form->firstGridCtrl->stateManager()->setEditing(false);
            form->bm->cartGoodsList.last()->itemList.first()->setQty(2);
        }
        QTRY_COMPARE(form->bm->cartGoodsList.size(), 2);
        form->bm->refreshTotal();
        // The footer is built again as the bill changes: the button shown now.
        const auto shownButton = [form]() -> ExIconButton * {
            for (ExIconButton *b : form->findChildren<ExIconButton *>(QStringLiteral("billDiscountButton")))
                if (b->isVisible())
                    return b;
            return nullptr;
        };
        ExIconButton *button = nullptr;
        QTRY_VERIFY2((button = shownButton()),
                     qPrintable(QStringLiteral("%1 discount buttons, footer shown %2")
                                    .arg(form->findChildren<ExIconButton *>(QStringLiteral("billDiscountButton")).size())
                                    .arg(form->footerRow() && form->footerRow()->isVisible())));
        QTest::mouseClick(button, Qt::LeftButton);
        DialogRoute *dialog = nullptr;
        QTRY_VERIFY((dialog = DialogRoute::top()) && dialog->findChild<ItemEditor *>(QStringLiteral("rateRow")));
        QLineEdit *rate = dialog->findChild<ItemEditor *>(QStringLiteral("rateRow"))->editor()->lineEdit();
        QTRY_VERIFY(rate->hasFocus());
        QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(rate, QStringLiteral("0.9"));
        auto *buttons = dialog->findChild<SaveAndCancel *>();
        QVERIFY(buttons);
        QStringList fields;
        for (const char *row : {"rateRow", "reductionRow", "finalRow"})
            if (auto *e = dialog->findChild<ItemEditor *>(QString::fromLatin1(row)))
                fields << e->editor()->lineEdit()->text();
        QStringList lines;
        for (CartGoods *line : std::as_const(form->bm->cartGoodsList))
            lines << QStringLiteral("%1×%2").arg(line->itemList.first()->qty()).arg(line->itemList.first()->cartPrice);
        const QString shown = fields.join(QLatin1Char('/')) + QStringLiteral(" ") + lines.join(QLatin1Char(','));
        QTest::mouseClick(buttons->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(DialogRoute::top() != dialog);
        for (CartGoods *line : std::as_const(form->bm->cartGoodsList)) {
            const auto &sku = line->itemList.first();
            QTRY_COMPARE(sku->discount(), 0.9);
            QVERIFY2(qAbs(sku->cartTotal - 4.5) < 1e-9, qPrintable(shown + QStringLiteral(" → %1").arg(sku->cartTotal)));
            QCOMPARE(sku->custom1, QStringLiteral("9"));
        }
        for (const LatticeRowPtr &row : form->firstGridCtrl->rows())
            if (gbfInt(row, "id") != 0)
                QCOMPARE(row->value(QStringLiteral("custom1")).toString(), QStringLiteral("9"));
        QCOMPARE(gridMatchesBill(form, form->firstGridCtrl), QString());
    }

    void productionGrids()
    {
        GoodsBillForm *form = open(11);
        QVERIFY(form);
        QVERIFY(form->grid(1) && form->grid(2));
        QTRY_VERIFY(form->secondGridCtrl->initialized() && !form->secondGridCtrl->rows().empty());
        QCOMPARE(form->sideLabel(1)->property("highlighted").toBool(), true);
        QCOMPARE(form->sideLabel(2)->property("highlighted").toBool(), false);
        m_frame->app->activateWindow();
        form->secondGridCtrl->setFocusCell(QStringLiteral("name"), form->secondGridCtrl->rows().back());
        form->secondGridCtrl->stateManager()->setEditing(true); // the cell editor takes the focus
        QTRY_COMPARE(form->sideLabel(2)->property("highlighted").toBool(), true);
        QCOMPARE(form->sideLabel(1)->property("highlighted").toBool(), false);
        QCOMPARE(form->focusCtrl(), form->secondGridCtrl);
        // The scan labels follow the grid that has the cell: "扫码录入：" of the first grid is grey.
        const auto scanLabelGrey = [form](int side) {
            QLabel *l = form->scanField(side)->parentWidget()->findChild<QLabel *>(QStringLiteral("scanLabel"));
            return l && !l->styleSheet().isEmpty();
        };
        QVERIFY(scanLabelGrey(1));
        QVERIFY(!scanLabelGrey(2));

        const int body = form->findChild<QWidget *>(QStringLiteral("goodsBillBody"))->height();
        QVERIFY2(body > 400, qPrintable(QString::number(body)));
        form->dragGridHandle(50); // down: lower
        QCOMPARE(form->gridHeight(), 200);
        form->dragGridHandle(-100); // up: higher
        QCOMPARE(form->gridHeight(), 300);
        form->dragGridHandle(-5000);
        QCOMPARE(form->gridHeight(), body - 200);
        QTRY_COMPARE(form->findChild<QWidget *>(QStringLiteral("finishedGoodsPanel"))->height(), body - 200);

        // In a body too low for two grids the height kept is never below 200; a kept height
        // below it opens the next production bill at 200.
        QWidget *bodyHost = form->findChild<QWidget *>(QStringLiteral("goodsBillBody"));
        bodyHost->setFixedHeight(150);
        QTRY_COMPARE(bodyHost->height(), 150);
        form->dragGridHandle(-10);
        QVERIFY2(form->gridHeight() >= 200, qPrintable(QString::number(form->gridHeight())));
        closeAll();
        QVERIFY(SpUtil::getDouble(QStringLiteral("goodsBillGridHeight"), 0) >= 200);
        SpUtil::putDouble(QStringLiteral("goodsBillGridHeight"), -200);
        GoodsBillForm *next = open(11);
        QVERIFY(next);
        QTRY_COMPARE(next->findChild<QWidget *>(QStringLiteral("finishedGoodsPanel"))->height(), 200);
        SpUtil::remove(QStringLiteral("goodsBillGridHeight"));
    }

    // A cell button reaches the form whose columns drew it, after a tab to its left closed.
    void cellsReachTheirOwnForm()
    {
        QList<BM *> asked;
        GoodsBillForm::pickers.multiSelect = [&](BM *bill) -> QCoro::Task<std::optional<MultiSelectResult>> {
            asked << bill;
            co_return std::nullopt;
        };
        FormRoutes::formTabController().append(new QLabel(QStringLiteral("首页")), QStringLiteral("首页"), false);
        QPointer<GoodsBillForm> left = open(4, 7);
        QPointer<GoodsBillForm> right = open(4, 9);
        QVERIFY(left && right);
        const auto press = [](GoodsBillForm *form) {
            LatticeColumnPtr name;
            for (const auto &c : form->firstGridCtrl->columns())
                if (c->field == QLatin1String("name"))
                    name = c;
            QVERIFY(name && name->renderer);
            const LatticeRowPtr entry = form->firstGridCtrl->rows().back();
            LatticeRenderContext ctx{name.get(), int(form->firstGridCtrl->rows().size()) - 1, entry.get(),
                                     entry->cell(QStringLiteral("name"))};
            std::unique_ptr<QWidget> w(name->renderer(ctx));
            auto *button = w ? w->findChild<QToolButton *>(QStringLiteral("gbcMark")) : nullptr;
            QVERIFY(button);
            button->click();
        };
        FormRoutes::formTabController().removeAt(0); // the tab left of both
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        press(right);
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked.last(), right->bm);
        // Now the left one closes: the right one still hears its own cells only.
        FormRoutes::formTabController().select(0);
        const int leftIndex = gbfTabIndex(left);
        QVERIFY(leftIndex >= 0);
        press(left);
        QTRY_COMPARE(asked.size(), 2);
        QCOMPARE(asked.last(), left->bm);
        FormRoutes::formTabController().removeAt(leftIndex);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!left);
        press(right);
        QTRY_COMPARE(asked.size(), 3);
        QCOMPARE(asked.last(), right->bm);
    }

    // Closing a new bill's tab 3 s after a line was added (before the 10-s tick) leaves the
    // line in the lost-bill cache.
    void closingWritesTheLostCache()
    {
        QPointer<GoodsBillForm> form = open(4, 7);
        QVERIFY(form);
        QVERIFY(form->lostCacheTimer() && form->lostCacheTimer()->isActive());
        QCOMPARE(form->lostCacheTimer()->interval(), 10000);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        form->bm->cartGoodsList.first()->itemList.first()->setQty(3);
        QTest::qWait(3000); // edits within the interval must not restart the tick: time itself must pass
        QVERIFY(form->lostCacheTimer()->remainingTime() > 0);
        FormRoutes::formTabController().removeAt(gbfTabIndex(form));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);
        const Json cache = SpUtil::getObject(BM::lostCacheKey()).value_or(Json::object());
        QVERIFY2(cache.contains("goods") && cache["goods"].size() == 1, cache.dump().c_str());
        // A new bill without lines writes nothing when it closes (a saved bill: see
        // savedBillIsNotOfferedAgain).
        SpUtil::remove(BM::lostCacheKey());
        QPointer<GoodsBillForm> draft = open(4, 7);
        QVERIFY(draft);
        QVERIFY(draft->lostCacheTimer());
        closeAll();
        QVERIFY(!SpUtil::getObject(BM::lostCacheKey()) ||
                !SpUtil::getObject(BM::lostCacheKey())->contains("goods")); // no line: nothing worth keeping
    }

    // A draft saved with the draft button never comes back as a lost bill, whatever is chosen
    // after the save, although a tick falls while the after-save panel is open.
    void savedBillIsNotOfferedAgain_data()
    {
        QTest::addColumn<int>("choice"); // of the after-save panel
        QTest::newRow("退出") << 5;
        QTest::newRow("单据中心") << 4;
        QTest::newRow("继续开单") << 3;
        QTest::newRow("查看单据") << 1;
    }
    void savedBillIsNotOfferedAgain()
    {
        QFETCH(int, choice);
        GbfPages pages;
        BillPages::installFactory(&pages);
        const auto restorePages = qScopeGuard([] { BillPages::installFactory(nullptr); });
        server().clearRequests();
        QPointer<GoodsBillForm> form = open(4, 7);
        QVERIFY(form);
        form->lostCacheTimer()->setInterval(100);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        gbfTypeHere(form, QStringLiteral("sku_qty"), QStringLiteral("3"));
        QTRY_VERIFY(gbfStoredRecord().contains("goods")); // the timer keeps the typed bill
        auto *draft = form->buttonRow()->findChild<ExIconButton *>(
            QStringLiteral("goodsBillButton_%1").arg(int(GoodsBillButton::Draft)));
        QVERIFY(draft);
        m_dialogs->confirmAnswers = QList<bool>(5, true);
        QTest::mouseClick(draft, Qt::LeftButton);
        BillSaveOkWidget *panel = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panel = gbfSavePanel()), 10000);
        QTest::qWait(400); // past ticks, the panel still open
        QCOMPARE(gbfStoredRecord(), Json::object());
        auto *button = panel->findChild<ExIconButton *>(QStringLiteral("saveOk%1").arg(choice));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!gbfSavePanel());
        const auto posts = [this] {
            int n = 0;
            for (const standin::Request &r : server().requestsTo(QStringLiteral("bill/info")))
                n += r.method == QLatin1String("POST");
            return n;
        };
        if (choice == 5 || choice == 4) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTRY_VERIFY(!form);
            QCOMPARE(pages.billLists, choice == 4 ? 1 : 0);
        } else if (choice == 3) {
            QTRY_VERIFY(form->bm->cartGoodsList.isEmpty());
            QTest::qWait(300); // a record that must not be written: a fixed wait is the check
            QVERIFY(!form->headBar()->findChild<ExIconButton *>(QStringLiteral("lostBillButton")));
            QCOMPARE(gbfStoredRecord(), Json::object());
            // The next bill is kept again, under its own token.
            testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(802, "茶盘", 92)));
            QTRY_VERIFY(gbfStoredRecord().contains("goods"));
            const Json record = gbfStoredRecord();
            QCOMPARE(record["goods"].size(), size_t(1));
            QCOMPARE(record["goods"][0]["id"], Json(802));
            QCOMPARE(QString::fromStdString(record["bill_token"].get<std::string>()), form->bm->lostCacheToken());
            QCOMPARE(posts(), 1);
            return;
        } else {
            QTRY_VERIFY(form->bm->id > 0); // the saved draft, loaded
            QTest::qWait(300); // a record that must not be written: a fixed wait is the check
            QCOMPARE(gbfStoredRecord(), Json::object());
            FormRoutes::formTabController().removeAt(gbfTabIndex(form));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!form);
        }
        QCOMPARE(gbfStoredRecord(), Json::object());
        QCOMPARE(posts(), 1);
        QPointer<GoodsBillForm> next = open(4, 7);
        QVERIFY(next);
        QTest::qWait(50); // a button that must not show: a fixed wait is the check
        QVERIFY(!next->headBar()->findChild<ExIconButton *>(QStringLiteral("lostBillButton")));
    }

    // Another customer on a bill whose price was typed: Enter at the question (its default
    // button) keeps the prices and asks for none; "confirm" re-prices the line.
    void enterKeepsTypedPrices_data()
    {
        QTest::addColumn<bool>("enter"); // else the confirm button
        QTest::newRow("Enter") << true;
        QTest::newRow("confirm") << false;
    }
    void enterKeepsTypedPrices()
    {
        QFETCH(bool, enter);
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        GoodsSku *sku = form->bm->cartGoodsList.first()->itemList.first().get();
        sku->price = sku->cartPrice = 9.99;
        QList<ConfirmRequest> asked;
        const auto scripted = DialogHooks::showConfirm;
        const auto restoreConfirm = qScopeGuard([scripted] { DialogHooks::showConfirm = scripted; });
        DialogHooks::showConfirm = [&asked, enter](ConfirmRequest r) -> QCoro::Task<bool> {
            asked << r;
            co_return enter ? r.defOk : true;
        };
        server().clearRequests();
        TpData other;
        other.id = 9;
        other.name = QStringLiteral("赵六");
        testenv::wait(form->bm->changeTp(other)); // what the customer picker runs
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().content,
                 QStringLiteral("重选了客户，单据所有货品单价和金额会根据客户报价类型及历史跟踪价更新，确认全部更新吗？"));
        QCOMPARE(server().requestsTo(QStringLiteral("base/price/track")).size(), enter ? 0 : 1);
        if (enter)
            QCOMPARE(sku->cartPrice, 9.99);
    }

    // A sale with a line: 王五 (level 2) picked by keys and the re-pricing agreed, its price
    // answer late; 赵六 (level 3) picked the same way meanwhile. 王五's answer lands last and
    // leaves the line at 赵六's price, in the bill and on its row.
    void lateRepriceForAnEarlierPartner()
    {
        auto &track = server().store().collection(QStringLiteral("price_track")).rows;
        track = {Json{{"goods_id", 801}, {"tp_level_id", 2}, {"specId", 91}, {"price", 20.0}, {"discount", 1.0}},
                 Json{{"goods_id", 801}, {"tp_level_id", 3}, {"specId", 91}, {"price", 30.0}, {"discount", 1.0}}};
        auto &partners = server().store().collection(QStringLiteral("tp")).rows;
        partners.push_back(Json{{"id", 10}, {"name", "赵六"}, {"type", 1}, {"level_id", 3}, {"debt", 0.0}});
        const auto restore = qScopeGuard([&track, &partners] {
            track.clear();
            partners.pop_back();
        });
        GoodsBillForm *form = open(4, 9);
        QVERIFY(form);
        m_frame->app->activateWindow();
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        QCOMPARE(form->bm->cartGoodsList.size(), qsizetype(1));
        server().clearRequests(); // the cases before asked for prices too
        m_dialogs->confirmAnswers = {true, true};
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/price/track"), .delayMs = 0});
        roads::pickPartner(server(), form, QStringLiteral("王五"), QStringLiteral("王五"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(server().requestsTo(QStringLiteral("base/price/track")).size(), qsizetype(1), 10000);
        QCOMPARE(server().heldAnswers(), 1); // 王五's level asked, not answered
        roads::pickPartner(server(), form, QStringLiteral("赵六"), QStringLiteral("赵六"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(server().requestsTo(QStringLiteral("base/price/track")).size(), qsizetype(2), 10000);
        QVERIFY(roads::settle(server()));
        GoodsSku *sku = form->bm->cartGoodsList.first()->itemList.first().get();
        QCOMPARE(sku->cartPrice, 30.0);
        server().releaseStalled();
        QVERIFY(roads::settle(server()));
        QVERIFY(form);
        QCOMPARE(m_dialogs->confirms.size(), 2);
        QCOMPARE(form->bm->tp.id, std::optional<qint64>(10));
        QCOMPARE(sku->price, 30.0);
        QCOMPARE(sku->cartPrice, 30.0);
        QCOMPARE(form->firstGridCtrl->rows().front()->value(QStringLiteral("sku_cart_price")).toDouble(), 30.0);
        const QString matches = gridMatchesBill(form, form->firstGridCtrl);
        QVERIFY2(matches.isEmpty(), qPrintable(matches));
    }

    // A purchase with a line: a supplier made through "没找到？" and the re-pricing agreed. The
    // line takes the new supplier's price, and so does its row.
    void newSupplierRepricesTheRows()
    {
        auto &track = server().store().collection(QStringLiteral("price_track")).rows;
        track = {Json{{"goods_id", 801}, {"tp_level_id", 4}, {"specId", 91}, {"price", 12.0}, {"discount", 1.0}}};
        const auto untrack = qScopeGuard([&track] { track.clear(); });
        // The supplier page answers with the supplier the user saved there.
        struct MadeSupplier : BillPages::Factory {
            QCoro::Task<std::optional<SupplierData>> openSupplierInfo(SupplierPageArgs args) override
            {
                SupplierData made;
                made.id = 12;
                made.name = args.nameAfterLoad.value_or(QString());
                made.type = 0;
                made.levelId = 4;
                co_return made;
            }
        } pages;
        BillPages::installFactory(&pages);
        const auto restorePages = qScopeGuard([] { BillPages::installFactory(nullptr); });
        GoodsBillForm *form = open(1, 8);
        QVERIFY(form);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        QCOMPARE(form->bm->cartGoodsList.size(), qsizetype(1));
        QVERIFY(roads::settle(server()));
        server().clearRequests();
        m_dialogs->confirmAnswers = {true};
        m_frame->app->activateWindow();
        auto *partner = form->findChild<PartnerSelector *>();
        QVERIFY(partner && partner->selector());
        ComboSelector *selector = partner->selector();
        selector->editor()->field()->setFocus();
        QTest::keyClicks(selector->editor()->field(), QStringLiteral("zzz"));
        QTRY_VERIFY_WITH_TIMEOUT(selector->popupOpen() && !selector->loading() && selector->rows().isEmpty() &&
                                     selector->notFoundButton(),
                                 10000);
        QTest::keyClick(selector->editor()->field(), Qt::Key_Down);
        QTRY_COMPARE(QApplication::focusWidget(), selector->notFoundButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(form->bm->tp.id, std::optional<qint64>(12), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("base/price/track")).isEmpty(), 10000);
        QVERIFY(roads::settle(server()));
        QVERIFY(form);
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QCOMPARE(form->bm->cartGoodsList.first()->itemList.first()->cartPrice, 12.0);
        QCOMPARE(form->firstGridCtrl->rows().front()->value(QStringLiteral("sku_cart_price")).toDouble(), 12.0);
        const QString matches = gridMatchesBill(form, form->firstGridCtrl);
        QVERIFY2(matches.isEmpty(), qPrintable(matches));
    }

    // Two new sales bills in two tabs: the second never offers the first's live record, and its
    // "放弃" leaves that record; once the first tab is closed, a new bill asks at once to take it up.
    void liveBillOfAnotherTabIsNotOffered()
    {
        QPointer<GoodsBillForm> a = open(4, 7);
        QVERIFY(a);
        a->lostCacheTimer()->setInterval(100);
        testenv::wait(a->_addSelectGoods(a->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        QTRY_VERIFY(gbfStoredRecord().contains("goods"));
        a->lostCacheTimer()->stop();
        const Json written = gbfStoredRecord();
        QPointer<GoodsBillForm> b = open(4, 7);
        QVERIFY(b);
        QTest::qWait(50); // a button that must not show: a fixed wait is the check
        QVERIFY(!b->headBar()->findChild<ExIconButton *>(QStringLiteral("lostBillButton")));
        // Even asked directly, "放弃" leaves the live record alone.
        b->bm->lostCache = written;
        m_dialogs->confirmAnswers = {false};
        testenv::wait(b->reloadLostBill());
        QCOMPARE(gbfStoredRecord(), written);
        // A's tab closes without "放弃" (the record stays): a new bill now offers it.
        const QString tokenA = a->bm->lostCacheToken();
        FormRoutes::formTabController().removeAt(gbfTabIndex(a));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!a);
        QCOMPARE(QString::fromStdString(gbfStoredRecord().value("bill_token", std::string())), tokenA);
        QVERIFY(gbfStoredRecord().contains("goods"));
        // It asks at once; "加载" takes A's line up.
        const qsizetype asked = m_dialogs->confirms.size();
        m_dialogs->confirmAnswers = {true};
        QPointer<GoodsBillForm> c = open(4, 7);
        QVERIFY(c);
        QTRY_COMPARE(m_dialogs->confirms.size(), asked + 1);
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("确认放弃当前单据已经录入的数据，加载此前未保存单据数据?"));
        QTRY_COMPARE(c->bm->cartGoodsList.size(), qsizetype(1));
        QCOMPARE(c->bm->cartGoodsList.first()->name, QStringLiteral("茶杯"));
    }

    // A right click on the tab of a new bill with a line asks first, as its close button does:
    // "不退" keeps the tab and the line, "放弃" closes it and drops the lost-bill record; a bill
    // without lines closes at once.
    void tabOfABillWithLinesAsksBeforeClosing()
    {
        closeAll();
        HomeTabView view(m_frame->app.get());
        view.setGeometry(0, 0, 1000, 600);
        view.show();
        QPointer<GoodsBillForm> form = open(4, 7);
        QVERIFY(form);
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbfPicked(801, "茶杯", 91)));
        QCOMPARE(form->bm->cartGoodsList.size(), 1);
        const int at = gbfTabIndex(form);
        QTRY_VERIFY(view.tabHead(at));
        m_dialogs->confirmAnswers = {false};
        QTest::mouseClick(view.tabHead(at), Qt::RightButton);
        QTRY_COMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认放弃录入的数据，退出单据吗？")});
        QTest::qWait(50); // a close that must not come: a fixed wait is the check
        QVERIFY(form);
        QCOMPARE(gbfTabIndex(form), at);
        QTRY_VERIFY(view.tabHead(at));
        auto *close = view.tabHead(at)->findChild<QToolButton *>(QStringLiteral("tabClose"));
        QVERIFY(close);
        m_dialogs->confirmAnswers = {true};
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_COMPARE(m_dialogs->confirms.size(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!form);
        QVERIFY(!SpUtil::getObject(BM::lostCacheKey()) || !SpUtil::getObject(BM::lostCacheKey())->contains("goods"));

        QPointer<GoodsBillForm> empty = open(4, 7);
        QVERIFY(empty);
        QTRY_VERIFY(view.tabHead(gbfTabIndex(empty)));
        QTest::mouseClick(view.tabHead(gbfTabIndex(empty)), Qt::RightButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!empty);
        QCOMPARE(m_dialogs->confirms.size(), 2);
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsBillForm)
#include "tst_goods_bill_form.moc"

} // namespace tst_goods_bill_form
