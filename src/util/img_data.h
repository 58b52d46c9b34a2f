#pragma once
// An image that a screen holds while a record is edited: where it comes from, its cloud storage
// key and, for a picked file, its bytes. Screens keep further state beside it; no map reads it.
#include "json/json_value.h"

#include <QByteArray>
#include <QString>
#include <optional>

// In this order: the JSON form stores the position.
enum class ImgSource { file, net, asset, bytes };

struct ImgData {
    ImgSource source = ImgSource::file;
    // Local file (file), stored object key (net) or asset name (asset).
    std::optional<QString> path;
    // Object key of the stored picture; a picture newly added to a list holds its own file
    // name here until a key is assigned.
    QString fileKey;
    std::optional<QByteArray> bytes;
    std::optional<QString> exName; // extension used when a key is made for a local picture
    bool select = false;
    // Shop page elements.
    QString caption;
    std::optional<qint64> linkType;
    std::optional<Json> linkId;
    QString linkName;

    bool isNotEmpty() const { return (path && !path->isEmpty()) || bytes.has_value(); }
    bool isEmpty() const { return !isNotEmpty(); }
    // Stored once, then removed by the user: a key but neither a path nor bytes.
    bool isRemoved() const { return !fileKey.isEmpty() && !(path && !path->isEmpty()) && !bytes; }

    // "source" is the position of the source in ImgSource; "bytes" the bytes as a list of numbers.
    // The shop fields are not part of it.
    Json toJson() const;
    // Needs "source", "file_key" and "select"; absent otherwise.
    static std::optional<ImgData> fromJson(const Json &json);
};

// The goods video being edited: the local files picked and the keys they are stored under.
struct VideoData {
    ImgSource source = ImgSource::file;
    // The local video file, or its object key once loaded.
    std::optional<QString> path;
    QString fileName; // the picked file's name; its extension is reused for the key
    QString video;    // object key of the video as stored
    // A local PNG thumbnail, or the stored key once loaded.
    std::optional<QString> thumbnailPath;
    QString videoThumbnail; // object key of the thumbnail as stored
};
