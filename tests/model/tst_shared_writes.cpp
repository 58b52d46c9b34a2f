// labels: integration
// The writing model calls that screens share, against the stand-in: a second call while the
// first is unanswered sends nothing and is told at once that nothing was saved; once the
// first ended, the next call sends again.
#include "model/core_wiring.h"
#include "model/partner/cust_label_model.h"
#include "model/config/firm.h"
#include "model/config/owner_model.h"
#include "model/goods/attr_model.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/sku_model.h"
#include "model/goods/unit_model.h"
#include "model/mall/mall_home_design.h"
#include "model/goods/price_level_model.h"
#include "model/config/shop_model.h"
#include "model/stock/warehouse_model.h"
#include "scripted_dialogs.h"
#include "standin_all_routes.h"
#include "standin_fixture.h"
#include "test_env.h"

#include <QtTest>
#include <functional>
#include <memory>

namespace tst_shared_writes {

using standin::Fault;
using Json = nlohmann::ordered_json;

namespace {
// One call of a model write: true when it says something was saved.
using Write = std::function<QCoro::Task<bool>()>;

struct Call {
    bool done = false;
    bool saved = false;
};

// Starts the write and leaves it running; the call records how it ended.
std::shared_ptr<Call> start(const Write &write) {
    auto call = std::make_shared<Call>();
    [](std::shared_ptr<Call> call, Write write) -> QCoro::Task<void> {
        call->saved = co_await write();
        call->done = true;
    }(call, write);
    return call;
}

QHash<QString, Write> writes() {
    return {
        {"updateFirm",
         [] {
             FirmUpdate u;
             u.name = QStringLiteral("新公司");
             return Firm::updateFirm(u);
         }},
        {"updateFirmTrade", [] { return Firm::updateFirmTrade(2); }},
        {"postLevel",
         []() -> QCoro::Task<bool> {
             if (auto *d = testenv::ScriptedDialogs::active())
                 d->switchAnswers << SwitchInputAnswer{QStringLiteral("会员价"), false};
             const std::optional<PriceLevelData> saved = co_await PriceLevelModel::postLevel();
             co_return saved.has_value();
         }},
        {"postLabel",
         []() -> QCoro::Task<bool> {
             const QString name = QStringLiteral("老客");
             const QString group = QStringLiteral("等级");
             const std::optional<Json> answer = co_await CustLabelModel::postLabel(name, group);
             co_return answer.has_value();
         }},
        {"shopSave",
         []() -> QCoro::Task<bool> {
             const QString name = QStringLiteral("东门店");
             const SaveAnswer<ShopListData> answer = co_await ShopModel::saveInfo(name);
             co_return answer.accepted;
         }},
        {"warehouseSave",
         []() -> QCoro::Task<bool> {
             // Once saved, the name is the firm's: a later save of it is confirmed first.
             if (auto *d = testenv::ScriptedDialogs::active())
                 d->confirmAnswers << true;
             const QString name = QStringLiteral("北仓");
             const SaveAnswer<WhseData> answer = co_await WarehouseModel::saveWhseInfo(name);
             co_return answer.accepted;
         }},
        {"mallHomeAdd", [] { return MallHomeDesign::addAtOnce(1); }},
        {"ownerSave",
         []() -> QCoro::Task<bool> {
             const QString name = QStringLiteral("小王");
             const SaveAnswer<OwnerData> answer = co_await OwnerModel::saveOwnerInfo(name);
             co_return answer.accepted;
         }},
        {"attrSave",
         []() -> QCoro::Task<bool> {
             const QString name = QStringLiteral("纯棉");
             const std::optional<qint64> id = co_await AttrModel::saveAttr(name, 1);
             co_return id.has_value();
         }},
        {"skuPost",
         []() -> QCoro::Task<bool> {
             const QString name = QStringLiteral("藏青");
             const std::optional<qint64> id = co_await SkuModel::postSingleSku(2, 1, name);
             co_return id.has_value();
         }},
        {"specAppend",
         []() -> QCoro::Task<bool> {
             const QString name = QStringLiteral("箱");
             const std::optional<Json> added = co_await UnitModel::appendSpec(name, 1, 12);
             co_return added.has_value();
         }},
        {"barcodeGoods",
         []() -> QCoro::Task<bool> {
             const QString code = QStringLiteral("6901234567892");
             const QString name = QStringLiteral("扫码货品");
             const QString none;
             const ImgData noPicture;
             const std::optional<BillGoodsData> goods =
                 co_await GoodsInfoModel::postBarCodeGoods(code, none, name, noPicture, 1, none, 5);
             co_return goods.has_value();
         }},
    };
}
} // namespace

class TstSharedWrites : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    int writesTo(const QString &path) {
        int n = 0;
        for (const standin::Request &r : server().requests())
            n += r.path == path && r.method != QLatin1String("GET") ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAllRoutes(server());
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        m_standin->signIn();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        server().clearFaults();
        server().releaseStalled();
        m_dialogs.reset();
    }

    void secondCallWhileTheFirstRunsSendsNothing_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("path");
        QTest::newRow("firm update") << "updateFirm" << "sys/firm/update";
        QTest::newRow("firm trade") << "updateFirmTrade" << "sys/firm/trade";
        QTest::newRow("price level") << "postLevel" << "base/price/level";
        QTest::newRow("partner label") << "postLabel" << "base/customer/label";
        QTest::newRow("shop") << "shopSave" << "base/shop/list";
        QTest::newRow("warehouse") << "warehouseSave" << "base/warehouse/list";
        QTest::newRow("shop home element") << "mallHomeAdd" << "mall/search/info";
        QTest::newRow("salesman") << "ownerSave" << "base/owner/list";
        QTest::newRow("attribute value") << "attrSave" << "base/attr/list";
        QTest::newRow("sku") << "skuPost" << "base/sku";
        QTest::newRow("unit spec") << "specAppend" << "base/unit/append_spec";
        QTest::newRow("barcode goods") << "barcodeGoods" << "base/goods/info";
    }
    void secondCallWhileTheFirstRunsSendsNothing() {
        QFETCH(QString, write);
        QFETCH(QString, path);
        const Write call = writes().value(write);
        QVERIFY(call);
        Fault hold;
        hold.kind = Fault::Kind::Stall;
        hold.method = QStringLiteral("write");
        hold.path = path;
        hold.times = -1;
        server().addFault(hold);

        const std::shared_ptr<Call> first = start(call);
        QTRY_COMPARE(writesTo(path), 1);
        QVERIFY(!first->done);
        // Pressed again while the first is unanswered: told at once that nothing was saved.
        const std::shared_ptr<Call> second = start(call);
        QTRY_VERIFY(second->done);
        QVERIFY(!second->saved);
        QCOMPARE(writesTo(path), 1);

        server().clearFaults();
        server().releaseStalled();
        QTRY_VERIFY_WITH_TIMEOUT(first->done, 10000);
        // The first has ended: the slot is free for the next press.
        const std::shared_ptr<Call> third = start(call);
        QTRY_VERIFY_WITH_TIMEOUT(third->done, 10000);
        QCOMPARE(writesTo(path), 2);
    }

    // A run of entries (a SKU name after another, the next line's new spec) is not a second
    // press: the other record is sent while the first is unanswered.
    void anotherRecordWhileTheFirstRunsIsSent_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("sku") << "base/sku";
        QTest::newRow("unit spec") << "base/unit/append_spec";
        QTest::newRow("attribute value") << "base/attr/list";
    }
    void anotherRecordWhileTheFirstRunsIsSent() {
        QFETCH(QString, path);
        const auto call = [&path](const QString &name) -> Write {
            if (path == QLatin1String("base/sku"))
                return [name]() -> QCoro::Task<bool> {
                    const std::optional<qint64> id = co_await SkuModel::postSingleSku(2, 1, name);
                    co_return id.has_value();
                };
            if (path == QLatin1String("base/unit/append_spec"))
                return [name]() -> QCoro::Task<bool> {
                    const std::optional<Json> added = co_await UnitModel::appendSpec(name, 1, 6);
                    co_return added.has_value();
                };
            return [name]() -> QCoro::Task<bool> {
                const std::optional<qint64> id = co_await AttrModel::saveAttr(name, 1);
                co_return id.has_value();
            };
        };
        Fault hold;
        hold.kind = Fault::Kind::Stall;
        hold.method = QStringLiteral("write");
        hold.path = path;
        hold.times = -1;
        server().addFault(hold);
        const std::shared_ptr<Call> first = start(call(QStringLiteral("甲")));
        QTRY_COMPARE(writesTo(path), 1);
        const std::shared_ptr<Call> second = start(call(QStringLiteral("乙")));
        QTRY_COMPARE(writesTo(path), 2);
        QVERIFY(!first->done);
        QVERIFY(!second->done);
        server().clearFaults();
        server().releaseStalled();
        QTRY_VERIFY_WITH_TIMEOUT(first->done && second->done, 10000);
    }
};

QTEST_GUILESS_MAIN(TstSharedWrites)

#include "tst_shared_writes.moc"

} // namespace tst_shared_writes
