// The member lines of a combo: the summary, the line text, the save guards and body, the names
// carried back, the picker round trip, its quantity steps and its search pause.
#include "model/goods/combo_goods_rules.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_combo_goods_rules {

using Json = nlohmann::ordered_json;

namespace {
ComboGoodsDetailData cgrLine(qint64 goods, const QString &name, double qty, double rate,
                             std::optional<qint64> spec = std::nullopt, std::optional<qint64> color = std::nullopt,
                             qint64 type = 0) {
    ComboGoodsDetailData l;
    l.id = goods;
    l.name = name;
    l.code = QStringLiteral("C%1").arg(goods);
    l.qty = qty;
    l.unitRate = rate;
    l.specId = spec;
    l.specName = spec ? QStringLiteral("规格%1").arg(*spec) : QString();
    l.colorId = color;
    l.colorName = color ? QStringLiteral("色%1").arg(*color) : QString();
    l.type = type;
    return l;
}
} // namespace

class TstComboGoodsRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { firmFormat().decimalQty = 2; }

    void summary() {
        // Two lines of one goods and one of another: 2 goods; 2 × 12 + 3 × 1 = 27.
        const QList<ComboGoodsDetailData> lines = {cgrLine(1, QStringLiteral("甲"), 2, 12, 70),
                                                   cgrLine(1, QStringLiteral("甲"), 3, 1, 71),
                                                   cgrLine(2, QStringLiteral("乙"), 0, 1)};
        QCOMPARE(combogoods::goodsCount(lines), 2);
        QCOMPARE(combogoods::totalQty(lines).toString(), QStringLiteral("27"));
        QCOMPARE(combogoods::totalQtyText(lines), QStringLiteral("27"));
        QCOMPARE(combogoods::totalQtyText({cgrLine(1, QStringLiteral("甲"), 0.125, 1)}), QStringLiteral("0.13"));
        QVERIFY(combogoods::startsGoods(lines, 0) && !combogoods::startsGoods(lines, 1) && combogoods::startsGoods(lines, 2));
        // A goods whose lines stand apart counts once per run; sums stay exact.
        const QList<ComboGoodsDetailData> apart = {cgrLine(1, QStringLiteral("甲"), 0.1, 1), cgrLine(2, QStringLiteral("乙"), 0.2, 1),
                                                   cgrLine(1, QStringLiteral("甲"), 0.7, 1)};
        QCOMPARE(combogoods::goodsCount(apart), 3);
        QCOMPARE(combogoods::totalQty(apart).toString(), QStringLiteral("1"));
        QCOMPARE(combogoods::summaryText({}), QStringLiteral("已选择 ┋0┋ 款货品，数量：┋0┋"));
    }

    void skuText_data() {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("size");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rate 1") << QString() << QString() << 1.0 << QStringLiteral("箱 ");
        QTest::newRow("rate 12") << QString() << QString() << 12.0 << QStringLiteral("箱 (12:1)");
        QTest::newRow("colour and size") << QStringLiteral("红") << QStringLiteral("XL") << 1.0 << QStringLiteral("箱/红/XL ");
    }
    void skuText() {
        QFETCH(QString, color);
        QFETCH(QString, size);
        QFETCH(double, rate);
        QFETCH(QString, expected);
        QCOMPARE(combogoods::skuText(QStringLiteral("箱"), color, size, rate), expected);
    }

    void saveGuards_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("tips");
        QTest::newRow("none") << 0 << QStringLiteral("套件明细不能为空");
        QTest::newRow("50") << 50 << QString();
        QTest::newRow("51") << 51 << QStringLiteral("套件最多50条明细");
    }
    void saveGuards() {
        QFETCH(int, count);
        QFETCH(QString, tips);
        QList<ComboGoodsDetailData> lines;
        for (int i = 0; i < count; ++i)
            lines << cgrLine(i + 1, QStringLiteral("g"), 1, 1);
        QCOMPARE(combogoods::guardText(combogoods::checkSave(lines)), tips);
    }

    void bodyAndNames() {
        const QList<ComboGoodsDetailData> lines = {cgrLine(1, QStringLiteral("甲"), 2, 12, 70, std::nullopt, 1),
                                                   cgrLine(1, QStringLiteral("甲"), 1, 1, 71)};
        const Json body = combogoods::saveBody(std::nullopt, QStringLiteral("套"), QStringLiteral("T1"), QString(), 1,
                                               QString(), lines);
        QStringList keys;
        for (const auto &[k, v] : body.items())
            keys << QString::fromStdString(k);
        QCOMPARE(keys.join(QLatin1Char(',')), QStringLiteral("id,name,code,comment,status,photo,detail"));
        QVERIFY(body["id"].is_null());
        QStringList lineKeys;
        for (const auto &[k, v] : body["detail"][0].items())
            lineKeys << QString::fromStdString(k);
        QCOMPARE(lineKeys.join(QLatin1Char(',')),
                 QStringLiteral("code,color_id,color_name,id,name,qty,size_id,size_name,spec_id,spec_name,unit_rate,type"));
        QCOMPARE(body["detail"][0]["type"].get<qint64>(), 1);

        GoodsComboData answered;
        answered.id = 9;
        answered.comboNames = QStringLiteral("服务端的");
        answered.comboCount = 7;
        const GoodsComboData back = combogoods::withMemberNames(answered, lines);
        QCOMPARE(back.comboNames, QStringLiteral("甲,甲"));
        QCOMPARE(back.comboCount, qint64(2));
    }

    // The picker given the lines and saved unchanged gives the same lines back; a new row
    // joins with type 0 after the old ones.
    void pickerRoundTrip() {
        const QList<ComboGoodsDetailData> lines = {cgrLine(1, QStringLiteral("甲"), 2, 12, 70, 3, 1),
                                                   cgrLine(2, QStringLiteral("乙"), 0.5, 1, 80, std::nullopt, 2)};
        QList<GoodsListData> rows = combogoods::toPickerRows(lines);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(combogoods::mergePicked(lines, rows).size(), 2);
        for (int i = 0; i < 2; ++i) {
            const ComboGoodsDetailData again = combogoods::mergePicked(lines, rows)[i];
            QCOMPARE(ComboGoodsDetailDataToJson(again), ComboGoodsDetailDataToJson(lines[i]));
        }
        GoodsListData fresh;
        fresh.id = 3;
        fresh.name = QStringLiteral("丙");
        fresh.specId = 90;
        fresh.unitRate = 6;
        fresh.type = 1;
        combogoods::changeQty(rows, fresh, std::nullopt, +1);
        combogoods::changeQty(rows, rows[0], 5.0, 0);
        const QList<ComboGoodsDetailData> merged = combogoods::mergePicked(lines, rows);
        QCOMPARE(merged.size(), 3);
        QCOMPARE(merged[0].qty, 5.0);
        QCOMPARE(merged[0].type, qint64(1));
        QCOMPARE(merged[0].unitRate, 12.0);
        QCOMPARE(merged[2].id, std::optional<qint64>(3));
        QCOMPARE(merged[2].qty, 1.0);
        QCOMPARE(merged[2].unitRate, 6.0);
        QCOMPARE(merged[2].type, qint64(0));
    }

    void quantitySteps() {
        QCOMPARE(combogoods::minusOne(0.5), 0.0);
        QCOMPARE(combogoods::minusOne(0), 0.0);
        QCOMPARE(combogoods::minusOne(2.5), 1.5);
        QList<GoodsListData> selection;
        GoodsListData row;
        row.id = 4;
        row.qty = 2; // as the list delivered it
        QCOMPARE(combogoods::changeQty(selection, row, std::nullopt, +1), 3.0);
        QCOMPARE(selection.size(), 1);
        QCOMPARE(combogoods::shownQty(selection, row), 3.0);
        // Another colour of the same goods is another entry.
        GoodsListData red = row;
        red.colorId = 1;
        QCOMPARE(combogoods::shownQty(selection, red), 0.0);
        combogoods::changeQty(selection, red, std::nullopt, +1);
        QCOMPARE(selection.size(), 2);
        // Down to 0 the entry stays.
        for (int i = 0; i < 5; ++i)
            combogoods::changeQty(selection, row, std::nullopt, -1);
        QCOMPARE(selection.size(), 2);
        QCOMPARE(selection[0].qty, 0.0);
    }

    void searchPause() {
        QStringList reloads;
        QList<std::function<void()>> due;
        combogoods::SearchPause pause([&reloads](const QString &q) { reloads << q; },
                                      [&due](int ms, std::function<void()> check) {
                                          QCOMPARE(ms, 200);
                                          due << std::move(check);
                                      });
        // Three characters within the pause: one reload, for the full text.
        pause.textChanged(QStringLiteral("a"));
        pause.textChanged(QStringLiteral("ab"));
        pause.textChanged(QStringLiteral("abc"));
        QVERIFY(reloads.isEmpty());
        for (const auto &check : due)
            check();
        due.clear();
        QCOMPARE(reloads, QStringList{QStringLiteral("abc")});
        // Deleting it all reloads at once with an empty query; the late check does nothing.
        pause.textChanged(QString());
        QCOMPARE(reloads, (QStringList{QStringLiteral("abc"), QString()}));
        for (const auto &check : due)
            check();
        QCOMPARE(reloads.size(), 2);
        QCOMPARE(pause.query(), QString());
    }
};

QTEST_GUILESS_MAIN(TstComboGoodsRules)

#include "tst_combo_goods_rules.moc"
} // namespace tst_combo_goods_rules
