// labels: gui integration
// The goods list and the service goods list over the stand-in: the first request of a fresh
// list in both modes, the record page's results on a row, a delete that disables instead, the
// detail and warehouse switches with what is kept at close, and the service list's deletes.
#include "widget_test_main.h"
#include "forms/base/combo/combo_goods_list_form.h"
#include "forms/base/goods/goods_list_form.h"
#include "forms/base/goods/service_goods_list_form.h"
#include "nav/form_routes.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "network/dio_utils.h"
#include "pages/base/goods/goods_edit_page.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_goods_list_forms {

using Json = nlohmann::ordered_json;

namespace {
Json glfGoods(qint64 id, const QString &name, qint64 type = 0) {
    Json g = Json::object();
    g["id"] = id;
    g["name"] = name.toStdString();
    g["code"] = QStringLiteral("G%1").arg(id).toStdString();
    g["photo"] = "";
    g["class_id"] = 3;
    g["class_name"] = "饮料";
    g["unit_name"] = "瓶";
    g["def_price"] = 5.0;
    g["stock_qty"] = 12.0;
    g["status"] = 1;
    g["on_shelves"] = false;
    g["create_time"] = QStringLiteral("2026-01-%1 09:00:00").arg(id % 28 + 1, 2, 10, QLatin1Char('0')).toStdString();
    g["type"] = type;
    g["price"] = Json::array({{{"price", 5.5}, {"price_id", 1}, {"price_name", "零售价"}}});
    g["attr_list"] = Json::array({{{"id", 31}, {"name", "夏"}, {"type_id", 8}}});
    g["whse_list"] = Json::array({{{"qty", 7.25}, {"whse_id", 101}, {"whse_name", "仓1"}}});
    g["sku_list"] = Json::array({{{"spec_id", 1}, {"spec_name", "瓶"}, {"color_id", 2}, {"color_name", "红"}}});
    return g;
}

QStringList glfQuery(const standin::Request &r) {
    QStringList out;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            out << k + QLatin1Char('=') + v;
    return out;
}

LatticeRowPtr glfRow(FormGridController *c, qint64 id) {
    for (const LatticeRowPtr &r : c->rows())
        if (r->value(QStringLiteral("id")).toLongLong() == id)
            return r;
    return nullptr;
}

LatticeColumn *glfColumn(FormGridController *c, const QString &field) {
    for (const LatticeColumnPtr &col : c->columns())
        if (col->field == field)
            return col.get();
    return nullptr;
}

QString glfShown(FormGridController *c, const LatticeRowPtr &row, const QString &field) {
    LatticeColumn *col = glfColumn(c, field);
    if (!col || !row || !row->cell(field))
        return QStringLiteral("<none>");
    return col->formattedValueForDisplay(row->cell(field));
}

void glfIdle(FormGridController *c) {
    QTest::qWait(20); // a load the last action starts has begun
    QTRY_VERIFY_WITH_TIMEOUT(!c->isLoading(), 5000);
}
} // namespace

class TstGoodsListForms : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> lists() { return server().requestsTo(QStringLiteral("base/goods/list")); }
    QList<standin::Request> deletes() {
        QList<standin::Request> out;
        for (const standin::Request &r : lists())
            if (r.method == QLatin1String("DELETE"))
                out << r;
        return out;
    }
    QList<standin::Request> gets() {
        QList<standin::Request> out;
        for (const standin::Request &r : lists())
            if (r.method == QLatin1String("GET"))
                out << r;
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        standin::installGoodsListRoutes(server());
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        GoodsListModel::deleteDialogs.refusal = [](GoodsDeleteRefusal) -> QCoro::Task<GoodsRefusalChoice> {
            co_return GoodsRefusalChoice::stopGoods;
        };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        GoodsListModel::deleteDialogs = {};
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.viewCostPrice = true;
        record.modifyGoods = true;
        record.tradeId = 1;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        Firm::config->defaultPriceLevelId = 1;
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        firmFormat().decimalQty = 3;
        firmFormat().decimalPrice = 1;
        PriceLevelData retail;
        retail.id = 1;
        retail.name = QStringLiteral("零售价");
        retail.type = QStringLiteral("R");
        PriceLevelData buy;
        buy.id = 2;
        buy.name = QStringLiteral("进价");
        buy.type = QStringLiteral("P");
        Firm::priceLevelList = {retail, buy};
        AttrTypeData season;
        season.id = 8;
        season.name = QStringLiteral("季节");
        Firm::attrTypeList = {season};
        Firm::warehouseList.clear();
        for (int i = 1; i <= 25; ++i) {
            WhseData w;
            w.id = 100 + i;
            w.name = QStringLiteral("仓%1").arg(i);
            Firm::warehouseList << w;
        }
        BaseFieldConfigData photo, code, name;
        photo.fieldKey = QStringLiteral("主图");
        code.fieldKey = QStringLiteral("货号");
        name.fieldKey = QStringLiteral("品名");
        BaseField::goodsFieldList() = {photo, code, name};
        m_standin->signIn();
        server().store().seed(QStringLiteral("goods"), {});
        rows(QStringLiteral("goods")) = {glfGoods(1, QStringLiteral("可乐")), glfGoods(2, QStringLiteral("雪碧")),
                                         glfGoods(3, QStringLiteral("安装"), 1), glfGoods(4, QStringLiteral("维修"), 1)};
        rows(QStringLiteral("goods_bill")).clear();
        for (const char *key : {"goodsListCheckMap", "goodsListFormClassWidth", "goodsListQuery", "goods_list_form"})
            SpUtil::remove(QString::fromLatin1(key));
        server().clearRequests();
    }
    void cleanup() { m_dialogs.reset(); }

    // A fresh list asks exactly the list's own keys; the shop sends no "type" and lists
    // service goods too.
    void firstRequest_data() {
        QTest::addColumn<int>("mall");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("rowCount");
        QTest::newRow("goods list") << 0 << "page=1 page_size=100 default_lvl_id=1 get_price=true show_class=true "
                                            "show_attr=true type=0 desc=create_time"
                                    << 2;
        QTest::newRow("shop") << 1 << "page=1 page_size=100 default_lvl_id=1 get_price=true show_class=true "
                                      "show_attr=true desc=create_time"
                              << 4;
    }
    void firstRequest() {
        QFETCH(int, mall);
        QFETCH(QString, expected);
        QFETCH(int, rowCount);
        GoodsListForm form(mall, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glfIdle(form.controller());
        QTRY_COMPARE(int(form.controller()->rows().size()), rowCount);
        QVERIFY(!gets().isEmpty());
        QCOMPARE(glfQuery(gets().first()).join(QLatin1Char(' ')), expected);
        // What the row shows: the level price in price digits, the attribute names, no stock
        // per warehouse.
        const LatticeRowPtr cola = glfRow(form.controller(), 1);
        QCOMPARE(glfShown(form.controller(), cola, QStringLiteral("lvl_1")), QStringLiteral("5.5"));
        QCOMPARE(cola->value(QStringLiteral("attr_8")).toString(), QStringLiteral("夏"));
        QVERIFY(!cola->cell(QStringLiteral("stk_101")) || cola->value(QStringLiteral("stk_101")).isNull());
        QCOMPARE(form.model()->goodsList.size(), qsizetype(rowCount));
    }

    // A refused page: no rows, the service's words.
    void failedPage() {
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("base/goods/list");
        f.code = -1;
        f.message = QStringLiteral("查询失败了");
        server().addFault(f);
        GoodsListForm form(0, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glfIdle(form.controller());
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("查询失败了")));
        QVERIFY(form.controller()->rows().empty());
        QVERIFY(form.model()->goodsList.isEmpty());
        server().clearFaults();
    }

    // The record page's answers: the same goods updates its row and keeps the SKU names of
    // the row; -1 removes the row; another goods reloads from the first page.
    void recordPageResults() {
        GoodsListForm form(0, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glfIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        LatticeRowPtr cola = glfRow(form.controller(), 1);
        form.controller()->updateRow(Json{{"spec_name", "箱"}}, cola);
        GoodsListData edited;
        edited.id = 1;
        edited.name = QStringLiteral("可乐新");
        edited.status = 1;
        edited.createTime = QStringLiteral("2026-01-02 09:00:00");
        edited.specName = QStringLiteral("别的");
        edited.price = QList<GoodsListDataPrice>{{6.0, 1, QStringLiteral("零售价")}};
        form.applyInfoResult(cola, QVariant::fromValue(edited));
        QCOMPARE(cola->value(QStringLiteral("name")).toString(), QStringLiteral("可乐新"));
        QCOMPARE(cola->value(QStringLiteral("spec_name")).toString(), QStringLiteral("箱"));
        QCOMPARE(glfShown(form.controller(), cola, QStringLiteral("lvl_1")), QStringLiteral("6"));
        // Nothing back: nothing changes.
        const int loads = int(gets().size());
        form.applyInfoResult(cola, QVariant());
        QCOMPARE(form.controller()->rows().size(), size_t(2));

        GoodsListData gone = edited;
        gone.id = -1;
        form.applyInfoResult(glfRow(form.controller(), 2), QVariant::fromValue(gone));
        QCOMPARE(form.controller()->rows().size(), size_t(1));
        QCOMPARE(int(gets().size()), loads);

        GoodsListData other = edited;
        other.id = 99;
        form.applyInfoResult(glfRow(form.controller(), 1), QVariant::fromValue(other));
        glfIdle(form.controller());
        QTRY_COMPARE(int(gets().size()), loads + 1);
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
    }

    // A goods a posted bill uses is disabled instead: the row stays, shows "停用" and greys.
    // "打印标签" with no row chosen says so instead of doing nothing.
    void labelsNeedARow() {
        GoodsListForm form(0, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glfIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        auto *labels = form.findChild<ExIconButton *>(QStringLiteral("goodsListLabels"));
        QVERIFY(labels);
        QTest::mouseClick(labels, Qt::LeftButton);
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("没有选择任何货品")));
    }

    void deleteDisables() {
        rows(QStringLiteral("goods_bill")) = {Json{{"goods_id", 2}, {"bill_id", 77}, {"type_id", 4}, {"code", "XS-1"}}};
        GoodsListForm form(0, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glfIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        LatticeRowPtr sprite = glfRow(form.controller(), 2);
        QCOMPARE(glfShown(form.controller(), sprite, QStringLiteral("status")), QStringLiteral("启用"));
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.deleteRow(sprite));
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认删除货品【雪碧】")});
        QCOMPARE(deletes().size(), 1);
        QCOMPARE(form.controller()->rows().size(), size_t(2));
        QCOMPARE(glfShown(form.controller(), sprite, QStringLiteral("status")), QStringLiteral("停用"));
        QCOMPARE(sprite->value(QStringLiteral("status")).toLongLong(), 0);
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods/status")).size(), qsizetype(1));
        // Deleted for real: the row goes.
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.deleteRow(glfRow(form.controller(), 1)));
        QCOMPARE(form.controller()->rows().size(), size_t(1));
    }

    // "明细" and the panel width come back with the form; "库存分布" does not. The warehouse
    // switch puts 20 columns of the 25 warehouses after the total stock, in price digits.
    void switchesAndWarehouses() {
        {
            GoodsListForm form(0, m_frame->app.get());
            form.resize(1300, 700);
            form.show();
            glfIdle(form.controller());
            QVERIFY(glfColumn(form.controller(), QStringLiteral("unit_rate"))->hide);
            form.setExpandSku(true);
            glfIdle(form.controller());
            QVERIFY(!glfColumn(form.controller(), QStringLiteral("unit_rate"))->hide);
            QCOMPARE(gets().last().queryValue(QStringLiteral("expand_sku")), std::optional<QString>(QStringLiteral("true")));
            form.setShowStock(true);
            glfIdle(form.controller());
            QStringList fields;
            for (const LatticeColumnPtr &c : form.controller()->columns())
                if (!c->field.startsWith(QStringLiteral("grid_form_column_")))
                    fields << c->field;
            const qsizetype first = fields.indexOf(QStringLiteral("stk_101"));
            QCOMPARE(first, qsizetype(goodslistcols::stockColumnPosition(2, true)));
            QCOMPARE(fields.filter(QStringLiteral("stk_")).size(), qsizetype(20));
            QVERIFY(!fields.contains(QStringLiteral("stk_121")));
            QCOMPARE(gets().last().queryValue(QStringLiteral("show_stock")), std::optional<QString>(QStringLiteral("true")));
            QTRY_VERIFY(!form.controller()->rows().empty());
            QCOMPARE(glfShown(form.controller(), form.controller()->rows().front(), QStringLiteral("stk_101")),
                     QStringLiteral("7.3"));
            form.setShowStock(false);
            glfIdle(form.controller());
            for (const LatticeColumnPtr &c : form.controller()->columns())
                QVERIFY(!c->field.startsWith(QStringLiteral("stk_")));
            QVERIFY(!gets().last().queryValue(QStringLiteral("show_stock")));
            form.setShowStock(true);
            form.setClassWidth(310);
        }
        GoodsListForm again(0, m_frame->app.get());
        QVERIFY(again.expandSku());
        QVERIFY(!again.showStock());
        QCOMPARE(again.classWidth(), 310.0);
        QVERIFY(!glfColumn(again.controller(), QStringLiteral("stk_101")));
    }

    // Checking rows chooses their goods; the header check takes the whole query's count.
    void rowChecks() {
        GoodsListForm form(0, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glfIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        LatticeRowPtr sprite = glfRow(form.controller(), 2);
        form.controller()->stateManager()->setRowChecked(sprite, true);
        form.rowChecked(sprite, false, true);
        QCOMPARE(form.model()->selectedIds(), QList<qint64>{2});
        QCOMPARE(form.model()->selectCount, qint64(1));
        QVERIFY(!form.model()->editAll);
        rows(QStringLiteral("goods")).append(glfGoods(5, QStringLiteral("芬达"))); // beyond the loaded rows
        form.rowChecked(nullptr, true, true);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("base/goods/count")).isEmpty());
        QTRY_COMPARE(form.model()->selectCount, qint64(3));
        QVERIFY(form.model()->editAll);
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods/count")).last().queryValue(QStringLiteral("type")),
                 std::optional<QString>(QStringLiteral("0")));
        // A search reloads from page 1 and clears the selection.
        form.setSearch(QStringLiteral("可"));
        glfIdle(form.controller());
        QVERIFY(form.model()->selectedIds().isEmpty());
        QVERIFY(!form.model()->editAll);
        QCOMPARE(form.model()->goodsList.size(), qsizetype(1));
    }

    // The combo list: status words, nothing printed of photo and status, a declined delete
    // sends nothing, a confirmed one reloads.
    void comboList() {
        rows(QStringLiteral("goods_combo")) = {
            Json{{"id", 5}, {"code", "T1"}, {"name", "礼盒"}, {"photo", ""}, {"status", 1}, {"comment", ""},
                 {"create_time", "2026-05-01 09:00:00"}, {"combo_names", "可乐,雪碧"}, {"combo_count", 2}, {"qty", 3.0}},
            Json{{"id", 6}, {"code", "T2"}, {"name", "停售盒"}, {"photo", ""}, {"status", 0}, {"comment", ""},
                 {"create_time", "2026-05-02 09:00:00"}, {"combo_names", "可乐"}, {"combo_count", 1}, {"qty", 1.0}}};
        ComboGoodsListForm form(m_frame->app.get());
        form.resize(1200, 600);
        form.show();
        glfIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        QCOMPARE(glfShown(form.controller(), glfRow(form.controller(), 5), QStringLiteral("status")), QStringLiteral("启用"));
        QCOMPARE(glfShown(form.controller(), glfRow(form.controller(), 6), QStringLiteral("status")), QStringLiteral("停用"));
        QVERIFY(!glfColumn(form.controller(), QStringLiteral("photo"))->print);
        QVERIFY(!glfColumn(form.controller(), QStringLiteral("status"))->print);
        const auto comboDeletes = [this] {
            int n = 0;
            for (const standin::Request &r : server().requestsTo(QStringLiteral("base/goods/combo/list")))
                n += r.method == QLatin1String("DELETE");
            return n;
        };
        m_dialogs->confirmAnswers = {false};
        testenv::wait(form.deleteRow(glfRow(form.controller(), 6)));
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认删除【停售盒】及其所有的明细")});
        QCOMPARE(comboDeletes(), 0);
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.deleteRow(glfRow(form.controller(), 6)));
        QCOMPARE(comboDeletes(), 1);
        glfIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(1));
    }

    // The service list asks type 1, 50 a page; delete 1 removes the row, 2 sets status 0.
    void serviceList() {
        rows(QStringLiteral("goods_bill")) = {Json{{"goods_id", 4}, {"bill_id", 78}, {"type_id", 4}, {"code", "XS-2"}}};
        ServiceGoodsListForm form(m_frame->app.get());
        form.resize(1200, 600);
        form.show();
        glfIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        QCOMPARE(gets().last().queryValue(QStringLiteral("type")), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(gets().last().queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("50")));
        QVERIFY(!gets().last().queryValue(QStringLiteral("get_price")));
        m_dialogs->confirmAnswers = {true, true};
        testenv::wait(form.deleteRow(glfRow(form.controller(), 4)));
        QCOMPARE(m_dialogs->confirms.first(), QStringLiteral("确认删除【维修】"));
        QCOMPARE(form.controller()->rows().size(), size_t(2));
        QCOMPARE(glfShown(form.controller(), glfRow(form.controller(), 4), QStringLiteral("status")), QStringLiteral("停用"));
        testenv::wait(form.deleteRow(glfRow(form.controller(), 3)));
        QCOMPARE(form.controller()->rows().size(), size_t(1));
        QVERIFY(!glfRow(form.controller(), 3));
        // Sorting by name sorts the loaded rows; by class the service sorts.
        QVERIFY(!glfColumn(form.controller(), QStringLiteral("name"))->trueSort);
        QVERIFY(glfColumn(form.controller(), QStringLiteral("class_name"))->trueSort);
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsListForms)

#include "tst_goods_list_forms.moc"

} // namespace tst_goods_list_forms
