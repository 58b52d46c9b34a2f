// labels: gui integration
// The promotion and share lists over the stand-in: coupon columns and status filter, a
// discount deleted in place against a coupon list reloaded, the status print flag per form.
#include "widget_test_main.h"
#include "forms/mall/promote_list_form.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "standin_query.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_promote_list_forms {

using Json = nlohmann::ordered_json;

namespace {
QString promoteCell(FormGridController *c, int row, const QString &field) {
    const auto rows = c->rows();
    for (const LatticeColumnPtr &col : c->columns())
        if (col->field == field && row < int(rows.size()))
            return col->formattedValueForDisplay(rows[row]->cell(field));
    return QStringLiteral("<none>");
}

QString promoteStatusSent(standin::Server &s) {
    const auto list = s.requestsTo(QStringLiteral("mall/coupon/list"));
    if (list.isEmpty())
        return QString();
    for (const auto &[k, v] : list.last().query)
        if (k == QLatin1String("status"))
            return v;
    return QString();
}

std::optional<bool> promotePrinted(FormGridController *c, const QString &field) {
    for (const LatticeColumnPtr &col : c->columns())
        if (col->field == field)
            return col->print;
    return std::nullopt;
}
} // namespace

class TstPromoteListForms : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }
    int sentTo(const QString &method, const QString &path) {
        int n = 0;
        for (const standin::Request &r : server().requests())
            n += r.method == method && r.path == path;
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMallRoutes(server());
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        firmFormat().decimalTotal = 2;
        m_standin->signIn();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        server().clearRequests();
        m_dialogs->confirms.clear();
        m_dialogs->confirmAnswers.clear();
    }

    void couponColumnsFilterAndDelete() {
        rows("mall_coupon").clear();
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/mall/coupons_5000.json")));
        QList<Json> &coupons = rows("mall_coupon");
        QCOMPARE(coupons.size(), 5000);
        coupons[0] = Json{{"id", 1}, {"name", "满100减10"}, {"stock", 7}, {"tp_count", 3}, {"reach", 100}, {"reduce", 10.5},
                          {"expire", true}, {"tp_limit", 0}};
        coupons[1] = Json{{"id", 2}, {"name", "空"}};
        CouponListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1100, 500);
        form.show();
        FormGridController *c = form.controller();
        QTRY_COMPARE(c->rows().size(), size_t(50));
        QCOMPARE(form.status(), 2);
        QCOMPARE(promoteCell(c, 0, QStringLiteral("grant_count")), QStringLiteral("10"));
        QCOMPARE(promoteCell(c, 1, QStringLiteral("grant_count")), QString());
        QCOMPARE(promoteCell(c, 0, QStringLiteral("expire")), QStringLiteral("已过期"));
        QCOMPARE(promoteCell(c, 0, QStringLiteral("reduce")), QStringLiteral("10.5"));
        QCOMPARE(promoteCell(c, 0, QStringLiteral("tp_limit")), QString());
        QCOMPARE(promoteCell(c, 1, QStringLiteral("stock")), QStringLiteral("0"));
        QCOMPARE(promoteStatusSent(server()),
                 QStringLiteral("2"));

        form.chooseStatus(0);
        QTRY_COMPARE(promoteStatusSent(server()),
                     QStringLiteral("0"));
        QTRY_COMPARE(c->rows().size(), size_t(50));

        // A deleted coupon reloads the list from page 1.
        const int loads = sentTo(QStringLiteral("GET"), QStringLiteral("mall/coupon/list"));
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.deleteRow(c->rows()[0]));
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认删除满100减10吗?"));
        QCOMPARE(rows("mall_coupon").size(), 4999);
        QTRY_COMPARE(sentTo(QStringLiteral("GET"), QStringLiteral("mall/coupon/list")), loads + 1);
        QTRY_COMPARE(promoteCell(c, 0, QStringLiteral("name")), QStringLiteral("空"));
    }

    void limitDeleteRenumbersInPlace() {
        rows("mall_limit") = {Json{{"id", 1}, {"name", "一"}, {"select_goods_type", 2}, {"status", 0},
                                   {"repeat_type", "每周"}, {"repeat_days", "1,3"}},
                              Json{{"id", 2}, {"name", "二"}, {"select_goods_type", 0}, {"status", 1}},
                              Json{{"id", 3}, {"name", "三"}, {"select_goods_type", 1}}};
        LimitListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1100, 500);
        form.show();
        FormGridController *c = form.controller();
        QTRY_COMPARE(c->rows().size(), size_t(3));
        QCOMPARE(promoteCell(c, 0, QStringLiteral("select_goods_type")), QStringLiteral("部分不参与"));
        QCOMPARE(promoteCell(c, 0, QStringLiteral("status")), QStringLiteral("停用"));
        QCOMPARE(promoteCell(c, 0, QStringLiteral("repeat_type")), QStringLiteral("每周 1,3"));
        QCOMPARE(promoteCell(c, 1, QStringLiteral("status")), QStringLiteral("启用"));
        const int loads = sentTo(QStringLiteral("GET"), QStringLiteral("mall/limit/list"));
        m_dialogs->confirmAnswers = {false, true};
        testenv::wait(form.deleteRow(c->rows()[0]));
        QCOMPARE(c->rows().size(), size_t(3));
        testenv::wait(form.deleteRow(c->rows()[0]));
        QCOMPARE(c->rows().size(), size_t(2));
        QCOMPARE(c->rows()[0]->value(QStringLiteral("name")).toString(), QStringLiteral("二"));
        QCOMPARE(sentTo(QStringLiteral("GET"), QStringLiteral("mall/limit/list")), loads);
        QCOMPARE(rows("mall_limit").size(), 2);
    }

    void statusPrintFlagPerForm() {
        LimitListForm limit(m_frame->app.get());
        ReachListForm reach(m_frame->app.get());
        SpecialListForm special(m_frame->app.get());
        for (QWidget *w : {static_cast<QWidget *>(&limit), static_cast<QWidget *>(&reach), static_cast<QWidget *>(&special)})
            w->show();
        QTRY_VERIFY(promotePrinted(limit.controller(), QStringLiteral("status")).has_value());
        QCOMPARE(promotePrinted(limit.controller(), QStringLiteral("status")), std::optional<bool>(false));
        QCOMPARE(promotePrinted(special.controller(), QStringLiteral("status")), std::optional<bool>(false));
        QCOMPARE(promotePrinted(reach.controller(), QStringLiteral("status")), std::optional<bool>(true));
        QCOMPARE(promotePrinted(special.controller(), QStringLiteral("select_goods_type")), std::nullopt);
    }

    void shareTypes() {
        const auto share = [](qint64 id, qint64 type, qint64 count) {
            return Json{{"count", count},  {"create_time", "2026-03-01 10:00:00"}, {"id", id}, {"ids", "12,x,15"},
                        {"names", "货"},   {"owner_id", 1}, {"owner_name", "甲"}, {"share_type", type}};
        };
        rows("mall_share") = {share(1, 7, 0), share(2, 1, 3)};
        ShareListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1100, 500);
        form.show();
        FormGridController *c = form.controller();
        QTRY_COMPARE(c->rows().size(), size_t(2));
        QCOMPARE(promoteCell(c, 0, QStringLiteral("share_type")), QStringLiteral("其他"));
        QCOMPARE(promoteCell(c, 1, QStringLiteral("share_type")), QStringLiteral("单个商品"));
        QCOMPARE(promoteCell(c, 0, QStringLiteral("count")), QString());
        QCOMPARE(promotePrinted(c, QStringLiteral("code_image")), std::optional<bool>(false));
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("add")));
    }
};

ERP_WIDGET_TEST_MAIN(TstPromoteListForms)

#include "tst_promote_list_forms.moc"

} // namespace tst_promote_list_forms
