#include "forms/report/customer/cust_total_info_form.h"
#include "forms/report/report_grid_tools.h"

#include "nav/form_routes.h"
#include "forms/report/customer/cust_report_grid.h"
#include "forms/report/goods/goods_report_columns.h"
#include "model/report/cust_report_rules.h"
#include "model/report/cust_total_model.h"
#include "model/config/firm.h"
#include "model/report/report_figures.h"
#include "model/report/report_rows.h"
#include "util/firm_format.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/image/load_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
std::vector<LatticeColumnPtr> custHistoryColumns() {
    const FirmFormat &f = firmFormat();
    const bool dual = Firm::config && Firm::config->dualUnit;
    const auto col = [](const char *key, const char *title, LatticeColumnTypePtr type, double width, bool sum) {
        auto c = LatticeColumn::create(QString::fromLatin1(key), QString::fromUtf8(title), std::move(type),
                                       {.width = width, .readOnly = true});
        c->showTotal = sum;
        return c;
    };
    auto type = col("type_id", "类型", LatticeColumnType::text(), 100, false);
    goodsreportui::billTypeCell(*type);
    auto dualQty = col("dual_qty", "副单位数", custReportNumber(f.decimalQty), 100, true);
    dualQty->hide = !dual;
    dualQty->print = dual;
    auto profit = col("profit", "利润", custReportNumber(f.decimalTotal), 120, true);
    ReportCostRule::apply(*profit);
    return {col("date", "业务日期", LatticeColumnType::date(), 100, false),
            type,
            col("tp_name", "往来单位", LatticeColumnType::text(), 240, false),
            col("qty", "数量", custReportNumber(f.decimalQty), 100, true),
            dualQty,
            col("total", "金额", custReportNumber(f.decimalTotal), 120, true),
            profit};
}
} // namespace

CustTotalInfoForm::CustTotalInfoForm(qint64 tpId, QString tel, QString name, QString img,
                                     std::shared_ptr<CustTotalModel> model, QWidget *parent)
    : ReportInfoForm(parent), m_tpId(tpId), m_tel(std::move(tel)), m_name(std::move(name)), m_img(std::move(img)),
      m_model(std::move(model)) {
    setObjectName(QStringLiteral("CustTotalInfoForm"));
    LoadImageParams ip;
    ip.path = m_img.isEmpty() ? std::nullopt : std::optional<QString>(m_img);
    ip.width = 50;
    ip.height = 50;
    ip.radius = 5;
    ip.showEmpty = true;
    auto *picture = new LoadImage(ip, this);
    picture->setObjectName(QStringLiteral("custPicture"));
    picture->setFixedSize(50, 50);

    FormGridParams gp;
    gp.columns = custHistoryColumns();
    gp.pageSize = custreport::kReportPageSize;
    gp.saveConfigKey = QStringLiteral("cust_total_info_form");
    gp.cellTextStyle = cellText13();
    gp.loadGridData = [this](int page, int size, std::optional<QString>,
                             std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const std::shared_ptr<CustTotalModel> model = m_model;
        const QList<CustSaleHistoryData> bills = co_await model->getCustSaleHistory(page, size, m_tpId);
        QList<nlohmann::ordered_json> rows;
        int leftOut = 0;
        for (const CustSaleHistoryData &b : bills)
            if (std::optional<nlohmann::ordered_json> map = ReportRows::row(b, leftOut))
                rows.append(custReportRow(std::move(*map), b.profit.has_value()));
        ReportRows::tellLeftOut(leftOut);
        co_return rows;
    };
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    build({.picture = picture,
           .code = m_tel,
           .codeName = QStringLiteral("custTel"),
           .name = m_name,
           .nameName = QStringLiteral("custName")},
          std::move(gp));
    rebuildHeader();
}

// The grid goes first: while it is torn down it may still ask the sum row, which reads this form.
CustTotalInfoForm::~CustTotalInfoForm() { dropGrid(); }

QCoro::Task<void> CustTotalInfoForm::loadData() {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<CustTotalModel> model = m_model;
    const auto info = co_await self(model->getCustSaleInfo(m_tpId));
    if (!self)
        co_return;
    m_info = info;
    rebuildHeader();
    // The sum row reads the summary.
    if (LatticeGridStateManager *state = controller()->stateManager())
        state->notifyListeners();
}

void CustTotalInfoForm::rebuildHeader() {
    const bool dual = Firm::config && Firm::config->dualUnit;
    QStringList texts;
    for (const custreport::HeaderFigure &f :
         custreport::detailHeaderFigures(m_info, dual, ReportFigures::canViewCost()))
        texts << custreport::figureText(f);
    showFigures(texts);
}

double CustTotalInfoForm::columnTotal(const QString &field) const {
    return custreport::detailSum(m_info, field, ReportFigures::canViewCost()).value_or(Decimal()).toDouble();
}

#include "moc_cust_total_info_form.cpp"
