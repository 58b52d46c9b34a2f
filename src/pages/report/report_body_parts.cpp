#include "pages/report/report_body_parts.h"

#include "model/bill/bill_page_controller.h"
#include "model/report/goods_report_rules.h"
#include "pages/bill/page/bill_info_page.h"
#include "widgets/button/ex_icon_button.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/image/load_image.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QEvent>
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

QVBoxLayout *rowsBlock(QVBoxLayout *column, QWidget *&block) {
    block = new QWidget(column->parentWidget());
    auto *lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    column->addWidget(block);
    return lines;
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

QVBoxLayout *titledColumn(QWidget *page, const QString &title) {
    auto *root = new QVBoxLayout(page);
    root->setContentsMargins(0, 0, 0, 0);
    PageAppBarParams ap;
    ap.title = plainLabel(title, textStyle(16, {}, true));
    root->addWidget(new PageAppBar(ap, page));
    return root;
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

QWidget *moduleTitle(QWidget *text, qint64 module, QWidget *parent) {
    auto *title = new QWidget(parent);
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(text);
    row->addWidget(new ModuleVideoIcon(module, std::nullopt, 20, std::nullopt, title));
    return title;
}

SuperRichText *twoLines(const QString &text, const TextStyle &style, QWidget *parent) {
    SuperRichTextParams p;
    p.style = style;
    p.maxLines = 2;
    p.overflow = TextOverflow::ellipsis;
    return new SuperRichText({}, text, p, parent);
}

SuperRichText *searchMarked(QString text, const QString &search, const QColor &color) {
    if (!search.isEmpty())
        text.replace(search, QStringLiteral("┋") + search + QStringLiteral("┋"), Qt::CaseInsensitive);
    SuperRichTextParams p;
    p.style = textStyle(13);
    p.maxLines = 2;
    p.overflow = TextOverflow::ellipsis;
    return new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, color, true))}, text, p);
}

GoodsImageWidget *goodsPhoto(const QString &photo, int size, QWidget *parent, bool rounded) {
    GoodsImageParams ip;
    ip.photo = photo;
    ip.size = size;
    if (rounded)
        ip.radius = BorderRadius::circular(8);
    ip.styleSuffix = QString::fromLatin1(goodsreport::kImageSuffix);
    return new GoodsImageWidget(ip, parent);
}

QList<QWidget *> iconButtons(const QList<IconAction> &actions) {
    QList<QWidget *> out;
    for (const IconAction &a : actions) {
        ExIconButtonParams p;
        p.icon = a.icon;
        p.onPressed = a.action;
        auto *b = new ExIconButton(p);
        if (!a.name.isEmpty())
            b->setObjectName(a.name);
        out << b;
    }
    return out;
}

LoadImage *smallPicture(const QString &path, const QString &name, QWidget *parent) {
    LoadImageParams ip;
    ip.path = path;
    ip.width = 45;
    ip.height = 45;
    ip.radius = 9;
    auto *picture = new LoadImage(ip, parent);
    picture->setObjectName(name);
    picture->setFixedSize(45, 45);
    return picture;
}

QWidget *partnerCard(const PartnerCard &c, const QString &prefix) {
    auto *card = new QWidget;
    auto *lay = new QHBoxLayout(card);
    auto *left = new QVBoxLayout;
    auto *name = plainLabel(c.name, textStyle(14, {}, true), prefix + QStringLiteral("Name"));
    name->setMinimumWidth(1);
    left->addWidget(name);
    const QList<MarkerText> marker{MarkerText(QStringLiteral("┋"), textStyle(12, WidgetTheme::primary(), true))};
    auto *trade = new SuperRichText(
        marker, tt(QStringLiteral("累计交易")) + QStringLiteral("：┋") + c.trade + QStringLiteral("┋"), {.style = textStyle(12)});
    trade->setObjectName(prefix + QStringLiteral("Trade"));
    left->addWidget(trade);
    // A time that does not read as one shows no line.
    if (!c.accountTime.isEmpty())
        if (const auto at = strToTime(c.accountTime); at && at->isValid()) {
            auto *recent = new SuperRichText(marker,
                                             tt(QStringLiteral("最近交易")) + QStringLiteral("：┋") +
                                                 TimeUtils::pastFormat(*at) + QStringLiteral("┋"),
                                             {.style = textStyle(12)});
            recent->setObjectName(prefix + QStringLiteral("Recent"));
            left->addWidget(recent);
        }
    lay->addLayout(left, 1);
    TotalTextParams debt;
    debt.label = tt(QStringLiteral("欠款")) + QStringLiteral("：");
    debt.labelStyle = textStyle(12);
    debt.amount = c.debt;
    debt.showCurrency = c.debtCurrency;
    debt.amountStyle = textStyle(15, c.debtColor, true);
    auto *total = new TotalText(debt);
    total->setObjectName(prefix + QStringLiteral("Debt"));
    lay->addWidget(total);
    lay->addWidget(new ExIcon(0xE70C, WidgetTheme::grey(), 16));
    return card;
}

void openBill(BillType typeId, std::optional<qint64> id, QList<BillListItem> bills) {
    BillPageArgs args;
    args.typeId = typeId;
    args.id = id;
    args.nextBillList = std::move(bills);
    BillInfoPage::open(std::move(args));
}

namespace {
class FirstShow : public QObject {
public:
    FirstShow(QWidget *page, std::function<void()> start) : QObject(page), m_start(std::move(start)) {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == parent() && event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            deleteLater();
            if (auto start = std::exchange(m_start, {}))
                start();
        }
        return false;
    }

private:
    std::function<void()> m_start;
};
} // namespace

namespace {
QCoro::Task<void> sortFromSheetTask(QWidget *page, ScreenWork::Ticket owner, ListSheetOptions options,
                                    std::function<QCoro::Task<void>(int)> choose) {
    const std::optional<int> picked =
        co_await owner(showListSheet(SheetPosition::top, options, page));
    if (picked)
        co_await choose(*picked);
}
} // namespace

void sortFromSheet(QWidget *page, ScreenWork::Ticket owner, ListSheetOptions options,
                   std::function<QCoro::Task<void>(int)> choose) {
    sortFromSheetTask(page, std::move(owner), std::move(options), std::move(choose));
}

void startOnFirstShow(QWidget *page, std::function<void()> start) { new FirstShow(page, std::move(start)); }

void clearLayout(QLayout *layout) {
    while (QLayoutItem *it = layout->takeAt(0)) {
        if (QWidget *w = it->widget())
            w->deleteLater();
        else if (QLayout *l = it->layout())
            clearLayout(l);
        delete it;
    }
}

ListFooterParams footerParams(bool finished, bool loading, qint64 total, double height) {
    ListFooterParams p;
    p.finished = finished;
    p.loading = loading;
    p.total = total;
    p.height = height;
    return p;
}

ListFooter *putFooter(QVBoxLayout *slot, const ListFooterParams &p, QWidget *parent, const QString &name) {
    selector::clearLayout(slot);
    auto *footer = new ListFooter(p, parent);
    if (!name.isEmpty())
        footer->setObjectName(name);
    slot->addWidget(footer);
    return footer;
}

bool footerShowsOther(const ListFooter *footer, std::pair<bool, qint64> &shows, const ListFooterParams &p) {
    const std::pair<bool, qint64> now{p.finished, p.finished ? p.total : 0};
    if (footer && shows == now)
        return false;
    shows = now;
    return true;
}

} // namespace reportbody
