// labels: integration gui
// Editors keep records whole: a demo record opened the way the user opens it and saved
// unchanged is stored as it was; a part of the load that stalls or fails keeps the save off
// and sends nothing; a copy's edits and save leave the original as it was.
#include "widget_test_main.h"
#include "forms/base/goods/service_goods_list_form.h"
#include "forms/base/tp/customer_list_form.h"
#include "forms/base/tp/supplier_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_page_actions.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/base_field.h"
#include "model/goods/select_unit_rules.h"
#include "network/http_transport.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "pages/bill/info/bill_action_bar.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/bill/section/expenses_info_page.h"
#include "pages/config/bill_config_page.h"
#include "pages/config/goods_field_config_page.h"
#include "pages/print/label_template_page.h"
#include "pages/print/print_bill_form.h"
#include "pages/print/print_edit_template_page.h"
#include "pages/print/print_label_form.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_base_data_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_catalogue_routes.h"
#include "standin_config_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "standin_label_routes.h"
#include "standin_mall_routes.h"
#include "standin_money_routes.h"
#include "standin_object_store.h"
#include "standin_print_routes.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/env.h"
#include "util/route_names.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "util/image_utils.h"
#include "util/tencent_cos.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/widget_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace tst_editor_round_trip {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
template <class Page> Page *roundTripOpened() {
    const QList<WindowFrame *> windows = FormRoutes::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto *p = qobject_cast<Page *>((*it)->page()))
            return p;
    return nullptr;
}

InfoPageState *roundTripEditor() {
    const QList<WindowFrame *> windows = FormRoutes::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto *p = qobject_cast<InfoPageState *>((*it)->page()))
            return p;
    // A page opened as a dialog route.
    const QList<DialogRoute *> routes = DialogRoute::stack();
    for (auto it = routes.rbegin(); it != routes.rend(); ++it)
        if (auto *p = (*it)->findChild<InfoPageState *>())
            return p;
    return nullptr;
}

void roundTripCloseAll() {
    for (int i = 0; i < 8 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

QWidget *roundTripSaveButton(InfoPageState *page) {
    return page && page->appBar() ? page->appBar()->findChild<QWidget *>(QStringLiteral("saveButton")) : nullptr;
}

PriceLevelData roundTripLevel(qint64 id, const QString &name) {
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = id == 1 ? QStringLiteral("R") : QStringLiteral("S");
    return l;
}

LatticeRowPtr roundTripRow(FormGridController *c, qint64 id) {
    for (const LatticeRowPtr &r : c->rows())
        if (TpListFormBase::rowId(r) == id)
            return r;
    return nullptr;
}

QByteArray roundTripPng(Qt::GlobalColor colour) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

// The stored addresses of a partner without their ids (a save stores them anew), as texts
// with sorted keys.
QStringList roundTripAddresses(standin::Server &s, qint64 tpId) {
    QStringList out;
    for (Json a : s.store().collection(QStringLiteral("customer_address")).rows)
        if (a.value("tp_id", Json()) == Json(tpId)) {
            a.erase("id");
            out << QString::fromStdString(nlohmann::json::parse(a.dump()).dump());
        }
    return out;
}

// The row whose key field ("id", or a subject's "code") holds the id.
LatticeRowPtr roundTripListRow(FormGrid *grid, const QString &key, const QString &id) {
    if (!grid || !grid->controller())
        return nullptr;
    for (const LatticeRowPtr &r : grid->controller()->rows())
        if (standin::Store::text(gridRowMap(*r).value(key.toStdString(), Json())) == id)
            return r;
    return nullptr;
}

// A stored value with sorted keys, no null members (a key written as null is one never
// written) and whole numbers as integers (2 and 2.0 are one quantity), at every depth.
nlohmann::json roundTripPlain(const nlohmann::json &v) {
    if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>())
        return qint64(v.get<double>());
    if (v.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const nlohmann::json &e : v)
            out.push_back(roundTripPlain(e));
        return out;
    }
    if (!v.is_object())
        return v;
    nlohmann::json out = nlohmann::json::object();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (!it->is_null())
            out[it.key()] = roundTripPlain(*it);
    return out;
}

// Where two plain values differ, as "path: before → after", the first few.
QStringList roundTripDiff(const nlohmann::json &a, const nlohmann::json &b, const QString &path = QString()) {
    if (a == b)
        return {};
    QStringList out;
    if (a.is_object() && b.is_object()) {
        for (auto it = a.begin(); it != a.end() && out.size() < 8; ++it)
            out << roundTripDiff(*it, b.contains(it.key()) ? b[it.key()] : nlohmann::json("(absent)"),
                                 path + '/' + QString::fromStdString(it.key()));
        for (auto it = b.begin(); it != b.end() && out.size() < 8; ++it)
            if (!a.contains(it.key()))
                out << path + '/' + QString::fromStdString(it.key()) + QStringLiteral(": (absent) → ") +
                           QString::fromStdString(it->dump());
        return out;
    }
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (size_t i = 0; i < a.size() && out.size() < 8; ++i)
            out << roundTripDiff(a[i], b[i], path + '/' + QString::number(i));
        return out;
    }
    return {path + QStringLiteral(": ") + QString::fromStdString(a.dump()) + QStringLiteral(" → ") +
            QString::fromStdString(b.dump())};
}

// A stored record's lines (those of another record, "combo_id" and the like) as plain texts:
// a save stores them anew.
QStringList roundTripLines(standin::Server &s, const QString &store, const char *ownerKey, qint64 owner) {
    QStringList out;
    for (const Json &l : s.store().collection(store).rows)
        if (l.value(ownerKey, Json()) == Json(owner))
            out << QString::fromStdString(roundTripPlain(nlohmann::json::parse(l.dump())).dump());
    out.sort();
    return out;
}

// The button of the window whose tooltip is `tip`, or whose text begins with it.
ExIconButton *roundTripButton(QWidget *window, const QString &tip) {
    if (!window)
        return nullptr;
    for (ExIconButton *b : window->findChildren<ExIconButton *>())
        if (b->isVisible()) {
            const QString text = b->params().text.value_or(QString());
            if (b->params().tooltip.value_or(QString()) == tip || text.startsWith(tip) ||
                text.startsWith(QStringLiteral("✓ ") + tip))
                return b;
        }
    return nullptr;
}

// A template's rows or elements, plain, without the drawn width of the label texts, which
// the editor's drawing measures afresh.
nlohmann::json roundTripTemplateParts(Json parts) {
    if (parts.is_array())
        for (Json &f : parts)
            if (f.is_object())
                f.erase("labelWidth");
    return roundTripPlain(nlohmann::json::parse(parts.dump()));
}

// What the image host was asked, for a failure's message.
QString roundTripImageGets(standin::Server &s) {
    QStringList out;
    for (const standin::Request &r : s.requests())
        if (r.path.startsWith(QLatin1Char('/')))
            out << QStringLiteral("%1 %2").arg(r.path).arg(r.status);
    return ImageUtils::imageUrl(QStringLiteral("goods/1001/demo-tshirt-e1.jpg")) + QStringLiteral(" | ") + out.join(',');
}
} // namespace

class TstEditorRoundTrip : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<TpListFormBase> m_form;
    std::unique_ptr<QWidget> m_list;
    std::optional<QCoro::Task<void>> m_opening;
    std::optional<QCoro::Task<QVariant>> m_routed;
    QTemporaryDir m_tmp;
    std::unique_ptr<BM> m_bill;             // the sale a print window prints
    QList<LabelGoods> m_labelEntries;       // the goods a label window prints
    bool m_listInApp = false; // the list lies in the application's window, as a tab of the main form does

    standin::Server &server() { return m_standin->server(); }
    standin::ObjectStore &cos() { return standin::objectStore(server()); }
    QList<standin::Request> writes(const QString &path) {
        QList<standin::Request> out;
        for (const standin::Request &r : server().requestsTo(path))
            if (r.method != QLatin1String("GET"))
                out << r;
        return out;
    }

    // Opens the partner list through its route at 1200x600 and waits for the row.
    LatticeRowPtr openList(const QString &editor, qint64 id) {
        QWidget *built = FormRouteList::buildForm(
            editor == QLatin1String("customer") ? route::CustomerListForm : route::SupplierListForm, RouteArgs());
        m_form.reset(qobject_cast<TpListFormBase *>(built));
        if (!m_form) {
            delete built;
            return nullptr;
        }
        m_form->setGeometry(0, 0, 1200, 600);
        m_form->show();
        [&] { QTRY_VERIFY(roundTripRow(m_form->controller(), id)); }();
        return roundTripRow(m_form->controller(), id);
    }

    // Presses "改" on the row, or double-clicks its "tel" cell, with the mouse.
    void pressRow(qint64 id, const QString &how) {
        pressListRow(m_form->grid(), QStringLiteral("id"), QString::number(id), how, QStringLiteral("tel"));
    }

    // Opens the record the way the user does and waits for the editor to show; the load may
    // still be running.
    InfoPageState *openEditor(const QString &editor, qint64 id, const QString &how = QStringLiteral("改")) {
        if (editor == QLatin1String("goods")) {
            // The goods list's "改" and double click open the editor with the goods id.
            GoodsEditParams p;
            p.goodsId = id;
            m_routed.emplace(Routes::inst().to(new GoodsEditPage(p)));
        } else {
            if (!openList(editor, id))
                return nullptr;
            pressRow(id, how);
        }
        InfoPageState *page = nullptr;
        [&] { QTRY_VERIFY((page = roundTripEditor())); }();
        return page;
    }

    // Opens a list form through its route and waits for the record's row.
    FormGrid *openListForm(const QString &route, const QString &key, const QString &id) {
        FormGrid *grid = buildListForm(route);
        if (!grid)
            return nullptr;
        [&] { QTRY_VERIFY(roundTripListRow(grid, key, id)); }();
        return roundTripListRow(grid, key, id) ? grid : nullptr;
    }

    // Opens a list form through its route; its grid, whose load may still run.
    FormGrid *buildListForm(const QString &route) {
        // "SubjectListForm?parCode=10": the route with its argument.
        const QStringList parts = route.split(QLatin1Char('?'));
        RouteArgs args = RouteArgs::object();
        if (parts.size() == 2) {
            const QStringList kv = parts[1].split(QLatin1Char('='));
            // "SkuListForm?typeId=2": an id goes as a number.
            bool number = false;
            const qint64 value = kv.value(1).toLongLong(&number);
            if (number && kv.value(0).endsWith(QLatin1String("Id")))
                args[kv.value(0).toStdString()] = value;
            else
                args[kv.value(0).toStdString()] = kv.value(1).toStdString();
        }
        m_list.reset(FormRouteList::buildNamed(parts[0], args));
        if (!m_list)
            return nullptr;
        if (m_listInApp)
            m_list->setParent(m_frame->app.get());
        m_list->setGeometry(0, 0, 1200, 600);
        m_list->show();
        return m_list->findChild<FormGrid *>();
    }

    // Presses "改" on the row, or double-clicks its name (or another cell), with the mouse; any
    // other `how` is the field of the command cell clicked ("column_modify"). Before "改" the
    // user clicks into the row, which makes it the grid's current row.
    void pressListRow(FormGrid *form, const QString &key, const QString &id, const QString &how,
                      const QString &clicked = QStringLiteral("name")) {
        LatticeGrid *grid = form->grid();
        QVERIFY(grid);
        const LatticeRowPtr row = roundTripListRow(form, key, id);
        QVERIFY(row);
        const int idx = grid->stateManager().rowIdxByKey(row->key());
        const bool doubleClick = how == QStringLiteral("双击");
        // The field's cell; the row's first data cell when the list has no such field.
        const auto pointOf = [&](const QString &field, QPoint *at) {
            const LatticeColumn *column = nullptr;
            for (const LatticeColumnPtr &c : grid->stateManager().refColumns())
                if (c->field == field)
                    column = c.get();
            for (const LatticeColumnPtr &c : grid->stateManager().refColumns())
                if (!column && !c->sys && c->field != FormGridFields::modify && c->field != FormGridFields::del)
                    column = c.get();
            QVERIFY2(column, qPrintable(field));
            const std::optional<QRectF> cell = grid->cellRect(idx, *column);
            QVERIFY(cell);
            *at = cell->center().toPoint();
        };
        grid->stateManager().scroll()->jumpVertical(0);
        QPoint at;
        pointOf(clicked, &at);
        QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // apart from any tap before: time itself must pass
        QTest::mouseClick(grid, Qt::LeftButton, {}, at);
        if (doubleClick) {
            QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
            QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
            return;
        }
        pointOf(how == QStringLiteral("改") ? FormGridFields::modify : how, &at);
        QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // apart from any tap before: time itself must pass
        QTest::mouseClick(grid, Qt::LeftButton, {}, at);
    }

    // Opens the record from its list the way the user does and waits for the editor.
    InfoPageState *openFromList(const QString &route, const QString &key, const QString &id, const QString &how) {
        FormGrid *grid = openListForm(route, key, id);
        if (!grid)
            return nullptr;
        if (auto *service = qobject_cast<ServiceGoodsListForm *>(m_list.get()))
            // The service list's "改" as its row menu runs it (the press lands on the grid's
            // frozen name column in this window).
            m_opening.emplace(service->modifyRow(roundTripListRow(grid, key, id)));
        else
            pressListRow(grid, key, id, how);
        InfoPageState *page = nullptr;
        [&] {
            QStringList asked;
            for (const standin::Request &r : server().requests())
                asked << r.method + ' ' + r.path + ' ' + QString::number(r.status);
            QTRY_VERIFY2((page = roundTripEditor()), qPrintable(asked.join(',')));
        }();
        return page;
    }

    // Opens a page by its route name as the module menu does (a tab), or as a window as its
    // button does ("window:" first), and waits for it.
    // "BillConfigPage>4": the list page, then the press on the entry of type 4.
    InfoPageState *openPage(const QString &route) {
        const bool window = route.startsWith(QLatin1String("window:"));
        const QString name = route.section(QLatin1Char('>'), 0, 0);
        QWidget *built = name == QLatin1String("window:GoodsFieldConfigPage")
                             ? new GoodsFieldConfigPage // the goods editor's button opens it
                             : FormRouteList::buildNamed(window ? name.mid(7) : name, RouteArgs());
        if (window) {
            m_routed.emplace(Routes::inst().to(built));
            InfoPageState *page = nullptr;
            [&] { QTRY_VERIFY((page = roundTripEditor())); }();
            return page;
        }
        m_list.reset(built);
        auto *page = qobject_cast<InfoPageState *>(built);
        if (!page)
            return nullptr;
        m_list->setGeometry(0, 0, 1200, 700);
        m_list->show();
        if (auto *types = qobject_cast<BillConfigPage *>(built)) {
            const qint64 typeId = route.section(QLatin1Char('>'), 1).toLongLong();
            ExIconButton *entry = nullptr;
            [&] {
                QTRY_VERIFY([&] {
                    for (ExIconButton *b : types->nameButtons())
                        if (b->property("typeId").toLongLong() == typeId)
                            entry = b;
                    return entry != nullptr;
                }());
            }();
            if (!entry)
                return nullptr;
            QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
            InfoPageState *editor = nullptr;
            [&] { QTRY_VERIFY((editor = roundTripEditor())); }();
            return editor;
        }
        return page;
    }

    // The desktop print window of a sale ("bill") or of one goods's labels ("label"), opened
    // maximised as the bill and goods screens open it; its loads may still run.
    QWidget *openPrintWindow(const QString &window) {
        Firm::data.modifyTemplate = true;
        SpUtil::remove(QStringLiteral("selectBillTemplateId"));
        SpUtil::remove(QStringLiteral("LabelTemplateId"));
        ToOptions max;
        max.maxWindow = true;
        QWidget *form = nullptr;
        if (window == QLatin1String("bill")) {
            m_bill.reset(BM::newBill());
            m_bill->typeId = BillType::Sale;
            m_routed.emplace(Routes::inst().to(new PrintBillForm(m_bill.get()), max));
            [&] { QTRY_VERIFY((form = roundTripOpened<PrintBillForm>())); }();
            return form;
        }
        LabelGoods goods;
        goods.id = 1;
        goods.name = QStringLiteral("纯棉T恤");
        goods.code = QStringLiteral("TS-0099");
        goods.barcode = QStringLiteral("6901234567892");
        goods.qty = 1;
        m_labelEntries = {goods};
        m_routed.emplace(Routes::inst().to(new PrintLabelForm(&m_labelEntries), max));
        [&] { QTRY_VERIFY((form = roundTripOpened<PrintLabelForm>())); }();
        return form;
    }

    // The template editor open over the print window, or none.
    static QWidget *templateEditor() {
        if (auto *bill = roundTripOpened<PrintEditTemplatePage>())
            return bill;
        if (auto *label = roundTripOpened<LabelTemplatePage>())
            return label;
        for (DialogRoute *r : DialogRoute::stack()) {
            if (auto *bill = r->findChild<PrintEditTemplatePage *>())
                return bill;
            if (auto *label = r->findChild<LabelTemplatePage *>())
                return label;
        }
        return nullptr;
    }

    // "重新加载" on the page's failure bar, pressed with the mouse.
    void pressReload(QWidget *page) {
        auto *again = page->findChild<QWidget *>(QStringLiteral("reloadParts"));
        QVERIFY(again && again->isVisible());
        QTest::mouseClick(again, Qt::LeftButton, {}, again->rect().center());
    }

    void pressSave(InfoPageState *page, const QString &how) {
        if (how == QLatin1String("Alt+S")) {
            // The page's key scope sees the key where the focus is.
            QWidget *target = QApplication::focusWidget();
            if (!target || !page->isAncestorOf(target)) {
                // The page's own scope, not one of a section inside it.
                auto *scope = page->findChild<DeskTopKeyboardPress *>(QString(), Qt::FindDirectChildrenOnly);
                QVERIFY(scope);
                QApplication::setActiveWindow(scope->window());
                scope->setFocus(Qt::OtherFocusReason);
                target = QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget())
                             ? QApplication::focusWidget()
                             : scope;
            }
            QTest::keyClick(target, Qt::Key_S, Qt::AltModifier);
        } else {
            QWidget *button = roundTripSaveButton(page);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        }
    }

    // The page while a part of its load stalls or after it failed: the save is off, and
    // Alt+S, the button and a direct save write nothing. The save button, or none.
    QWidget *saveHeld(InfoPageState *page, const QString &part, bool stall, const QString &path) {
        QPointer<InfoPageState> guard(page);
        if (stall)
            [&] { QTRY_VERIFY(!server().requestsTo(part).isEmpty()); }();
        else
            [&] { QTRY_VERIFY(!page->failedParts().isEmpty()); }();
        QWidget *save = roundTripSaveButton(page);
        if (page->partsLoaded() || !save || save->isEnabled())
            return nullptr;
        pressSave(page, QStringLiteral("Alt+S"));
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        testenv::wait(page->save());
        QTest::qWait(50); // a write that must not be sent: a fixed wait is the check
        return guard && writes(path).isEmpty() ? save : nullptr;
    }

    // The part's request stalls once, or fails every time.
    void faultPart(const QString &part, bool stall) {
        Fault f;
        f.path = part;
        f.kind = stall ? Fault::Kind::Stall : Fault::Kind::NegativeCode;
        f.times = stall ? 1 : -1;
        server().addFault(f);
    }

    // The save held while the part stalls or after it failed (the failed part named); the
    // stalled part released, or loaded again once the service answers, lets it go, and
    // nothing was written meanwhile.
    void heldUntilLoaded(InfoPageState *page, const QString &part, bool stall, const QString &named,
                         const QString &savePath) {
        QWidget *save = saveHeld(page, part, stall, savePath);
        QVERIFY(save);
        if (!stall) {
            QCOMPARE(page->failedParts(), QStringList{named});
            auto *text = page->findChild<QLabel *>(QStringLiteral("loadFailedText"));
            QVERIFY(text);
            QVERIFY2(text->text().startsWith(named), qPrintable(text->text()));
            server().clearFaults();
            testenv::wait(page->reloadPartsNow());
            QTRY_VERIFY(page->partsLoaded());
            QVERIFY(save->isEnabled());
        } else {
            server().releaseStalled();
            QTRY_VERIFY(page->partsLoaded());
            QTRY_VERIFY(save->isEnabled());
        }
        QCOMPARE(writes(savePath).size(), 0);
    }

    // A goods's stored SKU pictures without their ids (a save stores them anew), sorted keys.
    QStringList skuImagesOf(qint64 goodsId) {
        QStringList out;
        for (Json r : server().store().collection(QStringLiteral("goods_sku_image")).rows)
            if (r.value("goods_id", Json()) == Json(goodsId)) {
                r.erase("id");
                // The editor's in-memory picture goes out as "img_data": null; the service
                // ignores it.
                r.erase("img_data");
                out << QString::fromStdString(nlohmann::json::parse(r.dump()).dump());
            }
        return out;
    }

    QString storeOf(const QString &editor) {
        return editor == QLatin1String("goods") ? QStringLiteral("goods_info") : QStringLiteral("tp");
    }
    QString savePath(const QString &editor) {
        if (editor == QLatin1String("goods"))
            return QStringLiteral("base/goods/info");
        return editor == QLatin1String("customer") ? QStringLiteral("base/customer/list")
                                                   : QStringLiteral("base/supplier/list");
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        cos();
        // The lists and editors of the other records; the partner and goods routes go last
        // and keep their own paths.
        standin::installCatalogueRoutes(server());
        standin::installConfigRoutes(server());
        standin::installBaseDataRoutes(server());
        standin::installStaffRoutes(server());
        standin::installAdminRoutes(server());
        standin::installGoodsListRoutes(server());
        standin::installMoneyRoutes(server());
        standin::installMallRoutes(server());
        standin::installBillMoneyRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installBillListRoutes(server());
        standin::installCustomerRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installPrintRoutes(server());
        standin::installLabelRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        ENV::tempImageDir = m_tmp.filePath(QStringLiteral("media/"));
        ServerArea::currArea().scheme = QStringLiteral("http"); // the stand-in's image host speaks plain HTTP
        Routes::routesList = FormRouteList::pageRoutes();
        for (const char *key : {"goods/1001/demo-tshirt.jpg", "goods/1001/demo-tshirt-d1.jpg",
                                "goods/1001/demo-tshirt-e1.jpg", "goods/1001/demo-tshirt-red.jpg",
                                "goods/1001/demo-tshirt.mp4", "goods/1001/demo-tshirt-v.png", "tp/1001/zhang-shop.jpg",
                                "goods/1001/demo-service.jpg", "goods/1001/demo-combo.jpg",
                                "attach/1001/contract.png"})
            cos().put(QString::fromLatin1(key), roundTripPng(Qt::red));
    }
    void cleanupTestCase() {
        roundTripCloseAll();
        m_form.reset();
        ServerArea::currArea().scheme = QStringLiteral("https");
        ENV::tempImageDir.reset();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        // The demo records, fresh for every case.
        for (const char *name : {"tp", "tp_account", "customer_label", "customer_address", "goods_info", "goods_sku_image",
                                 "goods_combo", "goods_combo_detail", "owner", "goods", "mall_coupon", "mall_limit",
                                 "mall_special", "mall_special_price", "mall_reach", "mall_points", "mall_shop",
                                 "mall_config", "bill_config", "base_field", "prt_template", "label_template"})
            server().store().collection(QString::fromLatin1(name)).rows.clear();
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_customers.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_catalogue.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_goods_info.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_staff.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_promotions.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_mall_shop.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_print_templates.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_label_templates.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/pages/fixtures/editor_config.json")));
        // The service goods list shows its row (the demo firm's list has it among its goods).
        server().store().seed(QStringLiteral("goods"),
                              {Json{{"id", 20001}, {"name", "上门安装"}, {"code", "FW001"}, {"photo", ""}, {"class_id", 3},
                                    {"class_name", "T恤"}, {"unit_name", "次"}, {"def_price", 50}, {"status", 0},
                                    {"on_shelves", true}, {"comment", "需预约"}, {"create_time", "2026-03-01 10:00:00"},
                                    {"type", 1}},
                               // The promotions' goods as the goods list has them.
                               Json{{"id", 1}, {"name", "纯棉T恤"}, {"code", "TS-0099"}, {"photo", ""}, {"def_price", 59},
                                    {"default_spec_id", 105}, {"status", 1}, {"on_shelves", true}, {"type", 0}},
                               Json{{"id", 2}, {"name", "矿泉水"}, {"code", "A009"}, {"photo", ""}, {"def_price", 2},
                                    {"default_spec_id", 103}, {"status", 1}, {"on_shelves", true}, {"type", 0}}});
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.modifyTp = true;
        record.viewCostPrice = true;
        Firm::signIn(record);
        FirmDataConfig config;
        config.decimalQty = 2;
        config.decimalPrice = 2;
        config.decimalTotal = 2;
        config.defaultPriceLevelId = 1;
        Firm::config = config;
        Firm::priceLevelList = {roundTripLevel(1, QStringLiteral("零售价")), roundTripLevel(2, QStringLiteral("批发价")),
                                roundTripLevel(3, QStringLiteral("会员价"))};
        Firm::defaultPriceLevel = Firm::priceLevelList[0];
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        server().clearFaults();
        server().clearRequests();
    }
    void cleanup() {
        server().clearFaults();
        server().releaseStalled();
        roundTripCloseAll();
        if (m_opening)
            testenv::wait(std::move(*m_opening));
        m_opening.reset();
        if (m_routed)
            testenv::wait(std::move(*m_routed));
        m_routed.reset();
        m_form.reset();
        m_list.reset();
        m_listInApp = false;
        m_bill.reset();
        m_dialogs.reset();
    }

    // ---- open and save unchanged

    void unchangedSave_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("listRoute");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("saveKey");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("trades"); // the partner has bills, so the page shows the debt
        QTest::newRow("customer") << "customer" << "/CustomerListForm" << "改" << "Alt+S" << qint64(2) << false;
        QTest::newRow("customer double click") << "customer" << "/CustomerListForm" << "双击" << "保存" << qint64(2) << false;
        QTest::newRow("customer with trades") << "customer" << "/CustomerListForm" << "改" << "Alt+S" << qint64(2) << true;
        QTest::newRow("supplier") << "supplier" << "/SupplierListForm" << "改" << "Alt+S" << qint64(4) << false;
        QTest::newRow("supplier double click") << "supplier" << "/SupplierListForm" << "双击" << "保存" << qint64(4) << false;
        QTest::newRow("goods") << "goods" << "/GoodsListForm" << "改" << "Alt+S" << qint64(1) << false;
    }
    void unchangedSave() {
        QFETCH(QString, editor);
        QFETCH(QString, opened);
        QFETCH(QString, saveKey);
        QFETCH(qint64, id);
        QFETCH(bool, trades);
        const QString store = storeOf(editor);
        QVERIFY(server().store().snapshot(store, QString::number(id)));
        const QStringList addresses = roundTripAddresses(server(), id);
        const QStringList skuImages = skuImagesOf(id);
        if (trades)
            server().store().collection(QStringLiteral("tp_account")).rows = {
                Json{{"id", id}, {"bill_count", 3}, {"bill_total", 900}, {"acnt_count", 0}, {"acnt_total", 0}, {"debt", 320.5}}};

        InfoPageState *page = openEditor(editor, id, opened);
        QVERIFY(page);
        QTRY_VERIFY(page->partsLoaded());
        if (editor != QLatin1String("goods")) {
            // The stored record is in the fields, not the row's few cells.
            const Json stored = *server().store().find(store, QString::number(id));
            auto *tel = page->findChild<ItemEditor *>(QStringLiteral("tel"));
            QVERIFY(tel && tel->findChild<TextEditor *>());
            QCOMPARE(tel->findChild<TextEditor *>()->text(), QString::fromStdString(stored["tel"].get<std::string>()));
            auto *email = page->findChild<ItemEditor *>(QStringLiteral("email"));
            QVERIFY(email && email->findChild<TextEditor *>());
            QCOMPARE(email->findChild<TextEditor *>()->text(), QString::fromStdString(stored["email"].get<std::string>()));
        }
        if (trades) {
            QTRY_VERIFY(page->findChild<QLabel *>(QStringLiteral("debtValue")));
            QCOMPARE(page->findChild<QLabel *>(QStringLiteral("debtValue"))->text(), QStringLiteral("320.5"));
            QVERIFY(!page->findChild<ItemEditor *>(QStringLiteral("iniDebt")));
        }
        QTRY_VERIFY(roundTripSaveButton(page) && roundTripSaveButton(page)->isEnabled());
        pressSave(page, saveKey);
        QTRY_COMPARE(writes(savePath(editor)).size(), 1);
        QTRY_VERIFY(!roundTripOpened<InfoPageState>());

        const QStringList changed = server().store().changedSince(store, QString::number(id), {"modify_time"});
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
        QCOMPARE(roundTripAddresses(server(), id), addresses);
        QCOMPARE(skuImagesOf(id), skuImages);
    }

    // Every other editor opened from its list: the stored record is what it was.
    void listEditorUnchangedSave_data() {
        QTest::addColumn<QString>("listRoute");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("saveKey");
        QTest::addColumn<QString>("key"); // the row's and the stored record's id field
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("savePath");
        QTest::addColumn<QString>("lines"); // the record's lines: "store/owner field", or ""
        QTest::addColumn<int>("writes");    // what the save sends: 0 where every change was stored as made
        QTest::newRow("service goods") << "ServiceGoodsListForm" << "改" << "Alt+S" << "id" << "20001" << "goods_info"
                                       << "base/goods/info" << "" << 1;
        QTest::newRow("combo") << "ComboGoodsListForm" << "改" << "保存" << "id" << "3" << "goods_combo"
                               << "base/goods/combo/info" << "goods_combo_detail/combo_id" << 1;
        QTest::newRow("staff") << "OwnerListForm" << "改" << "保存" << "id" << "31" << "owner" << "base/owner/list" << "" << 1;
        QTest::newRow("warehouse") << "WarehouseListForm" << "改" << "保存" << "id" << "7" << "warehouse"
                                   << "base/warehouse/list" << "" << 1;
        QTest::newRow("warehouse double click") << "WarehouseListForm" << "双击" << "保存" << "id" << "7" << "warehouse"
                                                << "base/warehouse/list" << "" << 1;
        QTest::newRow("money account") << "SubjectListForm?parCode=10" << "改" << "保存" << "code" << "1001"
                                       << "subject_acnt" << "base/subject/list" << "" << 1;
        QTest::newRow("unit") << "UnitListForm" << "改" << "保存" << "id" << "2" << "unit" << "base/unit/list" << "" << 1;
        QTest::newRow("coupon") << "CouponListForm" << "改" << "保存" << "id" << "5" << "mall_coupon"
                                << "mall/coupon/info" << "" << 1;
        QTest::newRow("limited-time discount") << "LimitListForm" << "改" << "保存" << "id" << "6" << "mall_limit"
                                               << "mall/limit/info" << "" << 1;
        QTest::newRow("special price") << "SpecialListForm" << "改" << "保存" << "id" << "7" << "mall_special"
                                       << "mall/special/info" << "mall_special_price/promote_id" << 1;
        QTest::newRow("threshold") << "ReachListForm" << "改" << "保存" << "id" << "8" << "mall_reach"
                                   << "mall/reach/info" << "" << 1;
        QTest::newRow("attribute") << "AttrListForm" << "改" << "保存" << "id" << "2" << "attr_type"
                                   << "base/attr/type" << "attr/type_id" << 0;
        QTest::newRow("colour group") << "SkuListForm?typeId=2" << "改" << "保存" << "group_id" << "1" << "sku_group"
                                      << "base/sku/list" << "" << 1;
        QTest::newRow("size group double click") << "SkuListForm?typeId=1" << "双击" << "Alt+S" << "group_id" << "2"
                                                 << "sku_group" << "base/sku/list" << "" << 1;
        QTest::newRow("expense subject") << "SubjectListForm?parCode=6403" << "改" << "保存" << "code" << "640302"
                                         << "subject_acnt" << "base/subject/list" << "" << 1;
    }
    void listEditorUnchangedSave() {
        QFETCH(QString, listRoute);
        QFETCH(QString, opened);
        QFETCH(QString, saveKey);
        QFETCH(QString, key);
        QFETCH(QString, id);
        QFETCH(QString, store);
        QFETCH(QString, savePath);
        QFETCH(QString, lines);
        QFETCH(int, writes);
        if (store == QLatin1String("subject_acnt") && listRoute.endsWith(QLatin1String("parCode=10")))
            // Every shop's opening balance as the service keeps it: the page sends them all.
            for (Json &r : server().store().collection(store).rows)
                if (standin::Store::text(r.value("code", Json())) == id)
                    for (const Json &shop : server().store().collection(QStringLiteral("shop")).rows)
                        if (!r["init"].contains(standin::Store::text(shop["id"]).toStdString()))
                            r["init"][standin::Store::text(shop["id"]).toStdString()] = 0.0;
        QVERIFY(server().store().snapshot(store, id));
        const QString lineStore = lines.section(QLatin1Char('/'), 0, 0);
        const QByteArray lineOwner = lines.section(QLatin1Char('/'), 1).toLatin1();
        const auto linesNow = [&] {
            return lines.isEmpty() ? QStringList()
                                   : roundTripLines(server(), lineStore, lineOwner.constData(), id.toLongLong());
        };
        const QStringList before = linesNow();
        m_dialogs->confirmAnswers = {true, true, true};
        InfoPageState *page = openFromList(listRoute, key, id, opened);
        QVERIFY(page);
        QTRY_VERIFY(page->partsLoaded());
        QTRY_VERIFY(roundTripSaveButton(page) && roundTripSaveButton(page)->isEnabled());
        // A body's new widgets are shown a turn after it is built (a price grid then fills its
        // empty cells); the save comes after that, as a user's would.
        QCoreApplication::processEvents();
        pressSave(page, saveKey);
        QTRY_VERIFY2(this->writes(savePath).size() == writes,
                     qPrintable(m_dialogs->toasts.join(',') + '|' + m_dialogs->tips.join(',')));
        QTRY_VERIFY2(!roundTripEditor(), qPrintable(m_dialogs->toasts.join(',') + '|' + m_dialogs->tips.join(',') + '|' +
                                                     (writes ? QString::fromUtf8(this->writes(savePath).last().answer)
                                                             : QString())));
        QCOMPARE(this->writes(savePath).size(), writes);
        const QStringList changed = server().store().changedSince(store, id, {"modify_time"});
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
        QCOMPARE(linesNow(), before);
    }

    // The records renamed in an input dialog from their lists: the dialog shows the stored name
    // and taking it unchanged stores the record as it was.
    void dialogEditorUnchangedSave_data() {
        QTest::addColumn<QString>("listRoute");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("savePath");
        QTest::newRow("shop") << "ShopListForm" << "改" << "2" << "shop" << "base/shop/list";
        QTest::newRow("shop double click") << "ShopListForm" << "双击" << "2" << "shop" << "base/shop/list";
        QTest::newRow("goods class") << "GoodsClassListForm" << "column_modify" << "6" << "goods_class"
                                     << "base/goods_class/list";
    }
    void dialogEditorUnchangedSave() {
        QFETCH(QString, listRoute);
        QFETCH(QString, opened);
        QFETCH(QString, id);
        QFETCH(QString, store);
        QFETCH(QString, savePath);
        QVERIFY(server().store().snapshot(store, id));
        const QString name = standin::Store::text((*server().store().find(store, id))["name"]);
        m_dialogs->inputAnswers = {name};
        FormGrid *grid = openListForm(listRoute, QStringLiteral("id"), id);
        QVERIFY(grid);
        pressListRow(grid, QStringLiteral("id"), id, opened);
        QTRY_COMPARE(m_dialogs->inputRequests.size(), 1);
        QCOMPARE(m_dialogs->inputRequests.first().initial, name);
        QTRY_COMPARE(writes(savePath).size(), 1);
        const QStringList changed = server().store().changedSince(store, id, {"modify_time"});
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
    }

    // The editors of the firm's single records, opened as the menu or their button opens them.
    void pageUnchangedSave_data() {
        QTest::addColumn<QString>("route"); // the named route; "window:" first: opened as a window by its button
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("id"); // the records the save sends, by ","
        QTest::addColumn<QString>("savePath");
        QTest::addColumn<QString>("saveKey");
        QTest::newRow("points") << "PointsInfoPage" << "mall_points" << "1001" << "mall/points/config" << "保存";
        QTest::newRow("points by Alt+S") << "PointsInfoPage" << "mall_points" << "1001" << "mall/points/config" << "Alt+S";
        QTest::newRow("shop information") << "window:MallShopInfoPage" << "mall_shop" << "1001" << "mall/shop/info"
                                          << "保存";
        QTest::newRow("shop settings") << "MallConfigPage" << "mall_config" << "1001" << "other/config/mall" << "保存";
        QTest::newRow("bill type") << "BillConfigPage>4" << "bill_config" << "4" << "other/config/bill" << "保存";
        QTest::newRow("bill type by Alt+S") << "BillConfigPage>1" << "bill_config" << "1" << "other/config/bill"
                                            << "Alt+S";
        QTest::newRow("goods fields") << "window:GoodsFieldConfigPage" << "base_field" << "1,2"
                                      << "other/config/base_field" << "保存";
    }
    void pageUnchangedSave() {
        QFETCH(QString, route);
        QFETCH(QString, store);
        QFETCH(QString, id);
        QFETCH(QString, savePath);
        QFETCH(QString, saveKey);
        const QStringList ids = id.split(QLatin1Char(','));
        for (const QString &one : ids)
            QVERIFY(server().store().snapshot(store, one));
        // The session's goods fields, as the sign-in loads them.
        testenv::wait(BaseField::loadBaseGoodsFieldConfig());
        m_dialogs->confirmAnswers = {true, true, true};
        InfoPageState *page = openPage(route);
        QVERIFY(page);
        QTRY_VERIFY(page->partsLoaded());
        QTRY_VERIFY(roundTripSaveButton(page) && roundTripSaveButton(page)->isEnabled());
        pressSave(page, saveKey);
        QTRY_VERIFY2(writes(savePath).size() == 1, qPrintable(m_dialogs->toasts.join(',') + '|' + m_dialogs->tips.join(',')));
        for (const QString &one : ids) {
            const QStringList changed = server().store().changedSince(store, one, {"modify_time"});
            QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n') + '|' + QString::fromUtf8(writes(savePath).last().answer)));
        }
    }

    // The print templates opened from the print windows, by "修改当前打印模板" or the preview's
    // "修改\n模板", after the template was picked from the window's list or as it came up,
    // and saved unchanged.
    void templateUnchangedSave_data() {
        QTest::addColumn<QString>("window"); // "bill" or "label"
        QTest::addColumn<QString>("picked"); // the list entry pressed first; "": the one shown
        QTest::addColumn<QString>("opened"); // the button's tooltip
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("savePath");
        QTest::newRow("bill template shown") << "bill" << "" << "修改当前打印模板" << "prt_template" << "802"
                                             << "other/template/prt/list";
        QTest::newRow("bill template picked from the list")
            << "bill" << "80mm销售小票" << "编辑打印模板" << "prt_template" << "801" << "other/template/prt/list";
        QTest::newRow("label template") << "label" << "" << "编辑打印模板" << "label_template" << "1"
                                        << "other/template/label/list";
    }
    void templateUnchangedSave() {
        QFETCH(QString, window);
        QFETCH(QString, picked);
        QFETCH(QString, opened);
        QFETCH(QString, store);
        QFETCH(QString, id);
        QFETCH(QString, savePath);
        QVERIFY(server().store().snapshot(store, id));
        const Json before = *server().store().find(store, id);
        QWidget *form = openPrintWindow(window);
        QVERIFY(form);
        if (auto *bill = qobject_cast<PrintBillForm *>(form)) {
            QTRY_VERIFY_WITH_TIMEOUT(bill->preview() && bill->currentTemplate().id, 10000);
            if (!picked.isEmpty()) {
                ExIconButton *entry = nullptr;
                QTRY_VERIFY((entry = roundTripButton(bill, picked)));
                QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
            }
            QTRY_COMPARE(bill->currentTemplate().id, std::optional<qint64>(id.toLongLong()));
        } else {
            auto *label = qobject_cast<PrintLabelForm *>(form);
            QTRY_VERIFY_WITH_TIMEOUT(label->currentTemplate() && label->labelCount() > 0, 10000);
            QCOMPARE(label->currentTemplate()->id, std::optional<qint64>(id.toLongLong()));
        }
        ExIconButton *edit = nullptr;
        QTRY_VERIFY((edit = roundTripButton(form, opened)));
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QWidget *editor = nullptr;
        QTRY_VERIFY((editor = templateEditor()));
        auto *save = editor->findChild<ExIconButton *>(QStringLiteral("designerSave"));
        QVERIFY(save);
        QTRY_VERIFY(save->isVisible());
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QTRY_VERIFY2(writes(savePath).size() == 1, qPrintable(m_dialogs->toasts.join(',') + '|' + m_dialogs->tips.join(',')));
        QTRY_VERIFY(!templateEditor());
        const QString answer = QString::fromUtf8(writes(savePath).last().answer);
        const QStringList changed = server().store().changedSince(store, id, {"modify_time", "row", "fields"});
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n') + '|' + answer));
        const Json now = *server().store().find(store, id);
        for (const char *part : {"row", "fields"}) {
            const QStringList differ = roundTripDiff(roundTripTemplateParts(before.value(part, Json())),
                                                     roundTripTemplateParts(now.value(part, Json())), QLatin1String(part));
            QVERIFY2(differ.isEmpty(), qPrintable(differ.join('\n')));
        }
    }

    // The print windows after the template they show failed to load: the edit buttons open no
    // editor and nothing is written; the bill template picked again once the service answers
    // opens for editing.
    void templateFailedLoad_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("failure"); // the toast that tells it
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("savePath");
        QTest::newRow("bill template fails") << "bill" << "other/template/prt/detail" << "无法加载打印模板!"
                                             << "修改当前打印模板" << "other/template/prt/list";
        QTest::newRow("bill template fails, preview button") << "bill" << "other/template/prt/detail"
                                                             << "无法加载打印模板!" << "编辑打印模板"
                                                             << "other/template/prt/list";
        QTest::newRow("label templates fail") << "label" << "other/template/label/list"
                                              << "标签模板加载失败！，请在上部更多模板选择其他模板" << "编辑打印模板"
                                              << "other/template/label/list";
    }
    void templateFailedLoad() {
        QFETCH(QString, window);
        QFETCH(QString, part);
        QFETCH(QString, failure);
        QFETCH(QString, opened);
        QFETCH(QString, savePath);
        faultPart(part, false);
        QWidget *form = openPrintWindow(window);
        QVERIFY(form);
        QTRY_VERIFY2(m_dialogs->toasts.contains(failure), qPrintable(m_dialogs->toasts.join('|')));
        ExIconButton *edit = nullptr;
        QTRY_VERIFY((edit = roundTripButton(form, opened)));
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTest::qWait(50); // an editor that must not open: a fixed wait is the check
        QVERIFY(!templateEditor());
        QCOMPARE(writes(savePath).size(), 0);
        auto *bill = qobject_cast<PrintBillForm *>(form);
        if (!bill)
            return;
        server().clearFaults();
        ExIconButton *entry = nullptr;
        QTRY_VERIFY((entry = roundTripButton(bill, QStringLiteral("A4销售单"))));
        QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        QTRY_VERIFY(bill->preview() && bill->currentTemplate().id == std::optional<qint64>(802));
        QTRY_VERIFY((edit = roundTripButton(form, opened)));
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTRY_VERIFY(templateEditor());
        QCOMPARE(writes(savePath).size(), 0);
    }

    // Alt+S as the user presses it in an editor's window: where the focus is once the window
    // opened, with no click into the page first.
    void saveKeyInWindow_data() {
        QTest::addColumn<QString>("listRoute");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("savePath");
        QTest::newRow("warehouse") << "WarehouseListForm" << "id" << "7" << "base/warehouse/list";
        QTest::newRow("unit") << "UnitListForm" << "id" << "2" << "base/unit/list";
        QTest::newRow("threshold") << "ReachListForm" << "id" << "8" << "mall/reach/info";
    }
    void saveKeyInWindow() {
        QFETCH(QString, listRoute);
        QFETCH(QString, key);
        QFETCH(QString, id);
        QFETCH(QString, savePath);
        m_dialogs->confirmAnswers = {true, true, true};
        m_listInApp = true;
        QApplication::setActiveWindow(m_frame->app.get());
        InfoPageState *page = openFromList(listRoute, key, id, QStringLiteral("改"));
        QVERIFY(page);
        QTRY_VERIFY(page->partsLoaded());
        QTRY_VERIFY(roundTripSaveButton(page) && roundTripSaveButton(page)->isEnabled());
        // The key reaches the focus widget, or the active window when nothing has the focus: the
        // window took the focus from the list behind it.
        QTRY_VERIFY(QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget()));
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QVERIFY2(page->isAncestorOf(target), qPrintable(QString::fromLatin1(target->metaObject()->className()) + ' ' +
                                                        target->objectName()));
        QTest::keyClick(target, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(writes(savePath).size(), 1);
    }

    // The totals are not sent, so their failure leaves the save open.
    void totalsFailStillSaves() {
        Fault f;
        f.path = QStringLiteral("report/account/total");
        f.kind = Fault::Kind::NegativeCode;
        f.times = -1;
        server().addFault(f);
        QVERIFY(server().store().snapshot(QStringLiteral("tp"), QStringLiteral("2")));
        InfoPageState *page = openEditor(QStringLiteral("customer"), 2);
        QVERIFY(page);
        QTRY_VERIFY(page->partsLoaded());
        pressSave(page, QStringLiteral("Alt+S"));
        QTRY_COMPARE(writes(QStringLiteral("base/customer/list")).size(), 1);
        const QStringList changed = server().store().changedSince(QStringLiteral("tp"), QStringLiteral("2"), {"modify_time"});
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
    }

    // The list closed while "改" loads the record: nothing opens and nothing is sent.
    void listClosedDuringTheLoad() {
        const LatticeRowPtr row = openList(QStringLiteral("customer"), 2);
        QVERIFY(row);
        const qsizetype lists = server().requestsTo(QStringLiteral("base/customer/list")).size();
        Fault f;
        f.path = QStringLiteral("base/customer/list");
        f.kind = Fault::Kind::Stall;
        f.times = 1;
        server().addFault(f);
        pressRow(2, QStringLiteral("改"));
        QTRY_COMPARE(server().requestsTo(QStringLiteral("base/customer/list")).size(), lists + 1);
        // A second press while the load runs starts no second load.
        pressRow(2, QStringLiteral("改"));
        QTest::qWait(50); // a second load that must not start: a fixed wait is the check
        QCOMPARE(server().requestsTo(QStringLiteral("base/customer/list")).size(), lists + 1);
        m_form.reset();
        server().releaseStalled();
        QTRY_VERIFY_WITH_TIMEOUT(server().heldAnswers() == 0 && HttpTransport::inFlight() == 0, 10000); // the late answer is in
        QVERIFY(!roundTripEditor());
        QCOMPARE(writes(QStringLiteral("base/customer/list")).size(), 0);
    }

    // ---- a part of the load stalls or fails

    void failedLoad_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("part");   // the request of the part
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("named");  // the part the page names; "" while it stalls
        QTest::newRow("customer labels fail") << "customer" << qint64(2) << "base/customer/label" << false << "客户标签";
        QTest::newRow("customer addresses fail") << "customer" << qint64(2) << "base/customer/address" << false << "收货地址";
        QTest::newRow("customer addresses stall") << "customer" << qint64(2) << "base/customer/address" << true << "";
        QTest::newRow("supplier labels fail") << "supplier" << qint64(4) << "base/customer/label" << false << "供应商属性";
        QTest::newRow("supplier labels stall") << "supplier" << qint64(4) << "base/customer/label" << true << "";
        QTest::newRow("goods record fails") << "goods" << qint64(1) << "base/goods/info" << false << "货品资料";
        QTest::newRow("goods record stalls") << "goods" << qint64(1) << "base/goods/info" << true << "";
        QTest::newRow("goods SKU pictures fail") << "goods" << qint64(1) << "base/goods/sku/image" << false << "SKU图片";
        QTest::newRow("goods specs fail") << "goods" << qint64(1) << "base/unit/spec_list" << false << "货品规格";
    }
    void failedLoad() {
        QFETCH(QString, editor);
        QFETCH(qint64, id);
        QFETCH(QString, part);
        QFETCH(bool, stall);
        QFETCH(QString, named);
        faultPart(part, stall);
        InfoPageState *page = openEditor(editor, id);
        QVERIFY(page);
        QWidget *save = saveHeld(page, part, stall, savePath(editor));
        QVERIFY(save);
        if (!stall) {
            QCOMPARE(page->failedParts(), QStringList{named});
            auto *text = page->findChild<QLabel *>(QStringLiteral("loadFailedText"));
            QVERIFY(text && text->isVisible());
            QVERIFY2(text->text().startsWith(named), qPrintable(text->text()));
            QVERIFY(!m_dialogs->tips.isEmpty());
            // Loading again once the service answers lets the save go.
            server().clearFaults();
            pressReload(page);
            QTRY_VERIFY(page->partsLoaded());
            QVERIFY(save->isEnabled());
            QVERIFY(!text->isVisible());
        } else {
            server().releaseStalled();
            QTRY_VERIFY(page->partsLoaded());
            QTRY_VERIFY(save->isEnabled());
            if (editor != QLatin1String("goods")) {
                // The press during the load copied no empty field over the record.
                auto *tel = page->findChild<ItemEditor *>(QStringLiteral("tel"));
                QVERIFY(tel && tel->findChild<TextEditor *>());
                const Json stored = *server().store().find(storeOf(editor), QString::number(id));
                QCOMPARE(tel->findChild<TextEditor *>()->text(), QString::fromStdString(stored["tel"].get<std::string>()));
            }
        }
        QCOMPARE(writes(savePath(editor)).size(), 0);
    }

    // The other editors opened from their lists while a part of the load fails or stalls.
    void listEditorFailedLoad_data() {
        QTest::addColumn<QString>("listRoute");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("part"); // the request of the part
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("named"); // the part the page names; "" while it stalls
        QTest::addColumn<QString>("savePath");
        QTest::newRow("service goods record fails") << "ServiceGoodsListForm" << "id" << "20001" << "base/goods/info"
                                                    << false << "货品资料" << "base/goods/info";
        QTest::newRow("combo lines fail") << "ComboGoodsListForm" << "id" << "3" << "base/goods/combo/detail" << false
                                          << "套件明细" << "base/goods/combo/info";
        QTest::newRow("combo lines stall") << "ComboGoodsListForm" << "id" << "3" << "base/goods/combo/detail" << true
                                           << "" << "base/goods/combo/info";
        QTest::newRow("staff shops fail") << "OwnerListForm" << "id" << "31" << "base/shop/list" << false << "机构"
                                          << "base/owner/list";
        QTest::newRow("staff attributes fail") << "OwnerListForm" << "id" << "31" << "base/attr/package" << false
                                               << "商品属性" << "base/owner/list";
        QTest::newRow("staff shops stall") << "OwnerListForm" << "id" << "31" << "base/shop/list" << true << ""
                                           << "base/owner/list";
        QTest::newRow("money account balances fail") << "SubjectListForm?parCode=10" << "code" << "1001"
                                                     << "base/subject/shop_init_acnt" << false << "期初余额"
                                                     << "base/subject/list";
        QTest::newRow("coupon goods fail") << "CouponListForm" << "id" << "5" << "mall/coupon/id_list" << false
                                           << "活动货品" << "mall/coupon/info";
        QTest::newRow("limited-time discount record fails") << "LimitListForm" << "id" << "6" << "mall/limit/info"
                                                            << false << "活动资料" << "mall/limit/info";
        QTest::newRow("limited-time discount goods fail") << "LimitListForm" << "id" << "6" << "mall/limit/id_list"
                                                          << false << "活动货品" << "mall/limit/info";
        QTest::newRow("limited-time discount record stalls") << "LimitListForm" << "id" << "6" << "mall/limit/info"
                                                             << true << "" << "mall/limit/info";
        QTest::newRow("special price record fails") << "SpecialListForm" << "id" << "7" << "mall/special/info" << false
                                                    << "活动资料" << "mall/special/info";
        QTest::newRow("special price goods fail") << "SpecialListForm" << "id" << "7" << "mall/special/raw_goods_list"
                                                  << false << "活动货品" << "mall/special/info";
        QTest::newRow("threshold record fails") << "ReachListForm" << "id" << "8" << "mall/reach/info" << false
                                                << "活动资料" << "mall/reach/info";
        QTest::newRow("threshold goods fail") << "ReachListForm" << "id" << "8" << "mall/reach/id_list" << false
                                              << "活动货品" << "mall/reach/info";
        QTest::newRow("attribute details fail") << "AttrListForm" << "id" << "2" << "base/attr/list" << false
                                                << "属性明细" << "base/attr/list";
        QTest::newRow("attribute details stall") << "AttrListForm" << "id" << "2" << "base/attr/list" << true << ""
                                                 << "base/attr/list";
    }
    void listEditorFailedLoad() {
        QFETCH(QString, listRoute);
        QFETCH(QString, key);
        QFETCH(QString, id);
        QFETCH(QString, part);
        QFETCH(bool, stall);
        QFETCH(QString, named);
        QFETCH(QString, savePath);
        FormGrid *grid = openListForm(listRoute, key, id);
        QVERIFY(grid);
        faultPart(part, stall);
        m_dialogs->confirmAnswers = {true, true, true};
        if (auto *service = qobject_cast<ServiceGoodsListForm *>(m_list.get()))
            m_opening.emplace(service->modifyRow(roundTripListRow(grid, key, id)));
        else
            pressListRow(grid, key, id, QStringLiteral("改"));
        InfoPageState *page = nullptr;
        QTRY_VERIFY((page = roundTripEditor()));
        heldUntilLoaded(page, part, stall, named, savePath);
    }

    // The editors whose record is their list's row, whole as the service lists it (a shop, a
    // warehouse, a unit, a goods class, a colour or size group, an expense subject): while the
    // list stalls or after it failed there is no row to open and nothing is written; the
    // stalled list answering brings the row.
    void listRowEditorFailedLoad_data() {
        QTest::addColumn<QString>("listRoute");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("part"); // the list's request
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("savePath");
        QTest::newRow("shops fail") << "ShopListForm" << "id" << "2" << "base/shop/list" << false << "base/shop/list";
        QTest::newRow("shops stall") << "ShopListForm" << "id" << "2" << "base/shop/list" << true << "base/shop/list";
        QTest::newRow("warehouses fail") << "WarehouseListForm" << "id" << "7" << "base/warehouse/list" << false
                                         << "base/warehouse/list";
        QTest::newRow("units stall") << "UnitListForm" << "id" << "2" << "base/unit/list" << true << "base/unit/list";
        QTest::newRow("goods classes fail") << "GoodsClassListForm" << "id" << "6" << "base/goods_class/list" << false
                                            << "base/goods_class/list";
        QTest::newRow("goods classes stall") << "GoodsClassListForm" << "id" << "6" << "base/goods_class/list" << true
                                             << "base/goods_class/list";
        QTest::newRow("colour groups fail") << "SkuListForm?typeId=2" << "group_id" << "1" << "base/sku/list" << false
                                            << "base/sku/list";
        QTest::newRow("size groups stall") << "SkuListForm?typeId=1" << "group_id" << "2" << "base/sku/list" << true
                                           << "base/sku/list";
        QTest::newRow("expense subjects fail") << "SubjectListForm?parCode=6403" << "code" << "640302"
                                               << "base/subject/account" << false << "base/subject/list";
        QTest::newRow("expense subjects stall") << "SubjectListForm?parCode=6403" << "code" << "640302"
                                                << "base/subject/account" << true << "base/subject/list";
    }
    void listRowEditorFailedLoad() {
        QFETCH(QString, listRoute);
        QFETCH(QString, key);
        QFETCH(QString, id);
        QFETCH(QString, part);
        QFETCH(bool, stall);
        QFETCH(QString, savePath);
        faultPart(part, stall);
        FormGrid *grid = buildListForm(listRoute);
        QVERIFY(grid && grid->controller());
        QTRY_VERIFY(!server().requestsTo(part).isEmpty());
        if (!stall)
            QTRY_VERIFY(grid->controller()->initialized() && !grid->controller()->isLoading());
        QVERIFY(!roundTripListRow(grid, key, id));
        QVERIFY(!roundTripEditor());
        QVERIFY(m_dialogs->inputRequests.isEmpty());
        QCOMPARE(writes(savePath).size(), 0);
        if (stall) {
            server().releaseStalled();
            QTRY_VERIFY(roundTripListRow(grid, key, id));
        }
        QCOMPARE(writes(savePath).size(), 0);
    }

    // The bill types page after the sign-in held no types and its own load failed: the part is
    // named, no type can be opened, nothing is written; loaded again, the types are listed.
    void billTypesFailedLoad() {
        faultPart(QStringLiteral("other/config/bill"), false);
        m_list.reset(FormRouteList::buildNamed(QStringLiteral("BillConfigPage"), RouteArgs()));
        auto *page = qobject_cast<BillConfigPage *>(m_list.get());
        QVERIFY(page);
        page->setGeometry(0, 0, 1200, 700);
        page->show();
        QTRY_COMPARE(page->failedParts(), QStringList{QStringLiteral("单据类型")});
        auto *text = page->findChild<QLabel *>(QStringLiteral("loadFailedText"));
        QVERIFY(text && text->isVisible());
        QVERIFY(page->nameButtons().isEmpty());
        server().clearFaults();
        pressReload(page);
        QTRY_VERIFY(page->partsLoaded());
        QTRY_VERIFY(!page->nameButtons().isEmpty());
        QVERIFY(!text->isVisible());
        QCOMPARE(writes(QStringLiteral("other/config/bill")).size(), 0);
    }

    // The single-record editors while a part of their load fails or stalls.
    void pageFailedLoad_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("savePath");
        QTest::newRow("points rules fail") << "PointsInfoPage" << "mall/points/config" << false << "积分设置"
                                           << "mall/points/config";
        QTest::newRow("points goods fail") << "PointsInfoPage" << "mall/points/id_list" << false << "活动货品"
                                           << "mall/points/config";
        QTest::newRow("points rules stall") << "PointsInfoPage" << "mall/points/config" << true << ""
                                            << "mall/points/config";
        QTest::newRow("shop information fails") << "window:MallShopInfoPage" << "mall/shop/info" << false << "网店信息"
                                                << "mall/shop/info";
        QTest::newRow("shop settings fail") << "MallConfigPage" << "other/config/mall" << false << "商城设置"
                                            << "other/config/mall";
        QTest::newRow("shop settings stall") << "MallConfigPage" << "other/config/mall" << true << ""
                                             << "other/config/mall";
        // After the sign-in's load of the goods fields failed: the page holds the built-in list.
        QTest::newRow("goods fields fail") << "window:GoodsFieldConfigPage" << "other/config/base_field" << false
                                           << "货品字段" << "other/config/base_field";
        QTest::newRow("goods fields stall") << "window:GoodsFieldConfigPage" << "other/config/base_field" << true << ""
                                            << "other/config/base_field";
    }
    void pageFailedLoad() {
        QFETCH(QString, route);
        QFETCH(QString, part);
        QFETCH(bool, stall);
        QFETCH(QString, named);
        QFETCH(QString, savePath);
        const bool goodsFields = route.endsWith(QLatin1String("GoodsFieldConfigPage"));
        if (goodsFields) {
            BaseField::goodsFieldList() = BaseField::restoredFieldList();
            faultPart(part, false);
            testenv::wait(BaseField::loadBaseGoodsFieldConfig());
            QVERIFY(!BaseField::listLoaded);
            server().clearFaults();
            server().clearRequests();
        }
        faultPart(part, stall);
        m_dialogs->confirmAnswers = {true, true, true};
        InfoPageState *page = openPage(route);
        QVERIFY(page);
        heldUntilLoaded(page, part, stall, named, savePath);
        if (goodsFields) {
            // Loaded at last, the page shows the firm's fields.
            QStringList keys;
            for (const BaseFieldConfigData &f : qobject_cast<GoodsFieldConfigPage *>(page)->workingList())
                keys << f.fieldKey;
            QCOMPARE(keys, (QStringList{QStringLiteral("goods_field1"), QStringLiteral("goods_field2")}));
        }
    }

    // The fees page of a draft sale, opened as its fees row opens it, while the subject lists
    // fail or stall: its confirm is off and the bill keeps its fee; loaded, the page shows it.
    void expensesHeldUntilLoaded_data() {
        QTest::addColumn<bool>("stall");
        QTest::newRow("subjects fail") << false;
        QTest::newRow("subjects stall") << true;
    }
    void expensesHeldUntilLoaded() {
        QFETCH(bool, stall);
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        auto fee = std::make_shared<SubjectItem>();
        fee->code = QStringLiteral("640302");
        fee->name = QStringLiteral("运费");
        fee->money = 15;
        m_bill->expenses.itemList << fee;
        faultPart(QStringLiteral("base/subject/list"), stall);
        auto *page = new ExpensesInfoPage(m_bill.get(), true);
        QPointer<ExpensesInfoPage> guard(page);
        m_routed.emplace(Routes::inst().to(page));
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("base/subject/list")).isEmpty());
        auto *confirm = page->findChild<QPushButton *>(QStringLiteral("confirmButton"));
        auto *failBar = page->findChild<QWidget *>(QStringLiteral("loadFailedBar"));
        QVERIFY(confirm && failBar);
        if (!stall) {
            QTRY_VERIFY(failBar->isVisible());
            const QString text = page->findChild<QLabel *>(QStringLiteral("loadFailedText"))->text();
            QVERIFY2(text.startsWith(QStringLiteral("费用科目")), qPrintable(text));
        }
        QVERIFY(!page->isLoaded());
        QVERIFY(!confirm->isEnabled());
        QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
        QVERIFY(!testenv::wait(page->confirm()));
        QVERIFY(guard);
        QCOMPARE(m_bill->expenses.itemList.size(), qsizetype(1));
        QCOMPARE(m_bill->expenses.itemList.first()->money, 15.0);
        if (stall) {
            server().releaseStalled();
        } else {
            server().clearFaults();
            pressReload(page);
        }
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(confirm->isEnabled());
        QVERIFY(!failBar->isVisible());
        int shown = -1;
        for (int i = 0; i < page->lines().expenses.size(); ++i)
            if (page->lines().expenses[i]->code == QLatin1String("640302"))
                shown = i;
        QVERIFY(shown >= 0);
        QCOMPARE(page->lines().expenses[shown]->money, 15.0);
    }

    // "改" on a customer whose load fails opens nothing; one gone since the list loaded gives
    // the toast and reloads the list.
    void partnerLoadFailsOpensNothing() {
        m_form = std::make_unique<CustomerListForm>(m_frame->app.get());
        m_form->setGeometry(0, 0, 1200, 600);
        m_form->show();
        QTRY_VERIFY(roundTripRow(m_form->controller(), 2));
        Fault f;
        f.path = QStringLiteral("base/customer/list");
        f.kind = Fault::Kind::NegativeCode;
        server().addFault(f);
        auto *form = qobject_cast<CustomerListForm *>(m_form.get());
        testenv::wait(form->modifyRow(roundTripRow(m_form->controller(), 2)));
        QVERIFY(!roundTripEditor());

        server().store().remove(QStringLiteral("tp"), {QStringLiteral("3")});
        const qsizetype lists = server().requestsTo(QStringLiteral("base/customer/list")).size();
        testenv::wait(form->modifyRow(roundTripRow(m_form->controller(), 3)));
        QVERIFY(!roundTripEditor());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("所选项已删除或权限限制")));
        QTRY_VERIFY(server().requestsTo(QStringLiteral("base/customer/list")).size() > lists + 1);
        QTRY_VERIFY(!roundTripRow(m_form->controller(), 3));
    }

    // ---- copies

    // A goods copy with a renamed spec: the template's record stays as it was and no spec
    // rename reaches it.
    void goodsCopyLeavesTemplate() {
        QVERIFY(server().store().snapshot(QStringLiteral("goods_info"), QStringLiteral("1")));
        GoodsEditParams p;
        p.goodsId = 1;
        p.isCopy = true;
        m_routed.emplace(Routes::inst().to(new GoodsEditPage(p)));
        GoodsEditPage *page = nullptr;
        QTRY_VERIFY((page = roundTripOpened<GoodsEditPage>()));
        QTRY_VERIFY(page->loaded() && page->partsLoaded());
        QVERIFY(!page->model()->goodsInfo.id);
        // The spec dialog's answer renames "盒" on the copy.
        QVERIFY(SelectUnitRules::applySpecAnswer(*page->model(), 106, Json{{"name", "大盒"}, {"unit_rate", 10}}));
        page->nameCtrl()->setText(QStringLiteral("纯棉T恤 复制"));
        page->codeCtrl()->setText(QStringLiteral("TS-0100"));
        page->barcodeCtrl()->setText(QString());
        testenv::wait(page->save());
        QTRY_VERIFY(!roundTripOpened<GoodsEditPage>());
        QVERIFY(server().requestsTo(QStringLiteral("base/goods/spec")).isEmpty());
        const QStringList changed = server().store().changedSince(QStringLiteral("goods_info"), QStringLiteral("1"));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
        // The copy's SKU pictures are its own objects.
        QStringList templateKeys, copyKeys;
        for (const Json &r : server().store().collection(QStringLiteral("goods_sku_image")).rows)
            (r.value("goods_id", Json()) == Json(1) ? templateKeys : copyKeys)
                << QString::fromStdString(r.value("image", Json("")).get<std::string>());
        QCOMPARE(templateKeys, QStringList{QStringLiteral("goods/1001/demo-tshirt-red.jpg")});
        QVERIFY2(!copyKeys.isEmpty(), qPrintable(roundTripImageGets(server())));
        QVERIFY(!copyKeys.contains(templateKeys.first()));
    }

    // "继续" after a save: the next goods stores its further pictures under keys of its own, so
    // the first goods keeps its objects.
    void continueGetsOwnPictures() {
        GoodsEditParams p;
        p.goodsId = 1;
        p.isCopy = true;
        p.continueAdd = true;
        m_routed.emplace(Routes::inst().to(new GoodsEditPage(p)));
        GoodsEditPage *page = nullptr;
        QTRY_VERIFY((page = roundTripOpened<GoodsEditPage>()));
        QTRY_VERIFY(page->loaded() && page->partsLoaded());
        page->nameCtrl()->setText(QStringLiteral("续加一号"));
        page->codeCtrl()->setText(QStringLiteral("B009"));
        page->barcodeCtrl()->setText(QString());
        m_dialogs->confirmAnswers = {true};
        testenv::wait(page->save());
        QVERIFY(roundTripOpened<GoodsEditPage>() == page);
        QTRY_VERIFY2(!page->model()->extraImageList.isEmpty(), qPrintable(roundTripImageGets(server())));
        for (const ImgData &d : page->model()->extraImageList)
            QVERIFY(d.source != ImgSource::net);
        page->nameCtrl()->setText(QStringLiteral("续加二号"));
        testenv::wait(page->save());
        QStringList firstKeys, secondKeys;
        for (const Json &r : server().store().collection(QStringLiteral("goods_info")).rows) {
            const QString name = QString::fromStdString(r.value("name", Json("")).get<std::string>());
            QStringList *into = name == QStringLiteral("续加一号") ? &firstKeys : name == QStringLiteral("续加二号") ? &secondKeys : nullptr;
            if (into)
                for (const Json &k : r.value("extra_photo_list", Json::array()))
                    *into << QString::fromStdString(k.get<std::string>());
        }
        QCOMPARE(firstKeys.size(), 1);
        QCOMPARE(secondKeys.size(), 1);
        QVERIFY(firstKeys.first() != secondKeys.first());
        page->cancel();
    }

    // A stored sale opened from its route, converted into a sales return on screen, its
    // attachment removed and the draft saved: the sale's stored record and file stay.
    void conversionLeavesTheOriginal() {
        for (const char *file : {"demo_bill_goods.json", "demo_bill_info.json"})
            QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/") + QLatin1String(file)));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        const QString attached = QStringLiteral("attach/1001/contract.png");
        for (Json &b : server().store().collection(QStringLiteral("bill_info")).rows)
            if (b.value("id", Json()) == Json(9001))
                b["attach_info"] = Json::array({attached.toStdString()});
        QVERIFY(server().store().snapshot(QStringLiteral("bill_info"), QStringLiteral("9001")));
        Firm::data.modifyBill = true;
        Firm::data.placeBill = true;
        for (qint64 type : {4, 5}) {
            BillConfigData c;
            c.typeId = BillType{type};
            c.typeName = type == 4 ? QStringLiteral("销售单") : QStringLiteral("销售退货单");
            c.statusName = QStringLiteral("草稿,过账");
            c.rawStatusName = c.statusName;
            Firm::billConfigList.insert(type, c);
        }
        m_routed.emplace(Routes::inst().to(BillInfoPage::fromRoute(Json{{"typeId", 4}, {"id", 9001}})));
        BillInfoPage *page = nullptr;
        QTRY_VERIFY((page = roundTripOpened<BillInfoPage>()));
        BM *bill = page->controller()->bm;
        QTRY_VERIFY(bill->id == 9001 && !bill->cartGoodsList.isEmpty() && bill->attachList.size() == 1);
        BillNormalInfo *body = nullptr;
        QTRY_VERIFY((body = page->findChild<BillNormalInfo *>()) && body->actionBar());
        // "更多", then "单据转换" in its sheet.
        QPushButton *more = body->actionBar()->button(BillPageActions::BarButton::More);
        QVERIFY(more);
        QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
        QPushButton *convert = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (convert = [] {
                        for (QPushButton *b : DialogRoute::top()->findChildren<QPushButton *>(QStringLiteral("sheetEntry")))
                            if (b->property("entry").toInt() == int(BillPageActions::SheetEntry::Convert))
                                return b;
                        return static_cast<QPushButton *>(nullptr);
                    }()));
        QTest::mouseClick(convert, Qt::LeftButton, {}, convert->rect().center());
        QPushButton *target = nullptr;
        QTRY_VERIFY(DialogRoute::top() &&
                    (target = DialogRoute::top()->findChild<QPushButton *>(QStringLiteral("mergeType_5"))));
        target->click();
        DialogRoute::top()->findChild<QPushButton *>(QStringLiteral("mergeConfirm"))->click();
        QTRY_COMPARE(bill->typeId, BillType::SaleReturn);
        QCOMPARE(bill->id, qint64(0));
        QCOMPARE(bill->attachList.size(), qsizetype(1));
        // The user removes the attachment on the draft and saves it.
        bill->attachList[0].bytes.reset();
        bill->attachList[0].path.reset();
        QVERIFY(bill->attachList[0].isRemoved());
        server().clearRequests();
        m_dialogs->confirmAnswers = {true, true, true};
        QTRY_VERIFY((body = page->findChild<BillNormalInfo *>()) && body->actionBar() &&
                    body->actionBar()->button(BillPageActions::BarButton::Draft));
        testenv::wait(body->actionBar()->press(BillPageActions::BarButton::Draft));
        QTRY_VERIFY2(!writes(QStringLiteral("bill/info")).isEmpty(),
                     qPrintable(m_dialogs->toasts.join('|') + ' ' + m_dialogs->tips.join('|')));
        QCOMPARE(writes(QStringLiteral("bill/info")).last().method, QStringLiteral("POST"));
        // The draft is a record of its own, without the removed attachment.
        const auto draft = [this] {
            for (const Json &b : server().store().collection(QStringLiteral("bill_info")).rows)
                if (b.value("type_id", Json()) == Json(5))
                    return std::optional<Json>(b);
            return std::optional<Json>();
        };
        QTRY_VERIFY(draft());
        QVERIFY(draft()->value("id", Json()) != Json(9001));
        QCOMPARE(draft()->value("attach_info", Json::array()).size(), size_t(0));
        const QStringList changed = server().store().changedSince(QStringLiteral("bill_info"), QStringLiteral("9001"));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
        QVERIFY(cos().objects().contains(attached));
    }

    // A bill copy's attachments are copies: removing one on the copy deletes nothing of the
    // first bill, and the kept ones are stored under new keys.
    void billCopyOwnsAttachments() {
        ImgData stored;
        stored.source = ImgSource::net;
        stored.path = QStringLiteral("attach/1001/contract.png");
        stored.fileKey = QStringLiteral("attach/1001/contract.png");
        bool whole = false;
        QList<ImgData> own = testenv::wait(BillPageActions::ownAttachments({stored, stored}, &whole));
        QVERIFY2(whole, qPrintable(roundTripImageGets(server())));
        QCOMPARE(own.size(), 2);
        // The user removes the first on the copy (its key stays to be deleted); the save plans
        // the second as a new object.
        own[0].bytes.reset();
        own[0].path.reset();
        QVERIFY(own[0].isRemoved());
        QStringList deleteKeys;
        UploadMap uploads;
        const QStringList keys = ImageUtils::getCosListData(deleteKeys, QStringLiteral("attach"), own, uploads);
        QVERIFY(!deleteKeys.contains(stored.fileKey));
        QCOMPARE(keys.size(), 1);
        QVERIFY(keys.first() != stored.fileKey);
        QVERIFY(uploads.contains(keys.first()));
    }
};

ERP_WIDGET_TEST_MAIN(TstEditorRoundTrip)

#include "tst_editor_round_trip.moc"

} // namespace tst_editor_round_trip
