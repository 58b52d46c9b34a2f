#pragma once
// One customer's sales over the list form's filter: the figures of the summary in the
// header, the customer's bills in a grid whose sum row is sales minus returns, and a
// double-click that opens a bill in the goods-bill form, stepping through the loaded bills.
#include "entity/report/cust_sale_info_entity.h"
#include "forms/report/report_info_form.h"

#include <QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class CustTotalModel;

class CustTotalInfoForm : public ReportInfoForm {
    Q_OBJECT
public:
    CustTotalInfoForm(qint64 tpId, QString tel, QString name, QString img, std::shared_ptr<CustTotalModel> model,
                      QWidget *parent = nullptr);
    ~CustTotalInfoForm() override;

    qint64 tpId() const { return m_tpId; }
    const std::shared_ptr<CustTotalModel> &model() const { return m_model; }
    const std::optional<CustSaleInfoData> &summary() const { return m_info; }
    double columnTotal(const QString &field) const;

    QCoro::Task<void> loadData() override;

private:
    void rebuildHeader();

    qint64 m_tpId;
    QString m_tel;
    QString m_name;
    QString m_img;
    std::shared_ptr<CustTotalModel> m_model;
    std::optional<CustSaleInfoData> m_info;
};
