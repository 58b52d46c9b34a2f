// labels: gui integration
// One purchase bill entered by keys alone on a small form over the bill form frame, against the
// stand-in and the real dialogs: warehouse, staff and shop picked in the head, the invoice state
// and the courier number in the foot, three goods lines put on through the bill model, placed;
// "查看单据" shows the stored bill as it was entered, to the cent; saved again, "继续开单"
// starts an empty draft with the same partner, warehouse, staff, shop and date.
#include "forms/bill/common/bill_footer_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/common/bill_shipping_widgets.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_fixture.h"
#include "standin_staff_routes.h"
#include "standin_tp_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/combo_selector.h"
#include "widgets/state_page/bill_form_state.h"
#include "widgets/widget_fixture.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QtTest>

namespace tst_bill_form_flow {
using Json = nlohmann::ordered_json;

// The least goods-bill form: the head pickers and comment, the total, courier and invoice
// items, and one button that places the bill and leads on as the frame says.
class FlowBillForm : public BillFormState {
public:
    using BillFormState::BillFormState;
    int loads = 0; // the loads of a bill that have ended

    QCoro::Task<bool> loadBillData(std::optional<qint64> billId, BillType typeId, LoadBillOptions options = {}) override
    {
        const bool loaded = co_await BillFormState::loadBillData(billId, typeId, std::move(options));
        ++loads;
        co_return loaded;
    }

protected:
    QList<QWidget *> billHeaders() override
    {
        auto onWarehouse = [this](const WhseData &w) {
            if (w.id != bm->warehouse.id)
                bm->setWarehouse(w);
        };
        return {new ComboWarehouse(bm, headProvider, onWarehouse), new ComboOwner(bm, headProvider),
                new ComboShop(bm, headProvider), new BillCommentEditor(bm)};
    }
    QWidget *billBody(QSize) override { return new QWidget; }
    QList<QWidget *> billFooter() override
    {
        auto changed = [this] {
            bm->refreshTotal();
            footerProvider->refresh();
        };
        return {new BillTotalWidget(bm, changed), new BillCourierWidget(bm), new BillInvoiceWidget(bm)};
    }
    QList<QWidget *> billButton() override
    {
        ExIconButtonParams p;
        p.text = tt("下单");
        p.skipTraversal = false;
        p.onPressed = [this] { place(); };
        auto *button = new ExIconButton(std::move(p));
        button->setObjectName(QStringLiteral("flowPlace"));
        return {button};
    }
    // No grid yet: the goods-bill form brings it.
    QCoro::Task<void> rebuildGrid(FormGridController *) override { co_return; }

private:
    QCoro::Task<void> place()
    {
        QPointer<FlowBillForm> self(this);
        const bool saved = co_await bm->saveBill(1, tt("下单"));
        if (self && saved)
            co_await saveBillOkProcess(formArgs().billId, formArgs().onSavedBill);
    }
};

// One goods of one spec, priced by the line.
Json flowGoods(qint64 id, const char *name, qint64 specId)
{
    return Json{{"id", id},
                {"code", "F" + std::to_string(id)},
                {"name", name},
                {"unit_name", "个"},
                {"unit_id", 5},
                {"unit_type", 0},
                {"type", 0},
                {"spec_count", 1},
                {"default_spec_id", specId},
                {"default_spec_name", "个"},
                {"price", 1.0},
                {"discount", 1.0},
                {"spec", Json::array({Json{{"id", specId}, {"name", "个"}, {"price", 1.0}, {"unit_rate", 1.0}}})}};
}

QWidget *flowFocus() { return QApplication::focusWidget(); }

// A widget is "at" the focus when it or one of its children holds it.
bool flowHasFocus(QWidget *w)
{
    QWidget *f = flowFocus();
    return w && f && (f == w || w->isAncestorOf(f));
}

class TstBillFormFlow : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QPointer<FlowBillForm> m_form;

    standin::Server &server() { return m_standin->server(); }
    template <class T> T *headPicker() const { return m_form->headerRow()->findChild<T *>(); }
    template <class T> T *footItem() const { return m_form->footerRow()->findChild<T *>(); }

    QString codeText() const
    {
        auto *number = m_form->headBar()->findChild<ExIconButton *>(QStringLiteral("billCodeButton"));
        return number ? number->params().text.value_or(QString()) : QStringLiteral("<none>");
    }
    // Presses Tab until the focus is in the target; false (with the way it went) when the focus
    // leaves the form or its dialog on the way, or never gets there.
    bool tabTo(QWidget *target)
    {
        QWidget *scope = DialogRoute::top() ? static_cast<QWidget *>(DialogRoute::top()) : m_form.data();
        QStringList path;
        for (int i = 0; i < 12 && !flowHasFocus(target); ++i) {
            if (flowFocus() && !flowHasFocus(scope))
                break;
            // With nothing focused (its control was rebuilt away) the key goes to the window.
            QTest::keyClick(flowFocus() ? flowFocus() : QApplication::activeWindow(), Qt::Key_Tab);
            path << (flowFocus() ? flowFocus()->objectName() + QLatin1Char('/') +
                                       QString::fromLatin1(flowFocus()->metaObject()->className())
                                 : QStringLiteral("<none>"));
        }
        if (!flowHasFocus(target))
            qWarning("Tab went %s", qPrintable(path.join(QStringLiteral(" > "))));
        return flowHasFocus(target);
    }
    // The after-save panel on screen, once it has the focus.
    BillSaveOkWidget *savePanel()
    {
        for (DialogRoute *route : DialogRoute::stack())
            if (auto *panel = route->findChild<BillSaveOkWidget *>(); panel && panel->isVisible())
                return panel;
        return nullptr;
    }
    // Chooses in the after-save panel by Tab and Enter.
    void choose(const QString &button)
    {
        BillSaveOkWidget *panel = nullptr;
        QTRY_VERIFY((panel = savePanel()) && flowHasFocus(panel));
        auto *target = panel->findChild<ExIconButton *>(button);
        QVERIFY(target);
        QVERIFY(tabTo(target));
        QTest::keyClick(flowFocus(), Qt::Key_Return);
        QTRY_VERIFY(!savePanel());
    }
    // Presses the place button by keys, from wherever the focus is.
    void pressPlace()
    {
        auto *place = m_form->buttonRow()->findChild<ExIconButton *>(QStringLiteral("flowPlace"));
        QVERIFY(place);
        QVERIFY(tabTo(place));
        QTest::keyClick(flowFocus(), Qt::Key_Return);
    }
    // Three lines, as the grid would put them on.
    void putLines()
    {
        BM *bill = m_form->bm;
        const struct {
            qint64 goods, spec;
            double qty, price;
        } lines[] = {{801, 91, 3, 12.35}, {802, 92, 2, 8.4}, {803, 93, 5, 19.99}};
        for (const auto &l : lines) {
            const GoodsLineResult made = testenv::wait(bill->findAddGoods(false, 0, l.goods));
            QVERIFY2(made, qPrintable(made.error));
            GoodsSku *sku = made.line->findAddSku({{SkuKey::spec, l.spec}}, {{SkuKey::spec, QStringLiteral("个")}});
            QVERIFY(sku);
            sku->setQty(l.qty);
            sku->price = l.price;
            sku->cartPrice = l.price;
        }
        bill->refreshTotal();
        m_form->footerProvider->refresh();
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
        for (const char *file : {"bill_goods.json", "bill_stock_subject.json"})
            QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/") + QLatin1String(file)));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        server().store().seed(QStringLiteral("bill_goods"),
                              {flowGoods(801, "茶杯", 91), flowGoods(802, "茶盘", 92), flowGoods(803, "茶叶", 93)});
    }
    void cleanupTestCase()
    {
        while (FormRoutes::formTabController().count() > 0)
            FormRoutes::formTabController().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Firm::reset();
        firmFormat() = FirmFormat{};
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
        BillConfigData c;
        c.typeId = BillType::Purchase;
        c.typeName = QStringLiteral("进货单");
        c.statusName = QStringLiteral("草稿,下单,发货");
        Firm::billConfigList.insert(1, c);
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
    }

    void placeViewAndContinue()
    {
        // A new purchase bill of supplier 8, in a tab over the frame.
        BillFormArgs args;
        args.typeId = BillType::Purchase;
        args.tpId = 8;
        m_form = new FlowBillForm(args, m_frame->app.get());
        m_form->setGeometry(QRect(QPoint(0, 0), m_frame->app->size()));
        FormRoutes::formTabController().append(m_form, QStringLiteral("进货单"));
        FormRoutes::formTabController().select(FormRoutes::formTabController().count() - 1);
        m_form->show();
        m_form->raise();
        m_frame->app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->app.get()));
        QTRY_COMPARE(m_form->loads, 1);
        QCOMPARE(m_form->bm->tp.id, std::optional<qint64>(8));

        // The head by keys: a typed warehouse, the second staff member by ↓, a typed shop.
        headPicker<ComboWarehouse>()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(flowFocus(), QStringLiteral("Store"));
        QTRY_VERIFY(!headPicker<ComboWarehouse>()->selector()->loading() &&
                    headPicker<ComboWarehouse>()->selector()->rows().size() == 1);
        QTest::keyClick(flowFocus(), Qt::Key_Return);
        QTRY_COMPARE(m_form->bm->warehouse.id, std::optional<qint64>(9));
        QTRY_VERIFY(flowHasFocus(headPicker<ComboOwner>())); // Enter moved on to the staff member
        ComboSelector *owners = headPicker<ComboOwner>()->selector();
        QTest::keyClick(flowFocus(), Qt::Key_Down);
        QTRY_VERIFY(owners->popupOpen() && !owners->rowWidgets().isEmpty() &&
                    flowFocus() == owners->rowWidgets().first());
        int second = -1; // the row of staff member 32
        for (int i = 0; i < owners->rows().size(); ++i)
            if (jsonInt(owners->rows()[i], "id") == 32)
                second = i;
        QVERIFY2(second > 0 && second < owners->rowWidgets().size(), qPrintable(QString::number(second)));
        for (int i = 0; i < second; ++i)
            QTest::keyClick(flowFocus(), Qt::Key_Down);
        QTest::keyClick(flowFocus(), Qt::Key_Up); // one back, and down again
        QCOMPARE(flowFocus(), owners->rowWidgets()[second - 1]);
        QTest::keyClick(flowFocus(), Qt::Key_Down);
        QCOMPARE(flowFocus(), owners->rowWidgets()[second]);
        QTest::keyClick(flowFocus(), Qt::Key_Return);
        QTRY_COMPARE(m_form->bm->owner.id, std::optional<qint64>(32));
        QVERIFY(tabTo(headPicker<ComboShop>()));
        QTest::keyClicks(flowFocus(), QStringLiteral("45"));
        QTRY_VERIFY(!headPicker<ComboShop>()->selector()->loading() &&
                    headPicker<ComboShop>()->selector()->searchText() == QStringLiteral("45") &&
                    headPicker<ComboShop>()->selector()->rows().size() == 1);
        QTest::keyClick(flowFocus(), Qt::Key_Return);
        QTRY_COMPARE(m_form->bm->shopId, std::optional<qint64>(45));
        // The comment as an input method commits it.
        QVERIFY(tabTo(headPicker<BillCommentEditor>()));
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("周五前到货"));
        QApplication::sendEvent(flowFocus(), &typed);
        QCOMPARE(m_form->bm->commentCtrl->text(), QStringLiteral("周五前到货"));

        putLines();

        // The foot by keys: the courier number typed into its dialog, the invoice state chosen.
        QTRY_VERIFY(footItem<BillCourierWidget>() && footItem<BillCourierWidget>()->valueButton());
        QVERIFY(tabTo(footItem<BillCourierWidget>()->valueButton()));
        QTest::keyClick(flowFocus(), Qt::Key_Return);
        QTRY_VERIFY(DialogRoute::top() && flowHasFocus(DialogRoute::top()));
        QTest::keyClicks(flowFocus(), QStringLiteral("SF1234567"));
        QTest::keyClick(flowFocus(), Qt::Key_Return);
        QTRY_COMPARE(m_form->bm->courierNo, QStringLiteral("SF1234567"));
        QTRY_VERIFY(!DialogRoute::top());
        QVERIFY(tabTo(footItem<BillInvoiceWidget>()->valueButton()));
        QTest::keyClick(flowFocus(), Qt::Key_Space);
        QTRY_VERIFY(DialogRoute::top() && flowHasFocus(DialogRoute::top()));
        QTest::keyClick(flowFocus(), Qt::Key_Right);
        QTest::keyClick(flowFocus(), Qt::Key_Return);
        QTRY_COMPARE(m_form->bm->invoice(), std::optional<qint64>(1));
        QTRY_VERIFY(!DialogRoute::top());
        QTRY_COMPARE(footItem<BillTotalWidget>()->amountLabel()->text(), QStringLiteral("153.8"));
        const QDateTime date = m_form->bm->date;

        // Placed; "查看单据" loads the stored bill back into the form.
        pressPlace();
        choose(QStringLiteral("saveOk1"));
        BM *bill = m_form->bm;
        QTRY_VERIFY(bill->id >= 9001 && bill->cartGoodsList.size() == 3);
        QTRY_VERIFY(!m_form->headBar()->findChildren<BillStateWidget *>().isEmpty());
        QCOMPARE(bill->status, qint64(1));
        QVERIFY(!bill->code.isEmpty());
        QCOMPARE(codeText(), QStringLiteral("(%1)").arg(bill->code));
        QCOMPARE(bill->tp.id, std::optional<qint64>(8));
        QCOMPARE(bill->warehouse.id, std::optional<qint64>(9));
        QCOMPARE(bill->warehouse.name, QStringLiteral("Store A"));
        QCOMPARE(bill->owner.id, std::optional<qint64>(32));
        QCOMPARE(bill->owner.name, std::optional<QString>(QStringLiteral("赵六")));
        QCOMPARE(bill->shopId, std::optional<qint64>(45));
        QCOMPARE(bill->shopName, QStringLiteral("分店45"));
        QCOMPARE(bill->commentCtrl->text(), QStringLiteral("周五前到货"));
        QCOMPARE(bill->courierNo, QStringLiteral("SF1234567"));
        QCOMPARE(bill->invoice(), std::optional<qint64>(1));
        QCOMPARE(bill->date.date(), date.date());
        QStringList lines;
        for (const CartGoods *line : std::as_const(bill->cartGoodsList))
            for (const auto &sku : line->itemList)
                lines << QStringLiteral("%1 %2 × %3 = %4") // money in cents
                             .arg(line->name)
                             .arg(sku->qty())
                             .arg(qRound64(sku->cartPrice * 100))
                             .arg(qRound64(sku->cartTotal * 100));
        QCOMPARE(lines, (QStringList{QStringLiteral("茶杯 3 × 1235 = 3705"), QStringLiteral("茶盘 2 × 840 = 1680"),
                                     QStringLiteral("茶叶 5 × 1999 = 9995")}));
        QCOMPARE(qRound64(bill->finalTotal * 100), qint64(15380));
        QTRY_COMPARE(footItem<BillTotalWidget>()->amountLabel()->text(), QStringLiteral("153.8"));
        // A placed bill's head takes no more choices.
        QVERIFY(!headPicker<ComboWarehouse>()->isEnabled());

        // Placed again (it asks first, as a stored bill does); "继续开单" starts the next one.
        pressPlace();
        QTRY_VERIFY(DialogRoute::top() && flowHasFocus(DialogRoute::top()) && !savePanel());
        QTest::keyClick(flowFocus(), Qt::Key_Return);
        choose(QStringLiteral("saveOk3"));
        QTRY_COMPARE(bill->id, qint64(0));
        QTRY_VERIFY(headPicker<ComboWarehouse>() && headPicker<ComboWarehouse>()->isEnabled());
        QCOMPARE(bill->status, qint64(0));
        QVERIFY(bill->code.isEmpty());
        QVERIFY(bill->cartGoodsList.isEmpty());
        QCOMPARE(bill->tp.id, std::optional<qint64>(8));
        QCOMPARE(bill->warehouse.id, std::optional<qint64>(9));
        QCOMPARE(bill->owner.id, std::optional<qint64>(32));
        QCOMPARE(bill->shopId, std::optional<qint64>(45));
        QCOMPARE(bill->shopName, QStringLiteral("分店45"));
        QCOMPARE(bill->date.date(), date.date());
        QCOMPARE(codeText(), QStringLiteral("()"));
        QVERIFY(m_form->headBar()->findChildren<BillStateWidget *>().isEmpty());
        QCOMPARE(headPicker<ComboWarehouse>()->selector()->editor()->text(), QStringLiteral("Store A"));
        QCOMPARE(headPicker<ComboShop>()->selector()->editor()->text(), QStringLiteral("分店45"));
        QCOMPARE(footItem<BillTotalWidget>()->amountLabel()->text(), QStringLiteral("0"));
        // The bill went to the service twice: new, then placed again.
        QStringList methods;
        for (const standin::Request &r : server().requestsTo(QStringLiteral("bill/info")))
            if (r.method != QLatin1String("GET"))
                methods << r.method;
        QCOMPARE(methods, (QStringList{QStringLiteral("POST"), QStringLiteral("PUT")}));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillFormFlow)
#include "tst_bill_form_flow.moc"

} // namespace tst_bill_form_flow
