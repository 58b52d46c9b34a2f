// labels: gui integration
// The unit list form over the stand-in: the default unit's row delete sends nothing, the
// checks go with a search's reload, and a batch delete then has nothing to delete.
#include "widget_test_main.h"
#include "forms/base/unit_list_form.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

namespace tst_unit_list_form {

using Json = nlohmann::ordered_json;

namespace {
LatticeRowPtr unitListRow(UnitListForm &form, const QString &name) {
    for (const LatticeRowPtr &r : form.controller()->rows())
        if (r->value(QStringLiteral("name")).toString() == name)
            return r;
    return nullptr;
}
} // namespace

class TstUnitListForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    int deletes() {
        int n = 0;
        for (const standin::Request &r : server().requests())
            n += r.method == QLatin1String("DELETE") && r.path == QLatin1String("base/unit/list");
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        Firm::signIn(record);
        m_standin->signIn();
        server().store().collection("unit").rows = {
            Json::parse(R"({"id": 7, "name": "箱", "unit_type": 3, "default_spec_id": 71, "spec_names": "箱,件", "spec_list": [
                {"id": 71, "name": "箱", "unit_rate": 1, "sort_id": 1}, {"id": 72, "name": "件", "unit_rate": 12, "sort_id": 2}]})"),
            Json::parse(R"({"id": 9, "name": "个", "unit_type": 0, "spec_names": "个",
                "spec_list": [{"id": 91, "name": "个", "unit_rate": 1, "sort_id": 1}]})"),
            Json::parse(R"({"id": 11, "name": "奇", "unit_type": 4, "spec_names": "奇",
                "spec_list": [{"id": 111, "name": "奇", "unit_rate": 1, "sort_id": 1}]})")};
        UnitData basic;
        basic.id = 9;
        basic.name = QStringLiteral("个");
        Firm::defaultUnit = basic;
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }

    void defaultUnitAndChecks() {
        UnitListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1000, 500);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("base/unit/list")).isEmpty(), 3000);
        QTRY_COMPARE(form.controller()->rows().size(), size_t(3));
        QCOMPARE(UnitListForm::unitTypeText(QVariant(3)), QStringLiteral("多包装"));
        QCOMPARE(UnitListForm::unitTypeText(QVariant(4)), QString());

        // The firm's default unit: the tips, no question, nothing sent.
        testenv::wait(form.deleteRow(unitListRow(form, QStringLiteral("个"))));
        QCOMPARE(m_dialogs->tips.size(), 1);
        QVERIFY(m_dialogs->tips[0].contains(QStringLiteral("【个】为默认单位")));
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(deletes(), 0);

        // A checked row, then a search: the reload from page 1 takes the check away, so the
        // batch delete has nothing to delete.
        form.controller()->stateManager()->setRowChecked(unitListRow(form, QStringLiteral("箱")), true);
        QCOMPARE(form.selection().checked(), QList<qint64>{7});
        QLineEdit *field = form.searchEditor()->editor()->lineEdit();
        QVERIFY(field);
        field->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("箱"));
        QApplication::sendEvent(field, &commit);
        QTRY_COMPARE(form.searchText(), QStringLiteral("箱"));
        QTRY_COMPARE(form.controller()->rows().size(), size_t(1));
        QVERIFY(form.selection().checked().isEmpty());
        testenv::wait(form.deleteChecked());
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(deletes(), 0);
    }

    // "单位名称" and "单位类型" are sorted by the service over all units, from page 1.
    void headerSortsOnTheService_data() {
        QTest::addColumn<QString>("column");
        QTest::newRow("单位名称") << "name";
        QTest::newRow("单位类型") << "unit_type";
    }
    void headerSortsOnTheService() {
        QFETCH(QString, column);
        const QList<Json> kept = server().store().collection("unit").rows;
        QList<Json> units;
        for (int i = 1; i <= 60; ++i)
            units << Json{{"id", 200 + i}, {"name", QStringLiteral("单位%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()},
                          {"unit_type", i == 60 ? 3 : i % 3}, {"spec_names", ""},
                          {"spec_list", Json::array({Json{{"id", 2000 + i}, {"name", "个"}, {"unit_rate", 1}, {"sort_id", 1}}})}};
        server().store().collection("unit").rows = units;
        UnitListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1000, 500);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(50));
        const qsizetype loads = server().requestsTo(QStringLiteral("base/unit/list")).size();
        LatticeGrid *grid = form.findChild<LatticeGrid *>();
        QVERIFY(grid);
        const LatticeColumn *col = nullptr;
        for (const LatticeColumnPtr &c : grid->stateManager().refColumns().original())
            if (c->field == column)
                col = c.get();
        QVERIFY(col && grid->titleRect(*col));
        const QRectF r = *grid->titleRect(*col);
        QTest::qWait(50); // past a double click: a new press
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(int(r.left() + 20), int(r.center().y())));
        QTRY_COMPARE(server().requestsTo(QStringLiteral("base/unit/list")).size(), loads + 1);
        const standin::Request sent = server().requestsTo(QStringLiteral("base/unit/list")).last();
        QCOMPARE(sent.queryValue(QStringLiteral("desc")), std::optional<QString>(column));
        QCOMPARE(sent.queryValue(QStringLiteral("page")), std::optional<QString>(QStringLiteral("1")));
        QTRY_VERIFY(!form.controller()->isLoading());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(50));
        // Descending: the last of all 60 in that order comes first.
        QCOMPARE(form.controller()->rows().front()->value(QStringLiteral("id")).toLongLong(), 260);
        server().store().collection("unit").rows = kept;
    }
};

ERP_WIDGET_TEST_MAIN(TstUnitListForm)

#include "tst_unit_list_form.moc"

} // namespace tst_unit_list_form
