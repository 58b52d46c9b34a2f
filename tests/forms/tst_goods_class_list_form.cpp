// labels: gui integration
// The goods class list form over the stand-in: the grid shows the tree as the rows open and
// close (the arrow of a class with children), adds beside an open class, the cells' commands,
// the default class's rename offer and the pin's reload.
#include "widget_test_main.h"
#include "forms/base/goods_class/goods_class_list_form.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_goods_class_list_form {

using Json = nlohmann::ordered_json;

class TstGoodsClassListForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> sent(const QString &method, const QString &path) {
        QList<standin::Request> out;
        for (const standin::Request &r : server().requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    // The grid's rows as the user reads them: one ">" per level, then the name.
    static QStringList shown(GoodsClassListForm &form) {
        QStringList out;
        for (const LatticeRowPtr &r : form.controller()->rows())
            out << QString(r->value(QStringLiteral("space")).toString().size() / 6, QLatin1Char('>')) +
                       r->value(QStringLiteral("name")).toString();
        return out;
    }
    std::unique_ptr<GoodsClassListForm> openForm() {
        auto form = std::make_unique<GoodsClassListForm>(m_frame->app.get());
        form->setGeometry(0, 0, 1100, 600);
        form->show();
        (void)QTest::qWaitFor([&] { return shown(*form).size() == 3; }, 5000);
        return form;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
    }
    void cleanupTestCase() {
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
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        m_standin->signIn();
        rows("goods_class") = {
            Json::parse(R"({"id": 1, "name": "饮料", "par_id": 0})"), Json::parse(R"({"id": 11, "name": "果汁", "par_id": 1})"),
            Json::parse(R"({"id": 111, "name": "橙汁", "par_id": 11})"), Json::parse(R"({"id": 12, "name": "汽水", "par_id": 1})"),
            Json::parse(R"({"id": 2, "name": "零食", "par_id": 0})"), Json::parse(R"({"id": 3, "name": "日用", "par_id": 0})")};
        server().clearRequests();
    }
    void cleanup() { m_dialogs.reset(); }

    // The top level comes in one page of 1000, collapsed; the arrow of a class with children
    // opens it, collapsing drops children and grandchildren; the command columns are not printed.
    void opensAndCloses() {
        auto form = openForm();
        QCOMPARE(shown(*form), (QStringList{"饮料", "零食", "日用"}));
        const QList<standin::Request> loads = sent("GET", "base/goods_class/list");
        QCOMPARE(loads.size(), 1);
        QVERIFY(loads[0].query.contains(qMakePair(QStringLiteral("page_size"), QStringLiteral("1000"))));
        for (const LatticeColumnPtr &c : form->controller()->columns())
            if (c->field.startsWith(QLatin1String("column_")))
                QVERIFY2(!c->print, qPrintable(c->field));

        ExIconButton *arrow = nullptr;
        QTRY_VERIFY((arrow = form->grid()->findChild<ExIconButton *>(QStringLiteral("classToggle"))));
        QTest::mouseClick(arrow, Qt::LeftButton);
        QTRY_COMPARE(shown(*form), (QStringList{"饮料", ">果汁", ">汽水", "零食", "日用"}));
        testenv::wait(form->toggle(11));
        QCOMPARE(shown(*form), (QStringList{"饮料", ">果汁", ">>橙汁", ">汽水", "零食", "日用"}));
        // A double click on a class with children toggles it; on one without, it renames.
        form->rowDoubleClicked(1);
        QTRY_COMPARE(shown(*form), (QStringList{"饮料", "零食", "日用"}));
        m_dialogs->inputAnswers = {std::nullopt};
        form->rowDoubleClicked(2);
        QTRY_COMPARE(m_dialogs->inputs, QStringList{"请输入分类名称"});
        QCOMPARE(m_dialogs->inputRequests[0].initial, std::optional<QString>(QStringLiteral("零食")));
    }

    // "插入同级" beside an open class, two names in one dialog: each lands after its subtree,
    // so the second shows first; "插入下级" under a collapsed class opens it.
    void addsFromTheCells() {
        auto form = openForm();
        testenv::wait(form->toggle(1));
        m_dialogs->inputAnswers = {QStringLiteral("甲"), QStringLiteral("乙"), std::nullopt};
        form->cellTapped(QStringLiteral("column_add_brother"), 1);
        QTRY_COMPARE(shown(*form), (QStringList{"饮料", ">果汁", ">汽水", "乙", "甲", "零食", "日用"}));
        const QList<standin::Request> posts = sent("POST", "base/goods_class/list");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[0].json()["curr_id"], Json(1));
        QCOMPARE(posts[0].json()["par_id"], Json(0));

        m_dialogs->inputAnswers = {QStringLiteral("薯片"), std::nullopt};
        form->cellTapped(QStringLiteral("column_add_child"), 2);
        QTRY_COMPARE(shown(*form).mid(5), (QStringList{"零食", ">薯片", "日用"}));
        QVERIFY(sent("POST", "base/goods_class/list").last().json()["curr_id"].is_null());
    }

    // The default class: the rename offer opens the rename dialog, nothing is deleted. A pin
    // reloads the top level collapsed.
    void defaultClassAndPin() {
        auto form = openForm();
        Firm::config->defaultClassId = 2;
        m_dialogs->confirmAnswers = {true};
        m_dialogs->inputAnswers = {QStringLiteral("小吃")};
        testenv::wait(form->remove(2));
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QCOMPARE(m_dialogs->inputs, QStringList{"请输入分类名称"});
        QVERIFY(sent("DELETE", "base/goods_class/list").isEmpty());
        QCOMPARE(shown(*form), (QStringList{"饮料", "小吃", "日用"}));

        testenv::wait(form->toggle(1));
        QCOMPARE(shown(*form).size(), 5);
        form->cellTapped(QStringLiteral("column_top"), 3);
        QTRY_COMPARE(shown(*form), (QStringList{"日用", "饮料", "小吃"}));
        QCOMPARE(sent("POST", "base/goods_class/top").size(), 1);
    }

    // A double click on a class with children as a mouse sends it, on the arrow and on the
    // name, while the level loads slowly: the first press starts the load, the second lands
    // during it; the grid ends with the class open once or closed, never twice its children.
    void doubleClickDuringReload_data() {
        QTest::addColumn<bool>("onArrow");
        QTest::newRow("arrow") << true;
        QTest::newRow("name") << false;
    }
    void doubleClickDuringReload() {
        QFETCH(bool, onArrow);
        auto form = openForm();
        server().setAnswerDelay(150);
        LatticeGrid *grid = form->grid()->grid();
        LatticeColumnPtr nameColumn;
        for (const LatticeColumnPtr &c : form->controller()->columns())
            if (c->field == QLatin1String("name"))
                nameColumn = c;
        QVERIFY(nameColumn);
        const LatticeColumn &name = *nameColumn;
        for (int round = 0; round < 3; ++round) {
            ExIconButton *arrow = nullptr;
            QTRY_VERIFY((arrow = grid->findChild<ExIconButton *>(QStringLiteral("classToggle"))));
            QPointer<QWidget> target = grid;
            QPoint at = grid->cellRect(0, name)->center().toPoint();
            if (onArrow) {
                target = arrow;
                at = arrow->rect().center();
            }
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
            QTest::qWait(20); // a tap, not a double tap
            if (onArrow && (!target || !target->isVisible()))
                target = grid->findChild<ExIconButton *>(QStringLiteral("classToggle"));
            QVERIFY(target);
            QTest::mouseDClick(target, Qt::LeftButton, {}, at);
            if (target)
                QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            QTest::qWait(400); // the delayed answers of both taps have landed
            const QStringList now = shown(*form);
            QVERIFY2(now == (QStringList{"饮料", "零食", "日用"}) || now == (QStringList{"饮料", ">果汁", ">汽水", "零食", "日用"}),
                     qPrintable(now.join(QLatin1Char(','))));
            QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // past a double tap: a new one
        }
        server().setAnswerDelay(0);
    }

    // "新增" on an empty grid adds at the top level.
    void addOnEmptyGrid() {
        rows("goods_class").clear();
        auto form = std::make_unique<GoodsClassListForm>(m_frame->app.get());
        form->show();
        QTRY_COMPARE(sent("GET", "base/goods_class/list").size(), 1);
        m_dialogs->inputAnswers = {QStringLiteral("新类"), std::nullopt};
        testenv::wait(form->addAtEnd());
        QCOMPARE(shown(*form), QStringList{"新类"});
        QCOMPARE(sent("POST", "base/goods_class/list").first().json()["par_id"], Json(0));
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsClassListForm)

#include "tst_goods_class_list_form.moc"

} // namespace tst_goods_class_list_form
