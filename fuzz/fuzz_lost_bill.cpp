// The unsaved bill's record as a new bill reads it after its first frame: the text stored under
// the signed-in account's key, offered to a new bill of its type, taken up whole or refused with
// the bill untouched and the record kept, then the taken bill stored again as its own record.
#include "fuzz_support.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "platform/services.h"
#include "util/firm_format.h"
#include "util/secret_store.h"
#include "util/sp_util.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// The record reaches the bill from the preferences in memory, as the program reads it once the
// file is open: the file itself is the preferences target's. Kept in memory here, an input costs
// no file write and wait for the disk (each put and the reader's own flush wrote one).
class MemoryPreferences final : public PreferencesService {
public:
    bool open() override { return true; }
    std::optional<QByteArray> load() override { return m_image; }
    bool save(const QByteArray &image) override {
        m_image = image;
        return true;
    }

private:
    QByteArray m_image;
};

// The seeds are records the program wrote: with ERP_FUZZ_SEED_DIR set, the target writes the
// record of a typed sales draft there (two lines, one with a batch, a partner and a payment).
void writeSeeds(const QString &dir) {
    for (const bool batch : {false, true}) {
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        bill->tp.id = 7;
        bill->tp.name = QStringLiteral("王五");
        bill->warehouse.id = 1;
        bill->warehouse.name = QStringLiteral("总仓");
        bill->commentCtrl->setText(QStringLiteral("下午送"));
        auto cash = std::make_shared<SubjectItem>();
        cash->code = QStringLiteral("1001");
        cash->name = QStringLiteral("现金");
        bill->cash.itemList = {cash};
        for (const qint64 goods : {601, 603}) {
            auto *line = new CartGoods(bill.get());
            line->id = goods;
            line->name = QStringLiteral("货品%1").arg(goods);
            line->whseId = 1;
            auto sku = std::make_shared<GoodsSku>(line);
            sku->idMap[SkuKey::spec] = goods * 10;
            sku->price = sku->cartPrice = 12.5;
            sku->setQty(2);
            line->itemList.append(sku);
            if (batch && goods == 603)
                sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 3.0, std::nullopt});
            bill->addCartGoods(line);
        }
        bill->refreshTotal();
        bill->cash.setMoney(0, 20);
        bill->refreshTotal();
        bill->saveBillLostCache();
        QFile f(dir + (batch ? QStringLiteral("/seed-batch") : QStringLiteral("/seed-draft")));
        if (f.open(QIODevice::WriteOnly))
            f.write(SpUtil::getString(BM::lostCacheKey()).value_or(QString()).toUtf8());
    }
}

[[noreturn]] void broken(const char *what) {
    std::fprintf(stderr, "fuzz_lost_bill: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::start(argc, argv);
    SpUtil::reset();
    SpUtil::setBackend(std::make_shared<MemoryPreferences>());
    SpUtil::setSecretStore(std::make_shared<MemorySecretStore>());
    fuzz::wait(SpUtil::getInstance());
    FirmData record;
    record.firmId = 1001;
    record.userId = 7;
    record.viewCostPrice = true;
    record.userName = QStringLiteral("管理员");
    Firm::signIn(record);
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    firmFormat().decimalTotal = 2;
    BillConfigData config;
    config.typeName = QStringLiteral("销售单");
    Firm::billConfigList.insert(4, config);
    if (const QString dir = qEnvironmentVariable("ERP_FUZZ_SEED_DIR"); !dir.isEmpty())
        writeSeeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString key = BM::lostCacheKey();
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    SpUtil::putString(key, text);

    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;
    bill->commentCtrl->setText(QStringLiteral("正在录入"));
    bill->readBillLostCache();
    // A new bill of the record's type (the read does not depend on it), so that it is offered.
    if (const auto head = bill->lostCache.find("bill"); head != bill->lostCache.end() && head->is_object()) {
        const auto type = head->find("type_id");
        if (type != head->end() && type->is_number_integer())
            bill->typeId = billTypeKept(type->get<qint64>());
    }
    if (bill->lostBillOffer()) {
        if (bill->restoreBillLostCache()) {
            bill->saveBillLostCache();
            if (bill->lostBillOffer())
                broken("a bill taken up is offered again");
        } else {
            if (bill->commentCtrl->text() != QStringLiteral("正在录入") || !bill->cartGoodsList.isEmpty())
                broken("a record that does not read changed the open bill");
            if (SpUtil::getString(key) != text)
                broken("a record that does not read was not kept");
        }
    }
    // The next input starts from no record; the lines the bill let go are deleted now.
    SpUtil::remove(key);
    bill.reset();
    fuzz::settle();
    return 0;
}
