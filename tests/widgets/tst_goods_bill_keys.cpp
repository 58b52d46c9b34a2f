// labels: gui integration
// The goods-bill form entered from the keyboard and a scanner, against the stand-in: cell edits
// written into the lines, the grid keys and the type-ahead list, scanned codes (barcodes, serial
// numbers, batch codes, late answers), Enter in the code and delete cells, and the row menu.
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/goods_bill_overlay.h"
#include "nav/form_routes.h"
#include "model/bill/cart_model.h"
#include "model/config/firm.h"
#include "platform/services.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "standin_staff_routes.h"
#include "standin_tp_routes.h"
#include "test_env.h"
#include "ui/util/toast_widget.h"
#include "util/firm_format.h"
#include "util/env.h"
#include "util/sp_util.h"
#include "util/state_notify.h"
#include "widget_fixture.h"
#include "widget_test_main.h"
#include "nav/form_routes_list.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QtTest>
#include <cmath>

namespace tst_goods_bill_keys {
using Json = nlohmann::ordered_json;

Json gbkGoods(qint64 id, const char *name, qint64 specId, Json extra = Json::object())
{
    Json g{{"id", id},
           {"code", "K" + std::to_string(id)},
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
           {"stock_qty", 0},
           {"spec", Json::array({Json{{"id", specId}, {"name", "个"}, {"price", 2.5}, {"unit_rate", 1.0}}})}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        g[it.key()] = it.value();
    return g;
}

BillGoodsData gbkPicked(qint64 id, qint64 specId, qint64 specCount = 1)
{
    BillGoodsData g;
    g.id = id;
    g.code = QStringLiteral("K%1").arg(id);
    g.name = QStringLiteral("货%1").arg(id);
    g.defaultSpecId = specId;
    g.defaultSpecName = QStringLiteral("个");
    g.specCount = specCount;
    return g;
}

qint64 gbkInt(const LatticeRowPtr &row, const char *field)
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
    if (draft && (rows.empty() || gbkInt(rows.back(), "auto_id") != 0 || gbkInt(rows.back(), "id") != 0))
        return QStringLiteral("the last row is not the entry row");
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    QSet<QString> seen;
    for (size_t i = 0; i + (draft ? 1 : 0) < rows.size(); ++i) {
        const LatticeRowPtr &r = rows[i];
        GoodsSku *sku = form->bm->findSkuFromId(gbkInt(r, "auto_id"), gbkInt(r, "sku_auto_id"));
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

class GbkAudio : public AudioPlayerService {
public:
    QString key() const override { return QStringLiteral("AudioPlayerService"); }
    QCoro::Task<bool> playAsset(const QString &assetPath) override
    {
        played.append(assetPath.section(QLatin1Char('/'), -1));
        co_return true;
    }
    QStringList played;
};

class TstGoodsBillKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<GbkAudio> m_audio;
    GoodsBillPickers m_realPickers;

    standin::Server &server() { return m_standin->server(); }

    GoodsBillForm *open(qint64 type, std::optional<qint64> tpId = std::nullopt)
    {
        BillFormArgs args;
        args.typeId = BillType{type};
        args.tpId = tpId;
        LoadBillOptions presets;
        WhseData w;
        w.id = 1;
        w.name = QStringLiteral("主仓");
        presets.whse = w;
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
        QTest::qWait(20); // the form's own first focus lands before a case moves it
        return guard;
    }
    void closeAll()
    {
        QTest::qWait(150); // late answers of the last case land before its tabs go
        while (FormRoutes::formTabController().count() > 0)
            FormRoutes::formTabController().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Adds the goods through the type-ahead's choice and leaves the cell editor.
    GoodsSku *add(GoodsBillForm *form, qint64 goods, qint64 spec, FormGridController *ctrl = nullptr)
    {
        ctrl = ctrl ? ctrl : form->firstGridCtrl;
        ctrl->setFocusCell(QStringLiteral("code"), ctrl->rows().back());
        testenv::wait(form->_addSelectGoods(ctrl, gbkPicked(goods, spec)));
        ctrl->stateManager()->setEditing(false);
        for (CartGoods *line : std::as_const(form->bm->cartGoodsList))
            if (line->id == goods && !line->itemList.isEmpty())
                return line->itemList.last().get();
        return nullptr;
    }
    // The row of the SKU (and batch), written again from the model.
    LatticeRowPtr rewrite(FormGridController *ctrl, GoodsSku *sku, LatticeRowPtr row, const GoodsBatch *batch = nullptr)
    {
        ctrl->updateRow(sku->goods->buildRowData(*sku, batch), row);
        return row;
    }
    // As the grid hands over an edit: the cell takes the value, then the submission.
    static void submit(FormGridController *ctrl, const LatticeRowPtr &row, const QString &field, const QVariant &value,
                       LatticeColumnTypePtr type = LatticeColumnType::text())
    {
        const LatticeColumnPtr column = LatticeColumn::create(field, field, std::move(type));
        row->setCell(field, value);
        ctrl->stateManager()->callbacks().onCellSubmitted(
            LatticeGridOnCellSubmittedEvent{column.get(), row, row->cell(field), value});
    }
    static bool key(FormGridController *ctrl, int k, LatticeKeyManagerEvent::Kind kind = LatticeKeyManagerEvent::Kind::down,
                    Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        LatticeKeyManagerEvent e = LatticeKeyManagerEvent::press(k, mods);
        e.kind = kind;
        return testenv::wait(ctrl->stateManager()->callbacks().onKeyPressed(e));
    }
    void scan(GoodsBillForm *form, const QString &code)
    {
        QLineEdit *edit = form->scanField(1)->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, code, Qt::NoModifier, 2);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Every page of the goods list answers 400 ms late.
    void stallGoodsList()
    {
        standin::Fault slow;
        slow.kind = standin::Fault::Kind::Stall;
        slow.path = QStringLiteral("bill/goods/list");
        slow.times = -1;
        slow.delayMs = 400;
        server().addFault(slow);
    }
    // The code cell of the entry row cleared while edited: the list opens at once.
    static void openList(FormGridController *ctrl)
    {
        const LatticeRowPtr entry = ctrl->rows().back();
        ctrl->setFocusCell(QStringLiteral("code"), entry);
        const LatticeColumnPtr code = LatticeColumn::create(QStringLiteral("code"), QString(), LatticeColumnType::text());
        LatticeGridOnChangedEvent typed;
        typed.row = entry;
        typed.column = code.get();
        typed.value = QString();
        typed.offset = QPointF(120, 160);
        ctrl->stateManager()->callbacks().onChanged(typed);
    }
    // Keys through the window system: each press and release goes to whatever has the focus.
    static void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *to = QApplication::focusWidget();
        QVERIFY(to);
        QTest::keyPress(to, k, mods, 2);
        to = QApplication::focusWidget();
        QVERIFY(to);
        QTest::keyRelease(to, k, mods);
    }
    static void type(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *to = QApplication::focusWidget();
            QVERIFY(to);
            QTest::keyPress(to, c.toLatin1(), Qt::NoModifier, 2);
            to = QApplication::focusWidget();
            QVERIFY(to);
            QTest::keyRelease(to, c.toLatin1(), Qt::NoModifier);
        }
    }
    LatticeGrid *focusGrid(GoodsBillForm *form, const QString &field, const LatticeRowPtr &row)
    {
        m_frame->app->activateWindow();
        LatticeGrid *lattice = form->grid(1)->findChild<LatticeGrid *>();
        if (!lattice)
            return nullptr;
        form->firstGridCtrl->setFocusCell(field, row);
        lattice->setFocus();
        return lattice;
    }
    static QString rowTextOf(const LatticeRowPtr &row, const char *field)
    {
        const QVariant v = row->value(QString::fromLatin1(field));
        return v.isValid() && !v.isNull() ? v.toString() : QString();
    }
    static QString mismatchOf(GoodsBillForm *form) { return gridMatchesBill(form, form->firstGridCtrl); }
    static double qtyOf(GoodsBillForm *form, qint64 goods)
    {
        double sum = 0;
        for (const CartGoods *line : std::as_const(form->bm->cartGoodsList))
            if (line->id == goods)
                for (const auto &sku : line->itemList)
                    sum += sku->qty();
        return sum;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1300, 900));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installStaffRoutes(server());
        standin::installTpRoutes(server());
        standin::installBillMoneyRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installGoodsListRoutes(server());
        for (const char *file : {"bill_goods.json", "bill_stock_subject.json"})
            QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/") + QLatin1String(file)));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        auto &goods = server().store().collection(QStringLiteral("bill_goods")).rows;
        goods.push_back(gbkGoods(811, "单规格", 71, {{"barcode", "6900000000011"}}));
        goods.push_back(gbkGoods(812, "双规格", 72, {{"barcode", "6900000000012"}, {"spec_count", 2}}));
        goods.push_back(gbkGoods(813, "序列号", 73, {{"sn_state", true}, {"sn_codes", {"SN001", "SN002"}}}));
        goods.push_back(gbkGoods(814, "批次", 74, {{"batch_state", true}, {"batch_codes", {"B01", "B02"}}}));
        goods.push_back(gbkGoods(815, "原料甲", 75));
        goods.push_back(gbkGoods(816, "原料乙", 76));
        goods.push_back(gbkGoods(817, "成品", 77));
        m_realPickers = GoodsBillForm::pickers;
        m_audio = std::make_shared<GbkAudio>();
        PlatformServices::instance().registerService(m_audio);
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
        record.viewCostPrice = true;
        record.modifySalePrice = true;
        record.placeBill = true;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        for (qint64 type : {1, 4, 6, 11, 12}) {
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
        m_audio->played.clear();
        server().clearFaults();
        SpUtil::remove(QStringLiteral("SearchGoods"));
    }
    void cleanup()
    {
        closeAll();
        m_dialogs.reset();
    }

    // One edited cell of a line of goods 811 (price 2.5), by how the line stands: what the
    // SKU holds afterwards, or the message.
    void cellSubmit_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expect");
        QTest::newRow("return: qty 5 stored −5") << qint64(4) << "return" << "sku_qty" << QVariant("5") << "qty=-5";
        QTest::newRow("return batch: qty 5 stored −5")
            << qint64(4) << "returnBatch" << "sku_qty" << QVariant("5") << "qty=-5;batch=-5";
        QTest::newRow("lost batch") << qint64(4) << "lostBatch" << "sku_qty" << QVariant("5") << "toast=请重新输入批次";
        QTest::newRow("discount 0 shows 1") << qint64(4) << "qty4" << "sku_discount" << QVariant("0")
                                            << "discount=1;cell:sku_discount=1";
        QTest::newRow("discount 0.8") << qint64(4) << "qty4" << "sku_discount" << QVariant("0.8")
                                      << "discount=0.8;cartTotal=8";
        QTest::newRow("gift keeps its discount") << qint64(4) << "gift" << "sku_discount" << QVariant("0.8")
                                                 << "discount=1;cartPrice=0";
        QTest::newRow("deal price of a gift ignored") << qint64(4) << "gift" << "sku_cart_price" << QVariant("9")
                                                      << "cartPrice=0;price=2.5";
        QTest::newRow("deal price of a sale sets both") << qint64(4) << "qty4" << "sku_cart_price" << QVariant("9")
                                                        << "cartPrice=9;price=9;cartTotal=36";
        QTest::newRow("cost adjustment: deal price only") << qint64(12) << "qty4" << "sku_cart_price" << QVariant("9")
                                                          << "cartPrice=9;price=2.5";
        QTest::newRow("100 over 4") << qint64(4) << "qty4" << "sku_cart_total" << QVariant("100")
                                    << "cartPrice=25;price=25;round=0;cartTotal=100";
        QTest::newRow("100 over 3") << qint64(4) << "qty3" << "sku_cart_total" << QVariant("100")
                                    << "cartPrice=33.33;price=33.33;round=-0.01;cartTotal=100";
        QTest::newRow("amount without quantity") << qint64(4) << "qty0" << "sku_cart_total" << QVariant("100")
                                                 << "toast=必须输入数量;cartTotal=0";
        QTest::newRow("2.5 × 0.41 to the cent") << qint64(4) << "qty0" << "sku_qty" << QVariant("0.41")
                                                << "cartTotal=1.03";
    }
    void cellSubmit()
    {
        QFETCH(qint64, type);
        QFETCH(QString, setup);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, expect);
        GoodsBillForm *form = open(type, type == 4 ? std::optional<qint64>(7) : std::nullopt);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        GoodsSku *sku = add(form, 811, 71);
        QVERIFY(sku);
        sku->price = sku->cartPrice = 2.5;
        LatticeRowPtr row = ctrl->rows().front();
        GoodsBatch *batch = nullptr;
        if (setup == QLatin1String("return")) {
            sku->setCartState(CartState::returned);
            sku->setQty(-1);
        } else if (setup == QLatin1String("returnBatch") || setup == QLatin1String("lostBatch")) {
            sku->goods->batchState = true;
            if (setup == QLatin1String("returnBatch"))
                sku->setCartState(CartState::returned);
            batch = sku->findAddBatch(QStringLiteral("B1"));
            batch->setQty(-1);
        } else if (setup == QLatin1String("gift")) {
            sku->setQty(4);
            sku->setCartState(CartState::gift);
            sku->cartPrice = 0;
        } else {
            sku->setQty(setup == QLatin1String("qty4") ? 4 : setup == QLatin1String("qty3") ? 3 : 0);
        }
        form->bm->refreshTotal();
        rewrite(ctrl, sku, row, batch);
        if (setup == QLatin1String("lostBatch"))
            sku->batchs.clear();
        submit(ctrl, row, field, value);
        for (const QString &pair : expect.split(QLatin1Char(';'))) {
            const QString k = pair.section(QLatin1Char('='), 0, 0);
            const QString v = pair.section(QLatin1Char('='), 1);
            if (k == QLatin1String("toast")) {
                QTRY_VERIFY2(m_dialogs->toasts.contains(v), qPrintable(m_dialogs->toasts.join('|')));
                continue;
            }
            if (k.startsWith(QLatin1String("cell:"))) {
                QTRY_COMPARE(row->value(k.mid(5)).toDouble(), v.toDouble());
                continue;
            }
            const auto got = [&] { return k == QLatin1String("qty")         ? sku->qty()
                               : k == QLatin1String("batch")     ? sku->batchs.first()->qty()
                               : k == QLatin1String("discount")  ? sku->discount()
                               : k == QLatin1String("cartPrice") ? sku->cartPrice
                               : k == QLatin1String("price")     ? sku->price
                               : k == QLatin1String("round")     ? sku->round
                                                                 : sku->cartTotal; };
            QTRY_VERIFY2(std::abs(got() - v.toDouble()) < 1e-9, qPrintable(QStringLiteral("%1: %2").arg(k).arg(got())));
        }
    }

    // A production date typed without its final 日 gets it, and the expiry follows 30 days
    // later; an unreadable one is refused with the tips and the cell emptied.
    void productionDate()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        GoodsSku *sku = add(form, 811, 71);
        QVERIFY(sku);
        sku->goods->expState = true;
        sku->goods->batchState = true;
        sku->goods->expDays = 30;
        const QString format = QStringLiteral("yyyy年MM月dd日");
        GoodsBatch *batch = sku->findAddBatch(QStringLiteral("B1"), {std::nullopt, std::nullopt, format});
        LatticeRowPtr row = rewrite(ctrl, sku, ctrl->rows().front(), batch);
        QVERIFY(row->hasCell(QStringLiteral("exp_date")));
        const auto dateType = std::make_shared<LatticeColumnTypeDate>(LatticeColumnKind::date, format);
        submit(ctrl, row, QStringLiteral("prod_date"), QStringLiteral("2026年03月01"), dateType);
        QTRY_COMPARE(row->value(QStringLiteral("prod_date")).toString(), QStringLiteral("2026年03月01日"));
        QCOMPARE(row->value(QStringLiteral("exp_date")).toString(), QStringLiteral("2026年03月31日"));
        QCOMPARE(sku->batchs.first()->prodDate(), QStringLiteral("2026年03月01日"));

        submit(ctrl, row, QStringLiteral("prod_date"), QStringLiteral("三月一日"), dateType);
        QTRY_VERIFY(!m_dialogs->tips.isEmpty());
        QVERIFY(m_dialogs->tips.last().startsWith(QStringLiteral("输入生产日期格式不合法！")));
        QCOMPARE(row->value(QStringLiteral("prod_date")).toString(), QString());
    }

    // Production: the only finished goods takes the raw materials' 60 + 40 as its cost; with
    // two finished goods nothing is carried over.
    void productionCarriesTheCost()
    {
        GoodsBillForm *form = open(11);
        QVERIFY(form);
        QTRY_VERIFY(form->secondGridCtrl->initialized() && !form->secondGridCtrl->rows().empty());
        GoodsSku *a = add(form, 815, 75);
        GoodsSku *b = add(form, 816, 76);
        QVERIFY(a && b);
        a->setQty(1);
        a->price = a->cartPrice = 60;
        b->setQty(2);
        b->price = b->cartPrice = 20;
        form->bm->refreshTotal();
        FormGridController *second = form->secondGridCtrl;
        GoodsSku *made = add(form, 817, 77, second);
        QVERIFY(made);
        submit(second, second->rows().front(), QStringLiteral("sku_qty"), QStringLiteral("4"));
        QTRY_COMPARE(made->qty(), 4.0);
        QCOMPARE(made->price, 25.0);
        QCOMPARE(made->cartPrice, 25.0);
        QCOMPARE(made->cartTotal, 100.0);

        GoodsSku *other = add(form, 811, 71, second);
        QVERIFY(other);
        other->price = other->cartPrice = 2.5;
        submit(second, second->rows().at(1), QStringLiteral("sku_qty"), QStringLiteral("4"));
        QTRY_COMPARE(other->qty(), 4.0);
        QCOMPARE(other->price, 2.5);
    }

    // Keys: a release answers and does nothing; Delete asks only on the code and name cells
    // and keeps the cursor in that column; ↓ moves into the open type-ahead list without
    // moving the grid's cursor; Esc closes it.
    void keys()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        QVERIFY(add(form, 811, 71));
        QVERIFY(add(form, 815, 75));
        QCOMPARE(ctrl->rows().size(), size_t(3));

        // Insert on a line without warehouse: told, nothing opened.
        form->bm->cartGoodsList.first()->whseId.reset();
        ctrl->setFocusCell(QStringLiteral("name"), ctrl->rows().front());
        QVERIFY(key(ctrl, Qt::Key_Insert));
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("必须先选择仓库")));
        form->bm->cartGoodsList.first()->whseId = 1;

        QVERIFY(key(ctrl, Qt::Key_Delete, LatticeKeyManagerEvent::Kind::up));
        QVERIFY(key(ctrl, Qt::Key_Return, LatticeKeyManagerEvent::Kind::up));
        QTest::qWait(20); // a question that must not come: a fixed wait is the check
        QVERIFY(m_dialogs->confirms.isEmpty());
        ctrl->setFocusCell(QStringLiteral("spec_name"), ctrl->rows().front());
        QVERIFY(key(ctrl, Qt::Key_Delete));
        QTest::qWait(20); // a question that must not come: a fixed wait is the check
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(form->bm->cartGoodsList.size(), 2);

        ctrl->setFocusCell(QStringLiteral("name"), ctrl->rows().front());
        m_dialogs->confirmAnswers << true;
        QVERIFY(key(ctrl, Qt::Key_Delete));
        QTRY_COMPARE(form->bm->cartGoodsList.size(), 1);
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("确认删除当前行？"));
        QCOMPARE(form->bm->cartGoodsList.first()->id, 815);
        QCOMPARE(ctrl->rows().size(), size_t(2));
        QCOMPARE(ctrl->stateManager()->currentColumnField(), std::optional<QString>(QStringLiteral("name")));
        QCOMPARE(ctrl->stateManager()->currentRowIdx(), std::optional<int>(0));

        // The type-ahead on the entry row.
        openList(ctrl);
        QTRY_VERIFY(form->overlay());
        QTRY_VERIFY(!form->overlay()->model()->loading() && !form->overlay()->model()->goodsList().isEmpty());
        const std::optional<int> before = ctrl->stateManager()->currentRowIdx();
        QVERIFY(!key(ctrl, Qt::Key_Down));
        QCOMPARE(form->overlay()->model()->selectedIndex(), 0);
        QCOMPARE(ctrl->stateManager()->currentRowIdx(), before);
        QVERIFY(form->overlay()->focusScope()->hasFocus() || !QApplication::focusWidget());
        QVERIFY(key(ctrl, Qt::Key_Escape));
        QVERIFY(!form->overlay());
        QVERIFY(form->overlayGoods().isEmpty());
    }

    // The panel: the typed text marked in each row, the count in the footer, the settings
    // strip widening it; a press beside it closes the list.
    void overlayPanel()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        openList(ctrl);
        QTRY_VERIFY(form->overlay() && !form->overlay()->model()->loading());
        form->overlay()->model()->search(QStringLiteral("K81"));
        QTRY_VERIFY(!form->overlay()->model()->loading() && form->overlay()->model()->goodsList().size() == 7);
        GoodsBillOverlay *overlay = form->overlay();
        QTRY_COMPARE(overlay->rowWidgets().size(), 7);
        QCOMPARE(overlay->footer()->text(), QStringLiteral("全部共7条数据"));
        auto *title = overlay->rowWidgets().first()->findChild<SuperRichText *>(QStringLiteral("overlayText"));
        QVERIFY(title);
        QVERIFY2(title->plainText().startsWith(QStringLiteral("K81")), qPrintable(title->plainText()));
        QVERIFY(std::any_of(title->spans().begin(), title->spans().end(),
                            [](const TextSpanPart &p) { return p.marked && p.text == QLatin1String("K81"); }));
        QCOMPARE(overlay->panel()->width(), 700);
        overlay->model()->toggleSettings();
        QCOMPARE(overlay->panel()->width(), 810);
        QVERIFY(overlay->panel()->height() >= 360);
        QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(overlay->width() - 5, overlay->height() - 5));
        QTRY_VERIFY(!form->overlay());
        QVERIFY(form->overlayGoods().isEmpty());
    }

    // A long list: the rows come as they come into view, the highlight moved by keys past them
    // shows its row at once, a next page keeps the rows built, and Enter takes the goods
    // highlighted.
    void overlayRowsAsTheyComeIntoView()
    {
        auto &stored = server().store().collection(QStringLiteral("bill_goods")).rows;
        const size_t before = stored.size();
        for (qint64 id = 900; id < 940; ++id)
            stored.push_back(gbkGoods(id, "货架品", id));
        const auto restore = qScopeGuard([&stored, before] { stored.resize(before); });
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        openList(ctrl);
        QTRY_VERIFY(form->overlay() && !form->overlay()->model()->loading());
        form->overlay()->model()->search(QStringLiteral("货架品"));
        QTRY_VERIFY(!form->overlay()->model()->loading() && form->overlay()->model()->goodsList().size() == 30);
        QPointer<GoodsBillOverlay> overlay = form->overlay();
        const int inView = overlay->model()->visibleRows();
        QVERIFY(inView > 0 && inView < 29);
        // The rows in view, one more for a row part shown; none below.
        QTRY_COMPARE(overlay->rowWidgets().size(), inView + 1);
        QTest::qWait(50); // rows that must not be added: a fixed wait is the check
        QCOMPARE(overlay->rowWidgets().size(), inView + 1);
        auto *list = overlay->findChild<QScrollArea *>(QStringLiteral("overlayList"));
        QVERIFY(list);
        // The bar spans the whole list with its footer, built or not.
        const int rowH = int(GoodsBillOverlayModel::kRowHeight * ENV::fontScaleFactor);
        QTRY_COMPARE(list->verticalScrollBar()->maximum(), 31 * rowH - list->viewport()->height());

        // ↓ and two pages down: the highlight on the 30th goods, its row built, marked and in view.
        QVERIFY(!key(ctrl, Qt::Key_Down));
        QCOMPARE(overlay->model()->selectedIndex(), 0);
        QTest::keyClick(overlay->focusScope(), Qt::Key_PageDown);
        QTest::keyClick(overlay->focusScope(), Qt::Key_PageDown);
        QCOMPARE(overlay->model()->selectedIndex(), 29);
        QCOMPARE(overlay->rowWidgets().size(), 30);
        QWidget *last = overlay->rowWidgets().last();
        QVERIFY(last->property("selected").toBool());
        QVERIFY(!overlay->rowWidgets().first()->property("selected").toBool());
        QTRY_VERIFY(last->isVisible() && !last->visibleRegion().isEmpty());

        // Scrolled to the end, the next page comes: the rows built stay, its own are added.
        const QList<QWidget *> built = overlay->rowWidgets();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QTRY_VERIFY(overlay->model()->goodsList().size() == 40 && !overlay->model()->loading());
        QCOMPARE(overlay->rowWidgets().mid(0, 30), built);
        QCOMPARE(overlay->model()->selectedIndex(), 29);

        QTest::keyClick(overlay->focusScope(), Qt::Key_Return);
        QTRY_COMPARE(form->bm->cartGoodsList.size(), 1);
        QCOMPARE(form->bm->cartGoodsList.first()->id, 929);
        QTRY_VERIFY(!form->overlay());
    }

    // Keys only: a code typed into the entry row, ↓ into the list, Enter takes the first
    // goods; the grid waits right of its name.
    void typeDownEnter()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        openList(ctrl);
        QTRY_VERIFY(form->overlay());
        StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("K81"));
        QTRY_VERIFY(!form->overlay()->model()->loading());
        form->overlay()->model()->search(QStringLiteral("K815"));
        QTRY_COMPARE(form->overlay()->model()->goodsList().size(), 1);
        QVERIFY(!key(ctrl, Qt::Key_Down));
        QTest::keyClick(form->overlay()->focusScope(), Qt::Key_Return);
        QTRY_COMPARE(form->bm->cartGoodsList.size(), 1);
        QCOMPARE(form->bm->cartGoodsList.first()->id, 815);
        QTRY_VERIFY(!form->overlay());
    }

    // Enter in the code cell right after the code was typed (as a scanner does it) takes the
    // goods of that code, not what the list showed for the text before.
    void enterAtScannerSpeed()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        openList(ctrl);
        QTRY_VERIFY(form->overlay());
        const LatticeRowPtr entry = ctrl->rows().back();
        LatticeGridOnChangedEvent typed;
        typed.row = entry;
        const LatticeColumnPtr code = LatticeColumn::create(QStringLiteral("code"), QString(), LatticeColumnType::text());
        typed.column = code.get();
        typed.value = QStringLiteral("K816");
        typed.offset = QPointF(100, 100);
        ctrl->stateManager()->callbacks().onChanged(typed);
        submit(ctrl, entry, QStringLiteral("code"), QStringLiteral("K816"));
        QTRY_COMPARE(form->bm->cartGoodsList.size(), 1);
        QCOMPARE(form->bm->cartGoodsList.first()->id, 816);
        QTest::qWait(300); // the typing pause ends: the list stays closed
        QVERIFY(!form->overlay());
    }

    // "K815", the one goods listed, a pick (Enter in the code cell, or ↓ and Enter in the
    // list), then at once "3" and Enter: the keys typed before the goods is on its row wait
    // for it, whatever the service's delay, and give line 815 with quantity 3. A failing look-up
    // drops them and leaves the cursor on the entry row's code cell.
    void keysTypedBeforeTheGoodsLands_data()
    {
        QTest::addColumn<bool>("fromList");
        QTest::addColumn<QString>("service");
        for (const bool fromList : {false, true})
            for (const char *service : {"at once", "late", "failing"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(fromList ? QStringLiteral("list") : QStringLiteral("code cell"),
                                                                    QLatin1String(service))))
                    << fromList << QString::fromLatin1(service);
    }
    void keysTypedBeforeTheGoodsLands()
    {
        QFETCH(bool, fromList);
        QFETCH(QString, service);
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        LatticeGridStateManager *state = ctrl->stateManager();
        QVERIFY(focusGrid(form, QStringLiteral("code"), ctrl->rows().back()));
        type(QStringLiteral("K815"));
        QTRY_VERIFY(form->overlay() && !form->overlay()->model()->loading() &&
                    form->overlay()->model()->searchText() == QLatin1String("K815") &&
                    form->overlay()->model()->goodsList().size() == 1);
        if (fromList) {
            press(Qt::Key_Down);
            QTRY_VERIFY(form->overlay() && form->overlay()->model()->selectedIndex() == 0);
        }
        standin::Fault fault;
        fault.path = QStringLiteral("bill/goods/info");
        if (service == QLatin1String("late")) {
            fault.kind = standin::Fault::Kind::Stall;
            fault.delayMs = 300;
        } else if (service == QLatin1String("failing")) {
            fault.kind = standin::Fault::Kind::NegativeCode;
            fault.message = QStringLiteral("货品信息加载失败");
        }
        if (service != QLatin1String("at once"))
            server().addFault(fault);
        const qsizetype codeNameAsked = server().requestsTo(QStringLiteral("base/goods/code_name")).size();
        press(Qt::Key_Return);
        type(QStringLiteral("3"));
        press(Qt::Key_Return);
        if (service == QLatin1String("failing")) {
            QTRY_VERIFY(!m_dialogs->toasts.isEmpty());
            QTest::qWait(400); // a line that must not be added: a fixed wait is the check
            QVERIFY(form->bm->cartGoodsList.isEmpty());
            QCOMPARE(state->currentColumnField(), std::optional<QString>(QStringLiteral("code")));
            QCOMPARE(state->currentRowIdx(), std::optional<int>(int(ctrl->rows().size()) - 1));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(qtyOf(form, 815), 3.0, 3000);
            QTest::qWait(400); // a second line that must not be added: a fixed wait is the check
            QCOMPARE(form->bm->cartGoodsList.size(), 1);
            QCOMPARE(qtyOf(form, 815), 3.0);
        }
        for (const CartGoods *line : std::as_const(form->bm->cartGoodsList))
            QVERIFY(!line->newGoods);
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods/code_name")).size(), codeNameAsked);
        const LatticeRowPtr entry = ctrl->rows().back();
        QCOMPARE(gbkInt(entry, "auto_id"), 0);
        QCOMPARE(rowTextOf(entry, "code"), QString());
        QCOMPARE(rowTextOf(entry, "name"), QString());
        const QString mismatch = mismatchOf(form);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A text typed while the list of the text before still loads: the list shown at Enter is
    // the newest text's, so Enter on "K8156" does not add the 815 listed for "K815".
    void enterAfterASlowList()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        stallGoodsList();
        QVERIFY(focusGrid(form, QStringLiteral("code"), ctrl->rows().back()));
        type(QStringLiteral("K815"));
        QTRY_VERIFY(form->overlay() && form->overlay()->model()->loading() &&
                    form->overlay()->model()->searchText() == QLatin1String("K815"));
        type(QStringLiteral("6"));
        QTRY_VERIFY_WITH_TIMEOUT(form->overlay() && !form->overlay()->model()->loading() &&
                                     form->overlay()->model()->listText() == QLatin1String("K8156"),
                                 5000);
        press(Qt::Key_Return);
        QTest::qWait(300); // a line that must not be added: a fixed wait is the check
        QVERIFY(form->bm->cartGoodsList.isEmpty());
        server().clearFaults();
    }

    // A code and then a name handed over by Enter while a slow list loads: both Enters wait for
    // it. The list dismissed before it answers: the name's Enter still goes on to its look-up and
    // makes the new goods, the code's takes nothing. The form closed while the list loads (the
    // list answered before it is freed), or in the very turn of its answer: nothing of the form is
    // read again (ASan) and nothing more is asked.
    void entersWaitingWhileTheListGoes_data()
    {
        QTest::addColumn<QString>("end");
        for (const char *end : {"list dismissed", "form closed while loading", "form closed as the list answers"})
            QTest::newRow(end) << QString::fromLatin1(end);
    }
    void entersWaitingWhileTheListGoes()
    {
        QFETCH(QString, end);
        QPointer<GoodsBillForm> form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        stallGoodsList();
        const qsizetype codeNameAsked = server().requestsTo(QStringLiteral("base/goods/code_name")).size();
        openList(ctrl);
        QTRY_VERIFY(form->overlay() && form->overlay()->model()->loading());
        const LatticeRowPtr entry = ctrl->rows().back();
        submit(ctrl, entry, QStringLiteral("code"), QStringLiteral("XY1"));
        submit(ctrl, entry, QStringLiteral("name"), QStringLiteral("新品甲"));
        QVERIFY(form->overlay() && form->overlay()->model()->loading());
        if (end == QLatin1String("list dismissed")) {
            QTest::keyClick(form->overlay()->focusScope(), Qt::Key_Escape);
            QTRY_VERIFY(!form->overlay());
            QTRY_COMPARE(form->bm->cartGoodsList.size(), 1);
            const CartGoods *line = form->bm->cartGoodsList.first();
            QVERIFY(line->newGoods);
            QCOMPARE(line->code, QStringLiteral("XY1"));
            QCOMPARE(line->name, QStringLiteral("新品甲"));
            QCOMPARE(server().requestsTo(QStringLiteral("base/goods/code_name")).size(), codeNameAsked + 1);
            server().clearFaults();
            return;
        }
        if (end == QLatin1String("form closed while loading")) {
            // The form goes and its list, freed later as a closed form's list is, is still there
            // when its page is answered: turns of the loop that free nothing later meanwhile.
            QPointer<GoodsBillOverlayModel> list = form->overlay()->model();
            delete form.data();
            QElapsedTimer clock;
            clock.start();
            while (list && list->loading() && clock.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QVERIFY(list && !list->loading());
        } else {
            // The tab's close lands in the same turn as the list's answer, before the waiting
            // Enters go on.
            connect(form->overlay()->model(), &GoodsBillOverlayModel::loadEnded, this, [form] { delete form.data(); },
                    Qt::SingleShotConnection);
            QTRY_VERIFY_WITH_TIMEOUT(!form, 3000);
        }
        QVERIFY(!form);
        const qsizetype listAsked = server().requestsTo(QStringLiteral("bill/goods/list")).size();
        QTest::qWait(600); // past the stalled answer: a waiting Enter would go on now
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/list")).size(), listAsked);
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods/code_name")).size(), codeNameAsked);
        server().clearFaults();
    }

    // A toast raised by the grid's own handlers while the user types (the real toast) leaves
    // the keyboard focus in the grid: the next digit lands in the current cell.
    void toastsKeepTheCursor_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("lostBatch");
        QTest::addColumn<QString>("toast");
        QTest::newRow("amount on a row without quantity") << "sku_cart_total" << false << "必须输入数量";
        QTest::newRow("quantity of a removed batch") << "sku_qty" << true << "请重新输入批次";
    }
    void toastsKeepTheCursor()
    {
        QFETCH(QString, field);
        QFETCH(bool, lostBatch);
        QFETCH(QString, toast);
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        GoodsSku *sku = add(form, 811, 71);
        QVERIFY(sku);
        if (lostBatch) {
            sku->goods->batchState = true;
            GoodsBatch *batch = sku->findAddBatch(QStringLiteral("B1"));
            batch->setQty(1);
            form->bm->refreshTotal();
            rewrite(ctrl, sku, ctrl->rows().front(), batch);
            sku->batchs.clear();
        } else {
            sku->setQty(0);
            form->bm->refreshTotal();
            rewrite(ctrl, sku, ctrl->rows().front());
        }
        ToastWidget::setHost(m_frame->app.get());
        ToastWidget::install();
        LatticeGrid *lattice = focusGrid(form, field, ctrl->rows().front());
        QVERIFY(lattice);
        QTRY_VERIFY(QApplication::focusWidget());
        type(QStringLiteral("5"));
        press(Qt::Key_Return);
        QTRY_VERIFY(ToastWidget::current() && ToastWidget::current()->text() == toast);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && (focus == lattice || lattice->isAncestorOf(focus)), focus ? focus->metaObject()->className() : "none");
        type(QStringLiteral("7"));
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()) &&
                    qobject_cast<QLineEdit *>(QApplication::focusWidget())->text() == QLatin1String("7"));
        QVERIFY(lattice->isAncestorOf(QApplication::focusWidget()));
        ToastWidget::dismissAll();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }

    // Scans: without a customer the toast and an empty field; one barcode twice gives 2, a
    // quantity of 5 scanned once more 6; a serial number twice is refused with error.wav; a
    // batch code raises its batch row.
    void scans()
    {
        GoodsBillForm *none = open(4);
        QVERIFY(none && none->scanField(1));
        scan(none, QStringLiteral("6900000000011"));
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("为了确定货品价格，请先在上部选择客户！")));
        QCOMPARE(none->scanField(1)->lineEdit()->text(), QString());
        QVERIFY(none->bm->cartGoodsList.isEmpty());
        closeAll();

        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        scan(form, QStringLiteral("6900000000011"));
        QTRY_COMPARE(qtyOf(form, 811), 1.0);
        QCOMPARE(form->scanField(1)->lineEdit()->text(), QString());
        scan(form, QStringLiteral("6900000000011"));
        QTRY_COMPARE(qtyOf(form, 811), 2.0);
        QCOMPARE(form->bm->cartGoodsList.size(), 1);
        QCOMPARE(ctrl->stateManager()->currentColumnField(), std::optional<QString>(QStringLiteral("sku_qty")));
        submit(ctrl, ctrl->rows().front(), QStringLiteral("sku_qty"), QStringLiteral("5"));
        QTRY_COMPARE(qtyOf(form, 811), 5.0);
        scan(form, QStringLiteral("6900000000011"));
        QTRY_COMPARE(qtyOf(form, 811), 6.0);
        QVERIFY(m_audio->played.contains(QStringLiteral("ok.wav")));

        scan(form, QStringLiteral("SN001"));
        QTRY_COMPARE(qtyOf(form, 813), 1.0);
        scan(form, QStringLiteral("SN001"));
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("已经添加序列号为SN001的货品！不能重复添加")));
        QCOMPARE(m_audio->played.last(), QStringLiteral("error.wav"));
        QCOMPARE(qtyOf(form, 813), 1.0);

        scan(form, QStringLiteral("B01"));
        QTRY_COMPARE(qtyOf(form, 814), 1.0);
        scan(form, QStringLiteral("B01"));
        QTRY_COMPARE(qtyOf(form, 814), 2.0);
        scan(form, QStringLiteral("B02"));
        QTRY_COMPARE(qtyOf(form, 814), 3.0);
        QStringList batches;
        for (const CartGoods *line : std::as_const(form->bm->cartGoodsList))
            if (line->id == 814)
                for (const auto &b : line->itemList.first()->batchs)
                    batches << QStringLiteral("%1:%2").arg(b->code).arg(b->qty());
        QCOMPARE(batches, (QStringList{QStringLiteral("B01:2"), QStringLiteral("B02:1")}));
        // Every row above the entry row, the entry row last.
        QCOMPARE(ctrl->rows().back()->value(QStringLiteral("auto_id")).toLongLong(), 0);
        QCOMPARE(ctrl->rows().size(), size_t(5));
    }

    // After a scan, Enter walked through the rows of the lines (editing) leaves every line as
    // it was: the scanned goods is not taken for the code cell Enter passes through. A code
    // typed over a line's code shows the line's own code again.
    void enterThroughRowsAfterAScan()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        GoodsSku *a = add(form, 815, 75);
        GoodsSku *b = add(form, 816, 76);
        QVERIFY(a && b);
        submit(ctrl, ctrl->rows().at(0), QStringLiteral("sku_qty"), QStringLiteral("2"));
        submit(ctrl, ctrl->rows().at(1), QStringLiteral("sku_qty"), QStringLiteral("3"));
        QTRY_VERIFY(a->qty() == 2 && b->qty() == 3);
        scan(form, QStringLiteral("6900000000011"));
        QTRY_COMPARE(qtyOf(form, 811), 1.0);
        QCOMPARE(ctrl->rows().size(), size_t(4));
        const LatticeRowPtr row816 = ctrl->rows().at(1);
        QVERIFY(focusGrid(form, QStringLiteral("sku_qty"), ctrl->rows().at(0)));
        LatticeGridStateManager *state = ctrl->stateManager();
        state->setEditing(true);
        QTRY_VERIFY(QApplication::focusWidget());
        for (int i = 0; i < 80 && state->currentRowIdx().value_or(0) < 2; ++i) {
            press(Qt::Key_Return);
            QTest::qWait(5); // a typist's pace
        }
        QCOMPARE(state->currentRowIdx(), std::optional<int>(2));
        QTest::qWait(100); // lines that must not be added: a fixed wait is the check
        QCOMPARE(form->bm->cartGoodsList.size(), 3);
        QCOMPARE(a->goods->itemList.size(), 1);
        QCOMPARE(b->goods->itemList.size(), 1);
        QCOMPARE(qtyOf(form, 815), 2.0);
        QCOMPARE(qtyOf(form, 816), 3.0);
        QCOMPARE(qtyOf(form, 811), 1.0);
        QVERIFY2(!m_dialogs->toasts.contains(QStringLiteral("规格查找失败！")), qPrintable(m_dialogs->toasts.join('|')));
        QString mismatch = mismatchOf(form);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        state->setEditing(false);
        QVERIFY(focusGrid(form, QStringLiteral("code"), row816));
        type(QStringLiteral("K817"));
        press(Qt::Key_Return);
        QTest::qWait(100); // lines that must not be added: a fixed wait is the check
        QCOMPARE(form->bm->cartGoodsList.size(), 3);
        QCOMPARE(qtyOf(form, 816), 3.0);
        QCOMPARE(qtyOf(form, 817), 0.0);
        QCOMPARE(row816->value(QStringLiteral("code")).toString(), QStringLiteral("K816"));
        mismatch = mismatchOf(form);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Ctrl+V over the grid's cells reaches the bill as typed cells do; values the column's
    // editor would refuse leave their cell alone; the entry row takes no quantity.
    void pasteIntoTheGrid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("row"); // -1: the entry row
        QTest::addColumn<QString>("expect");
        QTest::newRow("one quantity") << "5" << "sku_qty" << 0 << "815=5;816=1";
        QTest::newRow("a column of quantities") << "4\n6\n" << "sku_qty" << 0 << "815=4;816=6";
        QTest::newRow("quantity and price") << "3\t9.5" << "sku_qty" << 0 << "815=3;price=9.5;total=28.5";
        QTest::newRow("quantity on the entry row") << "5" << "sku_qty" << -1 << "815=1;816=1;lines=3";
        QTest::newRow("letters") << "abc" << "sku_qty" << 0 << "815=1";
        QTest::newRow("too many decimals") << "1.2345" << "sku_qty" << 0 << "815=1";
        QTest::newRow("serial numbers") << "A1,A2" << "sku_sn_list" << 2 << "813=2";
        QTest::newRow("amount without quantity") << "100" << "sku_cart_total" << 2 << "813=0;toast";
    }
    void pasteIntoTheGrid()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(int, row);
        QFETCH(QString, expect);
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        QVERIFY(add(form, 815, 75) && add(form, 816, 76) && add(form, 813, 73));
        submit(ctrl, ctrl->rows().at(0), QStringLiteral("sku_qty"), QStringLiteral("1"));
        submit(ctrl, ctrl->rows().at(1), QStringLiteral("sku_qty"), QStringLiteral("1"));
        QTRY_VERIFY(qtyOf(form, 815) == 1 && qtyOf(form, 816) == 1);
        const LatticeRowPtr target = row < 0 ? ctrl->rows().back() : ctrl->rows().at(size_t(row));
        QVERIFY(focusGrid(form, field, target));
        LatticeGridStateManager *state = ctrl->stateManager();
        state->setEditing(false);
        QCOMPARE(state->currentColumnField(), std::optional<QString>(field));
        if (text.contains(QLatin1Char('\t'))) {
            // The field after the quantity is the price the text means.
            const auto shown = state->columns();
            const auto at = std::find_if(shown.begin(), shown.end(), [](const LatticeColumnPtr &c) {
                return c->field == QLatin1String("sku_qty");
            });
            QVERIFY(at != shown.end() && at + 1 != shown.end());
            QVERIFY2((*(at + 1))->field == QLatin1String("sku_price") || (*(at + 1))->field == QLatin1String("sku_cart_price"),
                     qPrintable((*(at + 1))->field));
        }
        QGuiApplication::clipboard()->setText(text);
        QTRY_VERIFY(QApplication::focusWidget());
        press(Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(50); // a value that must stay has had time to go wrong; the others are waited for
        for (const QString &pair : expect.split(QLatin1Char(';'))) {
            const QString k = pair.section(QLatin1Char('='), 0, 0);
            const double v = pair.section(QLatin1Char('='), 1).toDouble();
            if (k == QLatin1String("toast"))
                QTRY_VERIFY2_WITH_TIMEOUT(m_dialogs->toasts.contains(QStringLiteral("必须输入数量")),
                                          qPrintable(m_dialogs->toasts.join('|')), 10000);
            else if (k == QLatin1String("lines"))
                QTRY_COMPARE_WITH_TIMEOUT(form->bm->cartGoodsList.size(), int(v), 10000);
            else if (k == QLatin1String("price"))
                QTRY_COMPARE_WITH_TIMEOUT(form->bm->cartGoodsList.first()->itemList.first()->cartPrice, v, 10000);
            else if (k == QLatin1String("total"))
                QTRY_COMPARE_WITH_TIMEOUT(form->bm->cartGoodsList.first()->itemList.first()->cartTotal, v, 10000);
            else
                QTRY_COMPARE_WITH_TIMEOUT(qtyOf(form, k.toLongLong()), v, 10000);
        }
        if (row < 0)
            QVERIFY(target->value(field).isNull() || target->value(field).toString().isEmpty());
        const QString mismatch = mismatchOf(form);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Two codes scanned at scanner speed while the goods list and the goods record answer
    // 500 ms late: the field adds them in the order they came, so a serial number read twice is
    // refused the second time, a barcode read twice gives one line of 2, two codes two lines.
    void scansWhileTheServiceIsSlow_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expect");
        QTest::newRow("same serial twice") << "SN002" << "SN002" << "813=1;rows=2;duplicate";
        QTest::newRow("same barcode twice") << "6900000000011" << "6900000000011" << "811=2;rows=2";
        QTest::newRow("two codes") << "6900000000011" << "SN002" << "811=1;813=1;rows=3";
    }
    void scansWhileTheServiceIsSlow()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, expect);
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        for (const char *path : {"bill/goods/list", "bill/goods/info"}) {
            standin::Fault slow;
            slow.kind = standin::Fault::Kind::Stall;
            slow.path = QString::fromLatin1(path);
            slow.times = 4;
            slow.delayMs = 500;
            server().addFault(slow);
        }
        scan(form, first);
        QCOMPARE(form->scanField(1)->lineEdit()->text(), QString());
        scan(form, second);
        QCOMPARE(form->scanField(1)->lineEdit()->text(), QString());
        const QStringList checks = expect.split(QLatin1Char(';'));
        for (const QString &pair : checks) {
            const QString k = pair.section(QLatin1Char('='), 0, 0);
            const double v = pair.section(QLatin1Char('='), 1).toDouble();
            if (k == QLatin1String("rows"))
                QTRY_COMPARE_WITH_TIMEOUT(form->firstGridCtrl->rows().size(), size_t(v), 5000);
            else if (k == QLatin1String("duplicate"))
                QTRY_VERIFY_WITH_TIMEOUT(m_dialogs->toasts.contains(QStringLiteral("已经添加序列号为SN002的货品！不能重复添加")), 5000);
            else
                QTRY_COMPARE_WITH_TIMEOUT(qtyOf(form, k.toLongLong()), v, 5000);
        }
        QTest::qWait(600); // nothing more lands after the second answer
        for (const QString &pair : checks) {
            const QString k = pair.section(QLatin1Char('='), 0, 0);
            if (k != QLatin1String("rows") && k != QLatin1String("duplicate"))
                QCOMPARE(qtyOf(form, k.toLongLong()), pair.section(QLatin1Char('='), 1).toDouble());
        }
        if (expect.contains(QLatin1String("duplicate")))
            QCOMPARE(m_audio->played.last(), QStringLiteral("error.wav"));
        for (const CartGoods *line : std::as_const(form->bm->cartGoodsList))
            if (line->id == 813)
                QCOMPARE(line->itemList.first()->snList, QStringList{QStringLiteral("SN002")});
        const QString mismatch = mismatchOf(form);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->scanField(1)->lineEdit()));
    }

    // Enter on the delete cell of a line with two SKUs removes that SKU's row only, the other
    // row keeps its line, and the footer's totals follow.
    void enterOnTheDeleteCell()
    {
        GoodsBillForm::pickers.selectSku = [](CartGoods *line, BM *, Json) -> QCoro::Task<std::optional<bool>> {
            line->findAddSku({{SkuKey::spec, 62}}, {{SkuKey::spec, QStringLiteral("盒")}})->setQty(2);
            line->findAddSku({{SkuKey::spec, 61}}, {{SkuKey::spec, QStringLiteral("件")}})->setQty(1);
            co_return true;
        };
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        ctrl->setFocusCell(QStringLiteral("code"), ctrl->rows().back());
        testenv::wait(form->_addSelectGoods(ctrl, gbkPicked(601, 61, 2)));
        QTRY_COMPARE(ctrl->rows().size(), size_t(3));
        ctrl->stateManager()->setEditing(false);
        QCOMPARE(form->bm->cartGoodsList.first()->itemList.size(), 2);
        ctrl->setFocusCell(FormGridFields::del, ctrl->rows().front());
        key(ctrl, Qt::Key_Return);
        QCOMPARE(ctrl->rows().size(), size_t(2));
        QCOMPARE(form->bm->cartGoodsList.size(), 1);
        QCOMPARE(form->bm->cartGoodsList.first()->itemList.size(), 1);
        const LatticeRowPtr left = ctrl->rows().front();
        QVERIFY(form->bm->findSkuFromId(left->value(QStringLiteral("auto_id")).toLongLong(),
                                        left->value(QStringLiteral("sku_auto_id")).toLongLong()));
        QCOMPARE(ctrl->stateManager()->currentColumnField(), std::optional<QString>(FormGridFields::del));
        QCOMPARE(ctrl->stateManager()->currentRowIdx(), std::optional<int>(0));
    }

    // Keys only, through the window system: three goods by code, ↓ and Enter with typed
    // quantities (one with a typed price), one scanned, one row deleted with Delete; saved and
    // opened again, the same lines and totals to the cent (2.5 × 0.41 = 1.03, where binary
    // reals give 1.02).
    void keysOnlyEndToEnd()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        m_frame->app->activateWindow();
        LatticeGrid *lattice = form->grid(1)->findChild<LatticeGrid *>();
        QVERIFY(lattice);
        lattice->setFocus();
        ctrl->setFocusCell(QStringLiteral("code"), ctrl->rows().back());
        const auto focused = [] { return QApplication::focusWidget(); };
        // As the window system does it: the release goes to whatever has the focus by then.
        const auto stroke = [&](Qt::Key k, QChar c, Qt::KeyboardModifiers mods) {
            QVERIFY(focused());
            QTest::keyPress(focused(), k, mods, 2);
            QVERIFY(focused());
            QTest::keyRelease(focused(), k, mods);
            Q_UNUSED(c);
        };
        const auto type = [&](const QString &text) {
            for (const QChar c : text) {
                QVERIFY(focused());
                QTest::keyPress(focused(), c.toLatin1(), Qt::NoModifier, 2);
                QVERIFY(focused());
                QTest::keyRelease(focused(), c.toLatin1(), Qt::NoModifier);
            }
        };
        const auto press = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { stroke(k, QChar(), mods); };
        const auto entryCode = [&] {
            ctrl->setFocusCell(QStringLiteral("code"), ctrl->rows().back());
            lattice->setFocus();
        };
        struct Typed {
            const char *code;
            const char *qty;
            const char *price;
        };
        for (const Typed &t : {Typed{"K815", "0.41", nullptr}, Typed{"K816", "3", "12.35"}, Typed{"K817", "2", nullptr}}) {
            const int before = form->bm->cartGoodsList.size();
            entryCode();
            type(QString::fromLatin1(t.code));
            QTRY_VERIFY(form->overlay() && !form->overlay()->model()->loading() &&
                        form->overlay()->model()->searchText() == QLatin1String(t.code) &&
                        form->overlay()->model()->goodsList().size() == 1);
            press(Qt::Key_Down);
            QTRY_VERIFY(form->overlay() && form->overlay()->model()->selectedIndex() == 0);
            press(Qt::Key_Return);
            QTRY_COMPARE(form->bm->cartGoodsList.size(), before + 1);
            QTRY_COMPARE(ctrl->stateManager()->currentColumnField(), std::optional<QString>(QStringLiteral("sku_qty")));
            QTRY_VERIFY(ctrl->stateManager()->isEditing());
            type(QString::fromLatin1(t.qty));
            press(Qt::Key_Return);
            if (t.price) {
                // Tab on to the price, wherever Enter left the cursor.
                const auto onPrice = [&] {
                    const QString f = ctrl->stateManager()->currentColumnField().value_or(QString());
                    return f == QLatin1String("sku_price") || f == QLatin1String("sku_cart_price");
                };
                QTest::qWait(30); // a typist's pace
                for (int i = 0; i < 12 && !onPrice(); ++i) {
                    press(Qt::Key_Tab);
                    QTest::qWait(5); // a typist's pace
                }
                QVERIFY2(onPrice(), qPrintable(ctrl->stateManager()->currentColumnField().value_or(QString())));
                if (ctrl->stateManager()->isEditing() && ctrl->stateManager()->textEditingController()) {
                    press(Qt::Key_A, Qt::ControlModifier); // the editor's text goes when typed over
                }
                type(QString::fromLatin1(t.price));
                press(Qt::Key_Return);
            }
            QTest::qWait(30); // a typist's pace
        }
        // One scanned at 2 ms a key.
        QLineEdit *scanEdit = form->scanField(1)->lineEdit();
        scanEdit->setFocus();
        QTest::keyClicks(scanEdit, QStringLiteral("6900000000011"), Qt::NoModifier, 2);
        QTest::keyClick(scanEdit, Qt::Key_Return);
        QTRY_COMPARE(qtyOf(form, 811), 1.0);
        // The third goods goes again with Delete on its name.
        const LatticeRowPtr third = ctrl->rows().at(2);
        QCOMPARE(third->value(QStringLiteral("id")).toLongLong(), 817);
        ctrl->setFocusCell(QStringLiteral("name"), third);
        lattice->setFocus();
        m_dialogs->confirmAnswers << true;
        press(Qt::Key_Delete);
        QTRY_COMPARE(form->bm->cartGoodsList.size(), 3);
        QCOMPARE(qtyOf(form, 815), 0.41);
        QCOMPARE(qtyOf(form, 816), 3.0);
        form->bm->refreshTotal();
        const qint64 cents = qRound64(form->bm->finalTotal * 100);
        QCOMPARE(cents, qint64(103 + 3705 + 250));
        for (int i = 0; i < 5; ++i) {
            m_dialogs->confirmAnswers << true;
            m_dialogs->warningAnswers << true;
        }
        QVERIFY2(testenv::wait(form->bm->saveBill(1)), qPrintable((m_dialogs->toasts + m_dialogs->tips).join('|')));
        const qint64 saved = form->bm->effectBill.id.value_or(form->bm->id);
        closeAll();

        BillFormArgs args;
        args.typeId = BillType::Sale;
        args.billId = saved;
        QPointer<GoodsBillForm> again = new GoodsBillForm(args, {}, m_frame->app.get());
        FormRoutes::formTabController().append(again, QStringLiteral("again"));
        again->show();
        QTRY_VERIFY_WITH_TIMEOUT(again && again->loadsDone() > 0 && again->firstGridCtrl->initialized() &&
                                     !again->firstGridCtrl->isLoading(), 10000);
        QStringList lines;
        for (const CartGoods *line : std::as_const(again->bm->cartGoodsList))
            for (const auto &sku : line->itemList)
                lines << QStringLiteral("%1 %2 %3").arg(line->id).arg(sku->qty()).arg(sku->cartTotal, 0, 'f', 2);
        QCOMPARE(lines, (QStringList{QStringLiteral("815 0.41 1.03"), QStringLiteral("816 3 37.05"),
                                     QStringLiteral("811 1 2.50")}));
        QCOMPARE(qRound64(again->bm->finalTotal * 100), cents);
    }

    // The row menu opens with the Menu key on the current row; "赠送" and "退换入库" turn on and
    // off; a posted bill offers neither.
    void rowMenu()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        GoodsSku *sku = add(form, 811, 71);
        QVERIFY(sku);
        sku->setQty(3);
        sku->price = sku->cartPrice = 2.5;
        form->bm->refreshTotal();
        rewrite(ctrl, sku, ctrl->rows().front());
        const auto entries = [&]() {
            QStringList titles;
            for (QLabel *l : m_frame->app->findChildren<QLabel *>(QStringLiteral("goodsBillMenuEntry")))
                if (l->isVisible())
                    titles << l->text();
            return titles;
        };
        const auto choose = [&](const QString &title) {
            ctrl->setFocusCell(QStringLiteral("name"), ctrl->rows().front());
            QVERIFY(!key(ctrl, Qt::Key_Menu));
            QTRY_VERIFY(entries().contains(title));
            for (QLabel *l : m_frame->app->findChildren<QLabel *>(QStringLiteral("goodsBillMenuEntry")))
                if (l->isVisible() && l->text() == title) {
                    QTest::mouseRelease(l, Qt::LeftButton);
                    break;
                }
            QTRY_VERIFY(entries().isEmpty());
        };
        choose(QStringLiteral("赠送"));
        QCOMPARE(sku->cartState(), CartState::gift);
        QCOMPARE(sku->cartPrice, 0.0);
        choose(QStringLiteral("取消赠送"));
        QCOMPARE(sku->cartState(), CartState::normal);
        QCOMPARE(sku->cartPrice, 2.5);
        choose(QStringLiteral("退换入库"));
        QCOMPARE(sku->cartState(), CartState::returned);
        QCOMPARE(sku->qty(), -3.0);
        choose(QStringLiteral("取消换入"));
        QCOMPARE(sku->qty(), 3.0);

        form->bm->status = 1;
        ctrl->setFocusCell(QStringLiteral("name"), ctrl->rows().front());
        QVERIFY(!key(ctrl, Qt::Key_F10, LatticeKeyManagerEvent::Kind::down, Qt::ShiftModifier));
        QTRY_VERIFY(!entries().isEmpty());
        QCOMPARE(entries(), (QStringList{QStringLiteral("货品详情"), QStringLiteral("库存详情"), QStringLiteral("价格跟踪")}));
    }

    // "货品详情" of a line opens the record page of its kind, through the real route table: a
    // service line the service goods page, any other line the goods page.
    void detailsOpenThePageOfTheLinesKind_data()
    {
        QTest::addColumn<qint64>("goods");
        QTest::addColumn<qint64>("spec");
        QTest::addColumn<QString>("page");
        QTest::newRow("goods") << qint64(811) << qint64(71) << "GoodsInfoPage";
        QTest::newRow("service") << qint64(818) << qint64(78) << "ServiceGoodsInfoPage";
    }
    void detailsOpenThePageOfTheLinesKind()
    {
        QFETCH(qint64, goods);
        QFETCH(qint64, spec);
        QFETCH(QString, page);
        auto &rows = server().store().collection(QStringLiteral("bill_goods")).rows;
        if (std::none_of(rows.begin(), rows.end(), [](const Json &g) { return g.value("id", 0) == 818; }))
            rows.push_back(gbkGoods(818, "安装服务", 78, {{"type", 1}}));
        const RouteTable before = Routes::routesList;
        Routes::routesList = FormRouteList::pageRoutes();
        const bool desktop = ENV::isDesktop;
        ENV::isDesktop = true; // the goods-bill form is the desktop's
        const auto restore = qScopeGuard([&] {
            ENV::isDesktop = desktop;
            while (!FormRoutes::windows().isEmpty())
                delete FormRoutes::windows().last()->route();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Routes::routesList = before;
        });
        // The pages' rights are known only with the firm's module list.
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/firm_session.json")));
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        FormGridController *ctrl = form->firstGridCtrl;
        QVERIFY(add(form, goods, spec));
        ctrl->setFocusCell(QStringLiteral("name"), ctrl->rows().front());
        QVERIFY(!key(ctrl, Qt::Key_Menu));
        QLabel *entry = nullptr;
        QTRY_VERIFY([&] {
            for (QLabel *l : m_frame->app->findChildren<QLabel *>(QStringLiteral("goodsBillMenuEntry")))
                if (l->isVisible() && l->text() == QStringLiteral("货品详情"))
                    entry = l;
            return entry != nullptr;
        }());
        QTest::mouseRelease(entry, Qt::LeftButton);
        QTRY_COMPARE(FormRoutes::windows().size(), 1);
        QWidget *shown = FormRoutes::windows().first()->page();
        QVERIFY(shown && !qobject_cast<PlaceholderForm *>(shown));
        QCOMPARE(Routes::pageName(shown), page);
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsBillKeys)
#include "tst_goods_bill_keys.moc"

} // namespace tst_goods_bill_keys
