#pragma once
// Pictures a record names by their storage keys, as the editors hold them.
#include "util/img_data.h"

#include <QList>

inline ImgData storedImageOf(const QString &key) {
    ImgData d;
    d.source = ImgSource::net;
    d.path = key;
    d.fileKey = key;
    return d;
}

inline QList<ImgData> storedImagesOf(const QList<QString> &keys) {
    QList<ImgData> out;
    for (const QString &k : keys)
        out << storedImageOf(k);
    return out;
}

// The stored video with its thumbnail, both by their keys.
inline VideoData storedVideoOf(const QString &video, const QString &thumbnail) {
    VideoData v;
    v.source = ImgSource::net;
    v.path = video;
    v.video = video;
    v.thumbnailPath = thumbnail;
    v.videoThumbnail = thumbnail;
    return v;
}
