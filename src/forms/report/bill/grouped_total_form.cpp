#include "forms/report/bill/grouped_total_form.h"

#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>

GroupedTotalForm::GroupedTotalForm(BillType typeId, QWidget *parent) : ReportCentreForm(parent), m_typeId(typeId) {
    if (const auto stored = SpUtil::getString(billreport::groupPrefKey(typeId))) {
        m_groups = billreport::parseGroupText(*stored);
        m_stored = true;
    }
}

GroupedTotalForm::~GroupedTotalForm() {
    SpUtil::putString(billreport::groupPrefKey(m_typeId), billreport::groupText(m_groups));
}

QCoro::Task<void> GroupedTotalForm::setGroups(QList<int> groups) {
    m_groups = groups;
    groupsChanged();
    co_await reload();
}

void GroupedTotalForm::addGroupRow(const QStringList &labels, const QString &objectName, bool wide) {
    auto *row = new QWidget(this);
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(plainLabel(tt(QStringLiteral("请勾选分组汇总的列：")), textStyle(13)));
    CheckBoxListParams cp;
    cp.labels = labels;
    cp.multiple = true;
    cp.selectedList = m_groups;
    cp.onChanged = [this](const QList<int> &list) { setGroups(list); };
    m_boxes = new CheckBoxList(cp, row);
    m_boxes->setObjectName(objectName);
    if (wide) {
        lay->addWidget(sidewaysScroll(m_boxes, row), 1);
    } else {
        lay->addWidget(m_boxes);
        lay->addStretch(1);
    }
    addControlRow(row);
}

#include "moc_grouped_total_form.cpp"
