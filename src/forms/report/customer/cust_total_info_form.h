#pragma once
// One customer's sales over the list form's filter: the figures of the summary in the
// header, the customer's bills in a grid whose sum row is sales minus returns, and a
// double-click that opens a bill in the goods-bill form, stepping through the loaded bills.
#include "entity/bill/bill_list_item.h"
#include "entity/report/cust_sale_info_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class CustTotalModel;
class FormGrid;
class FormGridController;
class SuperRichText;

class CustTotalInfoForm : public QWidget {
    Q_OBJECT
public:
    CustTotalInfoForm(qint64 tpId, QString tel, QString name, QString img, std::shared_ptr<CustTotalModel> model,
                      QWidget *parent = nullptr);
    ~CustTotalInfoForm() override;

    qint64 tpId() const { return m_tpId; }
    const std::shared_ptr<CustTotalModel> &model() const { return m_model; }
    FormGridController *controller() const { return m_gridCtrl; }
    const std::optional<CustSaleInfoData> &summary() const { return m_info; }
    // The header's figure texts, in order (marks removed).
    QStringList figureTexts() const;
    double columnTotal(const QString &field) const;
    // The loaded bills in grid order, as a bill form steps through them.
    QList<BillListItem> loadedBills() const;
    // What a double-click on the row does; the bills handed to the bill form.
    QList<BillListItem> openBill(const nlohmann::ordered_json &row);

    QCoro::Task<void> loadData();

protected:
    // The first loads start when the screen is first shown, as its grid's do.
    void showEvent(QShowEvent *e) override;

private:
    void rebuildHeader();

    qint64 m_tpId;
    QString m_tel;
    QString m_name;
    QString m_img;
    std::shared_ptr<CustTotalModel> m_model;
    std::optional<CustSaleInfoData> m_info;
    bool m_started = false;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    QWidget *m_figures = nullptr;
    QList<SuperRichText *> m_figureTexts;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
