#include "pages/base/owner/owner_module_page.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "pages/base/record_rows.h"
#include "util/language.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/editor/click_item.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kOwnerModuleCheckIcon = 58906;
}

OwnerModulePage::OwnerModulePage(QList<ModuleData> chosen, QWidget *parent)
    : InfoPageState(parent), m_state(std::make_unique<ModuleRightsState>(Firm::moduleList, std::move(chosen))) {
    setObjectName(QStringLiteral("OwnerModulePage"));
}

OwnerModulePage::~OwnerModulePage() = default;

QWidget *OwnerModulePage::title() { return RecordRows::title(tt(QStringLiteral("请勾选能使用的模块"))); }

QCoro::Task<void> OwnerModulePage::loadData() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_state->loadRoles()))
        rebuildBody();
}

QList<QWidget *> OwnerModulePage::buildHeaderActions() {
    ExIconButtonParams p;
    p.icon = kOwnerModuleCheckIcon;
    p.text = tt(QStringLiteral("保存"));
    p.iconSize = 22;
    p.onPressed = [this] { finish(); };
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("saveButton"));
    return {b};
}

void OwnerModulePage::finish() { Routes::inst().back(QVariant::fromValue(m_state->chosen())); }

void OwnerModulePage::chooseRole(int position) {
    m_state->chooseRole(position);
    rebuildBody();
}

void OwnerModulePage::setSelectAll(int group, bool on) {
    m_state->setSelectAll(group, on);
    rebuildBody();
}

void OwnerModulePage::toggle(const ModuleData &module) {
    m_state->toggle(module);
    rebuildBody();
}

QWidget *OwnerModulePage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body, {0, 10, 0, 0});

    ClickSelectItemParams rp;
    rp.label = tt(QStringLiteral("按角色自动选择"));
    rp.labelWidth = 120;
    const std::optional<RoleData> shown = m_state->shownRole();
    rp.value = shown ? shown->name.value_or(QString()) : QString();
    for (const RoleData &r : m_state->roles())
        rp.options << r.name;
    if (!m_state->roles().isEmpty())
        rp.selectedIndex = m_state->roleIndex();
    const ScreenWork::Ticket self = work().alive();
    rp.onSelected = [self, this](int i) {
        if (self)
            this->chooseRole(i);
    };
    auto *role = new ClickSelectItem(rp);
    role->setObjectName(QStringLiteral("roleRow"));
    CardContainerParams cp;
    cp.crossAxisAlignment = CrossAxisAlignment::stretch;
    col->addWidget(new CardContainer({role}, cp));

    const QList<ModuleRightsState::Group> &groups = m_state->groups();
    for (int g = 0; g < groups.size(); ++g) {
        auto *head = new QWidget;
        head->setObjectName(QStringLiteral("group_%1").arg(g));
        auto *hr = new QHBoxLayout(head);
        hr->setContentsMargins(12, 6, 12, 6);
        auto *name = new QLabel(Language::trans(groups[g].name));
        name->setTextFormat(Qt::PlainText);
        name->setFont(textStyle(14, {}, true).font());
        hr->addWidget(name, 1);
        ExCheckBoxParams bp;
        bp.text = tt(QStringLiteral("全选"));
        bp.value = groups[g].selectAll;
        bp.onChanged = [self, this, g](bool on) {
            if (self)
                this->setSelectAll(g, on);
        };
        auto *all = new ExCheckBox(bp);
        all->setObjectName(QStringLiteral("selectAll"));
        hr->addWidget(all);
        col->addWidget(head);

        auto *box = new QWidget;
        auto *wrap = new WrapLayout(box, 10, 10);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const ModuleData &m : m_state->groupModules(g)) {
            const bool chosen = m.id && m_state->isChosen(*m.id);
            ExIconButtonParams mp;
            mp.text = m.name.value_or(QString());
            mp.textStyle = chosen ? textStyle(13, WidgetTheme::primary(), true) : textStyle(13, WidgetTheme::grey());
            if (chosen) {
                mp.icon = kOwnerModuleCheckIcon;
                mp.iconColor = WidgetTheme::primary();
                mp.iconSize = 14;
                mp.style = ButtonInfoStyle::RTI;
            }
            mp.onPressed = [self, this, m] {
                if (self)
                    this->toggle(m);
            };
            auto *button = new ExIconButton(mp);
            button->setObjectName(QStringLiteral("module_%1").arg(m.id.value_or(0)));
            button->setProperty("chosen", chosen);
            wrap->addWidget(button);
        }
        col->addWidget(new CardContainer({box}, cp));
    }
    col->addSpacing(40);
    col->addStretch(1);
    return body;
}

#include "moc_owner_module_page.cpp"
