#include "model/bill/bill_type_choice.h"

#include "entity/bill/bill_type.h"

void BillTypeChoice::tap(qint64 id) {
    if (!m_ids.removeOne(id))
        m_ids.append(id);
}

QList<qint64> BillTypeChoice::offered(const ConfigMap &configs) {
    QList<qint64> out;
    for (const auto &item : configs)
        if (item.first != 0)
            out << item.first;
    return out;
}

QList<BillTypeGroup> BillTypeChoice::groups(const ConfigMap &configs, const QString &allName) {
    QList<BillTypeGroup> out;
    BillTypeGroup all;
    all.name = allName;
    all.allTypes = true;
    all.headerPick = {std::nullopt};
    out << all;
    QStringList classes;
    for (const auto &item : configs) {
        const QString name = item.second.className.value_or(QString());
        if (!classes.contains(name))
            classes << name;
    }
    for (const QString &name : std::as_const(classes)) {
        BillTypeGroup g;
        g.name = name;
        for (const auto &item : configs) {
            const BillConfigData &c = item.second;
            if (c.className.value_or(QString()) != name)
                continue;
            const BillType type = c.typeId.value_or(billTypeKept(item.first));
            g.headerPick << billTypeNumber(type);
            if (isKnownBillType(type) && type != BillType::Opening)
                g.buttons << billTypeNumber(type);
        }
        out << g;
    }
    return out;
}
