#pragma once
// What one goods did in the report period, purchase ("进货") or sale (any other total type):
// the summary's figures in the head (cost figures masked without the right), the goods' bill
// lines in a grid whose sum row is the summary's net figures, and a double-click that opens
// a bill stepping through the loaded lines. Without a model it makes one with no range.
#include "entity/bill/bill_list_item.h"
#include "entity/report/goods_pur_info_entity.h"
#include "entity/report/goods_sale_info_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class FormGrid;
class FormGridController;
class GoodsTotalModel;
class SuperRichText;

class GoodsTotalInfoForm : public QWidget {
    Q_OBJECT
public:
    GoodsTotalInfoForm(QString totalType, qint64 goodsId, std::optional<QString> name, std::optional<QString> code,
                       std::optional<QString> photo, std::shared_ptr<GoodsTotalModel> model = nullptr,
                       QWidget *parent = nullptr);
    ~GoodsTotalInfoForm() override;

    bool isPurchase() const { return m_purchase; }
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    FormGridController *controller() const { return m_gridCtrl; }
    bool hasSummary() const { return m_purchase ? m_purInfo.has_value() : m_saleInfo.has_value(); }
    QStringList figureTexts() const;
    double columnTotal(const QString &field) const;
    QList<BillListItem> loadedBills() const;
    QList<BillListItem> openBill(const nlohmann::ordered_json &row);

    QCoro::Task<void> loadData();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void rebuildHeader();

    bool m_purchase;
    qint64 m_goodsId;
    std::shared_ptr<GoodsTotalModel> m_model;
    std::optional<GoodsPurInfoData> m_purInfo;
    std::optional<GoodsSaleInfoData> m_saleInfo;
    bool m_started = false;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    QWidget *m_figures = nullptr;
    QList<SuperRichText *> m_figureTexts;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
