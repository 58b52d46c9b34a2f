// libFuzzer target: arbitrary bytes through the answer reader (simdjson, straight into records)
// and, for the same bytes, nlohmann's parse read by the same record reader. Both must accept or
// refuse alike, and when they accept give equal envelopes and records; the record writers run
// on what was read.
#include "entity/base/base_list_entity.h"
#include "entity/base/code_name_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/id_list_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/mall/limit_info_entity.h"
#include "network/base_entity.h"

#include <cstdlib>

#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    QLoggingCategory::setFilterRules(QStringLiteral("erp.json.debug=false"));
    return 0;
}

template <class T> static std::string shown(const std::optional<T> &payload) {
    if (!payload)
        return "<none>";
    if constexpr (std::is_same_v<T, QString>) {
        return payload->toStdString();
    } else {
        const auto out = recordToJson(*payload);
        return out ? jsonDump(*out) : "<write failed>";
    }
}

// The answer read both ways. reference: nlohmann's tree of the same bytes (discarded when it
// refuses them).
template <class T> static void compare(QByteArrayView bytes, const Json &reference) {
    const auto direct = BaseEntity<T>::decode(bytes, true);
    // The answer road stops a read that would build past its budget; a tree has no budget.
    if (direct.overBudget)
        return;
    std::optional<BaseEntity<T>> viaTree;
    if (!reference.is_discarded())
        viaTree = BaseEntity<T>::fromJson(reference);
    // nlohmann refuses the text, or the envelope cannot be read from its tree: refused alike.
    if (direct.unreadable != !viaTree)
        std::abort();
    if (!viaTree)
        return;
    if (direct.code != viaTree->code || direct.message != viaTree->message)
        std::abort();
    if (shown(direct.data) != shown(viaTree->data))
        std::abort();
    // The answer as a map: nlohmann's tree, as written ("-0" comes out as 0 either way).
    if (!direct.rawMap || jsonDump(*direct.rawMap) != jsonDump(reference))
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Json reference = parseJson(bytes);
    compare<GoodsListEntity>(bytes, reference);
    compare<CodeNameEntity>(bytes, reference);
    compare<IdListEntity>(bytes, reference);
    compare<BaseListEntity>(bytes, reference);
    compare<ModuleEntity>(bytes, reference);
    compare<LimitInfoEntity>(bytes, reference);
    compare<QString>(bytes, reference);
    if (!reference.is_discarded()) {
        for (const char *type : {"String", "int", "double", "DateTime", "bool", "Map", "GoodsListData", "CodeNameData"})
            (void)jsonConvert().convert(QString::fromLatin1(type), reference);
        (void)JsonConvert::fromJsonAsT<QList<GoodsListData>>(reference);
    }
    return 0;
}
