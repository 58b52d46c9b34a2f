#pragma once
// The purchase-sale-stock history of one goods on the opener's model: the period's figures in
// the head (the closing ones computed), the bills that moved it in a grid whose sum row adds
// every loaded row, and a double-click that opens a bill stepping through the loaded ones. A
// period chosen here is the opener's period too.
#include "entity/bill/bill_list_item.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class DateScopeCombo;
class FormGrid;
class FormGridController;
class GoodsTotalModel;
class SuperRichText;

class GoodsJxcInfoForm : public QWidget {
    Q_OBJECT
public:
    GoodsJxcInfoForm(GoodsJxcListData goods, std::shared_ptr<GoodsTotalModel> model, QWidget *parent = nullptr);
    ~GoodsJxcInfoForm() override;

    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    FormGridController *controller() const { return m_gridCtrl; }
    DateScopeCombo *dateCombo() const { return m_dates; }
    const GoodsJxcListData &header() const { return m_header; }
    // The head's figure texts, in order (marks removed).
    QStringList figureTexts() const;
    QList<BillListItem> loadedBills() const;
    QList<BillListItem> openBill(const nlohmann::ordered_json &row);

    // Stores the period (1900 / now for missing ends), reloads the history, then the head.
    QCoro::Task<void> setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);

private:
    void rebuildHeader();

    ScreenWork m_work;

    GoodsJxcListData m_goods;
    GoodsJxcListData m_header;
    std::shared_ptr<GoodsTotalModel> m_model;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    DateScopeCombo *m_dates = nullptr;
    QWidget *m_figures = nullptr;
    QList<SuperRichText *> m_figureTexts;
};
