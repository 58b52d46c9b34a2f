#pragma once
// The colour or size group editor without its screen: the item fields as typed, the changed
// flag, the save with its duplicate questions and the refusal that names a bill, the leave
// question, and the renaming of a SKU type (shown only once the service took it).
#include "entity/base/sku_group_entity.h"
#include "util/pub_enums.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct SkuNameField {
    std::optional<qint64> id; // none for an item typed anew
    QString text;
};

enum class SkuSaveOutcome {
    Saved,     // close and hand back true
    Stopped,   // a question was declined: nothing sent
    Refused,   // the service's message shown; the page stays with all fields as typed
    BillOpened // the refusal's "查看单据": the page closes, the bill's form opens
};

class SkuGroupEditState {
public:
    SkuGroupEditState(InfoAction action, SkuGroupData group, qint64 typeId, QString typeName);

    InfoAction action() const { return m_action; }
    const SkuGroupData &group() const { return m_group; }
    qint64 typeId() const { return m_typeId; }
    const QString &typeName() const { return m_typeName; }
    bool changed() const { return m_changed; }

    QList<SkuNameField> fields;
    // Runs when the user picks the refused save's bill, before its form opens (the page closes).
    std::function<void()> onBillChosen;

    void setText(int index, const QString &text);
    void setGroupName(const QString &name);
    void appendFields(int count = 1) {
        for (int i = 0; i < count; ++i)
            fields.append(SkuNameField{});
    }
    // The sheet's "删除": the field is emptied, so the save leaves the item out.
    void clearField(int index);
    // The sheet's "置顶": only a stored item of a stored group; false when nothing was done.
    QCoro::Task<bool> topField(int index);

    QCoro::Task<SkuSaveOutcome> save();
    // True when the page may close: unchanged, or the user gives up the input.
    QCoro::Task<bool> confirmLeave();

    // The rename of a type from the list form: true when the service took a new name; only
    // then do the firm's names and module list follow.
    static QCoro::Task<bool> renameType(qint64 typeId, const QString &oldName, const QString &newName);
    // "color_type_name" for colours (2), "size_type_name" for any other type.
    static QString typeNameOf(qint64 typeId);

private:
    InfoAction m_action;
    SkuGroupData m_group;
    qint64 m_typeId;
    QString m_typeName;
    bool m_changed = false;
};
