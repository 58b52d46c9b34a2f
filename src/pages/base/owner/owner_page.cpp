#include "pages/base/owner/owner_page.h"

#include "nav/form_routes.h"
#include "model/config/owner_model.h"
#include "pages/base/record_rows.h"
#include "util/language.h"
#include "widgets/editor/text_editor.h"

OwnerPage::OwnerPage(std::optional<OwnerData> record, QWidget *parent)
    : ContactRecordPage(record ? record->name.value_or(QString()) : QString(), record ? record->tel.value_or(QString()) : QString(),
                        !record || record->status == 1, parent),
      m_record(std::move(record)) {
    setObjectName(QStringLiteral("OwnerPage"));
}

OwnerPage::~OwnerPage() = default;

QWidget *OwnerPage::title() { return RecordRows::title(tt(QStringLiteral("业务员详情"))); }

QWidget *OwnerPage::buildBody() {
    return contactBody({{tt(QStringLiteral("姓名")), m_name, QStringLiteral("name"), true},
                        {tt(QStringLiteral("联系电话")), m_tel, QStringLiteral("tel")}});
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
