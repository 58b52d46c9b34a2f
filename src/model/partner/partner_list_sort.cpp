#include "model/partner/partner_list_sort.h"

#include "util/sp_util.h"

void PartnerListSort::readStored(const QString &prefKey) {
    if (const auto stored = SpUtil::getObject(prefKey); stored && stored->is_object()) {
        const auto index = stored->find("sort_index");
        if (index != stored->end() && index->is_number_integer())
            sortIndex = index->get<int>();
        const auto asc = stored->find("sort_asc");
        if (asc != stored->end() && asc->is_boolean())
            sortAsc = asc->get<bool>();
    }
    if (sortIndex < 0 || sortIndex >= sortList.size())
        sortIndex = 0;
}

void PartnerListSort::putSortKey(nlohmann::ordered_json &query, const std::optional<QString> &gridSortField,
                                 const std::optional<bool> &gridSortAsc) const {
    if (!gridSortField || !gridSortAsc) {
        if (!sortList.isEmpty())
            query[sortAsc ? "asc" : "desc"] = sortList.at(sortIndex).key.toStdString();
        return;
    }
    query[*gridSortAsc ? "asc" : "desc"] = gridSortField->toStdString();
}
