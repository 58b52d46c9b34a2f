#pragma once
// The compact home page's block choice without its screen: which blocks the dashboard
// shows (those with a "sort_id", smallest first) and the sheet in which the user switches
// and orders them. The sheet works on copies, so the session's list changes only through a
// confirmed and saved choice.
#include "entity/base/owner_entity.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <optional>

class HomeBlockSheet {
public:
    // The session's blocks, copied and ordered by "index"; without lockFixed every block
    // may be switched off (the desktop chooser).
    explicit HomeBlockSheet(const QList<BlockData> &all, bool lockFixed = true);

    const QList<BlockData> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    static bool chosen(const BlockData &block) { return block.sortId.has_value(); }

    // Switches a row on or off; the toast text when the block may not be switched off.
    std::optional<QString> toggle(int row);
    // A drag reported as from -> to (to counted before the row is taken out).
    void move(int from, int to);
    // Numbers the chosen rows by their place in the whole list and gives them in list order.
    QList<BlockData> confirm();

    // The dashboard's blocks: those with a "sort_id", smallest first.
    static QList<BlockData> chosenBlocks(const QList<BlockData> &all);
    // Blocks that stay on the dashboard once chosen.
    static bool fixedBlock(const BlockData &block) { return block.id == 101 || block.id == 102; }
    static constexpr int maxBlocks = 10;

    // The user's block list with translated titles (GET "home/block/list"); installed by the
    // service call that owns it, empty until then.
    static inline std::function<QCoro::Task<QList<BlockData>>()> loadBlockList;
    // Saves a confirmed choice unless it holds more than maxBlocks (then the toast, false).
    static QCoro::Task<bool> saveChoice(QList<BlockData> chosen);

private:
    QList<BlockData> m_rows;
    bool m_lockFixed = true;
};
