#include "pages/report/stock/stock_query_info_page.h"

#include "entity/bill/bill_type.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_form_rules.h"
#include "model/config/firm.h"
#include "model/report/report_figures.h"
#include "model/stock/stock_detail_rows.h"
#include "model/stock/stock_model.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/report/report_body_parts.h"
#include "ui/util/icon_provider.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using SqipJson = nlohmann::ordered_json;
constexpr int kSqipPageSize = 20;
constexpr int kSqipSearchIcon = 59260;
const QColor kSqipPicked = QColor::fromRgba(0xFFFB7135);
const QColor kSqipWarn = QColor::fromRgba(0xFFFF3660);
const QColor kSqipAmber = QColor::fromRgba(0xFFEEA300);
const QColor kSqipPurple = QColor::fromRgba(0xFFBE73CC);
const QColor kSqipLightBlue = QColor::fromRgba(0xFF94D2F8);
const QColor kSqipOrange = QColor::fromRgba(0xFFFB7135);
const QList<QColor> kSqipTints = {QColor(0xFF, 0xF3, 0xE0), QColor(0xE3, 0xF2, 0xFD), QColor(0xE8, 0xF5, 0xE9),
                                  QColor(0xFC, 0xE4, 0xEC), QColor(0xED, 0xE7, 0xF6), QColor(0xE0, 0xF7, 0xFA)};

class SqipTapBox : public QFrame {
public:
    explicit SqipTapBox(std::function<void()> onTap, QWidget *parent = nullptr) : QFrame(parent), m_onTap(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && m_onTap && rect().contains(e->position().toPoint())) {
            e->accept();
            m_onTap();
            return;
        }
        QFrame::mouseReleaseEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }

private:
    std::function<void()> m_onTap;
};

QString sqipText(const std::optional<QString> &v) { return v.value_or(QString()); }
QString sqipHidden() { return QString::fromLatin1(ReportFigures::kHiddenCost); }

// One cell of the detail table: centred, at most 10 lines, right and bottom borders.
struct SqipCell {
    QString text;
    int flex = 1;
    bool head = false;
    bool bottom = true;
    bool right = true;
    bool click = false;
    std::optional<QColor> color;
    bool bold = false;
    std::function<void()> onTap;
};

QWidget *sqipCellText(const SqipCell &c) {
    QWidget *box = c.onTap ? new SqipTapBox(c.onTap) : new QFrame();
    box->setObjectName(QStringLiteral("stockCell"));
    box->setMinimumHeight(30);
    const QString line = WidgetTheme::outline().name();
    box->setStyleSheet(QStringLiteral("QFrame#stockCell { background: %1; border-style: solid; border-color: %2; "
                                      "border-right-width: %3px; border-bottom-width: %4px; border-left-width: 0; "
                                      "border-top-width: 0; }")
                           .arg(c.head ? WidgetTheme::secondaryContainer().name() : WidgetTheme::card().name(),
                                line, c.right ? QStringLiteral("0.5") : QStringLiteral("0"),
                                c.bottom ? QStringLiteral("0.5") : QStringLiteral("0")));
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(2, 2, 2, 2);
    const TextStyle style = c.click ? textStyle(11, WidgetTheme::primary(), true) : textStyle(11, c.color.value_or(QColor()), c.bold);
    QLabel *text = plainLabel(c.text, style, QStringLiteral("cellText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    l->addWidget(text);
    return box;
}

QLabel *sqipFigure(const QString &title, const QString &value, const QString &name) {
    auto *l = new QLabel(title + QLatin1Char('\n') + value);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QColor sqipTone(StockDetailRows::StockLedgerTone t) {
    switch (t) {
    case StockDetailRows::StockLedgerTone::orange: return kSqipOrange;
    case StockDetailRows::StockLedgerTone::lightBlue: return kSqipLightBlue;
    default: return WidgetTheme::primary();
    }
}

// Excess and shortage in their shortest form, a whole number keeping ".0".
QString sqipShortest(const Decimal &v) {
    QString s = v.toString();
    if (!s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}
} // namespace

StockQueryInfoPage::StockQueryInfoPage(qint64 goodsId, std::optional<qint64> whseId, QWidget *parent)
    : ListPageState<StockHistoryData>(parent), m_goodsId(goodsId), m_whseId(whseId.value_or(0)) {
    setObjectName(QStringLiteral("StockQueryInfoPage"));
    m_whseName = tt(QStringLiteral("全部仓库"));
    pageSize = kSqipPageSize;
}

QWidget *StockQueryInfoPage::title() { return plainLabel(tt(QStringLiteral("库存详情")), textStyle(16, {}, true)); }

QCoro::Task<void> StockQueryInfoPage::initialData() {
    // Runs beside the first ledger page.
    loadStockInfo();
    co_return;
}

QList<SqipJson> StockQueryInfoPage::specMaps() const {
    QList<SqipJson> maps;
    for (const StockSpecData &s : m_info.specList)
        maps.append(SqipJson{{"id", s.id.value_or(0)}, {"name", s.name.toStdString()}, {"unit_rate", s.unitRate}});
    return maps;
}

void StockQueryInfoPage::closeWith(const QString &why) {
    if (m_closed)
        return;
    m_closed = true;
    Toast::show(why);
    Q_EMIT closedItself(why);
    Routes::inst().back();
}

QCoro::Task<void> StockQueryInfoPage::loadStockInfo() {
    const ScreenWork::Ticket self = work().alive();
    const auto answer = co_await self(StockModel::loadStockInfo(m_goodsId));
    if (!self || m_closed)
        co_return;
    m_info = answer.value_or(StockInfoData());
    m_firstKey.clear(); // a new record: its block is drawn again
    m_infoLoaded = true;
    if (!m_info.goodsId) {
        closeWith(tt(QStringLiteral("没有库存详情")));
        co_return;
    }
    StockWhseSelection sel;
    sel.whseId = m_whseId;
    sel.whseName = m_whseName;
    StockDetailRows::settleWarehouse(m_info, sel);
    m_whseId = sel.whseId;
    m_whseName = sel.whseName;
    // A warehouse the record lacks has no position; buildSkuList then closes the page.
    m_selectedIndex = sel.chipIndex && *sel.chipIndex >= 0 ? sel.chipIndex : std::nullopt;
    if (buildSkuList(m_whseId))
        redraw();
}

bool StockQueryInfoPage::buildSkuList(qint64 whseId) {
    bool found = true;
    m_shownRows = StockDetailRows::compactRows(m_info, whseId, &found);
    if (!found) {
        closeWith(tt(QStringLiteral("未找到此货品的库存")));
        return false;
    }
    if (whseId != 0) {
        for (const StockInfoDataWhseList &w : m_info.whseList)
            if (w.whseId.value_or(0) == whseId)
                m_averagePrice = w.price.value_or(0);
    } else {
        const auto avg = m_info.sumQty != 0 ? std::optional<double>(m_info.sumTotal / m_info.sumQty) : std::nullopt;
        m_averagePrice = avg.value_or(0);
    }
    return true;
}

void StockQueryInfoPage::redraw() {
    Q_EMIT paging().listChanged(builtRowCount());
    Q_EMIT paging().exceptChanged();
}

void StockQueryInfoPage::reloadLedger() { loadListData(true); }

QCoro::Task<std::optional<QList<StockHistoryData>>> StockQueryInfoPage::loadPageData(int page) {
    const QList<StockHistoryData> rows = co_await StockModel::loadStockHistory(m_goodsId, page, kSqipPageSize, m_whseId, m_search);
    co_return rows;
}

// ---- head card ----

QWidget *StockQueryInfoPage::buildListHead() {
    auto *card = new QFrame();
    card->setObjectName(QStringLiteral("stockPageHead"));
    auto *col = new QVBoxLayout(card);
    auto *top = new QHBoxLayout();
    const QString code = sqipText(m_info.goodsCode);
    const QString name = sqipText(m_info.goodsName);
    if (!sqipText(m_info.goodsPhoto).isEmpty()) {
        top->addWidget(reportbody::goodsPhoto(sqipText(m_info.goodsPhoto), 55, card, false));
    }
    QString texts = code + QLatin1Char('\n') + name;
    if (m_info.expState)
        texts += QLatin1Char('\n') + tt(QStringLiteral("保质期")) + QStringLiteral("：") +
                 QString::number(m_info.expDays.value_or(0)) + tt(QStringLiteral("天"));
    auto *goods = new QPushButton(texts + QStringLiteral("  ›"), card);
    goods->setObjectName(QStringLiteral("stockPageGoods"));
    goods->setFlat(true);
    const qint64 id = m_goodsId;
    connect(goods, &QPushButton::clicked, this, [id] {
        // The goods record page; a placeholder of the route table until it exists.
        Routes::inst().to(FormRouteList::buildForm(route::GoodsInfoPage, SqipJson{{"id", id}}));
    });
    top->addWidget(goods, 1);
    col->addLayout(top);
    auto *figures = new QHBoxLayout();
    const bool cost = ReportFigures::canViewCost();
    figures->addWidget(sqipFigure(tt(QStringLiteral("成本均价")),
                                  cost ? firmFormat().currency + roundToPrice(m_averagePrice) : sqipHidden(),
                                  QStringLiteral("stockPageCost")));
    const QString unit = sqipText(m_info.unitName);
    const QString qtyTitle = m_info.unitType.value_or(0) == 3 ? getMultiRateStr(specMaps(), m_info.sumQty)
                                                              : tt(QStringLiteral("库存总数"));
    auto *qty = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14, {}, true))},
                                  qtyTitle + QStringLiteral("\n┋") + roundToQty(m_info.sumQty) + QStringLiteral(" ┋") + unit,
                                  {.textAlign = Qt::AlignCenter}, card);
    qty->setObjectName(QStringLiteral("stockPageQty"));
    figures->addWidget(qty);
    figures->addWidget(sqipFigure(tt(QStringLiteral("库存总额")),
                                  cost ? firmFormat().currency + roundToTotal(m_info.sumTotal) : sqipHidden(),
                                  QStringLiteral("stockPageTotal")));
    col->addLayout(figures);
    return card;
}

// ---- before the ledger rows ----

QWidget *StockQueryInfoPage::buildListFirstWidget() {
    // The block of many cells is drawn again only when what it shows changed, not for every
    // ledger page.
    const QString key = QStringLiteral("%1|%2|%3|").arg(m_selectedIndex.value_or(-1)).arg(m_whseId)
                            .arg(int(ReportFigures::canViewCost())) + m_search;
    if (m_firstBlock && key == m_firstKey)
        return m_firstBlock;
    auto *box = new QWidget();
    m_firstBlock = box;
    m_firstKey = key;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    if (!m_info.whseList.isEmpty())
        col->addWidget(buildDistribution());
    col->addWidget(buildDetailGrid());
    if (m_info.upperLimit || m_info.lowerLimit)
        col->addWidget(buildWarning());
    col->addWidget(buildLedgerTitle());
    return box;
}

QWidget *StockQueryInfoPage::buildDistribution() {
    auto *block = new SqipTapBox([this] { tapDistribution(); });
    block->setObjectName(QStringLiteral("stockPageDistribution"));
    auto *col = new QVBoxLayout(block);
    auto *title = new QHBoxLayout();
    title->addWidget(plainLabel(tt(QStringLiteral("库存分布")), textStyle(14, {}, true)));
    const Decimal order = Decimal::fromDouble(m_info.sumOrderQty);
    const Decimal theory = order + Decimal::fromDouble(m_info.sumQty);
    auto *sums = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(12, {}, true))},
                                   QStringLiteral("（ ") + tt(QStringLiteral("订单库存")) + QStringLiteral("：┋ ") +
                                       roundToQty(order.toDouble()) + QStringLiteral("┋      ") + tt(QStringLiteral("理论库存")) +
                                       QStringLiteral("：┋") + roundToQty(theory.toDouble()) + QStringLiteral("┋ ）"),
                                   {}, block);
    sums->setObjectName(QStringLiteral("stockPageDistributionSums"));
    title->addWidget(sums);
    title->addStretch();
    col->addLayout(title);
    auto *cells = new QWidget(block);
    cells->setObjectName(QStringLiteral("stockPageCells"));
    const int rowsOfCells = StockDetailRows::distributionRowCount(m_info.whseList.size());
    cells->setFixedHeight(rowsOfCells * 100);
    cells->setProperty("cellRows", rowsOfCells);
    auto *grid = new QGridLayout(cells);
    grid->setSpacing(10);
    grid->setContentsMargins(0, 0, 0, 0);
    const int perRow = int((m_info.whseList.size() + rowsOfCells - 1) / rowsOfCells);
    const bool cost = ReportFigures::canViewCost();
    for (int i = 0; i < m_info.whseList.size(); ++i) {
        const StockInfoDataWhseList &w = m_info.whseList[i];
        auto *cell = new SqipTapBox([this, i] { tapWarehouse(i); }, cells);
        cell->setObjectName(QStringLiteral("stockPageCell%1").arg(i));
        const bool picked = m_selectedIndex && *m_selectedIndex == i;
        cell->setProperty("picked", picked);
        cell->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 6px; border: %3; }")
                                .arg(cell->objectName(), kSqipTints[i % kSqipTints.size()].name(),
                                     picked ? QStringLiteral("2px solid ") + kSqipPicked.name() : QStringLiteral("none")));
        auto *l = new QVBoxLayout(cell);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(plainLabel(sqipText(w.whseName), textStyle(11)));
        l->addWidget(plainLabel(roundToQty(w.qty.value_or(0)), textStyle(13, {}, true), QStringLiteral("cellQty")));
        l->addWidget(plainLabel(cost ? roundToTotal(w.total.value_or(0)) : sqipHidden(), textStyle(11),
                                QStringLiteral("cellTotal")));
        grid->addWidget(cell, i / perRow, i % perRow);
    }
    col->addWidget(cells);
    return block;
}

QWidget *StockQueryInfoPage::buildDetailGrid() {
    auto *box = new QWidget();
    box->setObjectName(QStringLiteral("stockPageDetail"));
    auto *col = new QVBoxLayout(box);
    col->setSpacing(0);
    col->addWidget(plainLabel(tt(QStringLiteral("库存明细")), textStyle(14, {}, true)));
    const StockDetailRows::StockCompactColumns cc = StockDetailRows::compactColumns(m_info);
    const auto *conf = Firm::config ? &*Firm::config : nullptr;
    QList<SqipCell> head;
    if (cc.spec)
        head.append({conf ? sqipText(conf->specTypeName) : tt(QStringLiteral("规格"))});
    if (cc.color)
        head.append({conf ? sqipText(conf->colorTypeName) : tt(QStringLiteral("颜色"))});
    if (cc.size)
        head.append({conf ? sqipText(conf->sizeTypeName) : tt(QStringLiteral("尺码"))});
    if (cc.batch)
        head.append({tt(QStringLiteral("批号"))});
    if (cc.expiry) {
        head.append({tt(QStringLiteral("生产日"))});
        head.append({tt(QStringLiteral("到期日"))});
    }
    if (cc.packages) {
        head.append({tt(QStringLiteral("多包装"))});
        head.append({tt(QStringLiteral("换算"))});
    }
    head.append(cc.serial ? SqipCell{tt(QStringLiteral("序列号")), 2} : SqipCell{tt(QStringLiteral("数量"))});
    if (cc.dual)
        head.append({tt(QStringLiteral("副单位"))});
    head.append({cc.serial ? tt(QStringLiteral("数量")) : tt(QStringLiteral("单价"))});
    head.append({cc.serial ? tt(QStringLiteral("单价")) : tt(QStringLiteral("金额"))});
    auto addRow = [col, box](QList<SqipCell> cells, bool isHead) {
        auto *row = new QWidget(box);
        row->setObjectName(isHead ? QStringLiteral("stockDetailHead") : QStringLiteral("stockDetailRow"));
        auto *l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        for (SqipCell &c : cells) {
            c.head = isHead;
            l->addWidget(sqipCellText(c), c.flex);
        }
        col->addWidget(row);
    };
    addRow(head, true);

    const bool cost = ReportFigures::canViewCost();
    const QDate today = TimeUtils::now().date();
    QList<qint64> specIds, colorIds;
    for (const StockInfoDataWhseListDetail &r : m_shownRows) {
        specIds.append(r.specId.value_or(0));
        colorIds.append(r.colorId.value_or(0));
    }
    const QList<StockDetailRows::StockRunMark> specRuns = StockDetailRows::runMarks(specIds);
    const QList<StockDetailRows::StockRunMark> colorRuns = StockDetailRows::runMarks(colorIds);
    const auto priceText = [cost](double v) { return cost ? roundToPrice(v, {.emptyZero = true}) : sqipHidden(); };
    const auto totalText = [cost](double v) { return cost ? roundToTotal(v, {.emptyZero = true}) : sqipHidden(); };
    for (int i = 0; i < m_shownRows.size(); ++i) {
        const StockInfoDataWhseListDetail &r = m_shownRows[i];
        if (!r.batchList.isEmpty()) {
            for (int b = 0; b < r.batchList.size(); ++b) {
                const StockInfoDataWhseListDetailBatchList &batch = r.batchList[b];
                const bool last = b == r.batchList.size() - 1;
                QList<SqipCell> cells;
                if (cc.spec)
                    cells.append({b == 0 ? sqipText(r.specName) : QString(), 1, false, last});
                if (cc.color)
                    cells.append({r.colorName});
                if (cc.size)
                    cells.append({sqipText(r.sizeName)});
                if (cc.batch)
                    cells.append({sqipText(batch.code)});
                if (cc.expiry) {
                    cells.append({timeStrToDate(sqipText(batch.prodDate))});
                    SqipCell exp{timeStrToDate(sqipText(batch.expDate))};
                    const auto left = StockDetailRows::compactDaysLeft(m_info, batch, today);
                    if (left) {
                        const auto tone = StockDetailRows::daysTone(*left, m_info.warnDays);
                        if (tone == StockDetailRows::StockDaysTone::amber)
                            exp.color = kSqipAmber;
                        else if (tone == StockDetailRows::StockDaysTone::purple)
                            exp.color = kSqipPurple;
                    }
                    cells.append(exp);
                }
                if (cc.packages) {
                    cells.append({sqipText(batch.specQtyStr)});
                    cells.append({sqipText(batch.specRateStr)});
                }
                cells.append({roundToQty(batch.qty.value_or(0))});
                if (cc.dual)
                    cells.append({QString()});
                cells.append({priceText(batch.price.value_or(0))});
                cells.append({totalText(batch.total.value_or(0))});
                addRow(cells, false);
            }
            continue;
        }
        QList<SqipCell> cells;
        if (cc.spec)
            cells.append({specRuns[i].text ? sqipText(r.specName) : QString(), 1, false, specRuns[i].bottom});
        if (cc.color)
            cells.append({colorRuns[i].text ? r.colorName : QString(), 1, false, colorRuns[i].bottom});
        if (cc.size)
            cells.append({sqipText(r.sizeName)});
        if (cc.batch)
            cells.append({QString()});
        if (cc.expiry) {
            cells.append({QString()});
            cells.append({QString()});
        }
        if (cc.packages) {
            cells.append({sqipText(r.specQtyStr)});
            cells.append({sqipText(r.specRateStr)});
        }
        if (cc.serial) {
            QStringList codes;
            for (const StockInfoDataWhseListDetailSnList &sn : r.snList)
                codes << sqipText(sn.snCode);
            cells.append({codes.join(QStringLiteral(", ")), 2});
        } else {
            cells.append({roundToQty(r.qty)});
        }
        if (cc.dual)
            cells.append({roundToQty(r.dualQty.value_or(0)) + sqipText(m_info.dualName)});
        if (cc.serial) {
            cells.append({QString::number(r.snList.size())});
            cells.append({priceText(r.price)});
        } else {
            SqipCell price{priceText(r.price)};
            price.click = true;
            price.onTap = [this, i] { adjustCost(i); };
            cells.append(price);
            cells.append({totalText(r.total)});
        }
        addRow(cells, false);
    }
    return box;
}

QWidget *StockQueryInfoPage::buildWarning() {
    auto *box = new QWidget();
    box->setObjectName(QStringLiteral("stockPageWarning"));
    auto *col = new QVBoxLayout(box);
    col->addWidget(plainLabel(tt(QStringLiteral("库存预警")), textStyle(14, {}, true)));
    // The stock figure: the current warehouse's, nothing flagged for one the goods lacks.
    std::optional<Decimal> figure;
    if (m_whseId != 0) {
        for (const StockInfoDataWhseList &w : m_info.whseList)
            if (w.whseId.value_or(0) == m_whseId)
                figure = Decimal::fromDouble(w.qty.value_or(0)) + Decimal::fromDouble(w.orderQty.value_or(0));
    } else {
        figure = Decimal::fromDouble(m_info.sumQty) + Decimal::fromDouble(m_info.sumOrderQty);
    }
    const QString unit = sqipText(m_info.unitName);
    const MarkerText marker(QStringLiteral("┋"), textStyle(13, kSqipWarn, true));
    QString up = tt(QStringLiteral("库存上限")) + QStringLiteral("：") +
                 (m_info.upperLimit ? QString::number(*m_info.upperLimit) : tt(QStringLiteral("无")));
    if (figure && m_info.upperLimit && *figure > Decimal(*m_info.upperLimit))
        up += QStringLiteral("　┋") + tt(QStringLiteral("积压")) + QStringLiteral("：") +
              sqipShortest(*figure - Decimal(*m_info.upperLimit)) + unit + QStringLiteral("┋");
    QString low = tt(QStringLiteral("库存下限")) + QStringLiteral("：") +
                  (m_info.lowerLimit ? QString::number(*m_info.lowerLimit) : tt(QStringLiteral("无")));
    if (figure && m_info.lowerLimit && *figure < Decimal(*m_info.lowerLimit))
        low += QStringLiteral("　┋") + tt(QStringLiteral("缺货")) + QStringLiteral("：") +
               sqipShortest(Decimal(*m_info.lowerLimit) - *figure) + unit + QStringLiteral("┋");
    auto *upLabel = new SuperRichText({marker}, up, {}, box);
    upLabel->setObjectName(QStringLiteral("stockPageUpper"));
    auto *lowLabel = new SuperRichText({marker}, low, {}, box);
    lowLabel->setObjectName(QStringLiteral("stockPageLower"));
    col->addWidget(upLabel);
    col->addWidget(lowLabel);
    return box;
}

QWidget *StockQueryInfoPage::buildLedgerTitle() {
    auto *row = new QWidget();
    auto *l = new QHBoxLayout(row);
    l->addWidget(plainLabel(tt(QStringLiteral("明细账本")), textStyle(14, {}, true)));
    l->addStretch();
    auto *search = new QPushButton(IconProvider::icon(kSqipSearchIcon, WidgetTheme::primary(), 16),
                                   m_search + QLatin1Char(' '), row);
    search->setObjectName(QStringLiteral("stockPageSearch"));
    search->setFlat(true);
    connect(search, &QPushButton::clicked, this, [this] { askSearch(); });
    l->addWidget(search);
    return row;
}

QWidget *StockQueryInfoPage::buildListLastWidget() {
    auto *blank = new QWidget();
    blank->setFixedHeight(40);
    return blank;
}

// ---- ledger rows ----

QWidget *StockQueryInfoPage::buildListItem(int, const StockHistoryData &row) {
    auto *item = new QWidget();
    item->setObjectName(QStringLiteral("stockLedgerRow"));
    auto *col = new QVBoxLayout(item);
    auto *line = new QHBoxLayout();
    auto *left = new QVBoxLayout();
    BillTypeIconParams bp;
    bp.typeId = row.billTypeId.value_or(BillType::Opening);
    bp.showName = true;
    left->addWidget(new BillTypeIcon(bp, item));
    if (row.billDate)
        left->addWidget(plainLabel(timeStrToDate(*row.billDate), textStyle(11, WidgetTheme::grey())));
    if (row.billCode)
        left->addWidget(plainLabel(*row.billCode, textStyle(11, WidgetTheme::grey())));
    line->addLayout(left, 1);
    const StockDetailRows::StockLedgerTexts t = StockDetailRows::ledgerTexts(row, ReportFigures::canViewCost());
    line->addWidget(plainLabel(t.qty, textStyle(14, sqipTone(t.qtyTone), true), QStringLiteral("ledgerQty")), 1);
    if (t.amount)
        line->addWidget(plainLabel(*t.amount, textStyle(14, sqipTone(t.amountTone), true), QStringLiteral("ledgerAmount")), 1);
    else
        line->addStretch(1);
    col->addLayout(line);
    if (!t.note.isEmpty())
        col->addWidget(plainLabel(t.note, textStyle(11, WidgetTheme::grey()), QStringLiteral("ledgerNote")));
    return item;
}

void StockQueryInfoPage::onPressedItem(const StockHistoryData &row) { openLedgerRow(row); }

SqipJson StockQueryInfoPage::ledgerBills() const {
    SqipJson list = SqipJson::array();
    for (const StockHistoryData &r : rows)
        if (r.billId)
            list.push_back({{"id", *r.billId}, {"typeId", billTypeNumber(r.billTypeId.value_or(BillType::Opening))}});
    return list;
}

QCoro::Task<void> StockQueryInfoPage::openLedgerRow(StockHistoryData row) {
    if (row.billTypeId.value_or(BillType::Opening) == BillType::Opening) {
        Toast::show(tt(QStringLiteral("期初库存是货品资料创建时生成的，无业务单据可查看")));
        co_return;
    }
    BillPageArgs a;
    a.typeId = *row.billTypeId;
    a.id = row.billId;
    a.nextBillList = BillFormRules::billListFromJson(ledgerBills());
    // A bill changed or deleted in its window moves the stock: the ledger is read again.
    const ScreenWork::Ticket self = work().alive();
    a.onChanged = [self, this](const EffectBillData &) {
        if (self)
            this->reloadLedger();
    };
    a.onRemoved = [self, this] {
        if (self)
            this->reloadLedger();
    };
    co_await BillInfoPage::open(std::move(a));
}

// ---- warehouse, cost, search ----

void StockQueryInfoPage::tapWarehouse(int index) {
    if (index < 0 || index >= m_info.whseList.size())
        return;
    if (m_selectedIndex && *m_selectedIndex == index) {
        m_selectedIndex.reset();
        m_whseName = tt(QStringLiteral("全部仓库"));
        m_whseId = 0;
    } else {
        const StockInfoDataWhseList &w = m_info.whseList[index];
        m_selectedIndex = index;
        m_whseName = sqipText(w.whseName);
        m_whseId = w.whseId.value_or(0);
    }
    if (!buildSkuList(m_whseId))
        return;
    reloadLedger();
    redraw();
}

void StockQueryInfoPage::tapDistribution() {
    if (!m_selectedIndex)
        return;
    m_selectedIndex.reset();
    m_whseName = tt(QStringLiteral("全部仓库"));
    m_whseId = 0;
    buildSkuList(0);
    reloadLedger();
    redraw();
}

QCoro::Task<void> StockQueryInfoPage::adjustCost(int shownRow) {
    if (shownRow < 0 || shownRow >= m_shownRows.size())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if (m_whseId == 0) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("请先点选库存分布中的一个仓库，再进行成本调整！"));
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    const StockInfoDataWhseListDetail &r = m_shownRows[shownRow];
    StockCostTarget target;
    target.colorId = r.colorId.value_or(0);
    target.colorName = r.colorName;
    target.goodsId = m_goodsId;
    target.goodsName = sqipText(m_info.goodsName);
    target.sizeId = r.sizeId.value_or(0);
    target.sizeName = sqipText(r.sizeName);
    target.costPrice = Decimal::fromDouble(r.price);
    target.specId = r.specId.value_or(0);
    target.specName = sqipText(r.specName);
    target.whseId = m_whseId;
    target.whseName = m_whseName;
    // One adjustment at a time: it rewrites the goods' historical costs.
    const auto busy = work().once(slot::adjustCost);
    if (!busy)
        co_return;
    const bool saved = (co_await self(StockModel::forceAdjustCostPrice(target))).yes();
    if (!saved)
        co_return;
    if (co_await self(loadStockInfo()))
        reloadLedger();
}

QCoro::Task<void> StockQueryInfoPage::askSearch() {
    const ScreenWork::Ticket self = work().alive();
    InputRequest req;
    req.title = tt(QStringLiteral("请输入单据编号，备注，往来单位名称等查找"));
    req.initial = m_search;
    const std::optional<QString> answer = co_await self(DialogHooks::showInput(req));
    if (!self)
        co_return;
    // A cancelled dialog clears the search.
    m_search = answer.value_or(QString());
    reloadLedger();
    redraw();
}

#include "moc_stock_query_info_page.cpp"
