// labels: gui integration
// The goods editor's sections and pickers on screen, against the stand-in: the opening stock
// opened and closed, following the unit and SKU sections' event; the colour section's names
// and buttons; the attribute picker's title line and its single-choice answer.
#include "widget_test_main.h"
#include "model/firm.h"
#include "model/goods_info_model.h"
#include "model/grid_editor_controller.h"
#include "model/init_goods_stock_rules.h"
#include "pages/base/goods/goods_class_widget.h"
#include "pages/base/goods/goods_sku_widget.h"
#include "pages/base/goods/init_goods_stock_page.h"
#include "pages/base/goods/select_attr_sheet_page.h"
#include "model/select_attr_sheet_state.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/grid/grid_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_goods_editor_section_pages {

namespace {
WhseData sectionPagesWhse(qint64 id) {
    WhseData w;
    w.id = id;
    w.name = QStringLiteral("仓%1").arg(id);
    return w;
}

GoodsInfoModel sectionPagesGoods() {
    GoodsInfoModel m;
    UnitDataSpecList s;
    s.id = 103;
    s.name = QStringLiteral("500ml");
    s.select = true;
    m.selectUnit.id = 3;
    m.selectUnit.name = QStringLiteral("瓶");
    m.selectUnit.unitType = 2;
    m.selectUnit.specList = {s};
    return m;
}

// The caption of a section button.
QString sectionPagesCaption(QWidget *root, const QString &name) {
    auto *b = root->findChild<ExIconButton *>(name);
    return b && b->params().text ? *b->params().text : QStringLiteral("<none>");
}
} // namespace

class TstGoodsEditorSectionPages : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;

private Q_SLOTS:
    void initTestCase() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(m_standin->server());
        QVERIFY(m_standin->server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_catalogue.json")));
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        Firm::signIn(record);
        FirmDataConfig config;
        config.decimalQty = 2;
        config.colorTypeName = QStringLiteral("颜色");
        Firm::config = config;
        m_standin->signIn();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
    }

    void openingStockOpensAndFollows() {
        Firm::warehouseList = {sectionPagesWhse(1)};
        GoodsInfoModel m = sectionPagesGoods();
        GridEditorController c;
        c.buildStockData(m);
        InitGoodsStockWidget w(&m, &c);
        w.show();
        // One place for stock: the single field, labelled with the unit.
        QVERIFY(w.singleField());
        QTest::keyClicks(w.singleField(), QStringLiteral("5"));
        QCOMPARE(m.iniStockList.size(), 1);
        QCOMPARE(m.iniStockList.first().qty, 5.0);
        QVERIFY(c.changed);

        // A second warehouse: the total line; opening and closing the grid sends nothing.
        Firm::warehouseList << sectionPagesWhse(2);
        c.changed = false;
        w.rebuild();
        QVERIFY(!w.singleField());
        QCOMPARE(w.totalLabel()->text(), QStringLiteral("5"));
        QVERIFY(!w.grid());
        auto *toggle = qobject_cast<ExIconButton *>(w.toggleButton());
        QVERIFY(toggle);
        QCOMPARE(toggle->params().icon, std::optional<int>(0xE782));
        toggle->click();
        QTRY_VERIFY(w.grid());
        QCOMPARE(qobject_cast<ExIconButton *>(w.toggleButton())->params().icon, std::optional<int>(0xE781));
        qobject_cast<ExIconButton *>(w.toggleButton())->click();
        QTRY_VERIFY(!w.grid());
        QVERIFY(!c.changed);

        // Another section's change: the grid follows and the table will be sent.
        StateNotify::inst().publish(QString::fromLatin1(InitGoodsStock::updateEvent));
        QVERIFY(c.changed);
        QCOMPARE(w.totalLabel()->text(), QStringLiteral("5"));
        Firm::warehouseList.clear();
    }

    void colourSectionShowsChoice() {
        GoodsInfoModel m = sectionPagesGoods();
        m.skuTypeList = {SkuType{SkuType::color, QStringLiteral("颜色")}};
        SkuGroupDataSkuList red, black;
        red.id = 1;
        red.name = QStringLiteral("红色");
        black.id = 2;
        black.name = QStringLiteral("黑色");
        m.setGoodsSku(SkuType::color, {red, black});
        GoodsSkuWidget w(SkuType::color, &m);
        w.show();
        QCOMPARE(sectionPagesCaption(&w, QStringLiteral("skuTypeName")), QStringLiteral("颜色"));
        QCOMPARE(sectionPagesCaption(&w, QStringLiteral("skuNames")), QStringLiteral("红色,黑色"));
        QCOMPARE(w.findChild<ExIconButton *>(QStringLiteral("skuDirectInput"))->toolTip(),
                 QStringLiteral("直接输入，有则选择，无则新增"));
        QCOMPARE(w.findChild<ExIconButton *>(QStringLiteral("skuPicker"))->toolTip(), QStringLiteral("选择已有的SKU"));
    }

    void classRowHint() {
        GoodsInfoModel m = sectionPagesGoods();
        GoodsClassWidget w(&m);
        QVERIFY(w.row()->showsHint());
    }

    void attrPickerSingleChoice() {
        AttrTypeData type;
        type.id = 1;
        type.name = QStringLiteral("季节");
        SelectAttrSheetPage page(type, {});
        page.show();
        QTRY_COMPARE(page.state().attrList.size(), 4);
        QTRY_COMPARE(page.findChildren<ExIconButton *>(QStringLiteral("attrCell")).size(), 4);
        QVERIFY(!page.findChild<ExIconButton *>(QStringLiteral("invertAll")));
        auto *line = page.findChild<QLabel *>(QStringLiteral("attrTitleLine"));
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("季节（长按修改）"));
        // A single-choice tap answers at once with that detail.
        const auto one = page.state().tap(1);
        QVERIFY(one && one->size() == 1);
        QCOMPARE(one->first().name, std::optional<QString>(QStringLiteral("夏季")));
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsEditorSectionPages)

#include "tst_goods_editor_section_pages.moc"

} // namespace tst_goods_editor_section_pages
