#pragma once
// Combos (kits of member goods sold or bought together): the combo list and the saved combo
// ("base/goods/combo/list", "base/goods/combo/info"); the pickers round-trip these rows.
#include "json/json_envelope.h"

struct GoodsComboData {
    QString code;
    QString comment;
    std::optional<QString> createTime; // unset
    std::optional<qint64> id;          // unset
    QString name;
    QString photo;
    qint64 status = 0; // 1 enabled, else disabled
    QString comboNames; // member goods' names joined by ","
    qint64 comboCount = 0;
    double qty = 0.0;
    double inputQty = 0.0; // combos entered in a picker
};
JSON_RECORD_DECL(GoodsComboData);

using GoodsComboEntity = JsonEnvelope<QList<GoodsComboData>, JsonUnset::All>;
JSON_RECORD_DECL(GoodsComboEntity);
