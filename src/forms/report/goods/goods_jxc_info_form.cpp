#include "forms/report/goods/goods_jxc_info_form.h"

#include "forms/form_routes.h"
#include "forms/report/goods/goods_report_columns.h"
#include "model/cust_report_rules.h"
#include "model/goods_report_rules.h"
#include "model/goods_total_model.h"
#include "model/report_rows.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
std::vector<LatticeColumnPtr> goodsJxcHistoryColumns() {
    using goodsreportui::column;
    const FirmFormat &f = firmFormat();
    auto type = column("type_id", tt(QStringLiteral("类型")), LatticeColumnType::text(), 110, false);
    goodsreportui::billTypeCell(*type);
    return {column("date", tt(QStringLiteral("业务日期")), LatticeColumnType::date(), 100, false),
            type,
            column("tp_name", tt(QStringLiteral("往来单位")), LatticeColumnType::text(), 240, false),
            column("qty", tt(QStringLiteral("数量")), goodsreportui::number(f.decimalQty), 100, true),
            column("total", tt(QStringLiteral("金额")), goodsreportui::number(f.decimalTotal), 120, true),
            column("summary", tt(QStringLiteral("摘要")), LatticeColumnType::text(), 120, false)};
}
} // namespace

GoodsJxcInfoForm::GoodsJxcInfoForm(GoodsJxcListData goods, std::shared_ptr<GoodsTotalModel> model, QWidget *parent)
    : QWidget(parent), m_goods(std::move(goods)), m_header(m_goods), m_model(std::move(model)) {
    setObjectName(QStringLiteral("GoodsJxcInfoForm"));
    auto *root = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    GoodsImageParams ip;
    ip.photo = m_goods.photo.value_or(QString());
    ip.size = 50;
    ip.styleSuffix = QString::fromLatin1(goodsreport::kImageSuffix);
    head->addWidget(new GoodsImageWidget(ip, this));
    auto *names = new QVBoxLayout;
    const QString code = m_goods.goodsCode.value_or(QString());
    if (!code.isEmpty())
        names->addWidget(plainLabel(code, textStyle(13, WidgetTheme::grey()), QStringLiteral("goodsCode")));
    names->addWidget(plainLabel(m_goods.goodsName.value_or(QString()), textStyle(14, {}, true),
                                QStringLiteral("goodsName")));
    head->addLayout(names);
    DateScopeComboParams dp;
    dp.start = m_model->filter->startTime;
    dp.end = m_model->filter->endTime;
    dp.count = 10;
    dp.width = 300;
    dp.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) { setRange(s, e); };
    m_dates = new DateScopeCombo(dp, this);
    head->addWidget(m_dates);
    head->addStretch(1);
    m_figures = new QWidget(this);
    auto *figures = new QHBoxLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(16);
    head->addWidget(m_figures);
    root->addLayout(head);

    m_gridCtrl = new FormGridController(this);
    FormGridParams gp;
    gp.columns = goodsJxcHistoryColumns();
    gp.controller = m_gridCtrl;
    gp.pageSize = goodsreport::kGridPageSize;
    gp.saveConfigKey = QStringLiteral("goods_jxc_info_form");
    gp.actionColumns = {ActionColumn::number};
    gp.mode = LatticeGridMode::select;
    gp.showSumFooter = true;
    const qint64 goodsId = m_goods.goodsId.value_or(0);
    gp.loadGridData = [this, goodsId](int page, int size, std::optional<QString>,
                                      std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        const QList<GoodsJxcInfoData> moves = co_await model->getGoodsJxcHistory(goodsId, page, size);
        co_return ReportRows::rows(moves);
    };
    gp.onRowDoubleTap = [this](const LatticeRowPtr &row, int) {
        if (row)
            openBill(gridRowMap(*row));
    };
    m_grid = new FormGrid(std::move(gp), this);
    root->addWidget(m_grid, 1);
    rebuildHeader();
}

GoodsJxcInfoForm::~GoodsJxcInfoForm() { delete m_grid; }

void GoodsJxcInfoForm::rebuildHeader() {
    auto *row = static_cast<QHBoxLayout *>(m_figures->layout());
    for (SuperRichText *t : m_figureTexts)
        t->deleteLater();
    m_figureTexts.clear();
    for (const goodsreport::Figure &f : goodsreport::jxcHeadFigures(m_header)) {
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

QStringList GoodsJxcInfoForm::figureTexts() const {
    QStringList out;
    for (SuperRichText *t : m_figureTexts)
        out << t->plainText();
    return out;
}

QCoro::Task<void> GoodsJxcInfoForm::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    // Only the header of the latest period change is shown.
    const auto ticket = m_work.latest("header");
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    model->filter->startTime = start.value_or(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    model->filter->endTime = end.value_or(TimeUtils::now());
    co_await m_gridCtrl->buildGridData(true);
    if (!ticket)
        co_return;
    const nlohmann::ordered_json sums = co_await model->getGoodsJxcListSum(m_goods.goodsId);
    if (!ticket)
        co_return;
    m_header = goodsreport::headerFromSums(sums);
    rebuildHeader();
}

QList<BillListItem> GoodsJxcInfoForm::loadedBills() const {
    QList<nlohmann::ordered_json> rows;
    for (const LatticeRowPtr &r : m_gridCtrl->rows())
        rows.append(gridRowMap(*r));
    return custreport::billListItems(rows);
}

QList<BillListItem> GoodsJxcInfoForm::openBill(const nlohmann::ordered_json &row) {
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

#include "moc_goods_jxc_info_form.cpp"
