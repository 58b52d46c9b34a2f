#pragma once
// Pages of suppliers for the supplier lists and single-supplier look-ups, and the batch delete.
#include "entity/base/customer_entity.h"
#include "model/partner/partner_list_sort.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class SupplierListModel : public QObject {
    Q_OBJECT
public:
    using SortEntry = PartnerSortEntry;

    static constexpr const char *kSortPref = "splListQuery";

    struct LoadArgs {
        std::optional<int> pageSize;
        std::optional<QString> searchStr;
        std::optional<qint64> id;
        std::optional<qint64> labelId;
        std::optional<QString> gridSortField;
        std::optional<bool> gridSortAsc;
    };

    // Reads the stored sort choice ("splListQuery") once.
    explicit SupplierListModel(QObject *parent = nullptr);

    // GET "base/supplier/list": the answer's suppliers, empty when absent or on failure.
    QCoro::Task<QList<SupplierData>> loadList(int page, LoadArgs args = {});
    // The query of a page (a given page size is kept for the next pages).
    nlohmann::ordered_json listQuery(int page, const LoadArgs &args);
    // DELETE "base/tp/list" with {"id_list"}, whatever the list holds; false without the
    // partner right.
    QCoro::Task<bool> deleteSupplier(QList<qint64> ids);

    const QList<SortEntry> &sortList() const { return m_sort.sortList; }
    int sortIndex() const { return m_sort.sortIndex; }
    bool sortAsc() const { return m_sort.sortAsc; }

    int pageSize = 20;

Q_SIGNALS:
    void changed();

private:
    PartnerListSort m_sort;
};
