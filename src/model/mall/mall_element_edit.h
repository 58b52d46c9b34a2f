#pragma once
// The button and carousel elements as their editors hold them: the working picture list, the
// checks before a save, the new object keys and the saves that store new pictures before the
// record and delete removed ones only once the record was accepted with code 0.
#include "entity/mall/mall_button_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_swiper_entity.h"
#include "util/img_data.h"
#include "util/tencent_cos.h"

#include <QCoroTask>
#include <QStringList>
#include <optional>

namespace MallElementEdit {
inline constexpr int kMaxButtons = 20;
inline constexpr int kMaxSwiperPictures = 6;

// The working list of a stored element: network pictures with their links.
QList<ImgData> buttonImages(const MallButtonEntity &record);
QList<ImgData> swiperImages(const MallSwiperEntity &record);

// The message that stops a save, empty when the count is allowed.
QString buttonCountProblem(int count);
QString swiperCountProblem(int count);
// The position (from 1) of the first picture without a link target.
std::optional<int> firstWithoutLink(const QList<ImgData> &images);

// The keys the record stores, in order: stored pictures keep theirs, local ones get a new
// "mall/<firm>/<uuid>.<ext>" entered with their file or bytes in uploads.
QStringList assignKeys(const QList<ImgData> &images, UploadMap &uploads);
QList<MallButtonImageList> buttonEntries(const QList<ImgData> &images, const QStringList &keys);
QList<MallSwiperImageList> swiperEntries(const QList<ImgData> &images, const QStringList &keys);

// The carousel ratio boxes: exactly 0.33, 0.5 and 0.75 have their own, anything else "1:1".
QStringList ratioLabels();
int ratioIndex(std::optional<double> ratio);
double ratioOfIndex(int index);

// POST for a new element (no row or no "id"), else PUT; body "id" (0 when new), "status"
// (1 when absent), "swiper".
bool swiperIsNew(const std::optional<MallHomeData> &home);
Json swiperBody(const MallSwiperEntity &record, const std::optional<MallHomeData> &home);

// The saves: false when a picture could not be stored (told "图片上传失败！") or the record was
// not accepted; the new objects are then removed again and the old pictures stay. On true
// the record's "image_list" holds the stored entries, the working pictures their keys and the
// removed ones are being deleted.
// The references must outlive the save.
QCoro::Task<bool> saveButton(MallButtonEntity &record, QList<ImgData> &images, QStringList deleteList,
                             std::optional<MallHomeData> home);
QCoro::Task<bool> saveSwiper(MallSwiperEntity &record, QList<ImgData> &images, QStringList deleteList,
                             std::optional<MallHomeData> home);
// The same on copies, for an editor that may close meanwhile: what was stored, none when not.
template <class Record> struct StoredElement {
    Record record;
    QList<ImgData> images;
};
QCoro::Task<std::optional<StoredElement<MallButtonEntity>>> sendButton(MallButtonEntity record, QList<ImgData> images,
                                                                       QStringList deleteList,
                                                                       std::optional<MallHomeData> home);
QCoro::Task<std::optional<StoredElement<MallSwiperEntity>>> sendSwiper(MallSwiperEntity record, QList<ImgData> images,
                                                                       QStringList deleteList,
                                                                       std::optional<MallHomeData> home);
// PUT "mall/widget/status" with the row's id and status 2; the stored pictures are deleted
// only when the answer's code is 0. True when the element was deleted.
QCoro::Task<bool> deleteSwiper(MallSwiperEntity record, MallHomeData home);
// The stored pictures of a carousel: entries with an "image_id" and a non-empty "image_url".
QStringList swiperStoredKeys(const MallSwiperEntity &record);
} // namespace MallElementEdit
