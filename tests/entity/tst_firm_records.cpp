// The firm session and configuration records against complete answers and odd values.
#include "entity/home/base_field_config_entity.h"
#include "entity/home/default_goods_entity.h"
#include "entity/home/firm_data_config.h"
#include "entity/home/firm_entity.h"
#include "entity/home/firm_info_entity.h"
#include "json/json_convert.h"
#include "json/json_convert_class_collection.h"

#include <QFile>
#include <QtTest>

namespace tst_firm_records {

namespace {
Json parse(const char *text) { return Json::parse(text); }

Json fixture(const QString &name) {
    QFile f(QStringLiteral(TEST_DATA_DIR "/entity/fixtures/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray b = f.readAll();
    return Json::parse(b.constData(), b.constData() + b.size(), nullptr, false);
}
} // namespace

class TstFirmRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyObjectGivesDefaults() {
        const Json empty = Json::object();
        const auto firm = FirmDataFromJson(empty);
        QVERIFY(firm);
        QVERIFY(firm->admin && firm->login && firm->excelImport && firm->excelExport);
        QVERIFY(!firm->pushMsg);
        QCOMPARE(firm->smtpPort, 465);
        QCOMPARE(firm->delay, 0);
        QVERIFY(firm->logo.isEmpty() && firm->firmName.isEmpty() && firm->shopName.isEmpty() && firm->email.isEmpty()
                && firm->language.isEmpty() && firm->smtpHost.isEmpty() && firm->smtpPassword.isEmpty());
        QVERIFY(!firm->firmId && !firm->token && !firm->avatar && !firm->userId);
        QVERIFY(firm->attrIdList.isEmpty() && firm->whseIdList.isEmpty() && firm->shopIdList.isEmpty()
                && firm->tpLabelIdList.isEmpty() && firm->splLabelIdList.isEmpty());
        QVERIFY(!firm->code && !firm->shopId && !firm->tradeId && !firm->modifyBill && !firm->placeBill);
        QVERIFY(!FirmDataToJson(*firm)); // a record with unset required fields is not written

        const auto cfg = FirmDataConfigFromJson(empty);
        QVERIFY(cfg);
        QVERIFY(!cfg->dualUnit && !cfg->zeroPadding);
        QCOMPARE(cfg->printBillControl + cfg->billRound + cfg->roundType + cfg->currencyStyle + cfg->currencyPosition, 0);
        QVERIFY(cfg->colorTypeOpen && cfg->sizeTypeOpen);
        QCOMPARE(cfg->utc, 8.0);
        QVERIFY(cfg->defaultCashCode.isEmpty() && cfg->currency.isEmpty() && cfg->dateFormat.isEmpty()
                && cfg->timeFormat.isEmpty());
        QVERIFY(!cfg->defaultCustId && !cfg->lostCustDays);
        // No invented decimal places: absent stays absent.
        QVERIFY(!cfg->decimalQty && !cfg->decimalPrice && !cfg->decimalTotal && !cfg->decimalDiscount);

        const auto mall = FirmDataMallConfigFromJson(empty);
        QVERIFY(mall);
        QCOMPARE(mall->insufficient, 0);
        QVERIFY(!mall->firmId && !mall->freight && !mall->billDebt && !mall->open && !mall->freightType);

        const auto info = FirmInfoDataFromJson(empty);
        QVERIFY(info);
        QCOMPARE(info->language, QStringLiteral("zh_CN"));
        QCOMPARE(info->smtpPort, 465);
        QVERIFY(info->excelImport && info->excelExport && !info->pushMsg);
        QVERIFY(info->whseList.isEmpty() && info->attrList.isEmpty() && info->firmName.isEmpty());
        QVERIFY(!info->admin && !info->shopName && !info->tradeId);

        const auto license = FirmLicenseDataFromJson(empty);
        QVERIFY(license);
        QCOMPARE(FirmLicenseDataToJson(*license)->size(), std::size_t(15)); // every key, as null
        QVERIFY(!license->state);

        const auto field = BaseFieldConfigDataFromJson(empty);
        QVERIFY(field);
        QCOMPARE(jsonDump(*BaseFieldConfigDataToJson(*field)),
                 std::string(R"({"field_key":"","field_title":"","field_type":"","firm_id":0,"id":0,"state":1})"));
        const auto fieldEnvelope = BaseFieldConfigEntityFromJson(empty);
        QVERIFY(fieldEnvelope && fieldEnvelope->data.isEmpty() && fieldEnvelope->msg.isEmpty());
        QCOMPARE(fieldEnvelope->retCode, 0);

        const auto goods = DefaultGoodsDataFromJson(empty);
        QVERIFY(goods && !goods->unit && !goods->goodsClass);
    }

    void signInAnswerRoundTrips() {
        const Json answer = fixture(QStringLiteral("sign_in_answer.json"));
        QVERIFY(answer.is_object());
        const auto entity = FirmEntityFromJson(answer);
        QVERIFY(entity && entity->data);
        const FirmData &firm = *entity->data;
        QCOMPARE(firm.token->token.value(), QStringLiteral("a-token-fixture"));
        QCOMPARE(firm.token->refreshToken.value(), QStringLiteral("r-token-fixture"));
        QCOMPARE(firm.whseIdList, (QList<qint64>{3, 5}));
        QCOMPARE(firm.smtpPort, 587);
        QVERIFY(!firm.admin && *firm.modifyBill && !*firm.viewCostPrice);
        const auto written = FirmEntityToJson(*entity);
        QVERIFY(written);
        QCOMPARE(jsonDump(*written), jsonDump(answer)); // same keys, same order, nulls kept
    }

    void systemConfigRoundTrips() {
        const Json config = fixture(QStringLiteral("system_config.json"));
        QVERIFY(config.is_object());
        const auto cfg = FirmDataConfigFromJson(config);
        QVERIFY(cfg);
        QCOMPARE(cfg->decimalPrice.value(), 4);
        QCOMPARE(cfg->billRound, -2);
        QCOMPARE(cfg->utc, 5.5);
        QCOMPARE(cfg->currency, QStringLiteral("¥"));
        QCOMPARE(jsonDump(*FirmDataConfigToJson(*cfg)), jsonDump(config));
    }

    void scalarCoercions_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected"); // "unset" for no value
        QTest::newRow("firm_id text") << QByteArray(R"({"firm_id":"15"})") << "firmId" << "15";
        QTest::newRow("firm_id real") << QByteArray(R"({"firm_id":15.8})") << "firmId" << "15";
        QTest::newRow("firm_id junk") << QByteArray(R"({"firm_id":"x"})") << "firmId" << "unset";
        QTest::newRow("view_cost_price 1") << QByteArray(R"({"view_cost_price":1})") << "viewCostPrice" << "true";
        QTest::newRow("view_cost_price '0'") << QByteArray(R"({"view_cost_price":"0"})") << "viewCostPrice" << "false";
        QTest::newRow("view_cost_price 'true'") << QByteArray(R"({"view_cost_price":"true"})") << "viewCostPrice" << "true";
        QTest::newRow("view_cost_price 'TRUE'") << QByteArray(R"({"view_cost_price":"TRUE"})") << "viewCostPrice" << "false";
        QTest::newRow("view_cost_price null") << QByteArray(R"({"view_cost_price":null})") << "viewCostPrice" << "unset";
        QTest::newRow("admin 'no'") << QByteArray(R"({"admin":"no"})") << "admin" << "false";
        QTest::newRow("id list of texts") << QByteArray(R"({"whseIdList":["3",4]})") << "whseIdList" << "3,4";
        QTest::newRow("token as text") << QByteArray(R"({"token":"abc"})") << "token" << "unset";
        QTest::newRow("token without refresh") << QByteArray(R"({"token":{"token":"t"}})") << "token" << "t/-";
    }
    void scalarCoercions() {
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const auto firm = FirmDataFromJson(Json::parse(json.toStdString()));
        QVERIFY(firm);
        auto opt = [](const auto &o) { return o ? QVariant(*o).toString() : QStringLiteral("unset"); };
        QString got;
        if (field == "firmId")
            got = opt(firm->firmId);
        else if (field == "viewCostPrice")
            got = opt(firm->viewCostPrice);
        else if (field == "admin")
            got = firm->admin ? "true" : "false";
        else if (field == "whseIdList") {
            QStringList parts;
            for (qint64 v : firm->whseIdList)
                parts << QString::number(v);
            got = parts.join(',');
        } else if (field == "token")
            got = firm->token ? firm->token->token.value_or("-") + "/" + firm->token->refreshToken.value_or("-")
                              : QStringLiteral("unset");
        QCOMPARE(got, expected);
    }

    void badIdListFailsTheRecordAndTheEnvelopeData() {
        QVERIFY(!FirmDataFromJson(parse(R"({"whseIdList":[3,null]})")));
        QVERIFY(!FirmDataFromJson(parse(R"({"whseIdList":"3"})")));
        const auto entity = FirmEntityFromJson(parse(R"({"data":{"whseIdList":"3"},"retCode":0})"));
        QVERIFY(entity);
        QVERIFY(!entity->data);
        QCOMPARE(entity->retCode.value(), 0);
    }

    void configCoercions() {
        QCOMPARE(FirmDataConfigFromJson(parse(R"({"utc":"5.5"})"))->utc, 5.5);
        QCOMPARE(FirmDataConfigFromJson(parse(R"({"utc":9})"))->utc, 9.0);
        QCOMPARE(FirmDataConfigFromJson(parse(R"({"utc":"x"})"))->utc, 8.0);
        QCOMPARE(FirmDataConfigFromJson(parse(R"({"bill_round":"-2"})"))->billRound, -2);
        QCOMPARE(FirmDataConfigFromJson(parse(R"({"open_batch":"1"})"))->openBatch.value(), true);
        QCOMPARE(FirmDataConfigFromJson(parse(R"({"open_batch":0})"))->openBatch.value(), false);
        const auto mall = FirmDataMallConfigFromJson(parse(R"({"freight":"12","open":"0","select_sku_style":"2.0"})"));
        QCOMPARE(mall->freight.value(), 12.0);
        QCOMPARE(mall->open.value(), false);
        QCOMPARE(mall->selectSkuStyle.value(), 2);
        const auto info = FirmInfoDataFromJson(parse(R"({"smtp_port":"587","whse_list":"3,5"})"));
        QCOMPARE(info->smtpPort, 587);
        QCOMPARE(info->whseList, QStringLiteral("3,5"));
        QCOMPARE(FirmInfoDataFromJson(parse(R"({"smtp_port":""})"))->smtpPort, 465);
        const auto lic = FirmLicenseDataFromJson(parse(R"({"type":"1","state":"1"})"));
        QCOMPARE(lic->type.value(), 1);
        QCOMPARE(lic->state.value(), 1);
        QCOMPARE(BaseFieldConfigDataFromJson(parse(R"({"state":"0"})"))->state, 0);
        QCOMPARE(BaseFieldConfigDataFromJson(parse(R"({"state":"x"})"))->state, 1);
    }

    void defaultGoodsUnitStaysAUnit() {
        const Json answer = parse(R"({"data":{"goods_class":{"id":1,"name":"默认","par_id":0,"top_id":1},
            "unit":{"default_spec_id":0,"firm_id":15,"id":4,"name":"件","spec_list":[],"spec_names":"","sys":1,
            "unit_type":0}},"msg":"","retCode":0})");
        const auto e = DefaultGoodsEntityFromJson(answer);
        QVERIFY(e && e->data && e->data->unit);
        QVERIFY(e->data->unit->sys.value());
        QVERIFY(e->data->unit->specList->isEmpty());
        const auto unit = DefaultGoodsDataUnitToJson(*e->data->unit);
        QVERIFY(unit);
        QCOMPARE(jsonDump((*unit)["spec_list"]), std::string("[]"));
        const auto spec = DefaultGoodsDataUnitSpecListFromJson(
            parse(R"({"firm_id":1,"id":2,"name":"箱","sort_id":1,"unit_id":4,"unit_rate":"12"})"));
        QCOMPARE(spec->unitRate.value(), 12.0);
        const auto broken = DefaultGoodsDataFromJson(parse(R"({"unit":{"spec_list":[1]}})"));
        QVERIFY(broken && !broken->unit);
    }

    void registeredByTypeName() {
        for (const char *name : {"FirmData", "FirmDataToken", "FirmEntity", "FirmDataConfig", "FirmDataMallConfig",
                                 "FirmInfoData", "FirmInfoEntity", "FirmLicenseData", "FirmLicenseEntity",
                                 "DefaultGoodsData", "DefaultGoodsDataGoodsClass", "DefaultGoodsDataUnit",
                                 "DefaultGoodsDataUnitSpecList", "DefaultGoodsEntity", "BaseFieldConfigData",
                                 "BaseFieldConfigEntity"})
            QVERIFY2(JsonConvertClassCollection::instance().containsKey(QString::fromLatin1(name)), name);
    }
};

QTEST_GUILESS_MAIN(TstFirmRecords)

#include "tst_firm_records.moc"

} // namespace tst_firm_records
