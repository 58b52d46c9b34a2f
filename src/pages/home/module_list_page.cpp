#include "pages/home/module_list_page.h"

#include "model/config/firm.h"
#include "network/session_hooks.h"
#include "pages/base/record_rows.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ModuleListPage::ModuleListPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ModuleListPage"));
    for (const auto &item : Firm::moduleList) {
        const QString type = item.second.typeName.value_or(QString());
        if (!m_groups.contains(type))
            m_groups.append(type);
    }
    const ModuleData *self = Firm::moduleList.find(kModuleId);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *titles = new QWidget;
    auto *tl = new QHBoxLayout(titles);
    tl->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(self ? self->name.value_or(QString()) : QString());
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setFont(textStyle(16, {}, true).font());
    tl->addWidget(title);
    tl->addWidget(new ModuleVideoIcon(kModuleId, std::nullopt, 20));
    ExIconButtonParams sp;
    sp.iconSize = 24;
    sp.text = tt("保存");
    sp.onPressedTask = [this] { return save(); };
    m_save = RecordRows::saveBar(root, titles, sp);
    auto *description = new QLabel(Language::trans(QStringLiteral("mod%1").arg(kModuleId)));
    description->setWordWrap(true);
    description->setContentsMargins(10, 4, 10, 4);
    description->setFont(textStyle(10, WidgetTheme::grey()).font());
    root->addWidget(description);
    auto *holder = new QWidget;
    m_holder = new QVBoxLayout(holder);
    m_holder->setContentsMargins(10, 10, 10, 10);
    root->addWidget(new MousePanScrollView(holder), 1);
    rebuild();
}

QList<ExIconButton *> ModuleListPage::moduleButtons() const {
    return m_card ? m_card->findChildren<ExIconButton *>(QStringLiteral("moduleRow")) : QList<ExIconButton *>();
}

void ModuleListPage::rebuild() {
    // Rebuilt from a tap on one of its buttons: the old list goes once the tap is handled.
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
    }
    m_card = new QWidget;
    m_card->setObjectName(QStringLiteral("moduleCard"));
    auto *col = new QVBoxLayout(m_card);
    col->setSpacing(4);
    for (const QString &group : std::as_const(m_groups)) {
        auto *heading = new QLabel(Language::trans(group));
        heading->setObjectName(QStringLiteral("groupHeading"));
        heading->setFont(textStyle(14.2, {}, true).font());
        col->addWidget(heading);
        for (const auto &item : Firm::moduleList) {
            const ModuleData &m = item.second;
            if (m.typeName.value_or(QString()) != group)
                continue;
            const QString name = m.rawName.value_or(QString());
            auto *content = new QWidget;
            content->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto *row = new QHBoxLayout(content);
            row->setContentsMargins(20, 0, 0, 0);
            if (m.id)
                row->addWidget(new ModIcon(*m.id, 50));
            auto *label = new QLabel(QStringLiteral("   ") + Language::trans(name));
            label->setObjectName(QStringLiteral("moduleName"));
            label->setFont(textStyle(14.2).font());
            row->addWidget(label, 1);
            ExIconButtonParams p;
            p.child = content;
            p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            p.onPressed = [this, name] { updateModuleName(name); };
            auto *button = new ExIconButton(p);
            button->setObjectName(QStringLiteral("moduleRow"));
            button->setProperty("moduleName", name);
            col->addWidget(button);
        }
    }
    col->addStretch(1);
    m_holder->addWidget(m_card);
}

QCoro::Task<void> ModuleListPage::updateModuleName(QString name) {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<TransMap> table = Language::dataTable().table(Language::currLan().code);
    InputDialogOptions o;
    o.iniValue = table ? table->value(name) : QString();
    o.maxLength = 50;
    auto *heading = new QLabel(tt("请输入新的模块名称"));
    heading->setAlignment(Qt::AlignCenter);
    const std::optional<QString> text = co_await showInputDialog(heading, o);
    if (!text)
        co_return;
    Language::moduleCustomNameMap().insert(name, *text);
    if (const auto current = Language::dataTable().table(Language::currLan().code))
        current->insert(name, *text);
    if (self)
        this->rebuild();
}

QCoro::Task<void> ModuleListPage::save() {
    SpUtil::Json names = SpUtil::Json::object();
    const TransMap &map = Language::moduleCustomNameMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        names[it.key().toStdString()] = it.value().toStdString();
    SpUtil::putObject(QStringLiteral("moduleNameTrans"), names);
    if (!co_await showConfirmDialog(tt("修改了模块名称，要重新登录才能完全生效，确认继续吗？")))
        co_return;
    if (sessionHooks().backToLogin)
        sessionHooks().backToLogin();
}

#include "moc_module_list_page.cpp"
