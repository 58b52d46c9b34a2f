#pragma once
// Purchase-sale-stock totals per goods over the period and the report filter: opening stock,
// purchases, sales, transfers, adjustments and closing stock, the service's sums in the sum
// row (the closing sums made of the five parts), search, filter, export and print; a
// double-click opens the goods' history in a tab on the same model.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

class DateScopeCombo;
class FormGrid;
class FormGridController;
class GoodsJxcInfoForm;
class GoodsTotalModel;
class SearchEditor;

class GoodsJxcListForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 411;

    explicit GoodsJxcListForm(QWidget *parent = nullptr);
    ~GoodsJxcListForm() override;

    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    FormGridController *controller() const { return m_gridCtrl; }
    DateScopeCombo *dateCombo() const { return m_dates; }
    SearchEditor *searchEditor() const { return m_search; }
    const nlohmann::ordered_json &sums() const { return m_sums; }
    double columnTotal(const QString &field) const;

    // A missing start is 1 January 1900, a missing end now.
    QCoro::Task<void> setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    QCoro::Task<void> search(QString text);
    QCoro::Task<void> openFilter();
    GoodsJxcInfoForm *openHistory(const nlohmann::ordered_json &row);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QCoro::Task<void> loadSums();
    QCoro::Task<void> reloadForSharedPeriod();

    std::shared_ptr<GoodsTotalModel> m_model;
    nlohmann::ordered_json m_sums = nlohmann::ordered_json::object();
    QString m_searchText;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    DateScopeCombo *m_dates = nullptr;
    SearchEditor *m_search = nullptr;
    // The period page 1 was loaded for: a history tab may change the shared filter meanwhile.
    std::optional<std::pair<std::optional<QDateTime>, std::optional<QDateTime>>> m_loadedPeriod;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
