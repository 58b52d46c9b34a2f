#pragma once
// Small server services used all over the client: mini-program codes, the two share dialogs
// (shown by the UI through shareHooks), the cloud goods look-up, the review flag, the help
// list, the dashboard blocks and adverts, and parcel tracking. Static calls that never throw;
// a failed call gives its empty value after the client's toast.
#include "entity/base/goods_list_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/home/backup_list_entity.h"
#include "entity/home/sys_ad_entity.h"
#include "entity/other/help_entity.h"
#include "entity/other/logistics_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

// The dialogs of the two share actions; installed by the UI at start-up.
struct ShareHooks {
    std::function<QCoro::Task<void>(QString title, QString pagePath, std::optional<QString> wechatImage)> wechatMall;
    std::function<QCoro::Task<void>(QString link, QString title)> webMall;
};

class CommonModel {
public:
    using Json = nlohmann::ordered_json;

    static inline ShareHooks shareHooks;

    // POST "mina/share/page": the storage path of the page's code picture; "" when the answer
    // has no data, none when the call failed.
    static QCoro::Task<std::optional<QString>> buildPageAcCode(QString pagePath, std::optional<qint64> ownerId = std::nullopt);
    // The mini-program share dialog (desktop) or card of a page.
    static QCoro::Task<void> shareWechatMall(QString title, QString pagePath,
                                             std::optional<QString> wechatImage = std::nullopt);
    // The web-link share dialog with the QR code of the link.
    static QCoro::Task<void> shareWebMall(QString link, QString title);
    // POST "mina/share/goods" (query only): the answer's data, none on failure or without it.
    static QCoro::Task<std::optional<Json>> buildGoodsAcCode(QList<qint64> goodsIds, qint64 sceneId);
    // Only a 13-character code that begins with "69" is looked up; plays "ok.wav" for a
    // record and "error.wav" otherwise unless silent. A failure shows nothing.
    static QCoro::Task<std::optional<GoodsListData>> getCloudGoods(QString barcode, bool silent = false);
    // GET "sys/login/control": sets ENV::isPublishing when the first "publishing" entry is at
    // state 1; never clears it.
    static QCoro::Task<void> setMacosControl();
    // GET "other/help/list"; empty when the call fails or the answer has no list.
    static QCoro::Task<QList<HelpData>> getHelpList();
    // GET "home/block/list" for the signed-in user and trade; titles translated, "index" the
    // position or the block's "sort_id".
    // `ok` (kept alive by the awaiting caller) tells a failure from an empty list.
    static QCoro::Task<QList<BlockData>> loadBlockList(bool *ok = nullptr);
    // GET "base/cloud/logistics" of a courier number.
    static QCoro::Task<std::optional<LogisticsData>> loadLogistics(QString code);
    // GET "home/block/ad".
    static QCoro::Task<QList<SysAdData>> loadAdList();

    // GET "sys/firm/get_backup": the names of the firm's stored backups, in the service's
    // order; empty when the call failed or there are none.
    static QCoro::Task<QStringList> getBackupList();
    // POST "sys/firm/backup" with the account's last four characters as "suffix". Backup and
    // restore run without the receive time-out: their notice stays until the answer, and a
    // success closes it.
    static QCoro::Task<bool> backupDb();
    // POST "sys/firm/restore" with the chosen name.
    static QCoro::Task<bool> RestoreDb(QString fileName);
    // The last four characters of an account; a shorter one whole.
    static QString backupSuffix(const QString &account);

    // The cloud answer's data as a goods record (unit name: CJK ideographs and Latin letters
    // only; a price that is no number is 0).
    static GoodsListData cloudGoodsFromAnswer(const Json &data);
    // Whether a code is one the cloud look-up knows.
    static bool isCloudBarcode(const QString &barcode);
};
