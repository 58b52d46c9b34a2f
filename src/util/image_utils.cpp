#include "util/image_utils.h"

#include "network/http_transport.h"
#include "network/session_hooks.h"
#include "platform/file_services.h"
#include "platform/services.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/toast.h"
#include "util/worker.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

namespace {
QString uuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString firmIdText() {
    const auto id = sessionHooks().firmId ? sessionHooks().firmId() : std::nullopt;
    return id ? QString::number(*id) : QString();
}

// The extension after the last "." of a name, "" when there is none.
QString extensionOf(const QString &name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool hasPath(const std::optional<QString> &p) { return p && !p->isEmpty(); }

QNetworkAccessManager *fetchClient() {
    static QNetworkAccessManager *nam = [] {
        auto *n = HttpTransport::newAppClient();
        n->setTransferTimeout(30000);
        return n;
    }();
    return nam;
}

// The body of a GET with status 200, else absent.
QCoro::Task<std::optional<QByteArray>> httpGet(QString url) {
    QNetworkReply *reply = fetchClient()->get(QNetworkRequest(QUrl(url)));
    if (!reply->isFinished())
        co_await reply;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        co_return std::nullopt;
    co_return reply->readAll();
}

bool isWebAddress(const QString &path) { return path.startsWith(QLatin1String("http")); }
} // namespace

// ---- keys and uploads ----

QString ImageUtils::objectKey(const QString &folder, const QString &name) {
    return folder + QLatin1Char('/') + firmIdText() + QLatin1Char('/') + name;
}

QString ImageUtils::newFileName(const QString &extension) { return uuid() + QLatin1Char('.') + extension; }

QString ImageUtils::getCosData(QStringList &deleteList, const ImgData &picture, const QString &folder,
                              UploadMap &uploadMap) {
    if (picture.isRemoved()) {
        deleteList << picture.fileKey;
        return QString();
    }
    if (picture.source != ImgSource::file && picture.source != ImgSource::bytes)
        return picture.fileKey;
    if (!picture.fileKey.isEmpty())
        deleteList << picture.fileKey;
    UploadData data;
    if (picture.source == ImgSource::file && hasPath(picture.path))
        data = *picture.path;
    else if (picture.source == ImgSource::bytes && picture.bytes)
        data = *picture.bytes;
    else
        return QString();
    const QString key = objectKey(folder, newFileName(picture.exName.value_or(QString())));
    uploadMap.insert(key, std::move(data));
    return key;
}

QStringList ImageUtils::getCosListData(QStringList &deleteList, const QString &folder, const QList<ImgData> &pictures,
                                       UploadMap &uploadMap) {
    QStringList keys;
    for (const ImgData &p : pictures) {
        if (p.isRemoved()) {
            deleteList << p.fileKey;
            continue;
        }
        const bool localFile = p.source == ImgSource::file && hasPath(p.path);
        const bool localBytes = p.source == ImgSource::bytes && p.bytes;
        if (!localFile && !localBytes) {
            if (!p.fileKey.isEmpty())
                keys << p.fileKey;
            continue;
        }
        const QString key = objectKey(folder, p.fileKey);
        uploadMap.insert(key, localFile ? UploadData(*p.path) : UploadData(*p.bytes));
        keys << key;
    }
    return keys;
}

VideoData ImageUtils::getCosVideoData(QStringList &deleteList, UploadMap &uploadMap, const VideoData &edited) {
    const QString folder = QStringLiteral("goods");
    VideoData video = edited;
    auto dropKeys = [&] {
        deleteList << video.video;
        video.video.clear();
        if (!video.videoThumbnail.isEmpty()) {
            deleteList << video.videoThumbnail;
            video.videoThumbnail.clear();
        }
    };
    if (!video.video.isEmpty() && !hasPath(video.path)) {
        dropKeys();
        return video;
    }
    if (video.source != ImgSource::file && video.source != ImgSource::bytes)
        return video;
    if (!video.video.isEmpty())
        dropKeys();
    if (hasPath(video.path)) {
        video.video = objectKey(folder, newFileName(extensionOf(video.fileName)));
        uploadMap.insert(video.video, *video.path);
        if (hasPath(video.thumbnailPath)) {
            video.videoThumbnail = objectKey(folder, newFileName(extensionOf(*video.thumbnailPath)));
            uploadMap.insert(video.videoThumbnail, *video.thumbnailPath);
        }
    }
    return video;
}

QCoro::Task<std::optional<QString>> ImageUtils::upLoadImage(ImgData picture, QString folder, bool wait,
                                                            QStringList *deleteAfterSave) {
    Q_UNUSED(wait)
    Toast::show(tt(QStringLiteral("正在上传图片...")), 5000);
    if (picture.isRemoved()) {
        if (deleteAfterSave)
            *deleteAfterSave << picture.fileKey;
        co_return QString();
    }
    if (picture.source != ImgSource::file && picture.source != ImgSource::bytes)
        co_return picture.fileKey;
    if (!hasPath(picture.path) && !picture.bytes)
        co_return std::nullopt;
    const QString oldKey = picture.fileKey;
    const QString key = objectKey(folder, newFileName(picture.exName.value_or(QString())));
    const bool stored = co_await TencentCos::instance().upload(key, picture.bytes, picture.path.value_or(QString()));
    if (!stored)
        co_return std::nullopt;
    if (!oldKey.isEmpty() && deleteAfterSave)
        *deleteAfterSave << oldKey;
    co_return key;
}

QCoro::Task<bool> ImageUtils::upLoadFileList(QList<ImgData> pictures) {
    UploadMap map;
    for (const ImgData &p : pictures) {
        if (hasPath(p.path))
            map.insert(p.fileKey, *p.path);
        else if (p.bytes)
            map.insert(p.fileKey, *p.bytes);
    }
    co_return co_await TencentCos::instance().uploadList(std::move(map));
}

QCoro::Task<bool> ImageUtils::storeAndSave(QStringList deleteList, UploadMap uploadMap,
                                           std::function<QCoro::Task<bool>()> saveRecord) {
    const QStringList newKeys = uploadMap.keys();
    bool saved = co_await TencentCos::instance().uploadList(std::move(uploadMap));
    if (saved && saveRecord)
        saved = co_await saveRecord();
    if (!saved) {
        // The orphans are gone before the failure is told: a retry stores the same keys again,
        // and a delete still on its way would take them away after it.
        if (!newKeys.isEmpty()) {
            QCoro::Task<bool> dropping = TencentCos::instance().deleteKeys(newKeys);
            co_await std::move(dropping);
        }
        co_return false;
    }
    if (!deleteList.isEmpty())
        TencentCos::instance().deleteKeys(deleteList);
    co_return true;
}

// ---- addresses and bytes ----

QString ImageUtils::imageUrl(const std::optional<QString> &path, const QString &suffix) {
    if (!path || path->isEmpty())
        return QString();
    if (isWebAddress(*path))
        return *path + suffix;
    return ServerArea::currArea().cosUrl() + QLatin1Char('/') + *path + suffix;
}

QHash<QString, QByteArray> &ImageUtils::cachedGoodsImageBytes() {
    static QHash<QString, QByteArray> cache;
    return cache;
}

QCoro::Task<std::optional<QByteArray>> ImageUtils::getNetImageBytes(QString path, QString cosStyle) {
    if (path.trimmed().isEmpty())
        co_return std::nullopt;
    const QString address = path + cosStyle;
    if (const auto it = cachedGoodsImageBytes().constFind(address); it != cachedGoodsImageBytes().constEnd())
        co_return *it;
    const auto bytes = co_await httpGet(imageUrl(path, cosStyle));
    if (!bytes)
        co_return std::nullopt;
    cachedGoodsImageBytes().insert(address, *bytes);
    co_return bytes;
}

// ---- choosing and shrinking ----

QString ImageUtils::tempImageDir() {
    QString dir = ENV::tempImageDir.value_or(QString());
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/media/");
    QDir().mkpath(dir);
    return dir;
}

std::optional<QByteArray> ImageUtils::resizeImageToJpgNow(const QByteArray &bytes) {
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    const QSize size = reader.size();
    if (size.isValid()) {
        // Decoding at the target size keeps the full picture out of memory.
        if (size.width() > size.height() && size.height() > maxShortSide)
            reader.setScaledSize(QSize(qRound(double(size.width()) * maxShortSide / size.height()), maxShortSide));
        else if (size.width() > maxShortSide)
            reader.setScaledSize(QSize(maxShortSide, qRound(double(size.height()) * maxShortSide / size.width())));
    }
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", jpegQuality) || out.isEmpty())
        return std::nullopt;
    return out;
}

QCoro::Task<std::optional<QByteArray>> ImageUtils::resizeImageToJpg(QByteArray bytes) {
    // The task first: g++ 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<WorkOutcome<std::optional<QByteArray>>> resizing =
        runOnWorker([bytes] { return resizeImageToJpgNow(bytes); });
    WorkOutcome<std::optional<QByteArray>> resized = co_await std::move(resizing);
    std::optional<QByteArray> jpeg;
    if (resized)
        jpeg = std::move(*resized);
    co_return jpeg;
}

QCoro::Task<QString> ImageUtils::compressImage(QString path) {
    const qint64 size = QFileInfo(path).size();
    qDebug() << "Input size = " << size;
    if (size <= compressAbove)
        co_return path;
    Toast::show(tt(QStringLiteral("正在加载图片...")));
    QString result = path;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        f.close();
        const auto jpeg = co_await resizeImageToJpg(bytes);
        if (jpeg) {
            const QString out = tempImageDir() + uuid() + QStringLiteral(".jpeg");
            QSaveFile save(out);
            if (save.open(QIODevice::WriteOnly) && save.write(*jpeg) == jpeg->size() && save.commit()) {
                result = out;
                qDebug() << "comress file size=" << jpeg->size();
            }
        }
    }
    Toast::dismissAll();
    co_return result;
}

QCoro::Task<bool> ImageUtils::selectImage(ImgData &picture) {
    auto *picker = platform<FilePickerService>();
    if (!picker || !picker->available())
        co_return false;
    const QList<PickedFile> files = co_await picker->pickFiles(PickType::image, false);
    if (files.isEmpty())
        co_return false;
    const QString mime = QMimeDatabase().mimeTypeForFile(files.first().name, QMimeDatabase::MatchExtension).name();
    if (!mime.startsWith(QLatin1String("image/")))
        co_return false;
    const QString path = co_await compressImage(files.first().path);
    picture.path = path;
    picture.source = ImgSource::file;
    picture.exName = extensionOf(path);
    co_return true;
}

QCoro::Task<QList<ImgData>> ImageUtils::selectMultiImage() {
    QList<ImgData> out;
    auto *picker = platform<FilePickerService>();
    if (!picker || !picker->available())
        co_return out;
    const QList<PickedFile> files = co_await picker->pickFiles(PickType::image, true);
    for (const PickedFile &f : files) {
        const QString path = co_await compressImage(f.path);
        ImgData d;
        d.source = ImgSource::file;
        d.path = path;
        d.fileKey = newFileName(extensionOf(f.name));
        d.exName = extensionOf(path);
        out.append(std::move(d));
    }
    if (out.size() > maxMultiImages) {
        Toast::show(tt(QStringLiteral("一次不能添加超过10张图片")));
        out = out.mid(0, maxMultiImages);
    }
    co_return out;
}

QCoro::Task<void> ImageUtils::selectVideoFile(VideoData &video, qint64 limit) {
    auto *picker = platform<FilePickerService>();
    if (!picker || !picker->available())
        co_return;
    const QList<PickedFile> files = co_await picker->pickFiles(PickType::video, false);
    if (files.isEmpty())
        co_return;
    const PickedFile &f = files.first();
    if (f.size > limit) {
        Toast::show(ttArgs(QStringLiteral("视频文件不能大于%sM"), {QString::number(limit / 1048576)}));
        co_return;
    }
    auto *thumbs = platform<VideoThumbnailService>();
    if (!thumbs || !thumbs->available()) {
        Toast::show(tt(QStringLiteral("不能生成视频缩略图")));
        co_return;
    }
    QString error;
    const auto thumb = co_await thumbs->thumbnailFile(f.path, tempImageDir() + uuid() + QStringLiteral(".png"), 300,
                                                      300, &error);
    if (!thumb) {
        Toast::show(error);
        co_return;
    }
    video.thumbnailPath = *thumb;
    video.path = f.path;
    video.source = ImgSource::file;
    video.fileName = f.name;
}

QCoro::Task<bool> ImageUtils::selectVideo(VideoData &video, bool camera, qint64 limit) {
    if (camera)
        co_return false; // no camera service on this host
    auto *picker = platform<FilePickerService>();
    if (!picker || !picker->available())
        co_return false;
    const QList<PickedFile> files = co_await picker->pickFiles(PickType::video, false);
    if (files.isEmpty())
        co_return false;
    if (files.first().size > limit) {
        Toast::show(ttArgs(QStringLiteral("视频文件不能大于%sM"), {QString::number(limit / 1048576)}));
        co_return false;
    }
    video.path = files.first().path;
    video.source = ImgSource::file;
    video.fileName = files.first().name;
    co_return true;
}

// ---- saving and opening ----

QCoro::Task<void> ImageUtils::downloadImage(std::optional<QByteArray> bytes, std::optional<QString> path,
                                            ImgSource source, std::optional<QString> fileName) {
    std::optional<QByteArray> data;
    if (source == ImgSource::bytes)
        data = bytes;
    else if (source == ImgSource::net && hasPath(path))
        data = co_await httpGet(imageUrl(path));
    if (!data)
        co_return;
    const QString name = fileName && !fileName->isEmpty() ? *fileName : uuid();
    co_await shareFileOrText(*data, name, QStringLiteral("image/png"));
}

QCoro::Task<void> ImageUtils::shareFileOrText(QByteArray bytes, QString name, QString mimeType, QString failurePrefix) {
    QString ext;
    if (mimeType == QLatin1String("image/png"))
        ext = QStringLiteral("png");
    else if (mimeType == QLatin1String("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"))
        ext = QStringLiteral("xlsx");
    else
        ext = QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix();
    auto *selector = platform<FileSelectorService>();
    if (!selector || !selector->available())
        co_return;
    QStringList filter;
    if (ext == QLatin1String("png"))
        filter << ext;
    const QString title = tt(QStringLiteral("选择保存文件路径"));
    const QString proposed = name + QLatin1Char('.') + ext;
    const auto path = co_await selector->getSavePath(title, proposed, filter);
    if (!path)
        co_return;
    QSaveFile f(*path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        Toast::show(failurePrefix + f.errorString());
        co_return;
    }
    TipsRequest tips;
    tips.content = ttArgs(QStringLiteral("导出成功，文件存放到：\n%s"), QStringList{*path});
    co_await DialogHooks::showTips(tips);
}

QCoro::Task<void> ImageUtils::openHttpUrl(QString path) {
    const QUrl url(ServerArea::currArea().cosUrl() + QLatin1Char('/') + path);
    auto *launcher = platform<UrlLauncherService>();
    if (!launcher || !launcher->available() || !launcher->launch(url))
        Toast::show(ttArgs(QStringLiteral("不能用外部浏览器打开%s"), {path}));
    co_return;
}

QCoro::Task<std::optional<QString>> ImageUtils::openFileUrl(QString path) {
    if (!QFileInfo::exists(path))
        co_return std::nullopt;
    const QUrl url = QUrl::fromLocalFile(path);
    auto *launcher = platform<UrlLauncherService>();
    if (!launcher || !launcher->available() || !launcher->launch(url))
        co_return ttArgs(QStringLiteral("不能打开文件 %s"), {url.toString()});
    co_return std::nullopt;
}

QString ImageUtils::getImgPath(const QString &name, const QString &format) {
    return QStringLiteral("assets/images/") + name + QLatin1Char('.') + format;
}

QString ImageUtils::getAssetImage(const QString &name) { return QStringLiteral(":/") + getImgPath(name); }
