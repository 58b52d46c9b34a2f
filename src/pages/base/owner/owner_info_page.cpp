#include "pages/base/owner/owner_info_page.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "pages/base/owner/owner_module_page.h"
#include "pages/base/record_rows.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kOwnerInfoCheckIcon = 58906;
const QColor kOwnerInfoOrange = QColor::fromRgba(0xFFEEA300);
const QString kOwnerInfoJoin = QStringLiteral(",    ");

struct OwnerScopeLine {
    OwnerScope kind;
    const char *heading;
    const char *placeholder;
};

// The scope lines in the order the panel shows them.
const OwnerScopeLine kOwnerScopeLines[] = {
    {OwnerScope::Attr, "选择可查看及操控的货品属性", "全部货品"},
    {OwnerScope::SplLabel, "选择可查看及操控的供应商属性", "全部供应商"},
    {OwnerScope::TpLabel, "选择可查看及操控的客户属性", "全部客户"},
    {OwnerScope::Whse, "选择可查看及操控的仓库", "全部仓库"},
    {OwnerScope::Shop, "选择可查看的机构数据", "全部机构"},
};

const OwnerScopeLine &ownerScopeLine(OwnerScope kind) {
    for (const OwnerScopeLine &l : kOwnerScopeLines)
        if (l.kind == kind)
            return l;
    return kOwnerScopeLines[0];
}

// One entry of a sheet: its name on one line, a chosen one white with a check mark.
QWidget *ownerSheetCell(const QString &name, bool checked) {
    ExIconButtonParams p;
    p.text = name;
    p.textStyle = textStyle(13, checked ? QColor(Qt::white) : QColor());
    if (checked) {
        p.icon = kOwnerInfoCheckIcon;
        p.iconColor = QColor(Qt::white);
        p.iconSize = 14;
    }
    return new ExIconButton(p);
}

SheetStyle ownerSheetStyle(int columns) {
    SheetStyle s;
    s.columns = columns;
    s.itemHeight = 60;
    s.multiSelect = true;
    s.isAdd = false;
    s.isEdit = false;
    return s;
}

QWidget *ownerHeading(const QString &text) {
    return RecordRows::divider(text);
}

QWidget *ownerCard(QList<QWidget *> children) {
    CardContainerParams cp;
    cp.crossAxisAlignment = CrossAxisAlignment::stretch;
    return new CardContainer(std::move(children), cp);
}

ExTile *ownerCheckTile(const QString &title, const QString &subtitle, ExCheckBoxParams box, const QString &objectName) {
    auto *check = new ExCheckBox(box);
    check->setObjectName(objectName);
    ExTileParams tp;
    tp.title = title;
    tp.subtitle = subtitle;
    tp.trailing = check;
    return new ExTile(tp);
}

// A check tile whose change reaches the page only while the page is there.
ExTile *guardedCheckTile(const QString &title, const QString &subtitle, bool value, bool enabled,
                         ScreenWork::Ticket self, std::function<void(bool)> changed, const QString &objectName) {
    ExCheckBoxParams box;
    box.value = value;
    box.enabled = enabled;
    box.onChanged = [self, changed = std::move(changed)](bool on) {
        if (self)
            changed(on);
    };
    return ownerCheckTile(title, subtitle, box, objectName);
}
} // namespace

OwnerInfoPage::OwnerInfoPage(std::optional<OwnerData> record, QWidget *parent)
    : InfoPageState(parent), m_state(std::make_unique<OwnerEditState>(std::move(record))) {
    setObjectName(QStringLiteral("OwnerInfoPage"));
    m_name = new TextEditingController(QString(), this);
    m_code = new TextEditingController(QString(), this);
}

OwnerInfoPage::~OwnerInfoPage() = default;

QWidget *OwnerInfoPage::title() { return RecordRows::title(tt(QStringLiteral("员工详情"))); }

QCoro::Task<void> OwnerInfoPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::load);
    // The shops and the scope lists resolve what the save sends: nothing is saved before.
    setPartsLoading();
    if (!co_await self(m_state->load()))
        co_return;
    // What the load set replaces what was typed meanwhile.
    m_name->setText(m_state->name);
    m_code->setText(m_state->code);
    rebuildBody();
    setPartsLoaded(m_state->failedSources());
}

void OwnerInfoPage::setLogin(bool on) {
    m_state->setLogin(on);
    rebuildBody();
}

void OwnerInfoPage::setAdmin(bool on) {
    m_state->setAdmin(on);
    rebuildBody();
}

void OwnerInfoPage::chooseShop(int index) {
    if (index < 0 || index >= m_state->shops.size())
        return;
    m_state->shopIndex = index;
    rebuildBody();
}

void OwnerInfoPage::checkCode(const QString &text) {
    if (!LoginModel::matchedTel(text) && !LoginModel::matchedEmail(text))
        Toast::show(tt(QStringLiteral("必须输入正确的手机号或邮箱地址！")));
}

QString OwnerInfoPage::modulesLine() const {
    QStringList names;
    for (const ModuleData &m : m_state->modules())
        names << m.name.value_or(QString());
    return names.isEmpty() ? tt(QStringLiteral("添加模块")) + QStringLiteral("....") : names.join(kOwnerInfoJoin);
}

QString OwnerInfoPage::blocksLine() const {
    QStringList names;
    for (const BlockData &b : m_state->blocks())
        names << b.title.value_or(QString());
    return names.isEmpty() ? tt(QStringLiteral("添加区块")) + QStringLiteral("....") : names.join(kOwnerInfoJoin);
}

QString OwnerInfoPage::scopeLine(OwnerScope kind) const {
    QStringList names;
    for (const ScopeEntry &e : m_state->scope(kind))
        names << (e.resolved ? e.name : QString::number(e.id));
    if (names.isEmpty())
        return tt(QString::fromUtf8(ownerScopeLine(kind).placeholder)) + QStringLiteral("...");
    return names.join(kOwnerInfoJoin);
}

QCoro::Task<void> OwnerInfoPage::openModules() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(new OwnerModulePage(m_state->modules())));
    if (!result.held() || !result.answer().canConvert<QList<ModuleData>>())
        co_return;
    m_state->applyModules(result.answer().value<QList<ModuleData>>());
    rebuildBody();
}

QCoro::Task<void> OwnerInfoPage::openBlocks() {
    std::function<int(const QList<BlockData> &, const BlockData &)> indexOf = [](const QList<BlockData> &list,
                                                                                 const BlockData &b) {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].id == b.id)
                return i;
        return -1;
    };
    std::function<QWidget *(const BlockData &, int, bool, std::function<void()>)> cell =
        [](const BlockData &b, int, bool checked, std::function<void()>) {
            return ownerSheetCell(b.title.value_or(QString()), checked);
        };
    DataListSheetOptions<BlockData> o;
    o.dataList = m_state->allBlocks();
    o.width = 400;
    const ScreenWork::Ticket self = work().alive();
    const auto chosen = co_await self(showDataListSheet<BlockData>(indexOf, m_state->blocks(), cell, ownerSheetStyle(3), o));
    if (!chosen)
        co_return;
    m_state->applyBlocks(*chosen);
    rebuildBody();
}

QCoro::Task<void> OwnerInfoPage::openScope(OwnerScope kind) {
    std::function<int(const QList<ScopeEntry> &, const ScopeEntry &)> indexOf = [](const QList<ScopeEntry> &list,
                                                                                   const ScopeEntry &e) {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].id == e.id)
                return i;
        return -1;
    };
    std::function<QWidget *(const ScopeEntry &, int, bool, std::function<void()>)> cell =
        [](const ScopeEntry &e, int, bool checked, std::function<void()>) { return ownerSheetCell(e.name, checked); };
    DataListSheetOptions<ScopeEntry> o;
    o.dataList = m_state->scopeSource(kind);
    o.width = 400;
    if (kind == OwnerScope::Attr)
        o.emptyWidget = [] {
            auto *hint = new QLabel(tt(QStringLiteral(
                "没有添加任何商品属性，请在 商品->【辅助属性】模块中添加辅助属性后并设置对应商品后，员工将只能看到这里选择了属性的商品。")));
            hint->setWordWrap(true);
            return static_cast<QWidget *>(hint);
        };
    const ScreenWork::Ticket self = work().alive();
    const auto chosen = co_await self(showDataListSheet<ScopeEntry>(indexOf, m_state->scope(kind), cell, ownerSheetStyle(2), o));
    if (!chosen)
        co_return;
    m_state->applyScope(kind, *chosen);
    rebuildBody();
}

QWidget *OwnerInfoPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body);
    auto *hint = ownerHeading(tt(QStringLiteral(
        "可将需要业绩管理的多个销售员设置为员工，也可以设置多个可以登录本软件的操作员，登录账号输入他的手机号，员工登录后自行设置密码。")));
    col->addWidget(hint);

    QList<QWidget *> rows;
    ItemEditorParams np;
    np.label = new QLabel(tt(QStringLiteral("姓名")));
    np.controller = m_name;
    np.maxLines = 1;
    np.autofocus = m_state->isNew();
    np.onChanged = [this](const QString &t) { m_state->name = t; };
    auto *name = new ItemEditor(np);
    name->setObjectName(QStringLiteral("name"));
    rows << name;

    const ScreenWork::Ticket self = work().alive();
    const bool locked = m_state->isSys();
    rows << guardedCheckTile(tt(QStringLiteral("登录本软件")), tt(QStringLiteral("勾选即能使用本软件")),
                             m_state->login(), !locked, self, [this](bool on) { setLogin(on); },
                             QStringLiteral("login"));
    if (m_state->login()) {
        ItemEditorParams cp;
        cp.label = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(11, WidgetTheme::grey()))},
                                     tt(QStringLiteral("登录账号")) + QStringLiteral("\n┋") + tt(QStringLiteral("员工手机或邮箱")) +
                                         QStringLiteral("┋"));
        cp.controller = m_code;
        cp.maxLines = 1;
        cp.autofocus = m_state->isNew();
        cp.onChanged = [this](const QString &t) { m_state->code = t; };
        cp.onBlur = [self, this](const QString &t) {
            if (self)
                this->checkCode(t);
        };
        auto *code = new ItemEditor(cp);
        code->setObjectName(QStringLiteral("code"));
        rows << code;

        rows << guardedCheckTile(tt(QStringLiteral("管理员")), tt(QStringLiteral("勾选拥有全部权限")),
                                 m_state->admin(), !locked, self, [this](bool on) { setAdmin(on); },
                                 QStringLiteral("admin"));

        ClickSelectItemParams sp;
        sp.label = tt(QStringLiteral("机构"));
        sp.subLabel = tt(QStringLiteral("设置员工做单数据归属机构"));
        const int index = m_state->shopIndex;
        const bool known = index >= 0 && index < m_state->shops.size();
        sp.value = known ? m_state->shops[index].name : QString();
        for (const ShopListData &s : m_state->shops)
            sp.options << std::optional<QString>(s.name);
        if (known)
            sp.selectedIndex = index;
        sp.onSelected = [self, this](int i) {
            if (self)
                this->chooseShop(i);
        };
        auto *shop = new ClickSelectItem(sp);
        shop->setObjectName(QStringLiteral("shop"));
        rows << shop;
    }
    col->addWidget(ownerCard(rows));
    if (m_state->login() && !m_state->admin())
        col->addWidget(powerListWidget());
    col->addSpacing(40);
    col->addStretch(1);
    return body;
}

QWidget *OwnerInfoPage::powerListWidget() {
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("powerList"));
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const ScreenWork::Ticket self = work().alive();
    const auto line = [&](const QString &heading, const QString &text, bool placeholder, bool warn,
                          const QString &objectName, std::function<void()> onTap) {
        col->addWidget(ownerHeading(heading));
        ExIconButtonParams p;
        p.text = text;
        p.textStyle = textStyle(13, placeholder ? (warn ? kOwnerInfoOrange : WidgetTheme::grey()) : QColor());
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.onPressed = std::move(onTap);
        auto *b = new ExIconButton(p);
        b->setObjectName(objectName);
        col->addWidget(ownerCard({b}));
    };
    line(tt(QStringLiteral("添加有权限的功能模块")), modulesLine(), m_state->modules().isEmpty(), true,
         QStringLiteral("modulesLine"), [self, this] {
             if (self)
                 this->openModules();
         });
    line(tt(QStringLiteral("选择可查看的首页栏目区块")), blocksLine(), m_state->blocks().isEmpty(), false,
         QStringLiteral("blocksLine"), [self, this] {
             if (self)
                 this->openBlocks();
         });
    for (const OwnerScopeLine &l : kOwnerScopeLines) {
        const OwnerScope kind = l.kind;
        line(tt(QString::fromUtf8(l.heading)), scopeLine(kind), m_state->scope(kind).isEmpty(), false,
             QStringLiteral("scope_%1").arg(int(kind)), [self, this, kind] {
                 if (self)
                     this->openScope(kind);
             });
    }
    col->addWidget(ownerHeading(tt(QStringLiteral("其他权限"))));
    QList<QWidget *> rights;
    const auto &table = OwnerEditState::rightTable();
    for (int i = 0; i < OwnerEditState::rightCount; ++i) {
        ExCheckBoxParams bp;
        bp.value = m_state->rights[i];
        // A right changes without rebuilding the page.
        bp.onChanged = [this, i](bool on) { m_state->rights[i] = on; };
        rights << ownerCheckTile(tt(QString::fromUtf8(table[i].label)), tt(QString::fromUtf8(table[i].description)), bp,
                                 QString::fromLatin1(table[i].key));
    }
    col->addWidget(ownerCard(rights));
    return panel;
}

QCoro::Task<void> OwnerInfoPage::onSaveInfo() {
    m_state->name = m_name->text();
    m_state->code = m_code->text();
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(m_state->save())).yes())
        Routes::inst().back(QVariant(true));
}

#include "moc_owner_info_page.cpp"
