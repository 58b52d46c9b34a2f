// labels: gui integration
// The desktop statement against the stand-in: the partner's words, a form without a partner,
// the grid with goods lines and its sums from the model, the bills it steps through and the
// head lines of the printout.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "forms/report/statement/statement_detail_form.h"
#include "model/config/firm.h"
#include "model/report/statement_model.h"
#include "network/dio_utils.h"
#include "pages/report/statement/statement_preview_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_statement_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QtTest>

namespace tst_statement_detail_form {

using Json = nlohmann::ordered_json;

namespace {
constexpr qint64 kFormTp = 701;
QString stmtColumnTitle(FormGridController *c, const QString &field) {
    for (const auto &col : c->columns())
        if (col->field == field)
            return col->title;
    return QStringLiteral("?");
}
bool stmtColumnHidden(FormGridController *c, const QString &field) {
    for (const auto &col : c->columns())
        if (col->field == field)
            return col->hide;
    return false;
}
} // namespace

class TstStatementDetailForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &bills() { return server().store().collection(QStringLiteral("statement_bills")).rows; }
    StatementListData partner(std::optional<qint64> type) const {
        StatementListData p;
        p.id = kFormTp;
        p.name = QStringLiteral("李四");
        p.type = type;
        p.email = QStringLiteral("li@example.com");
        return p;
    }
    // The next statement answer comes 300 ms late.
    void stallNextStatement() {
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("report/statement/detail"), .delayMs = 300});
    }
    void waitRows(StatementDetailForm &form, size_t n) {
        QTRY_COMPARE_WITH_TIMEOUT(form.gridController()->rows().size(), n, 5000);
        QTRY_VERIFY(!form.gridController()->isLoading());
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStatementRoutes(server());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        firmFormat().decimalTotal = 2;
        firmFormat().currency = QStringLiteral("¥");
        SpUtil::remove(QStringLiteral("statementSimpleMode"));
        m_standin->signIn();
        bills() = {standin::statementBill(11, kFormTp, 1, QStringLiteral("2026-03-02"), 300, 100, 99),
                   standin::statementBill(12, kFormTp, 14, QStringLiteral("2026-03-01"), 0, 150, 1),
                   standin::statementBill(13, kFormTp, 1, QStringLiteral("2026-02-01"), 50, 0, 1, 20)};
        server().clearRequests();
        m_dialogs->toasts.clear();
    }

    void partnerWords_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("write");
        QTest::newRow("customer") << qint64(1) << "客户：李四" << "本期 销售" << "本单收款" << "收款单核销";
        QTest::newRow("supplier") << qint64(0) << "供应商：李四" << "本期 进货" << "本单付款" << "付款单核销";
    }
    void partnerWords() {
        QFETCH(qint64, type);
        QFETCH(QString, label);
        QFETCH(QString, business);
        QFETCH(QString, cash);
        QFETCH(QString, write);
        StatementDetailForm form(partner(type), m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        waitRows(form, 3);
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("statementPartner"))->text(), label);
        QTRY_VERIFY(form.figureTexts()[1].startsWith(business));
        QCOMPARE(stmtColumnTitle(form.gridController(), QStringLiteral("cash_money")), cash);
        QCOMPARE(stmtColumnTitle(form.gridController(), QStringLiteral("write_money")), write);
        QVERIFY(stmtColumnHidden(form.gridController(), QStringLiteral("write_money")));
        QCOMPARE(form.model()->tpEmail, QStringLiteral("li@example.com"));
        // All time at first: bare dates, 40 rows a page, newest first.
        QVERIFY(server().requestsTo(QStringLiteral("report/statement/detail")).first().queryValue(QStringLiteral("start_date")) ==
                QString());
        QCOMPARE(server().requestsTo(QStringLiteral("report/statement/detail")).first().queryValue(QStringLiteral("page_size")),
                 QStringLiteral("40"));
    }

    void withoutPartnerCloses() {
        StatementListData none;
        StatementDetailForm form(none, m_frame->app.get());
        QVERIFY(form.closing());
        QVERIFY(!form.model());
        QTest::qWait(20); // what must not come has had its time
        QCOMPARE(server().requestsTo(QStringLiteral("report/statement/detail")).size(), 0);
    }

    // A statement tab for a partner without an id closes itself, and only itself: the other
    // tab stays.
    void withoutPartnerClosesItsOwnTab() {
        FormTabController tabs;
        FormRoutes::installTabController(&tabs);
        const auto restore = qScopeGuard([] { FormRoutes::installTabController(nullptr); });
        tabs.append(new QLabel(QStringLiteral("其他")), QStringLiteral("其他"));
        tabs.append(new StatementDetailForm(StatementListData{}), QStringLiteral("StatementDetailForm"));
        QTRY_COMPARE(tabs.count(), 1);
        QCOMPARE(tabs.tabs().first().text, QStringLiteral("其他"));
        QVERIFY(tabs.tabs().first().content);
    }

    // A partner's name is shown as it is written, never as markup.
    void partnerNameAsText() {
        StatementListData p = partner(1);
        p.name = QStringLiteral("<b>粗</b>");
        StatementDetailForm form(p, m_frame->app.get());
        auto *who = form.findChild<QLabel *>(QStringLiteral("statementPartner"));
        QVERIFY(who);
        QCOMPARE(who->textFormat(), Qt::PlainText);
        QVERIFY(who->text().endsWith(QStringLiteral("<b>粗</b>")));
    }

    // Goods lines follow their bills (the note after 99); only bill rows open a bill and are
    // stepped through; the figures and print lines come from the model.
    void goodsLinesAndBills() {
        StatementDetailForm form(partner(1), m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        waitRows(form, 3);
        QVERIFY(!form.specBox()->isVisibleTo(&form));
        form.goodsBox()->setChecked(true);
        QVERIFY(form.specBox()->isVisibleTo(&form));
        waitRows(form, 3 + 99 + 1 + 1 + 1);
        const auto rows = form.gridController()->rows();
        QCOMPARE(rows[0]->value(QStringLiteral("id")).toLongLong(), 11);
        QVERIFY(rows[1]->value(QStringLiteral("id")).isNull() || !rows[1]->value(QStringLiteral("id")).isValid());
        QCOMPARE(rows[100]->value(QStringLiteral("date")).toString(), QStringLiteral("已省略超过100行的数据...."));
        QVERIFY(!form.openRow(gridRowMap(*rows[1])));
        const Json stepped = form.loadedBills();
        QCOMPARE(stepped.size(), size_t(3));
        QCOMPARE(stepped[1]["typeId"].get<qint64>(), 14);
        // 350 sold, 270 received (20 of it written off): the period's debt is 80.
        QCOMPARE(form.model()->periodDebt(), 80.0);
        const QStringList lines = form.printSubtitles();
        QCOMPARE(lines[0], QStringLiteral("时间：全部时间"));
        QVERIFY(lines[1].startsWith(QStringLiteral("上期欠款:0  本期 销售:¥350  本期 收款:¥270  本期欠款:¥80")));
        QVERIFY(form.figureTexts()[3].endsWith(QStringLiteral("¥80")));
        // Simple mode is remembered and shows the write-off column.
        const auto asked = server().requestsTo(QStringLiteral("report/statement/detail")).size();
        form.simpleBox()->setChecked(true);
        QVERIFY(SpUtil::getBool(QStringLiteral("statementSimpleMode")));
        QVERIFY(!stmtColumnHidden(form.gridController(), QStringLiteral("write_money")));
        // The reload of page 1 asks in simple mode, which leaves the receipt out.
        QTRY_COMPARE(server().requestsTo(QStringLiteral("report/statement/detail")).size(), asked + 1);
        QCOMPARE(server().requestsTo(QStringLiteral("report/statement/detail")).last().queryValue(QStringLiteral("simple_mode")),
                 QStringLiteral("true"));
        waitRows(form, 99 + 1 + 1 + 1 + 1);
    }

    // "分享对账单" pressed and its preview closed before the statement came: the loading notice
    // goes with the preview, and the late answer shows nothing.
    void noticeGoesWithThePreview() {
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        testenv::wait(Firm::loadModuleList()); // windows open only with the module rights known
        QVERIFY(Firm::moduleListLoaded());
        StatementDetailForm form(partner(1), m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        waitRows(form, 3);
        stallNextStatement();
        server().clearRequests();
        auto *share = form.findChild<ExIconButton *>(QStringLiteral("statementSharePicture"));
        QVERIFY(share);
        const int dismissed = m_dialogs->dismissals;
        QTest::mouseClick(share, Qt::LeftButton);
        QCOMPARE(m_dialogs->toasts.count(QStringLiteral("正在加载单据信息...")), 1);
        const auto preview = [] {
            for (WindowFrame *w : FormRoutes::windows())
                if (qobject_cast<StatementPreviewPage *>(w->page()))
                    return w;
            return static_cast<WindowFrame *>(nullptr);
        };
        QTRY_VERIFY(preview());
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/statement/detail")).isEmpty());
        QVERIFY(preview()->route());
        preview()->route()->pop();
        QTRY_VERIFY(!preview());
        QTRY_VERIFY(m_dialogs->dismissals > dismissed);
        QTest::qWait(400); // past the stalled answer
        QCOMPARE(m_dialogs->toasts.count(QStringLiteral("正在加载单据信息...")), 1);
    }

    // "显示明细" ticked while page 1 is still on its way: the old grid and its controller go at
    // once, the late answer writes nowhere, and the new grid shows the goods lines.
    void goodsTickedDuringLoad() {
        stallNextStatement();
        StatementDetailForm form(partner(1), m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/statement/detail")).isEmpty());
        form.goodsBox()->setChecked(true);
        waitRows(form, 3 + 99 + 1 + 1 + 1);
        QTest::qWait(400); // past the stalled answer
        QCOMPARE(form.gridController()->rows().size(), size_t(3 + 99 + 1 + 1 + 1));
        QCOMPARE(form.findChildren<FormGridController *>().size(), 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstStatementDetailForm)

#include "tst_statement_detail_form.moc"

} // namespace tst_statement_detail_form
