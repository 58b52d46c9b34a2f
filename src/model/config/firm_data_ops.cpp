#include "model/config/firm_data_ops.h"

#include "entity/home/backup_list_entity.h"
#include "model/common_model.h"
#include "model/login/login_model.h"
#include "network/session_hooks.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"

#include <QScopeGuard>

namespace {
// Holds the one-at-a-time flag for as long as an operation runs.
class FirmDataOpsHold {
public:
    explicit FirmDataOpsHold(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FirmDataOpsHold() { m_flag = false; }
    FirmDataOpsHold(const FirmDataOpsHold &) = delete;
    FirmDataOpsHold &operator=(const FirmDataOpsHold &) = delete;

private:
    bool &m_flag;
};

// Another operation is on its way: the press is told so, and nothing is asked or sent.
FirmDataOps::Outcome firmDataOpsRefuseBusy() {
    Toast::show(tt(QStringLiteral("正在处理，请稍后...")), 4000, ToastPosition::Center);
    return FirmDataOps::Outcome::busy;
}

QCoro::Task<std::optional<QString>> firmDataOpsAskAccount(QString title) {
    if (!DialogHooks::showInput)
        co_return std::nullopt;
    InputRequest r;
    r.title = std::move(title);
    r.centredTitle = true;
    r.account = true;
    co_return co_await DialogHooks::showInput(std::move(r));
}
} // namespace

// ---- switches ----

void AccountInitState::set(Switch s, bool on) {
    m_on[size_t(s)] = on;
    if (on && (s == Unit || s == Sku || s == GoodsClass))
        m_on[Goods] = true;
    if (!on && s == Goods)
        m_on[Unit] = m_on[Sku] = m_on[GoodsClass] = false;
}

QString AccountInitState::dataName(Switch s) {
    switch (s) {
    case Goods:
        return tt(QStringLiteral("货品资料"));
    case Unit:
        return tt(QStringLiteral("单位规格"));
    case Sku: {
        const auto &c = Firm::config;
        return (c ? c->colorTypeName.value_or(QString()) : QString()) + (c ? c->sizeTypeName.value_or(QString()) : QString());
    }
    case GoodsClass:
        return tt(QStringLiteral("货品分类"));
    case Attr:
        return tt(QStringLiteral("辅助属性"));
    case Whse:
        return tt(QStringLiteral("仓库档案"));
    case Tp:
        return tt(QStringLiteral("客户/供应商"));
    case Subject:
        return tt(QStringLiteral("各类科目"));
    }
    return QString();
}

QString AccountInitState::label(Switch s) const {
    return tt(isOn(s) ? QStringLiteral("删除") : QStringLiteral("保留")) + QLatin1Char(' ') + dataName(s);
}

FirmInitOptions AccountInitState::options() const {
    FirmInitOptions o;
    o.delGoods = isOn(Goods);
    o.delUnit = isOn(Unit);
    o.delClass = isOn(GoodsClass);
    o.delSku = isOn(Sku);
    o.delAttr = isOn(Attr);
    o.delWhse = isOn(Whse);
    o.delTp = isOn(Tp);
    o.delSubject = isOn(Subject);
    return o;
}

// ---- operations ----

QCoro::Task<bool> FirmDataOps::mainAccountMatches(QString typed) {
    const QString main = (co_await LoginModel::getMainCode()).value_or(QString());
    if (typed == main)
        co_return true;
    Toast::show(tt(QStringLiteral("账号输入不正确")));
    co_return false;
}

QCoro::Task<void> FirmDataOps::reloadSession() {
    // Modal: until the session is whole again no click may open a bill on half of it.
    if (DialogHooks::showBlockingProgress)
        DialogHooks::showBlockingProgress();
    const auto hide = qScopeGuard([] {
        if (DialogHooks::hideBlockingProgress)
            DialogHooks::hideBlockingProgress();
    });
    co_await Firm::initConfigData();
}

QCoro::Task<FirmDataOps::Outcome> FirmDataOps::resetFirm(FirmInitOptions options) {
    if (s_busy)
        co_return firmDataOpsRefuseBusy();
    FirmDataOpsHold hold(s_busy);
    const std::optional<QString> typed = co_await firmDataOpsAskAccount(
        tt(QStringLiteral("警告!\n帐套初始化是危险操作！它将删除你所有的单据、库存、财务等相关信息\n请输入您注册的主账号（手机号或邮箱）确认")));
    if (!typed || typed->isEmpty())
        co_return Outcome::cancelled;
    Toast::show(tt(QStringLiteral("请稍后...")), 1000 * 1000, ToastPosition::Center);
    if (!co_await mainAccountMatches(*typed))
        co_return Outcome::wrongCode;
    if (!co_await Firm::initFirm(*typed, options))
        co_return Outcome::refused;
    // The firm's old records are gone on the service: the session is reloaded even when the
    // page was closed meanwhile.
    co_await reloadSession();
    Toast::show(tt(QStringLiteral("帐套初始化成功！")), 4000, ToastPosition::Center);
    if (sessionHooks().backToLogin)
        sessionHooks().backToLogin();
    co_return Outcome::done;
}

QCoro::Task<FirmDataOps::Outcome> FirmDataOps::backup() {
    if (s_busy)
        co_return firmDataOpsRefuseBusy();
    FirmDataOpsHold hold(s_busy);
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认进行备份吗？"));
    ask.confirm = tt(QStringLiteral("确定"));
    ask.cancel = tt(QStringLiteral("放弃"));
    if (!DialogHooks::showConfirm || !co_await DialogHooks::showConfirm(std::move(ask)))
        co_return Outcome::cancelled;
    if (!co_await CommonModel::backupDb())
        co_return Outcome::refused;
    Toast::show(tt(QStringLiteral("备份成功！")));
    co_return Outcome::done;
}

QCoro::Task<FirmDataOps::Outcome> FirmDataOps::restore(QString fileName) {
    if (s_busy)
        co_return firmDataOpsRefuseBusy();
    FirmDataOpsHold hold(s_busy);
    const std::optional<QString> typed = co_await firmDataOpsAskAccount(restoreQuestion(fileName));
    if (!typed || typed->isEmpty())
        co_return Outcome::cancelled;
    if (!co_await mainAccountMatches(*typed))
        co_return Outcome::wrongCode;
    if (!co_await CommonModel::RestoreDb(fileName))
        co_return Outcome::refused;
    // Every screen reads the replaced firm from now on, whether or not the page is still open.
    co_await reloadSession();
    Toast::show(tt(QStringLiteral("帐套还原成功！")));
    co_return Outcome::done;
}

QString FirmDataOps::backupMoment(const QString &fileName) {
    const QString moment = backupListDateTimeText(fileName);
    return moment.isEmpty() ? fileName : moment;
}

QString FirmDataOps::restoreQuestion(const QString &fileName) {
    QString text = tt(QStringLiteral("还原数据是危险操作！当前业务数据将全部删除，立即还原为【%s %s】的数据，同时还会影响其他正在使用人的操作，\n请输入您注册的主手机号确认"));
    // The moment fills both marks, so a name that gives no date and time is shown as it is.
    const qsizetype at = text.indexOf(QStringLiteral("%s %s"));
    if (at >= 0)
        text.replace(at, 5, backupMoment(fileName));
    return text;
}
