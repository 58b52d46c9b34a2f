#pragma once
// Changes the chosen suppliers at once (comment, state, labels); only set values are sent.
// Closes with true after a save.
#include "model/partner/partner_list_rules.h"
#include "widgets/state_page/info_page_state.h"

#include <QList>

class TextEditingController;

class BatchEditSupplierPage : public InfoPageState {
    Q_OBJECT
public:
    BatchEditSupplierPage(QList<qint64> ids, bool editAll, QWidget *parent = nullptr);
    ~BatchEditSupplierPage() override;

    SupplierBatchValues &values() { return m_values; }
    TextEditingController *commentCtrl() const { return m_comment; }
    void setStatus(int status);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    QCoro::Task<void> chooseLabels();
    QList<qint64> m_ids;
    bool m_editAll = false;
    SupplierBatchValues m_values;
    TextEditingController *m_comment;
};
