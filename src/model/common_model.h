#pragma once
// Small server services used all over the client. Only the help list so far; the share
// dialogs, cloud look-up, blocks and adverts come with their screens.
#include "entity/other/help_entity.h"

#include <QCoroTask>
#include <QList>

class CommonModel {
public:
    // GET "other/help/list"; empty when the call fails or the answer has no list.
    static QCoro::Task<QList<HelpData>> getHelpList();
};
