#include "pages/report/owner/performance_info_page.h"
#include "pages/report/report_body_parts.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_form_rules.h"
#include "model/config/firm.h"
#include "model/report/performance_rules.h"
#include "model/report/report_figures.h"
#include "network/dio_utils.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/report/owner/performance_widgets.h"
#include "util/env.h"
#include "util/language.h"
#include "util/level_palette.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/chart/ring_chart.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"
#include "widgets/list/group_list_view.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/common_widget/tap_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using Json = nlohmann::ordered_json;

namespace {
QLabel *perfInfoBadge(int index, double side, QWidget *parent) {
    auto *badge = new QLabel(QString::number(index + 1), parent);
    badge->setObjectName(QStringLiteral("perfBadge"));
    badge->setFixedSize(int(side), int(side));
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:3px;font-size:13px")
                             .arg(QColor::fromRgba(levelColour(index)).name()));
    return badge;
}

SuperRichText *perfInfoMarked(const QString &text, QColor mark, Qt::Alignment align, QWidget *parent) {
    SuperRichTextParams p;
    p.style = textStyle(11, WidgetTheme::grey());
    p.textAlign = align;
    p.maxLines = 1;
    return new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(12, mark, true))}, text, p, parent);
}

QString perfInfoBillType(const std::optional<BillType> &typeId) { return typeId ? Firm::billTypeName(*typeId) : QString(); }
} // namespace

PerformanceInfoPage::PerformanceInfoPage(PerformanceData data, std::optional<QDateTime> startTime,
                                         std::optional<QDateTime> endTime, QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_start(std::move(startTime)), m_end(std::move(endTime)) {
    setObjectName(QStringLiteral("PerformanceInfoPage"));
    m_bills.pageSize = perfreport::kDetailPageSize;
    m_bills.fetch = [this](int page) -> QCoro::Task<std::optional<QList<PerformanceInfoDataBillList>>> {
        const ScreenWork::Ticket self = work().alive();
        std::optional<PerformanceInfoData> got;
        SuccessCallback<PerformanceInfoEntity> onSuccess = [&got](const PerformanceInfoEntity &e, std::optional<qint64>) {
            got = e.data.value_or(PerformanceInfoData());
        };
        const bool held = co_await self(DioUtils::requestNetwork<PerformanceInfoEntity>(
            Method::GET, QStringLiteral("report/performance/info"),
            perfreport::detailQuery(page, m_start, m_end, m_data.id), std::nullopt, onSuccess));
        // A failed page changes nothing: the next scroll to the end asks for it again.
        if (!held || !got)
            co_return std::nullopt;
        m_info = *got;
        rebuildTops();
        co_return got->billList.value_or(QList<PerformanceInfoDataBillList>());
    };
    // A next page adds its own cards; a loading change touches the footer alone.
    connect(&m_bills, &ListPaging::listChanged, this, [this](int from) { showBillsFrom(from); });
    connect(&m_bills, &ListPaging::loadingChanged, this, [this] { rebuildBillsFooter(); });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    PageAppBarParams ap;
    ap.title = plainLabel(m_data.name.value_or(QString()) + QLatin1Char(' ') + tt(QStringLiteral("业绩")),
                          textStyle(16, {}, true), QStringLiteral("perfInfoTitle"));
    root->addWidget(new PageAppBar(ap, this));

    QVBoxLayout *column = reportbody::scrollColumn(m_scroll, QStringLiteral("perfInfoScroll"), this);
    QWidget *content = column->parentWidget();
    // The body grows before its rows are placed: placed first in the old height, every row
    // shown is squeezed and then placed again when the scroll area has grown the body.
    column->setSizeConstraint(QLayout::SetMinimumSize);

    // Figures of the row the page was opened with.
    auto *figures = themeCard(content);
    auto *fig = new QVBoxLayout(figures);
    fig->addWidget(plainLabel(tt(QStringLiteral("业绩数据")), textStyle(14.2, {}, true)));
    m_range = plainLabel(perfreport::rangeText(m_start, m_end), textStyle(12, WidgetTheme::grey()),
                         QStringLiteral("perfInfoRange"));
    fig->addWidget(m_range);
    const bool cost = ReportFigures::canViewCost();
    const auto label = [](const char *name) { return tt(QString::fromUtf8(name)) + QStringLiteral("："); };
    const QList<std::pair<QString, QString>> pairs = {
        {label("销售数量") + roundToQty(m_data.saleQty.value_or(0)),
         label("销售金额") + roundToCurrency(m_data.saleTotal.value_or(0))},
        {label("退货数量") + roundToQty(m_data.backQty.value_or(0)),
         label("退货金额") + roundToCurrency(m_data.backTotal.value_or(0))},
        {label("销售笔数") + QString::number(m_data.saleBillCount.value_or(0)),
         label("销售利润") + perfreport::profitMoneyText(m_data.profit, cost)}};
    for (const auto &[left, right] : pairs) {
        auto *row = new QHBoxLayout;
        for (const auto &[text, stretch] : {std::pair{left, 2}, std::pair{right, 3}}) {
            QLabel *l = plainLabel(text, textStyle(13), QStringLiteral("perfInfoFigure"));
            m_figures << l;
            row->addWidget(l, stretch);
        }
        fig->addLayout(row);
    }
    column->addWidget(figures);

    // Top goods and top customers.
    const auto topCard = [&](const char *title, QVBoxLayout *&lines, RingChart *&ring, const char *ringName) {
        auto *card = themeCard(content);
        auto *col = new QVBoxLayout(card);
        col->addWidget(plainLabel(tt(QString::fromUtf8(title)), textStyle(14.2, {}, true)));
        auto *body = new QHBoxLayout;
        lines = new QVBoxLayout;
        body->addLayout(lines, 2);
        ring = perfRing(30, card);
        ring->setObjectName(QString::fromLatin1(ringName));
        ring->setFixedHeight(90);
        body->addWidget(ring, 1);
        col->addLayout(body);
        column->addWidget(card);
    };
    topCard("商品前三", m_goodsLines, m_goodsRing, "perfGoodsRing");
    topCard("客户前三", m_tpLines, m_tpRing, "perfTpRing");

    column->addWidget(plainLabel(ttArgs(QStringLiteral("历史单据  (共%s单)"),
                                        {QString::number(m_data.saleBillCount.value_or(0))}),
                                 textStyle(13.6, {}, true), QStringLiteral("perfInfoHistory")));
    m_billLines = new QVBoxLayout;
    column->addLayout(m_billLines);
    m_footerSlot = reportbody::closeColumn(m_scroll, column);
    root->addWidget(m_scroll, 1);
    reportbody::wirePaging(m_scroll, [this] { return m_bills.wantsNextPage(); }, [this] { loadData(false); });
    rebuildTops();
    showBillsFrom(0);
    // The first loads start when the page is first shown.
    reportbody::startOnFirstShow(this, [this] { loadData(true); });
}

PerformanceInfoPage::~PerformanceInfoPage() = default;

QCoro::Task<void> PerformanceInfoPage::loadData(bool first) {
    if (m_bills.loading || (m_bills.finished && !first))
        co_return;
    co_await m_bills.load(first);
}

void PerformanceInfoPage::rebuildTops() {
    const auto fill = [](QVBoxLayout *lines, RingChart *ring, const QList<std::pair<QString, std::optional<double>>> &tops,
                         const std::optional<double> &saleTotal, bool amountFirst) {
        selector::clearLayout(lines);
        QList<std::optional<double>> totals;
        for (int i = 0; i < tops.size(); ++i) {
            totals << tops[i].second;
            auto *row = new QHBoxLayout;
            row->addWidget(perfInfoBadge(i, 18, nullptr));
            SuperRichTextParams p;
            p.style = textStyle(amountFirst ? 12 : 11);
            const QString amount = QStringLiteral("┋") + roundToCurrency(tops[i].second.value_or(0)) + QStringLiteral("┋");
            const QString text = amountFirst ? amount + QLatin1Char('\n') + tops[i].first
                                             : tops[i].first + QLatin1Char('\n') + amount;
            auto *t = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, {}, true))}, text, p);
            t->setObjectName(QStringLiteral("perfTopLine"));
            row->addWidget(t, 1);
            lines->addLayout(row);
        }
        ring->setValues(perfreport::topRing(totals, saleTotal));
    };
    QList<std::pair<QString, std::optional<double>>> goods, tps;
    for (const PerformanceInfoDataGoodsList &g : m_info.goodsList.value_or(QList<PerformanceInfoDataGoodsList>()))
        goods << std::pair{g.name.value_or(QString()), g.total};
    for (const PerformanceInfoDataTpList &t : m_info.tpList.value_or(QList<PerformanceInfoDataTpList>()))
        tps << std::pair{t.name.value_or(QString()), t.total};
    // Every bill page brings the tops again: lines built anew would lay out every card again.
    if (m_topsShown && m_topsShown->first == goods && m_topsShown->second == tps)
        return;
    m_topsShown = std::pair{goods, tps};
    fill(m_goodsLines, m_goodsRing, goods, m_data.saleTotal, false);
    fill(m_tpLines, m_tpRing, tps, m_data.saleTotal, true);
}

void PerformanceInfoPage::showBillsFrom(int from) {
    RowsShownAtOnce shown(m_scroll->widget());
    // Each page's cards sit in a box of their own, so a page added lays out the boxes shown,
    // not every card in them.
    if (from <= 0 || from != m_cardCount) {
        selector::clearLayout(m_billLines);
        m_cardCount = 0;
    }
    if (m_cardCount >= int(m_bills.rows.size())) {
        rebuildBillsFooter();
        return;
    }
    auto *box = new QWidget(m_scroll->widget());
    box->setObjectName(QStringLiteral("perfBillPage"));
    auto *cards = new QVBoxLayout(box);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(m_billLines->spacing());
    const bool cost = ReportFigures::canViewCost();
    for (int i = m_cardCount; i < int(m_bills.rows.size()); ++i) {
        const PerformanceInfoDataBillList &b = m_bills.rows[i];
        auto *card = new TapCard([this, i] { openBill(i); }, box);
        card->setObjectName(QStringLiteral("perfBillCard"));
        auto *row = new QHBoxLayout(card);
        auto *left = new QVBoxLayout;
        left->addWidget(plainLabel(perfInfoBillType(b.typeId), textStyle(13.6, {}, true), QStringLiteral("perfBillType")));
        left->addWidget(plainLabel(b.tpName.value_or(QString()), textStyle(11, WidgetTheme::grey())));
        left->addWidget(plainLabel(tt(QStringLiteral("业务日期")) + QStringLiteral("：") + timeStrToDate(b.date),
                                   textStyle(11, WidgetTheme::grey())));
        left->addWidget(plainLabel(tt(QStringLiteral("下单时间")) + QStringLiteral("：") + timeStrToDateTime(b.accountTime),
                                   textStyle(11, WidgetTheme::grey())));
        row->addLayout(left, 1);
        auto *right = new QVBoxLayout;
        const QColor plain = WidgetTheme::text();
        right->addWidget(perfInfoMarked(tt(QStringLiteral("数量")) + QStringLiteral("：┋") + perfreport::billQtyText(b) +
                                            QStringLiteral("┋"),
                                        plain, Qt::AlignRight, card));
        right->addWidget(perfInfoMarked(tt(QStringLiteral("金额")) + QStringLiteral("：┋") +
                                            perfreport::billTotalText(b) + QStringLiteral("┋"),
                                        plain, Qt::AlignRight, card));
        auto *profit = perfInfoMarked(tt(QStringLiteral("利润")) + QStringLiteral("：┋") +
                                          perfreport::billProfitText(b, cost) + QStringLiteral("┋"),
                                      QColor::fromRgba(perfreport::billProfitColour(b)), Qt::AlignRight, card);
        profit->setObjectName(QStringLiteral("perfBillProfit"));
        right->addWidget(profit);
        row->addLayout(right);
        cards->addWidget(card);
    }
    m_cardCount = int(m_bills.rows.size());
    m_billLines->addWidget(box);
    shown.add(box);
    rebuildBillsFooter();
}

void PerformanceInfoPage::rebuildBillsFooter() {
    const ListFooterParams fp = reportbody::footerParams(m_bills.finished, !m_bills.finished, m_bills.rows.size(), 120);
    if (reportbody::footerShowsOther(m_footer, m_footerShows, fp))
        m_footer = reportbody::putFooter(m_footerSlot, fp, m_scroll->widget());
}

QString PerformanceInfoPage::rangeLine() const { return static_cast<QLabel *>(m_range)->text(); }

QStringList PerformanceInfoPage::figureTexts() const {
    QStringList out;
    for (QWidget *w : m_figures)
        out << static_cast<QLabel *>(w)->text();
    return out;
}

QStringList PerformanceInfoPage::billTexts() const {
    QStringList out;
    for (int i = 0; i < m_billLines->count(); ++i) {
        QWidget *box = m_billLines->itemAt(i)->widget();
        const QLayout *cards = box ? box->layout() : nullptr;
        for (int k = 0; cards && k < cards->count(); ++k) {
            QStringList parts;
            for (QLabel *l : cards->itemAt(k)->widget()->findChildren<QLabel *>())
                parts << (qobject_cast<SuperRichText *>(l) ? static_cast<SuperRichText *>(l)->plainText() : l->text());
            out << parts.join(QLatin1Char('|'));
        }
    }
    return out;
}

void PerformanceInfoPage::openBill(int index) {
    if (index < 0 || index >= m_bills.rows.size())
        return;
    const PerformanceInfoDataBillList bill = m_bills.rows[index];
    Json next = Json::array();
    for (const PerformanceInfoDataBillList &b : m_bills.rows)
        next.push_back(Json{{"id", b.id ? Json(*b.id) : Json(nullptr)}, {"typeId", billTypeNumber(b.typeId.value_or(BillType::Opening))}});
    if (ENV::isDesktop) {
        // The window goes first, then the bill's form opens as a tab.
        Routes::inst().back();
        BillFormOptions options;
        options.billId = bill.id;
        options.nextBillList = next;
        FormRoutes::goBillForm(bill.typeId.value_or(BillType::Opening), options);
        return;
    }
    // The bill page's opener: the right to the bill type's module is checked first.
    reportbody::openBill(bill.typeId.value_or(BillType::Opening), bill.id, BillFormRules::billListFromJson(next));
}

#include "moc_performance_info_page.cpp"
