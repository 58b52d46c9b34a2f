#include "pages/report/owner/performance_widgets.h"

#include "ui/util/widget_position.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/chart/ring_chart.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
const QColor kPerfSheetGrey = QColor::fromRgba(0xFFA5A5A5);
const QColor kPerfIconGrey = QColor::fromRgba(0xFFDDDDDD);
} // namespace

ExIconButton *perfSortButton(const QString &title, std::function<void()> onPressed, QWidget *parent) {
    ExIconButtonParams p;
    p.icon = kPerfSortIcon;
    p.text = title;
    p.textStyle = textStyle(13, WidgetTheme::primary(), true);
    p.iconColor = WidgetTheme::primary();
    p.style = ButtonInfoStyle::RIT;
    p.width = 120;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p, parent);
    b->setObjectName(QStringLiteral("perfSortButton"));
    return b;
}

void perfSetSortTitle(ExIconButton *button, const QString &title) {
    if (auto *caption = button ? qobject_cast<QLabel *>(button->caption()) : nullptr)
        caption->setText(title);
}

QWidget *perfSortLine(const perfreport::SortOption &option, bool chosen, bool blank, QWidget *parent) {
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("perfSortLine"));
    line->setFixedHeight(70);
    auto *row = new QHBoxLayout(line);
    SuperRichTextParams tp;
    tp.style = textStyle(11, kPerfSheetGrey);
    const TextStyle marked = chosen ? textStyle(13, WidgetTheme::primary()) : textStyle(13, WidgetTheme::text());
    auto *text = new SuperRichText({MarkerText(QStringLiteral("┋"), marked)},
                                   QStringLiteral("┋") + tt(QStringLiteral("销售")) + (blank ? QStringLiteral(" ") : QString()) + option.title +
                                       QStringLiteral("┋\n") + option.tips,
                                   tp, line);
    text->setObjectName(QStringLiteral("perfSortText"));
    row->addWidget(text, 1);
    if (chosen) {
        auto *flip = plainLabel(tt(QStringLiteral("点击反序")), textStyle(12, WidgetTheme::primary()),
                                QStringLiteral("perfSortFlip"));
        flip->setParent(line);
        row->addWidget(flip);
    }
    ExIconButtonParams ip;
    ip.icon = kPerfSortIcon;
    ip.iconColor = chosen ? WidgetTheme::primary() : kPerfIconGrey;
    ip.enabled = false;
    row->addWidget(new ExIconButton(ip, line));
    return line;
}

QCoro::Task<std::optional<int>> perfPickSort(QWidget *anchor, perfreport::SortChoice choice, bool blank) {
    const QList<perfreport::SortOption> options = perfreport::sortOptions();
    ListSheetOptions o;
    o.itemCount = int(options.size());
    o.backColor = WidgetTheme::scaffold();
    o.offsetHeight = anchor ? getOffsetHeight(anchor, 16) : 0;
    o.builder = [options, choice, blank](QWidget *context, int index) {
        return perfSortLine(options.value(index), index == choice.index, blank, context);
    };
    co_return co_await showListSheet(SheetPosition::top, std::move(o), anchor);
}

RingChart *perfRing(double hole, QWidget *parent) {
    RingChartParams rp;
    rp.thickness = 10;
    rp.holeRadius = hole;
    rp.gap = 3;
    auto *ring = new RingChart(rp, parent);
    ring->setObjectName(QStringLiteral("perfRing"));
    return ring;
}

SuperRichText *perfFigure(const QString &name, QWidget *parent) {
    SuperRichTextParams p;
    p.style = textStyle(13);
    p.style->height = 1.5;
    auto *t = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(18, WidgetTheme::primary(), true))},
                                QString(), p, parent);
    t->setObjectName(name);
    return t;
}
