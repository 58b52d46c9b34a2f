#pragma once
// The customers' statements in the compact layout: a sums line and the sort choice over a
// paged list of customers with what each owes; a customer picker, the statement filter as a
// drawer, and a swipe on a line that starts a receipt for that customer.
#include "entity/report/statement_list_entity.h"
#include "widgets/state_page/list_page_state.h"

#include <QPointer>
#include <memory>
#include <nlohmann/json.hpp>

class QLabel;
class QPushButton;
class StatementListModel;

class StatementListPage : public ListPageState<StatementListData> {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 306;
    static constexpr int kSearchIcon = 59260;
    static constexpr int kFilterIcon = 58911;
    static constexpr int kAscIcon = 59377;
    static constexpr int kDescIcon = 59378;
    static constexpr int kReceiptIcon = 59249;
    static constexpr qint64 kReceiptType = 14;

    // Its callers pass the partner type 1; the page always lists customers.
    explicit StatementListPage(int tpType = 1, QWidget *parent = nullptr);

    const std::shared_ptr<StatementListModel> &model() const { return m_model; }
    const nlohmann::ordered_json &sums() const { return m_sums; }
    // The head's sums line with the debt between two "┋" (drawn in red).
    static QString sumsText(const nlohmann::ordered_json &sums);
    QString sumsShown() const;
    QPushButton *sortButton() const;

    // What the header's buttons, the sort sheet and a line's swipe do.
    QCoro::Task<void> openPicker();
    QCoro::Task<void> openFilter();
    QCoro::Task<void> chooseSort(int index);
    void openSortSheet();
    // The receipt page for the customer (the bill page stands in by name until it is built).
    QWidget *startReceipt(const StatementListData &row);
    QWidget *openStatement(const StatementListData &row);

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<StatementListData>>> loadPageData(int page) override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const StatementListData &row) override;
    void onPressedItem(const StatementListData &row) override { openStatement(row); }

private:
    QCoro::Task<void> reloadAll();
    QCoro::Task<void> loadSums();
    void redrawHead();

    std::shared_ptr<StatementListModel> m_model;
    nlohmann::ordered_json m_sums = nlohmann::ordered_json::object();
    // Rebuilt with the head after every page.
    QPointer<QWidget> m_head;
    QPointer<QLabel> m_sumsLabel;
    QPointer<QPushButton> m_sortButton;
};
