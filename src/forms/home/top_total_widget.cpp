#include "forms/home/top_total_widget.h"

#include "nav/form_routes_list.h"
#include "model/home/home_model.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct Line {
    QString label;
    std::optional<double> value;
};

struct Card {
    std::optional<QRgb> color; // none: the text colour
    QList<Line> lines;
    const RouteName *route;
    RouteArgs args;
    QRgb tint;
};

} // namespace

TopTotalWidget::TopTotalWidget(QWidget *parent) : HomeFigures(parent) {
    setObjectName(QStringLiteral("TopTotalWidget"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 10);
    col->setSpacing(6);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(tt(QStringLiteral("经营统计")), this);
    title->setObjectName(QStringLiteral("totalsTitle"));
    title->setFont(textStyle(14, {}, true).font());
    head->addWidget(title);
    ExIconButtonParams r;
    r.icon = 0xE74C;
    r.iconSize = 20;
    r.onPressed = [this] { load(); };
    m_refresh = new ExIconButton(r, this);
    m_refresh->setObjectName(QStringLiteral("refreshTotals"));
    head->addWidget(m_refresh);
    head->addStretch(1);
    col->addLayout(head);
    m_row = new QGridLayout;
    m_row->setSpacing(10);
    col->addLayout(m_row);
    rebuild();
    load();
}

QCoro::Task<void> TopTotalWidget::load() { return loadInto(m_data, HomeModel::desktopTotal()); }

void TopTotalWidget::rebuild() {
    // The keyboard stays on its card when the figures come.
    qsizetype focused = -1;
    if (QWidget *f = QApplication::focusWidget())
        for (qsizetype i = 0; i < m_cards.size(); ++i)
            if (m_cards[i] == f || m_cards[i]->isAncestorOf(f))
                focused = i;
    for (ExIconButton *c : m_cards)
        c->deleteLater();
    m_cards.clear();
    m_lines.clear();
    m_lineLayouts.clear();
    // A failed load shows "0" everywhere.
    const DesktopTotalData d = m_data.value_or(DesktopTotalData());
    RouteArgs pur = RouteArgs::object(), sale = RouteArgs::object();
    pur["typeId"] = 1;
    sale["typeId"] = 4;
    const std::optional<double> warn = d.warnCount ? std::optional<double>(double(*d.warnCount)) : std::nullopt;
    const QList<Card> cards = {
        {0xFF2C9CFE,
         {{tt(QStringLiteral("今日进货")), d.todayPurTotal}, {tt(QStringLiteral("昨日进货")), d.yesterdayPurTotal},
          {tt(QStringLiteral("七日进货")), d.sevenPurTotal}},
         &route::BillTotalForm, pur, 0xFFEAF5FF},
        {0xFFEEA300,
         {{tt(QStringLiteral("库存总额")), d.stockTotal}, {tt(QStringLiteral("库存数量")), d.stockQty},
          {tt(QStringLiteral("库存预警")), warn}},
         &route::StockQueryForm, RouteArgs(), 0xFFFFF6E0},
        {0xFFFB728B,
         {{tt(QStringLiteral("今日销售")), d.todaySaleTotal}, {tt(QStringLiteral("昨日销售")), d.yesterdaySaleTotal},
          {tt(QStringLiteral("七日销售")), d.sevenSaleTotal}},
         &route::BillTotalForm, sale, 0xFFFFEEF1},
        {std::nullopt,
         {{tt(QStringLiteral("今日结余")), d.balanceTotal}, {tt(QStringLiteral("今日收入")), d.receiptTotal},
          {tt(QStringLiteral("今日支出")), d.payTotal}},
         &route::FinanceCashForm, RouteArgs(), 0xFFF3F4F6},
    };
    const bool dark = WidgetTheme::isDark();
    for (const Card &c : cards) {
        const QColor color = c.color ? QColor::fromRgba(*c.color) : WidgetTheme::text();
        auto *box = new QWidget;
        auto *lines = new QVBoxLayout(box);
        lines->setContentsMargins(12, 8, 12, 8);
        lines->setSpacing(4);
        QList<QPair<SuperRichText *, TotalText *>> shown;
        QList<QBoxLayout *> rows;
        for (int i = 0; i < c.lines.size(); ++i) {
            const bool first = i == 0;
            const double size = first ? 16 : 12;
            auto *row = new QHBoxLayout;
            // One line, cut with an ellipsis when the card is narrow.
            SuperRichTextParams lp;
            lp.style = textStyle(size, {}, first);
            lp.softWrap = false;
            lp.overflow = TextOverflow::ellipsis;
            lp.maxLines = 1;
            auto *label = new SuperRichText({}, c.lines[i].label, lp, box);
            label->setObjectName(QStringLiteral("totalLabel"));
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            label->setMinimumWidth(0);
            TotalTextParams tp;
            tp.amount = c.lines[i].value;
            tp.amountStyle = textStyle(size, color, first);
            tp.showCurrency = first;
            tp.smallCurrency = true;
            tp.alignment = Qt::AlignRight;
            auto *value = new TotalText(tp, box);
            value->setObjectName(QStringLiteral("totalValue"));
            // The figure keeps its whole width; the label gives way, with an ellipsis.
            value->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
            row->addWidget(label, 1);
            row->addWidget(value);
            lines->addLayout(row);
            shown << qMakePair(label, value);
            rows << row;
        }
        ExIconButtonParams p;
        p.child = box;
        p.fillColor = dark ? QColor(128, 128, 128, 40) : QColor::fromRgba(c.tint);
        p.borderRadius = BorderRadius::circular(8);
        p.padding = EdgeInsets();
        p.alignment = Qt::Alignment(); // the lines fill the card, not just their own hint
        p.skipTraversal = false;       // Tab reaches the cards and Enter opens their report
        const RouteName *route = c.route;
        const RouteArgs args = c.args;
        p.onPressed = [route, args] {
            FormRoutes::newTab(FormRouteList::buildForm(*route, args), *route, std::nullopt, args);
        };
        auto *card = new ExIconButton(p, this);
        card->setObjectName(QStringLiteral("totalCard"));
        m_cards << card;
        m_lines << shown;
        m_lineLayouts << rows;
        card->installEventFilter(this);
    }
    placeCards();
    if (focused >= 0 && focused < m_cards.size()) {
        m_cards[focused]->show();
        m_cards[focused]->setFocus(Qt::OtherFocusReason);
    }
}

void TopTotalWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeCards();
}

void TopTotalWidget::placeCards() {
    int widest = 0;
    for (const auto &lines : std::as_const(m_lines))
        for (const auto &line : lines)
            widest = std::max(widest, line.second->sizeHint().width());
    const int spacing = m_row->horizontalSpacing();
    const int room = contentsRect().width();
    const int columns = (room - 3 * spacing) / 4 >= widest + 24 ? 4 : 2;
    const bool placed = !m_cards.isEmpty() && m_row->indexOf(m_cards.first()) >= 0;
    if (placed && columns == m_columns)
        return;
    m_columns = columns;
    for (ExIconButton *card : std::as_const(m_cards))
        m_row->removeWidget(card);
    for (int i = 0; i < m_cards.size(); ++i)
        m_row->addWidget(m_cards[i], i / columns, i % columns);
    for (int c = 0; c < 4; ++c)
        m_row->setColumnStretch(c, c < columns ? 1 : 0);
}

bool TopTotalWidget::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize)
        if (const int i = int(m_cards.indexOf(static_cast<ExIconButton *>(watched))); i >= 0)
            fitCard(i);
    return QWidget::eventFilter(watched, event);
}

void TopTotalWidget::fitCard(int index) {
    const int inner = m_cards[index]->width() - 24; // the lines' side margins
    const auto &lines = m_lines[index];
    for (int i = 0; i < lines.size(); ++i) {
        SuperRichText *label = lines[i].first;
        const int labelWidth = label->fontMetrics().horizontalAdvance(label->plainText()) + 4;
        const bool sideBySide = labelWidth + lines[i].second->sizeHint().width() <= inner;
        QBoxLayout *row = m_lineLayouts[index][i];
        const auto direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (row->direction() != direction)
            row->setDirection(direction);
    }
}

#include "moc_top_total_widget.cpp"
