// labels: gui integration
// The goods editor's sections and pickers on screen, against the stand-in: the opening stock
// opened and closed, following the unit and SKU sections' event; the colour section's names
// and buttons; the attribute picker's title line and its single-choice answer.
#include "widget_test_main.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/grid_editor_controller.h"
#include "model/stock/init_goods_stock_rules.h"
#include "pages/base/goods/goods_class_widget.h"
#include "pages/base/goods/goods_sku_widget.h"
#include "pages/base/goods/init_goods_stock_page.h"
#include "pages/base/goods/select_unit_widget.h"
#include "pages/base/goods/select_attr_sheet_page.h"
#include "model/goods/select_attr_sheet_state.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/widget_fixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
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
    std::unique_ptr<widgettest::Frame> m_frame; // the dialogs' host

private Q_SLOTS:
    void initTestCase() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        m_frame = std::make_unique<widgettest::Frame>();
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
        m_frame.reset();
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

        // Another goods window's change leaves this one alone.
        GoodsInfoModel other = sectionPagesGoods();
        InitGoodsStock::publishUpdate(other);
        QVERIFY(!c.changed);
        // Another section's change: the grid follows and the table will be sent.
        InitGoodsStock::publishUpdate(m);
        QVERIFY(c.changed);
        QCOMPARE(w.totalLabel()->text(), QStringLiteral("5"));
        Firm::warehouseList.clear();
    }

    // The total follows each keystroke from the edited rows alone and stays the whole grid's
    // count, also for a cell the grid writes back rounded as its editor leaves it (a stored
    // 1.2345 in a grid of 2 decimals).
    void openingStockTotalFollowsTheKeys() {
        Firm::warehouseList = {sectionPagesWhse(1), sectionPagesWhse(2)};
        GoodsInfoModel m = sectionPagesGoods();
        UnitDataSpecList box;
        box.id = 104;
        box.name = QStringLiteral("箱");
        box.unitRate = 3;
        box.select = true;
        m.selectUnit.specList << box;
        GoodsInfoDataIniStock stored;
        stored.whseId = 1;
        stored.specId = 104;
        stored.colorId = 0;
        stored.sizeId = 0;
        stored.qty = 1.2345;
        m.iniStockList << stored;
        GridEditorController c;
        c.buildStockData(m);
        InitGoodsStockWidget w(&m, &c);
        w.resize(600, 400);
        w.show();
        const auto whole = [&] { return roundToQty(InitGoodsStock::total(m, c)); };
        QCOMPARE(w.totalLabel()->text(), whole());
        qobject_cast<ExIconButton *>(w.toggleButton())->click();
        QTRY_VERIFY(w.grid() && w.grid()->isVisible());
        GridEditor *grid = w.grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(2, 1).center());
        QCOMPARE(c.editRowKey, QStringLiteral("104,0,0"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 2).center());
        QCOMPARE(c.value(QStringLiteral("104,0,0"), QStringLiteral("1")), 1.23);
        QTest::keyClicks(grid->cellEditor(), QStringLiteral("0.1"));
        QCOMPARE(InitGoodsStock::total(m, c), 3.79);
        QCOMPARE(w.totalLabel()->text(), whole());
        // Enter goes on to the next row's cell; what is typed there replaces its quantity.
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        QCOMPARE(c.editRowKey, QStringLiteral("104,0,0"));
        QTest::keyClick(grid->cellEditor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(grid->cellEditor(), QStringLiteral("2"));
        QCOMPARE(InitGoodsStock::total(m, c), 6.1);
        QCOMPARE(w.totalLabel()->text(), whole());
        QTest::keyClick(grid->cellEditor(), Qt::Key_Backspace);
        QCOMPARE(w.totalLabel()->text(), whole());
        Firm::warehouseList.clear();
    }

    // The single field takes what the grid takes, whatever the system's locale: digits and the
    // firm's decimal mark; a sign, an exponent or the locale's comma is refused when pasted.
    void singleFieldTakesTheFirmsNumbers_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("sign") << QStringLiteral("-5");
        QTest::newRow("exponent") << QStringLiteral("1e3");
        QTest::newRow("locale comma") << QStringLiteral("1,5");
    }
    void singleFieldTakesTheFirmsNumbers() {
        QFETCH(QString, pasted);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        firmFormat() = FirmFormat{};
        firmFormat().currencyStyle = 1; // "1,234.5"
        Currency::init();
        const auto plain = qScopeGuard([] {
            firmFormat() = FirmFormat{};
            Currency::reset();
        });
        Firm::warehouseList = {sectionPagesWhse(1)};
        GoodsInfoModel m = sectionPagesGoods();
        GridEditorController c;
        c.buildStockData(m);
        InitGoodsStockWidget w(&m, &c);
        w.show();
        QVERIFY(w.singleField());
        w.singleField()->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(w.singleField(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.singleField()->text(), QString());
        QVERIFY(m.iniStockList.isEmpty());
        QVERIFY(!c.changed);
        // The firm's own form is taken.
        QGuiApplication::clipboard()->setText(QStringLiteral("1.5"));
        QTest::keyClick(w.singleField(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m.iniStockList.size(), 1);
        QCOMPARE(m.iniStockList.first().qty, 1.5);
        Firm::warehouseList.clear();
    }

    // A comma-decimal firm reopens a stored opening stock whole and in its own notation: the
    // field limits the digits typed, not the characters shown, and is wide enough for them.
    void singleFieldKeepsAStoredStockWhole() {
        firmFormat() = FirmFormat{};
        firmFormat().currencyStyle = 3; // "1.234,5"
        Currency::init();
        const auto plain = qScopeGuard([] {
            firmFormat() = FirmFormat{};
            Currency::reset();
        });
        Firm::warehouseList = {sectionPagesWhse(1)};
        GoodsInfoModel m = sectionPagesGoods();
        GridEditorController c;
        c.buildStockData(m);
        InitGoodsStockWidget first(&m, &c);
        first.show();
        QTest::keyClicks(first.singleField(), QStringLiteral("123456789,5"));
        QCOMPARE(m.iniStockList.size(), 1);
        QCOMPARE(m.iniStockList.first().qty, 123456789.5);
        // Reopened: the ten digits and the mark, as typed.
        InitGoodsStockWidget w(&m, &c);
        w.resize(100, 40);
        w.show();
        QLineEdit *field = w.singleField();
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("123456789,5"));
        QTRY_VERIFY(field->isVisible());
        QVERIFY(field->width() >= field->fontMetrics().horizontalAdvance(QStringLiteral("9999999999,")));
        field->setFocus();
        field->end(false);
        QTest::keyClicks(field, QStringLiteral("7")); // an eleventh digit is refused
        QCOMPARE(field->text(), QStringLiteral("123456789,5"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QStringLiteral("25"));
        QCOMPARE(field->text(), QStringLiteral("123456789,2"));
        QCOMPARE(m.iniStockList.first().qty, 123456789.2);
        Firm::warehouseList.clear();
    }

    // "放弃" in the spec picker puts the choice back as it was opened: the model's specs and the
    // price grid's rows agree again, as the save sends them.
    void specPickerCancelPutsTheChoiceBack() {
        PriceLevelData retail;
        retail.id = 1;
        retail.name = QStringLiteral("零售价");
        retail.type = QStringLiteral("R");
        Firm::priceLevelList = {retail};
        GoodsInfoModel m;
        m.selectUnit.id = 4;
        m.selectUnit.name = QStringLiteral("支");
        m.selectUnit.unitType = 3;
        m.selectUnit.defaultSpecId = 105;
        for (const auto &[id, name, rate, chosen] : {std::tuple{105, "支", 1.0, true}, std::tuple{106, "盒", 10.0, true},
                                                    std::tuple{107, "箱", 200.0, false}}) {
            UnitDataSpecList s;
            s.id = id;
            s.name = QString::fromUtf8(name);
            s.unitRate = rate;
            s.select = chosen;
            m.selectUnit.specList << s;
        }
        GridEditorController c;
        c.buildPriceData(m);
        SelectUnitWidget w(&m, &c);
        w.show();
        const auto gridRows = [&c] {
            QStringList out;
            for (int i = 1; i < c.rows.size(); ++i)
                out << c.rows[i].key;
            return out;
        };
        const auto chosen = [&m] {
            QStringList out;
            for (const UnitDataSpecList &sp : m.selectUnit.specList)
                if (sp.select) // what "spec_data_list" sends
                    out << QString::number(sp.id.value_or(0));
            return out;
        };
        const QStringList before = gridRows();
        QCOMPARE(before, (QStringList{"105", "106"}));
        auto picking = w.addSpecs();
        QWidget *picker = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (picker = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("selectSpecPage"))));
        auto *chip = picker->findChild<QAbstractButton *>(QStringLiteral("specChip1"));
        QVERIFY(chip);
        chip->click();
        QTRY_VERIFY(!m.selectUnit.specList[1].select); // the picker works on the record itself
        QAbstractButton *cancel = nullptr;
        QTRY_VERIFY((cancel = DialogRoute::top()->findChild<QAbstractButton *>(QStringLiteral("cancelButton"))));
        cancel->click();
        testenv::wait(std::move(picking));
        QVERIFY(m.selectUnit.specList[1].select);
        QVERIFY(!m.selectUnit.specList[2].select);
        QCOMPARE(m.selectUnit.unitType, std::optional<qint64>(3));
        QCOMPARE(gridRows(), before);
        QCOMPARE(chosen(), before);
        // A spec added in the picker (stored on the service at once), then "放弃": it stays in
        // the unit's list, not chosen, and the grid still shows what is chosen.
        picking = w.addSpecs();
        QTRY_VERIFY(DialogRoute::top() && (picker = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("selectSpecPage"))));
        auto *add = picker->findChild<QAbstractButton *>(QStringLiteral("addSpecChip"));
        QVERIFY(add);
        add->click();
        QWidget *dialog = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (dialog = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("specInputDialog"))));
        auto *name = dialog->findChild<TextEditor *>(QStringLiteral("specName"));
        auto *rate = dialog->findChild<TextEditor *>(QStringLiteral("specRate"));
        QVERIFY(name && rate);
        name->lineEdit()->insert(QStringLiteral("包")); // typed: keyClicks takes ASCII only
        QTest::keyClicks(rate->lineEdit(), QStringLiteral("20"));
        auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("confirmButton"));
        QVERIFY(ok);
        ok->click();
        QTRY_COMPARE(m.selectUnit.specList.size(), qsizetype(4));
        QVERIFY(m.selectUnit.specList.last().select);
        const std::optional<qint64> added = m.selectUnit.specList.last().id;
        QVERIFY(added);
        cancel = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (cancel = DialogRoute::top()->findChild<QAbstractButton *>(QStringLiteral("cancelButton"))));
        cancel->click();
        testenv::wait(std::move(picking));
        QCOMPARE(m.selectUnit.specList.size(), qsizetype(4));
        QCOMPARE(m.selectUnit.specList.last().id, added);
        QVERIFY(!m.selectUnit.specList.last().select);
        QCOMPARE(chosen(), before);
        QCOMPARE(gridRows(), chosen());
        Firm::priceLevelList.clear();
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
