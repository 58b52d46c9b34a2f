// labels: integration
// Label editor rules: the drawing scale, drops, size entries, the choice list and the elements
// it makes, the QR field choice, the picker's card scale, both label count rules and the
// goods list's group edits; the save against the stand-in, pictures stored first.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/print/label_designer.h"
#include "standin_fixture.h"
#include "standin_label_routes.h"
#include "standin_object_store.h"
#include "test_env.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_label_designer {

using Json = nlohmann::ordered_json;

namespace {
LabelFieldData choice(const QString &title, const QString &entity, const QString &ex = {}) {
    LabelFieldData f;
    f.title = title;
    f.entity = entity;
    if (!ex.isEmpty())
        f.exValue = ex;
    return f;
}
LabelGoods entry(qint64 id, double qty) {
    LabelGoods g;
    g.id = id;
    g.qty = qty;
    return g;
}
} // namespace

class TstLabelDesigner : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QTemporaryDir m_tmp;

    standin::Server &server() { return m_standin->server(); }
    standin::ObjectStore &cos() { return standin::objectStore(server()); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installLabelRoutes(server());
    }
    void cleanupTestCase() {
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001; // the stand-in account's firm
        record.modifyTemplate = true;
        Firm::signIn(record);
        m_standin->signIn();
        server().clearRequests();
        cos().clearFailures();
    }

    void drawingScale_data() {
        QTest::addColumn<double>("formW");
        QTest::addColumn<double>("formH");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("drawnW");
        QTest::addColumn<double>("drawnH");
        QTest::addColumn<double>("scale");
        QTest::newRow("upright, too high") << 800.0 << 600.0 << 40 << 60 << 261.667 << 400.0 << 6.667;
        QTest::newRow("wide") << 800.0 << 600.0 << 40 << 30 << 755.0 << 566.25 << 18.875;
        QTest::newRow("square") << 800.0 << 600.0 << 30 << 30 << 755.0 << 755.0 << 755.0 / 30;
        QTest::newRow("zero from the service") << 800.0 << 600.0 << 0 << 0 << 755.0 << 755.0 << 755.0;
    }
    void drawingScale() {
        QFETCH(double, formW);
        QFETCH(double, formH);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, drawnW);
        QFETCH(double, drawnH);
        QFETCH(double, scale);
        const auto s = labeldesign::calcTemplateSize(formW, formH, w, h);
        QVERIFY(qAbs(s.width - drawnW) < 0.01);
        QVERIFY(qAbs(s.height - drawnH) < 0.01);
        QVERIFY(qAbs(s.scale - scale) < 0.001);
        if (w == 40 && h == 30) {
            QCOMPARE(labeldesign::labelLeft(formW, s.width), 32.5);
            QCOMPARE(labeldesign::drawingHeight(s.height), 622.25);
        }
    }

    void drops_data() {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("y");
        QTest::newRow("inside") << 94.0 << 37.0 << qint64(5) << qint64(2);
        QTest::newRow("past the right and bottom") << 39.0 * 18.875 << 29.0 * 18.875 << qint64(20) << qint64(15);
        QTest::newRow("left of and above") << -50.0 << -3.0 << qint64(0) << qint64(0);
        QTest::newRow("at width - 2") << 38.0 * 18.875 << 0.0 << qint64(38) << qint64(0);
    }
    void drops() {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(qint64, x);
        QFETCH(qint64, y);
        QCOMPARE(labeldesign::dropPosition(dx, dy, 18.875, 40, 30), std::make_pair(x, y));
    }

    void sizeEntries() {
        QCOMPARE(labeldesign::parseLabelSize(QStringLiteral("50")), 50);
        QCOMPARE(labeldesign::parseLabelSize(QStringLiteral("1")), 1);
        for (const char *bad : {"0", "-3", "abc", "", "2.5"})
            QVERIFY2(!labeldesign::parseLabelSize(QString::fromLatin1(bad)), bad);
        QCOMPARE(labeldesign::sliderShown(150, 20, 120), 120.0);
        QCOMPARE(labeldesign::sliderShown(2, 4, 30), 4.0);
    }

    void choicesAndElements() {
        PriceLevelData a, b;
        a.id = 1;
        a.name = QStringLiteral("批发价");
        b.id = 2;
        b.name = QStringLiteral("零售价");
        const QList<LabelFieldData> service = {choice(QStringLiteral("货品名称"), QStringLiteral("name")),
                                               choice(QStringLiteral("货号"), QStringLiteral("code"))};
        const auto list = labeldesign::choiceList(service, {a, b});
        QStringList titles;
        for (const auto &c : list)
            titles << c.title;
        QCOMPARE(titles, QStringList({"货品名称", "货号", "批发价", "零售价", "商品图片", "单据自定义1", "单据自定义2",
                                      "单据自定义3"}));
        QCOMPARE(list[2].entity, QStringLiteral("priceType"));
        QCOMPARE(list[3].exValue, QStringLiteral("2"));
        QCOMPARE(labeldesign::choiceList(service, {a, b}).size(), list.size()); // the same a second time
        const auto custom = labeldesign::elementOfChoice(list[6], nullptr, 4);
        QCOMPARE(custom.type, QStringLiteral("field"));
        QCOMPARE(custom.title, QStringLiteral("单据自定义2："));
        QCOMPARE(custom.entity, QStringLiteral("custom2"));
        QCOMPARE(custom.exValue, QStringLiteral("custom"));
        QCOMPARE(custom.templateId, 4);
        QCOMPARE(std::make_pair(custom.x, custom.y), std::make_pair(qint64(2), qint64(2)));
        LabelGoods noPhoto;
        const auto photo = labeldesign::elementOfChoice(list[4], &noPhoto, std::nullopt);
        QCOMPARE(photo.type, QStringLiteral("image"));
        QCOMPARE(photo.value, QString());
        QCOMPARE(std::make_pair(photo.width, photo.height), std::make_pair(10.0, 10.0));
        const auto bar = labeldesign::barcodeElement(QStringLiteral("code"), std::nullopt);
        QCOMPARE(bar.width, 0.0);
        QVERIFY(!bar.exValue);
        QCOMPARE(bar.value, QStringLiteral("---------"));
        // The property panel's data pick turns a text into a field and keeps its value.
        auto text = labeldesign::textElement(QStringLiteral("旧文字"), std::nullopt);
        labeldesign::applyChoice(text, list[0]);
        QCOMPARE(text.type, QStringLiteral("field"));
        QCOMPARE(text.title, QStringLiteral("货品名称"));
        QCOMPARE(text.value, QStringLiteral("旧文字"));
    }

    void qrOfFields() {
        QList<LabelFieldData> chosen;
        QVERIFY(labeldesign::toggleQrField(chosen, choice(QStringLiteral("货品名称"), QStringLiteral("name"))));
        QVERIFY(labeldesign::toggleQrField(chosen, choice(QStringLiteral("货号"), QStringLiteral("code"))));
        const auto qr = labeldesign::qrFieldsElement(chosen, std::nullopt);
        QCOMPARE(qr.title, QStringLiteral("货品名称 货号"));
        QCOMPARE(qr.entity, QStringLiteral("name,code"));
        QCOMPARE(qr.value, QString());
        for (int i = 0; i < 3; ++i)
            QVERIFY(labeldesign::toggleQrField(chosen, choice(QString::number(i), QString::number(i))));
        QVERIFY(!labeldesign::toggleQrField(chosen, choice(QStringLiteral("六"), QStringLiteral("six"))));
        QCOMPARE(chosen.size(), 5);
        QVERIFY(labeldesign::toggleQrField(chosen, choice(QStringLiteral("货号"), QStringLiteral("code"))));
        QCOMPARE(chosen.size(), 4);
    }

    void pickerAndCounts() {
        QCOMPARE(labeldesign::pickerScale(630, 40), 7.5);
        QCOMPARE(labeldesign::pickerScale(630, 0), 0.0);
        // Desktop form: 2.3 and 1 → 4 with expand, 2 without; 0 counts 1 only without.
        QList<LabelGoods> list = {entry(1, 2.3), entry(1, 1)};
        QCOMPARE(labeldesign::formLabelCount(list, true), 4.0);
        QCOMPARE(labeldesign::formLabelCount(list, false), 2.0);
        QCOMPARE(labeldesign::formLabelCount({entry(1, 0)}, false), 1.0);
        QCOMPARE(labeldesign::formLabelCount({entry(1, 0)}, true), 0.0);
        QCOMPARE(labeldesign::formLabelCount({entry(1, -2.5)}, true), 2.0);
        QCOMPARE(labeldesign::goodsStyleCount({entry(1, 1), entry(1, 2), entry(1, 0)}), 1);
        // Goods list: A/red 2, A/blue 0, B 1.5.
        QList<LabelGoods> goods = {entry(1, 2), entry(1, 0), entry(2, 1.5)};
        auto c = labeldesign::goodsListCount(goods);
        QCOMPARE(c.goods, 2);
        QCOMPARE(c.labels, 3.5);
        labeldesign::groupPlus(goods, 1);
        QCOMPARE(goods[0].qty, 3.0);
        QCOMPARE(goods[1].qty, 1.0);
        labeldesign::groupMinus(goods, 1);
        labeldesign::groupMinus(goods, 1);
        QCOMPARE(goods[0].qty, 1.0);
        QCOMPARE(goods[1].qty, 0.0);
        goods << entry(1, 7);
        labeldesign::groupSet(goods, 1, 5);
        QCOMPARE(goods[0].qty, 5.0);
        QCOMPARE(goods[3].qty, 5.0);
        QCOMPARE(goods[2].qty, 1.5);
    }

    void saveStoresPicturesFirst() {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = m_tmp.filePath(QStringLiteral("logo.png"));
        QVERIFY(img.save(path));
        LabelTemplateData tmpl;
        tmpl.width = 40;
        tmpl.height = 30;
        tmpl.gap = 2;
        tmpl.name = QStringLiteral("自定义");
        LabelTemplateDataFields photo = labeldesign::elementOfChoice(
            choice(QStringLiteral("商品图片"), QStringLiteral("photo"), QStringLiteral("photo")), nullptr, std::nullopt);
        photo.value = QStringLiteral("goods/8/x.png");
        LabelTemplateDataFields stray = labeldesign::imageElement(QStringLiteral("/tmp/elsewhere.png"), std::nullopt, {});
        tmpl.fields = {labeldesign::imageElement(path, std::nullopt, std::nullopt), photo, stray};
        labeldesign::SaveState state;
        state.pickedPaths.insert(path);

        // A failing store: no success, nothing saved, the picture still local.
        cos().failKey(QStringLiteral("template/1001/"));
        QVERIFY(!testenv::wait(labeldesign::saveLabelTemplate(&tmpl, QStringLiteral("新标签"), &state)));
        QCOMPARE(tmpl.fields[0].value, path);
        QVERIFY(server().requestsTo(QStringLiteral("other/template/label/list")).isEmpty());
        QVERIFY(state.pickedPaths.contains(path));

        cos().clearFailures();
        const bool saved = testenv::wait(labeldesign::saveLabelTemplate(&tmpl, QStringLiteral("新标签"), &state));
        QVERIFY(saved);
        const QString key = tmpl.fields[0].value;
        QVERIFY2(QRegularExpression(QStringLiteral("^template/1001/[0-9a-f-]{36}\\.png$")).match(key).hasMatch(),
                 qPrintable(key));
        QVERIFY(cos().objects().contains(key));
        QCOMPARE(tmpl.fields[1].value, QStringLiteral("goods/8/x.png")); // the goods photo is never uploaded
        QCOMPARE(tmpl.fields[2].value, QStringLiteral("/tmp/elsewhere.png")); // not picked here: not read
        const auto puts = server().requestsTo(QStringLiteral("other/template/label/list"));
        QCOMPARE(puts.size(), 1);
        const Json body = puts.first().json();
        QVERIFY(body["id"].is_null());
        QCOMPARE(body["name"], "新标签");
        QCOMPARE(body["fields"][0]["value"], key.toStdString());
        QVERIFY(tmpl.id); // the new template's id
        QCOMPARE(server().store().collection(standin::kLabelTemplateStore).rows.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstLabelDesigner)

#include "tst_label_designer.moc"

} // namespace tst_label_designer
