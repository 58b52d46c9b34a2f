// labels: integration gui
// The edit round trip, driven through the whole program against the stand-in with the demo firm,
// signed in once through the sign-in form: a customer and a goods opened from their lists, one
// field changed and saved by Alt+S; the stored record changed in that field only.
#include "nav/form_routes.h"
#include "pages/base/goods/goods_info_page.h"
#include "road_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/state_page/info_page_state.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace tst_road_records {

using Json = nlohmann::ordered_json;

// The keys whose values differ between two stored records (either side may lack a key).
QStringList changedKeys(const Json &before, const Json &after) {
    QStringList out;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()) || after[it.key()] != it.value())
            out << QString::fromStdString(it.key());
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            out << QString::fromStdString(it.key());
    return out;
}

class TstRoadRecords : public QObject {
    Q_OBJECT
    roads::App m_app;

    // Opens the row of a list screen that shows text: a click on it and Enter, or, with
    // actionField, a click on it and one on the row's cell of that field (its "改", which acts on
    // the grid's current row only).
    void openRow(const QString &text, const QString &actionField = {}) {
        QWidget *screen = FormRoutes::formTabController().selectedContent();
        QVERIFY(screen);
        LatticeGrid *grid = nullptr;
        int row = -1;
        QString field;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                grid = roads::findGrid(screen);
                const roads::GridCells cells = roads::gridCells(grid);
                for (int r = 0; r < cells.rows.size(); ++r)
                    if (const qsizetype c = cells.rows[r].indexOf(text); c >= 0) {
                        row = r;
                        field = cells.fields[c];
                        return true;
                    }
                return false;
            }(),
            15000);
        QVERIFY(roads::settle(m_app.server()));
        if (!actionField.isEmpty()) {
            // An action cell ("改") acts on its own row, with no cell made current before.
            QCOMPARE(roads::currentRow(grid), -1);
            roads::clickCell(grid, row, actionField);
            return;
        }
        roads::clickCell(grid, row, field);
        QTRY_COMPARE(roads::currentRow(grid), row);
        roads::press(Qt::Key_Return);
    }

    // Types over the text of a page's editor (an ItemEditor of that object name) and saves the
    // page with Alt+S; waits until the page has gone.
    void changeAndSave(const QString &editor, const QString &text) {
        const auto fieldShown = [&editor]() -> QWidget * {
            auto *item = qobject_cast<ItemEditor *>(roads::findByName(editor));
            return item && item->editor() ? item->editor()->field() : nullptr;
        };
        QVERIFY2(QTest::qWaitFor([&] { return fieldShown() != nullptr; }, 15000), qPrintable(editor));
        // The page is built again once its record has loaded: the field is taken after that.
        QPointer<InfoPageState> page;
        for (QWidget *w = fieldShown(); w && !page; w = w->parentWidget())
            page = qobject_cast<InfoPageState *>(w);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(!page || page->partsLoaded(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        const QPointer<QWidget> field = fieldShown();
        QVERIFY2(field, qPrintable(editor));
        roads::click(field);
        QTRY_COMPARE(roads::focused(), field);
        roads::press(Qt::Key_A, Qt::ControlModifier);
        roads::type(text);
        QTRY_COMPARE(roads::shownText(field), text);
        // The user pauses after typing; Alt+S then saves what the field shows.
        QVERIFY(roads::settle(m_app.server(), 300));
        QVERIFY2(field, "the page was built again over the typed text");
        // The page is a window of its own: if another took the focus meanwhile, the user clicks
        // back into the field first.
        if (roads::focused() != field)
            roads::click(field);
        QTRY_COMPARE(roads::focused(), field);
        roads::press(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::findByName(editor), 15000);
        QVERIFY(roads::settle(m_app.server()));
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() { m_app.closeScreens(); }

    // Road 6, the customer: its comment changed; every other stored field as it was (its
    // discount of 0.95 among them).
    void customerKeepsItsOtherFields() {
        const std::optional<Json> before = roads::storedRow(m_app.server(), QStringLiteral("tp"), QStringLiteral("2"));
        QVERIFY(before);
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("客户"));
        openRow(QStringLiteral("张记便利店"));
        changeAndSave(QStringLiteral("comment"), QStringLiteral("周三送货"));
        if (QTest::currentTestFailed())
            return;
        // The save may reach the service after the page has gone.
        const auto storedComment = [this] {
            const std::optional<Json> row = roads::storedRow(m_app.server(), QStringLiteral("tp"), QStringLiteral("2"));
            return row ? row->value("comment", std::string()) : std::string();
        };
        QTRY_COMPARE_WITH_TIMEOUT(storedComment(), std::string("周三送货"), 15000);
        const std::optional<Json> after = roads::storedRow(m_app.server(), QStringLiteral("tp"), QStringLiteral("2"));
        QVERIFY(after);
        QCOMPARE(changedKeys(*before, *after).join(QLatin1Char(',')), QStringLiteral("comment"));
    }

    // The customer saved unchanged (Alt+S in a field): its list row shows what it showed before,
    // its price level by name (批发价, its level) before and after.
    void customerSavedUnchangedKeepsItsRow() {
        const std::optional<Json> record = roads::storedRow(m_app.server(), QStringLiteral("tp"), QStringLiteral("2"));
        QVERIFY(record);
        const std::optional<Json> level = roads::storedRow(m_app.server(), QStringLiteral("price_level"),
                                                           QString::number(record->value("level_id", qint64(0))));
        QVERIFY(level);
        const QString levelName = QString::fromStdString(level->value("name", std::string()));
        QCOMPARE(levelName, QStringLiteral("批发价"));
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("客户"));
        QWidget *list = FormRoutes::formTabController().selectedContent();
        const auto rowShown = [list]() -> QStringList {
            const roads::GridCells cells = roads::gridCells(roads::findGrid(list));
            const qsizetype r = cells.column(QStringLiteral("name")).indexOf(QStringLiteral("张记便利店"));
            return r >= 0 ? cells.rows[r] : QStringList();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!rowShown().isEmpty(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        const QStringList before = rowShown();
        const roads::GridCells cells = roads::gridCells(roads::findGrid(list));
        QCOMPARE(before.value(cells.fields.indexOf(QStringLiteral("level_name"))), levelName);

        openRow(QStringLiteral("张记便利店"));
        const auto fieldShown = [] () -> QWidget * {
            auto *item = qobject_cast<ItemEditor *>(roads::findByName(QStringLiteral("comment")));
            return item && item->editor() ? item->editor()->field() : nullptr;
        };
        QVERIFY(QTest::qWaitFor([&] { return fieldShown() != nullptr; }, 15000));
        QPointer<InfoPageState> page;
        for (QWidget *w = fieldShown(); w && !page; w = w->parentWidget())
            page = qobject_cast<InfoPageState *>(w);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(!page || page->partsLoaded(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        const int saves = int(roads::sentBodies(m_app.server(), QStringLiteral("base/customer/list")).size());
        roads::click(fieldShown());
        QTRY_COMPARE(roads::focused(), fieldShown());
        roads::press(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::findByName(QStringLiteral("comment")), 15000);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(int(roads::sentBodies(m_app.server(), QStringLiteral("base/customer/list")).size()), saves + 1);
        QTRY_COMPARE(rowShown(), before);
    }

    // Road 6, the goods: opened by the list's "改", its comment changed; every other field of
    // its stored record as it was. Enter on the row then opens the goods detail page.
    void goodsKeepsItsOtherFields() {
        roads::StandinView store = m_app.server();
        const QString id = QStringLiteral("2003");
        QVERIFY2(store.snapshot(QStringLiteral("goods_info"), id), "the listed goods has no record");
        m_app.openFromMenu(QStringLiteral("货品"), QStringLiteral("货品资料"));
        openRow(QStringLiteral("洗衣粉"), FormGridFields::modify);
        changeAndSave(QStringLiteral("field_备注"), QStringLiteral("整箱进货"));
        if (QTest::currentTestFailed())
            return;
        const auto storedComment = [&] {
            const std::optional<Json> row = store.find(QStringLiteral("goods_info"), id);
            return row ? row->value("comment", std::string()) : std::string();
        };
        QTRY_COMPARE_WITH_TIMEOUT(storedComment(), std::string("整箱进货"), 15000);
        QCOMPARE(store.changedSince(QStringLiteral("goods_info"), id).join(QStringLiteral(" | ")),
                 QStringLiteral("comment: \"\" → \"整箱进货\""));

        openRow(QStringLiteral("洗衣粉"));
        QVERIFY(roads::waitForDialog());
        QTRY_VERIFY(roads::topDialog() && roads::topDialog()->findChild<GoodsInfoPage *>());
        QVERIFY(roads::waitForText(QStringLiteral("洗衣粉"), roads::topDialog()));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadRecords)
#include "tst_road_records.moc"

} // namespace tst_road_records
