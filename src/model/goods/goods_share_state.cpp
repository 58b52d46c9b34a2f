#include "model/goods/goods_share_state.h"

#include "model/common_model.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/qr_renderer.h"
#include "util/server_area.h"
#include "util/tencent_cos.h"
#include "util/toast.h"
#include "util/url_encrypt_utils.h"

#include <QRandomGenerator>
#include <QUuid>

namespace {
const QString kNoScene = QStringLiteral("分享场景码还未生成或生成失败！暂无法进行分享");
}

GoodsShareState::GoodsShareState(GoodsShareParams params, QObject *parent)
    : QObject(parent),
      randomScene([] { return qint64(QRandomGenerator::global()->bounded(10000, 100000)); }),
      newCodeImageKey([] {
          return QStringLiteral("mall/%1/%2.png")
              .arg(Firm::data.firmId.value_or(0))
              .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
      }),
      goodsIdList(params.goodsIds), tipsText(params.tips.value_or(QString())), sceneId(params.sceneId),
      codeImageKey(params.codeImageKey), m_fromHistory(params.sceneId.has_value()),
      m_openedWithCode(params.codeImageKey && !params.codeImageKey->isEmpty()) {
    for (const PriceLevelData &level : Firm::priceLevelList)
        if (level.type.value_or(QString()) != QLatin1String("P"))
            levelList << level;
}

std::optional<PriceLevelData> GoodsShareState::currentLevel() const {
    if (levelIndex < 0 || levelIndex >= levelList.size())
        return std::nullopt;
    return levelList[levelIndex];
}

std::optional<PriceLevelData> GoodsShareState::rowsLevel() const {
    if (rowsLevelIndex < 0 || rowsLevelIndex >= levelList.size())
        return std::nullopt;
    return levelList[rowsLevelIndex];
}

QCoro::Task<void> GoodsShareState::loadData() {
    const ScreenWork::Ticket self = m_work.alive();
    if (co_await self(loadGoodsSharePrice()))
        co_await buildQrCode();
}

QCoro::Task<void> GoodsShareState::loadGoodsSharePrice(std::optional<qint64> levelId) {
    // Only the level asked last may fill the rows: an older answer would put its prices
    // under the newer level.
    const ScreenWork::Ticket self = m_work.latest(slot::price);
    const qsizetype asked = levelIndex;
    m_priceLoading = true;
    Json query = Json::object();
    QStringList ids;
    for (qint64 id : goodsIdList)
        ids << QString::number(id);
    query["id_list"] = ids.join(QLatin1Char(',')).toStdString();
    if (levelId)
        query["level_id"] = *levelId;
    if (!sceneId) {
        if (const auto level = currentLevel(); level && level->id)
            query["level_id"] = *level->id;
    } else {
        query["scene_id"] = *sceneId;
    }
    std::optional<QList<GoodsListPriceData>> answer;
    SuccessCallback<GoodsListPriceEntity> onSuccess = [&answer](const GoodsListPriceEntity &e, std::optional<qint64>) {
        answer = e.data.value_or(QList<GoodsListPriceData>());
    };
    if (!co_await self(DioUtils::requestNetwork<GoodsListPriceEntity>(Method::GET, QStringLiteral("mina/share/price"),
                                                                        query, std::nullopt, onSuccess)))
        co_return;
    m_priceLoading = false;
    if (!answer) {
        // A failure keeps the rows, and the menu goes back to their level.
        levelIndex = rowsLevelIndex;
        Q_EMIT changed();
        co_return;
    }
    rows = *answer;
    rowsLevelIndex = asked;
    Q_EMIT changed();
}

QCoro::Task<void> GoodsShareState::buildQrCode() {
    const ScreenWork::Ticket self = m_work.alive();
    if (shareToInter) {
        if (logo.isNull() && !Firm::data.logo.isEmpty()) {
            const auto answer = co_await self(ImageUtils::getNetImageBytes(Firm::data.logo, CosStyle::crop200));
            if (!self)
                co_return;
            const std::optional<QByteArray> &bytes = answer;
            QImage image;
            if (bytes && image.loadFromData(*bytes))
                logo = image;
        }
        buildWebMallCode();
    }
    if (shareToWechat && !co_await self(buildACode()))
        co_return;
    Q_EMIT changed();
}

void GoodsShareState::buildWebMallCode() {
    if (!sceneId)
        sceneId = randomScene();
    webMallCode = QrRenderer::render(webMallLink(), kQrSize, logo);
}

QString GoodsShareState::webMallLink() const {
    ShareUrlArgs args;
    if (rows.size() == 1)
        args.goodsId = rows.first().id;
    args.sceneId = sceneId;
    return UrlEncryptUtil::generateShareUrl(args);
}

QCoro::Task<void> GoodsShareState::buildACode() {
    const ScreenWork::Ticket self = m_work.alive();
    if (m_openedWithCode && !codeBytes) {
        const auto bytes = co_await self(ImageUtils::getNetImageBytes(codeImageKey.value_or(QString()), CosStyle::crop400));
        if (!self)
            co_return;
        if (bytes)
            codeBytes = *bytes;
        Q_EMIT changed();
        co_return;
    }
    if (codeBytes)
        co_return; // built once; a second confirmation reuses it
    const auto held = co_await self(CommonModel::buildGoodsAcCode(goodsIdList, sceneId.value_or(0)));
    if (!self)
        co_return;
    const std::optional<Json> &answer = held;
    if (!answer || !answer->is_object()) {
        Toast::show(tt(kNoScene));
        co_return;
    }
    const auto stream = answer->find("stream");
    if (stream != answer->end() && stream->is_string())
        codeBytes = QByteArray::fromBase64(QByteArray::fromStdString(stream->get<std::string>()));
    const auto id = answer->find("id");
    if (id != answer->end()) {
        const qint64 code = id->is_number_integer() ? id->get<qint64>()
                            : id->is_string()       ? strToInt(QString::fromStdString(id->get<std::string>()))
                                                    : 0;
        if (code != 0) {
            pendingCodeId = code;
            sceneId = code;
        }
    }
    if (codeBytes)
        Q_EMIT changed();
}

QCoro::Task<void> GoodsShareState::chooseLevel(qsizetype index) {
    if (index < 0 || index >= levelList.size())
        co_return;
    levelIndex = index;
    co_await loadGoodsSharePrice(levelList[index].id);
}

GoodsShareState::Json GoodsShareState::buildGoodsList() const {
    Json list = Json::array();
    const auto level = rowsLevel();
    for (const GoodsListPriceData &row : rows) {
        for (const GoodsListPriceDataPriceList &spec : row.priceList.value_or(QList<GoodsListPriceDataPriceList>())) {
            Json entry = Json::object();
            entry["goods_id"] = row.id ? Json(*row.id) : Json();
            entry["spec_id"] = spec.specId ? Json(*spec.specId) : Json();
            entry["price"] = spec.price ? Json(*spec.price) : Json();
            entry["level_price"] = spec.levelPrice ? Json(*spec.levelPrice) : Json();
            entry["price_level_id"] = level && level->id ? Json(*level->id) : Json();
            list.push_back(entry);
        }
    }
    return list;
}

QCoro::Task<bool> GoodsShareState::saveSharePrice() {
    const ScreenWork::Ticket self = m_work.alive();
    if (m_priceLoading)
        co_return false;
    const Json goods = buildGoodsList();
    std::optional<QString> uploadedKey;
    if (shareToWechat && pendingCodeId) {
        if (!codeBytes) {
            Toast::show(tt(QStringLiteral("小程序二维码还未生成，暂无法分享")));
            co_return false;
        }
        // The record names the image only once it is stored.
        const QString key = newCodeImageKey();
        const ScreenWork::Answer<bool> stored = co_await self(TencentCos::instance().upload(key, *codeBytes));
        if (!stored.held())
            co_return false;
        if (!stored.answer()) {
            Toast::show(tt(QStringLiteral("小程序二维码图片上传失败，请重试")));
            co_return false;
        }
        uploadedKey = key;
    }
    Json body = Json::object();
    body["share_type"] = 2;
    body["owner_id"] = Firm::data.ownerId ? Json(*Firm::data.ownerId) : Json();
    body["scene_id"] = sceneId ? Json(*sceneId) : Json();
    body["tips"] = tipsText.toStdString();
    body["goods_list"] = goods;
    body["code_image"] = uploadedKey.value_or(codeImageKey.value_or(QString())).toStdString();
    bool saved = false;
    SuccessCallback<Json> onSuccess = [&saved](const Json &, std::optional<qint64>) { saved = true; };
    if (!co_await self(DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("mina/share/save"), std::nullopt, body,
                                                      onSuccess)))
        co_return saved;
    if (saved) {
        if (uploadedKey)
            codeImageKey = uploadedKey;
        pendingCodeId.reset();
    }
    co_return saved;
}

QCoro::Task<bool> GoodsShareState::prepareShare() {
    if (!sceneId) {
        Toast::show(tt(kNoScene));
        co_return false;
    }
    if (!co_await saveSharePrice()) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("分享信息保存失败，将无法分享"));
        co_await DialogHooks::showTips(tips);
        co_return false;
    }
    co_return true;
}

QString GoodsShareState::webMallTitle() const {
    return Firm::data.firmName + QStringLiteral("\n\n") + (rows.isEmpty() ? QString() : rows.first().name.value_or(QString()));
}

QCoro::Task<void> GoodsShareState::shareWebMall() {
    const ScreenWork::Ticket self = m_work.alive();
    if (!(co_await self(prepareShare())).yes())
        co_return;
    const QString link = webMallLink();
    co_await CommonModel::shareWebMall(link, webMallTitle());
}

QCoro::Task<void> GoodsShareState::shareImage(std::function<QCoro::Task<QByteArray>()> capture) {
    const ScreenWork::Ticket self = m_work.alive();
    if (!(co_await self(prepareShare())).yes())
        co_return;
    Toast::show(tt(QStringLiteral("正在构建图片......")), 10000);
    const QByteArray bytes = capture ? co_await capture() : QByteArray();
    const QString name = QStringLiteral("share_") + QString::number(sceneId.value_or(0));
    if (!bytes.isEmpty())
        co_await ImageUtils::shareFileOrText(bytes, name, QStringLiteral("image/png"));
    Toast::dismissAll();
}

QString GoodsShareState::miniProgramPath() const {
    QString path = QStringLiteral("pages/home/index?firmId=%1&server=%2&ownerId=%3&sceneId=%4")
                       .arg(Firm::data.firmId.value_or(0))
                       .arg(ServerArea::currArea().key)
                       .arg(Firm::data.ownerId.value_or(0))
                       .arg(sceneId.value_or(0));
    if (goodsIdList.size() == 1 && !rows.isEmpty() && rows.first().id)
        path += QStringLiteral("&goodsId=") + QString::number(*rows.first().id);
    return path;
}

QString GoodsShareState::miniProgramTitle() const {
    if (!tipsText.isEmpty())
        return tipsText;
    return ttArgs(QStringLiteral("%s向你分享%s款货品"), {Firm::data.firmName, QString::number(rows.size())});
}

std::optional<QString> GoodsShareState::sharePhoto() const {
    for (const GoodsListPriceData &row : rows)
        if (row.photo && !row.photo->isEmpty())
            return row.photo;
    return std::nullopt;
}

QCoro::Task<void> GoodsShareState::shareMiniProgram() {
    const ScreenWork::Ticket self = m_work.alive();
    if (!(co_await self(prepareShare())).yes())
        co_return;
    const QString path = miniProgramPath();
    const std::optional<QString> photo = sharePhoto();
    if (!photo) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("所选货品没有图片，系统将用默认图片分享，确认继续吗？"));
        if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
            co_return;
    }
    const QString image =
        ImageUtils::imageUrl(photo.value_or(QStringLiteral("sys/share/goods_share.jpg")), CosStyle::crop640);
    co_await CommonModel::shareWechatMall(miniProgramTitle(), path, image);
}

void GoodsShareState::moveToTop(qsizetype index) {
    if (index <= 0 || index >= rows.size())
        return;
    rows.move(index, 0);
    Q_EMIT changed();
}

void GoodsShareState::moveToEnd(qsizetype index) {
    if (index < 0 || index >= rows.size() - 1)
        return;
    rows.move(index, rows.size() - 1);
    Q_EMIT changed();
}

bool GoodsShareState::removeRow(qsizetype index) {
    if (rows.size() <= 1 || index < 0 || index >= rows.size())
        return false;
    rows.removeAt(index);
    Q_EMIT changed();
    return true;
}

void GoodsShareState::setRowPrice(qsizetype index, double price) {
    if (index < 0 || index >= rows.size())
        return;
    GoodsListPriceData &row = rows[index];
    row.price = price;
    if (row.priceList && row.priceList->size() == 1)
        (*row.priceList)[0].price = price;
    Q_EMIT changed();
}

void GoodsShareState::setSpecPrices(qsizetype index, const QList<double> &prices) {
    if (index < 0 || index >= rows.size() || !rows[index].priceList)
        return;
    GoodsListPriceData &row = rows[index];
    for (qsizetype i = 0; i < row.priceList->size() && i < prices.size(); ++i) {
        GoodsListPriceDataPriceList &spec = (*row.priceList)[i];
        spec.price = prices[i];
        if (spec.specId && spec.specId == row.defSpecId)
            row.price = prices[i];
    }
    Q_EMIT changed();
}

#include "moc_goods_share_state.cpp"
