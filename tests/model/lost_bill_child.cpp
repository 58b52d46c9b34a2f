// A bill being typed in a program that gets killed: the lost-bill kill test starts it, waits for
// its lines on stdout and sends it SIGKILL or SIGTERM.
//   lost_bill_child <preferences file> kill|term
//   lost_bill_child <preferences file> saved <access token>
// It writes the bill's record, prints "written"; with "term" it then edits a quantity without
// writing and prints "edited"; with "saved" it saves the bill as a draft on the stand-in named
// by ERP_CONFIG, lets a timer tick write again and prints "saved". It runs until a signal ends
// it.
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "platform/json_file_preferences.h"
#include "util/firm_format.h"
#include "util/quit_signals.h"
#include "util/secret_store.h"
#include "util/sp_util.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool saved = args.size() == 4 && args[2] == QLatin1String("saved");
    if (args.size() != 3 && !saved)
        return 2;
    wireCore();
    SpUtil::setBackend(std::make_shared<JsonFilePreferencesService>(args[1]));
    SpUtil::setSecretStore(std::make_shared<MemorySecretStore>());
    QCoro::waitFor(SpUtil::getInstance());
    if (saved)
        SpUtil::putString(QStringLiteral("accessToken"), args[3]);
    FirmData record;
    record.firmId = 1001;
    record.userId = 7;
    record.viewCostPrice = true;
    Firm::signIn(record);
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    firmFormat().decimalTotal = 2;
    BillConfigData config;
    config.typeName = QStringLiteral("销售单");
    Firm::billConfigList.insert(4, config);
    if (!installQuitSignals())
        return 3;

    BM *bill = BM::newBill(&app);
    bill->typeId = BillType::Sale;
    bill->tp.id = 7;
    bill->tp.name = QStringLiteral("王五");
    bill->warehouse.id = 1;
    bill->warehouse.name = QStringLiteral("总仓");
    bill->commentCtrl->setText(QStringLiteral("下午送"));
    for (qint64 goods : {601, 603}) {
        auto *line = new CartGoods(bill);
        line->id = goods;
        line->name = QStringLiteral("货品%1").arg(goods);
        line->whseId = 1;
        auto sku = std::make_shared<GoodsSku>(line);
        sku->idMap[SkuKey::spec] = goods * 10;
        sku->price = sku->cartPrice = 12.5;
        sku->setQty(2);
        line->itemList.append(sku);
        if (goods == 603)
            sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 3.0, std::nullopt});
        bill->addCartGoods(line);
    }
    bill->refreshTotal();
    bill->saveBillLostCache();
    {
        // The record goes to disk off this thread: "written" once the file holds it.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, path = args[1]] {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains("billLostCache/1001/7"))
                loop.quit();
        });
        poll.start(5);
        loop.exec();
    }
    std::printf("written\n");
    std::fflush(stdout);
    if (saved) {
        if (!QCoro::waitFor(bill->saveBill(0)))
            return 4;
        bill->saveBillLostCache(); // the form's next tick
        std::printf("saved\n");
        std::fflush(stdout);
    }
    if (args[2] == QLatin1String("term")) {
        for (CartGoods *line : std::as_const(bill->cartGoodsList))
            if (line->id == 601)
                line->itemList.first()->setQty(9);
        bill->refreshTotal();
        std::printf("edited\n");
        std::fflush(stdout);
    }
    return app.exec();
}
