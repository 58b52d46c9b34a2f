#include "pages/base/customer/customer_info_page.h"

#include "entity/base/owner_entity.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/partner/cust_address_model.h"
#include "model/config/firm.h"
#include "model/mall/mall_model.h"
#include "model/config/owner_model.h"
#include "pages/base/customer/info_address_page.h"
#include "pages/base/customer/info_label_page.h"
#include "pages/base/customer/points_list_page.h"
#include "pages/base/customer/view_goods_list_page.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/map_launcher.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/price_level_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/item_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/media/select_image.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kCustInfoPasteIcon = 0xE6B5;
constexpr int kCustInfoMapIcon = 0xE6D4;
constexpr BillType kCustInfoReceiptType = BillType::Receipt;

QString custInfoSourceText(qint64 source) {
    switch (source) {
    case 1:
        return tt(QStringLiteral("微信小程序"));
    case 2:
        return tt(QStringLiteral("web商城"));
    case 3:
        return tt(QStringLiteral("全渠道"));
    default:
        return tt(QStringLiteral("线下"));
    }
}

} // namespace

CustomerInfoPage::CustomerInfoPage(CustomerPageArgs args, QWidget *parent) : PartnerPage(std::move(args), parent) {
    setObjectName(QStringLiteral("CustomerInfoPage"));
    m_discount = new TextEditingController(QString(), this);
    m_settle = new TextEditingController(QString(), this);
    pushFields();
}

CustomerInfoPage::~CustomerInfoPage() = default;

QWidget *CustomerInfoPage::fromRoute(const Json &arguments) {
    CustomerPageArgs args;
    if (arguments.is_object()) {
        const auto record = arguments.find("record");
        if (record != arguments.end() && record->is_object())
            args.record = CustomerDataFromJson(*record);
        const auto flag = arguments.find("flag");
        args.continueAllowed = flag != arguments.end() && flag->is_boolean() && flag->get<bool>();
    }
    return new CustomerInfoPage(args);
}

void CustomerInfoPage::pullFields() {
    PartnerPage::pullFields();
    m_model->discount = m_discount->text();
    m_model->settleDays = m_settle->text();
}

void CustomerInfoPage::pushFields() {
    PartnerPage::pushFields();
    m_discount->setText(m_model->discount);
    m_settle->setText(m_model->settleDays);
}

QWidget *CustomerInfoPage::title() { return RecordRows::title(tt(QStringLiteral("客户详情"))); }

QCoro::Task<void> CustomerInfoPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::load);
    // The record's own fields show at once; a save waits for the labels and addresses it sends.
    const std::optional<QStringList> failed = co_await loadRecord(self, m_args, m_model);
    if (!failed)
        co_return;
    if (m_id && m_args.record && m_args.record->source > 0) {
        std::optional<TpViewInfoData> info = co_await self(MallModel::loadTpViewedInfo(*m_id));
        if (!info)
            co_return;
        m_viewInfo = std::move(info);
    }
    showLoaded(*failed);
}

QWidget *CustomerInfoPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body, {0, 0, 0, 10});
    col->addWidget(RecordRows::divider(tt(QStringLiteral("基本信息"))));
    col->addWidget(buildBasicCard());
    col->addWidget(RecordRows::divider(tt(QStringLiteral("其他信息"))));
    col->addWidget(buildOtherCard());
    if (m_viewInfo) {
        col->addWidget(RecordRows::divider(tt(QStringLiteral("商城资料"))));
        col->addWidget(buildShopCard());
    }
    const ScreenWork::Ticket self = work().alive();
    ExIconButtonParams add;
    add.text = tt(QStringLiteral("添加"));
    add.textStyle = textStyle(13, WidgetTheme::primary());
    add.onPressed = [self, this] {
        if (self)
            this->addAddress();
    };
    GreyDividerParams addr;
    addr.text = tt(QStringLiteral("客户收货地址"));
    addr.trailing = new ExIconButton(add);
    addr.trailing->setObjectName(QStringLiteral("addAddress"));
    col->addWidget(new GreyDivider(addr));
    col->addWidget(buildAddressCard());
    col->addStretch(1);
    return body;
}

QWidget *CustomerInfoPage::buildBasicCard() {
    const ScreenWork::Ticket self = work().alive();
    auto *fields = new QWidget;
    auto *fc = RecordRows::column(fields);

    SelectImageParams ip;
    ip.image = &m_model->image;
    ip.label = new QLabel(tt(QStringLiteral("客户头像")));
    ip.labelWidth = 80;
    ip.width = 60;
    ip.height = 60;
    ip.viewName = m_name->text();
    auto *avatar = new SelectImage(ip);
    avatar->setObjectName(QStringLiteral("avatar"));
    fc->addWidget(avatar);

    ExIconButtonParams pp;
    pp.icon = kCustInfoPasteIcon;
    pp.tooltip = tt(QStringLiteral("可先在微信等复制客户信息，点此处粘贴引入"));
    ExIconButton *pasteButton = RecordRows::pressButton(pp, QStringLiteral("pasteButton"), self, [this] { paste(); });
    ItemEditorParams np;
    np.trailing = pasteButton;
    np.autofocus = !m_id;
    fc->addWidget(fieldEditor(tt(QStringLiteral("客户名称")), m_name, "name", 200, np));
    fc->addWidget(fieldEditor(tt(QStringLiteral("电话")), m_tel, "tel", 100, telParams()));
    fc->addWidget(fieldEditor(tt(QStringLiteral("电子邮箱")), m_email, "email", 100));

    if (m_model->showsIniDebtField()) {
        ItemEditorParams dp;
        dp.keyboardType = TextInputType::numberWithOptions(true, true);
        dp.decimalPlaces = int(Firm::config ? Firm::config->decimalTotal.value_or(2) : 2);
        fc->addWidget(fieldEditor(tt(QStringLiteral("期初欠款")), m_iniDebt, "iniDebt", 20, dp));
    } else {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("debtRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 10, 10, 10);
        auto *label = new QLabel(tt(QStringLiteral("累计欠款")));
        label->setFixedWidth(80);
        line->addWidget(label);
        const double debt = m_model->record ? m_model->record->debt.value_or(0.0) : 0.0;
        auto *value = plainLabel(roundToTotal(debt, {.def = QStringLiteral("0")}),
                                 textStyle(14, WidgetTheme::highlight(), true), QStringLiteral("debtValue"));
        line->addWidget(value, 1);
        ExIconButtonParams rp;
        rp.text = tt(QStringLiteral("去收款"));
        rp.textStyle = textStyle(13, WidgetTheme::primary());
        ExIconButton *receipt =
            RecordRows::pressButton(rp, QStringLiteral("receiptButton"), self, [this] { goReceipt(); });
        line->addWidget(receipt);
        fc->addWidget(row);
    }

    ClickItemParams trade;
    trade.label = tt(QStringLiteral("交易信息"));
    trade.value = m_model->tradeText();
    fc->addWidget(RecordRows::tapRow(trade, QStringLiteral("trade"), self, [this] { showTrade(); }));
    ClickItemParams level;
    level.label = tt(QStringLiteral("报价类型"));
    level.value = m_model->levelName();
    fc->addWidget(RecordRows::tapRow(level, QStringLiteral("level"), self, [this] { chooseLevel(); }));
    return RecordRows::card(fields);
}

QWidget *CustomerInfoPage::buildOtherCard() {
    const ScreenWork::Ticket self = work().alive();
    auto *fields = new QWidget;
    auto *fc = RecordRows::column(fields);
    fc->addWidget(fieldEditor(tt(QStringLiteral("备注")), m_comment, "comment", 200));

    ItemEditorParams dp;
    dp.hintText = tt(QStringLiteral("留空即不打折，输入0.85即85折"));
    dp.keyboardType = TextInputType::numberWithOptions(false, true);
    dp.trailing = new QLabel(tt(QStringLiteral("折")));
    fc->addWidget(fieldEditor(tt(QStringLiteral("享受折扣")), m_discount, "discount", 8, dp));
    fc->addWidget(labelsArea(tt(QStringLiteral("客户属性")), m_model->labels));

    ClickItemParams bp;
    bp.label = tt(QStringLiteral("生日"));
    bp.value = m_model->birthday.isEmpty() ? QString() : timeStrToDate(m_model->birthday);
    fc->addWidget(RecordRows::tapRow(bp, QStringLiteral("birthday"), self, [this] { chooseBirthday(); }));

    ItemEditorParams sp;
    sp.hintText = tt(QStringLiteral("不限期"));
    sp.subLabel = plainLabel(tt(QStringLiteral("多少天内需要结清未付款单据")), textStyle(11, WidgetTheme::grey()));
    sp.keyboardType = TextInputType::numberWithOptions(false, false);
    sp.trailing = new QLabel(tt(QStringLiteral("天")));
    fc->addWidget(fieldEditor(tt(QStringLiteral("结算期限")), m_settle, "settleDays", 8, sp));

    ClickItemParams op;
    op.label = tt(QStringLiteral("业务员"));
    op.value = m_model->ownerName;
    fc->addWidget(RecordRows::tapRow(op, QStringLiteral("owner"), self, [this] { chooseOwner(); }));
    fc->addWidget(RecordRows::statusRow(m_model->enabled, [this](bool on) { m_model->enabled = on; }));
    return RecordRows::card(fields);
}

QWidget *CustomerInfoPage::buildShopCard() {
    const ScreenWork::Ticket self = work().alive();
    auto *fields = new QWidget;
    auto *fc = RecordRows::column(fields);
    ClickItemParams src;
    src.label = tt(QStringLiteral("来源"));
    src.value = custInfoSourceText(m_args.record ? m_args.record->source : 0);
    src.trailing = new QWidget;
    auto *source = new ClickItem(src);
    source->setObjectName(QStringLiteral("source"));
    fc->addWidget(source);
    const TpViewInfoData &v = *m_viewInfo;
    ClickItemParams viewed;
    viewed.label = tt(QStringLiteral("最近浏览"));
    viewed.value = ttArgs(QStringLiteral("最近浏览时间: %s，浏览最多的商品: %s，浏览商品总数: %s，累计浏览次数: %s"),
                          {timeStrToDateTime(v.lastTime), v.goodsName, QString::number(v.count), QString::number(v.sumCount)});
    fc->addWidget(RecordRows::tapRow(viewed, QStringLiteral("viewed"), self, [this] { openViewedGoods(); }));
    ClickItemParams points;
    points.label = tt(QStringLiteral("积分"));
    points.value = QString::number(m_model->points);
    fc->addWidget(RecordRows::tapRow(points, QStringLiteral("points"), self, [this] { openPoints(); }));
    auto *framed = RecordRows::card(fields);
    framed->setObjectName(QStringLiteral("shopBlock"));
    return framed;
}

QWidget *CustomerInfoPage::buildAddressCard() {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("addressList"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(10, 0, 10, 0);
    col->setSpacing(0);
    // The decorative stripe above the rows.
    auto *stripe = new QLabel;
    stripe->setFixedHeight(2);
    stripe->setScaledContents(true);
    const QPixmap picture(ImageUtils::getAssetImage(QStringLiteral("address")));
    if (picture.isNull())
        stripe->setStyleSheet(QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #FF6C6C,stop:0.5 #6CA6FF,stop:1 #FF6C6C);"));
    else
        stripe->setPixmap(picture);
    col->addWidget(stripe);
    for (int i = 0; i < m_model->addresses.size(); ++i)
        col->addWidget(buildAddressRow(i));
    return box;
}

QWidget *CustomerInfoPage::buildAddressRow(int index) {
    const CustomerAddressData &a = m_model->addresses.at(index);
    const ScreenWork::Ticket self = work().alive();
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(5, 8, 5, 8);
    ExIconButtonParams mp;
    mp.icon = kCustInfoMapIcon;
    mp.tooltip = tt(QStringLiteral("打开地图导航"));
    mp.onPressed = [self, this, index] {
        if (self)
            this->openMap(index);
    };
    line->addWidget(new ExIconButton(mp));
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(a.linkman.value_or(QString()) + QLatin1Char(' ') + a.tel.value_or(QString()),
                                textStyle(13, {}, true), QStringLiteral("addressPerson")));
    texts->addWidget(plainLabel(a.address.value_or(QString()), textStyle(12, WidgetTheme::grey()), QStringLiteral("addressText")));
    line->addLayout(texts, 1);
    if (a.defAddress.value_or(false))
        line->addWidget(plainLabel(tt(QStringLiteral("默认")), textStyle(11, WidgetTheme::primary()), QStringLiteral("defaultBadge")));
    else
        line->addWidget(new ExIcon(ClickItem::kArrowIcon, WidgetTheme::grey(), 14));
    auto *area = new ListRowArea(row, WidgetTheme::buttonOverlay(), [self, this, index] {
        if (self)
            this->editAddress(index);
    }, [self, this, index] {
        if (self)
            this->askAddressAction(index);
    });
    area->setObjectName(QStringLiteral("addressRow"));
    return area;
}

QCoro::Task<void> CustomerInfoPage::askAddressAction(int index) {
    if (index < 0 || index >= m_model->addresses.size())
        co_return;
    const std::optional<qint64> id = m_model->addresses.at(index).id;
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->addWidget(plainLabel(tt(QStringLiteral("你选择了")) + QStringLiteral("：") +
                                  m_model->addresses.at(index).linkman.value_or(QString()) + QStringLiteral("..."),
                              textStyle(13, WidgetTheme::grey())));
    auto *remove = new QPushButton(tt(QStringLiteral("删除此地址")), content);
    remove->setObjectName(QStringLiteral("addressDeleteEntry"));
    remove->setFlat(true);
    QObject::connect(remove, &QPushButton::clicked, remove, [remove] { closeDialog(remove, 1); });
    col->addWidget(remove);
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> chosen = co_await self(showBottomScrollSheet(content));
    if (!chosen.held() || chosen.answer().toInt() != 1 || index >= m_model->addresses.size() || m_model->addresses.at(index).id != id)
        co_return;
    co_await deleteAddress(index);
}

QCoro::Task<void> CustomerInfoPage::deleteAddress(int index) {
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;

    if (index < 0 || index >= m_model->addresses.size())
        co_return;
    const CustomerAddressData address = m_model->addresses.at(index);
    if (address.id) {
        if (!(co_await busy(CustAddressModel::delAddress(*address.id))).yes())
            co_return;
    }
    // The list may have changed while the service answered: the same address goes.
    for (int i = 0; i < m_model->addresses.size(); ++i) {
        const CustomerAddressData &a = m_model->addresses.at(i);
        if (address.id ? a.id == address.id : i == index) {
            m_model->addresses.removeAt(i);
            break;
        }
    }
    pullFields();
    rebuildBody();
}

QCoro::Task<void> CustomerInfoPage::addAddress() {
    CustomerAddressData fresh;
    fresh.tpId = m_id;
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(new InfoAddressPage(fresh, m_id)));
    if (!result.held() || !result.answer().canConvert<InfoAddressResult>())
        co_return;
    const InfoAddressResult r = result.answer().value<InfoAddressResult>();
    if (m_args.record && m_id) {
        std::optional<QList<CustomerAddressData>> list = co_await self(CustAddressModel::loadAddressList(m_id));
        if (!list)
            co_return;
        m_model->addresses = std::move(*list);
    } else if (CustInfoModel::addressFilled(r.address)) {
        m_model->addresses.append(r.address);
    }
    pullFields();
    rebuildBody();
}

QCoro::Task<void> CustomerInfoPage::editAddress(int index) {
    if (index < 0 || index >= m_model->addresses.size())
        co_return;
    const CustomerAddressData before = m_model->addresses.at(index);
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(new InfoAddressPage(before, m_id)));
    if (!result.held() || !result.answer().canConvert<InfoAddressResult>())
        co_return;
    // The record takes the new values only now that the page (and the service) accepted them.
    const InfoAddressResult r = result.answer().value<InfoAddressResult>();
    if (before.id) {
        for (CustomerAddressData &a : m_model->addresses)
            if (a.id == before.id) {
                a = r.address;
                break;
            }
    } else if (index < m_model->addresses.size()) {
        m_model->addresses[index] = r.address;
    }
    pullFields();
    rebuildBody();
}

QCoro::Task<void> CustomerInfoPage::selectLabel() { return pickLabels(tt(QStringLiteral("客户属性")), &m_model->labels); }

QCoro::Task<void> CustomerInfoPage::chooseLevel() {
    const ScreenWork::Ticket self = work().alive();
    if (m_model->sys && m_model->level && m_model->level->type == QStringLiteral("R")) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("确认修改系统默认零售客户的报价类型？"));
        if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
            co_return;
    }
    SelectPriceLevelOptions o;
    o.multiSelect = false;
    if (m_model->level)
        o.selectLevelList = {*m_model->level};
    const std::optional<QList<PriceLevelData>> levels = co_await self(selectPriceLevel(o));
    if (!levels || levels->isEmpty())
        co_return;
    m_model->level = levels->first();
    pullFields();
    rebuildBody();
}

QCoro::Task<void> CustomerInfoPage::chooseBirthday() {
    const QDate current = QDate::fromString(m_model->birthday, QStringLiteral("yyyy-MM-dd"));
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QDate> picked = co_await self(
        showCalendarDialog(current.isValid() ? current : QDate::currentDate(), QDate(1800, 1, 1), QDate(2200, 1, 1)));
    if (!picked)
        co_return;
    m_model->birthday = picked->toString(QStringLiteral("yyyy-MM-dd"));
    pullFields();
    rebuildBody();
}

void CustomerInfoPage::chooseOwner() {
    const ScreenWork::Ticket self = work().alive();
    std::function<QCoro::Task<QList<OwnerData>>(int, int, QString)> loader = OwnerModel::loadPage;
    std::function<void(const OwnerData &)> picked = [self, this](const OwnerData &o) {
        if (!self)
            return;
        this->m_model->ownerId = o.id;
        this->m_model->ownerName = o.name.value_or(QString());
        this->pullFields();
        this->rebuildBody();
    };
    std::optional<OwnerData> current;
    if (m_model->ownerId) {
        OwnerData o;
        o.id = m_model->ownerId;
        o.name = m_model->ownerName;
        current = o;
    }
    selectBottomList<OwnerData>(loader, picked, current, tt(QStringLiteral("请选择员工")),
                                SelectBottomListOptions{.isAdd = false, .isEdit = false});
}

void CustomerInfoPage::setEnabledFlag(bool on) {
    m_model->enabled = on;
    pullFields();
    rebuildBody();
}

QCoro::Task<void> CustomerInfoPage::showTrade() {
    if (!m_id) {
        Toast::show(tt(QStringLiteral("目前无任何交易信息")));
        co_return;
    }
    co_await showStatement(1);
}

QCoro::Task<void> CustomerInfoPage::paste() {
    const std::optional<QString> copied = RecordRows::copiedAddress();
    if (!copied)
        co_return;
    const QString clip = *copied;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<AnalysisAddressData> answer = co_await self(CustAddressModel::analysisAddress(clip));
    if (!self)
        co_return;
    if (!answer) {
        Toast::show(tt(QStringLiteral("信息识别失败！")));
        co_return;
    }
    const CustAddressModel::Filled f = CustAddressModel::recognised(*answer);
    const QString name = f.linkman.trimmed();
    const QString phone = f.tel.trimmed();
    const QString address = f.address.trimmed();
    if (name.isEmpty() && phone.isEmpty() && address.isEmpty()) {
        Toast::show(tt(QStringLiteral("你没有粘贴有效的客户信息，无法识别")), 4000, ToastPosition::Center);
        co_return;
    }
    ConfirmRequest ask;
    ask.content = CustInfoModel::pasteQuestion(clip, name, phone, address);
    ask.alignStart = true;
    if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return;
    m_name->setText(name);
    m_tel->setText(phone);
    CustomerAddressData a;
    a.linkman = name;
    a.tel = phone;
    a.address = address;
    a.tpId = m_id;
    m_model->addresses.append(a);
    pullFields();
    rebuildBody();
}

bool CustomerInfoPage::openMap(int index) {
    if (index < 0 || index >= m_model->addresses.size())
        return false;
    return MapLauncher::openSearch(m_model->addresses.at(index).address.value_or(QString()));
}

void CustomerInfoPage::goReceipt() {
    const std::optional<qint64> id = m_id;
    Routes::inst().back();
    BillFormOptions o;
    o.tpId = id;
    FormRoutes::goBillForm(kCustInfoReceiptType, o);
}

void CustomerInfoPage::openViewedGoods() {
    if (m_id)
        Routes::inst().to(new ViewGoodsListPage(*m_id));
}

void CustomerInfoPage::openPoints() {
    if (m_id)
        Routes::inst().to(new PointsListPage(*m_id));
}

QCoro::Task<void> CustomerInfoPage::onSaveInfo() {
    return saveRecord(&CustInfoModel::saveCustomerInfo, tt(QStringLiteral("必须输入客户名")),
                      tt(QStringLiteral("客户保存成功！是否继续添加？")), [](const CustomerData &saved) {
                          Toast::show(saved.name + tt(QStringLiteral("保存成功!")), 1000, ToastPosition::Center);
                      });
}

void CustomerInfoPage::onCancelInfo() { leave(!m_args.record); }

#include "moc_customer_info_page.cpp"
