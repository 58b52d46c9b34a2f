#pragma once
// The unit and specification page without its screen: the firm's units page by page (60 at a
// time), the chosen unit and its chosen specs, and the stock checks before a spec of the
// goods' present unit is given up.
#include "entity/base/unit_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

class GoodsInfoModel;

class SelectUnitPageState {
public:
    static constexpr int pageSize = 60;
    enum class Press { Nothing, Rebuild, Close };

    // The present unit is copied; the model is read for the goods id, name and unit name.
    SelectUnitPageState(const UnitData &present, const GoodsInfoModel *model);
    ~SelectUnitPageState();
    SelectUnitPageState(const SelectUnitPageState &) = delete;
    SelectUnitPageState &operator=(const SelectUnitPageState &) = delete;

    QList<UnitData> units;
    QString searchText;
    int page = 1;
    bool endReached = false;
    bool loading = false;
    UnitData selectUnit; // the unit chosen on the page; its specs' flags are the chosen specs
    const UnitData &present() const { return m_present; }

    // Nothing while a page is loading, nor past the end unless refreshing. Ends once the
    // answer is in (also when the page went meanwhile: then nothing is touched).
    QCoro::Task<void> loadData(bool refresh);
    // The list's position reached its end: true when the next page should load.
    bool wantsMore(int position, int maximum) const;
    void setSearch(const QString &text);

    QCoro::Task<Press> pressRow(int unitIndex);
    QCoro::Task<Press> pressChip(int unitIndex, int specIndex);
    // True when the page may close answering selectUnit.
    QCoro::Task<bool> save();
    // A unit the unit page created: all its specs chosen; the page closes answering it.
    void unitAdded(UnitData unit);
    // A unit the unit page edited replaces its row, its first spec chosen.
    void unitEdited(int unitIndex, UnitData unit);
    // False when a spec of the present unit holds stock and the user kept it.
    QCoro::Task<bool> _selectUnitProcess(UnitData unit);

    bool isSelected(const UnitData &unit) const;
    // "全部一共%s条记录" with the units loaded so far.
    QString countText() const;

private:
    QCoro::Task<bool> stockQuit(const UnitDataSpecList &spec);
    void writeBack();

    UnitData m_present;
    const GoodsInfoModel *m_model;
    ScreenWork m_work;
};
