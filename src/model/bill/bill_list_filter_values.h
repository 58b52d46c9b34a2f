#pragma once
// The bill list filter's working values apart from its widgets: filled from the record at once
// (so an apply before the drawer's lists arrive keeps what the record held), changed by the
// drawer, and written back only by apply. Goods and partner lists are the drawer's own copies.
#include "model/bill/bill_list_drawer_data.h"

#include <QList>
#include <QMap>
#include <QString>

class BillListFilterValues {
public:
    BillListDrawerData values;                 // every shown field of the record
    QMap<QString, QList<qint64>> chosenAttr;   // attribute type id (text) → chosen value ids
    QList<qint64> chosenLabels;

    static BillListFilterValues fromRecord(const BillListDrawerData &record);

    // Adds or removes a value of an attribute type; "" or the refusal toast at 10 of the type.
    QString toggleAttr(const QString &typeId, qint64 valueId);
    // Adds or removes a label; "" or the refusal toast at 10 labels over all groups.
    QString toggleLabel(qint64 labelId);
    void toggleType(qint64 typeId);
    bool typeChosen(qint64 typeId) const;

    // Apply: the values into the record in the drawer's order; "type_id_list" without empty
    // entries, "attr_dict" with a key for every loaded attribute type (others kept as they
    // were), the labels refilled. The record's goods class stays.
    void applyTo(BillListDrawerData &record, const QList<qint64> &loadedAttrTypes) const;
    // Remember: store the applied record under the key (nothing without one).
    static void remember(const QString &spKey, const BillListDrawerData &record);
    // Reset: a default record; the stored entry goes only when there is a key.
    static void reset(const QString &spKey, BillListDrawerData &record);
    // The bill types the drawer offers: the configured ones in order, never the opening balance 0.
    static QList<qint64> offeredTypes();
};
