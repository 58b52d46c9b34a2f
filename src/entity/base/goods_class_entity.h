#pragma once
// The goods class tree ("base/goods_class/list"). Besides the service's keys a node carries the
// trees' display state, kept through grid rows and stored filters ("goods_class").
#include "json/json_envelope.h"

struct GoodsClassData {
    std::optional<qint64> id; // unset; 0 for an entry that stands for all classes
    QString name;
    QString space; // indentation before the name in tree lists
    bool expand = false;
    bool isSelected = false;
    bool lastChild = false;
    bool parentLinkLine = false;
    std::optional<qint64> parId; // 0 for a top class
    qint64 sonCount = 0;
    std::optional<qint64> sortId;
    std::optional<qint64> stdId;
};
JSON_RECORD_DECL(GoodsClassData);

using GoodsClassEntity = JsonEnvelope<QList<GoodsClassData>>;
JSON_RECORD_DECL(GoodsClassEntity);
