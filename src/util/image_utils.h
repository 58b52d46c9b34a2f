#pragma once
// ImageUtils: pictures from disk to the object store and back to the screen. Choosing and
// shrinking pictures, the keys and upload maps of the editors, image addresses on the region's
// image host with its processing suffixes, the fetched-bytes cache, saving and opening files.
//
// The order an editor follows, so that no picture is ever lost:
//   1. prepare the keys (getCosData / getCosListData / getCosVideoData);
//   2. storeAndSave(deleteList, uploadMap, save): stores every new object, then saves the
//      record, and only then deletes the old objects; a failed upload or save removes the new
//      objects again and the record keeps its old pictures.
#include "util/img_data.h"
#include "util/tencent_cos.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QImage;
class QWidget;
class WidgetsToImageController;

// Processing suffixes of the image host.
namespace CosStyle {
inline const QString thumb240 = QStringLiteral("?imageMogr2/thumbnail/240x");
inline const QString thumb360 = QStringLiteral("?imageMogr2/thumbnail/360x");
inline const QString thumb480 = QStringLiteral("?imageMogr2/thumbnail/480x");
inline const QString crop50 = QStringLiteral("?imageMogr2/crop/50x50/gravity/center");
inline const QString crop100 = QStringLiteral("?imageMogr2/crop/100x100/gravity/center");
inline const QString crop200 = QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
inline const QString crop400 = QStringLiteral("?imageMogr2/crop/400x400/gravity/center");
inline const QString crop640 = QStringLiteral("?imageMogr2/crop/640x640/gravity/center");
inline const QString crop1000Webp = QStringLiteral("?imageMogr2/crop/1000x1000/gravity/center/format/webp");
inline const QString webp = QStringLiteral("?imageMogr2/format/webp");
} // namespace CosStyle

class ImageUtils {
public:
    // Pictures above this are shrunk before upload.
    static constexpr qint64 compressAbove = 1048576;
    static constexpr int maxShortSide = 1440;
    static constexpr int jpegQuality = 50;
    static constexpr int maxMultiImages = 10;

    // ---- keys and uploads ----
    // "folder/firm id/name".
    static QString objectKey(const QString &folder, const QString &name);
    // A new file name: a random UUID, ".", the extension.
    static QString newFileName(const QString &extension);
    // Planning never changes what the editor holds, so a failed save can simply be tried
    // again: the same old keys are deleted and new keys get their prefix once.
    // The key the record stores for the picture ("" when it was removed).
    static QString getCosData(QStringList &deleteList, const ImgData &picture, const QString &folder,
                              UploadMap &uploadMap);
    // The keys of the pictures that remain, in list order; removed pictures have none.
    static QStringList getCosListData(QStringList &deleteList, const QString &folder, const QList<ImgData> &pictures,
                                      UploadMap &uploadMap);
    // The video with the keys the record stores.
    static VideoData getCosVideoData(QStringList &deleteList, UploadMap &uploadMap, const VideoData &video);
    // Stores one picture at once: the new key after a successful upload, "" when the picture
    // was removed, the picture's own key when it is not local, absent when there was nothing
    // to store or the upload failed. The old key is never deleted here: it goes into
    // deleteAfterSave (when given) for the caller to delete once the record is saved.
    // `wait` is kept for the callers; the upload is always awaited so a failure returns no key.
    static QCoro::Task<std::optional<QString>> upLoadImage(ImgData picture, QString folder, bool wait = false,
                                                           QStringList *deleteAfterSave = nullptr);
    // Uploads the local pictures of a list whose keys are already assigned.
    static QCoro::Task<bool> upLoadFileList(QList<ImgData> pictures);
    // Stores the upload map, then runs saveRecord, then deletes deleteList (without waiting).
    // False when an upload or the save failed; the new objects are then deleted again and the
    // old ones are kept.
    static QCoro::Task<bool> storeAndSave(QStringList deleteList, UploadMap uploadMap,
                                          std::function<QCoro::Task<bool>()> saveRecord);

    // ---- addresses and bytes ----
    // A full web address as it is, else the region's image base + "/" + path; then the suffix.
    // Empty for an empty path.
    static QString imageUrl(const std::optional<QString> &path, const QString &suffix = QString());
    static QCoro::Task<std::optional<QByteArray>> getNetImageBytes(QString path, QString cosStyle = CosStyle::thumb480);
    // Image address (path + suffix) → fetched bytes, for the whole run.
    static QHash<QString, QByteArray> &cachedGoodsImageBytes();

    // ---- choosing and shrinking ----
    static QCoro::Task<bool> selectImage(ImgData &picture);
    static QCoro::Task<QList<ImgData>> selectMultiImage();
    // The path to upload: the original, or a shrunk JPEG copy in the temporary image folder.
    static QCoro::Task<QString> compressImage(QString path);
    // JPEG at quality 50 with the shorter side at most 1440; absent when it does not decode.
    static QCoro::Task<std::optional<QByteArray>> resizeImageToJpg(QByteArray bytes);
    // The same, synchronously (benchmarks and worker threads).
    static std::optional<QByteArray> resizeImageToJpgNow(const QByteArray &bytes);
    static QCoro::Task<void> selectVideoFile(VideoData &video, qint64 limit);
    // Compact layout only: the gallery through the file picker (no camera on the desktop).
    static QCoro::Task<bool> selectVideo(VideoData &video, bool camera, qint64 limit);
    // The temporary image folder (created when missing).
    static QString tempImageDir();

    // ---- saving, opening, screens ----
    static QCoro::Task<void> downloadImage(std::optional<QByteArray> bytes, std::optional<QString> path,
                                           ImgSource source, std::optional<QString> fileName);
    // A failed write is shown as failurePrefix followed by the error.
    static QCoro::Task<void> shareFileOrText(QByteArray bytes, QString name, QString mimeType,
                                             QString failurePrefix = QString());
    static QCoro::Task<void> openHttpUrl(QString path);
    // Absent on success or for a missing file; the failure's text otherwise.
    static QCoro::Task<std::optional<QString>> openFileUrl(QString path);
    static QString getAssetImage(const QString &name);
    static QString getImgPath(const QString &name, const QString &format = QStringLiteral("png"));
    // ---- receipt pictures ----
    // A picture for a thermal printer: resized (bilinear) to `width` dots, the height cut to a
    // whole number; with a threshold every pixel becomes black (luminance up to t) or white,
    // opaque. Throws std::runtime_error for bytes that do not decode.
    static QImage optimizeForReceiptPrint(const QByteArray &bytes, int width, std::optional<int> threshold);
    // The pictures one under the other on white, 20 pixels round and 40 between, as PNG.
    // Throws std::invalid_argument for an empty list, std::runtime_error for bytes that do
    // not decode. Synchronous: a coroutine's exception would not reach the caller here.
    static QByteArray mergeImagesVertically(const QList<QByteArray> &images);
    // Pixels a shared picture holds at most: 64 MB, well inside the image reader's limit.
    static constexpr qint64 kSharePixels = qint64(4096) * 4096;
    struct SharePicture {
        std::optional<QByteArray> png;
        QString error; // why no picture was made; empty when no region was attached
    };
    // The attached regions one under the other, drawn straight at `pixelRatio` (lowered until
    // the picture holds at most kSharePixels): framed as mergeImagesVertically frames pictures,
    // or edge to edge when not `framed`. The window gets a turn between regions and the PNG is
    // encoded on a worker, so no capture is decoded again and no reader limit applies.
    static QCoro::Task<SharePicture> paintRegionsVertically(QList<std::shared_ptr<WidgetsToImageController>> regions,
                                                            double pixelRatio, bool framed = true);

    // Defined with the screens (widgets/image).
    static QCoro::Task<QByteArray> captureImageBytes(QWidget *widget, double pixelRatio = 6);
    static void viewFullImage(QWidget *context, QList<ImgData> pictures, std::optional<QString> saveName,
                              int index = 0);
};
