#pragma once
// The brochure element as its editor holds it: the ordered goods ids (the authority for what is
// saved, also for goods that no longer exist), pages of brief goods taken from slices of them,
// the three styles, the save body and the save that stores a new background picture before the
// record and deletes the old one only once the record was accepted.
#include "entity/mall/mall_album_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/raw_goods_entity.h"
#include "util/img_data.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace MallAlbumEdit {
inline constexpr int kMaxGoods = 999;
inline constexpr int kMaxCols = 3;
inline constexpr int kMaxRows = 6;

// The style pictures by style number.
QString stylePicture(qint64 style);
// Style 0 shows the column and row steppers; every style but 1 the background picture.
bool showsCounts(qint64 style);
bool showsBackground(qint64 style);

// The counts live in the home-page row; 2 columns and 1 row without one.
int cols(const std::optional<MallHomeData> &home);
int rows(const std::optional<MallHomeData> &home);

// The stored background as the editor's picture (empty for none).
ImgData storedImage(const MallAlbumEntity &record);

// The toast that stops a save, none for 0 to 999 goods.
std::optional<QString> saveProblem(const QList<qint64> &ids);

// The picked ids in front in their order, repeats dropped (a goods picked again moves up).
QList<qint64> appendGoods(const QList<qint64> &ids, const QList<qint64> &picked);

// "置顶" of a shown row: the row goes to the front, the others keep their order.
template <class T> void moveToTop(QList<T> &list, qsizetype index) {
    if (index <= 0 || index >= list.size())
        return;
    list.insert(0, list.at(index));
    list.removeAt(index + 1);
}
// "置顶" in the ids, by the goods id: goods that no longer exist have no row, so a row's
// position is not its position among the ids.
void moveIdToTop(QList<qint64> &ids, qint64 id);

// GET "mall/album/id_list" with the element id; empty on failure, with *ok false.
QCoro::Task<QList<qint64>> loadIdList(qint64 id, bool *ok = nullptr);

struct GoodsPage {
    QList<RawGoodsData> rows; // in id order
    int taken = 0;            // ids the page covered
    int skipped = 0;          // of them, ids without goods
};
// The goods of up to `count` ids from position `from`, in the order of the ids; ids without
// goods are left out of the rows (they stay in the list) and counted as skipped.
QCoro::Task<GoodsPage> loadGoodsPage(QList<qint64> ids, int from, int count);

// POST "mall/album/un_shelves_goods": whether some goods are not on the shelves (false on failure).
QCoro::Task<bool> hasUnShelved(QList<qint64> ids);

// The ten keys in their order; "home_id" and "id" null for a new element.
Json saveBody(const MallAlbumEntity &record, const std::optional<MallHomeData> &home, const QList<qint64> &ids,
              bool forceShelves);

// The whole save: the un-shelved question, then the new picture stored, the element POSTed (no
// "id") or PUT to "mall/album/info", and the old picture deleted once the answer's code is 0.
// The stored picture's key ("" for none) when the element was saved; none otherwise, and then
// a new picture is removed again and the old one kept.
QCoro::Task<std::optional<QString>> save(MallAlbumEntity record, std::optional<MallHomeData> home, ImgData image,
                                         QList<qint64> ids);
} // namespace MallAlbumEdit
