// labels: unit
// The category element: the grid clamps, the save body and its un-shelved question against the
// stand-in, and the picker's choices (expanding rows, attribute types, tab switches).
#include "model/core_wiring.h"
#include "model/mall/mall_category_edit.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "test_env.h"
#include "util/dialog_hooks.h"

#include <QCoroTimer>
#include <QtTest>
#include <chrono>
#include <memory>

namespace tst_mall_category_edit {

using Json = nlohmann::ordered_json;
using MallCategoryEdit::CategoryItem;

// Two classes (one with a sub-class), two attribute types (one without values).
QCoro::Task<QList<CategoryItem>> fakeRows(qint64 type, qint64 parent) {
    QList<CategoryItem> out;
    if (type == 0 && parent == 0)
        out = {{QStringLiteral("上衣"), 1, {}, 0, 1, false}, {QStringLiteral("裤子"), 2, {}, 0, 0, false}};
    else if (type == 0 && parent == 1)
        out = {{QStringLiteral("衬衫"), 11, {}, 1, 1, false}};
    else if (type == 0 && parent == 11)
        out = {{QStringLiteral("长袖"), 111, {}, 11, 0, false}};
    else if (type == 2 && parent == 0)
        out = {{QStringLiteral("季节"), -7, {}, 0, 1, false}, {QStringLiteral("空类型"), -8, {}, 0, 1, false}};
    else if (type == 2 && parent == 7)
        out = {{QStringLiteral("春"), 70, {}, 7, 0, false}, {QStringLiteral("夏"), 71, {}, 7, 0, false}};
    co_return out;
}

// The same rows, answered only after a while.
QCoro::Task<QList<CategoryItem>> slowRows(qint64 type, qint64 parent) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    co_return co_await fakeRows(type, parent);
}

class TstMallCategoryEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    int m_asked = 0;
    bool m_answer = false;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMallRoutes(server());
        m_standin->signIn();
        DialogHooks::showConfirm = [this](ConfirmRequest) -> QCoro::Task<bool> {
            ++m_asked;
            co_return m_answer;
        };
    }
    void cleanupTestCase() {
        DialogHooks::showConfirm = {};
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        rows("mall_category_info").clear();
        rows("mall_unshelved_category") = {Json{{"category_id", 5}, {"category_type", 0}},
                                           Json{{"category_id", 6}, {"category_type", 1}}};
        m_asked = 0;
        server().clearRequests();
    }

    void clamps_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("rows");
        QTest::newRow("zero") << "0" << 1 << 1;
        QTest::newRow("negative") << "-3" << 1 << 1;
        QTest::newRow("text") << "x" << 1 << 1;
        QTest::newRow("two") << "2" << 2 << 2;
        QTest::newRow("twelve") << "12" << 3 << 10;
    }
    void clamps() {
        QFETCH(QString, typed);
        QFETCH(int, cols);
        QFETCH(int, rows);
        const qint64 v = MallCategoryEdit::typedCount(typed);
        QCOMPARE(MallCategoryEdit::clampCols(v), cols);
        QCOMPARE(MallCategoryEdit::clampRows(v), rows);
    }

    // A new element starts at 2 × 1 and is POSTed with null ids, the keys in their order.
    void newElementBody() {
        QCOMPARE(MallCategoryEdit::initialCols(std::nullopt), 2);
        QCOMPARE(MallCategoryEdit::initialRows(std::nullopt), 1);
        MallCategoryEntity record;
        record.categoryId = 2;
        record.name = QStringLiteral("裤子");
        QVERIFY(testenv::wait(MallCategoryEdit::save(record, true, std::nullopt, 2, 1)));
        QCOMPARE(rows("mall_category_info").size(), 1);
        const Json sent = rows("mall_category_info").first();
        QStringList keys;
        for (auto it = sent.begin(); it != sent.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys.join(u','), QStringLiteral("home_id,id,name,category_id,category_type,goods_cols,goods_rows,force_shelves"));
        QVERIFY(sent["home_id"].is_null() && sent["id"].is_null());
        QCOMPARE(sent["force_shelves"], Json(false));
        QCOMPARE(m_asked, 0); // nothing un-shelved: no question
    }

    // The question only for classes and attribute values; a yes forces the shelving. An
    // existing element is PUT with its ids.
    void unShelvedQuestion_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("force");
        QTest::newRow("class yes") << qint64(0) << qint64(5) << true << 1 << true;
        QTest::newRow("class no") << qint64(0) << qint64(5) << false << 1 << false;
        QTest::newRow("system class never asks") << qint64(1) << qint64(6) << true << 0 << false;
    }
    void unShelvedQuestion() {
        QFETCH(qint64, type);
        QFETCH(qint64, id);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        QFETCH(bool, force);
        m_answer = answer;
        MallCategoryEntity record;
        record.id = 30;
        record.categoryId = id;
        record.categoryType = type;
        record.name = QStringLiteral("类");
        MallHomeData home;
        home.id = 300;
        QVERIFY(testenv::wait(MallCategoryEdit::save(record, false, home, 3, 10)));
        QCOMPARE(m_asked, asked);
        QCOMPARE(server().requestsTo(QStringLiteral("mall/category/un_shelves_goods")).size(), type == 1 ? 0 : 1);
        const Json sent = rows("mall_category_info").first();
        QCOMPARE(sent["force_shelves"], Json(force));
        QCOMPARE(sent["home_id"], Json(300));
        QCOMPARE(sent["id"], Json(30));
    }

    // A class with sub-classes is chosen and shows them indented below it, once; a tab switch
    // clears the choice and the picker's save is then refused.
    void pickerClasses() {
        MallCategoryEntity record;
        MallCategoryEdit::CategoryPicker picker(&record, fakeRows);
        testenv::wait(picker.load());
        QCOMPARE(picker.rows().size(), 2);
        testenv::wait(picker.select(0));
        QCOMPARE(record.categoryId, std::optional<qint64>(1));
        QCOMPARE(picker.rows().size(), 3);
        QCOMPARE(picker.rows()[1].name, QStringLiteral("衬衫"));
        testenv::wait(picker.select(1));
        QCOMPARE(picker.rows()[2].space, QStringLiteral("        "));
        testenv::wait(picker.select(0)); // expanded rows never collapse nor repeat
        QCOMPARE(picker.rows().size(), 4);
        QVERIFY(picker.saveProblem().isEmpty());
        testenv::wait(picker.switchTab(2));
        QCOMPARE(record.categoryId, std::optional<qint64>(0));
        QVERIFY(record.name.isEmpty());
        QCOMPARE(record.categoryType, qint64(2));
        QCOMPARE(picker.saveProblem(), QStringLiteral("必须选择一个分类"));
        QVERIFY(!MallCategoryEdit::hasCategory(record));
    }

    // A type chooses its first value; a type without values is no choice (its id would be
    // stored as a value id) and is never shown ticked.
    void pickerAttributeTypes() {
        MallCategoryEntity record;
        record.categoryType = 2;
        MallCategoryEdit::CategoryPicker picker(&record, fakeRows);
        testenv::wait(picker.load());
        testenv::wait(picker.select(0));
        QCOMPARE(record.categoryId, std::optional<qint64>(70));
        QCOMPARE(record.name, QStringLiteral("春"));
        QVERIFY(!picker.isChosen(picker.rows()[0]));
        QVERIFY(picker.isChosen(picker.rows()[1]));
        const int empty = int(picker.rows().size()) - 1;
        QCOMPARE(picker.rows()[empty].id, qint64(-8));
        testenv::wait(picker.select(empty));
        QVERIFY(!MallCategoryEdit::hasCategory(record));
        QVERIFY(!picker.isChosen(picker.rows()[empty]));
        QCOMPARE(picker.saveProblem(), QStringLiteral("必须选择一个分类"));
    }

    // A picker closed while its rows or a row's children are on their way: the late answers
    // write nothing (the record outlives the picker, as the editor's does).
    void pickerClosedWhileLoading() {
        MallCategoryEntity record;
        auto picker = std::make_unique<MallCategoryEdit::CategoryPicker>(&record, slowRows);
        auto first = picker->load();
        picker.reset();
        testenv::wait(std::move(first));
        auto slow = std::make_unique<MallCategoryEdit::CategoryPicker>(&record, slowRows);
        testenv::wait(slow->load());
        auto expanding = slow->select(0);
        slow.reset();
        testenv::wait(std::move(expanding));
        QCOMPARE(record.categoryId, std::optional<qint64>(1)); // chosen at the tap, before the wait
    }
};

QTEST_GUILESS_MAIN(TstMallCategoryEdit)

#include "tst_mall_category_edit.moc"

} // namespace tst_mall_category_edit
