#pragma once
// An image that a screen holds while a record is edited: where it comes from, its cloud storage
// key and, for a picked file, its bytes. Screens keep further state beside it; no map reads it.
#include "json/json_value.h"

#include <QByteArray>
#include <QString>
#include <optional>

enum class ImgSource { file, net, asset, bytes };

struct ImgData {
    ImgSource source = ImgSource::file;
    std::optional<QString> path;
    QString fileKey; // object key in cloud storage
    std::optional<QByteArray> bytes;
    std::optional<QString> exName; // file extension
    bool select = false;

    // "source" is the position of the source in ImgSource; "bytes" the bytes as a list of numbers.
    Json toJson() const;
};
