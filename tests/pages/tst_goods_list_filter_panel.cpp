// labels: gui integration
// The goods filter panel as the user sees it: the apply buttons wait for the attribute groups,
// a query writes the typed bounds and choices into the record, the close button changes
// nothing, "重置" forgets the stored filter.
#include "widget_test_main.h"
#include "model/config/firm.h"
#include "pages/base/goods/goods_list_filter.h"
#include "scripted_dialogs.h"
#include "util/language.h"
#include "standin_base_data_routes.h"
#include "standin_fixture.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_goods_list_filter_panel {

using Json = nlohmann::ordered_json;

namespace {
const QString kKey = QString::fromLatin1(GoodsListDrawerData::kGoodsListKey);
}

class TstGoodsListFilterPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;

    GoodsListFilter *open(std::shared_ptr<GoodsListDrawerData> record, std::optional<QCoro::Task<bool>> &task) {
        task.emplace(showGoodsListFilter(std::move(record), kKey));
        GoodsListFilter *panel = nullptr;
        if (!QTest::qWaitFor([&] {
            panel = DialogRoute::top() ? DialogRoute::top()->findChild<GoodsListFilter *>() : nullptr;
            return panel != nullptr;
        }, 10000))
            qWarning("the filter did not open");
        return panel;
    }
    static void type(QLineEdit *line, const QString &text) {
        line->setFocus();
        QTest::keyClicks(line, text);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBaseDataRoutes(m_standin->server());
        auto &store = m_standin->server().store();
        store.collection("attr_type").rows = {Json{{"id", 5}, {"name", "品牌"}, {"multi", false}}};
        store.collection("attr").rows = {Json{{"id", 3}, {"name", "甲"}, {"type_id", 5}, {"sort_id", 1}}};
    }
    void cleanupTestCase() {
        m_standin.reset();
        m_frame.reset();
        Firm::reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        PriceLevelData retail;
        retail.id = 1;
        retail.name = QStringLiteral("零售价");
        Firm::priceLevelList = {retail};
        m_standin->signIn();
    }

    void queryWritesWhatWasChosen() {
        auto record = std::make_shared<GoodsListDrawerData>();
        std::optional<QCoro::Task<bool>> task;
        GoodsListFilter *panel = open(record, task);
        QVERIFY(panel);
        QTRY_VERIFY(panel->queryButton()->isEnabled());
        QCOMPARE(panel->ranges().size(), 2); // one level, then the stock
        const auto editors = panel->findChildren<ScopeEditor *>();
        QCOMPARE(editors.size(), 2);
        type(editors[0]->minEditor()->lineEdit(), QStringLiteral("5"));
        type(editors[1]->maxEditor()->lineEdit(), QStringLiteral("30"));
        ExButton *stopped = nullptr;
        for (ExButton *b : panel->findChild<QWidget *>(QStringLiteral("statusChoices"))->findChildren<ExButton *>())
            if (b->params().text == QStringLiteral("停用"))
                stopped = b;
        QVERIFY(stopped);
        QTest::mouseClick(stopped, Qt::LeftButton);
        QTRY_COMPARE(panel->state()->values.status, 0);
        QTest::mouseClick(panel->queryButton(), Qt::LeftButton);
        QVERIFY(testenv::wait(std::move(*task)));
        QCOMPARE(QString::fromStdString(record->toJson()["price_map"].dump()), QStringLiteral(R"({"1":{"min":"5","max":""}})"));
        QCOMPARE(record->maxStock, QStringLiteral("30"));
        QCOMPARE(record->status, 0);
        QVERIFY(!SpUtil::getObject(kKey));
    }

    void closeChangesNothing() {
        auto record = std::make_shared<GoodsListDrawerData>();
        record->minStock = QStringLiteral("2");
        std::optional<QCoro::Task<bool>> task;
        GoodsListFilter *panel = open(record, task);
        QVERIFY(panel);
        QTRY_VERIFY(panel->queryButton()->isEnabled());
        type(panel->findChildren<ScopeEditor *>().value(1)->minEditor()->lineEdit(), QStringLiteral("9"));
        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
        QVERIFY(!testenv::wait(std::move(*task)));
        QCOMPARE(record->minStock, QStringLiteral("2"));
    }

    void resetForgetsTheStoredFilter() {
        auto record = std::make_shared<GoodsListDrawerData>();
        record->status = 1;
        SpUtil::putObject(kKey, record->toJson());
        std::optional<QCoro::Task<bool>> task;
        GoodsListFilter *panel = open(record, task);
        QVERIFY(panel);
        QTRY_VERIFY(panel->resetButton()->isEnabled());
        QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
        QVERIFY(testenv::wait(std::move(*task)));
        QCOMPARE(record->status, 2);
        QVERIFY(!SpUtil::getObject(kKey));
    }

    // An attribute type's name is the service's text: its section title shows it as it is,
    // one line high.
    void attrTypeNameIsPlainText_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << QStringLiteral("<b>粗</b>");
        QTest::newRow("font") << QStringLiteral("<font size=40>大</font>");
        QTest::newRow("image") << QStringLiteral("<img src=x>");
    }
    void attrTypeNameIsPlainText() {
        QFETCH(QString, name);
        auto &types = m_standin->server().store().collection("attr_type").rows;
        const QList<Json> kept = types;
        const auto restore = qScopeGuard([&types, kept] { types = kept; });
        types[0]["name"] = name.toStdString();
        std::optional<QCoro::Task<bool>> task;
        GoodsListFilter *panel = open(std::make_shared<GoodsListDrawerData>(), task);
        QVERIFY(panel);
        QTRY_VERIFY(panel->queryButton()->isEnabled());
        QLabel *shown = nullptr;
        QLabel *ordinary = nullptr;
        QTRY_VERIFY([&] {
            for (QLabel *l : panel->findChildren<QLabel *>(QStringLiteral("sectionTitle"))) {
                if (l->text() == name)
                    shown = l;
                if (l->text() == tt(QStringLiteral("状态")))
                    ordinary = l;
            }
            return shown && ordinary;
        }());
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(shown->sizeHint().height(), ordinary->sizeHint().height());
        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
        QVERIFY(!testenv::wait(std::move(*task)));
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsListFilterPanel)

#include "tst_goods_list_filter_panel.moc"

} // namespace tst_goods_list_filter_panel
