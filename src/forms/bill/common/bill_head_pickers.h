#pragma once
// The pickers of a bill head: the bill's warehouse, the second warehouse of a transfer or
// production bill, the salesperson and the shop, each a combo selector over its list with a
// "没找到？" way to add a record, and the one-line comment. Enabled only for a draft; the
// comment follows editBeforeSend. Each reads the bill when it is built.
#include "entity/base/customer_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <functional>

class BillHeadProvider;
class CustListModel;
class QAbstractButton;
class SupplierListModel;
class BM;
class ComboSelector;
class TextEditingController;
class TextEditor;

// A label with the ideographic space of the head's two-character titles.
QString billHeadLabel(const QString &title);

class ComboWarehouse : public QWidget {
    Q_OBJECT
public:
    ComboWarehouse(BM *bill, BillHeadProvider *head, std::function<void(const WhseData &)> onSelected,
                   QWidget *parent = nullptr);
    ComboSelector *selector() const { return m_selector; }

private:
    ComboSelector *m_selector = nullptr;
};

class ComboWarehouseEx : public QWidget {
    Q_OBJECT
public:
    ComboWarehouseEx(BM *bill, BillHeadProvider *head, std::function<void(const WhseData &)> onSelected,
                     QWidget *parent = nullptr);
    ComboSelector *selector() const { return m_selector; }

private:
    ComboSelector *m_selector = nullptr;
};

class ComboOwner : public QWidget {
    Q_OBJECT
public:
    ComboOwner(BM *bill, BillHeadProvider *head, QWidget *parent = nullptr);
    ComboSelector *selector() const { return m_selector; }

private:
    ComboSelector *m_selector = nullptr;
};

class ComboShop : public QWidget {
    Q_OBJECT
public:
    // Names of new shops are cut at this length.
    static constexpr int kShopNameMax = 20;
    ComboShop(BM *bill, BillHeadProvider *head, QWidget *parent = nullptr);
    ComboSelector *selector() const { return m_selector; }

private:
    ComboSelector *m_selector = nullptr;
};

// The partner of an expense or other-income bill: customers and suppliers in one list. A choice
// is applied to the bill (awaited) before the form's callback hears of it; clearing the text
// empties the bill's partner and tells the callback too.
class ComboTp : public QWidget {
    Q_OBJECT
public:
    ComboTp(BM *bill, std::function<void(const TpData &)> onChanged, QWidget *parent = nullptr);
    ComboSelector *selector() const { return m_selector; }

private:
    ComboSelector *m_selector = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// The partner of a sales bill (customers) or a purchase bill (suppliers): the search field with
// the pinned partners, the trading summary that opens the partner's statement, and on new
// sales and purchase bills "调单" (lines of the partner's past bills) or "去收款" / "去付款".
// The form decides what a new partner means (onChanged); onImport gets what "调单" brought.
class PartnerSelector : public QWidget {
    Q_OBJECT
public:
    ComboSelector *selector() const { return m_selector; }
    // The summary as drawn (marks removed); empty when the bill type shows none.
    QString summaryText() const;
    QAbstractButton *summaryButton() const { return m_summary; }
    QAbstractButton *actionButton() const { return m_action; } // "调单", "去收款", "去付款" or none
    // The marked summary text of the partner's totals (none: nothing loaded yet).
    static QString summaryMarked(bool customer, const std::optional<AcntTotalData> &totals);

    using PageLoader = std::function<QCoro::Task<std::optional<QList<nlohmann::ordered_json>>>(int, int, QString)>;

protected:
    PartnerSelector(BM *bill, bool customer, PageLoader loader, std::function<void(const TpData &)> onChanged,
                    std::function<void(QList<BillImportData>)> onImport, QWidget *parent);
    ComboSelector *m_selector = nullptr;

private:
    void buildSummary(BM *bill, bool customer, std::function<void(QList<BillImportData>)> onImport);
    QAbstractButton *m_summary = nullptr;
    QAbstractButton *m_action = nullptr;
    class SuperRichText *m_summaryText = nullptr;
};

class ComboCustomer : public PartnerSelector {
    Q_OBJECT
public:
    ComboCustomer(BM *bill, std::function<void(const TpData &)> onChanged,
                  std::function<void(QList<BillImportData>)> onImport = {}, QWidget *parent = nullptr);

private:
    ComboCustomer(CustListModel *model, BM *bill, std::function<void(const TpData &)> onChanged,
                  std::function<void(QList<BillImportData>)> onImport, QWidget *parent);
    CustListModel *m_model = nullptr;
};

class ComboSupplier : public PartnerSelector {
    Q_OBJECT
public:
    ComboSupplier(BM *bill, std::function<void(const TpData &)> onChanged,
                  std::function<void(QList<BillImportData>)> onImport = {}, QWidget *parent = nullptr);

private:
    ComboSupplier(SupplierListModel *model, BM *bill, std::function<void(const TpData &)> onChanged,
                  std::function<void(QList<BillImportData>)> onImport, QWidget *parent);
    SupplierListModel *m_model = nullptr;
};

class BillCommentEditor : public QWidget {
    Q_OBJECT
public:
    explicit BillCommentEditor(BM *bill, QWidget *parent = nullptr);
    TextEditor *editor() const { return m_editor; }
    bool readOnly() const;

private:
    TextEditingController *m_text = nullptr;
    TextEditor *m_editor = nullptr;
};
