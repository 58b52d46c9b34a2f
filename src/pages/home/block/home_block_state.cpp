#include "pages/home/block/home_block_state.h"
#include "pages/home/block/home_block_parts.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/home/dashboard_blocks.h"
#include "model/config/firm.h"
#include "model/report/report_model.h"
#include "util/env.h"
#include "util/language.h"
#include "platform/services.h"
#include "util/firm_format.h"
#include "util/toast.h"
#include "util/pub_function.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_theme.h"
#include "widgets/chart/chart_kit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

using namespace dashboard;

HomeBlockState::HomeBlockState(QWidget *parent) : QWidget(parent) {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("blockTitle"));
    QFont f = m_title->font();
    f.setPixelSize(14);
    f.setBold(true);
    m_title->setFont(f);
    m_title->hide();
    outer->addWidget(m_title);
    m_body = new QVBoxLayout;
    outer->addLayout(m_body);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, WidgetTheme::card());
    setPalette(p);
}

void HomeBlockState::mousePressEvent(QMouseEvent *e) { e->accept(); }

void HomeBlockState::setTitle(const QString &title) {
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

namespace {
// Deletes the widgets of a layout and of every layout within it.
void clearBlockLayout(QLayout *layout) {
    while (QLayoutItem *it = layout->takeAt(0)) {
        if (QWidget *w = it->widget())
            w->deleteLater();
        if (QLayout *l = it->layout())
            clearBlockLayout(l);
        delete it;
    }
}
} // namespace

void HomeBlockState::clearBody() { clearBlockLayout(m_body); }

namespace homeblock {

// Opens a tap target: a desktop tab through the module check, or a page.
void open(const dashboard::TapTarget &t) {
    QWidget *form = FormRouteList::buildNamed(t.route, t.arguments);
    if (t.tab) {
        FormRoutes::newTab(form, route::named(t.route), t.title, t.tabArguments);
        return;
    }
    Routes::inst().to(form);
}

QLabel *blockLabel(const QString &text, QWidget *parent, const QString &name) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QPushButton *tabButton(const QString &text, bool on, QWidget *parent, std::function<void()> onClick) {
    auto *b = new QPushButton(text, parent);
    b->setCheckable(true);
    b->setChecked(on);
    b->setFlat(true);
    QObject::connect(b, &QPushButton::clicked, b, [onClick](bool) { onClick(); });
    return b;
}

QWidget *chartOrReason(QWidget *block, const std::function<QWidget *(ChartKit &)> &draw) {
    ChartKit *kit = ChartModule::kit();
    return kit ? draw(*kit) : ChartModule::missingChart(block);
}

// A 30 x 30 ring: light grey track, orange value, the share text in its centre (9 px).
class ShareRing : public QWidget {
public:
    ShareRing(double share, QString text, QWidget *parent) : QWidget(parent), m_share(share), m_text(std::move(text)) {
        setObjectName(QStringLiteral("shareRing"));
        setFixedSize(30, 30);
    }
    double share() const { return m_share; }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 3));
        p.drawEllipse(r);
        p.setPen(QPen(kBlockOrange, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(r, 90 * 16, -int(std::clamp(m_share, 0.0, 1.0) * 360 * 16));
        QFont f = font();
        f.setPixelSize(9);
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    double m_share;
    QString m_text;
};

// ---- 101 ----------------------------------------------------------------------------------

NumberAnimation::NumberAnimation(double start, double end, const TextStyle &style, std::function<void()> arrived,
                                 QWidget *parent)
    : QLabel(parent), m_count(start, end), m_arrived(std::move(arrived)) {
    setFont(style.font());
    if (style.color.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, style.color);
        setPalette(p);
    }
    setText(roundToCurrency(start));
    // The controller runs 0..1 over 500 ms; the count eases out over it.
    m_controller.setDuration(500);
    m_controller.setStartValue(0.0);
    m_controller.setEndValue(1.0);
    connect(&m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { frame(v.toDouble()); });
    m_controller.start();
}

void NumberAnimation::setEnd(double end) {
    if (!m_count.setEnd(end))
        return;
    m_controller.stop();
    m_controller.start();
}

void NumberAnimation::frame(double t) {
    const bool arrived = m_count.step(t);
    setText(roundToCurrency(m_count.value()));
    if (arrived && m_arrived)
        m_arrived();
}

class BlockSale : public ModelBlock<SaleBlockModel> {
public:
    explicit BlockSale(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockSale")) {
        const double from = Firm::foreSaleData.total.value_or(0);
        setTitle(tt(QStringLiteral("今日销售")));
        // Once a count has arrived, its figures are where the next sales block starts from.
        m_amount = new NumberAnimation(from, m_model->saleData.total.value_or(0), textStyle(26),
                                       [model = m_model] { model->countArrived(); }, this);
        m_amount->setObjectName(QStringLiteral("saleAmount"));
        m_amount->setWordWrap(true);
        m_bills = blockLabel(QString(), this, QStringLiteral("saleCount"));
        m_receipts = blockLabel(QString(), this, QStringLiteral("saleReceipts"));
        auto *refresh = new QPushButton(tt(QStringLiteral("刷新")), this);
        refresh->setObjectName(QStringLiteral("saleRefresh"));
        connect(refresh, &QPushButton::clicked, this, [this] { loadData(); });
        body()->addWidget(m_amount);
        body()->addWidget(m_bills);
        body()->addWidget(m_receipts);
        body()->addWidget(refresh, 0, Qt::AlignRight);
        redraw();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (m_receipts->geometry().contains(e->pos()))
            open(m_model->receiptsTarget());
        else
            open(SaleBlockModel::cardTarget());
    }

private:
    void redraw() override {
        const BlockSaleData &d = m_model->saleData;
        m_bills->setText(tt(QStringLiteral("共")) + QLatin1Char(' ') + QString::number(d.count.value_or(0)) +
                         QLatin1Char(' ') + tt(QStringLiteral("笔")));
        m_receipts->setText(ttArgs(QStringLiteral("销售回款共 %s 笔，合计 %s"),
                                   {toIntStr(d.backCount.value_or(0)), roundToCurrency(d.backTotal.value_or(0))}));
        m_amount->setEnd(d.total.value_or(0));
    }
    NumberAnimation *m_amount = nullptr;
    QLabel *m_bills = nullptr;
    QLabel *m_receipts = nullptr;
};

// ---- 203 ----------------------------------------------------------------------------------

class BlockOwnerSale : public ModelBlock<OwnerSaleModel> {
public:
    explicit BlockOwnerSale(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockOwnerSale")) {
        setTitle(tt(QStringLiteral("业绩统计")));
        redraw();
    }

private:
    void redraw() override {
        clearBody();
        auto *tabs = new QHBoxLayout;
        const QStringList names = OwnerSaleModel::tabs();
        for (int i = 0; i < names.size(); ++i)
            tabs->addWidget(tabButton(names[i], i == m_model->tab, this, [this, i] {
                m_model->setTab(i);
                loadData();
            }));
        body()->addLayout(tabs);
        body()->addWidget(blockLabel(tt(QStringLiteral("销售金额")) + QLatin1Char('\n') + roundToCurrency(m_model->total), this,
                                QStringLiteral("ownerTotal")));
        for (const PerformanceData &r : m_model->rows) {
            // Name, amount and share ring, widths 2 : 2 : 1; the whole row is one button.
            auto *row = new QPushButton(this);
            row->setObjectName(QStringLiteral("ownerRow"));
            row->setFlat(true);
            row->setMinimumHeight(40);
            auto *rl = new QHBoxLayout(row);
            rl->setContentsMargins(4, 2, 4, 2);
            auto *name = blockLabel(r.name.value_or(QString()), row, QStringLiteral("ownerName"));
            auto *amount = blockLabel(roundToTotal(r.saleTotal.value_or(0)), row, QStringLiteral("ownerAmount"));
            QFont af = amount->font();
            af.setPixelSize(14);
            af.setBold(true);
            amount->setFont(af);
            for (QLabel *l : {name, amount})
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto *ring = new ShareRing(m_model->share(r), m_model->shareText(r), row);
            ring->setAttribute(Qt::WA_TransparentForMouseEvents);
            rl->addWidget(name, 2);
            rl->addWidget(amount, 2);
            rl->addWidget(ring, 1, Qt::AlignCenter);
            connect(row, &QPushButton::clicked, this, [this, r] { open(m_model->rowTarget(r)); });
            body()->addWidget(row);
        }
        auto *more = new QPushButton(tt(QStringLiteral("更多")), this);
        connect(more, &QPushButton::clicked, this, [] { open(OwnerSaleModel::moreTarget(ENV::isDesktop)); });
        body()->addWidget(more);
    }
};

// ---- 212 ----------------------------------------------------------------------------------

class BlockMyPerformance : public ModelBlock<MyPerformanceModel> {
public:
    explicit BlockMyPerformance(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockMyPerformance")) {
        setTitle(tt(QStringLiteral("我的业绩")));
        redraw();
    }

private:
    void redraw() override {
        clearBody();
        auto *tabs = new QHBoxLayout;
        const QStringList names{tt(QStringLiteral("月")), tt(QStringLiteral("季"))};
        for (int i = 0; i < 2; ++i)
            tabs->addWidget(tabButton(names[i], i == m_model->quarter, this, [this, i] {
                m_model->setMode(i);
                loadData();
            }));
        body()->addLayout(tabs);
        if (m_model->getList == 1 && !m_model->bars.isEmpty()) {
            body()->addWidget(chartOrReason(this, [this](ChartKit &k) {
                return k.performanceBars(this, *m_model, [this](int index) {
                    if (m_model->tapBar(index))
                        periodDetail();
                });
            }));
        } else {
            auto *chart = new QPushButton(tt(QStringLiteral("趋势分析")), this);
            chart->setObjectName(QStringLiteral("trendButton"));
            connect(chart, &QPushButton::clicked, this, [this] {
                m_model->getList = 1;
                loadData();
            });
            body()->addWidget(chart);
        }
        const QString tab = m_model->quarter ? tt(QStringLiteral("季")) : tt(QStringLiteral("月"));
        auto *sum = new QPushButton(roundToCurrency(m_model->sumTotal()) + QLatin1Char('\n') +
                                        ttArgs(QStringLiteral("本 %s 销售"), {tab}),
                                    this);
        sum->setObjectName(QStringLiteral("mySum"));
        sum->setFlat(true);
        connect(sum, &QPushButton::clicked, this, [this] { periodDetail(); });
        body()->addWidget(sum);
    }
    QCoro::Task<void> periodDetail() {
        const ScreenWork::Ticket self = work().alive();
        auto model = m_model;
        const auto record = co_await self(model->periodRecord());
        if (!record)
            co_return;
        Json args{{"id", record->id ? Json(*record->id) : Json()}, {"name", record->name.value_or(QString()).toStdString()},
                  {"startTime", ReportModel::queryDateTime(model->begin).toStdString()},
                  {"endTime", ReportModel::queryDateTime(model->end).toStdString()}};
        Routes::inst().to(FormRouteList::buildForm(route::PerformanceInfoPage, args));
    }
};

// ---- 202 ----------------------------------------------------------------------------------

class BlockSaleTrend : public ModelBlock<SaleTrendModel> {
public:
    explicit BlockSaleTrend(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockSaleTrend")) {
        setTitle(tt(QStringLiteral("销售回款趋势")));
        redraw();
    }
    void loadData() override { load(m_model->dateType); }

protected:
    void mouseReleaseEvent(QMouseEvent *) override { open(SaleTrendModel::chartTarget(ENV::isDesktop)); }

private:
    void load(const QString &type) {
        loadWith([type](SaleTrendModel &m) { return m.loadSaleData(type); });
    }
    void redraw() override {
        clearBody();
        auto *tabs = new QHBoxLayout;
        tabs->addWidget(tabButton(tt(QStringLiteral("日")), m_model->dateType == QLatin1String("day"), this,
                                  [this] { load(QStringLiteral("day")); }));
        tabs->addWidget(tabButton(tt(QStringLiteral("月")), m_model->dateType != QLatin1String("day"), this,
                                  [this] { load(QStringLiteral("month")); }));
        body()->addLayout(tabs);
        auto *sums = new QHBoxLayout;
        sums->addWidget(blockLabel(tt(QStringLiteral("累计销售")) + QLatin1Char('\n') + roundToCurrency(m_model->saleSum), this,
                              QStringLiteral("trendSale")));
        sums->addWidget(blockLabel(tt(QStringLiteral("累计回款")) + QLatin1Char('\n') + roundToCurrency(m_model->cashSum), this,
                              QStringLiteral("trendCash")));
        body()->addLayout(sums);
        body()->addWidget(chartOrReason(this, [this](ChartKit &k) { return k.saleTrendLines(this, *m_model); }));
    }
};

// ---- 201 ----------------------------------------------------------------------------------

class BlockGoodsRank : public ModelBlock<GoodsRankModel> {
public:
    explicit BlockGoodsRank(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockGoodsRank")) {
        setTitle(tt(QStringLiteral("近30天销售排行")));
        redraw();
    }
    void loadData() override { load(m_model->rankType); }

private:
    void load(const QString &type) {
        loadWith([type](GoodsRankModel &m) { return m.loadRankList(type); });
    }
    void redraw() override {
        clearBody();
        auto *tabs = new QHBoxLayout;
        tabs->addWidget(tabButton(tt(QStringLiteral("金额")), m_model->rankType == QLatin1String("total"), this,
                                  [this] { load(QStringLiteral("total")); }));
        tabs->addWidget(tabButton(tt(QStringLiteral("数量")), m_model->rankType == QLatin1String("qty"), this,
                                  [this] { load(QStringLiteral("qty")); }));
        body()->addLayout(tabs);
        for (const GoodsRankData &r : m_model->rows) {
            auto *row = new QPushButton(r.code.value_or(QString()) + QLatin1Char(' ') + r.name.value_or(QString()) +
                                            QStringLiteral("  ") + tt(QStringLiteral("数量")) + QLatin1Char(' ') +
                                            roundToTotal(r.qty.value_or(0)) + QStringLiteral("  ") +
                                            tt(QStringLiteral("金额")) + QLatin1Char(' ') + roundToTotal(r.total.value_or(0)),
                                        this);
            row->setObjectName(QStringLiteral("rankRow"));
            row->setFlat(true);
            connect(row, &QPushButton::clicked, this, [r] { open(GoodsRankModel::rowTarget(r, ENV::isDesktop)); });
            body()->addWidget(row);
        }
        auto *more = new QPushButton(tt(QStringLiteral("更多")), this);
        connect(more, &QPushButton::clicked, this, [] { open(GoodsRankModel::moreTarget(ENV::isDesktop)); });
        body()->addWidget(more);
    }
};

// ---- 500 ----------------------------------------------------------------------------------

class BlockAd : public ModelBlock<AdBlockModel> {
public:
    explicit BlockAd(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockAd")) {}

private:
    void redraw() override {
        clearBody();
        for (const SysAdData &ad : std::as_const(m_model->rows)) {
            // The title in bold, then a card with the text in grey and the picture.
            auto *row = new QPushButton(this);
            row->setObjectName(QStringLiteral("advert"));
            row->setFlat(true);
            auto *col = new QVBoxLayout(row);
            col->setContentsMargins(4, 4, 4, 4);
            if (!ad.title.value_or(QString()).isEmpty()) {
                QLabel *title = plainLabel(*ad.title, textStyle(14, QColor(), true), QStringLiteral("advertTitle"));
                title->setAttribute(Qt::WA_TransparentForMouseEvents);
                col->addWidget(title);
            }
            if (!ad.content.value_or(QString()).isEmpty()) {
                QLabel *content = plainLabel(*ad.content, textStyle(12, WidgetTheme::grey()), QStringLiteral("advertContent"));
                content->setWordWrap(true);
                content->setAttribute(Qt::WA_TransparentForMouseEvents);
                col->addWidget(content);
            }
            if (!ad.imgUrl.value_or(QString()).isEmpty()) {
                LoadImageParams ip;
                ip.path = ad.imgUrl;
                ip.cosStyle = CosStyle::crop1000Webp;
                ip.fit = BoxFit::fitWidth;
                ip.height = 150;
                auto *img = new LoadImage(ip, row);
                img->setObjectName(QStringLiteral("advertImage"));
                img->setAttribute(Qt::WA_TransparentForMouseEvents);
                col->addWidget(img);
            }
            row->setMinimumHeight(col->sizeHint().height());
            const std::optional<QString> link = ad.openUrl;
            connect(row, &QPushButton::clicked, this, [link] { openAdvert(link); });
            body()->addWidget(row);
        }
    }
    // Only a secure web address goes to the browser; anything else says it cannot open.
    static void openAdvert(const std::optional<QString> &link) {
        const AdvertAddress a = advertAddress(link);
        if (a.kind == AdvertAddress::Nothing)
            return;
        if (a.kind == AdvertAddress::Open) {
            auto *launcher = platform<UrlLauncherService>();
            const QUrl url(a.url);
            if (launcher && launcher->available() && launcher->canLaunch(url) && launcher->launch(url))
                return;
        }
        Toast::show(tt(QStringLiteral("不能用外部浏览器打开")) + a.url);
    }
};

// The blocks whose screens come later: their title on a card, nothing loaded.
class TitledBlock : public HomeBlockState {
public:
    TitledBlock(const QString &kind, const QString &title, QWidget *parent) : HomeBlockState(parent) {
        setObjectName(kind);
        setTitle(title);
    }
    void loadData() override { ++m_loads; }
};

} // namespace homeblock

QList<BlockItem> buildBlockList(const QList<BlockData> &blocks, QWidget *parent) {
    using namespace homeblock;
    QList<BlockItem> items;
    for (const BlockSlot &s : factorySlots(blocks, ENV::isDesktop)) {
        HomeBlockState *b = nullptr;
        if (s.kind == QLatin1String("BlockSale"))
            b = new BlockSale(parent);
        else if (s.kind == QLatin1String("BlockOwnerSale"))
            b = new BlockOwnerSale(parent);
        else if (s.kind == QLatin1String("BlockMyPerformance"))
            b = new BlockMyPerformance(parent);
        else if (s.kind == QLatin1String("BlockSaleTrend"))
            b = new BlockSaleTrend(parent);
        else if (s.kind == QLatin1String("BlockGoodsRank"))
            b = new BlockGoodsRank(parent);
        else if (s.kind == QLatin1String("BlockAd"))
            b = new BlockAd(parent);
        else
            b = buildMoreBlock(s.kind, parent);
        if (!b && !s.kind.isEmpty())
            b = new TitledBlock(s.kind, s.block.title.value_or(QString()), parent);
        if (b) {
            if (s.kind == QLatin1String("BlockMyPerformance"))
                b->setContentsMargins(10, 10, 10, 10);
            items.append(BlockItem{b, b});
            continue;
        }
        auto *empty = new QWidget(parent);
        empty->setFixedSize(0, 0);
        items.append(BlockItem{empty, nullptr});
    }
    return items;
}

void refreshBlockItems(const QList<BlockItem> &items) {
    for (const BlockItem &i : items)
        if (i.blockKey)
            i.blockKey->loadData();
}

#include "moc_home_block_state.cpp"
