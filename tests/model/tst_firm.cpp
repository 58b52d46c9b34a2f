// labels: integration
// The firm session against the stand-in: the start sequence, its copies and loaders, the
// bill types, the reset between sessions.
#include "model/core_wiring.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "util/sys_email.h"
#include "util/time_utils.h"
#include "entity/bill/bill_goods_entity.h"
#include "scripted_dialogs.h"
#include "util/toast.h"

#include <QtTest>

namespace tst_firm {

using Json = nlohmann::ordered_json;
using standin::Fault;

class TstFirm : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QStringList paths() const {
        QStringList out;
        for (const standin::Request &r : m_standin->server().requests())
            out << r.path;
        return out;
    }
    QString toastText() const { return (testenv::ScriptedDialogs::active() ? testenv::ScriptedDialogs::active()->currentText() : QString()); }

    void signIn() {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        Firm::signIn(record);
        m_standin->signIn();
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = true;
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/firm_session.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        signIn();
        server().clearRequests();
        server().clearFaults();
        Toast::dismissAll();
    }

    void initConfigDataRunsInOrder() {
        QObject listener;
        qsizetype warehousesAtRefresh = -1;
        QStringList seenAtRefresh;
        StateNotify::inst().listen(QStringLiteral("refreshHomePage"), &listener, [&](const QVariant &) {
            warehousesAtRefresh = Firm::warehouseList.size();
            seenAtRefresh = paths();
        });

        testenv::wait(Firm::initConfigData());

        // Awaited steps in order, then the rest only started.
        const QStringList awaited = {"sys/firm/info", "other/config/system", "other/help/list", "sys/module/list"};
        QCOMPARE(paths().mid(0, 4), awaited);
        QCOMPARE(seenAtRefresh.mid(0, 4), awaited);
        QCOMPARE(warehousesAtRefresh, qsizetype(0)); // the warehouses answer 1.5 s late
        QVERIFY(Firm::warehouseList.isEmpty());
        // The bill types are awaited on the desktop.
        QVERIFY(paths().contains("other/config/bill"));
        QCOMPARE(Firm::billConfigList.keys(), QList<qint64>({0, 4, 1}));
        QCOMPARE(Firm::billTypeName(BillType::Sale), QStringLiteral("销售单"));
        QCOMPARE(Firm::billConfigList.find(4)->statusName, QStringLiteral("草稿,已审核"));
        const BillConfigData &opening = *Firm::billConfigList.find(0);
        QCOMPARE(opening.typeName, std::optional<QString>(QStringLiteral("期初")));
        QCOMPARE(opening.prefix, std::optional<QString>(QStringLiteral("QC")));
        QCOMPARE(opening.modId, std::optional<qint64>(111));

        QTRY_COMPARE_WITH_TIMEOUT(Firm::warehouseList.size(), 2, 5000);
        const standin::Request whse = server().requestsTo("base/warehouse/list").value(0);
        QCOMPARE(whse.queryValue("page"), std::optional<QString>("1"));
        QCOMPARE(whse.queryValue("page_size"), std::optional<QString>("1000"));

        // Copies of the firm information; empty or missing id lists give [0].
        QCOMPARE(Firm::data.userName, QStringLiteral("小王"));
        QCOMPARE(Firm::data.admin, false);
        QCOMPARE(Firm::data.smtpPort, qint64(587));
        QCOMPARE(Firm::data.whseIdList, QList<qint64>({7, 8}));
        QCOMPARE(Firm::data.tpLabelIdList, QList<qint64>({3, 0}));
        QCOMPARE(Firm::data.splLabelIdList, QList<qint64>({0}));
        QCOMPARE(Firm::data.attrIdList, QList<qint64>({0}));
        QCOMPARE(Firm::data.firmId, std::optional<qint64>(1001)); // kept from sign-in
        QCOMPARE(Firm::data.tradeId, std::optional<qint64>(1));

        // The configuration reaches the formatters.
        QCOMPARE(firmFormat().decimalPrice, std::optional<int>(3));
        QCOMPARE(firmFormat().dateFormat, QStringLiteral("yyyy/MM/dd"));
        QCOMPARE(firmFormat().zeroPadding, true);

        // Modules in the server's order; a later one of an id replaces the earlier; 105/106
        // take the firm's dimension names.
        QCOMPARE(Firm::moduleList.keys(), QList<qint64>({401, 105, 106}));
        QCOMPARE(Firm::moduleList.find(401)->name, std::optional<QString>(QStringLiteral("仓库管理")));
        QCOMPARE(Firm::moduleList.find(105)->name, std::optional<QString>(QStringLiteral("色系")));
        QCOMPARE(Firm::moduleList.find(106)->name, std::optional<QString>(QStringLiteral("码数")));
        QCOMPARE(Firm::helpList.size(), 1);

        // Defaults: a non-administrator limited to warehouses 7 and 8 starts in 7.
        QTRY_VERIFY_WITH_TIMEOUT(Firm::defaultWarehouse && Firm::defaultWarehouse->id == 7, 5000);
        QCOMPARE(server().requestsTo("other/config/default_bill_info").value(0).queryValue("default_owner_id"),
                 std::optional<QString>("2001"));
        QCOMPARE(Firm::defaultCustomer->name, std::optional<QString>(QStringLiteral("散客")));
        QVERIFY(Firm::defaultSupplier && !Firm::defaultSupplier->id);
        QVERIFY(Firm::defaultOwner && Firm::defaultOwner->excelImport);
        QTRY_VERIFY_WITH_TIMEOUT(Firm::defaultGoodsClass.has_value(), 5000);
        QCOMPARE(Firm::defaultGoodsClass->name, QStringLiteral("服装"));
        QCOMPARE(Firm::defaultUnit->id, std::optional<qint64>(21));
        QTRY_VERIFY_WITH_TIMEOUT(Firm::defaultPriceLevel.has_value(), 5000);
        QCOMPARE(Firm::defaultPriceLevel->name, std::optional<QString>(QStringLiteral("批发价")));
        QTRY_VERIFY_WITH_TIMEOUT(Firm::receiptConfig.has_value(), 5000);
        QCOMPARE(Firm::receiptConfig->endFeedLines, std::optional<qint64>(3));
        QTRY_COMPARE_WITH_TIMEOUT(Firm::attrTypeList.size(), 1, 5000);

        // Goods fields: the name before the code, the main picture hidden.
        QTRY_VERIFY_WITH_TIMEOUT(!BaseField::codeBeforeName, 5000);
        QVERIFY(!BaseField::showMainImage);
        QCOMPARE(BaseField::goodsFieldList().size(), 3);
    }

    void aNewSessionStartsFromNothing() {
        testenv::wait(Firm::initConfigData());
        QVERIFY(!Firm::billConfigList.isEmpty());
        QCOMPARE(TimeUtils::monthDayFormat(), QStringLiteral("MM/dd"));
        QCOMPARE(TimeUtils::dateInputMask(), QStringLiteral("9999/99/99"));
        // The next firm starts from the default formats, even when its configuration fails.
        Fault broken;
        broken.kind = Fault::Kind::NegativeCode;
        broken.path = QStringLiteral("other/config/system");
        server().addFault(broken);
        signIn();
        QCOMPARE(TimeUtils::monthDayFormat(), QStringLiteral("MM-dd"));
        QCOMPARE(TimeUtils::dateInputMask(), QStringLiteral("9999-99-99"));
        testenv::wait(Firm::loadFirmConfig());
        QCOMPARE(TimeUtils::monthDayFormat(), QStringLiteral("MM-dd"));
        server().clearFaults();
        Firm::reset();
        QVERIFY(Firm::billConfigList.isEmpty());
        QVERIFY(Firm::moduleList.isEmpty());
        QVERIFY(!Firm::config);
        QVERIFY(!firmFormat().decimalPrice);
        QCOMPARE(Firm::data.userName, QString());
        // A late answer of the ended session is dropped.
        QTest::qWait(1700); // an answer that must not land: a fixed wait is the check
        QVERIFY(Firm::warehouseList.isEmpty());
    }

    void sessionFeedsMailAndBatchFlow() {
        BillGoodsData batchGoods;
        batchGoods.batchState = true;
        QVERIFY(!batchGoods.needSelectSku(BillType::Sale)); // no configuration yet: off
        QVERIFY(!SysEmail::configured(SysEmail::firmSettings()));
        testenv::wait(Firm::initConfigData());
        // The firm's own mailbox sends mail.
        const SmtpSettings mail = SysEmail::firmSettings();
        QCOMPARE(mail.host, QStringLiteral("smtp.b.cn"));
        QCOMPARE(mail.port, qint64(587));
        QCOMPARE(mail.userName, QStringLiteral("a@b.cn"));
        QCOMPARE(mail.password, QStringLiteral("mail-pw"));
        QVERIFY(SysEmail::configured(mail));
        // Batch flow is on for this firm: a sale picks the batch first.
        QVERIFY(batchGoods.needSelectSku(BillType::Sale));
        Firm::reset();
        QVERIFY(!batchGoods.needSelectSku(BillType::Sale));
        QVERIFY(!SysEmail::configured(SysEmail::firmSettings()));
    }

    void billConfigReloadAndFailure() {
        QVERIFY(testenv::wait(Firm::loadBillConfig()));
        BillConfigData stale;
        stale.typeId = BillType{99};
        Firm::billConfigList.insert(99, stale);
        QVERIFY(testenv::wait(Firm::loadBillConfig()));
        QCOMPARE(Firm::billConfigList.keys(), QList<qint64>({0, 4, 1, 99})); // replaced by id, never dropped

        Fault f;
        f.kind = Fault::Kind::NegativeCode;
        f.path = QStringLiteral("other/config/bill");
        f.code = -1;
        f.message = QStringLiteral("服务繁忙");
        server().addFault(f);
        QVERIFY(!testenv::wait(Firm::loadBillConfig()));
        QCOMPARE(toastText(), QStringLiteral("单据配置信息加载失败,服务繁忙"));
        QCOMPARE(Firm::billConfigList.size(), 4);
    }

    void moduleListFailureDoesNotFallOpen() {
        Fault f;
        f.kind = Fault::Kind::NegativeCode;
        f.path = QStringLiteral("sys/module/list");
        server().addFault(f);
        testenv::wait(Firm::loadModuleList());
        QVERIFY(!Firm::moduleListLoaded());
        QVERIFY(!Firm::modulePower(QStringLiteral("WarehouseListForm")));
        QVERIFY(!Firm::modulePower(QStringLiteral("AnyPage")));
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::modulePower(QStringLiteral("AnyPage")));
    }

    void changesSendWhatWasGiven() {
        FirmUpdate u;
        u.name = QStringLiteral("新商贸");
        QVERIFY(testenv::wait(Firm::updateFirm(u)));
        QCOMPARE(server().requestsTo("sys/firm/update").value(0).json(), Json({{"name", "新商贸"}}));

        FirmInitOptions o;
        o.delGoods = true;
        QVERIFY(!testenv::wait(Firm::initFirm(QStringLiteral("13800000001"), o))); // retCode 1
        const Json body = server().requestsTo("sys/firm/init").value(0).json();
        QCOMPARE(body["del_goods"], Json(true));
        QVERIFY(body["code"].get<std::string>() != "13800000001"); // encrypted
    }

    void tradeListLoadsOnce() {
        Firm::tradeList.clear();
        testenv::wait(Firm::loadTradeList());
        QCOMPARE(Firm::tradeList.size(), 3);
        testenv::wait(Firm::loadTradeList());
        QCOMPARE(server().requestsTo("sys/login/trade").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstFirm)

#include "tst_firm.moc"

} // namespace tst_firm
