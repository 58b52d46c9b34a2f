#include "entity/base/attr_package_entity.h"

#include "json/json_record.h"

JSON_RECORD(AttrPackageDataAttrList,
    F("id", id).unset(),
    F("name", name),
    F("select", select));

JSON_RECORD(AttrPackageData,
    F("attr_list", attrList),
    F("type_id", typeId),
    F("type_name", typeName));

JSON_ENVELOPE(AttrPackageEntity);
