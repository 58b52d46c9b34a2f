// libFuzzer target: arbitrary bytes through the answer reader and the record writers.
#include "entity/base/base_list_entity.h"
#include "entity/base/code_name_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/id_list_entity.h"
#include "network/base_entity.h"

#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    QLoggingCategory::setFilterRules(QStringLiteral("erp.json.debug=false"));
    return 0;
}

template <class T> static void roundTrip(QByteArrayView bytes) {
    const auto e = BaseEntity<T>::decode(bytes);
    if (e.data) {
        if (auto out = recordToJson(*e.data))
            (void)jsonDump(*out);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    roundTrip<GoodsListEntity>(bytes);
    roundTrip<CodeNameEntity>(bytes);
    roundTrip<IdListEntity>(bytes);
    roundTrip<BaseListEntity>(bytes);
    (void)BaseEntity<QString>::decode(bytes);
    const Json any = parseJson(bytes);
    if (!any.is_discarded()) {
        for (const char *type : {"String", "int", "double", "DateTime", "bool", "Map", "GoodsListData", "CodeNameData"})
            (void)jsonConvert().convert(QString::fromLatin1(type), any);
        (void)JsonConvert::fromJsonAsT<QList<GoodsListData>>(any);
    }
    return 0;
}
