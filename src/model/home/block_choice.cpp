#include "model/home/block_choice.h"

#include "model/config/firm.h"

BlockChoice::BlockChoice() : HomeBlockSheet(Firm::blockList, false) {}
