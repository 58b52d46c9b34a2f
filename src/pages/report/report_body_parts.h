#pragma once
// Parts the report pages build alike: the scrolling body with its footer slot, the paging
// gestures on it, the period selector's settings and the sale/return count line.
#include "entity/bill/bill_type.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "pages/report/report_body_parts.h"
#include "util/screen_work.h"
#include "widgets/list/list_sheet.h"
#include "widgets/tovana/list_footer.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

struct BillListItem;
class GoodsImageWidget;
class LoadImage;
class QLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class SuperRichText;

namespace reportbody {

// A frameless scroll area named `name` whose body is one column; the column is returned.
QVBoxLayout *scrollColumn(QScrollArea *&scroll, const QString &name, QWidget *parent);
// A block for the list's rows at the column's end, its own column without margins; that
// column is returned.
QVBoxLayout *rowsBlock(QVBoxLayout *column, QWidget *&block);
// Closes the column: a slot for the list footer, the stretch below, the body into the area.
QVBoxLayout *closeColumn(QScrollArea *scroll, QVBoxLayout *column);
// The next page when the scroll ends or reaches the bottom and `wants` says one may come;
// with `refresh`, a pull down runs it.
void wirePaging(QScrollArea *scroll, const std::function<bool()> &wants, const std::function<void()> &more,
                std::function<void()> refresh = {});
// The selector settings on the owner's controller and period list, right aligned.
DateScopePageSelectorParams periodParams(PageController *pages, const std::optional<QDateTime> &start,
                                         const std::optional<QDateTime> &end, TimePeriodList *periods, int count,
                                         std::function<void(const TimePeriodList &, int, TimeScopeType)> onChanged);
// The sale count in orange (┋) and the return count in green (‡).
SuperRichText *countText(const QString &name, QWidget *parent);
// A bold section title with the count text at the right, added to the column.
void countHead(QVBoxLayout *column, const QString &title, SuperRichText *count);
// The page's column without margins, under an app bar titled `title` in bold 16 px.
QVBoxLayout *titledColumn(QWidget *page, const QString &title);
// A page's title: the text with the module's video icon after it.
QWidget *moduleTitle(QWidget *text, qint64 module, QWidget *parent = nullptr);
// A text of at most two lines, cut with an ellipsis.
SuperRichText *twoLines(const QString &text, const TextStyle &style, QWidget *parent = nullptr);
// The text of a picker's row, every occurrence of `search` (any case) in bold `color`.
SuperRichText *searchMarked(QString text, const QString &search, const QColor &color);
// The goods photo, `size` pixels, with rounded corners unless told.
GoodsImageWidget *goodsPhoto(const QString &photo, int size, QWidget *parent, bool rounded = true);
// An icon of a page's head and what it runs; the button is named `name` when one is given.
struct IconAction {
    int icon;
    std::function<void()> action;
    QString name = {};
};
QList<QWidget *> iconButtons(const QList<IconAction> &actions);
// A 45-pixel picture from `path` with rounded corners.
LoadImage *smallPicture(const QString &path, const QString &name, QWidget *parent);
// A partner's card of the statement lists: the name, the trade line, the age of the last trade
// when its time reads as one, the debt and a chevron at the right. The parts are named
// `prefix` + "Name", "Trade", "Recent" and "Debt".
struct PartnerCard {
    QString name;
    QString trade; // the marked part after "累计交易："
    QString accountTime;
    double debt = 0;
    bool debtCurrency = true;
    QColor debtColor;
};
QWidget *partnerCard(const PartnerCard &c, const QString &prefix);
// The bill page on one bill of a report's list, the list's bills to step through. The loading
// notice stays until the page has its bill; the right is the bill type's module.
void openBill(BillType typeId, std::optional<qint64> id, QList<BillListItem> bills);
// Runs `start` when the page is first shown (its first loads), once.
void startOnFirstShow(QWidget *page, std::function<void()> start);
// The sort sheet at the top over the page's window; the picked option goes to `choose`, nothing
// when the sheet closes without one or the owner has gone.
void sortFromSheet(QWidget *page, ScreenWork::Ticket owner, ListSheetOptions options,
                   std::function<QCoro::Task<void>(int)> choose);
// Takes every item out of the layout, nested layouts emptied too; the widgets deleted later.
void clearLayout(QLayout *layout);
// The settings of a list's footer line.
ListFooterParams footerParams(bool finished, bool loading, qint64 total, double height = 60);
// The line put again in its slot (emptied first), named `name` when one is given.
ListFooter *putFooter(QVBoxLayout *slot, const ListFooterParams &p, QWidget *parent, const QString &name = {});
// Whether the line must be put again: there is none, or whether the list ended (and its total
// then) changed. A new line lays out every row again, so it is not put after every page.
bool footerShowsOther(const ListFooter *footer, std::pair<bool, qint64> &shows, const ListFooterParams &p);

} // namespace reportbody
