#include "pages/base/customer/wx_customer_apply_page.h"

#include "nav/form_routes.h"
#include "model/partner/cust_info_model.h"
#include "model/config/firm.h"
#include "model/config/tp_model.h"
#include "network/dio_utils.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "platform/platform_services.h"
#include "ui/util/screen_work_ui.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/image/load_image.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

WxCustomerApplyPage::WxCustomerApplyPage(QWidget *parent) : ListPageState<CustomerApplyData>(parent) {
    setObjectName(QStringLiteral("WxCustomerApplyPage"));
}

int WxCustomerApplyPage::replyOfTab(int tab) { return tab == 1 ? 3 : tab == 2 ? 2 : 1; }

QWidget *WxCustomerApplyPage::title() { return RecordRows::title(tt(QStringLiteral("商城访客管理"))); }

QCoro::Task<void> WxCustomerApplyPage::initialData() {
    m_tab = Firm::mallConfig && Firm::mallConfig->newCustIn == 0 ? 2 : 0;
    co_return;
}

void WxCustomerApplyPage::setTab(int tab) {
    m_tab = tab;
    loadListData(true);
}

QCoro::Task<std::optional<QList<CustomerApplyData>>> WxCustomerApplyPage::loadPageData(int page) {
    nlohmann::ordered_json query = nlohmann::ordered_json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["reply"] = replyOfTab(m_tab);
    QList<CustomerApplyData> out;
    SuccessCallback<CustomerApplyEntity> onSuccess = [&out](const CustomerApplyEntity &e, std::optional<qint64>) {
        if (e.data)
            out = *e.data;
    };
    co_await DioUtils::requestNetwork<CustomerApplyEntity>(Method::GET, QStringLiteral("mina/apply/list"), query,
                                                           std::nullopt, onSuccess);
    co_return out;
}

QWidget *WxCustomerApplyPage::buildListHead() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("applyTabs"));
    auto *h = new QHBoxLayout(bar);
    const QStringList titles = {QStringLiteral("新的申请"), QStringLiteral("已拒绝"), QStringLiteral("已通过")};
    for (int i = 0; i < titles.size(); ++i) {
        SelectButtonParams p;
        p.caption = tt(titles[i]);
        p.selected = m_tab == i;
        p.onPressed = [this, i] { setTab(i); };
        h->addWidget(selectButton(p));
    }
    return bar;
}

QWidget *WxCustomerApplyPage::buildListFirstWidget() {
    if (m_tab != 0)
        return new QWidget;
    auto *note = new QLabel(tt(QStringLiteral("提示\n1、注册新客，绑定老客都将允许客户访问小程序商城。\n2、绑定需设定客户货品的默认报价类型。")));
    note->setObjectName(QStringLiteral("applyNote"));
    note->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
    note->setWordWrap(true);
    return note;
}

QWidget *WxCustomerApplyPage::buildListItem(int, const CustomerApplyData &row) {
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("applyCard"));
    auto *col = new QVBoxLayout(card);
    auto *head = new QHBoxLayout;
    col->addLayout(head);
    // The visitor's round avatar, or the plain customer picture.
    const QString avatar = row.avatarUrl.value_or(QString());
    QWidget *picture = nullptr;
    if (avatar.isEmpty()) {
        picture = new LoadAssetImage(QStringLiteral("none_cust"), 50, 50, BoxFit::cover);
    } else {
        LoadImageParams ip;
        ip.path = avatar;
        ip.source = ImgSource::net;
        ip.cosStyle = CosStyle::crop200;
        ip.width = 50;
        ip.height = 50;
        ip.radius = 25;
        picture = new LoadImage(ip);
    }
    picture->setObjectName(QStringLiteral("applyAvatar"));
    picture->setFixedSize(50, 50);
    head->addWidget(picture, 0, Qt::AlignTop);
    auto *who = new QVBoxLayout;
    head->addLayout(who, 1);
    auto *name = new QLabel(row.nickName.isEmpty() ? tt(QStringLiteral("访客")) : row.nickName);
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    who->addWidget(name);
    for (const QString &line : {row.tel, row.code, timeStrToDateTime(row.createTime)})
        if (!line.isEmpty()) {
            auto *l = new QLabel(line);
            l->setTextFormat(Qt::PlainText);
            who->addWidget(l);
        }
    if (!row.tel.isEmpty()) {
        ExIconButtonParams call;
        call.icon = 0xE62B;
        call.iconSize = 22;
        call.iconColor = WidgetTheme::primary();
        const QString tel = row.tel;
        call.onPressed = [tel] { dialTelephone(tel); };
        auto *phone = new ExIconButton(call);
        phone->setObjectName(QStringLiteral("applyPhone"));
        head->addWidget(phone, 0, Qt::AlignVCenter);
    }
    if (row.message && !row.message->isEmpty()) {
        auto *msg = new QLabel(tt(QStringLiteral("留言")) + QStringLiteral("：") + *row.message);
        msg->setStyleSheet(row.reply == 2 ? QStringLiteral("color: grey;") : QStringLiteral("color: #EEA300; font-weight: bold;"));
        col->addWidget(msg);
    }
    auto *actions = new QHBoxLayout;
    const ScreenWork::Ticket self = m_work.alive();
    if (row.tpId && *row.tpId != 0) {
        auto *done = new QLabel(tt(QStringLiteral("已注册")));
        done->setStyleSheet(QStringLiteral("color: #EEA300;"));
        actions->addWidget(done);
        ExButtonParams p;
        p.text = tt(QStringLiteral("查看详情"));
        const qint64 tpId = *row.tpId;
        p.onPressed = [self, this, tpId] {
            if (self)
                this->openCustomer(tpId);
        };
        auto *view = new ExButton(p);
        view->setObjectName(QStringLiteral("applyView"));
        actions->addWidget(view);
    } else {
        ExButtonParams rp;
        rp.text = row.reply == 3 ? tt(QStringLiteral("已拒绝")) : tt(QStringLiteral("拒绝"));
        const std::optional<QString> openId = row.openId;
        const QString code = row.code;
        rp.onPressed = [self, this, openId, code] {
            if (self)
                this->reply(3, openId, code);
        };
        auto *reject = new ExButton(rp);
        reject->setObjectName(QStringLiteral("applyReject"));
        reject->setEnabled(row.reply != 3);
        actions->addWidget(reject);
        const ScreenWork::SlotKey slot = applySlot(openId, code);
        ExButtonParams ap;
        ap.text = tt(QStringLiteral("允许"));
        const CustomerApplyData apply = row;
        ap.onPressed = [self, this, apply] {
            if (self)
                this->approve(apply);
        };
        auto *allow = new ExButton(ap);
        allow->setObjectName(QStringLiteral("applyAllow"));
        actions->addWidget(allow);
        if (row.reply != 3)
            bindBusy(m_work, slot, reject);
        bindBusy(m_work, slot, allow);
    }
    actions->addStretch(1);
    col->addLayout(actions);
    return card;
}

ScreenWork::SlotKey WxCustomerApplyPage::applySlot(const std::optional<QString> &openId, const std::optional<QString> &code) {
    return {slot::apply, openId.value_or(QString()) + QLatin1Char(':') + code.value_or(QString())};
}

QCoro::Task<void> WxCustomerApplyPage::send(QString path, nlohmann::ordered_json body) {
    const ScreenWork::Ticket self = m_work.alive();
    bool done = false;
    SuccessCallback<nlohmann::ordered_json> onSuccess = [&done](const nlohmann::ordered_json &, std::optional<qint64>) {
        done = true;
    };
    const bool held =
        co_await self(DioUtils::requestNetwork<nlohmann::ordered_json>(Method::PUT, path, std::nullopt, std::move(body), onSuccess));
    if (held && done)
        co_await this->loadListData(true);
}

namespace {
nlohmann::ordered_json wxApplyText(const std::optional<QString> &text) {
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json();
}

nlohmann::ordered_json wxApplyReplyBody(int replyCode, const std::optional<QString> &openId, const std::optional<QString> &code) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["open_id"] = wxApplyText(openId);
    body["code"] = wxApplyText(code);
    body["reply"] = replyCode;
    const std::optional<qint64> level = Firm::mallConfig ? Firm::mallConfig->newCustPriceLevel : std::nullopt;
    body["level_id"] = level ? nlohmann::ordered_json(*level) : nlohmann::ordered_json();
    return body;
}

nlohmann::ordered_json wxApplyBindBody(qint64 tpId, const std::optional<QString> &openId, const std::optional<QString> &code) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["open_id"] = wxApplyText(openId);
    body["code"] = wxApplyText(code);
    body["tp_id"] = tpId;
    return body;
}
} // namespace

QCoro::Task<void> WxCustomerApplyPage::reply(int replyCode, std::optional<QString> openId, std::optional<QString> code) {
    const ScreenWork::SlotKey slot = applySlot(openId, code);
    ScreenWork::Busy busy = m_work.once(slot);
    if (!busy)
        co_return; // this application's answer is on its way
    co_await send(QStringLiteral("mina/apply/reply"), wxApplyReplyBody(replyCode, openId, code));
}

QCoro::Task<void> WxCustomerApplyPage::bind(qint64 tpId, std::optional<QString> openId, std::optional<QString> code) {
    const ScreenWork::SlotKey slot = applySlot(openId, code);
    ScreenWork::Busy busy = m_work.once(slot);
    if (!busy)
        co_return;
    co_await send(QStringLiteral("mina/apply/bind"), wxApplyBindBody(tpId, openId, code));
}

QCoro::Task<void> WxCustomerApplyPage::approve(CustomerApplyData apply) {
    const ScreenWork::Ticket self = m_work.alive();
    // Held from the question to the answer: a second press neither asks nor sends again.
    const ScreenWork::SlotKey slot = applySlot(apply.openId, apply.code);
    ScreenWork::Busy busy = m_work.once(slot);
    if (!busy)
        co_return;
    std::optional<nlohmann::ordered_json> match;
    if (const std::optional<QString> text = ApplyApprovalRules::searchText(apply)) {
        std::optional<nlohmann::ordered_json> found = co_await self(TpModel::searchBindTp(*text));
        if (!self)
            co_return;
        match = std::move(found);
    }
    const ApplyApprovalStep step = ApplyApprovalRules::decide(apply, match);
    ConfirmRequest ask;
    ask.content = step.question;
    if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return;
    if (step.action == ApplyApprovalStep::bind)
        co_await send(QStringLiteral("mina/apply/bind"), wxApplyBindBody(step.tpId.value_or(0), step.openId, step.code));
    else
        co_await send(QStringLiteral("mina/apply/reply"), wxApplyReplyBody(2, step.openId, step.code));
}

QCoro::Task<void> WxCustomerApplyPage::openCustomer(qint64 tpId) {
    const std::optional<CustomerData> record = co_await CustInfoModel::loadCustomerInfo(tpId);
    if (!record)
        co_return;
    CustomerPageArgs args;
    args.record = record;
    args.continueAllowed = true;
    co_await Routes::inst().to(new CustomerInfoPage(args));
}

#include "moc_wx_customer_apply_page.cpp"
