#pragma once
// "进销存明细表": one row per goods line of the period, narrowed by line kind, goods nature,
// five searches and the report filter; the sums come after page 1. A line opens its bill.
#include "forms/report/bill/report_centre_form.h"

class JxcDetailTotalForm : public ReportCentreForm {
    Q_OBJECT
public:
    explicit JxcDetailTotalForm(QWidget *parent = nullptr);

    int cartChoice() const { return m_cartChoice; }
    int goodsChoice() const { return m_goodsChoice; }
    const billreport::DetailTexts &texts() const { return m_texts; }
    // As tapping a quick filter: another option reloads, the current one does nothing.
    void tapCartState(int index);
    void tapGoodsType(int index);
    // As a search box reports its text.
    QCoro::Task<void> setText(QString billreport::DetailTexts::*field, QString text);

protected:
    QCoro::Task<QList<Json>> loadRows(int page, int pageSize, BillTotalModel::Sort sort) override;
    QCoro::Task<Json> loadSum() override;
    void onRowOpened(const Json &row, const QString &columnKey) override;

private:
    int m_cartChoice = 3;
    int m_goodsChoice = 4;
    billreport::DetailTexts m_texts;
};
