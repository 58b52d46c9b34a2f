#include "model/mall/mall_config_state.h"

#include "model/config/firm.h"
#include "model/config/owner_model.h"
#include "model/stock/warehouse_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/toast.h"


namespace {
using MallConfigJson = nlohmann::ordered_json;

MallConfigJson mallConfigIdOrNull(const std::optional<qint64> &id) { return id ? MallConfigJson(*id) : MallConfigJson(); }

// Empty is 0; the input dialog takes no other text that does not read.
Decimal mallConfigAmount(const std::optional<QString> &text) {
    const Decimal d = text ? TypedNumber::parse(*text, false) : Decimal();
    return d.isValid() ? d : Decimal();
}

bool mallConfigReadable(const QString &text) { return text.trimmed().isEmpty() || TypedNumber::parse(text, false).isValid(); }

int mallConfigTotalPlaces() {
    return Firm::config && Firm::config->decimalTotal ? int(*Firm::config->decimalTotal) : 2;
}

// The question for an amount of the shop's, as the firm writes it.
InputRequest mallConfigAmountAsk(const QString &title, const Decimal &current) {
    InputRequest ask;
    ask.title = title;
    ask.initial = TypedNumber::editText(current, mallConfigTotalPlaces());
    ask.numeric = true;
    ask.decimalPlaces = mallConfigTotalPlaces();
    ask.accept = mallConfigReadable;
    return ask;
}
} // namespace

MallConfigDraft MallConfigDraft::fromConfig(const FirmDataMallConfig &c) {
    MallConfigDraft d;
    d.open = c.open.value_or(d.open);
    d.newCustIn = c.newCustIn.value_or(d.newCustIn);
    d.visitorPriceLevel = c.visitorPriceLevel;
    d.newCustPriceLevel = c.newCustPriceLevel;
    d.newCustUserId = c.newCustUserId;
    d.selectSkuStyle = c.selectSkuStyle.value_or(d.selectSkuStyle);
    d.onlineWhseId = c.onlineWhseId;
    d.insufficient = c.insufficient;
    d.onlineBillLowTotal = c.onlineBillLowTotal ? Decimal::fromDouble(*c.onlineBillLowTotal) : Decimal();
    d.billDebt = c.billDebt.value_or(0);
    d.onlinePay = c.onlinePay.value_or(d.onlinePay);
    d.onlineBillFlow = c.onlineBillFlow.value_or(d.onlineBillFlow);
    d.freightType = c.freightType.value_or(d.freightType);
    d.freight = c.freight ? Decimal::fromDouble(*c.freight) : Decimal();
    if (!d.onlineBillLowTotal.isValid())
        d.onlineBillLowTotal = Decimal();
    if (!d.freight.isValid())
        d.freight = Decimal();
    return d;
}

nlohmann::ordered_json MallConfigDraft::saveBody() const {
    MallConfigJson b = MallConfigJson::object();
    b["online_whse_id"] = mallConfigIdOrNull(onlineWhseId);
    b["online_bill_flow"] = onlineBillFlow;
    b["online_bill_low_total"] = onlineBillLowTotal.toDouble();
    b["freight_type"] = freightType;
    b["freight"] = freight.toDouble();
    b["open"] = open;
    b["new_cust_in"] = newCustIn;
    b["new_cust_user_id"] = mallConfigIdOrNull(newCustUserId);
    b["new_cust_price_level"] = mallConfigIdOrNull(newCustPriceLevel);
    b["visitor_price_level"] = mallConfigIdOrNull(visitorPriceLevel);
    b["select_sku_style"] = selectSkuStyle;
    b["bill_debt"] = billDebt;
    b["online_pay"] = onlinePay;
    b["insufficient"] = insufficient;
    return b;
}

MallConfigState::MallConfigState(QObject *parent) : QObject(parent) {}

QString MallConfigState::applyQuestion() {
    return tt(QStringLiteral("开通支付需要提交你的相关营业资质进行审核，去开通吗？"));
}

QCoro::Task<bool> MallConfigState::load() {
    const ScreenWork::Ticket self = m_work.alive();
    std::optional<QList<UserData>> staff = co_await self(OwnerModel::loadUserList());
    if (!staff)
        co_return false;
    users = std::move(*staff);
    const ScreenWork::Answer<bool> loaded = co_await self(Firm::loadMallConfig());
    if (!loaded.yes())
        co_return false;
    offeredLevels.clear();
    for (const PriceLevelData &level : Firm::priceLevelList)
        if (level.type.value_or(QString()) != QLatin1String("P"))
            offeredLevels << level;
    if (Firm::mallConfig)
        draft = MallConfigDraft::fromConfig(*Firm::mallConfig);
    Q_EMIT changed();
    // The warehouse is that of the configuration just reloaded; none set shows none.
    whseName.clear();
    if (!draft.onlineWhseId) {
        Q_EMIT changed();
        co_return true;
    }
    WarehouseListQuery query;
    query.id = draft.onlineWhseId;
    const std::optional<QList<WhseData>> found = co_await self(WarehouseModel::loadList(query));
    if (!found)
        co_return true;
    for (const WhseData &w : *found)
        if (w.id == draft.onlineWhseId) {
            whseName = w.name;
            break;
        }
    Q_EMIT changed();
    co_return true;
}

bool MallConfigState::showVisitorLevel() const {
    return draft.newCustIn == 0 && draft.visitorPriceLevel && !offeredLevels.isEmpty();
}

bool MallConfigState::showNewCustLevel() const { return draft.newCustPriceLevel && !offeredLevels.isEmpty(); }

QString MallConfigState::levelName(std::optional<qint64> id) const {
    for (const PriceLevelData &level : offeredLevels)
        if (id && level.id == id)
            return level.name.value_or(QString());
    return QString();
}

QStringList MallConfigState::skuStyleNames() {
    return {tt(QStringLiteral("批量下单")), tt(QStringLiteral("零售下单")), tt(QStringLiteral("Quenlo码下单"))};
}

QString MallConfigState::skuStyleText(qint64 style) { return skuStyleNames().value(style == 0 ? 0 : style == 1 ? 1 : 2); }

QString MallConfigState::onlinePayText() const {
    if (draft.onlinePay == 0)
        return tt(QStringLiteral("未开通"));
    if (draft.onlinePay == 1)
        return tt(QStringLiteral("资料审核中...（查看资料）"));
    return tt(QStringLiteral("已开通"));
}

void MallConfigState::setWarehouse(std::optional<qint64> id, const QString &name) {
    draft.onlineWhseId = id;
    whseName = id ? name : QString();
    Q_EMIT changed();
}

QCoro::Task<void> MallConfigState::applyForPayment() {
    const ScreenWork::Ticket self = m_work.alive();
    if (!openLicense)
        co_return;
    const ScreenWork::Answer<bool> submitted = co_await self(openLicense());
    if (submitted.yes() && draft.onlinePay == 0)
        draft.onlinePay = 1;
}

QCoro::Task<void> MallConfigState::switchOnlinePay(bool on) {
    const ScreenWork::Ticket self = m_work.alive();
    if (draft.onlinePay == 0 && on) {
        const std::optional<FirmLicenseData> answer = co_await self(Firm::loadLicense());
        if (!self)
            co_return;
        const std::optional<FirmLicenseData> &license = answer;
        if (!license) {
            ConfirmRequest ask;
            ask.content = applyQuestion();
            if ((co_await self(DialogHooks::showConfirm(ask))).yes())
                co_await applyForPayment();
        } else if (license->state == 1) {
            draft.onlinePay = 2;
        }
    } else if (draft.onlinePay == 1) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("微信支付开通审核中，一般完成需要10~30个工作日...\n如有疑问，请及时联系客服"));
        co_await DialogHooks::showTips(tips);
    } else if (draft.onlinePay == 2 && !on) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("确认关闭商城的在线支付功能吗？"));
        if ((co_await self(DialogHooks::showConfirm(ask))).yes())
            draft.onlinePay = 0;
    }
    if (self)
        Q_EMIT changed();
}

QCoro::Task<void> MallConfigState::chooseBillDebt(int choice) {
    const ScreenWork::Ticket self = m_work.alive();
    draft.billDebt = choice;
    if (draft.onlinePay == 0 && choice == 1) {
        ConfirmRequest ask;
        ask.content = applyQuestion();
        const ScreenWork::Answer<bool> yes = co_await self(DialogHooks::showConfirm(ask));
        if (!yes.held())
            co_return;
        if (yes.answer())
            co_await applyForPayment();
        else
            draft.billDebt = 0;
    }
    if (self)
        Q_EMIT changed();
}

QCoro::Task<void> MallConfigState::askLowTotal() {
    const ScreenWork::Ticket self = m_work.alive();
    const InputRequest ask = mallConfigAmountAsk(tt(QStringLiteral("输入最低金额")), draft.onlineBillLowTotal);
    const std::optional<QString> answer = co_await self(DialogHooks::showInput(ask));
    if (!answer)
        co_return;
    draft.onlineBillLowTotal = mallConfigAmount(answer);
    Q_EMIT changed();
}

QCoro::Task<void> MallConfigState::checkUniformFreight(bool checked) {
    const ScreenWork::Ticket self = m_work.alive();
    if (!checked) {
        draft.freight = Decimal();
        draft.freightType = 0;
        Q_EMIT changed();
        co_return;
    }
    const InputRequest ask = mallConfigAmountAsk(tt(QStringLiteral("输入统一运费")), draft.freight);
    const std::optional<QString> answer = co_await self(DialogHooks::showInput(ask));
    if (!self)
        co_return;
    if (answer)
        draft.freight = mallConfigAmount(answer);
    draft.freightType = 1;
    Q_EMIT changed();
}

void MallConfigState::checkFreeShipping(bool checked) {
    draft.freightType = checked ? 0 : 1;
    Q_EMIT changed();
}

QCoro::Task<void> MallConfigState::setPushMsg(qsizetype index, bool on) {
    if (index < 0 || index >= users.size() || !users[index].id)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    const qint64 userId = *users[index].id;
    const bool before = users[index].pushMsg;
    users[index].pushMsg = on;
    Q_EMIT changed();
    bool accepted = false;
    if (!co_await self(OwnerModel::updatePushMsg(userId, on, &accepted)))
        co_return;
    // The list may have been reloaded meanwhile: find the member again.
    for (UserData &u : users)
        if (u.id == userId && !accepted)
            u.pushMsg = before;
    Q_EMIT changed();
}

QCoro::Task<bool> MallConfigState::save() {
    const ScreenWork::Ticket self = m_work.alive();
    bool done = false;
    SuccessCallback<MallConfigJson> onSuccess = [&done](const MallConfigJson &, std::optional<qint64>) { done = true; };
    co_await DioUtils::requestNetwork<MallConfigJson>(Method::POST, QStringLiteral("other/config/mall"),
                                                      MallConfigJson::object(), draft.saveBody(), onSuccess);
    if (!done)
        co_return false;
    Toast::show(tt(QStringLiteral("系统配置信息保存成功!")));
    co_await Firm::loadMallConfig();
    Firm::loadFirmInfo();
    co_return true;
}

#include "moc_mall_config_state.cpp"
