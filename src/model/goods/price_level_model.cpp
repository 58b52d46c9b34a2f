#include "model/goods/price_level_model.h"

#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/screen_work.h"
#include "util/toast.h"

namespace {
const QString kPath = QStringLiteral("base/price/level");
constexpr ScreenWork::Slot kPostLevel{"postLevel"};
} // namespace

QCoro::Task<void> PriceLevelModel::loadPriceLevel() {
    const quint64 session = Firm::generation();
    std::optional<PriceLevelEntity> answer;
    SuccessCallback<PriceLevelEntity> onSuccess = [&answer](const PriceLevelEntity &e, std::optional<qint64>) {
        answer = e;
    };
    co_await DioUtils::requestNetwork<PriceLevelEntity>(Method::GET, kPath, Json::object(), std::nullopt, onSuccess);
    if (!answer || session != Firm::generation())
        co_return;
    Firm::priceLevelList = answer->data.value_or(QList<PriceLevelData>());
    // No level carries the configured id: keep no default rather than a wrong one.
    Firm::defaultPriceLevel.reset();
    const std::optional<qint64> wanted = Firm::config ? Firm::config->defaultPriceLevelId : std::nullopt;
    for (const PriceLevelData &level : std::as_const(Firm::priceLevelList)) {
        if (wanted && level.id == wanted) {
            Firm::defaultPriceLevel = level;
            break;
        }
    }
}

QCoro::Task<std::optional<PriceLevelData>> PriceLevelModel::postLevel(std::optional<PriceLevelData> level) {
    std::optional<PriceLevelData> saved;
    // Held from the question on: a second press while one is asked or sent asks and sends nothing.
    const ScreenWork::Busy busy = sharedWrites().once(kPostLevel);
    if (!busy)
        co_return saved;
    const QString name = level ? level->name.value_or(QString()) : QString();
    SwitchInputRequest ask;
    ask.title = tt(QStringLiteral("请输入新的报价类型名称："));
    ask.subtitle = tt(QStringLiteral("例如：二级批发价，内部价，会员价等"));
    ask.initial = name;
    ask.maxLength = 50;
    ask.enablePaste = false;
    ask.switchLabel = ttArgs(QStringLiteral("价格跟踪\n┋开启后能记忆客户上一次%s，下次开单自动带入┋"),
                             {level ? name : tt(QStringLiteral("价格"))});
    ask.switchOn = level && level->track;
    const std::optional<SwitchInputAnswer> answer = co_await DialogHooks::showSwitchInput(ask);
    if (!answer || answer->text.isEmpty())
        co_return saved;
    Json body = Json::object();
    body["id"] = level && level->id ? Json(*level->id) : Json();
    body["name"] = answer->text.toStdString();
    body["track"] = answer->switchOn;
    body["type"] = (level ? level->type.value_or(QString()) : QStringLiteral("S")).toStdString();
    const quint64 session = Firm::generation();
    SuccessCallback<PriceLevelEntity> onSuccess = [&saved](const PriceLevelEntity &e, std::optional<qint64>) {
        if (e.data && !e.data->isEmpty())
            saved = e.data->first();
    };
    ErrorCallback<PriceLevelEntity> onErr = [](std::optional<qint64>, std::optional<QString> message,
                                               const std::optional<PriceLevelEntity> &) { Toast::show(message); };
    co_await DioUtils::requestNetwork<PriceLevelEntity>(Method::POST, kPath, std::nullopt, body, onSuccess, onErr);
    if (!saved || session != Firm::generation())
        co_return saved;
    QList<PriceLevelData> &list = Firm::priceLevelList;
    const auto it = std::find_if(list.begin(), list.end(), [&saved](const PriceLevelData &l) { return l.id == saved->id; });
    // An edited level no longer in the list (deleted meanwhile elsewhere) comes back at its end.
    if (level && it != list.end())
        *it = *saved;
    else if (it == list.end())
        list.append(*saved);
    co_return saved;
}

QCoro::Task<bool> PriceLevelModel::deleteLevel(qint64 id) {
    const quint64 session = Firm::generation();
    Json body = Json::object();
    body["id"] = id;
    const bool deleted = co_await servicecall::done(Method::DELETE, kPath, std::nullopt, body);
    if (deleted && session == Firm::generation())
        Firm::priceLevelList.removeIf([id](const PriceLevelData &l) { return l.id == id; });
    co_return deleted;
}
