#pragma once
// What one goods did in the report period, purchase ("进货") or sale (any other total type):
// the summary's figures in the head (cost figures masked without the right), the goods' bill
// lines in a grid whose sum row is the summary's net figures, and a double-click that opens
// a bill stepping through the loaded lines. Without a model it makes one with no range.
#include "entity/report/goods_pur_info_entity.h"
#include "entity/report/goods_sale_info_entity.h"
#include "forms/report/report_info_form.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class GoodsTotalModel;

class GoodsTotalInfoForm : public ReportInfoForm {
    Q_OBJECT
public:
    GoodsTotalInfoForm(QString totalType, qint64 goodsId, std::optional<QString> name, std::optional<QString> code,
                       std::optional<QString> photo, std::shared_ptr<GoodsTotalModel> model = nullptr,
                       QWidget *parent = nullptr);
    ~GoodsTotalInfoForm() override;

    // Opens the detail of a report row (its id, name, code, photo) as a tab; its title is made
    // of the goods name. Null for a row without an id.
    static GoodsTotalInfoForm *openRow(const QString &totalType, const nlohmann::ordered_json &row,
                                       std::shared_ptr<GoodsTotalModel> model,
                                       const std::function<QString(const QString &name)> &title);

    bool isPurchase() const { return m_purchase; }
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    bool hasSummary() const { return m_purchase ? m_purInfo.has_value() : m_saleInfo.has_value(); }
    double columnTotal(const QString &field) const;

    QCoro::Task<void> loadData() override;

private:
    void rebuildHeader();

    bool m_purchase;
    qint64 m_goodsId;
    std::shared_ptr<GoodsTotalModel> m_model;
    std::optional<GoodsPurInfoData> m_purInfo;
    std::optional<GoodsSaleInfoData> m_saleInfo;
};
