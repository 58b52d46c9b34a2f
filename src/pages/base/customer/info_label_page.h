#pragma once
// The label picker of one partner: label groups as chip cards, picked in the order of tapping;
// labels and groups may be added, renamed and deleted here. A deletion or a rename shows once
// the service accepted it. Closes with the chosen labels (QList<CustomerLabelData>), nothing
// when left.
#include "entity/base/customer_side_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <QList>

class InfoLabelPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr int kPlusIcon = 58914;
    InfoLabelPage(QString title, QList<CustomerLabelData> labels, QWidget *parent = nullptr);
    ~InfoLabelPage() override;

    const QList<LabelGroupData> &groups() const { return m_groups; }
    // The chosen labels in the order they were chosen (labels no group holds any more stay).
    const QList<CustomerLabelData> &selection() const { return m_selection; }
    bool isSelected(qint64 labelId) const;

    // What a chip, its sheet and the add buttons do.
    void toggle(const LabelGroupDataLabelList &label);
    QCoro::Task<void> deleteLabel(qint64 labelId);
    QCoro::Task<void> renameLabel(qint64 labelId);
    QCoro::Task<void> addToGroup(QString typeName);
    QCoro::Task<void> addGroup();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    QWidget *buildGroup(const LabelGroupData &group);
    QCoro::Task<void> askAction(LabelGroupDataLabelList label);
    const LabelGroupDataLabelList *findLabel(qint64 labelId) const;

    QString m_title;
    QList<CustomerLabelData> m_given;
    QList<LabelGroupData> m_groups;
    QList<CustomerLabelData> m_selection;
};
