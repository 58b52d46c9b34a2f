#pragma once
// Pages of customers for the customer list and the bill forms' customer pickers, with the
// list's filter record, label and sort, and the batch delete.
#include "entity/base/customer_entity.h"
#include "model/partner/customer_list_drawer_data.h"
#include "model/partner/partner_list_sort.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class CustListModel : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using SortEntry = PartnerSortEntry;

    static constexpr const char *kSortPref = "custListQuery";

    struct LoadArgs {
        std::optional<int> status; // replaces the filter's status (the pickers ask for 1)
        std::optional<qint64> labelId;
        std::optional<QString> gridSortField;
        std::optional<bool> gridSortAsc;
    };

    // Reads the stored sort choice once.
    explicit CustListModel(QObject *parent = nullptr);

    // GET "base/customer/list": the answer's customers, empty when absent or on failure.
    QCoro::Task<QList<CustomerData>> loadCustomerList(int page, int pageSize, QString searchStr, LoadArgs args = {});
    // The query of a page (its keys in the order sent).
    Json listQuery(int page, int pageSize, const QString &searchStr, const LoadArgs &args) const;
    // DELETE "base/tp/list" with {"id_list"}; false without the partner right or ids.
    QCoro::Task<bool> deleteCust(QList<qint64> ids);

    const QList<SortEntry> &sortList() const { return m_sort.sortList; }
    int sortIndex() const { return m_sort.sortIndex; }
    bool sortAsc() const { return m_sort.sortAsc; }

    // Edited in place by the filter panel; replaced once by the list form with the stored one.
    std::shared_ptr<CustomerListDrawerData> drawerData = std::make_shared<CustomerListDrawerData>();
    // The shop's customers only ("source" 1), and of them those who traded ("deal" true): the
    // list the shop dashboard opens.
    std::optional<qint64> shopSource;
    bool shopDeal = false;

Q_SIGNALS:
    void changed();

private:
    PartnerListSort m_sort;
};

// DELETE "base/tp/list" (customers and suppliers are one kind of record there): refused
// without the "modify_tp" right; true on success.
QCoro::Task<bool> deletePartnerList(QList<qint64> ids);
