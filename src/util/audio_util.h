#pragma once
#include <QCoroTask>
#include <QString>

class AudioUtil {
public:
    // Plays "assets/sound/" + name through the one shared player; a sound that cannot be
    // loaded is not played and the caller is not told.
    static QCoro::Task<void> playAssetSound(const QString &name);
};
