#pragma once
// The desktop block chooser's working list: copies of the session's blocks ordered by
// "index", any block switched on ("sort_id" 0) or off (null), rows moved by a drop, and the
// confirmed list numbered by place (hidden blocks counted). Firm::blockList changes only
// when the caller saves what confirm() returns.
#include "model/home/home_block_sheet.h"

class BlockChoice : public HomeBlockSheet {
public:
    BlockChoice();
    explicit BlockChoice(const QList<BlockData> &all) : HomeBlockSheet(all, false) {}
};
