#include "json/json_value.h"
#include "model/common_model.h"

#include "entity/home/sys_global_control_entity.h"
#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/audio_util.h"
#include "util/env.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/server_area.h"
#include "util/toast.h"

namespace {

QString commonAnswerText(const Json &data, const char *key) {
    const auto it = data.find(key);
    if (it == data.end() || it->is_null())
        return QString();
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}
} // namespace

QCoro::Task<std::optional<QString>> CommonModel::buildPageAcCode(QString pagePath, std::optional<qint64> ownerId) {
    Json body = Json::object();
    body["page_path"] = pagePath.toStdString();
    if (ownerId)
        body["owner_id"] = *ownerId;
    std::optional<QString> result;
    SuccessCallback<Json> onSuccess = [&result](const Json &answer, std::optional<qint64>) {
        result = answer.is_object() ? commonAnswerText(answer, "data") : QString();
    };
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("mina/share/page"), std::nullopt, body,
                                            onSuccess);
    co_return result;
}

QCoro::Task<void> CommonModel::shareWechatMall(QString title, QString pagePath, std::optional<QString> wechatImage) {
    if (shareHooks.wechatMall)
        co_await shareHooks.wechatMall(std::move(title), std::move(pagePath), std::move(wechatImage));
    else
        qDebug("share: no mini-program share dialog installed");
}

QCoro::Task<void> CommonModel::shareWebMall(QString link, QString title) {
    if (shareHooks.webMall)
        co_await shareHooks.webMall(std::move(link), std::move(title));
    else
        qDebug("share: no web share dialog installed");
}

QCoro::Task<std::optional<Json>> CommonModel::buildGoodsAcCode(QList<qint64> goodsIds, qint64 sceneId) {
    Json query = Json::object();
    query["owner_id"] = jsonOrNull(Firm::data.ownerId);
    query["scene_id"] = sceneId;
    query["server"] = ServerArea::currArea().key.toStdString();
    if (goodsIds.size() == 1) {
        query["share_type"] = 1;
        query["goods_id"] = goodsIds.first();
    } else {
        QStringList ids;
        for (qint64 id : goodsIds)
            ids << QString::number(id);
        query["share_type"] = 2;
        query["goods_id_list"] = ids.join(QLatin1Char(',')).toStdString();
    }
    std::optional<Json> result;
    SuccessCallback<Json> onSuccess = [&result](const Json &answer, std::optional<qint64>) {
        if (!answer.is_object())
            return;
        const auto it = answer.find("data");
        if (it != answer.end() && !it->is_null())
            result = *it;
    };
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("mina/share/goods"), query, std::nullopt,
                                            onSuccess);
    co_return result;
}

bool CommonModel::isCloudBarcode(const QString &barcode) {
    return barcode.size() == 13 && barcode.startsWith(QLatin1String("69"));
}

GoodsListData CommonModel::cloudGoodsFromAnswer(const Json &data) {
    GoodsListData goods;
    if (!data.is_object())
        return goods;
    goods.barcode = commonAnswerText(data, "code");
    goods.name = commonAnswerText(data, "goodsName");
    goods.photo = commonAnswerText(data, "img");
    const auto price = data.find("price");
    if (price != data.end() && price->is_number())
        goods.defPrice = price->get<double>();
    else if (price != data.end() && price->is_string()) {
        // The service writes "." whatever the firm's style.
        const double v = NumUtil::plainReal(QString::fromStdString(price->get<std::string>()));
        goods.defPrice = std::isfinite(v) ? v : 0.0;
    }
    goods.description = commonAnswerText(data, "remark");
    QString unit;
    for (const QChar c : commonAnswerText(data, "unitName")) {
        const char16_t u = c.unicode();
        if ((u >= 0x4E00 && u <= 0x9FA5) || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
            unit.append(c);
    }
    goods.unitName = unit;
    return goods;
}

QCoro::Task<std::optional<GoodsListData>> CommonModel::getCloudGoods(QString barcode, bool silent) {
    std::optional<GoodsListData> result;
    if (isCloudBarcode(barcode)) {
        Json query = Json::object();
        query["barcode"] = barcode.toStdString();
        SuccessCallback<Json> onSuccess = [&result](const Json &answer, std::optional<qint64>) {
            const auto it = answer.is_object() ? answer.find("data") : answer.end();
            if (it != answer.end() && it->is_object())
                result = cloudGoodsFromAnswer(*it);
        };
        // Not found is an ordinary answer here: the caller hears the sound and sees nothing.
        ErrorCallback<Json> onErr = [](std::optional<qint64>, std::optional<QString>, const std::optional<Json> &) {};
        co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("base/cloud/goods"), query, std::nullopt,
                                                onSuccess, onErr);
    }
    if (!silent) {
        // (the name is chosen first: no co_await inside ?: with GCC 12)
        QString sound = QStringLiteral("error.wav");
        if (result)
            sound = QStringLiteral("ok.wav");
        co_await AudioUtil::playAssetSound(sound);
    }
    co_return result;
}

QCoro::Task<void> CommonModel::setMacosControl() {
    bool publishing = false;
    SuccessCallback<SysGlobalControlEntity> onSuccess = [&publishing](const SysGlobalControlEntity &e,
                                                                      std::optional<qint64>) {
        publishing = sysControlPublishing(e.data);
    };
    co_await DioUtils::requestNetwork<SysGlobalControlEntity>(Method::GET, QStringLiteral("sys/login/control"),
                                                              Json::object(), std::nullopt, onSuccess);
    if (publishing)
        ENV::isPublishing = true;
}

QCoro::Task<QList<HelpData>> CommonModel::getHelpList() {
    const std::optional<QList<HelpData>> answer =
        co_await servicecall::data<HelpEntity>(QStringLiteral("other/help/list"), Json::object());
    co_return answer.value_or(QList<HelpData>());
}

QCoro::Task<QList<BlockData>> CommonModel::loadBlockList(bool *ok) {
    Json query = Json::object();
    query["user_id"] = jsonOrNull(Firm::data.userId);
    query["trade_id"] = jsonOrNull(Firm::data.tradeId);
    QList<BlockData> list;
    bool received = false;
    SuccessCallback<BlockEntity> onSuccess = [&list, &received](const BlockEntity &e, std::optional<qint64>) {
        received = true;
        const QList<BlockData> blocks = e.data.value_or(QList<BlockData>());
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            BlockData b = blocks[i];
            b.title = Language::trans(b.rawTitle);
            b.index = b.sortId.value_or(i);
            list.append(std::move(b));
        }
    };
    co_await DioUtils::requestNetwork<BlockEntity>(Method::GET, QStringLiteral("home/block/list"), query, std::nullopt,
                                                   onSuccess);
    if (ok)
        *ok = received;
    co_return list;
}

QCoro::Task<std::optional<LogisticsData>> CommonModel::loadLogistics(QString code) {
    Json query = Json::object();
    query["code"] = code.toStdString();
    co_return co_await servicecall::data<LogisticsEntity>(QStringLiteral("base/cloud/logistics"), query);
}

QCoro::Task<QList<SysAdData>> CommonModel::loadAdList() {
    const std::optional<QList<SysAdData>> answer =
        co_await servicecall::data<SysAdEntity>(QStringLiteral("home/block/ad"), std::nullopt);
    co_return answer.value_or(QList<SysAdData>());
}

// ---- backups ----

QCoro::Task<QStringList> CommonModel::getBackupList() {
    const std::optional<QStringList> names =
        co_await servicecall::data<BackupListEntity>(QStringLiteral("sys/firm/get_backup"), std::nullopt);
    co_return names.value_or(QStringList());
}

QString CommonModel::backupSuffix(const QString &account) { return account.right(4); }

namespace {
// One long operation of the firm's data: the notice stays until the answer (no receive
// time-out, so a slow service is not taken for a failed one); success closes it, a failure's
// toast replaces it.
QCoro::Task<bool> commonLongPost(QString path, QString notice, CommonModel::Json body) {
    Toast::show(notice, 1000 * 1000, ToastPosition::Center);
    bool ok = false;
    SuccessCallback<CommonModel::Json> onSuccess = [&ok](const CommonModel::Json &, std::optional<qint64>) { ok = true; };
    const ErrorCallback<CommonModel::Json> noErr;
    co_await DioUtils::requestNetwork<CommonModel::Json>(Method::POST, path, std::nullopt, std::move(body), onSuccess,
                                                         noErr, false);
    if (ok)
        Toast::dismissAll();
    co_return ok;
}
} // namespace

QCoro::Task<bool> CommonModel::backupDb() {
    Json body = Json::object();
    body["suffix"] = backupSuffix(Firm::data.code.value_or(QString())).toStdString();
    co_return co_await commonLongPost(QStringLiteral("sys/firm/backup"), tt(QStringLiteral("正在备份数据，请稍后...")),
                                      std::move(body));
}

QCoro::Task<bool> CommonModel::RestoreDb(QString fileName) {
    Json body = Json::object();
    body["file_name"] = fileName.toStdString();
    co_return co_await commonLongPost(QStringLiteral("sys/firm/restore"), tt(QStringLiteral("正在还原数据，请稍后...")),
                                      std::move(body));
}
