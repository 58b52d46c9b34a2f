#include "pages/home/block/home_block_charts.h"
#include "pages/home/block/home_block_parts.h"

#include "model/home/dashboard_blocks.h"
#include "util/firm_format.h"
#include "widgets/widget_theme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QEasingCurve>
#include <QGraphicsLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace homeblock {

namespace {
// A chart view without frame, legend or background of its own; changes animate 150 ms.
QChartView *blockChartView(int height, QWidget *parent, const QString &name) {
    auto *view = new QChartView(new QChart(), parent);
    view->setObjectName(name);
    view->setFixedHeight(height);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setStyleSheet(QStringLiteral("background:transparent;"));
    QChart *chart = view->chart();
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);
    return view;
}
} // namespace

// A ring with a hole of radius 35 and sections 15 thick; a 0 group is a slice of 1.
QWidget *stockRatioRing(QWidget *block, const dashboard::StockRatioModel &m) {
    QChartView *view = blockChartView(160, block, QStringLiteral("ratioChart"));
    view->setAttribute(Qt::WA_TransparentForMouseEvents); // the block takes the clicks
    auto *series = new QPieSeries();
    series->setPieSize(100.0 / 160.0);
    series->setHoleSize(70.0 / 160.0);
    if (m.grandTotal != 0) {
        for (int i = 0; i < m.groups.size(); ++i) {
            auto *slice = series->append(QString(), m.groups[i].value == 0 ? 1 : m.groups[i].value);
            slice->setColor(QColor::fromRgba(dashboard::StockRatioModel::paletteColor(i)));
            // The gap between sections is drawn in the card's colour.
            slice->setBorderColor(WidgetTheme::card());
            slice->setBorderWidth(2);
            slice->setLabelVisible(false);
        }
    }
    view->chart()->addSeries(series);
    return view;
}

// Dormant, trading and the rest stacked per period; the scale tops at the newest total.
QWidget *customerTrendBars(QWidget *block, const dashboard::CustTrendModel &m) {
    QChartView *view = blockChartView(200, block, QStringLiteral("custTrendChart"));
    QChart *chart = view->chart();
    QList<QBarSet *> sets;
    for (int i = 0; i < 3; ++i) {
        auto *set = new QBarSet(QString());
        sets << set;
    }
    QStringList labels;
    for (const CustomerTrendData &row : m.rows) {
        const QList<dashboard::TrendSegment> seg = dashboard::trendSegments(row);
        for (int i = 0; i < 3; ++i) {
            sets[i]->append(std::max(0.0, seg[i].to - seg[i].from));
            const QColor c = seg[i].color ? QColor::fromRgba(seg[i].color) : WidgetTheme::primary();
            sets[i]->setColor(c);
            sets[i]->setBorderColor(c);
        }
        labels << dashboard::trendLabel(m.dateType, row.date);
    }
    auto *series = new QStackedBarSeries();
    for (QBarSet *s : sets)
        series->append(s);
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis();
    x->append(labels);
    x->setGridLineVisible(false);
    x->setLinePen(QPen(QColor::fromRgba(0xFF353535), 1));
    auto *y = new QValueAxis();
    y->setRange(0, m.allCount > 0 ? m.allCount : 1);
    y->setGridLineVisible(false);
    y->setLinePen(QPen(QColor::fromRgba(0xFFBBBBBB), 1));
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    auto *tip = new QLabel(view);
    tip->setObjectName(QStringLiteral("trendTip"));
    tip->setStyleSheet(QStringLiteral("background:rgba(0,0,0,170);color:white;padding:4px;border-radius:4px;"));
    tip->hide();
    const QList<CustomerTrendData> rows = m.rows;
    QObject::connect(series, &QStackedBarSeries::hovered, tip, [tip, view, rows](bool on, int index, QBarSet *) {
        if (!on || index < 0 || index >= rows.size()) {
            tip->hide();
            return;
        }
        tip->setText(dashboard::trendTip(rows[index]));
        tip->adjustSize();
        const QPoint at = view->mapFromGlobal(QCursor::pos());
        tip->move(std::clamp(at.x() + 8, 0, std::max(0, view->width() - tip->width())), 4);
        tip->show();
        tip->raise();
    });
    return view;
}

// One orange 18-px bar per group at its position, the value tip above it, the month or
// quarter below; a tap on a bar tells its index.
QWidget *performanceBars(QWidget *block, const dashboard::MyPerformanceModel &model, std::function<void(int)> tapped) {
    QChartView *view = blockChartView(100, block, QStringLiteral("performanceChart"));
    QChart *chart = view->chart();
    auto *set = new QBarSet(QString());
    set->setColor(kBlockOrange);
    set->setBorderColor(kBlockOrange);
    set->setLabelColor(WidgetTheme::grey());
    QFont tip = block->font();
    tip.setPixelSize(10);
    set->setLabelFont(tip);
    QStringList labels;
    for (const dashboard::BarGroup &g : std::as_const(model.bars)) {
        set->append(g.value);
        labels << model.barLabel(g.x);
    }
    auto *series = new QBarSeries();
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsPrecision(firmFormat().decimalTotal.value_or(2) + 6);
    series->setBarWidth(std::min(0.9, 18.0 * std::max<qsizetype>(1, model.bars.size()) / std::max(1, block->width() - 20)));
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis();
    x->append(labels);
    x->setGridLineVisible(false);
    x->setLinePen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    x->setLabelsFont(tip);
    x->setLabelsColor(WidgetTheme::grey());
    auto *y = new QValueAxis();
    y->setRange(std::min(0.0, model.minValue), model.maxValue > 0 ? model.maxValue * 1.25 : 1);
    y->setVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    QObject::connect(series, &QBarSeries::released, block,
                     [tapped = std::move(tapped)](int index, QBarSet *) { tapped(index); });
    return view;
}

// Sales in the primary colour and receipts in orange, curved 2-px lines; labels on the
// left and one below every x; a dark bottom and a light left border, grid both ways.
QWidget *saleTrendLines(QWidget *block, const dashboard::SaleTrendModel &model) {
    QChartView *view = blockChartView(200, block, QStringLiteral("trendChart"));
    view->setAttribute(Qt::WA_TransparentForMouseEvents); // a tap opens the report
    QChart *chart = view->chart();
    auto *x = new QCategoryAxis();
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QFont small = block->font();
    small.setPixelSize(12);
    x->setLabelsFont(small);
    for (int i = 0; i < model.points.size(); ++i)
        x->append(model.label(i), double(i));
    x->setRange(0, double(std::max<qsizetype>(1, model.points.size() - 1)));
    x->setLabelsVisible(!model.points.isEmpty());
    x->setLinePen(QPen(Qt::darkGray, 1));
    auto *y = new QValueAxis();
    y->setRange(model.bottom.value_or(-1), model.top.value_or(1));
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setLinePen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    y->setLabelsFont(small);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    const auto line = [&](const QList<QPointF> &points, const QColor &colour, const QString &name) {
        if (points.isEmpty())
            return;
        auto *series = new QSplineSeries();
        series->setName(name);
        series->append(points);
        series->setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    };
    line(model.saleSeries, RGB::primary, QStringLiteral("sale"));
    line(model.cashSeries, kBlockOrange, QStringLiteral("cash"));
    return view;
}

} // namespace homeblock
