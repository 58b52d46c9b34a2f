// labels: gui integration
// A report grid over the report centre of the stand-in: a filter change while the first
// reload awaits its slow sums shows the new filter's rows once and only the new sums.
#include "widget_test_main.h"
#include "model/bill/bill_total_model.h"
#include "model/config/firm.h"
#include "standin_fixture.h"
#include "standin_report_routes.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_report_grid_standin {

using Json = nlohmann::ordered_json;

class TstReportGridStandin : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installReportRoutes(m_standin->server());
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        Firm::signIn(record);
        m_standin->signIn();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }

    void filterChangeDuringTheAwaitedSum() {
        BillTotalModel model;
        model.filter->startTime = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
        model.filter->endTime = QDateTime(QDate(2026, 5, 12), QTime(23, 59, 59));
        standin::setReportDelay(m_standin->server(), QStringLiteral("report/center/bill"), 200);
        QList<double> sumsShown;
        auto *controller = new FormGridController(m_frame->app.get());
        FormGridParams p;
        p.controller = controller;
        p.columns = {LatticeColumn::create(QStringLiteral("bill_code"), QStringLiteral("单号"), LatticeColumnType::text(),
                                           {.width = 100})};
        p.beforeReload = [&model, &sumsShown, controller]() -> QCoro::Task<void> {
            co_await controller->loadSums([&model] { return model.billTotalSum(BillType::Sale); },
                                          [&sumsShown](const Json &sums) { sumsShown << sums.value("qty", -1.0); });
        };
        p.loadGridData = [&model](int page, int size, std::optional<QString>, std::optional<bool>) {
            return model.billTotal({}, {8}, page, size, BillType::Sale);
        };
        FormGrid grid(std::move(p), m_frame->app.get());
        grid.setGeometry(20, 20, 640, 400);
        grid.show();
        auto &server = m_standin->server();
        QTRY_COMPARE(server.requestsTo(QStringLiteral("report/center/bill/sum")).size(), 1);
        // The user narrows the dates while the first sums are still on their way.
        model.filter->startTime = QDateTime(QDate(2026, 5, 10), QTime(0, 0));
        controller->buildGridData(true);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isLoading() && controller->rows().size() > 0, 5000);
        QTest::qWait(300); // the first, late sums must not come over the second
        QStringList codes;
        for (const auto &row : controller->rows())
            codes << row->value(QStringLiteral("bill_code")).toString();
        QCOMPARE(codes, QStringList({"XS0028", "XS0029", "XS0031", "XS0032", "XS0034", "XS0035"}));
        QCOMPARE(sumsShown, QList<double>{20.0}); // the first reload's sums were dropped
        const auto rowCalls = server.requestsTo(QStringLiteral("report/center/bill"));
        QVERIFY(!rowCalls.isEmpty());
        QCOMPARE(rowCalls.last().queryValue(QStringLiteral("start_time")),
                 std::optional<QString>(QStringLiteral("2026-05-10 00:00:00.000")));
        standin::setReportDelay(server, QStringLiteral("report/center/bill"), 0);
    }
};

ERP_WIDGET_TEST_MAIN(TstReportGridStandin)

#include "tst_report_grid_standin.moc"

} // namespace tst_report_grid_standin
