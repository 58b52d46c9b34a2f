// labels: gui integration
// The column sets of the goods-bill grids: which columns a bill type, the user's rights and
// the type's settings give, the per-row editing rules, what cells draw, and that the buttons
// inside cells reach the handlers of the form that built them.
#include "forms/bill/common/goods_bill_columns.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "standin_bill_goods_routes.h"
#include "standin_fixture.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "widget_test_main.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace tst_goods_bill_columns {

const LatticeColumn *findColumn(const std::vector<LatticeColumnPtr> &cols, const QString &key)
{
    for (const LatticeColumnPtr &c : cols)
        if (c->field == key)
            return c.get();
    return nullptr;
}

// "key:flag" for every flag a column carries.
QStringList columnFlags(const LatticeColumn &c)
{
    QStringList out;
    const auto add = [&](bool on, const char *name) {
        if (on)
            out << c.field + u':' + QLatin1String(name);
    };
    add(c.hide, "hide");
    add(c.fixedConfig, "fixed");
    add(c.showTotal, "sum");
    add(c.skipCalc, "skip");
    add(c.hideCost, "cost");
    add(c.sys, "sys");
    add(c.readOnly, "ro");
    add(!c.print, "noprint");
    return out;
}

struct Settings {
    bool viewCost = true;
    bool modifySale = true;
    bool multiStock = false;
    bool dualUnit = false;
    bool showRateSpec = false;
};

void applySettings(qint64 type, const Settings &s)
{
    FirmData record;
    record.firmId = 1001;
    record.userId = 7;
    record.viewCostPrice = s.viewCost;
    record.modifySalePrice = s.modifySale;
    Firm::signIn(record);
    FirmDataConfig config;
    config.colorTypeName = QStringLiteral("颜色");
    config.sizeTypeName = QStringLiteral("尺码");
    config.dualUnit = s.dualUnit;
    Firm::config = config;
    BillConfigData bc;
    bc.typeId = BillType{type};
    bc.multiStock = s.multiStock;
    bc.showRateSpec = s.showRateSpec;
    Firm::billConfigList.insert(type, bc);
    AttrTypeData attr;
    attr.id = 5;
    attr.name = QStringLiteral("材质");
    Firm::attrTypeList = {attr};
    PriceLevelData retail;
    retail.type = QStringLiteral("R");
    retail.name = QStringLiteral("会员价");
    Firm::priceLevelList = {retail};
    firmFormat() = FirmFormat{};
    firmFormat().zeroPadding = true; // fixed decimals, so the texts below are exact
    firmFormat().decimalQty = 1;
    firmFormat().decimalPrice = 2;
    firmFormat().decimalTotal = 2;
    firmFormat().decimalDiscount = 2;
}

LatticeRowPtr makeRow(const QVariantMap &values)
{
    auto row = std::make_shared<LatticeRow>();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row->setCell(it.key(), it.value());
    return row;
}

// The widget a column draws for one cell of the row (the cell is created when missing).
std::unique_ptr<QWidget> render(const LatticeColumn &c, LatticeRow &row)
{
    LatticeCell *cell = row.cell(c.field);
    if (!cell)
        cell = &row.setCell(c.field, QString());
    LatticeRenderContext ctx{const_cast<LatticeColumn *>(&c), 0, &row, cell};
    return std::unique_ptr<QWidget>(c.renderer ? c.renderer(ctx) : nullptr);
}

QLabel *textOf(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w); l && l->objectName() == QStringLiteral("gbcText"))
        return l;
    return w ? w->findChild<QLabel *>(QStringLiteral("gbcText")) : nullptr;
}

class TstGoodsBillColumns : public QObject {
    Q_OBJECT

    QList<BaseFieldConfigData> m_savedFields;
    std::unique_ptr<testenv::StandinFixture> m_standin;

private slots:
    void initTestCase()
    {
        m_savedFields = BaseField::goodsFieldList();
        // Code before name, the photo switched off: two goods columns in that order.
        BaseFieldConfigData code, photo, name;
        code.fieldKey = QStringLiteral("货号");
        photo.fieldKey = QStringLiteral("主图");
        photo.state = 0;
        name.fieldKey = QStringLiteral("品名");
        BaseField::goodsFieldList() = {code, photo, name};
    }
    void cleanupTestCase()
    {
        m_standin.reset();
        BaseField::goodsFieldList() = m_savedFields;
        Firm::reset();
        firmFormat() = FirmFormat{};
        TimeUtils::clock = nullptr;
    }
    void cleanup()
    {
        Firm::reset();
        TimeUtils::clock = nullptr;
    }

    // The whole order of one bill type, with warehouses, custom and attribute columns.
    void keyOrder()
    {
        applySettings(7, {.multiStock = true});
        QStringList keys;
        for (const LatticeColumnPtr &c : getGoodsBillColumns(BillType::Transfer, std::nullopt))
            keys << c->field;
        QCOMPARE(keys, (QStringList{"code", "name", "spec_name", "unit_name", "sku_unit_rate", "color_name", "size_name",
                                    "batch_code", "prod_date", "exp_date", "whse_name", "whse_ex_name", "stock_qty",
                                    "sku_sn_list", "sku_qty", "sku_arrive_qty", "sku_end_qty", "sku_lack_qty",
                                    "sku_diff_qty", "sku_dual_qty", "dual_name", "sku_price", "sku_cart_price",
                                    "sku_total", "sku_discount", "sku_round", "sku_cart_total", "sku_cost_price",
                                    "sku_profit", "comment", "goods_comment", "goods_description", "batch_id",
                                    "order_qty", "custom1", "custom2", "custom3", "attr_5"}));
        const auto cols = getGoodsBillColumns(BillType::Transfer, std::nullopt);
        QCOMPARE(findColumn(cols, "color_name")->title, QStringLiteral("颜色"));
        QCOMPARE(findColumn(cols, "attr_5")->title, QStringLiteral("材质"));
        QVERIFY(!findColumn(cols, "attr_5")->enableSorting);
        QVERIFY(findColumn(cols, "batch_id")->sys);

        QStringList expandKeys;
        applySettings(11, {.multiStock = true});
        for (const LatticeColumnPtr &c : getGoodsBillExpandColumns(BillType::Production))
            expandKeys << c->field;
        QCOMPARE(expandKeys, (QStringList{"code", "name", "spec_name", "unit_name", "color_name", "size_name",
                                          "batch_code", "prod_date", "exp_date", "whse_ex_name", "stock_qty",
                                          "sku_sn_list", "sku_qty", "sku_dual_qty", "dual_name", "sku_price",
                                          "sku_total", "comment", "batch_id", "whse_id"}));
        QCOMPARE(findColumn(getGoodsBillExpandColumns(BillType::Production), "whse_ex_name")->title, QStringLiteral("成品入"));
    }

    void matrix_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("viewCost");
        QTest::addColumn<bool>("modifySale");
        QTest::addColumn<bool>("onBill");
        QTest::addColumn<bool>("multiStock");
        QTest::addColumn<bool>("dualUnit");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("titles"); // "key=title"
        QTest::addColumn<QStringList>("flags");  // "key:flag", "!key:flag", "-key" (absent)

        QTest::newRow("purchase")
            << qint64(1) << true << true << false << false << false
            << QStringList{"code", "name", "spec_name", "sku_qty", "sku_cart_price", "sku_round", "sku_cart_total", "comment"}
            << QStringList{"sku_qty=数量", "sku_cart_price=进价"}
            << QStringList{"-whse_name", "sku_cart_total:sum", "sku_cart_total:fixed", "sku_total:skip",
                           "!sku_cart_price:cost", "!sku_cart_price:ro", "sku_dual_qty:noprint"};
        QTest::newRow("purchase without cost right")
            << qint64(1) << false << true << false << false << false
            << QStringList{"code", "name", "spec_name", "sku_qty", "sku_cart_price", "sku_round", "sku_cart_total", "comment"}
            << QStringList{}
            << QStringList{"sku_cart_price:cost", "sku_cart_price:ro", "sku_total:cost", "sku_total:ro",
                           "!sku_total:sum", "!sku_cart_total:sum", "sku_cart_total:cost", "sku_cost_price:cost",
                           "sku_profit:cost", "sku_price:cost"};
        QTest::newRow("new purchase order")
            << qint64(3) << true << true << false << false << false
            << QStringList{"code", "name", "spec_name", "sku_qty", "sku_cart_price", "sku_round", "sku_cart_total", "comment"}
            << QStringList{"sku_qty=订货数"} << QStringList{};
        QTest::newRow("purchase order on a bill")
            << qint64(3) << true << true << true << false << false
            << QStringList{"code", "name", "spec_name", "sku_qty", "sku_arrive_qty", "sku_end_qty", "sku_lack_qty",
                           "sku_cart_price", "sku_round", "sku_cart_total", "comment"}
            << QStringList{"sku_arrive_qty=到货数", "sku_end_qty=强制完成数", "sku_lack_qty=未到货数"}
            << QStringList{"sku_arrive_qty:sum", "sku_lack_qty:ro"};
        QTest::newRow("sale without price right")
            << qint64(4) << true << false << false << false << false
            << QStringList{"code", "name", "spec_name", "sku_qty", "sku_cart_price", "sku_discount", "sku_cart_total", "comment"}
            << QStringList{"sku_cart_price=售价", "sku_discount=折扣率"}
            << QStringList{"sku_cart_price:ro", "sku_total:ro", "sku_discount:ro", "sku_round:ro", "sku_round:hide",
                           "sku_cart_total:ro", "!sku_cart_price:cost"};
        QTest::newRow("sales order on a bill without cost right")
            << qint64(6) << false << true << true << false << false
            << QStringList{"code", "name", "spec_name", "sku_qty", "sku_arrive_qty", "sku_end_qty", "sku_lack_qty",
                           "sku_cart_price", "sku_discount", "sku_round", "sku_cart_total", "comment"}
            << QStringList{"sku_arrive_qty=发货数", "sku_lack_qty=未发货数"}
            << QStringList{"!sku_cart_price:cost", "!sku_cart_price:ro", "sku_cart_total:sum", "sku_cost_price:cost",
                           "sku_profit:cost", "!sku_price:cost"};
        QTest::newRow("transfer with warehouses")
            << qint64(7) << true << true << false << true << false
            << QStringList{"code", "name", "spec_name", "whse_name", "whse_ex_name", "sku_qty", "sku_cart_price",
                           "sku_total", "comment"}
            << QStringList{"whse_name=调出仓", "whse_ex_name=调入仓", "sku_cart_price=单价"}
            << QStringList{"whse_name:skip", "whse_ex_name:skip", "sku_round:hide"};
        QTest::newRow("stocktake with second unit")
            << qint64(10) << true << true << false << false << true
            << QStringList{"code", "name", "spec_name", "stock_qty", "sku_qty", "sku_diff_qty", "sku_dual_qty",
                           "dual_name", "sku_cart_price", "sku_total", "comment"}
            << QStringList{"sku_qty=实盘数", "sku_diff_qty=盈亏数"}
            << QStringList{"sku_diff_qty:fixed", "sku_diff_qty:sum", "!sku_dual_qty:noprint", "stock_qty:ro"};
        QTest::newRow("production with warehouses")
            << qint64(11) << true << true << false << true << false
            << QStringList{"code", "name", "spec_name", "whse_name", "sku_qty", "sku_cart_price", "sku_total", "comment"}
            << QStringList{"whse_name=原料出"} << QStringList{"-whse_ex_name"};
        QTest::newRow("cost adjustment with second unit")
            << qint64(12) << true << true << false << false << true
            << QStringList{"code", "name", "spec_name", "sku_price", "sku_cart_price", "comment"}
            << QStringList{"sku_price=原价", "sku_cart_price=新价"} << QStringList{"sku_qty:hide", "sku_dual_qty:hide"};
        QTest::newRow("opening stock without cost right")
            << qint64(19) << false << true << false << false << false
            << QStringList{"code", "name", "spec_name", "sku_qty", "sku_cart_price", "sku_total", "custom1", "custom2",
                           "custom3"}
            << QStringList{"sku_cart_price=进货价", "custom1=会员价", "custom2=批发价", "custom3=条码"}
            << QStringList{"sku_cart_price:cost", "sku_total:cost", "!sku_total:sum", "comment:hide"};
    }
    void matrix()
    {
        QFETCH(qint64, type);
        QFETCH(bool, viewCost);
        QFETCH(bool, modifySale);
        QFETCH(bool, onBill);
        QFETCH(bool, multiStock);
        QFETCH(bool, dualUnit);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, flags);
        applySettings(type, {.viewCost = viewCost, .modifySale = modifySale, .multiStock = multiStock, .dualUnit = dualUnit});
        const auto cols = getGoodsBillColumns(BillType{type}, onBill ? std::optional<qint64>(42) : std::nullopt);
        QStringList visible, all;
        for (const LatticeColumnPtr &c : cols) {
            if (!c->hide)
                visible << c->field;
            all << columnFlags(*c);
        }
        QCOMPARE(visible, shown);
        for (const QString &t : std::as_const(titles)) {
            const QString key = t.section(u'=', 0, 0);
            const LatticeColumn *c = findColumn(cols, key);
            QVERIFY2(c, qPrintable(key));
            QCOMPARE(c->title, t.section(u'=', 1));
        }
        for (const QString &f : std::as_const(flags)) {
            if (f.startsWith(u'-'))
                QVERIFY2(!findColumn(cols, f.mid(1)), qPrintable(f));
            else if (f.startsWith(u'!'))
                QVERIFY2(!all.contains(f.mid(1)), qPrintable(f));
            else
                QVERIFY2(all.contains(f), qPrintable(f));
        }
    }

    void tooltips()
    {
        applySettings(19, {});
        auto cols = getGoodsBillColumns(BillType::OtherStockIn, std::nullopt);
        QCOMPARE(findColumn(cols, "sku_qty")->toolTip,
                 QStringLiteral("输入数量后，按住Shift点击本列其它行，可复制填充多行，可输入负数。"));
        QCOMPARE(findColumn(cols, "color_name")->toolTip, QStringLiteral("双击可选择其它颜色"));
        QCOMPARE(findColumn(cols, "sku_sn_list")->hintText, QStringLiteral("多个用英文逗号分隔"));
        const auto *qty = findColumn(cols, "sku_qty")->type->asDouble();
        QVERIFY(qty && qty->negative && qty->showSign);
        applySettings(4, {});
        cols = getGoodsBillColumns(BillType::Sale, std::nullopt);
        QCOMPARE(findColumn(cols, "sku_qty")->toolTip, QStringLiteral("输入数量后，按住Shift点击本列其它行，可复制填充多行"));
        QVERIFY(!findColumn(cols, "sku_qty")->type->asDouble()->negative);
        QVERIFY(findColumn(getGoodsBillExpandColumns(BillType::Production), "sku_qty")->toolTip.isEmpty());
    }

    // R1 to R7 over the kinds of row.
    void editRules_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("readOnly");
        const QVariantMap entry{{"id", 0}, {"auto_id", 0}};
        const QVariantMap fresh{{"id", 0}, {"auto_id", 0}, {"new_goods", true}};
        const QVariantMap plain{{"id", 5}, {"auto_id", 3}, {"type", 0}};
        const QVariantMap batch{{"id", 5}, {"auto_id", 3}, {"batch_state", true}, {"exp_state", true}};
        const QVariantMap back{{"id", 5}, {"auto_id", 3}, {"batch_state", true}, {"sku_cart_state", 2}};
        const QVariantMap backPlain{{"id", 5}, {"auto_id", 3}, {"sku_cart_state", 2}};
        const QVariantMap sn{{"id", 5}, {"auto_id", 3}, {"sn_state", true}};
        const QVariantMap service{{"id", 5}, {"auto_id", 3}, {"type", 1}};
        QTest::newRow("R1 new goods spec") << 1 << qint64(4) << fresh << "spec_name" << false;
        QTest::newRow("R1 line spec") << 1 << qint64(4) << plain << "spec_name" << true;
        QTest::newRow("R1 new goods second unit") << 1 << qint64(4) << fresh << "dual_name" << false;
        QTest::newRow("R2 new goods on a purchase") << 1 << qint64(1) << fresh << "batch_code" << false;
        QTest::newRow("R2 plain goods") << 1 << qint64(1) << plain << "batch_code" << true;
        QTest::newRow("R2 batch into stock") << 1 << qint64(1) << batch << "batch_code" << false;
        QTest::newRow("R2 batch out of stock") << 1 << qint64(4) << batch << "prod_date" << true;
        QTest::newRow("R2 return on a sale") << 1 << qint64(4) << back << "batch_code" << false;
        QTest::newRow("R2 return without batches") << 1 << qint64(4) << backPlain << "batch_code" << true;
        QTest::newRow("R2 raw material") << 1 << qint64(11) << batch << "batch_code" << true;
        QTest::newRow("R2 finished goods") << 2 << qint64(11) << batch << "prod_date" << false;
        QTest::newRow("R3 sn goods") << 1 << qint64(4) << sn << "sku_sn_list" << false;
        QTest::newRow("R3 plain goods") << 1 << qint64(4) << plain << "sku_sn_list" << true;
        QTest::newRow("R3 new goods") << 1 << qint64(4) << fresh << "sku_sn_list" << false;
        QTest::newRow("R4 sn goods on a sale") << 1 << qint64(4) << sn << "sku_qty" << true;
        QTest::newRow("R4 sn goods on an order") << 1 << qint64(6) << sn << "sku_qty" << false;
        QTest::newRow("R4 finished sn goods") << 2 << qint64(11) << sn << "sku_qty" << true;
        QTest::newRow("R6 entry row") << 1 << qint64(7) << entry << "whse_name" << true;
        QTest::newRow("R6 service") << 1 << qint64(7) << service << "whse_name" << true;
        QTest::newRow("R6 line") << 1 << qint64(7) << plain << "whse_name" << false;
        QTest::newRow("R7 entry row") << 1 << qint64(7) << entry << "whse_ex_name" << true;
        QTest::newRow("R7 service") << 1 << qint64(7) << service << "whse_ex_name" << false;
        QTest::newRow("R7 finished entry row") << 2 << qint64(11) << entry << "whse_ex_name" << true;
    }
    void editRules()
    {
        QFETCH(int, grid);
        QFETCH(qint64, type);
        QFETCH(QVariantMap, row);
        QFETCH(QString, key);
        QFETCH(bool, readOnly);
        applySettings(type, {.multiStock = true});
        const auto cols = grid == 1 ? getGoodsBillColumns(BillType{type}, std::nullopt) : getGoodsBillExpandColumns(BillType{type});
        const LatticeColumn *c = findColumn(cols, key);
        QVERIFY2(c, qPrintable(key));
        LatticeRowPtr r = makeRow(row);
        const LatticeCell &cell = r->setCell(key, QString());
        QCOMPARE(c->isCellReadOnly(r.get(), &cell), readOnly);
    }

    void expiryColours_data()
    {
        QTest::addColumn<int>("offset"); // days from today
        QTest::addColumn<bool>("date");
        QTest::addColumn<QColor>("color");
        QTest::newRow("yesterday") << -1 << true << QColor::fromRgba(0xFFBE73CC);
        QTest::newRow("today") << 0 << true << QColor::fromRgba(0xFFEEA300);
        QTest::newRow("tomorrow") << 1 << true << QColor();
        QTest::newRow("not a date") << 0 << false << QColor();
    }
    void expiryColours()
    {
        QFETCH(int, offset);
        QFETCH(bool, date);
        QFETCH(QColor, color);
        applySettings(1, {});
        const QDateTime now(QDate(2026, 3, 10), QTime(15, 30));
        TimeUtils::clock = [now] { return now; };
        const auto cols = getGoodsBillColumns(BillType::Purchase, std::nullopt);
        const QString text = date ? now.date().addDays(offset).toString(Qt::ISODate) : QStringLiteral("下月");
        LatticeRowPtr row = makeRow({{"id", 5}, {"exp_date", text}});
        auto w = render(*findColumn(cols, "exp_date"), *row);
        QLabel *l = textOf(w.get());
        QVERIFY(l);
        QCOMPARE(l->text(), text);
        QCOMPARE(l->property("gbcColor").value<QColor>(), color);
    }

    // What number cells draw: masks first, then gifts, the entry row, a zero price.
    void cellTexts_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("viewCost");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor none;
        QTest::newRow("masked gift") << qint64(1) << false << "sku_cart_price"
                                     << QVariantMap{{"id", 5}, {"sku_cart_state", 1}, {"sku_cart_price", 3}} << "***" << none;
        QTest::newRow("gift") << qint64(1) << true << "sku_cart_price"
                              << QVariantMap{{"id", 5}, {"sku_cart_state", 1}, {"sku_cart_price", 3}} << "赠送"
                              << QColor::fromRgba(0xFF59B21E);
        QTest::newRow("gift on a sale without cost right") << qint64(4) << false << "sku_cart_price"
                              << QVariantMap{{"id", 5}, {"sku_cart_state", 1}} << "赠送" << QColor::fromRgba(0xFF59B21E);
        QTest::newRow("entry row") << qint64(4) << true << "sku_cart_price" << QVariantMap{{"id", 0}} << "" << none;
        QTest::newRow("zero price") << qint64(4) << true << "sku_cart_price" << QVariantMap{{"id", 5}, {"sku_cart_price", 0}}
                                    << "0.00" << QColor::fromRgba(0xFFEEA300);
        QTest::newRow("price") << qint64(4) << true << "sku_cart_price" << QVariantMap{{"id", 5}, {"sku_cart_price", 2.5}}
                               << "2.50" << none;
        QTest::newRow("return amount") << qint64(4) << true << "sku_cart_total"
                                       << QVariantMap{{"id", 5}, {"sku_cart_state", 2}, {"sku_cart_total", -7}} << "-7.00"
                                       << QColor::fromRgba(0xFFF13D92);
        QTest::newRow("stock price masked") << qint64(7) << false << "sku_price" << QVariantMap{{"id", 5}, {"sku_price", 4}}
                                            << "***" << none;
        QTest::newRow("discount of one") << qint64(4) << true << "sku_discount" << QVariantMap{{"id", 5}, {"sku_discount", 1}}
                                         << "" << none;
        QTest::newRow("loss") << qint64(10) << true << "sku_diff_qty" << QVariantMap{{"id", 5}, {"sku_diff_qty", -2}} << "-2.0"
                              << QColor::fromRgba(0xFF59B21E);
        QTest::newRow("surplus") << qint64(10) << true << "sku_diff_qty" << QVariantMap{{"id", 5}, {"sku_diff_qty", 2}}
                                 << "+2.0" << QColor::fromRgba(0xFFFB7135);
        QTest::newRow("counted zero") << qint64(10) << true << "sku_qty" << QVariantMap{{"id", 5}, {"sku_qty", 0}} << ""
                                      << none;
        QTest::newRow("zero on a sale") << qint64(4) << true << "sku_qty" << QVariantMap{{"id", 5}, {"sku_qty", 0}} << ""
                                        << none;
        QTest::newRow("code hint") << qint64(4) << true << "code" << QVariantMap{{"id", 0}} << "输入货号"
                                   << QColor::fromRgba(0xFFA5A5A5);
        QTest::newRow("name hint") << qint64(4) << true << "name" << QVariantMap{{"id", 0}, {"name", "x"}}
                                   << "输入名称查找或添加" << QColor::fromRgba(0xFFA5A5A5);
        QTest::newRow("new goods name") << qint64(4) << true << "name"
                                        << QVariantMap{{"id", 0}, {"new_goods", true}, {"name", "新茶"}} << "新茶" << none;
        QTest::newRow("sn hint") << qint64(4) << true << "sku_sn_list" << QVariantMap{{"id", 5}, {"sn_state", true}}
                                 << "点击输入或SN扫码" << QColor::fromRgba(0xFFA5A5A5);
    }
    void cellTexts()
    {
        QFETCH(qint64, type);
        QFETCH(bool, viewCost);
        QFETCH(QString, key);
        QFETCH(QVariantMap, row);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        applySettings(type, {.viewCost = viewCost});
        const auto cols = getGoodsBillColumns(BillType{type}, std::nullopt);
        LatticeRowPtr r = makeRow(row);
        auto w = render(*findColumn(cols, key), *r);
        QLabel *l = textOf(w.get());
        QVERIFY(l);
        QCOMPARE(l->text(), text);
        QCOMPARE(l->property("gbcColor").value<QColor>(), color);
    }

    // A counted zero is an empty cell on screen, and 0 in the formatted value (export, print).
    void countedZeroFormatted()
    {
        applySettings(10, {});
        QCOMPARE(findColumn(getGoodsBillColumns(BillType::Stocktake, std::nullopt), "sku_qty")->formattedValueForType(0.0),
                 QStringLiteral("0.0"));
        applySettings(1, {});
        QCOMPARE(findColumn(getGoodsBillColumns(BillType::Purchase, std::nullopt), "sku_qty")->formattedValueForType(0.0), QString());
    }

    void returnBadge()
    {
        applySettings(4, {});
        const auto cols = getGoodsBillColumns(BillType::Sale, std::nullopt);
        LatticeRowPtr r = makeRow({{"id", 5}, {"sku_cart_state", 2}, {"sku_qty", -1}});
        auto w = render(*findColumn(cols, "sku_qty"), *r);
        auto *badge = w->findChild<QLabel *>(QStringLiteral("gbcReturn"));
        QVERIFY(badge);
        QCOMPARE(badge->text(), QStringLiteral("退"));
        QCOMPARE(badge->toolTip(), QStringLiteral("退换的货品以负数进行入库处理"));
    }

    void specWithRate_data()
    {
        QTest::addColumn<bool>("showRateSpec");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("finished");
        QTest::newRow("rate shown") << true << 2.5 << "箱(2.5个)" << "箱（2.5个）";
        QTest::newRow("rate of one") << true << 1.0 << "箱" << "箱";
        QTest::newRow("switched off") << false << 2.5 << "箱" << "箱";
    }
    void specWithRate()
    {
        QFETCH(bool, showRateSpec);
        QFETCH(double, rate);
        QFETCH(QString, main);
        QFETCH(QString, finished);
        applySettings(11, {.showRateSpec = showRateSpec});
        LatticeRowPtr r = makeRow({{"id", 5}, {"spec_name", "箱"}, {"sku_unit_rate", rate}, {"unit_name", "个"}});
        const LatticeCell &cell = *r->cell(QStringLiteral("spec_name"));
        QCOMPARE(findColumn(getGoodsBillColumns(BillType::Production, std::nullopt), "spec_name")->formatter(cell).toString(), main);
        QCOMPARE(findColumn(getGoodsBillExpandColumns(BillType::Production), "spec_name")->formatter(cell).toString(), finished);
    }

    // The cell buttons call the handlers of the form that built the columns, with the grid's number.
    void cellButtonsReachTheirForm()
    {
        applySettings(4, {});
        QList<std::pair<QString, int>> calls;
        LatticeCell *seen = nullptr;
        GoodsBillCellEvents events;
        events.multiGoodsSelect = [&](int ctrlId, LatticeCell *cell) {
            calls.append({QStringLiteral("multi"), ctrlId});
            seen = cell;
        };
        events.openSnInput = [&](int ctrlId, LatticeCell *cell) {
            calls.append({QStringLiteral("sn"), ctrlId});
            seen = cell;
        };
        GoodsBillCellEvents other;
        other.multiGoodsSelect = [&](int, LatticeCell *) { calls.append({QStringLiteral("other"), 0}); };
        other.openSnInput = other.multiGoodsSelect;
        const auto mine = getGoodsBillColumns(BillType::Sale, std::nullopt, events);
        const auto theirs = getGoodsBillColumns(BillType::Sale, std::nullopt, other);
        const auto finished = getGoodsBillExpandColumns(BillType::Production, events);
        Q_UNUSED(theirs);

        LatticeRowPtr entry = makeRow({{"id", 0}, {"auto_id", 0}});
        auto w = render(*findColumn(mine, "name"), *entry);
        auto *button = w->findChild<QToolButton *>(QStringLiteral("gbcMark"));
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("打开窗口，多选或新增货品"));
        button->click();
        QCOMPARE(seen, entry->cell(QStringLiteral("name")));

        LatticeRowPtr snRow = makeRow({{"id", 5}, {"sn_state", true}});
        w = render(*findColumn(finished, "sku_sn_list"), *snRow);
        button = w->findChild<QToolButton *>(QStringLiteral("gbcMark"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("SN"));
        button->click();
        QCOMPARE(seen, snRow->cell(QStringLiteral("sku_sn_list")));
        QCOMPARE(calls, (QList<std::pair<QString, int>>{{QStringLiteral("multi"), 1}, {QStringLiteral("sn"), 2}}));

        // Typed numbers alone bring the button on the goods grid only.
        LatticeRowPtr typed = makeRow({{"id", 5}, {"sku_sn_list", "A1"}});
        w = render(*findColumn(mine, "sku_sn_list"), *typed);
        QVERIFY(w->findChild<QToolButton *>(QStringLiteral("gbcMark")));
        w = render(*findColumn(finished, "sku_sn_list"), *typed);
        QVERIFY(!w->findChild<QToolButton *>(QStringLiteral("gbcMark")));
    }


    // The "订单" badge of a saved sale asks the service for the order of that line.
    void orderBadgeAsksForTheOrder()
    {
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(m_standin->server());
        applySettings(4, {});
        m_standin->signIn();
        m_standin->server().store().seed(QStringLiteral("order_bill"),
                                         {nlohmann::ordered_json{{"id", 1}, {"bill_id", 42}, {"goods_id", 5}, {"order_id", 77}}});
        m_standin->server().clearRequests();
        const auto cols = getGoodsBillColumns(BillType::Sale, 42);
        LatticeRowPtr fromOrder = makeRow({{"id", 5}, {"type", 3}, {"name", "茶"}});
        auto w = render(*findColumn(cols, "name"), *fromOrder);
        auto *button = w->findChild<QToolButton *>(QStringLiteral("gbcMark"));
        QVERIFY(button);
        button->click();
        QTRY_COMPARE(m_standin->server().requestsTo(QStringLiteral("bill/order_bill")).size(), 1);
        const auto asked = m_standin->server().requestsTo(QStringLiteral("bill/order_bill")).first();
        QCOMPARE(asked.queryValue(QStringLiteral("bill_id")), std::optional<QString>(QStringLiteral("42")));
        QCOMPARE(asked.queryValue(QStringLiteral("goods_id")), std::optional<QString>(QStringLiteral("5")));
        QTest::qWait(50); // the answer arrives; without the bill modules no tab can open
        m_standin.reset();
    }

    void marks()
    {
        applySettings(1, {});
        const auto onBill = getGoodsBillColumns(BillType::Purchase, 42);
        LatticeRowPtr fresh = makeRow({{"id", 0}, {"new_goods", true}, {"name", "新茶"}});
        auto w = render(*findColumn(onBill, "name"), *fresh);
        auto *tag = w->findChild<QLabel *>(QStringLiteral("gbcMark"));
        QVERIFY(tag);
        QCOMPARE(tag->text(), QStringLiteral("新品"));
        LatticeRowPtr fromOrder = makeRow({{"id", 5}, {"type", 3}, {"name", "茶"}});
        w = render(*findColumn(onBill, "name"), *fromOrder);
        auto *orderButton = w->findChild<QToolButton *>(QStringLiteral("gbcMark"));
        QVERIFY(orderButton);
        QCOMPARE(orderButton->text(), QStringLiteral("订单"));
        // A new bill, or a type other than 1 and 4: the badge is no button.
        w = render(*findColumn(getGoodsBillColumns(BillType::Purchase, std::nullopt), "name"), *fromOrder);
        QVERIFY(!w->findChild<QToolButton *>());
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("gbcMark"))->text(), QStringLiteral("订单"));
        LatticeRowPtr service = makeRow({{"id", 5}, {"type", 1}, {"name", "安装"}});
        w = render(*findColumn(onBill, "name"), *service);
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("gbcMark"))->text(), QStringLiteral("服务"));
        LatticeRowPtr plain = makeRow({{"id", 5}, {"type", 0}, {"name", "茶"}});
        w = render(*findColumn(onBill, "name"), *plain);
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("gbcMark")));
        // The finished-goods grid shows no type badges.
        w = render(*findColumn(getGoodsBillExpandColumns(BillType::Production), "name"), *service);
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("gbcMark")));
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsBillColumns)
#include "tst_goods_bill_columns.moc"

} // namespace tst_goods_bill_columns
