#include "pages/base/warehouse/warehouse_info_page.h"

#include "forms/form_routes.h"
#include "model/warehouse_model.h"
#include "util/language.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/item_editor.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

WarehouseInfoPage::WarehouseInfoPage(std::optional<WhseData> record, QWidget *parent) : InfoPageState(parent) {
    setObjectName(QStringLiteral("WarehouseInfoPage"));
    m_name = new TextEditingController(QString(), this);
    m_tel = new TextEditingController(QString(), this);
    m_address = new TextEditingController(QString(), this);
    if (record) {
        m_id = record->id;
        m_name->setText(record->name);
        m_tel->setText(record->tel);
        m_address->setText(record->address);
        m_enabled = record->status == 1;
    }
}

WarehouseInfoPage::~WarehouseInfoPage() = default;

QWidget *WarehouseInfoPage::title() {
    auto *label = new QLabel(tt(QStringLiteral("仓库详情")));
    label->setFont(textStyle(16, {}, true).font());
    return label;
}

QWidget *WarehouseInfoPage::buildBody() {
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
    const std::pair<QString, TextEditingController *> rows[] = {
        {tt(QStringLiteral("仓库名称")), m_name}, {tt(QStringLiteral("联系电话")), m_tel}, {tt(QStringLiteral("地址")), m_address}};
    for (const auto &[text, ctrl] : rows) {
        ItemEditorParams p;
        p.label = new QLabel(text);
        p.labelWidth = 80;
        p.controller = ctrl;
        p.maxLines = 1;
        p.autofocus = ctrl == m_name && !m_id;
        auto *editor = new ItemEditor(p);
        editor->setObjectName(ctrl == m_name ? QStringLiteral("name") : ctrl == m_tel ? QStringLiteral("tel")
                                                                                      : QStringLiteral("address"));
        fc->addWidget(editor);
    }
    StatusBarParams sp;
    sp.title = new QLabel(tt(QStringLiteral("状态")));
    sp.stateTexts = QStringList{tt(QStringLiteral("停用")), tt(QStringLiteral("启用"))};
    sp.value = m_enabled;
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

QCoro::Task<void> WarehouseInfoPage::onSaveInfo() {
    WhseSaveOptions o;
    o.id = m_id;
    o.tel = m_tel->text();
    o.status = m_enabled;
    o.address = m_address->text();
    const ScreenWork::Ticket self = work().alive();
    const std::optional<SaveAnswer<WhseData>> saved = co_await self(WarehouseModel::saveWhseInfo(m_name->text(), o));
    if (!saved || !saved->accepted)
        co_return;
    // Accepted without the stored record: the opener reloads its list instead.
    Routes::inst().back(saved->record ? QVariant::fromValue(*saved->record) : QVariant(QString::fromLatin1(kSavedWithoutRecord)));
}

#include "moc_warehouse_info_page.cpp"
