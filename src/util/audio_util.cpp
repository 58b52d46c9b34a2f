#include "util/audio_util.h"

#include "platform/services.h"

QCoro::Task<void> AudioUtil::playAssetSound(const QString &name) {
    auto *player = platform<AudioPlayerService>();
    if (!player)
        co_return;
    if (!co_await player->playAsset(QStringLiteral("assets/sound/") + name))
        qDebug("audio: %s could not be played", qPrintable(name));
}
