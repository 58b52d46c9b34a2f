#pragma once
// The shop home page as the designer holds it: which element kinds draw a row and what a new
// element of each kind starts from, the add menu, the status codes of the element headers and
// the requests behind them.
#include "entity/mall/mall_home_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace MallHomeDesign {
inline constexpr int kPageSize = 20;

// The header menu, in order; an entry's position is the code it sends.
enum StatusCode { hide = 0, show = 1, remove = 2, toTop = 3, toEnd = 4, edit = 5 };
QStringList menuTexts();

// Kinds with a row (and a preview); 7, 8 and unknown kinds take no room.
bool drawsRow(std::optional<qint64> kind);
// Kinds with an editor page that "修改" and a tap on the preview open (never the search bar).
bool hasEditor(std::optional<qint64> kind);

struct MenuEntry {
    qint64 kind;
    QString label; // untranslated
    int icon;
};
// The add menu: search bar, carousel, buttons, brochure, category, coupons, special prices,
// limited discounts, spend offers, shop introduction.
QList<MenuEntry> addMenu();
// Added at once by a POST without body (search bar, shop introduction): its path, else empty.
QString addPath(qint64 kind);
// The record a new element of the kind is edited from; none for kinds without an editor.
std::optional<Json> newRecord(qint64 kind);

// Whether choosing the code sends anything: not when the element already holds it, never 5.
bool sends(const MallHomeData &item, int code);
// Whether an accepted code changes the order or the list, so page 1 is loaded again.
bool reloadsAfter(int code);

// The text under the list: the hint while fewer than two elements, else the shelving link.
QString footerText(qsizetype count);

// GET "mall/widget/list": device_type 0, as the back office sees it; the shown names
// translated. None when the request failed.
QCoro::Task<std::optional<QList<MallHomeData>>> loadPage(int page, int pageSize = kPageSize);
// PUT "mall/widget/status". The item takes the code (0 and 1) only once the service accepted
// it with code 0, so a refused change leaves it as the service holds it; a carousel's stored
// pictures are deleted after its accepted deletion. True when accepted.
QCoro::Task<bool> sendStatus(MallHomeData &item, int code);
// POST of the kinds added without an editor; true when accepted.
QCoro::Task<bool> addAtOnce(qint64 kind);
} // namespace MallHomeDesign
