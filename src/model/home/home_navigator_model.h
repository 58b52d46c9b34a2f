#pragma once
// What the compact home navigator decides without its screen: the back-press sequence, the
// drawer's entries for the signed-in firm and the push-message start-up after a sign-in.
#include "entity/home/firm_entity.h"

#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class BackPressSequence {
public:
    enum class Action { FirstPage, FirstTab, Leave, Warn };
    // A second press within this time leaves the application.
    static constexpr qint64 leaveWindowMs = 2000;
    // Milliseconds of a monotonic clock (tests give their own).
    std::function<qint64()> clock;
    // What a back press does on bottom page `page` with inner tab `innerTab`.
    Action press(int page, int innerTab);

private:
    std::optional<qint64> m_last;
};

struct DrawerEntry {
    QString key;   // route or action name
    QString title; // untranslated; "WhatsApp" as it stands
    char32_t icon = 0;
};

namespace HomeNavigatorModel {
// The drawer's list for the signed-in firm: the support entries only for firms without an agent.
QList<DrawerEntry> drawerEntries(const FirmData &firm);
// "firm" + firm id + "user" + user id.
QString pushAlias(const FirmData &firm);
// Registers for push messages; with "push_msg" the notifications are listened to and the
// alias follows after 3 s (through `later`), else push stops.
void startPush(const FirmData &firm, const std::function<void(std::chrono::milliseconds, std::function<void()>)> &later);
constexpr std::chrono::milliseconds aliasDelay{3000};
} // namespace HomeNavigatorModel
