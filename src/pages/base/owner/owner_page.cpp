#include "pages/base/owner/owner_page.h"

#include "forms/form_routes.h"
#include "model/owner_model.h"
#include "util/language.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/item_editor.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

OwnerPage::OwnerPage(std::optional<OwnerData> record, QWidget *parent) : InfoPageState(parent), m_record(std::move(record)) {
    setObjectName(QStringLiteral("OwnerPage"));
    m_name = new TextEditingController(m_record ? m_record->name.value_or(QString()) : QString(), this);
    m_tel = new TextEditingController(m_record ? m_record->tel.value_or(QString()) : QString(), this);
    if (m_record)
        m_enabled = m_record->status == 1;
}

OwnerPage::~OwnerPage() = default;

QWidget *OwnerPage::title() {
    auto *label = new QLabel(tt(QStringLiteral("业务员详情")));
    label->setFont(textStyle(16, {}, true).font());
    return label;
}

QWidget *OwnerPage::buildBody() {
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    GreyDividerParams gp;
    gp.text = tt(QStringLiteral("基本信息"));
    col->addWidget(new GreyDivider(gp));
    auto *fields = new QWidget;
    auto *fc = new QVBoxLayout(fields);
    fc->setContentsMargins(0, 0, 0, 0);
    ItemEditorParams name;
    name.label = new QLabel(tt(QStringLiteral("姓名")));
    name.labelWidth = 80;
    name.controller = m_name;
    name.maxLines = 1;
    name.autofocus = true;
    fc->addWidget(new ItemEditor(name));
    ItemEditorParams tel;
    tel.label = new QLabel(tt(QStringLiteral("联系电话")));
    tel.labelWidth = 80;
    tel.controller = m_tel;
    tel.maxLines = 1;
    fc->addWidget(new ItemEditor(tel));
    StatusBarParams sp;
    sp.title = new QLabel(tt(QStringLiteral("状态")));
    sp.stateTexts = QStringList{tt(QStringLiteral("停用")), tt(QStringLiteral("启用"))};
    sp.value = m_enabled;
    sp.titleWidth = 80;
    sp.onChanged = [this](bool on) { m_enabled = on; };
    auto *status = new StatusBar(sp);
    status->setObjectName(QStringLiteral("status"));
    fc->addWidget(status);
    CardContainerParams cp;
    cp.crossAxisAlignment = CrossAxisAlignment::stretch;
    col->addWidget(new CardContainer({fields}, cp));
    col->addStretch(1);
    return body;
}

QCoro::Task<void> OwnerPage::onSaveInfo() {
    SaveOwnerOptions o;
    if (m_record) {
        o.id = m_record->id;
        o.shopId = m_record->shopId;
    }
    o.tel = m_tel->text();
    o.status = m_enabled;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<SaveAnswer<OwnerData>> saved = co_await self(OwnerModel::saveOwnerInfo(m_name->text(), o));
    if (!saved || !saved->accepted)
        co_return;
    // Accepted without the stored record: closed with none, the opener keeps what it had.
    Routes::inst().back(saved->record ? QVariant::fromValue(*saved->record) : QVariant());
}

#include "moc_owner_page.cpp"
