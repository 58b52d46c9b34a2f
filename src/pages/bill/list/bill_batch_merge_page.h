#pragma once
// The merge-and-convert dialog: the types the selected bills may become, one chosen; it closes
// with the chosen type id ("确定") or nothing ("放弃"). The caller sends the merge.
#include "entity/bill/bill_type.h"
#include "model/bill/bill_list_drawer_data.h"

#include <QList>
#include <QVariant>
#include <optional>
#include <QWidget>

class QAbstractButton;

class BillBatchMergePage : public QWidget {
    Q_OBJECT
public:
    // The type ids of the selected bills, one per bill in list order.
    explicit BillBatchMergePage(QList<qint64> typeIdList, QWidget *parent = nullptr);
    // {"typeIdList": [...]}.
    static QWidget *fromRoute(const nlohmann::ordered_json &arguments);
    // What the dialog closed with: the chosen type id, none when given up or not a type a bill
    // may become.
    static std::optional<qint64> typeOf(const QVariant &answer);

    const BillMergeTargets &targets() const { return m_targets; }
    std::optional<qint64> chosen() const { return m_chosen; }

private:
    void choose(qint64 typeId);
    BillMergeTargets m_targets;
    std::optional<qint64> m_chosen;
    QList<QAbstractButton *> m_typeButtons;
};
