#pragma once
// The unit editor: name, kind and specs of one unit. It edits a copy of the caller's unit and
// closes with the stored unit's map as JSON text after a save, with nothing when left.
#include "model/goods/unit_edit_state.h"
#include "widgets/state_page/info_page_state.h"

#include <QList>
#include <optional>

class TextEditingController;

class UnitInfoPage : public InfoPageState {
    Q_OBJECT
public:
    UnitInfoPage(InfoAction action, const std::optional<UnitData> &unit, QWidget *parent = nullptr);
    ~UnitInfoPage() override;

    UnitEditState &state() { return m_state; }
    TextEditingController *nameCtrl() const { return m_name; }
    TextEditingController *dualCtrl() const { return m_dual; }
    // The fields of spec row `index` as the body shows them.
    TextEditingController *rowNameCtrl(int index) const { return m_rowNames.value(index); }
    TextEditingController *rowRateCtrl(int index) const { return m_rowRates.value(index); }
    // The kind buttons and row buttons act through these too.
    void chooseKind(qint64 kind);
    void appendRow();
    QCoro::Task<void> deleteRow(int index);
    // The checks the save asks; tests put their own in place.
    UnitUsageChecks usageChecks = UnitUsageChecks::service();

    // The route builder: {"action": "ADD"|"EDIT", "unit": a unit's map or null}.
    static QWidget *fromRoute(const Json &arguments);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    QWidget *buildKindCard();
    QWidget *buildSpecCard();
    QWidget *buildRowList(bool packages);
    void ensureRowCtrls();
    void refreshLater();

    UnitEditState m_state;
    TextEditingController *m_name = nullptr;
    TextEditingController *m_dual = nullptr;
    // One pair per row, reused across rebuilds so that an old body never holds a freed one.
    QList<TextEditingController *> m_rowNames;
    QList<TextEditingController *> m_rowRates;
};
