#pragma once
// The purchase-sale-stock history of one goods on the opener's model: the period's figures in
// the head (the closing ones computed), the bills that moved it in a grid whose sum row adds
// every loaded row, and a double-click that opens a bill stepping through the loaded ones. A
// period chosen here is the opener's period too.
#include "entity/report/goods_jxc_list_entity.h"
#include "forms/report/report_info_form.h"

#include <QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class DateScopeCombo;
class GoodsTotalModel;

class GoodsJxcInfoForm : public ReportInfoForm {
    Q_OBJECT
public:
    GoodsJxcInfoForm(GoodsJxcListData goods, std::shared_ptr<GoodsTotalModel> model, QWidget *parent = nullptr);
    ~GoodsJxcInfoForm() override;

    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    DateScopeCombo *dateCombo() const { return m_dates; }
    const GoodsJxcListData &header() const { return m_header; }

    // Stores the period (1900 / now for missing ends), reloads the history, then the head.
    QCoro::Task<void> setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);

private:
    void rebuildHeader();

    GoodsJxcListData m_goods;
    GoodsJxcListData m_header;
    std::shared_ptr<GoodsTotalModel> m_model;
    DateScopeCombo *m_dates = nullptr;
};
