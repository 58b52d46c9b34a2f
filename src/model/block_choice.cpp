#include "model/block_choice.h"

#include "model/firm.h"

BlockChoice::BlockChoice() : HomeBlockSheet(Firm::blockList, false) {}
