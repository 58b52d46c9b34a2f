#pragma once
// Pages of suppliers for the supplier lists and single-supplier look-ups.
#include "entity/base/customer_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class SupplierListModel {
public:
    struct SortEntry {
        QString title;
        QString tips;
        QString key;
    };
    struct LoadArgs {
        std::optional<int> pageSize;
        std::optional<QString> searchStr;
        std::optional<qint64> id;
        std::optional<qint64> labelId;
        std::optional<QString> gridSortField;
        std::optional<bool> gridSortAsc;
    };

    // Reads the stored sort choice ("splListQuery") once.
    SupplierListModel();

    // GET "base/supplier/list": the answer's suppliers, empty when absent or on failure.
    QCoro::Task<QList<SupplierData>> loadList(int page, LoadArgs args = {});
    // The query of a page (exposed so its keys can be checked).
    nlohmann::ordered_json listQuery(int page, const LoadArgs &args);

    int pageSize = 20;
    bool sortAsc = false;
    int sortIndex = 0;
    QList<SortEntry> sortList;
};
