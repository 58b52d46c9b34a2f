#include "pages/mall/mall_config_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_config_state.h"
#include "pages/mall/mall_license_page.h"
#include "pages/mall/mall_page_title.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
constexpr int kMcpChooseIcon = 58906;

QWidget *mcpSection(const QString &heading, const QString &note, QList<QWidget *> rows) {
    auto *box = new QWidget();
    auto *col = new QVBoxLayout(box);
    col->addWidget(plainLabel(heading, textStyle(14, {}, true)));
    if (!note.isEmpty()) {
        QLabel *n = plainLabel(note, textStyle(11, WidgetTheme::grey()));
        n->setWordWrap(true);
        col->addWidget(n);
    }
    for (QWidget *w : rows)
        col->addWidget(w);
    return box;
}

QWidget *mcpSwitchLabel(const QString &title, const QString &small, const QColor &smallColor) {
    auto *w = new QWidget();
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(plainLabel(title, textStyle(13)));
    if (!small.isEmpty())
        col->addWidget(plainLabel(small, textStyle(11, smallColor), QStringLiteral("switchNote")));
    return w;
}

QString mcpAmount(const Decimal &d) { return d.isZero() ? QStringLiteral("0") : roundToTotal(d.toDouble()); }
} // namespace

MallConfigPage::MallConfigPage(QWidget *parent) : InfoPageState(parent), m_state(new MallConfigState(this)) {
    setObjectName(QStringLiteral("MallConfigPage"));
    m_state->openLicense = []() -> QCoro::Task<bool> {
        const QVariant r = co_await Routes::inst().to(new MallLicensePage());
        co_return r.isValid() && r.toBool();
    };
    connect(m_state, &MallConfigState::changed, this, [this] { rebuildBody(); });
}

QWidget *MallConfigPage::title() {
    QLabel *t = plainLabel(tt(QStringLiteral("商城设置")), textStyle(16, {}, true));
    t->setWordWrap(true);
    return mallPageTitle(t, kModule);
}

QCoro::Task<void> MallConfigPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::load);
    // The draft holds defaults until the stored settings come; a save then would post them.
    setPartsLoading();
    const auto loaded = co_await self(m_state->load());
    if (!loaded.held())
        co_return;
    setPartsLoaded(loaded.answer() ? QStringList() : QStringList{tt(QStringLiteral("商城设置"))});
}

QCoro::Task<void> MallConfigPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (focusWidget())
        focusWidget()->clearFocus();
    if ((co_await self(m_state->save())).yes())
        Routes::inst().back(true);
}

QWidget *MallConfigPage::buildBody() {
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    col->addWidget(controlSection());
    col->addWidget(tradeSection());
    col->addWidget(messageSection());
    return body;
}

QWidget *MallConfigPage::controlSection() {
    MallConfigDraft &d = m_state->draft;
    QList<QWidget *> rows;
    ItemSwitchParams open;
    open.label = mcpSwitchLabel(tt(QStringLiteral("商城开启")), tt(QStringLiteral("关闭后，所有客户都不能登录小程序")),
                                WidgetTheme::grey());
    open.value = d.open;
    open.onChanged = [this](bool on) { m_state->draft.open = on; };
    auto *openRow = new ItemSwitch(open);
    openRow->setObjectName(QStringLiteral("mallOpen"));
    rows << openRow;

    const auto tapRow = [](const QString &label, const QString &note, const QString &value, std::function<void()> onTap,
                           const char *name) {
        ClickItemParams p;
        p.label = label;
        p.subLabel = note;
        p.value = value;
        p.onTap = std::move(onTap);
        auto *w = new ClickItem(p);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    const QStringList visitors = {tt(QStringLiteral("开放进入")), tt(QStringLiteral("需审核"))};
    rows << tapRow(tt(QStringLiteral("商城访客")), tt(QStringLiteral("设置商城在线新客进入权限")),
                   visitors.value(int(d.newCustIn)), [this] { openVisitors(); }, "mallVisitors");

    QList<std::optional<QString>> levelNames;
    for (const PriceLevelData &l : m_state->offeredLevels)
        levelNames << l.name;
    const auto levelRow = [this, &levelNames](const QString &label, const QString &note, std::optional<qint64> *field,
                                              const char *name) {
        ClickSelectItemParams p;
        p.label = label;
        p.subLabel = note;
        p.value = m_state->levelName(*field);
        p.options = levelNames;
        p.onSelected = [this, field](int index) {
            *field = m_state->offeredLevels.value(index).id;
            rebuildBody();
        };
        auto *w = new ClickSelectItem(p);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    if (m_state->showVisitorLevel())
        rows << levelRow(tt(QStringLiteral("游客报价类型")), tt(QStringLiteral("未注册客户访问商城使用的报价类型")),
                         &d.visitorPriceLevel, "mallVisitorLevel");
    if (m_state->showNewCustLevel())
        rows << levelRow(tt(QStringLiteral("新客报价类型")), tt(QStringLiteral("新客户注册后默认报价类型")),
                         &d.newCustPriceLevel, "mallNewCustLevel");

    rows << tapRow(tt(QStringLiteral("下单样式")), tt(QStringLiteral("小程序下单界面显示方式")),
                   MallConfigState::skuStyleText(d.selectSkuStyle), [this] { openSkuStyle(); }, "mallSkuStyle");
    rows << tapRow(tt(QStringLiteral("线上库存")), tt(QStringLiteral("商城库存对应仓库")), m_state->whseName,
                   [this] { openWarehouse(); }, "mallWarehouse");

    ClickSelectItemParams stock;
    stock.label = tt(QStringLiteral("下单控制"));
    stock.subLabel = tt(QStringLiteral("库存不足是否允许下单"));
    stock.value = tt(d.insufficient != 0 ? QStringLiteral("不允许下单") : QStringLiteral("允许下单"));
    stock.options = {tt(QStringLiteral("允许下单")), tt(QStringLiteral("不允许下单"))};
    stock.selectedIndex = d.insufficient != 0 ? 1 : 0;
    stock.onSelected = [this](int index) {
        m_state->draft.insufficient = index;
        rebuildBody();
    };
    rows << new ClickSelectItem(stock);
    return mcpSection(tt(QStringLiteral("控制设置")), QString(), rows);
}

QWidget *MallConfigPage::tradeSection() {
    MallConfigDraft &d = m_state->draft;
    QList<QWidget *> rows;
    ClickItemParams low;
    low.label = tt(QStringLiteral("订单最低消费"));
    low.subLabel = tt(QStringLiteral("买家下单的最低额，0不限制"));
    // Money with the firm's currency sign, in the bold primary style of values.
    TotalTextParams lowTotal;
    lowTotal.amount = d.onlineBillLowTotal.toDouble();
    lowTotal.amountStyle = textStyle(13, WidgetTheme::primary(), true);
    lowTotal.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    low.valueWidget = new TotalText(lowTotal);
    low.onTap = [this] { m_state->askLowTotal(); };
    auto *lowRow = new ClickItem(low);
    lowRow->setObjectName(QStringLiteral("mallLowTotal"));
    rows << lowRow;

    ClickSelectItemParams debt;
    debt.label = tt(QStringLiteral("订单支付"));
    debt.subLabel = tt(QStringLiteral("客户在线付款到你的银行卡"));
    const QStringList debts = {tt(QStringLiteral("允许欠款下单")), tt(QStringLiteral("支付后才能下单"))};
    debt.value = debts.value(int(d.billDebt));
    debt.options = {debts[0], debts[1]};
    debt.selectedIndex = int(d.billDebt);
    debt.onSelected = [this](int index) { m_state->chooseBillDebt(index); };
    auto *debtRow = new ClickSelectItem(debt);
    debtRow->setObjectName(QStringLiteral("mallBillDebt"));
    rows << debtRow;

    ItemSwitchParams pay;
    pay.label = mcpSwitchLabel(tt(QStringLiteral("开通在线支付")), m_state->onlinePayText(), QColor(0xFF, 0x98, 0x00));
    pay.value = d.onlinePay == 2;
    pay.onChanged = [this](bool on) { m_state->switchOnlinePay(on); };
    auto *payRow = new ItemSwitch(pay);
    payRow->setObjectName(QStringLiteral("mallOnlinePay"));
    rows << payRow;

    ClickSelectItemParams flow;
    flow.label = tt(QStringLiteral("订单提交后"));
    const QStringList flows = {tt(QStringLiteral("生成草稿(不扣减库存)")), tt(QStringLiteral("自动下单(扣减库存)"))};
    flow.value = flows.value(int(d.onlineBillFlow));
    flow.options = {flows[0], flows[1]};
    flow.selectedIndex = int(d.onlineBillFlow);
    flow.onSelected = [this](int index) {
        m_state->draft.onlineBillFlow = index;
        rebuildBody();
    };
    rows << new ClickSelectItem(flow);

    const auto freightTile = [](const QString &title, const QString &note, const QString &amount, bool checked,
                                std::function<void(bool)> onChanged, const char *name) {
        auto *end = new QWidget();
        auto *line = new QHBoxLayout(end);
        line->setContentsMargins(0, 0, 0, 0);
        if (!amount.isNull())
            line->addWidget(plainLabel(amount, textStyle(13), QStringLiteral("freightAmount")));
        ExCheckBoxParams box;
        box.value = checked;
        box.onChanged = std::move(onChanged);
        line->addWidget(new ExCheckBox(box));
        ExTileParams t;
        t.title = title;
        t.subtitle = note;
        t.trailing = end;
        auto *tile = new ExTile(t);
        tile->setObjectName(QString::fromLatin1(name));
        return tile;
    };
    rows << freightTile(tt(QStringLiteral("统一运费")), tt(QStringLiteral("订单默认运费，下单后卖家可修改")),
                        d.freightType == 1 ? mcpAmount(d.freight) : QStringLiteral("0"), d.freightType == 1,
                        [this](bool on) { m_state->checkUniformFreight(on); }, "mallUniformFreight");
    rows << freightTile(tt(QStringLiteral("包邮")), tt(QStringLiteral("全国所有地区包邮")), QString(), d.freightType == 0,
                        [this](bool on) { m_state->checkFreeShipping(on); }, "mallFreeShipping");
    return mcpSection(tt(QStringLiteral("交易设置")), QString(), rows);
}

QWidget *MallConfigPage::messageSection() {
    QList<QWidget *> rows;
    for (qsizetype i = 0; i < m_state->users.size(); ++i) {
        const UserData &u = m_state->users[i];
        ItemSwitchParams p;
        p.label = mcpSwitchLabel(u.name.value_or(QString()), u.code.value_or(QString()), WidgetTheme::grey());
        p.value = u.pushMsg;
        p.onChanged = [this, i](bool on) { m_state->setPushMsg(i, on); };
        auto *row = new ItemSwitch(p);
        row->setObjectName(QStringLiteral("mallPush"));
        rows << row;
    }
    return mcpSection(tt(QStringLiteral("消息提醒")), tt(QStringLiteral("设置哪些员工手机接收商城消息，他需重新登录app后生效")),
                      rows);
}

QCoro::Task<void> MallConfigPage::openVisitors() {
    const ScreenWork::Ticket self = work().alive();
    auto *content = new QWidget();
    auto *col = new QVBoxLayout(content);
    const std::pair<const char *, const char *> options[] = {
        {"开放进入", "游客可进入商城浏览，下单需注册为客户"},
        {"需审核", "游客不能进入小程序商城，需后台商户审核通过，适合批发商户对货品和价格的管控。"}};
    for (int i = 0; i < 2; ++i) {
        const bool current = m_state->draft.newCustIn == i;
        ExCheckBoxParams box;
        box.value = current;
        box.text = tt(QString::fromUtf8(options[i].first));
        box.textStyle = textStyle(14, current ? QColor() : WidgetTheme::grey(), current);
        box.onChanged = [this, content, i](bool) {
            m_state->draft.newCustIn = i;
            closeDialog(content);
        };
        auto *check = new ExCheckBox(box);
        check->setObjectName(QStringLiteral("visitorOption%1").arg(i));
        col->addWidget(check);
        QLabel *note = plainLabel(tt(QString::fromUtf8(options[i].second)), textStyle(11, WidgetTheme::grey()));
        note->setWordWrap(true);
        col->addWidget(note);
    }
    ScaffoldDialogOptions o;
    o.width = 400;
    if ((co_await self(showScaffoldDialog(content, o))).held())
        rebuildBody();
}

QCoro::Task<void> MallConfigPage::openSkuStyle() {
    const ScreenWork::Ticket self = work().alive();
    ScaffoldDialogOptions o;
    o.width = 400;
    const auto chosen = co_await self(showScaffoldDialog(new SelectSkuStylePage(int(m_state->draft.selectSkuStyle)), o));
    if (!chosen.held() || !chosen.answer().isValid())
        co_return;
    m_state->draft.selectSkuStyle = chosen.answer().toInt();
    rebuildBody();
}

QCoro::Task<void> MallConfigPage::openWarehouse() {
    const ScreenWork::Ticket self = work().alive();
    RecordPickRequest r;
    r.title = tt(QStringLiteral("仓库列表"));
    r.apiPath = QStringLiteral("base/warehouse/list");
    r.pageSize = 30;
    r.recentKey = QStringLiteral("SearchWarehouse");
    r.recentCount = 9;
    r.rowText = [](const Json &row, const QString &search) {
        const auto text = [&row](const char *k) {
            const auto it = row.find(k);
            return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
        };
        // The picker's row draws the marked spans bold orange.
        return selector::markMatches(text("code") + text("name"), search, QStringLiteral("┋"));
    };
    if (!DialogHooks::pickRecord)
        co_return;
    const std::optional<Json> picked = co_await self(DialogHooks::pickRecord(r));
    if (!picked || !picked->is_object())
        co_return;
    const auto id = picked->find("id");
    const auto name = picked->find("name");
    m_state->setWarehouse(id != picked->end() && id->is_number_integer() ? std::optional<qint64>(id->get<qint64>()) : std::nullopt,
                          name != picked->end() && name->is_string() ? QString::fromStdString(name->get<std::string>()) : QString());
}

// ---- order style ----

SelectSkuStylePage::SelectSkuStylePage(int style, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SelectSkuStylePage"));
    setFixedHeight(500);
    auto *col = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    for (const QString &name : MallConfigState::skuStyleNames())
        m_tabs->addTab(name);
    m_tabs->setCurrentIndex(qBound(0, style, 2));
    col->addWidget(m_tabs);
    m_preview = new QLabel(this);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setObjectName(QStringLiteral("skuStylePreview"));
    col->addWidget(m_preview, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) { showPreview(i); });
    showPreview(m_tabs->currentIndex());
    auto *buttons = new QHBoxLayout();
    ExIconButtonParams no;
    no.text = tt(QStringLiteral("放弃"));
    no.onPressed = [this] { giveUp(); };
    auto *noButton = new ExIconButton(no, this);
    noButton->setObjectName(QStringLiteral("skuStyleGiveUp"));
    buttons->addWidget(noButton, 1);
    ExIconButtonParams yes;
    yes.icon = kMcpChooseIcon;
    yes.text = tt(QStringLiteral("选择此样式 "));
    yes.onPressed = [this] { choose(); };
    auto *yesButton = new ExIconButton(yes, this);
    yesButton->setObjectName(QStringLiteral("skuStyleChoose"));
    buttons->addWidget(yesButton, 1);
    col->addLayout(buttons);
}

void SelectSkuStylePage::showPreview(int index) {
    static const char *const pictures[] = {"mall/select_sku_style2", "mall/select_sku_style1", "mall/select_sku_style3"};
    QPixmap pic(QStringLiteral(":/assets/images/") + QString::fromLatin1(pictures[qBound(0, index, 2)]) + QStringLiteral(".jpg"));
    m_preview->setPixmap(pic.isNull() ? QPixmap() : pic.scaled(360, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (WidgetTheme::isDark() && !m_preview->graphicsEffect()) {
        auto *fade = new QGraphicsOpacityEffect(m_preview);
        fade->setOpacity(0.5);
        m_preview->setGraphicsEffect(fade);
    }
}

void SelectSkuStylePage::choose() { closeDialog(this, m_tabs->currentIndex()); }

void SelectSkuStylePage::giveUp() { closeDialog(this); }

#include "moc_mall_config_page.cpp"
