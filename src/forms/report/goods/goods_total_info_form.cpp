#include "forms/report/goods/goods_total_info_form.h"

#include "nav/form_routes.h"
#include "forms/report/goods/goods_report_columns.h"
#include "model/report/cust_report_rules.h"
#include "model/config/firm.h"
#include "model/report/goods_report_rules.h"
#include "model/report/goods_total_model.h"
#include "model/report/report_figures.h"
#include "model/report/report_rows.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
std::vector<LatticeColumnPtr> goodsTotalInfoColumns(bool purchase) {
    using goodsreportui::column;
    const FirmFormat &f = firmFormat();
    const bool dual = Firm::config && Firm::config->dualUnit;
    auto type = column("type_id", tt(QStringLiteral("类型")), LatticeColumnType::text(), 100, false);
    goodsreportui::billTypeCell(*type);
    auto dualQty = column("dual_qty", tt(QStringLiteral("副单位")), goodsreportui::number(f.decimalQty), 100, true);
    dualQty->hide = !dual;
    dualQty->print = dual;
    auto total = column("total", tt(QStringLiteral("金额")), goodsreportui::number(f.decimalTotal), 120, true);
    // Purchase amounts are cost figures.
    if (purchase)
        ReportCostRule::apply(*total);
    std::vector<LatticeColumnPtr> cols = {column("date", tt(QStringLiteral("业务日期")), LatticeColumnType::date(), 100, false),
                                          type,
                                          column("tp_name", tt(QStringLiteral("往来单位")), LatticeColumnType::text(), 240, false),
                                          column("qty", tt(QStringLiteral("数量")), goodsreportui::number(f.decimalQty), 100, true),
                                          dualQty,
                                          total};
    if (!purchase) {
        auto profit = column("profit", tt(QStringLiteral("利润")), goodsreportui::number(f.decimalTotal), 120, true);
        ReportCostRule::apply(*profit);
        cols.push_back(profit);
    }
    return cols;
}
} // namespace

GoodsTotalInfoForm::GoodsTotalInfoForm(QString totalType, qint64 goodsId, std::optional<QString> name,
                                       std::optional<QString> code, std::optional<QString> photo,
                                       std::shared_ptr<GoodsTotalModel> model, QWidget *parent)
    : ReportInfoForm(parent), m_purchase(totalType == QStringLiteral("进货")), m_goodsId(goodsId),
      m_model(model ? std::move(model) : std::make_shared<GoodsTotalModel>()) {
    setObjectName(QStringLiteral("GoodsTotalInfoForm"));
    GoodsImageParams ip;
    ip.photo = photo.value_or(QString());
    ip.size = 50;
    ip.styleSuffix = QString::fromLatin1(goodsreport::kImageSuffix);
    auto *picture = new GoodsImageWidget(ip, this);

    FormGridParams gp;
    gp.columns = goodsTotalInfoColumns(m_purchase);
    gp.pageSize = goodsreport::kGridPageSize;
    gp.saveConfigKey = QStringLiteral("goods_total_info_form");
    gp.loadGridData = [this](int page, int size, std::optional<QString>,
                             std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const std::shared_ptr<GoodsTotalModel> m = m_model;
        const qint64 goods = m_goodsId;
        QList<nlohmann::ordered_json> rows;
        if (m_purchase) {
            const QList<GoodsPurHistoryData> bills = co_await m->getGoodsPurchaseHistory(goods, page, size);
            rows = ReportRows::rows(bills);
        } else {
            const QList<GoodsSaleHistoryData> bills = co_await m->getGoodsSaleHistory(goods, page, size);
            rows = ReportRows::rows(bills);
        }
        co_return rows;
    };
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    build({.picture = picture,
           .code = code.value_or(QString()),
           .codeName = QStringLiteral("goodsCode"),
           .name = name.value_or(QString()),
           .nameName = QStringLiteral("goodsName")},
          std::move(gp));
    rebuildHeader();
}

GoodsTotalInfoForm::~GoodsTotalInfoForm() { dropGrid(); }

QCoro::Task<void> GoodsTotalInfoForm::loadData() {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    if (m_purchase) {
        const auto info = co_await self(model->getGoodsPurchaseInfo(m_goodsId));
        if (!self)
            co_return;
        m_purInfo = info;
    } else {
        const auto info = co_await self(model->getGoodsSaleInfo(m_goodsId));
        if (!self)
            co_return;
        m_saleInfo = info;
    }
    rebuildHeader();
    // The summary may land after the rows: the sum row is asked again.
    if (LatticeGridStateManager *state = controller()->stateManager()) {
        state->notifyListeners();
    }
}

void GoodsTotalInfoForm::rebuildHeader() {
    const bool dual = Firm::config && Firm::config->dualUnit;
    const bool cost = ReportFigures::canViewCost();
    const QList<goodsreport::Figure> figures = m_purchase ? goodsreport::purInfoFigures(m_purInfo, dual, cost)
                                                          : goodsreport::saleInfoFigures(m_saleInfo, dual, cost);
    QStringList texts;
    for (const goodsreport::Figure &f : figures)
        texts << goodsreport::figureText(f);
    showFigures(texts);
}

double GoodsTotalInfoForm::columnTotal(const QString &field) const {
    return (m_purchase ? goodsreport::purInfoSum(m_purInfo, field) : goodsreport::saleInfoSum(m_saleInfo, field))
        .toDouble();
}

GoodsTotalInfoForm *GoodsTotalInfoForm::openRow(const QString &totalType, const nlohmann::ordered_json &row,
                                                std::shared_ptr<GoodsTotalModel> model,
                                                const std::function<QString(const QString &name)> &title) {
    const auto id = row.find("id");
    if (id == row.end() || !id->is_number_integer())
        return nullptr;
    const auto text = [&row](const char *key) -> std::optional<QString> {
        const auto it = row.find(key);
        if (it == row.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    auto *form = new GoodsTotalInfoForm(totalType, id->get<qint64>(), text("name"), text("code"), text("photo"),
                                        std::move(model));
    QPointer<GoodsTotalInfoForm> opened(form);
    FormRoutes::newTab(form, route::GoodsTotalInfoForm, title(text("name").value_or(QString())),
                       nlohmann::ordered_json{{"totalType", totalType.toStdString()}});
    return opened;
}

#include "moc_goods_total_info_form.cpp"
