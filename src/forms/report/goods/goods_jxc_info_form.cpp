#include "forms/report/goods/goods_jxc_info_form.h"

#include "nav/form_routes.h"
#include "forms/report/goods/goods_report_columns.h"
#include "model/report/cust_report_rules.h"
#include "model/report/goods_report_rules.h"
#include "model/report/goods_total_model.h"
#include "model/report/report_rows.h"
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
    : ReportInfoForm(parent), m_goods(std::move(goods)), m_header(m_goods), m_model(std::move(model)) {
    setObjectName(QStringLiteral("GoodsJxcInfoForm"));
    GoodsImageParams ip;
    ip.photo = m_goods.photo.value_or(QString());
    ip.size = 50;
    ip.styleSuffix = QString::fromLatin1(goodsreport::kImageSuffix);
    auto *picture = new GoodsImageWidget(ip, this);
    DateScopeComboParams dp;
    dp.start = m_model->filter->startTime;
    dp.end = m_model->filter->endTime;
    dp.count = 10;
    dp.width = 300;
    dp.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) { setRange(s, e); };
    m_dates = new DateScopeCombo(dp, this);

    FormGridParams gp;
    gp.columns = goodsJxcHistoryColumns();
    gp.pageSize = goodsreport::kGridPageSize;
    gp.saveConfigKey = QStringLiteral("goods_jxc_info_form");
    const qint64 goodsId = m_goods.goodsId.value_or(0);
    gp.loadGridData = [this, goodsId](int page, int size, std::optional<QString>,
                                      std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        const QList<GoodsJxcInfoData> moves = co_await model->getGoodsJxcHistory(goodsId, page, size);
        co_return ReportRows::rows(moves);
    };
    build({.picture = picture,
           .code = m_goods.goodsCode.value_or(QString()),
           .codeName = QStringLiteral("goodsCode"),
           .name = m_goods.goodsName.value_or(QString()),
           .nameName = QStringLiteral("goodsName"),
           .beside = m_dates,
           .figureSpacing = 16},
          std::move(gp));
    rebuildHeader();
}

GoodsJxcInfoForm::~GoodsJxcInfoForm() { dropGrid(); }

void GoodsJxcInfoForm::rebuildHeader() {
    QStringList texts;
    for (const goodsreport::Figure &f : goodsreport::jxcHeadFigures(m_header))
        texts << goodsreport::figureText(f);
    showFigures(texts);
}

QCoro::Task<void> GoodsJxcInfoForm::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    // Only the header of the latest period change is shown.
    const ScreenWork::Ticket self = work().latest(slot::header);
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    model->filter->startTime = start.value_or(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    model->filter->endTime = end.value_or(TimeUtils::now());
    if (!co_await self(controller()->buildGridData(true)))
        co_return;
    const std::optional<nlohmann::ordered_json> sums = co_await self(model->getGoodsJxcListSum(m_goods.goodsId));
    if (!sums)
        co_return;
    m_header = goodsreport::headerFromSums(*sums);
    rebuildHeader();
}

#include "moc_goods_jxc_info_form.cpp"
