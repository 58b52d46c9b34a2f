#include "pages/report/stock/batch_exp_query_page.h"

#include "nav/form_routes.h"
#include "forms/report/stock/stock_form_bar.h"
#include "model/bill/batch_exp_rules.h"
#include "model/report/report_figures.h"
#include "model/stock/stock_model.h"
#include "pages/report/report_body_parts.h"
#include "pages/report/report_tap_row.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "util/audio_util.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/utils.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kBatchExpPageModule = 409;

// A line "caption：┋value┋" with the value in the normal colour and the rest grey.
SuperRichText *batchExpMarkedLine(const QString &caption, const QString &value, const char *name) {
    SuperRichTextParams p;
    p.style = textStyle(12, WidgetTheme::grey());
    auto *line = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(12, WidgetTheme::text()))},
                                   caption + QStringLiteral("：┋") + value + QStringLiteral("┋"), p);
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

} // namespace

BatchExpQueryPage::BatchExpQueryPage(int expState, QWidget *parent)
    : GroupListPageState<StockBatchExpData>(parent), m_expState(expState) {
    setObjectName(QStringLiteral("BatchExpQueryPage"));
    titleCentered = false;
}

QWidget *BatchExpQueryPage::title() { return plainLabel(tt(QStringLiteral("保质期预警")), textStyle(16, {}, true)); }

QList<QWidget *> BatchExpQueryPage::buildHeaderActions() {
    QList<QWidget *> actions{new ModuleVideoIcon(kBatchExpPageModule)};
    actions << reportbody::iconButtons({
        {kScanIcon, [this] { scan(); }, QStringLiteral("batchExpScan")},
        {kSearchIcon, [this] { search(); }, QStringLiteral("batchExpSearch")},
    });
    return actions;
}

QWidget *BatchExpQueryPage::listContainer(QWidget *list) {
    auto *box = new QWidget();
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(batchExpStateBoxes(m_expState, [this](int state) { setExpState(state); }, box));
    col->addWidget(list, 1);
    return box;
}

void BatchExpQueryPage::setExpState(int index) {
    m_expState = index;
    loadListData(true);
}

QCoro::Task<std::optional<QList<StockBatchExpData>>> BatchExpQueryPage::loadPageData(int page) {
    // The page lists every warehouse and keeps the server's order.
    const QList<StockBatchExpData> rows =
        co_await StockModel::getBatchExpList(m_batch, m_expState, m_goods, page, pageSize, std::nullopt);
    co_return rows;
}

QCoro::Task<void> BatchExpQueryPage::search() {
    if (!m_goods.isEmpty()) {
        m_goods.clear();
        co_await loadListData(true);
        co_return;
    }
    if (!DialogHooks::showInput)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputRequest ask;
    ask.title = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))});
    const std::optional<QString> text = co_await self(DialogHooks::showInput(std::move(ask)));
    if (!text)
        co_return;
    m_goods = *text;
    co_await loadListData(true);
}

QCoro::Task<void> BatchExpQueryPage::scan() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> code = co_await self(Utils::scan());
    if (!code)
        co_return;
    AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
    m_goods = *code;
    co_await loadListData(true);
}

void BatchExpQueryPage::openDetail(const StockBatchExpData &row) {
    if (!row.goodsId)
        return;
    Q_EMIT detailOpened(*row.goodsId, row.whseId);
    Routes::inst().to(new StockQueryInfoPage(*row.goodsId, row.whseId));
}

QWidget *BatchExpQueryPage::buildGroupItem(const StockBatchExpData &row) {
    auto *head = new ReportTapRow([this, row] { openDetail(row); });
    head->setObjectName(QStringLiteral("batchExpGroup"));
    auto *line = new QHBoxLayout(head);
    const QString photo = row.goodsPhoto.value_or(QString());
    if (!photo.isEmpty()) {
        line->addWidget(reportbody::goodsPhoto(photo, 40, head, false));
    }
    auto *names = new QVBoxLayout();
    names->addWidget(plainLabel(row.goodsCode.value_or(QString()) + row.goodsName.value_or(QString()),
                                textStyle(14, {}, true), QStringLiteral("groupTitle")));
    names->addWidget(plainLabel(tt(QStringLiteral("保质期")) + QStringLiteral("：") + QString::number(row.expDays.value_or(0)) +
                                    tt(QStringLiteral("天")),
                                textStyle(12, WidgetTheme::grey()), QStringLiteral("groupLife")));
    line->addLayout(names, 1);
    auto *sums = new QVBoxLayout();
    QtyTextParams qp;
    qp.qty = row.sumQty.value_or(0);
    qp.alignment = Qt::AlignRight;
    auto *qty = new QtyText(qp, head);
    qty->setObjectName(QStringLiteral("groupQty"));
    sums->addWidget(qty);
    // The goods' stock amount is a cost figure: hidden without the cost right.
    TotalTextParams tp;
    tp.amount = row.sumTotal.value_or(0);
    tp.showCurrency = false;
    tp.masked = !ReportFigures::canViewCost();
    tp.alignment = Qt::AlignRight;
    auto *total = new TotalText(tp, head);
    total->setObjectName(QStringLiteral("groupTotal"));
    sums->addWidget(total);
    line->addLayout(sums);
    return head;
}

QWidget *BatchExpQueryPage::buildListItem(const StockBatchExpData &row, GroupPosition) {
    auto *item = new ReportTapRow([this, row] { openDetail(row); });
    item->setObjectName(QStringLiteral("batchExpRow"));
    auto *col = new QVBoxLayout(item);
    col->addWidget(plainLabel(row.whseName.value_or(QString()), textStyle(12, WidgetTheme::grey()), QStringLiteral("rowWhse")));
    col->addWidget(batchExpMarkedLine(tt(QStringLiteral("批号")), row.batchCode.value_or(QString()), "rowBatch"));
    if (row.prodDate && !row.prodDate->isEmpty()) {
        col->addWidget(batchExpMarkedLine(tt(QStringLiteral("生产日期")), timeStrToDate(row.prodDate), "rowProd"));
        const std::optional<qint64> days = BatchExpRules::daysLeft(row, TimeUtils::dayStart());
        auto *line = new QHBoxLayout();
        line->addWidget(batchExpMarkedLine(tt(QStringLiteral("到期日期")), timeToDate(BatchExpRules::expiryOf(row)), "rowExpiry"));
        line->addStretch(1);
        if (days) {
            const std::optional<unsigned> colour = BatchExpRules::pageStateColour(*days, row.warnDays);
            line->addWidget(plainLabel(BatchExpRules::pageStateText(*days),
                                       textStyle(12, colour ? QColor::fromRgba(*colour) : WidgetTheme::text()),
                                       QStringLiteral("rowState")));
        }
        col->addLayout(line);
    }
    return item;
}

#include "moc_batch_exp_query_page.cpp"
