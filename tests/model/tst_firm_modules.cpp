// Module look-up and rights of the firm session, and the goods field flags.
#include "model/base_field.h"
#include "model/config/firm.h"

#include <QtTest>

namespace tst_firm_modules {

using Json = nlohmann::ordered_json;

} // namespace tst_firm_modules
Q_DECLARE_METATYPE(QList<BaseFieldConfigData>)
namespace tst_firm_modules {

namespace {
ModuleData module(qint64 id, const char *pages, const char *forms, std::optional<Json> arguments = std::nullopt,
                  std::optional<Json> formArguments = std::nullopt, std::optional<bool> power = true) {
    ModuleData m;
    m.id = id;
    m.pageNames = QString::fromUtf8(pages);
    m.formNames = QString::fromUtf8(forms);
    m.arguments = std::move(arguments);
    m.formArguments = std::move(formArguments);
    m.power = power;
    return m;
}

BaseFieldConfigData field(const char *key, qint64 state = 1) {
    BaseFieldConfigData f;
    f.fieldKey = QString::fromUtf8(key);
    f.state = state;
    return f;
}
} // namespace

class TstFirmModules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        Firm::reset();
        // Module 1 lists "BillPage" as a form, module 2 as a page: the earlier one wins.
        Firm::moduleList.insert(1, module(1, "", "BillPage,GoodsBillForm", std::nullopt, Json{{"typeId", 4}}));
        Firm::moduleList.insert(2, module(2, "BillPage", "", Json{{"typeId", 4}, {"mall", 0}}));
        Firm::moduleList.insert(3, module(3, "", "GoodsBillForm", std::nullopt, Json{{"typeId", 1}, {"x", nullptr}}));
        Firm::moduleList.insert(4, module(4, "SecretPage", "", Json::object(), std::nullopt, false));
        Firm::moduleList.insert(5, module(5, "PlainPage", ""));
        Firm::moduleList.insert(6, module(6, "NoRightPage", "", std::nullopt, std::nullopt, std::nullopt));
    }
    void cleanupTestCase() { Firm::reset(); }

    void findModule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("argumentText"); // JSON text, "" for none
        QTest::addColumn<qint64>("id");         // 0: none
        QTest::newRow("first module in map order") << "BillPage" << "" << qint64(1);
        QTest::newRow("form arguments of the form entry") << "GoodsBillForm" << R"({"typeId":1})" << qint64(3);
        QTest::newRow("first matching form arguments") << "GoodsBillForm" << R"({"typeId":4})" << qint64(1);
        QTest::newRow("no module for the arguments") << "GoodsBillForm" << R"({"typeId":9})" << qint64(0);
        QTest::newRow("page arguments, a subset") << "BillPage" << R"({"mall":0})" << qint64(2);
        QTest::newRow("key the module lacks") << "BillPage" << R"({"other":1})" << qint64(0);
        QTest::newRow("absent equals absent") << "BillPage" << R"({"other":null})" << qint64(1);
        QTest::newRow("null held equals absent given") << "GoodsBillForm" << R"({"typeId":1,"x":null})" << qint64(3);
        QTest::newRow("module without the map") << "PlainPage" << R"({"a":1})" << qint64(0);
        QTest::newRow("empty map given matches") << "SecretPage" << "{}" << qint64(4);
        QTest::newRow("exact, case-sensitive") << "billpage" << "" << qint64(0);
        QTest::newRow("part of a name") << "Bill" << "" << qint64(0);
        QTest::newRow("unknown") << "NoSuchForm" << "" << qint64(0);
    }
    void findModule() {
        QFETCH(QString, name);
        QFETCH(QString, argumentText);
        QFETCH(qint64, id);
        const Json arguments = argumentText.isEmpty() ? Json() : Json::parse(argumentText.toStdString());
        const ModuleData &m = Firm::findModule(name, arguments);
        QCOMPARE(m.id.value_or(0), id);
        if (id)
            QCOMPARE(&m, Firm::moduleList.find(id)); // the stored record
        else
            QVERIFY(m.formNames.isEmpty() && m.pageNames.isEmpty() && m.tips.isEmpty());
    }

    void modulePower_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("module with the right") << "PlainPage" << true;
        QTest::newRow("module without it") << "SecretPage" << false;
        QTest::newRow("right not sent") << "NoRightPage" << false;
        QTest::newRow("no module claims the name") << "AboutPage" << true;
    }
    void modulePower() {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(Firm::modulePower(name), allowed);
    }

    void signedInWithoutModuleListRefuses() {
        Firm::signIn(FirmData{});
        QVERIFY(Firm::moduleList.isEmpty());
        QVERIFY(!Firm::modulePower(QStringLiteral("AboutPage")));
    }

    void fieldFlags_data() {
        QTest::addColumn<QList<BaseFieldConfigData>>("list");
        QTest::addColumn<bool>("codeBeforeName");
        QTest::addColumn<bool>("showMainImage");
        QTest::newRow("empty") << QList<BaseFieldConfigData>{} << true << true;
        QTest::newRow("defaults") << QList{field("主图"), field("货号"), field("品名")} << true << true;
        QTest::newRow("name first") << QList{field("品名"), field("货号")} << false << true;
        QTest::newRow("no code") << QList{field("品名")} << true << true;
        QTest::newRow("no name") << QList{field("货号")} << false << true;
        QTest::newRow("picture hidden") << QList{field("货号"), field("品名"), field("主图", 0)} << true << false;
    }
    void fieldFlags() {
        QFETCH(QList<BaseFieldConfigData>, list);
        QFETCH(bool, codeBeforeName);
        QFETCH(bool, showMainImage);
        const QList<BaseFieldConfigData> kept = BaseField::goodsFieldList();
        BaseField::goodsFieldList() = list;
        BaseField::updateState();
        QCOMPARE(BaseField::codeBeforeName, codeBeforeName);
        QCOMPARE(BaseField::showMainImage, showMainImage);
        BaseField::goodsFieldList() = kept;
    }

    void defaultFields() {
        const QList<BaseFieldConfigData> &d = BaseField::defaultFieldList();
        QStringList keys;
        for (const BaseFieldConfigData &f : d) {
            keys << f.fieldKey;
            QCOMPARE(f.fieldTitle, f.fieldKey);
            QCOMPARE(f.fieldType, QStringLiteral("goods"));
            QCOMPARE(f.state, qint64(1));
        }
        QCOMPARE(keys, QStringList({"主图", "货号", "品名", "条码", "备注", "说明"}));
    }
};

QTEST_GUILESS_MAIN(TstFirmModules)

#include "tst_firm_modules.moc"

} // namespace tst_firm_modules
