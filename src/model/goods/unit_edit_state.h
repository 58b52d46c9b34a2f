#pragma once
// The unit editor's state without its screen: the fields as typed, the kind rules of the name
// field and the save pipeline (checks, spec lines, the two usage questions, the save). The
// page edits a copy of the caller's unit; the caller gets the stored unit back only after a
// save.
#include "entity/base/goods_use_unit_entity.h"
#include "entity/base/unit_entity.h"
#include "util/pub_enums.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One spec row of the editor as typed.
struct UnitSpecRow {
    std::optional<qint64> id; // none for a row typed anew
    QString name;
    QString rate;
};

// The usage checks the save asks before a change that could touch goods; none means the
// check got no answer.
struct UnitUsageChecks {
    std::function<QCoro::Task<std::optional<GoodsUseUnitData>>(qint64 unitId)> unitUse;
    std::function<QCoro::Task<std::optional<GoodsUseUnitData>>(qint64 specId)> specUse;
    static UnitUsageChecks service(); // UnitModel's two calls
};

// What the save sends, built from the rows.
struct UnitSaveLines {
    QList<UnitDataSpecList> lines;
    QString dualName;
    QList<qint64> updateGoodsSpecIds;
};

class UnitEditState {
public:
    UnitEditState(InfoAction action, const UnitData &given);

    InfoAction action() const { return m_action; }
    const UnitData &unit() const { return m_unit; }
    qint64 kind() const { return m_unit.unitType.value_or(0); }
    std::optional<qint64> storedId() const { return m_storedId; }
    qint64 storedKind() const { return m_storedKind; }
    std::optional<qint64> defaultSpecId() const { return m_defaultSpecId; }

    QString name;
    QString dualName;
    QList<UnitSpecRow> rows;

    // The name field changed: kinds 0 and 3 take it as the first row's name with the rate 1.
    void setName(const QString &text);
    // Another kind; 3 also copies the name into the first row. Rows and the secondary unit
    // keep their contents.
    void chooseKind(qint64 kind);
    // Multi-spec rows: the only row is never removed.
    bool removeSpecRow(int index);
    // Multi-package rows: the first row keeps its place; false when the move is ignored.
    bool movePackageRow(int from, int to);
    void moveRow(int from, int to);
    void appendRow() { rows.append(UnitSpecRow{}); }
    // The multi-package delete: the default spec is refused with a toast ("默认规格不能删除").
    bool isDefaultSpecRow(int index) const;

    // The lines of a save after the checks of the form (steps up to the duplicate names),
    // or none after a message. Kind 3 moves its rate-1 row first; blank rows of kinds 2 and 3
    // leave the rows.
    std::optional<UnitSaveLines> buildLines();
    // The whole save: lines, the usage questions, the request. The stored unit, or none when
    // a message, an answer or a refusal ended it (the rows stay as typed).
    QCoro::Task<std::optional<UnitData>> save(UnitUsageChecks checks = UnitUsageChecks::service());

    // A rate as the field shows it: no trailing ".0".
    static QString rateText(double rate);
    // A typed rate; text that is no number reads as 0.
    static double readRate(const QString &text);

private:
    InfoAction m_action;
    UnitData m_unit;     // the page's own copy
    UnitData m_given;    // as the caller gave it: the stored specs the usage check compares with
    std::optional<qint64> m_storedId;
    qint64 m_storedKind = 0;
    std::optional<qint64> m_defaultSpecId;
};
