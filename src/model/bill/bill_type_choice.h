#pragma once
// The bill-type pickers without their screens: the groups of the single picker ("全部类型"
// first, then the classes of the firm's bill configuration in first-seen order, each with its
// types 1 to 19 as buttons and the ids its header picks) and the working choice of the
// multiple picker (a copy of the caller's ids; a tap appends or removes).
#include "entity/bill/bill_list_entity.h"
#include "util/ordered_map.h"

#include <QList>
#include <QString>
#include <optional>

struct BillTypeGroup {
    QString name;
    bool allTypes = false;                  // the "全部类型" group
    QList<qint64> buttons;                  // type ids shown as buttons, in the map's order
    QList<std::optional<qint64>> headerPick; // what a tap on the header answers
};

class BillTypeChoice {
public:
    using ConfigMap = OrderedMap<qint64, BillConfigData>;

    // The working choice of the multiple picker, starting as a copy of `given`.
    explicit BillTypeChoice(QList<qint64> given = {}) : m_ids(std::move(given)) {}
    bool chosen(qint64 id) const { return m_ids.contains(id); }
    void tap(qint64 id);
    // In the order chosen, the caller's ids first.
    const QList<qint64> &ids() const { return m_ids; }

    // The ids the multiple picker offers: every key but type 0, in the map's order.
    static QList<qint64> offered(const ConfigMap &configs);
    // The groups of the single picker; `allName` is the shown name of "全部类型".
    static QList<BillTypeGroup> groups(const ConfigMap &configs, const QString &allName);

private:
    QList<qint64> m_ids;
};
