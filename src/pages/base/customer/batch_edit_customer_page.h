#pragma once
// Changes the chosen customers at once: only the values the user sets are sent, the others
// keep each customer's own. Closes with true after a save.
#include "model/partner/partner_list_rules.h"
#include "widgets/state_page/info_page_state.h"

#include <QList>

class TextEditingController;

class BatchEditCustomerPage : public InfoPageState {
    Q_OBJECT
public:
    BatchEditCustomerPage(QList<qint64> ids, bool editAll, QWidget *parent = nullptr);
    ~BatchEditCustomerPage() override;

    CustomerBatchValues &values() { return m_values; }
    TextEditingController *discountCtrl() const { return m_discount; }
    TextEditingController *settleCtrl() const { return m_settle; }
    TextEditingController *commentCtrl() const { return m_comment; }
    void setStatus(int status);
    QCoro::Task<void> formSubmitted();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> onSaveInfo() override { return formSubmitted(); }

private:
    QCoro::Task<void> chooseLevel();
    QCoro::Task<void> chooseLabels();
    QCoro::Task<void> chooseBirthday();
    void chooseOwner();
    QList<qint64> m_ids;
    bool m_editAll = false;
    CustomerBatchValues m_values;
    TextEditingController *m_discount;
    TextEditingController *m_settle;
    TextEditingController *m_comment;
};

// Status choices of both batch pages: "不变", "启用", "停用" (0, 1, 2).
QWidget *partnerBatchStatusRow(int current, std::function<void(int)> onChosen);
// The chosen labels as orange chips.
QWidget *partnerBatchLabelChips(const QList<CustomerLabelData> &labels);
// The label page titled title over the chosen labels; a choice it closes with goes into labels,
// then chosen runs. Nothing happens once the page (self) is gone.
// Sends a batch page's change to path; once it is stored, doneText is shown and the page
// closes with true.
QCoro::Task<void> sendPartnerBatch(ScreenWork::Ticket self, QString path, nlohmann::ordered_json body, QString doneText);
QCoro::Task<void> choosePartnerBatchLabels(ScreenWork::Ticket self, QString title, QList<CustomerLabelData> *labels,
                                           std::function<void()> chosen);
