#include "model/partner/customer_list_filter_state.h"

#include "model/partner/cust_label_model.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"


CustomerListFilterState::CustomerListFilterState(std::shared_ptr<CustomerListDrawerData> record, QString spKey,
                                                 QObject *parent)
    : QObject(parent), values(*record), m_record(std::move(record)), m_spKey(std::move(spKey)) {}

QCoro::Task<void> CustomerListFilterState::initFilter() {
    const ScreenWork::Ticket self = m_work.alive();
    std::optional<QList<LabelGroupData>> groups;
    if (groupLoader)
        groups = co_await self(groupLoader());
    else
        groups = co_await self(CustLabelModel::loadLabelGroupList());
    if (!groups)
        co_return;
    m_groups = std::move(*groups);
    Q_EMIT groupsLoaded();
}

void CustomerListFilterState::toggle(QList<qint64> &ids, qint64 id) {
    if (ids.contains(id)) {
        ids.removeAll(id);
        return;
    }
    if (ids.size() >= kMaxChosen) {
        Toast::show(tt(QStringLiteral("最多选择10个")));
        return;
    }
    ids << id;
}

void CustomerListFilterState::toggleLevel(qint64 id) { toggle(values.levelList, id); }
void CustomerListFilterState::toggleLabel(qint64 id) { toggle(values.labelList, id); }

void CustomerListFilterState::doFilter() { *m_record = values; }

void CustomerListFilterState::remember() {
    doFilter();
    SpUtil::putObject(m_spKey, m_record->toJson());
}

void CustomerListFilterState::reset() {
    values = CustomerListDrawerData{};
    doFilter();
    SpUtil::remove(m_spKey);
}

#include "moc_customer_list_filter_state.cpp"
