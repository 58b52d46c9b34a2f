#pragma once
// The customer filter panel's working values. They are copied from the record at once, so an
// apply or remember before the label groups arrive writes the record's own values back; the
// label sections fill in when the groups come. An answer after close changes nothing.
#include "entity/base/customer_side_entity.h"
#include "model/partner/customer_list_drawer_data.h"

#include "util/screen_work.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>

class CustomerListFilterState : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxChosen = 10;
    using GroupLoader = std::function<QCoro::Task<QList<LabelGroupData>>()>;

    CustomerListFilterState(std::shared_ptr<CustomerListDrawerData> record, QString spKey, QObject *parent = nullptr);

    GroupLoader groupLoader; // default: CustLabelModel::loadLabelGroupList

    QCoro::Task<void> initFilter();
    void close() { m_work.end(); }
    const QList<LabelGroupData> &groups() const { return m_groups; }

    // Adds or removes an id; at 10 chosen the toast "最多选择10个" and nothing added.
    void toggleLevel(qint64 id);
    void toggleLabel(qint64 id);

    void doFilter();
    void remember();
    void reset();

    CustomerListDrawerData values; // the controls
    std::shared_ptr<CustomerListDrawerData> record() const { return m_record; }

Q_SIGNALS:
    void groupsLoaded();

private:
    void toggle(QList<qint64> &ids, qint64 id);
    std::shared_ptr<CustomerListDrawerData> m_record;
    QString m_spKey;
    QList<LabelGroupData> m_groups;
    ScreenWork m_work; // ended by close
};
