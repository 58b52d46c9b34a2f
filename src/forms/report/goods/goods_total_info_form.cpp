#include "forms/report/goods/goods_total_info_form.h"

#include "forms/form_routes.h"
#include "forms/report/goods/goods_report_columns.h"
#include "model/cust_report_rules.h"
#include "model/firm.h"
#include "model/goods_report_rules.h"
#include "model/goods_total_model.h"
#include "model/report_figures.h"
#include "model/report_rows.h"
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
    : QWidget(parent), m_purchase(totalType == QStringLiteral("进货")), m_goodsId(goodsId),
      m_model(model ? std::move(model) : std::make_shared<GoodsTotalModel>()) {
    setObjectName(QStringLiteral("GoodsTotalInfoForm"));
    auto *root = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    GoodsImageParams ip;
    ip.photo = photo.value_or(QString());
    ip.size = 50;
    ip.styleSuffix = QString::fromLatin1(goodsreport::kImageSuffix);
    head->addWidget(new GoodsImageWidget(ip, this));
    auto *names = new QVBoxLayout;
    if (!code.value_or(QString()).isEmpty())
        names->addWidget(plainLabel(*code, textStyle(13, WidgetTheme::grey()), QStringLiteral("goodsCode")));
    names->addWidget(plainLabel(name.value_or(QString()), textStyle(14, {}, true), QStringLiteral("goodsName")));
    head->addLayout(names);
    head->addStretch(1);
    m_figures = new QWidget(this);
    auto *figures = new QHBoxLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(20);
    head->addWidget(m_figures);
    root->addLayout(head);

    m_gridCtrl = new FormGridController(this);
    FormGridParams gp;
    gp.columns = goodsTotalInfoColumns(m_purchase);
    gp.controller = m_gridCtrl;
    gp.pageSize = goodsreport::kGridPageSize;
    gp.saveConfigKey = QStringLiteral("goods_total_info_form");
    gp.actionColumns = {ActionColumn::number};
    gp.mode = LatticeGridMode::select;
    gp.showSumFooter = true;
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
    gp.onRowDoubleTap = [this](const LatticeRowPtr &row, int) {
        if (row)
            openBill(gridRowMap(*row));
    };
    m_grid = new FormGrid(std::move(gp), this);
    root->addWidget(m_grid, 1);
    rebuildHeader();
}

GoodsTotalInfoForm::~GoodsTotalInfoForm() { delete m_grid; }

void GoodsTotalInfoForm::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    loadData();
}

QCoro::Task<void> GoodsTotalInfoForm::loadData() {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    if (m_purchase) {
        const auto info = co_await model->getGoodsPurchaseInfo(m_goodsId);
        if (!self)
            co_return;
        m_purInfo = info;
    } else {
        const auto info = co_await model->getGoodsSaleInfo(m_goodsId);
        if (!self)
            co_return;
        m_saleInfo = info;
    }
    rebuildHeader();
    // The summary may land after the rows: the sum row is asked again.
    if (LatticeGridStateManager *state = m_gridCtrl->stateManager()) {
        state->notifyListeners();
    }
}

void GoodsTotalInfoForm::rebuildHeader() {
    auto *row = static_cast<QHBoxLayout *>(m_figures->layout());
    for (SuperRichText *t : m_figureTexts)
        t->deleteLater();
    m_figureTexts.clear();
    const bool dual = Firm::config && Firm::config->dualUnit;
    const bool cost = ReportFigures::canViewCost();
    const QList<goodsreport::Figure> figures = m_purchase ? goodsreport::purInfoFigures(m_purInfo, dual, cost)
                                                          : goodsreport::saleInfoFigures(m_saleInfo, dual, cost);
    for (const goodsreport::Figure &f : figures) {
        SuperRichTextParams p;
        p.style = textStyle(12);
        p.style->height = 1.5;
        p.textAlign = Qt::AlignCenter;
        auto *t = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, {}, true))},
                                    goodsreport::figureText(f), p, m_figures);
        row->addWidget(t);
        m_figureTexts.append(t);
    }
}

QStringList GoodsTotalInfoForm::figureTexts() const {
    QStringList out;
    for (SuperRichText *t : m_figureTexts)
        out << t->plainText();
    return out;
}

double GoodsTotalInfoForm::columnTotal(const QString &field) const {
    return (m_purchase ? goodsreport::purInfoSum(m_purInfo, field) : goodsreport::saleInfoSum(m_saleInfo, field))
        .toDouble();
}

QList<BillListItem> GoodsTotalInfoForm::loadedBills() const {
    QList<nlohmann::ordered_json> rows;
    for (const LatticeRowPtr &r : m_gridCtrl->rows())
        rows.append(gridRowMap(*r));
    return custreport::billListItems(rows);
}

QList<BillListItem> GoodsTotalInfoForm::openBill(const nlohmann::ordered_json &row) {
    const auto id = row.find("id");
    const auto type = row.find("type_id");
    if (id == row.end() || !id->is_number_integer())
        return {};
    const QList<BillListItem> bills = loadedBills();
    BillFormOptions options;
    options.billId = id->get<qint64>();
    options.nextBillList = custreport::billListJson(bills);
    FormRoutes::goBillForm(type != row.end() && type->is_number_integer() ? type->get<qint64>() : 0, options);
    return bills;
}

#include "moc_goods_total_info_form.cpp"
