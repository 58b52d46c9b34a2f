#include "pages/home/module_page_views.h"

#include "nav/form_routes.h"
#include "model/home/dashboard_blocks.h"
#include "model/report/finance_model.h"
#include "model/config/firm.h"
#include "pages/report/finance/finance_cash_page.h"
#include "util/env.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/common_widget/box_decoration.h"
#include "widgets/tovana/module_flow.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QPainter>
#include <QVBoxLayout>

namespace {
namespace mf = moduleflow;

// The band behind the card: the theme's inverse primary colour, else the on-primary one.
QColor pageViewBandColor() {
    const ThemeData &t = WidgetTheme::theme();
    return t.scheme.inversePrimary.isValid() ? t.scheme.inversePrimary : t.scheme.onPrimary;
}

class PageViewBackdrop : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 220), pageViewBandColor());
    }
};

class PageViewCard : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxDecoration d;
        d.color = WidgetTheme::card();
        d.borderRadius = BorderRadius::circular(10);
        d.boxShadow = {BoxShadow{QColor(0, 0, 0, 0x1A), QPointF(0, 2), 6, 0}};
        paintDecoration(p, QRectF(rect()).adjusted(3, 1, -3, -5), d);
    }
};

QList<QWidget *> pageViewTiles(std::initializer_list<qint64> ids) {
    QList<QWidget *> tiles;
    for (qint64 id : ids)
        tiles << mf::columnIcon(id);
    return tiles;
}

// An arrow between two columns, `top` below the card's top (its inner padding is 10).
QWidget *pageViewArrow(const QString &name, double top) {
    return mf::offset(new mf::FlowArrow(QStringLiteral("view/") + name, 30), 0, top - 10);
}

// A compact home page: the scroll area over the backdrop and the card standing on it (135 from
// the top with 10 each side; its shadow takes a few pixels).
QWidget *placePageViewCard(QScrollArea *area, const QString &name, const QString &cardName) {
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *back = new PageViewBackdrop;
    auto *col = new QVBoxLayout(back);
    col->setContentsMargins(7, 134, 7, 10);
    col->setSpacing(0);
    auto *card = new PageViewCard;
    card->setObjectName(cardName);
    col->addWidget(card);
    col->addStretch(1);
    area->setWidget(back);
    return card;
}
} // namespace

ModulePageView::ModulePageView(const QString &name, const QList<QWidget *> &parts, const QList<int> &stretch,
                               int bottomPadding, QWidget *parent)
    : QScrollArea(parent) {
    m_card = placePageViewCard(this, name, QStringLiteral("moduleCard"));
    auto *row = new QHBoxLayout(m_card);
    row->setContentsMargins(13, 11, 18, bottomPadding + 5);
    row->setSpacing(0);
    for (int i = 0; i < parts.size(); ++i)
        row->addWidget(parts[i], stretch.value(i, 1), i % 2 ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignTop);
}

QList<qint64> ModulePageView::tileIds() const { return mf::tileIds(m_card); }

GoodsPageView::GoodsPageView(QWidget *parent)
    : ModulePageView(QStringLiteral("GoodsPageView"),
                     {mf::column(QList<QWidget *>{mf::gap(0, 5)} + pageViewTiles({102, 103, 105, 106, 107})),
                      pageViewArrow(QStringLiteral("5-1"), 60),
                      mf::column({mf::gap(0, 10), mf::columnIcon(109), new mf::FlowArrow(QStringLiteral("view/1-6"), 15),
                                  mf::columnIcon(101), new mf::FlowArrow(QStringLiteral("view/1-4"), 15), mf::columnIcon(111)},
                                 true),
                      pageViewArrow(QStringLiteral("1-2"), 107),
                      mf::column({mf::gap(0, 65), mf::columnIcon(108), mf::gap(0, 20), mf::columnIcon(110), mf::gap(0, 20),
                                  mf::columnIcon(104)})},
                     {1, 1, 1, 1, 1}, 30, parent) {}

PurchasePageView::PurchasePageView(QWidget *parent)
    : ModulePageView(QStringLiteral("PurchasePageView"),
                     {mf::column({mf::gap(0, 82), mf::columnIcon(201),
                                  new mf::FlowArrow(QStringLiteral("view/1-up"), 30, 1.0, 20), mf::columnIcon(206)}),
                      pageViewArrow(QStringLiteral("1-3"), 45), mf::column(pageViewTiles({202, 204, 211, 203})),
                      pageViewArrow(QStringLiteral("3-3"), 45), mf::column(pageViewTiles({205, 207, 212, 208, 210}))},
                     {10, 7, 10, 7, 10}, 30, parent) {}

StockPageView::StockPageView(QWidget *parent)
    : ModulePageView(QStringLiteral("StockPageView"),
                     {mf::column({mf::gap(0, 145), mf::columnIcon(401)}), pageViewArrow(QStringLiteral("1-5"), 40),
                      mf::column(pageViewTiles({403, 406, 404, 405, 407, 412})), pageViewArrow(QStringLiteral("5-5"), 44),
                      mf::column(pageViewTiles({402, 408, 411, 409, 410, 418}))},
                     {1, 1, 1, 1, 1}, 30, parent) {}

SalePageView::SalePageView(QWidget *parent)
    : ModulePageView(QStringLiteral("SalePageView"),
                     {mf::column(pageViewTiles({302, 301, 312})), pageViewArrow(QStringLiteral("1-3"), 40),
                      mf::column(pageViewTiles({303, 304, 318, 305})), pageViewArrow(QStringLiteral("3-6"), 40),
                      mf::column(pageViewTiles({306, 307, 313, 314, 309, 319, 316, 308, 311, 310}))},
                     {10, 7, 10, 7, 10}, 20, parent) {}

FinancePageView::FinancePageView(QWidget *parent) : QScrollArea(parent) {
    m_card = placePageViewCard(this, QStringLiteral("FinancePageView"), QStringLiteral("financeCard"));
    m_card->setMinimumHeight(90);
    new QHBoxLayout(m_card);
    const ModuleData &module = Firm::findModule(QStringLiteral("FinanceCashPage"));
    m_power = module.id.has_value() && module.power.value_or(false);
    rebuild();
    loadData();
}

QCoro::Task<void> FinancePageView::loadData() {
    const ScreenWork::Ticket self = work().alive();
    auto totals = co_await self(FinanceModel::getCashTotal(TimeUtils::dayStart(), TimeUtils::dayEnd()));
    if (!self)
        co_return;
    m_totals = std::move(totals);
    rebuild();
}

void FinancePageView::rebuild() {
    auto *row = static_cast<QHBoxLayout *>(m_card->layout());
    while (QLayoutItem *it = row->takeAt(0)) {
        if (it->widget())
            it->widget()->deleteLater();
        delete it;
    }
    if (!m_power)
        return;
    row->setContentsMargins(13, 20, 13, 20);
    row->setSpacing(10);
    const dashboard::FinanceOverviewAmounts a = dashboard::financeOverviewAmounts(m_totals);
    QColor primary = WidgetTheme::primary();
    if (ENV::isDarkMode)
        primary.setAlphaF(0.5);
    const struct {
        QString label;
        QString amount;
        QColor colour;
        const char *name;
    } buttons[3] = {
        {tt(QStringLiteral("今日收入")), a.receipt, QColor::fromRgba(ENV::isDarkMode ? 0x88F7A447 : 0xFFF7A447), "receiptButton"},
        {tt(QStringLiteral("今日支出")), a.pay, QColor::fromRgba(ENV::isDarkMode ? 0x883FC5A6 : 0xFF3FC5A6), "payButton"},
        {tt(QStringLiteral("今日结余")), a.total, primary, "totalButton"},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(m_card);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFixedHeight(50);
        button->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:6px;}")
                                  .arg(b.colour.name(QColor::HexArgb)));
        auto *l = new QVBoxLayout(button);
        l->setContentsMargins(2, 2, 2, 2);
        l->setSpacing(0);
        QLabel *amount = plainLabel(b.amount, textStyle(13, QColor(Qt::white), true), QStringLiteral("amount"));
        QLabel *label = plainLabel(b.label, textStyle(11, QColor(Qt::white)), QStringLiteral("label"));
        for (QLabel *t : {amount, label}) {
            t->setAlignment(Qt::AlignCenter);
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->addWidget(t);
        }
        connect(button, &QPushButton::clicked, this, [] { Routes::inst().to(new FinanceCashPage()); });
        row->addWidget(button, 1);
    }
}

#include "moc_module_page_views.cpp"
