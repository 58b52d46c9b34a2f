#include "pages/base/owner/owner_list_page.h"

#include "nav/form_routes.h"
#include "model/config/owner_model.h"
#include "pages/base/owner/owner_info_page.h"
#include "pages/base/record_rows.h"
#include "platform/wechat_share_service.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kOwnerListSearchIcon = 0xE77C;
constexpr int kOwnerListAddIcon = 0xE622;
constexpr int kOwnerListChevron = 0xE70C;

enum OwnerListMenuEntry { ownerListDelete = 1, ownerListShare = 2 };

QPushButton *ownerMenuEntry(const QString &text, int value, const QString &objectName) {
    auto *b = new QPushButton(text);
    b->setObjectName(objectName);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setFlat(true);
    QObject::connect(b, &QPushButton::clicked, b, [b, value] { closeDialog(b, value); });
    return b;
}

bool ownerSavedResult(const QVariant &r) { return r.typeId() == QMetaType::Bool && r.toBool(); }
} // namespace

OwnerListPage::OwnerListPage(QWidget *parent) : ListPageState<OwnerData>(parent) {
    setObjectName(QStringLiteral("OwnerListPage"));
}

OwnerListPage::~OwnerListPage() = default;

QWidget *OwnerListPage::title() {
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(plainLabel(tt(QStringLiteral("员工管理")), textStyle(16, {}, true)));
    row->addWidget(new ModuleVideoIcon(kModuleId, std::nullopt, 20));
    return box;
}

QList<QWidget *> OwnerListPage::buildHeaderActions() {
    const ScreenWork::Ticket self = work().alive();
    ExIconButtonParams sp;
    sp.icon = kOwnerListSearchIcon;
    ExIconButtonParams ap;
    ap.icon = kOwnerListAddIcon;
    ap.text = tt(QStringLiteral("新增"));
    return {RecordRows::pressButton(sp, QStringLiteral("search"), self, [this] { askSearch(); }),
            RecordRows::pressButton(ap, QStringLiteral("add"), self, [this] { addOwner(); })};
}

QWidget *OwnerListPage::buildListHead() {
    auto *note = plainLabel(tt(QStringLiteral("用于设定本系统的业务员、操作员及权限等, 右上角新增, 点击进行修改,长按删除")),
                            textStyle(11, WidgetTheme::grey()));
    note->setWordWrap(true);
    note->setContentsMargins(10, 6, 10, 6);
    return note;
}

QCoro::Task<std::optional<QList<OwnerData>>> OwnerListPage::loadPageData(int page) {
    OwnerListQuery q;
    q.page = page;
    q.q = m_searchText;
    co_return co_await OwnerModel::loadList(q);
}

QWidget *OwnerListPage::buildListItem(int, const OwnerData &row) {
    auto *item = new QWidget;
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(12, 8, 12, 8);
    auto *texts = new QVBoxLayout;
    auto *name = plainLabel(row.name.value_or(QString()), textStyle(13.6, {}, true));
    name->setObjectName(QStringLiteral("name"));
    texts->addWidget(name);
    const QString code = row.code.value_or(QString());
    auto *sub = plainLabel(code.isEmpty() ? tt(QStringLiteral("业务员"))
                                          : tt(QStringLiteral("登录账号")) + QStringLiteral("：") + code,
                           textStyle(11, WidgetTheme::grey()));
    sub->setObjectName(QStringLiteral("sub"));
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    ExIconButtonParams cp;
    cp.icon = kOwnerListChevron;
    cp.iconColor = WidgetTheme::grey();
    line->addWidget(new ExIconButton(cp));
    return item;
}

void OwnerListPage::onPressedItem(const OwnerData &row) { editOwner(row); }

QCoro::Task<void> OwnerListPage::onLongPressItem(const OwnerData &row) { return longPress(row); }

QCoro::Task<void> OwnerListPage::askSearch() {
    if (!DialogHooks::showInput)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputRequest ask;
    ask.title = tt(QStringLiteral("请输入员工名或手机号等"));
    ask.centredTitle = true;
    ask.initial = m_searchText;
    ask.maxLength = 20;
    ask.autoSelection = false;
    const std::optional<QString> text = co_await self(DialogHooks::showInput(std::move(ask)));
    if (!text)
        co_return;
    m_searchText = *text;
    pullDown();
}

QCoro::Task<void> OwnerListPage::addOwner() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> r = co_await self(Routes::inst().to(new OwnerInfoPage()));
    if (r.held() && ownerSavedResult(r.answer()))
        pullDown();
}

QCoro::Task<void> OwnerListPage::editOwner(OwnerData record) {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> r = co_await self(Routes::inst().to(new OwnerInfoPage(std::move(record))));
    if (r.held() && ownerSavedResult(r.answer()))
        pullDown();
}

QString OwnerListPage::shareText(const OwnerData &record) {
    return ttArgs(QStringLiteral("hi，%s，你的账号已经开通，请到APP应用市场下载【Quenlo进销存】进行安装使用，登录账号为你的手机号%s，密码自行设定。谢谢！"),
                  {record.name.value_or(QString()), record.code.value_or(QString())});
}

QCoro::Task<bool> OwnerListPage::shareAccount(OwnerData record) {
    auto *service = platform<WechatShareService>();
    bool shared = false;
    if (service && service->available()) {
        const QString text = shareText(record);
        // A named message: g++ 12 destroys a braced temporary of a co_await expression twice.
        WechatTextMessage message{text, text, text};
        shared = co_await service->shareText(std::move(message));
    }
    if (!shared && DialogHooks::showTips) {
        TipsRequest tips{tt(QStringLiteral("分享微信失败，请确认微信已安装或已打开"))};
        co_await DialogHooks::showTips(std::move(tips));
    }
    co_return shared;
}

QCoro::Task<void> OwnerListPage::longPress(OwnerData record) {
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;
    if (record.sys.value_or(false))
        co_return;
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    auto *caption = plainLabel(tt(QStringLiteral("你选择了")) + QStringLiteral("：") + record.name.value_or(QString()) +
                                   QStringLiteral("..."),
                               textStyle(13, WidgetTheme::grey()));
    caption->setAlignment(Qt::AlignCenter);
    col->addWidget(caption);
    col->addWidget(ownerMenuEntry(tt(QStringLiteral("删除此员工")), ownerListDelete, QStringLiteral("deleteEntry")));
    if (record.login.value_or(false))
        col->addWidget(ownerMenuEntry(tt(QStringLiteral("发微信告知账号开通")), ownerListShare, QStringLiteral("shareEntry")));
    const ScreenWork::Answer<QVariant> chosen = co_await busy(showBottomScrollSheet(content));
    if (!chosen.held())
        co_return;
    if (chosen.answer().toInt() == ownerListDelete && record.id) {
        // The menu entry itself is the confirmation.
        if ((co_await busy(OwnerModel::deleteData(*record.id))).yes())
            pullDown();
    } else if (chosen.answer().toInt() == ownerListShare) {
        co_await shareAccount(record);
    }
}

#include "moc_owner_list_page.cpp"
