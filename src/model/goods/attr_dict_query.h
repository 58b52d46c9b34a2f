#pragma once

// The attribute values a goods filter holds, as the goods and the stock lists send them: an
// object of the ids chosen under each type, written out as text.

#include "entity/base/attr_package_entity.h"

#include <QList>
#include <nlohmann/json.hpp>
#include <string>

inline std::string attrDictQuery(const QList<AttrPackageData> &groups) {
    nlohmann::ordered_json dict = nlohmann::ordered_json::object();
    for (const AttrPackageData &group : groups) {
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        for (const AttrPackageDataAttrList &value : group.attrList)
            if (value.id)
                ids.push_back(*value.id);
        dict[std::to_string(group.typeId.value_or(0))] = ids; // a later entry of a type replaces
    }
    return dict.dump();
}
