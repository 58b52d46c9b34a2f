#include "pages/report/report_body_parts.h"

#include "widgets/state_page/list_page_state.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace reportbody {

QVBoxLayout *scrollColumn(QScrollArea *&scroll, const QString &name, QWidget *parent) {
    scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    return column;
}

QVBoxLayout *closeColumn(QScrollArea *scroll, QVBoxLayout *column) {
    auto *slot = new QVBoxLayout;
    column->addLayout(slot);
    column->addStretch(1);
    scroll->setWidget(column->parentWidget());
    return slot;
}

void wirePaging(QScrollArea *scroll, const std::function<bool()> &wants, const std::function<void()> &more,
                std::function<void()> refresh) {
    auto *gestures = new ScrollGestures(scroll);
    if (refresh)
        gestures->onPullDown = std::move(refresh);
    gestures->onScrollEndAttempt = [wants, more] {
        if (wants())
            more();
    };
    QScrollBar *bar = scroll->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, scroll, [bar, wants, more](int v) {
        if (v >= bar->maximum() && wants())
            more();
    });
}

DateScopePageSelectorParams periodParams(PageController *pages, const std::optional<QDateTime> &start,
                                         const std::optional<QDateTime> &end, TimePeriodList *periods, int count,
                                         std::function<void(const TimePeriodList &, int, TimeScopeType)> onChanged) {
    DateScopePageSelectorParams sp;
    sp.pageController = pages;
    sp.start = start;
    sp.end = end;
    sp.periods = periods;
    sp.count = count;
    sp.alignment = Qt::AlignRight;
    sp.onChanged = std::move(onChanged);
    return sp;
}

SuperRichText *countText(const QString &name, QWidget *parent) {
    auto *count = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, QColor(0xFF, 0x45, 0x00), true)),
                                     MarkerText(QStringLiteral("‡"), textStyle(13, QColor(0x3B, 0xD2, 0x6B), true))},
                                    QString(), SuperRichTextParams{.style = textStyle(13)}, parent);
    count->setObjectName(name);
    return count;
}

void countHead(QVBoxLayout *column, const QString &title, SuperRichText *count) {
    auto *head = new QHBoxLayout;
    head->addWidget(plainLabel(title, textStyle(13, {}, true)));
    head->addStretch(1);
    head->addWidget(count);
    column->addLayout(head);
}

} // namespace reportbody
