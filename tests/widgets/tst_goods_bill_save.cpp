// labels: gui integration
// The goods-bill form's buttons against the stand-in: one save for a double press, no delete
// button on a new bill viewed after its draft save, label questions, order execution; the
// payment accounts and the expenses editor on a bill; the bill after "继续开单" carries no order.
#include "nav/bill_pages.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "forms/bill/common/bill_money_panels.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/info/cash_list_form.h"
#include "forms/bill/info/expense_info_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/cart_model.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "model/config/firm.h"
#include "model/bill/goods_bill_buttons.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "standin_staff_routes.h"
#include "standin_tp_routes.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "widget_test_main.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_text_cell.h"
#include "widget_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <QLabel>
#include <QtTest>

namespace tst_goods_bill_save {
using Json = nlohmann::ordered_json;

struct GbsPages : BillPages::Factory {
    int labels = 0;
    QCoro::Task<void> openPrintLabel(BM *) override
    {
        ++labels;
        co_return;
    }
};

Json gbsGoods(qint64 id, const char *name, qint64 specId)
{
    return Json{{"id", id},           {"code", "G" + std::to_string(id)}, {"name", name},       {"unit_name", "个"},
                {"unit_id", 5},       {"unit_type", 0},                    {"type", 0},          {"spec_count", 1},
                {"default_spec_id", specId}, {"default_spec_name", "个"},  {"price", 2.5},       {"discount", 1.0},
                {"stock_qty", 0.0},
                {"spec", Json::array({Json{{"id", specId}, {"name", "个"}, {"price", 2.5}, {"unit_rate", 1.0}}})}};
}

BillGoodsData gbsPicked(qint64 id, const char *name, qint64 specId)
{
    BillGoodsData g;
    g.id = id;
    g.code = QStringLiteral("G%1").arg(id);
    g.name = QString::fromUtf8(name);
    g.defaultSpecId = specId;
    g.defaultSpecName = QStringLiteral("个");
    g.specCount = 1;
    g.unitName = QStringLiteral("个");
    return g;
}

QStringList gbsButtonTexts(const QWidget *row)
{
    QStringList texts;
    for (const ExIconButton *b : row->findChildren<ExIconButton *>())
        if (b->objectName().startsWith(QLatin1String("goodsBillButton_"))) {
            // The post's caption sits beside the key it shows.
            const auto *caption = b->findChild<QLabel *>(QStringLiteral("saveText"));
            texts << (caption ? caption->text() : b->params().text.value_or(QString()));
        }
    return texts;
}

BillSubject::Item gbsItem(const QString &code, const QString &name, double money = 0, qint64 type = 0)
{
    auto item = std::make_shared<SubjectItem>();
    item->code = code;
    item->name = name;
    item->money = money;
    item->type = type;
    item->isSelect = money != 0;
    return item;
}

// The after-save panel on screen.
BillSaveOkWidget *gbsSavePanel()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *panel = qobject_cast<BillSaveOkWidget *>(w); panel && panel->isVisible())
            return panel;
    return nullptr;
}

// A sale with one line of goods 801: 1 at 100.
std::unique_ptr<BM> gbsSaleOf100()
{
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;
    auto *line = new CartGoods(bill.get());
    line->id = 801;
    auto sku = std::make_shared<GoodsSku>(line);
    sku->setQty(1);
    sku->price = sku->cartPrice = 100;
    line->itemList.append(sku);
    bill->cartGoodsList.append(line);
    bill->refreshTotal();
    return bill;
}

class TstGoodsBillSave : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    GbsPages m_pages;

    standin::Server &server() { return m_standin->server(); }

    GoodsBillForm *open(qint64 type, std::optional<qint64> tpId)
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
        if (!QTest::qWaitFor([&] { return guard && guard->loadsDone() > 0 && guard->firstGridCtrl->initialized() &&
                                          !guard->firstGridCtrl->isLoading(); }, 10000))
            qWarning("form did not load");
        QTest::qWait(20); // the load's follow-ups (focus, first paint) have run
        return guard;
    }
    // One priced line of goods 801.
    void addLine(GoodsBillForm *form, double qty, double price)
    {
        testenv::wait(form->_addSelectGoods(form->firstGridCtrl, gbsPicked(801, "茶杯", 91)));
        GoodsSku *sku = form->bm->cartGoodsList.last()->itemList.first().get();
        sku->setQty(qty);
        sku->price = sku->cartPrice = price;
        form->bm->refreshTotal();
        form->_updateSkuRows(form->firstGridCtrl, *sku);
    }
    void closeAll()
    {
        QTest::qWait(150); // answers still on their way land before the forms go
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        while (FormRoutes::formTabController().count() > 0)
            FormRoutes::formTabController().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static LatticeRowPtr gbsRow(FormGridController *ctrl, const char *code)
    {
        for (const LatticeRowPtr &row : ctrl->rows())
            if (const LatticeCell *c = row->cell(QStringLiteral("code")); c && c->value().toString() == QLatin1String(code))
                return row;
        return nullptr;
    }
    static QString gbsCellText(FormGridController *ctrl, const char *code)
    {
        const LatticeRowPtr row = gbsRow(ctrl, code);
        LatticeCell *cell = row ? row->cell(QStringLiteral("money")) : nullptr;
        return cell && cell->column() ? cell->column()->formattedValueForDisplay(cell) : QStringLiteral("none");
    }
    // Types into the row's amount cell (or the field named); Enter ends it unless it is left
    // being edited.
    static void typeCell(FormGrid *grid, const QString &code, const QString &text, bool leaveEditing,
                         const QString &field = QStringLiteral("money"))
    {
        FormGridController *ctrl = grid->controller();
        const LatticeRowPtr row = gbsRow(ctrl, code.toUtf8().constData());
        QVERIFY(row);
        LatticeGridStateManager *s = ctrl->stateManager();
        const int idx = s->rowIdxByKey(row->key());
        grid->grid()->setFocus();
        s->setCurrentCell(row->cell(field), idx);
        QCoreApplication::processEvents();
        QTest::keyClick(grid->grid(), Qt::Key_Return); // starts editing
        QTRY_VERIFY(grid->grid()->editor());
        grid->grid()->editor()->selectAll();
        QTest::keyClicks(grid->grid()->editor(), text);
        if (!leaveEditing)
            QTest::keyClick(grid->grid()->editor(), Qt::Key_Return);
        QCoreApplication::processEvents();

    }
    // Ctrl+V of text on a row's cell, the cell current and not being edited.
    static void pasteCell(FormGrid *grid, const QString &code, const QString &text,
                          const QString &field = QStringLiteral("money"))
    {
        FormGridController *ctrl = grid->controller();
        const LatticeRowPtr row = gbsRow(ctrl, code.toUtf8().constData());
        QVERIFY(row);
        LatticeGridStateManager *s = ctrl->stateManager();
        grid->grid()->setFocus();
        s->setCurrentCell(row->cell(field), s->rowIdxByKey(row->key()));
        QCoreApplication::processEvents();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(grid->grid(), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    static QList<ExCheckBox *> modeBoxes(ExpensesInfoForm *form, const QString &code)
    {
        auto *list = form->expenseGrid()->findChild<CheckBoxList *>(QStringLiteral("expense_modes_") + code);
        return list ? list->boxes() : QList<ExCheckBox *>{};
    }
    // Space on the row's payer-mode cell steps to the next mode.
    static void setModeByKeys(ExpensesInfoForm *form, const QString &code, int mode)
    {
        FormGridController *ctrl = form->_gridExpCtrl;
        const LatticeRowPtr row = gbsRow(ctrl, code.toUtf8().constData());
        LatticeGridStateManager *s = ctrl->stateManager();
        if (s->isEditing())
            ctrl->forceCurrentCellSubmit();
        s->setEditing(false);
        form->expenseGrid()->grid()->setFocus();
        s->setCurrentCell(row->cell(QStringLiteral("type")), s->rowIdxByKey(row->key()));
        for (int i = 0; i < 3 && form->expenses().itemList.at(s->rowIdxByKey(row->key()))->type != mode; ++i) {
            QTest::keyClick(form->expenseGrid()->grid(), Qt::Key_Space);
            QCoreApplication::processEvents();
        }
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
        standin::installBillListRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installGoodsListRoutes(server());
        for (const char *file : {"bill_goods.json", "bill_stock_subject.json"})
            QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/") + QLatin1String(file)));
        server().store().collection(QStringLiteral("bill_goods")).rows.push_back(gbsGoods(801, "茶杯", 91));
        BillPages::installFactory(&m_pages);
    }
    void cleanupTestCase()
    {
        closeAll();
        BillPages::installFactory(nullptr);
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
        record.receiptBill = true;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        for (qint64 type : {1, 4, 6}) {
            BillConfigData c;
            c.typeId = BillType{type};
            c.typeName = QStringLiteral("单据%1").arg(type);
            c.statusName = QStringLiteral("草稿,下单,发货");
            Firm::billConfigList.insert(type, c);
        }
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_pages = GbsPages{};
        SpUtil::remove(QStringLiteral("expandLabelQty"));
    }
    void cleanup()
    {
        closeAll();
        unstoreOrder();
        m_dialogs.reset();
    }

    // Two presses of the post button while the first save runs: one save reaches the service.
    void doublePressSavesOnce()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        addLine(form, 2, 5);
        for (int i = 0; i < 5; ++i) {
            m_dialogs->confirmAnswers << true;
            m_dialogs->warningAnswers << true;
        }
        const int before = int(server().requestsTo(QStringLiteral("bill/info")).size());
        form->saveBill(1);
        QVERIFY(form->saving());
        form->saveBill(1);
        QTRY_VERIFY_WITH_TIMEOUT(DialogRoute::top() != nullptr, 10000);
        QCOMPARE(int(server().requestsTo(QStringLiteral("bill/info")).size()) - before, 1);
        QVERIFY(!form->saving());
    }

    // The post button pressed with the mouse, then Enter and Space on it while "bill/info" is
    // unanswered: one request, the draft and post buttons disabled until the answer. A refused
    // save ends the busy state as well: the next press sends again.
    void pressesWhileTheSaveRuns_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("answered late") << false;
        QTest::newRow("refused") << true;
    }
    void pressesWhileTheSaveRuns()
    {
        QFETCH(bool, refused);
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        addLine(form, 2, 5);
        m_dialogs->confirmAnswers = QList<bool>(10, true);
        m_dialogs->warningAnswers = QList<bool>(10, true);
        standin::Fault fault;
        fault.kind = refused ? standin::Fault::Kind::NegativeCode : standin::Fault::Kind::Stall;
        fault.path = QStringLiteral("bill/info");
        fault.method = QStringLiteral("write");
        fault.code = -1;
        fault.message = QStringLiteral("单据保存失败");
        server().addFault(fault);
        server().clearRequests();
        const auto button = [form](GoodsBillButton::Kind kind) {
            return form->buttonRow()->findChild<ExIconButton *>(QStringLiteral("goodsBillButton_%1").arg(int(kind)));
        };
        QPointer<ExIconButton> post = button(GoodsBillButton::Post);
        QPointer<ExIconButton> draft = button(GoodsBillButton::Draft);
        QVERIFY(post && draft);
        const auto writes = [this] { return int(server().requestsTo(QStringLiteral("bill/info")).size()); };
        post->setFocus();
        QTest::mouseClick(post, Qt::LeftButton);
        QTRY_COMPARE(writes(), 1);
        if (!refused) {
            QVERIFY(form->saving());
            QVERIFY(!post->isEnabled() && !draft->isEnabled());
            QTest::keyClick(post, Qt::Key_Return);
            QTest::keyClick(post, Qt::Key_Space);
            QTest::mouseClick(draft, Qt::LeftButton);
            form->saveBill(1); // reached another way: refused as well
            QCOMPARE(writes(), 1);
            server().releaseStalled();
            QTRY_VERIFY_WITH_TIMEOUT(DialogRoute::top() != nullptr, 10000); // the after-save panel
            QVERIFY(!form->saving());
            QCOMPARE(writes(), 1);
            return;
        }
        // The refusal may have drawn the buttons anew.
        QTRY_VERIFY(!form->saving());
        QTRY_VERIFY(button(GoodsBillButton::Post) && button(GoodsBillButton::Post)->isEnabled() &&
                    button(GoodsBillButton::Draft)->isEnabled());
        QCOMPARE(form->bm->id, 0);
        QTest::keyClick(button(GoodsBillButton::Post), Qt::Key_Return);
        QTRY_COMPARE(writes(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(DialogRoute::top() != nullptr, 10000);
    }

    // Every edit of the bill's lines or footer draws the footer and its button row anew: the
    // rows that went take their busy listeners with them, and a save pressed afterwards
    // disables the row on screen.
    void redrawnButtonRowsLeaveNoListeners()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        addLine(form, 1, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int listeners = form->work().busyListenerCount();
        QVERIFY(listeners > 0);
        QPointer<QWidget> firstRow = form->buttonRow();
        for (int i = 0; i < 12; ++i)
            form->footerProvider->refresh(); // as an edit of a line, the discount or the expenses does
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!firstRow);
        QCOMPARE(form->work().busyListenerCount(), listeners);
        m_dialogs->confirmAnswers = QList<bool>(10, true);
        m_dialogs->warningAnswers = QList<bool>(10, true);
        standin::Fault fault;
        fault.kind = standin::Fault::Kind::Stall;
        fault.path = QStringLiteral("bill/info");
        fault.method = QStringLiteral("write");
        server().addFault(fault);
        server().clearRequests();
        QPointer<ExIconButton> post =
            form->buttonRow()->findChild<ExIconButton *>(QStringLiteral("goodsBillButton_%1").arg(int(GoodsBillButton::Post)));
        QVERIFY(post);
        post->setFocus();
        QTest::mouseClick(post, Qt::LeftButton);
        QTRY_COMPARE(int(server().requestsTo(QStringLiteral("bill/info")).size()), 1);
        QVERIFY(!post->isEnabled());
        server().releaseStalled();
        QTRY_VERIFY_WITH_TIMEOUT(DialogRoute::top() != nullptr, 10000);
        QVERIFY(!form->saving());
    }

    // A refused check clears the busy flag and sends nothing; the draft of a new bill viewed
    // afterwards offers no delete button.
    void refusedCheckAndDraftView()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        addLine(form, 2, 0); // no price: the question is refused
        const int before = int(server().requestsTo(QStringLiteral("bill/info")).size());
        testenv::wait(form->saveBill(0));
        QVERIFY(!form->saving());
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("第1行没有输入单价，确认继续吗？"));
        QCOMPARE(int(server().requestsTo(QStringLiteral("bill/info")).size()), before);
        QCOMPARE(gbsButtonTexts(form->buttonRow()),
                 (QStringList{"打印", "打印标签", "Excel导入", "草稿", "下单", "发货"}));

        m_dialogs->confirmAnswers << true << true << true;
        form->saveBill(0);
        QTRY_VERIFY_WITH_TIMEOUT(DialogRoute::top() != nullptr, 10000);
        DialogRoute::top()->pop(1); // 查看单据
        QTRY_VERIFY_WITH_TIMEOUT(form->bm->id != 0 && form->loadsDone() > 1, 10000);
        QTRY_VERIFY(gbsButtonTexts(form->buttonRow()).contains(QStringLiteral("下单")));
        QVERIFY(!gbsButtonTexts(form->buttonRow()).contains(QStringLiteral("删除单据")));
    }

    // Opened by its route: an id of 0 is a new bill and offers no "删除单据"; a stored draft's
    // id offers it.
    void buttonsByRoute()
    {
        const auto byRoute = [&](qint64 billId) -> GoodsBillForm * {
            BillFormArgs args;
            args.typeId = BillType::Sale;
            args.billId = billId; // as the route hands it over: {"typeId": 4, "billId": …}
            auto *form = new GoodsBillForm(args, {}, m_frame->app.get());
            FormRoutes::formTabController().append(form, QStringLiteral("route"));
            FormRoutes::formTabController().select(FormRoutes::formTabController().count() - 1);
            form->show();
            QPointer<GoodsBillForm> guard(form);
            if (!QTest::qWaitFor([&] { return guard && guard->loadsDone() > 0; }, 10000))
                return nullptr;
            return guard;
        };
        GoodsBillForm *fresh = byRoute(0);
        QVERIFY(fresh);
        QCOMPARE(fresh->bm->id, qint64(0));
        QVERIFY(!gbsButtonTexts(fresh->buttonRow()).isEmpty());
        QVERIFY(!gbsButtonTexts(fresh->buttonRow()).contains(QStringLiteral("删除单据")));
        closeAll();

        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        addLine(form, 2, 5);
        m_dialogs->confirmAnswers << true << true << true;
        form->saveBill(0);
        QTRY_VERIFY_WITH_TIMEOUT(DialogRoute::top() != nullptr, 10000);
        DialogRoute::top()->pop(1); // 查看单据
        QTRY_VERIFY_WITH_TIMEOUT(form->bm->id != 0 && form->loadsDone() > 1, 10000);
        const qint64 draft = form->bm->id;
        closeAll();
        GoodsBillForm *stored = byRoute(draft);
        QVERIFY(stored);
        QTRY_VERIFY(gbsButtonTexts(stored->buttonRow()).contains(QStringLiteral("删除单据")));
    }

    void labels_data()
    {
        QTest::addColumn<bool>("expand");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("question");
        QTest::newRow("600 labels, one per unit") << true << 1 << 600.0
                                                  << "一次打印的标签达到600.0张，会导致加载标签内容很慢，确认继续吗?";
        QTest::newRow("600 lines, one per line") << false << 600 << 1.0
                                                 << "一次打印的标签达到600张，可能会加载标签内容很慢，确认继续吗?";
        QTest::newRow("quantity 0") << true << 1 << 0.0 << "";
    }
    void labels()
    {
        QFETCH(bool, expand);
        QFETCH(int, lines);
        QFETCH(double, qty);
        QFETCH(QString, question);
        SpUtil::putBool(QStringLiteral("expandLabelQty"), expand);
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        testenv::wait(form->printLabels());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有单据明细"));
        for (int i = 0; i < lines; ++i) {
            auto *line = new CartGoods(form->bm);
            line->id = 801;
            auto sku = std::make_shared<GoodsSku>(line);
            sku->setQty(qty);
            line->itemList.append(sku);
            form->bm->cartGoodsList.append(line);
        }
        form->bm->refreshTotal();
        m_dialogs->confirmAnswers << true;
        testenv::wait(form->printLabels());
        if (question.isEmpty()) {
            QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("货品合计数量为0，不能打印标签"));
            QCOMPARE(m_pages.labels, 0);
            return;
        }
        QCOMPARE(m_dialogs->confirms.last(), question);
        QCOMPARE(m_pages.labels, 1);
    }

    // Stores sales order 5252 of partner 7 (4 of goods 801 ordered, 1 delivered, `advance` paid
    // on it; taken away again in cleanup), opens it and executes it: its import page, its card
    // ticked and "生成". `made` is the new sale's form.
    void executeStoredOrder(double advance, QPointer<GoodsBillForm> &order, QPointer<GoodsBillForm> &made)
    {
        server().store().collection(QStringLiteral("bill_info")).rows
            << Json{{"id", 5252}, {"type_id", 6}, {"code", "XD-5252"}, {"tp_id", 7}, {"status", 1}, {"cash_money", advance},
                    {"rows", {{{"id", 1}, {"goods_id", 801}, {"goods_name", "茶杯"}, {"goods_code", "G801"},
                               {"goods_unit_name", "个"}, {"qty", 4.0}, {"cart_total", 10.0},
                               {"details", {{{"spec_id", 91}, {"spec_name", "个"}, {"unit_rate", 1.0}, {"qty", 4.0},
                                             {"arrive_qty", 1.0}, {"price", 2.5}}}}}}}};
        order = open(6, 7);
        QVERIFY(order);
        order->bm->id = 5252;
        order->bm->status = 1;
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(
                                    0, QStringLiteral("ok"),
                                    Json::array({Json{{"id", 3}, {"name", "销售单"}, {"form_names", "GoodsBillForm"},
                                                      {"formArguments", Json{{"typeId", 4}}}, {"power", true}}}));
                            });
        testenv::wait(Firm::loadModuleList()); // the rights of this sign-in are known
        QVERIFY(Firm::moduleListLoaded());
        ModuleData sale;
        sale.id = 3;
        sale.name = QStringLiteral("销售单");
        sale.formNames = QStringLiteral("GoodsBillForm");
        sale.formArguments = Json{{"typeId", 4}};
        sale.power = true;
        Firm::moduleList.insert(3, sale);
        const int tabs = FormRoutes::formTabController().count();
        auto executed = order->executeOrder();
        ImportBillPage *import = nullptr;
        QTRY_VERIFY(!FormRoutes::windows().isEmpty() &&
                    (import = qobject_cast<ImportBillPage *>(FormRoutes::windows().last()->page())));
        QTRY_VERIFY(!import->model().loading && import->model().list.size() == 1);
        auto *card = import->findChild<QWidget *>(QStringLiteral("billCard_0"));
        QVERIFY(card);
        QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("billToggle")), Qt::LeftButton);
        QTRY_COMPARE(import->model().list.first().row.first().detail.first().orderQty, 3.0);
        QTest::mouseClick(import->findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
        testenv::wait(std::move(executed));
        QCOMPARE(FormRoutes::formTabController().count(), tabs + 1);
        made = qobject_cast<GoodsBillForm *>(FormRoutes::formTabController().tabs().last().content);
        QVERIFY(made);
        QCOMPARE(made->formArgs().typeId, BillType::Sale);
        QTRY_VERIFY_WITH_TIMEOUT(made->loadsDone() > 0, 10000);
        QTRY_COMPARE(made->bm->cartGoodsList.size(), 1);
    }
    void unstoreOrder()
    {
        server().store().collection(QStringLiteral("bill_info")).rows.removeIf(
            [](const Json &b) { return b.value("id", 0) == 5252; });
    }
    // The draft button pressed and the after-save panel's choice taken; the body it sent.
    Json saveDraftAndChoose(GoodsBillForm *form, int choice)
    {
        const auto posts = [this] {
            QList<standin::Request> out;
            for (const standin::Request &r : server().requestsTo(QStringLiteral("bill/info")))
                if (r.method == QLatin1String("POST"))
                    out << r;
            return out;
        };
        const qsizetype before = posts().size();
        m_dialogs->confirmAnswers = QList<bool>(5, true);
        auto *draft = form->buttonRow()->findChild<ExIconButton *>(
            QStringLiteral("goodsBillButton_%1").arg(int(GoodsBillButton::Draft)));
        // A step that does not come fails the test here, with its reason; the empty record it
        // then answers makes the caller's reads fail, never throw.
        const auto failed = [](const char *why) {
            QTest::qFail(why, __FILE__, __LINE__);
            return Json::object();
        };
        if (!draft)
            return failed("no draft button");
        QTest::mouseClick(draft, Qt::LeftButton);
        BillSaveOkWidget *panel = nullptr;
        if (!QTest::qWaitFor([&panel] { return (panel = gbsSavePanel()) != nullptr; }, 15000))
            return failed("the saved-bill panel did not open");
        if (auto *button = panel->findChild<ExIconButton *>(QStringLiteral("saveOk%1").arg(choice)))
            QTest::mouseClick(button, Qt::LeftButton);
        if (!QTest::qWaitFor([] { return !gbsSavePanel(); }, 15000))
            return failed("the saved-bill panel did not close");
        const QList<standin::Request> sent = posts();
        return sent.size() == before + 1 ? sent.last().json() : failed("not one bill posted");
    }

    // Executing a sales order: the order's import page, its card ticked and "生成", open a new
    // sale with the order's partner and warehouse and what is still outstanding on it.
    void executeOrder()
    {
        QPointer<GoodsBillForm> order, made;
        executeStoredOrder(0, order, made);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(made->bm->tp.id, std::optional<qint64>(7));
        QCOMPARE(made->bm->warehouse.id, std::optional<qint64>(1));
        QCOMPARE(made->bm->cartGoodsList.first()->id, 801);
        QCOMPARE(made->bm->cartGoodsList.first()->qty, 3.0); // 4 ordered, 1 delivered
        QVERIFY(made->bm->orderIdList.contains(5252));

        order->bm->tp = TpData{};
        testenv::wait(order->executeOrder());
        QCOMPARE(m_dialogs->tips.last(), QStringLiteral("必须选择客户才能调入单据"));
    }

    // A sale executed from an order with an advance is saved; "继续开单" and one line typed:
    // the next bill goes out without the order and its advance.
    void nextBillCarriesNoOrders()
    {
        QPointer<GoodsBillForm> order, made;
        executeStoredOrder(5, order, made);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(made->bm->orderMoney, 5.0); // 3 × 2.5 due, 5 of it paid ahead
        const Json first = saveDraftAndChoose(made, 3);
        QCOMPARE(first.value("order_id_list", Json()), Json::array({5252}));
        QCOMPARE(first.value("order_money", Json()), Json(5.0));
        QTRY_VERIFY(made && made->bm->cartGoodsList.isEmpty()); // the next bill
        addLine(made, 1, 10);
        const Json next = saveDraftAndChoose(made, 5);
        QCOMPARE(next.value("order_id_list", Json()), Json::array());
        QCOMPARE(next.value("order_money", Json()), Json(0.0));
        QCOMPARE(next.value("final_total", Json()), Json(10.0));
    }

    // The payment accounts: a tick fills what is open, "0" unticks, "放弃" keeps the amounts,
    // "保存" clamps the deposit.
    // Figures typed into a sale's custom columns in the firm's notation: the bill keeps and sends
    // them in the "." form and sums them as those numbers (the custom sums a print shows), and the
    // grid shows them in the firm's notation again; other text stays as typed.
    void customColumnsTyped_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("typed1");
        QTest::addColumn<QString>("typed2");
        QTest::addColumn<QString>("kept1");
        QTest::addColumn<QString>("kept2");
        QTest::addColumn<double>("sum2");
        QTest::addColumn<QString>("shown1"); // in the grid, in the firm's notation
        QTest::addColumn<QString>("shown2");
        QTest::newRow("style 0") << 0 << "0.8" << "1234.5" << "0.8" << "1234.5" << 1234.5 << "0.8" << "1234.5";
        QTest::newRow("style 3") << 3 << "0,8" << "1.234,5" << "0.8" << "1234.5" << 1234.5 << "0,8" << "1234,5";
        QTest::newRow("style 4") << 4 << "0,8" << "1 234,5" << "0.8" << "1234.5" << 1234.5 << "0,8" << "1234,5";
        QTest::newRow("style 3 text") << 3 << "0,8" << "A-7" << "0.8" << "A-7" << 0.0 << "0,8" << "A-7";
        QTest::newRow("style 3 codes keep their zeros") << 3 << "007" << "12" << "007" << "12" << 12.0 << "007" << "12";
    }
    void customColumnsTyped()
    {
        QFETCH(int, style);
        QFETCH(QString, typed1);
        QFETCH(QString, typed2);
        QFETCH(QString, kept1);
        QFETCH(QString, kept2);
        QFETCH(double, sum2);
        QFETCH(QString, shown1);
        QFETCH(QString, shown2);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        addLine(form, 2, 5);
        form->firstGridCtrl->showOrHideColumn(QStringLiteral("custom1"), true);
        form->firstGridCtrl->showOrHideColumn(QStringLiteral("custom2"), true);
        GoodsSku *sku = form->bm->cartGoodsList.last()->itemList.first().get();
        typeCell(form->grid(1), QStringLiteral("G801"), typed1, false, QStringLiteral("custom1"));
        QTRY_COMPARE(sku->custom1, kept1);
        // Enter went on into the next cell's editor: left with Esc, as the user leaves it.
        if (QWidget *editor = form->grid(1)->grid()->editor())
            QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!form->firstGridCtrl->stateManager()->isEditing());
        typeCell(form->grid(1), QStringLiteral("G801"), typed2, false, QStringLiteral("custom2"));
        QTRY_COMPARE(sku->custom2, kept2);
        QCOMPARE(form->bm->sumCustom1, kept1.toDouble());
        QCOMPARE(form->bm->sumCustom2, sum2);
        // A quantity typed next draws the line again from the bill: its custom figures are shown
        // from the kept form, in the firm's notation.
        if (QWidget *editor = form->grid(1)->grid()->editor())
            QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!form->firstGridCtrl->stateManager()->isEditing());
        typeCell(form->grid(1), QStringLiteral("G801"), QStringLiteral("3"), false, QStringLiteral("sku_qty"));
        QTRY_COMPARE(sku->qty(), 3.0);
        const auto shown = [form](const char *field) {
            const LatticeRowPtr row = gbsRow(form->firstGridCtrl, "G801");
            LatticeCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
            return cell && cell->column() ? cell->column()->formattedValueForDisplay(cell) : QStringLiteral("none");
        };
        QTRY_COMPARE(shown("custom1"), shown1);
        QTRY_COMPARE(shown("custom2"), shown2);
        if (QWidget *editor = form->grid(1)->grid()->editor())
            QTest::keyClick(editor, Qt::Key_Escape);
        for (int i = 0; i < 5; ++i) {
            m_dialogs->confirmAnswers << true;
            m_dialogs->warningAnswers << true;
        }
        const qsizetype before = server().requestsTo(QStringLiteral("bill/info")).size();
        form->saveBill(1);
        QTRY_VERIFY_WITH_TIMEOUT(server().requestsTo(QStringLiteral("bill/info")).size() > before, 10000);
        const nlohmann::ordered_json body = server().requestsTo(QStringLiteral("bill/info")).last().json();
        const nlohmann::ordered_json item = body["goods"].at(0)["item_list"].at(0);
        QCOMPARE(QString::fromStdString(item.value("custom1", std::string())), kept1);
        QCOMPARE(QString::fromStdString(item.value("custom2", std::string())), kept2);
    }

    void cashList()
    {
        std::unique_ptr<BM> bill = gbsSaleOf100();
        bill->cash.itemList = {gbsItem("1001", "现金"), gbsItem("1002", "银行")};
        bill->refreshTotal();
        QCOMPARE(bill->finalTotal, 100.0);
        auto *form = new CashListForm(bill.get(), m_frame->app.get());
        form->show();
        form->tickButtons().at(0)->setFocus();
        QTest::keyClick(form->tickButtons().at(0), Qt::Key_Space);
        QCOMPARE(bill->cash.itemList.at(0)->money, 100.0);
        QVERIFY(bill->cash.itemList.at(0)->isSelect);
        form->toggle(1); // nothing open any more
        QCOMPARE(bill->cash.itemList.at(1)->money, 0.0);
        QVERIFY(!bill->cash.itemList.at(1)->isSelect);
        // A text that is no number changes nothing (it is not 0); "0" unticks.
        m_dialogs->inputAnswers << QStringLiteral("abc");
        testenv::wait(form->enterAmount(0));
        QCOMPARE(bill->cash.itemList.at(0)->money, 100.0);
        QVERIFY(bill->cash.itemList.at(0)->isSelect);
        QVERIFY(m_dialogs->inputRequests.last().accept);
        QVERIFY(!m_dialogs->inputRequests.last().accept(QStringLiteral("abc")));
        m_dialogs->inputAnswers << QStringLiteral("0");
        testenv::wait(form->enterAmount(0));
        QVERIFY(!bill->cash.itemList.at(0)->isSelect);
        m_dialogs->inputAnswers << QStringLiteral("50");
        testenv::wait(form->enterAmount(0));
        bill->orderMoney = 80;
        form->save();
        QCOMPARE(bill->orderMoney, 50.0);
        m_dialogs->inputAnswers << QStringLiteral("-20");
        testenv::wait(form->enterAmount(1));
        QVERIFY(bill->cash.itemList.at(1)->isSelect);
        form->cancel();
        QCOMPARE(bill->cash.itemList.at(1)->money, -20.0);
        delete form;
    }

    // The expenses editor by payer mode, typed into its grids: what the fill gives, what
    // "保存" refuses (the cell still being edited counts) and what it hands to the bill.
    // The expenses editor draws its own title bar: dragging it moves the dialog, and its tabs
    // still answer a press.
    void expensesEditorTitleDrags()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        bill->expCash.itemList = {gbsItem("1001", "现金")};
        BillSubject feeGroup(bill.get());
        feeGroup.itemList = {gbsItem("640301", "运费")};
        BillSubject income(bill.get());
        income.itemList = {gbsItem("600301", "其他收入")};
        auto task = openExpensesInfoForm(bill.get(), feeGroup, income, [](BillSubject *, BillSubject *) {});
        DialogRoute *route = nullptr;
        QTRY_VERIFY((route = DialogRoute::top()) && route->findChild<ExpensesInfoForm *>());
        auto *title = route->findChild<MouseMovedTitle *>(QStringLiteral("expense_title"));
        QVERIFY(title && title->active());
        auto *form = route->findChild<ExpensesInfoForm *>();
        QTRY_VERIFY(form->isVisible());
        const QPointF before = route->windowPos();
        widgettest::dragBy(title, title->rect().center(), QPoint(-40, -30));
        QCOMPARE(route->windowPos(), before + QPointF(-40, -30));
        auto *incomeTab = route->findChild<ExIconButton *>(QStringLiteral("expense_tab_1"));
        QVERIFY(incomeTab);
        QTest::mouseClick(incomeTab, Qt::LeftButton);
        QTRY_VERIFY(form->incomeGrid()->isVisible());
        route->pop();
        QVERIFY(!testenv::wait(std::move(task)));
    }

    void expensesEditor_data()
    {
        QTest::addColumn<QString>("fees");    // code:amount:mode, ...
        QTest::addColumn<bool>("paymentGrid");
        QTest::addColumn<QString>("payment"); // "fill" or a typed amount on the first account
        QTest::addColumn<QString>("refusal"); // of a save before the payment; empty: it passes
        QTest::addColumn<double>("paid");     // the first account's amount in the bill after "保存"
        QTest::addColumn<bool>("pasted");     // the fees pasted with Ctrl+V, not typed
        QTest::newRow("partner pays") << "640301:100:1" << false << "" << "" << 0.0 << false;
        QTest::newRow("pasted fee, partner pays") << "640301:100:1" << false << "" << "" << 0.0 << true;
        QTest::newRow("firm advances, then fill")
            << "640301:100:0" << true << "fill"
            << "我方垫付+我方自付费用合计：100，付款金额合计：0，必须相等才能保存" << 100.0 << false;
        QTest::newRow("own cost and partner's") << "640301:60:2,640302:40:1" << true << "fill"
                                                << "我方垫付+我方自付费用合计：60，付款金额合计：0，必须相等才能保存"
                                                << 60.0 << false;
        QTest::newRow("0.1 + 0.2 against 0.3") << "640301:0.1:0,640302:0.2:2" << true << "0.3"
                                               << "我方垫付+我方自付费用合计：0.3，付款金额合计：0，必须相等才能保存"
                                               << 0.3 << false;
    }
    void expensesEditor()
    {
        QFETCH(QString, fees);
        QFETCH(bool, paymentGrid);
        QFETCH(QString, payment);
        QFETCH(QString, refusal);
        QFETCH(double, paid);
        QFETCH(bool, pasted);
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        bill->expCash.itemList = {gbsItem("1001", "现金"), gbsItem("1002", "银行")};
        BillSubject feeGroup(bill.get());
        feeGroup.itemList = {gbsItem("640300", "优惠", 1, 1), gbsItem("640301", "运费"), gbsItem("640302", "装卸费")};
        BillSubject income(bill.get());
        income.itemList = {gbsItem("600301", "其他收入")};
        QList<BillSubject> handed;
        auto *form = new ExpensesInfoForm(
            feeGroup, income, bill.get(), [&handed](BillSubject *e, BillSubject *) { handed << *e; },
            m_frame->app.get());
        form->resize(1000, 460);
        form->show();
        QTRY_COMPARE(int(form->_gridExpCtrl->rows().size()), 2); // no rounding line
        QTRY_COMPARE(int(form->gridCtrl2->rows().size()), 2);
        QVERIFY(!form->paymentGridShown());
        for (const QString &fee : fees.split(QLatin1Char(','))) {
            const QStringList f = fee.split(QLatin1Char(':'));
            if (pasted)
                pasteCell(form->expenseGrid(), f[0], f[1]);
            else
                typeCell(form->expenseGrid(), f[0], f[1], false);
            QTRY_COMPARE(modeBoxes(form, f[0]).size(), 3); // an amount shows the payer modes
            setModeByKeys(form, f[0], f[2].toInt());
        }
        QCOMPARE(form->paymentGridShown(), paymentGrid);
        QCOMPARE(form->paymentGrid()->isVisible(), paymentGrid);
        const bool passed = testenv::wait(form->save());
        QCOMPARE(passed, refusal.isEmpty());
        if (!passed) {
            QCOMPARE(m_dialogs->tips.last(), refusal);
            QCOMPARE(bill->expCash.sumMoney, 0.0); // nothing reached the bill
            if (payment == QLatin1String("fill")) {
                LatticeGridStateManager *s = form->gridCtrl2->stateManager();
                s->setCurrentCell(gbsRow(form->gridCtrl2, "1001")->cell(QStringLiteral("is_select")), 0);
                form->paymentGrid()->grid()->setFocus();
                QTest::keyClick(form->paymentGrid()->grid(), Qt::Key_Space);
                QTRY_COMPARE(form->payments().itemList.at(0)->money, paid);
                QVERIFY(form->paymentGrid()->findChild<QWidget *>(QStringLiteral("filled")));
            } else {
                typeCell(form->paymentGrid(), QStringLiteral("1001"), payment, true); // "保存" ends it
            }
            QVERIFY(testenv::wait(form->save()));
        }
        QCOMPARE(handed.size(), 1);
        QCOMPARE(bill->expCash.itemList.at(0)->money, paid);
        QCOMPARE(bill->expCash.itemList.at(1)->money, 0.0);
        QCOMPARE(bill->expCash.itemList.at(0)->type, paid != 0 ? qint64(2) : qint64(0));
        double handedFees = 0;
        for (const BillSubject::Item &item : handed.first().itemList)
            handedFees += item->money;
        double typed = 0;
        for (const QString &fee : fees.split(QLatin1Char(',')))
            typed += fee.split(QLatin1Char(':'))[1].toDouble();
        QCOMPARE(handedFees, typed);
        delete form;
    }

    // "放弃" leaves the bill's fee payments as they were; the clear button acts on the tab shown;
    // a posted bill's editor changes nothing.
    void expensesEditorDiscardAndClear()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Purchase;
        bill->expCash.itemList = {gbsItem("1001", "现金", 30)};
        BillSubject fees(bill.get());
        fees.itemList = {gbsItem("640301", "运费", 30, 0)};
        BillSubject income(bill.get());
        income.itemList = {gbsItem("600301", "其他收入", 9)};
        auto *form = new ExpensesInfoForm(fees, income, bill.get(), {}, m_frame->app.get());
        form->show();
        QTRY_COMPARE(int(form->gridCtrl2->rows().size()), 1);
        QVERIFY(form->paymentGridShown());
        form->fill(QStringLiteral("1001")); // filled: emptied
        QCOMPARE(form->payments().itemList.at(0)->money, 0.0);
        form->cancel();
        QCOMPARE(bill->expCash.itemList.at(0)->money, 30.0);
        delete form;

        form = new ExpensesInfoForm(fees, income, bill.get(), {}, m_frame->app.get());
        form->show();
        QTRY_COMPARE(int(form->_gridInCtrl->rows().size()), 1);
        form->showTab(true);
        QVERIFY(form->hintText().endsWith(QStringLiteral("收入 减少应付款")));
        form->clear();
        QCOMPARE(form->income().sumMoney, 0.0);
        QCOMPARE(form->expenses().sumMoney, 30.0);
        QCOMPARE(form->payments().sumMoney, 30.0);
        QCOMPARE(gbsCellText(form->_gridInCtrl, "600301"), QString());
        form->showTab(false);
        form->clear();
        QCOMPARE(form->payments().sumMoney, 0.0);
        QCOMPARE(gbsCellText(form->_gridExpCtrl, "640301"), QString());
        QVERIFY(modeBoxes(form, QStringLiteral("640301")).isEmpty()); // amount 0: no payer modes
        delete form;

        bill->status = 1;
        form = new ExpensesInfoForm(fees, income, bill.get(), {}, m_frame->app.get());
        form->show();
        QTRY_COMPARE(int(form->gridCtrl2->rows().size()), 1);
        QVERIFY(!form->saveButton() && !form->clearButton());
        form->fill(QStringLiteral("1001"));
        form->setExpenseMode(QStringLiteral("640301"), 2);
        QCOMPARE(form->payments().itemList.at(0)->money, 30.0);
        QCOMPARE(form->expenses().itemList.at(0)->type, qint64(0));
        QVERIFY(!testenv::wait(form->save()));
        delete form;
    }

    // The service fee of a production bill: finished side less raw side on one account; the
    // picked account is remembered; equal sides hide the panel.
    void servicePanel_data()
    {
        QTest::addColumn<double>("finished");
        QTest::addColumn<double>("raw");
        QTest::addColumn<QString>("caption"); // empty: hidden
        QTest::addColumn<QString>("value");
        QTest::newRow("300 against 500") << 300.0 << 500.0 << "服务费付款：" << "现金: 200";
        QTest::newRow("500 against 300") << 500.0 << 300.0 << "服务费收款：" << "现金: 200";
        QTest::newRow("equal") << 300.0 << 300.0 << "" << "";
    }
    void servicePanel()
    {
        QFETCH(double, finished);
        QFETCH(double, raw);
        QFETCH(QString, caption);
        QFETCH(QString, value);
        SpUtil::remove(QStringLiteral("defaultServiceCashCode"));
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Production;
        bill->cash.itemList = {gbsItem("1001", "现金"), gbsItem("1002", "银行")};
        for (const auto &[total, expand] : {std::pair{finished, true}, std::pair{raw, false}}) {
            auto *line = new CartGoods(bill.get());
            line->type = 1;
            line->expand = expand;
            line->cartTotal = total;
            bill->cartGoodsList.append(line);
        }
        BillMoneyDialogs saved = BillMoneyPanel::dialogs;
        BillMoneyPanel::dialogs.pickServiceCash = [](BM *) -> QCoro::Task<std::optional<int>> { co_return 1; };
        auto *panel = new BillServiceCashWidget(bill.get(), m_frame->app.get());
        if (caption.isEmpty()) {
            QVERIFY(panel->isHidden()); // the footer shows its panels; a hidden one stays hidden
        } else {
            QCOMPARE(panel->caption(), caption);
            QCOMPARE(panel->valueText(), value);
            QCOMPARE(bill->cash.itemList.at(0)->money, finished - raw);
            panel->show();
            panel->button()->setFocus();
            QTest::keyClick(panel->button(), Qt::Key_Space);
            QTRY_COMPARE(panel->valueText(), QStringLiteral("银行: 200"));
            QCOMPARE(bill->cash.itemList.at(0)->money, 0.0);
            QCOMPARE(SpUtil::getString(QStringLiteral("defaultServiceCashCode")).value_or(QString()),
                     QStringLiteral("1002"));
            delete panel;
            panel = new BillServiceCashWidget(bill.get(), m_frame->app.get()); // the next bill takes it
            bill->cash.init();
            delete panel;
            panel = new BillServiceCashWidget(bill.get(), m_frame->app.get());
            QCOMPARE(panel->chosen()->code, QStringLiteral("1002"));
        }
        BillMoneyPanel::dialogs = saved;
        delete panel;
    }

    // A fee that falls to 0 (the service lines deleted, or both sides made equal) leaves no
    // payment on the account that carried it when the footer is built again.
    void serviceFeeFallsToZero_data()
    {
        QTest::addColumn<bool>("deleted"); // else made equal
        QTest::newRow("service lines deleted") << true;
        QTest::newRow("both sides equal") << false;
    }
    void serviceFeeFallsToZero()
    {
        QFETCH(bool, deleted);
        SpUtil::remove(QStringLiteral("defaultServiceCashCode"));
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Production;
        bill->cash.itemList = {gbsItem("1001", "现金"), gbsItem("1002", "银行")};
        for (const auto &[total, expand] : {std::pair{300.0, true}, std::pair{500.0, false}}) {
            auto *line = new CartGoods(bill.get());
            line->type = 1;
            line->expand = expand;
            line->cartTotal = total;
            bill->cartGoodsList.append(line);
        }
        auto panel = std::make_unique<BillServiceCashWidget>(bill.get(), m_frame->app.get());
        QCOMPARE(bill->cash.itemList.at(0)->money, -200.0);
        if (deleted) {
            qDeleteAll(bill->cartGoodsList);
            bill->cartGoodsList.clear();
        } else {
            bill->cartGoodsList.first()->cartTotal = 500;
        }
        panel = std::make_unique<BillServiceCashWidget>(bill.get(), m_frame->app.get()); // the footer's rebuild
        QVERIFY(panel->isHidden());
        QCOMPARE(bill->cash.itemList.at(0)->money, 0.0);
        QCOMPARE(bill->cash.sumMoney, 0.0);
        QVERIFY(!bill->cash.firstCashItem()); // nothing of it goes out in "subject"
    }

    // The reduction typed on Enter: "-5" shows -5 and lowers what is due; an empty answer clears it.
    void preferentialPanel()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Receipt;
        auto *panel = new BillPreferentialWidget(bill.get(), m_frame->app.get());
        panel->show();
        QVERIFY(panel->shownEditIcon());
        m_dialogs->inputAnswers << QStringLiteral("-5");
        panel->button()->setFocus();
        QTest::keyClick(panel->button(), Qt::Key_Return);
        QTRY_COMPARE(panel->valueText(), QStringLiteral("-5"));
        QCOMPARE(bill->getPreferential(), -5.0);
        m_dialogs->inputAnswers << QString();
        QTest::keyClick(panel->button(), Qt::Key_Space);
        QTRY_VERIFY(panel->shownEditIcon());
        QCOMPARE(bill->getPreferential(), 0.0);
        delete panel;
    }

    // The expense panel of a posted bill: hidden without expense tips, else the tips; its
    // editor saves nothing.
    void expensePanelPosted()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        bill->status = 1;
        auto *panel = new BillExpenseWidget(bill.get(), {}, m_frame->app.get());
        QVERIFY(panel->isHidden());
        delete panel;
        bill->expenses.itemList = {gbsItem("640301", "运费", 12, 0)};
        bill->expenses.refreshMoney();
        QVERIFY(!bill->expenses.tips.isEmpty());
        int opened = 0;
        bool canSave = true;
        BillMoneyDialogs saved = BillMoneyPanel::dialogs;
        BillMoneyPanel::dialogs.expenses = [&opened, &canSave](BM *b, BillSubject e, BillSubject i,
                                                               std::function<void(BillSubject *, BillSubject *)>)
            -> QCoro::Task<bool> {
            ++opened;
            ExpensesInfoForm form(e, i, b, {});
            canSave = form.saveButton() || form.clearButton();
            co_return false;
        };
        panel = new BillExpenseWidget(bill.get(), {}, m_frame->app.get());
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->valueText(), bill->expenses.tips);
        testenv::wait(panel->open());
        QCOMPARE(opened, 1);
        QVERIFY(!canSave);
        QCOMPARE(bill->expenses.itemList.size(), 1);
        BillMoneyPanel::dialogs = saved;
        delete panel;
    }

    // The expense editor opened while the expense and income subject lists fail to load, then
    // saved through its own button: the bill keeps its expense line and its amount due.
    void expenseEditorAfterAFailedLoad()
    {
        std::unique_ptr<BM> bill = gbsSaleOf100();
        bill->expenses.itemList = {gbsItem("640301", "运费", 10, 1)};
        bill->expenses.refreshMoney();
        bill->refreshTotal();
        const double due = bill->finalTotal;
        QVERIFY(due != 100.0); // the expense line counts
        standin::Fault refused;
        refused.kind = standin::Fault::Kind::NegativeCode;
        refused.path = QStringLiteral("base/subject/list");
        refused.times = -1;
        server().addFault(refused);
        const auto unrefuse = qScopeGuard([this] { server().clearFaults(); });
        bool pressed = false;
        BillMoneyDialogs saved = BillMoneyPanel::dialogs;
        const auto restore = qScopeGuard([saved] { BillMoneyPanel::dialogs = saved; });
        BillMoneyPanel::dialogs.expenses = [&pressed](BM *b, BillSubject e, BillSubject i,
                                                      std::function<void(BillSubject *, BillSubject *)> onSaved)
            -> QCoro::Task<bool> {
            bool handed = false;
            ExpensesInfoForm form(e, i, b, [&handed, onSaved](BillSubject *fees, BillSubject *incomes) {
                handed = true;
                onSaved(fees, incomes);
            });
            form.resize(1000, 460);
            form.show();
            if (form.saveButton())
                QTest::mouseClick(form.saveButton(), Qt::LeftButton);
            pressed = QTest::qWaitFor([&handed] { return handed; }, 5000);
            co_return pressed;
        };
        auto panel = std::make_unique<BillExpenseWidget>(bill.get(), std::function<void()>{}, m_frame->app.get());
        testenv::wait(panel->open());
        QVERIFY(pressed);
        QVERIFY(server().requestsTo(QStringLiteral("base/subject/list")).size() >= 2);
        double fees = 0;
        for (const BillSubject::Item &item : bill->expenses.itemList)
            if (item->code == QLatin1String("640301"))
                fees += item->money;
        QCOMPARE(fees, 10.0);
        bill->refreshTotal();
        QCOMPARE(bill->finalTotal, due);
    }

    // The payment panel of a new sale: the caption and, with an account paid, the debt.
    void cashPanel()
    {
        GoodsBillForm *form = open(4, 7);
        QVERIFY(form);
        addLine(form, 2, 50);
        auto *panel = form->footerRow()->findChild<BillCashWidget *>();
        QVERIFY(panel);
        QCOMPARE(panel->caption(), QStringLiteral("收款："));
        QVERIFY(panel->shownEditIcon());
        QVERIFY(!form->bm->cash.itemList.isEmpty());
        form->bm->cash.setMoney(0, 80);
        form->bm->refreshTotal();
        form->footerProvider->refresh();
        panel = form->footerRow()->findChild<BillCashWidget *>();
        QTRY_VERIFY2(panel && panel->valueText().endsWith(QStringLiteral("，本单欠款:20  ")),
                     qPrintable(panel ? panel->valueText() : QStringLiteral("none")));
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsBillSave)

#include "tst_goods_bill_save.moc"

} // namespace tst_goods_bill_save
