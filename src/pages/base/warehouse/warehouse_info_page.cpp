#include "pages/base/warehouse/warehouse_info_page.h"

#include "nav/form_routes.h"
#include "model/stock/warehouse_model.h"
#include "pages/base/record_rows.h"
#include "util/language.h"
#include "widgets/editor/text_editor.h"

WarehouseInfoPage::WarehouseInfoPage(std::optional<WhseData> record, QWidget *parent)
    : ContactRecordPage(record ? record->name : QString(), record ? record->tel : QString(), !record || record->status == 1, parent) {
    setObjectName(QStringLiteral("WarehouseInfoPage"));
    m_address = new TextEditingController(record ? record->address : QString(), this);
    if (record)
        m_id = record->id;
}

WarehouseInfoPage::~WarehouseInfoPage() = default;

QWidget *WarehouseInfoPage::title() { return RecordRows::title(tt(QStringLiteral("仓库详情"))); }

QWidget *WarehouseInfoPage::buildBody() {
    return contactBody({{tt(QStringLiteral("仓库名称")), m_name, QStringLiteral("name"), !m_id},
                        {tt(QStringLiteral("联系电话")), m_tel, QStringLiteral("tel")},
                        {tt(QStringLiteral("地址")), m_address, QStringLiteral("address")}});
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
