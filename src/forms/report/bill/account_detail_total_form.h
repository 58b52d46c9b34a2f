#pragma once
// "科目明细表": the account lines of the period, searched by account and by bill; the sum of
// the amount comes after page 1. A line opens its bill.
#include "forms/report/bill/report_centre_form.h"

class AccountDetailTotalForm : public ReportCentreForm {
    Q_OBJECT
public:
    explicit AccountDetailTotalForm(QWidget *parent = nullptr);

    const QString &accountText() const { return m_account; }
    const QString &billText() const { return m_bill; }
    QCoro::Task<void> setAccountText(QString text);
    QCoro::Task<void> setBillText(QString text);

protected:
    QCoro::Task<QList<Json>> loadRows(int page, int pageSize, BillTotalModel::Sort sort) override;
    QCoro::Task<Json> loadSum() override;
    void onRowOpened(const Json &row, const QString &columnKey) override;

private:
    QString m_account;
    QString m_bill;
};
