#pragma once
// The shop's public profile; also the data of the shop introduction element.
#include "json/json_envelope.h"

struct MallShopData {
    std::optional<QString> address;
    std::optional<qint64> firmId;
    std::optional<QString> logo;
    std::optional<QString> name;
    std::optional<QString> profile;
    std::optional<QString> shopImage;
    std::optional<QString> tel;
};
JSON_RECORD_DECL(MallShopData);

using MallShopEntity = JsonEnvelope<MallShopData>;
JSON_RECORD_DECL(MallShopEntity);
