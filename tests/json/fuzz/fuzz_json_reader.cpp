// libFuzzer target: arbitrary bytes through the answer reader and the record writers.
#include "entity/base/base_list_entity.h"
#include "entity/base/code_name_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/id_list_entity.h"
#include "json/json_fast_parse.h"
#include "network/base_entity.h"

#include <cstdlib>
#include <cstring>

#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    QLoggingCategory::setFilterRules(QStringLiteral("erp.json.debug=false"));
    return 0;
}

// 1, 1u and 1.0 differ here, as they do for the writers.
static bool sameTree(const Json &a, const Json &b) {
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !sameTree(*i, *j))
                return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (!sameTree(a[k], b[k]))
                return false;
        return true;
    }
    if (a.is_number_float())
        return std::memcmp(&a.get_ref<const double &>(), &b.get_ref<const double &>(), sizeof(double)) == 0;
    return a == b;
}

// Whatever the quick reader accepts, nlohmann's parser must accept with the same tree.
static void checkQuickReader(std::string_view text) {
    Json quick;
    if (!jsonFastParse(text, quick))
        return;
    const Json reference = Json::parse(text, nullptr, false);
    if (reference.is_discarded() || !sameTree(quick, reference))
        std::abort();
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
    checkQuickReader(std::string_view(reinterpret_cast<const char *>(data), size));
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
