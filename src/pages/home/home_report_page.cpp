#include "pages/home/home_report_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "model/home/home_model.h"
#include "pages/base/record_rows.h"
#include "pages/report/finance/finance_cash_page.h"
#include "pages/report/statement/expire_statement_page.h"
#include "pages/report/stock/batch_exp_query_page.h"
#include "pages/report/stock/stock_query_page.h"
#include "pages/report/stock/stock_warn_list_page.h"
#include "util/env.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/box_decoration.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/editor/barcode_listener.h"
#include "widgets/image/load_image.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
struct ReportModuleRow {
    qint64 id;
    const char *description;
};
struct ReportSection {
    const char *title;
    QList<ReportModuleRow> rows;
};

const QList<ReportSection> &reportSections() {
    static const QList<ReportSection> sections = {
        {"进货",
         {{207, "最近进了那些货"},
          {208, "多种角度分析进货状况"},
          {210, "从货品分类角度层叠汇总进货数据"},
          {212, "统计进货订单的订货到货数据"},
          {205, "我欠供应商多少钱"}}},
        {"销售",
         {{307, "近期销售了什么？那些货品卖得好"},
          {314, "货品等卖给了那些客户，利润如何？"},
          {313, "客户主要买了什么，老客户喜欢买什么？"},
          {316, "从货品分类角度层叠汇总销售数据"},
          {319, "统计销售订单的订货发货数据"},
          {310, "图形分析销售及回款趋势"},
          {315, "哪些货品退得多"},
          {306, "客户欠我多少钱，那些客户欠得多？"}}},
        {"库存",
         {{402, "快速查询货品当前库存"},
          {411, "货品在一段时间的进货，销售，调拨等变化"},
          {418, "查看库存在不同分类下的分布汇总"},
          {413, "多角度统计各门店的配送申请及调拨结果"},
          {408, "库存是否滞销积压、是否有缺货"},
          {409, "批次查询及保质期预警"},
          {410, "跟踪序列号出入库历史"}}},
        {"资金",
         {{507, "每天各门店现金、微信、支付宝收支状况"},
          {508, "经营利润如何？那些成本开支比较大？"},
          {509, "现金、银行等账户余额多少？应收应付余额？"}}},
        {"其它",
         {{311, "老客户活跃度如何？有没流失可能？"}, {308, "老客户最近售价多少？是否修改？"}, {309, "员工季度销售业绩？擅长销售什么？"}}},
    };
    return sections;
}

QString reportTt(const char *text) { return tt(QString::fromUtf8(text)); }

// The band and the gradient behind the cards.
class ReportBackdrop : public QWidget {
public:
    explicit ReportBackdrop(QColor back) : m_back(back) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 120), m_back);
        QLinearGradient g(0, 120, 0, 600);
        g.setColorAt(0, m_back);
        g.setColorAt(1, WidgetTheme::scaffold());
        p.fillRect(QRect(0, 120, width(), 480), g);
    }

private:
    QColor m_back;
};

// A card in the card colour at 85 % with corners of 10.
class ReportCard : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor c = WidgetTheme::card();
        c.setAlphaF(0.85);
        BoxDecoration d;
        d.color = c;
        d.borderRadius = BorderRadius::circular(10);
        paintDecoration(p, QRectF(rect()), d);
    }
};

// A card that opens a page on a tap.
QWidget *reportTappable(QWidget *content, const QString &name, std::function<void()> open) {
    auto *card = new ReportCard;
    auto *lay = new QVBoxLayout(card);
    lay->setContentsMargins(0, 0, 0, 0);
    ExIconButtonParams b;
    b.child = content;
    b.padding = EdgeInsets::all(10);
    b.margin = EdgeInsets();
    b.onPressed = std::move(open);
    auto *button = new ExIconButton(b);
    button->setObjectName(name);
    lay->addWidget(button);
    return card;
}

void reportOpen(QWidget *page) { Routes::inst().to(page); }
void reportOpenNamed(const RouteName &name, const RouteArgs &args = RouteArgs()) {
    Routes::inst().to(FormRouteList::buildForm(name, args));
}
} // namespace

HomeReportPage::HomeReportPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HomeReportPage"));
    m_backColor = QColor::fromRgba(ENV::isDarkMode ? 0xFF272727 : 0xFFF4725C);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("reportHead"));
    head->setAutoFillBackground(true);
    QPalette hp = head->palette();
    hp.setColor(QPalette::Window, m_backColor);
    head->setPalette(hp);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(5, 5, 10, 5);
    ExIconButtonParams drawer;
    drawer.icon = 0xE7A1;
    drawer.iconSize = 20;
    drawer.iconColor = Qt::white;
    drawer.onPressed = [] {
        StateNotify::inst().publish(QStringLiteral("showHomeDrawer"));
        StateNotify::inst().publish(QStringLiteral("refreshHomeDrawer"));
    };
    auto *drawerButton = new ExIconButton(drawer);
    drawerButton->setObjectName(QStringLiteral("drawerButton"));
    headRow->addWidget(drawerButton);
    headRow->addWidget(plainLabel(tt(QStringLiteral("数据统计")), textStyle(15.5, Qt::white, true), QStringLiteral("reportTitle")),
                       1);
    root->addWidget(head);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new ReportBackdrop(m_backColor);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 10);
    m_contentLayout->setSpacing(0);
    scroll->setWidget(m_content);
    root->addWidget(scroll, 1);

    ENV::setStatusBarColor(true);
    rebuild();
    // The figures are asked once, side by side.
    _loadFigures();
}

QCoro::Task<void> HomeReportPage::_loadFigures() {
    const ScreenWork::Ticket self = work().latest(slot::figures);
    QCoro::Task<void> total = _loadDesktopTotal();
    QCoro::Task<void> warn = _loadDesktopWarn();
    co_await total;
    if (!co_await self(std::move(warn)))
        co_return;
    Q_EMIT this->loaded();
}

QCoro::Task<void> HomeReportPage::_loadDesktopTotal() {
    if (!Firm::data.admin)
        co_return;
    const ScreenWork::Ticket self = work().latest(slot::total);
    const auto d = co_await self(HomeModel::desktopTotal());
    if (!self)
        co_return;
    this->m_total = d;
    this->rebuild();
}

QCoro::Task<void> HomeReportPage::_loadDesktopWarn() {
    const ScreenWork::Ticket self = work().latest(slot::warn);
    const auto d = co_await self(HomeModel::desktopWarn());
    if (!self)
        co_return;
    this->m_warn = d;
    this->rebuild();
}

QWidget *HomeReportPage::homeLabel(const QString &text, std::optional<double> amount) {
    auto *row = new QWidget;
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(plainLabel(text, textStyle(11), QStringLiteral("homeLabelText")));
    lay->addStretch(1);
    lay->addWidget(plainLabel(roundToTotal(amount ? NumValue(*amount) : NumValue(0)), textStyle(11), QStringLiteral("homeLabelAmount")));
    return row;
}

QWidget *HomeReportPage::amountColumns() {
    const DesktopTotalData d = m_total.value_or(DesktopTotalData());
    auto card = [](const QString &title, const QString &picture, double pictureSize, std::optional<double> amount,
                   QWidget *under, const QString &name, std::function<void()> open) {
        auto *content = new QWidget;
        auto *col = RecordRows::column(content, {}, 5);
        auto *top = new QHBoxLayout;
        top->addWidget(plainLabel(title, textStyle(13, QColor(), true)), 1);
        top->addWidget(new LoadAssetImage(picture, pictureSize, pictureSize));
        col->addLayout(top);
        TotalTextParams t;
        t.amount = amount.value_or(0);
        t.amountStyle = textStyle(20, QColor(), true);
        t.alignment = Qt::AlignLeft;
        auto *total = new TotalText(t);
        total->setObjectName(QStringLiteral("amount"));
        col->addWidget(total);
        if (under)
            col->addWidget(under);
        return reportTappable(content, name, std::move(open));
    };
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(card(tt(QStringLiteral("今日进货")), QStringLiteral("home/gys"), 20, d.todayPurTotal,
                         homeLabel(tt(QStringLiteral("昨日进货")), d.yesterdayPurTotal), QStringLiteral("amountCard0"),
                         [] { reportOpenNamed(route::GoodsPurListPage); }));
    left->addWidget(card(tt(QStringLiteral("今日收支")), QStringLiteral("home/fyd"), 22, d.balanceTotal.value_or(0), nullptr,
                         QStringLiteral("amountCard1"), [] { reportOpen(new FinanceCashPage); }));
    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(card(tt(QStringLiteral("库存总额")), QStringLiteral("home/kccx"), 20, d.stockTotal, nullptr,
                          QStringLiteral("amountCard2"), [] { reportOpen(new StockQueryPage); }));
    right->addWidget(card(tt(QStringLiteral("今日销售")), QStringLiteral("home/xsd"), 22, d.todaySaleTotal,
                          homeLabel(tt(QStringLiteral("昨日销售")), d.yesterdaySaleTotal), QStringLiteral("amountCard3"),
                          [] { reportOpenNamed(route::GoodsSaleListPage); }));
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    return box;
}

QWidget *HomeReportPage::warnCard(const QString &title, const QString &subtitle, const QString &picture, const QString &first,
                                  const QString &second, const std::function<void()> &open) {
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new LoadAssetImage(picture, 20, 20));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(title, textStyle(13, QColor(), true), QStringLiteral("warnTitle")));
    texts->addWidget(plainLabel(subtitle, textStyle(11, WidgetTheme::grey()), QStringLiteral("warnSubtitle")));
    row->addLayout(texts, 1);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    for (const QString &line : {first, second}) {
        QLabel *l = plainLabel(line, textStyle(11), QStringLiteral("warnLine"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lines->addWidget(l);
    }
    row->addLayout(lines);
    return reportTappable(content, QStringLiteral("warnCard"), open);
}

void HomeReportPage::rebuild() {
    while (QLayoutItem *item = m_contentLayout->takeAt(0)) {
        delete item->widget(); // at once: the lists below read what is shown
        delete item;
    }
    if (Firm::data.admin)
        m_contentLayout->addWidget(amountColumns());
    m_contentLayout->addSpacing(3);

    const DesktopWarnData w = m_warn.value_or(DesktopWarnData());
    auto qty = [](qint64 n) { return roundToQty(NumValue(n)); };
    const QString kuan = reportTt("款");
    auto *warns = new QWidget;
    auto *warnCol = RecordRows::column(warns, {10, 6, 10, 0}, 6);
    warnCol->addWidget(warnCard(reportTt("库存预警"), reportTt("超过货品设定的库存上下限"), QStringLiteral("home/stock_warn"),
                                reportTt("积压") + QStringLiteral(" ") + qty(w.upperCount) + kuan,
                                reportTt("缺货") + QStringLiteral(" ") + qty(w.lowerCount) + kuan,
                                [] { reportOpen(new StockWarnListPage); }));
    warnCol->addWidget(warnCard(reportTt("保质期临期"), reportTt("查询接近或超过货品保质期预警等"), QStringLiteral("home/batch_total"),
                                reportTt("临期") + QStringLiteral(" ") + qty(w.adventCount) + kuan,
                                reportTt("过期") + QStringLiteral(" ") + qty(w.expireCount) + kuan,
                                [] { reportOpen(new BatchExpQueryPage(1)); }));
    warnCol->addWidget(warnCard(reportTt("超期应收款"), reportTt("超过客户结算期限未结清的销售单"), QStringLiteral("home/khdz"),
                                QString::number(w.arrearsTpCount) + QStringLiteral(" ") + reportTt("个客户"),
                                qty(w.arrearsCount) + QStringLiteral(" ") + reportTt("单"),
                                [] { reportOpen(new ExpireStatementPage); }));
    m_contentLayout->addWidget(warns);

    const QList<ReportSection> &sections = reportSections();
    for (int s = 0; s < sections.size(); ++s) {
        const int around = s < 3 ? 10 : 5;
        QLabel *title = plainLabel(reportTt(sections[s].title), textStyle(15.6, QColor(), true), QStringLiteral("sectionTitle"));
        title->setContentsMargins(15, around, 0, around);
        m_contentLayout->addWidget(title);
        auto *card = new ReportCard;
        card->setObjectName(QStringLiteral("section%1").arg(s));
        auto *col = new QVBoxLayout(card);
        col->setContentsMargins(10, 10, 10, 10);
        col->setSpacing(0);
        for (const ReportModuleRow &r : sections[s].rows) {
            if (!ModuleServices::module || !ModuleServices::module(r.id))
                continue;
            auto *row = new ModuleHorzIcon(r.id, reportTt(r.description));
            row->setObjectName(QStringLiteral("module%1").arg(r.id));
            row->setProperty("moduleId", r.id);
            col->addWidget(row);
        }
        auto *wrap = new QWidget;
        auto *wl = RecordRows::column(wrap, {10, 0, 10, 10}, -1);
        wl->addWidget(card);
        m_contentLayout->addWidget(wrap);
    }
    m_contentLayout->addStretch(1);
}

QList<QWidget *> HomeReportPage::amountCards() const {
    QList<QWidget *> out;
    for (int i = 0; i < 4; ++i)
        if (auto *c = m_content->findChild<ExIconButton *>(QStringLiteral("amountCard%1").arg(i)))
            out << c;
    return out;
}

QList<QWidget *> HomeReportPage::warnCards() const {
    QList<QWidget *> out;
    for (ExIconButton *b : m_content->findChildren<ExIconButton *>(QStringLiteral("warnCard")))
        out << b;
    return out;
}

QList<qint64> HomeReportPage::moduleIds() const {
    QList<qint64> ids;
    for (ModuleHorzIcon *m : m_content->findChildren<ModuleHorzIcon *>())
        ids << m->property("moduleId").toLongLong();
    return ids;
}

#include "moc_home_report_page.cpp"
