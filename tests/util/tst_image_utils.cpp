// labels: integration
// Pictures from disk to upload and back: shrinking before upload, image addresses, the
// fetched-bytes cache against the stand-in's image host, choosing pictures and videos.
#include "model/core_wiring.h"
#include "fake_services.h"
#include "network/session_hooks.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "test_env.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/image_utils.h"
#include "util/server_area.h"
#include "scripted_dialogs.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtTest>

namespace tst_image_utils {

namespace {
class FakePicker : public FilePickerService {
public:
    QList<PickedFile> files;
    int calls = 0;
    QCoro::Task<QList<PickedFile>> pickFiles(PickType, bool) override {
        ++calls;
        QList<PickedFile> answer = files;
        co_return answer;
    }
};

// A picture that does not compress well, so its file is large.
QByteArray noisyJpeg(int w, int h, int quality = 95) {
    QImage img(w, h, QImage::Format_RGB32);
    auto *rng = QRandomGenerator::global();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xFF000000u | (rng->generate() & 0xFFFFFFu);
    }
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG", quality);
    return out;
}

QByteArray flatPng(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

QSize sizeOf(const QByteArray &bytes, QByteArray *format = nullptr) {
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b);
    if (format)
        *format = r.format();
    return r.size();
}
} // namespace

class TstImageUtils : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::shared_ptr<FakePicker> m_picker = std::make_shared<FakePicker>();
    std::shared_ptr<testenv::FakeFileSelector> m_selector = std::make_shared<testenv::FakeFileSelector>();

    QString write(const QString &name, const QByteArray &bytes) {
        const QString p = m_dir.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::objectStore(m_standin->server());
        ENV::tempImageDir = m_dir.filePath(QStringLiteral("media/"));
        PlatformServices::instance().registerService(m_picker);
        PlatformServices::instance().registerService(m_selector);
    }
    void cleanupTestCase() {
        ENV::tempImageDir.reset();
        m_standin.reset();
        m_prefs.reset();
    }

    void imgDataJson() {
        ImgData d;
        d.source = ImgSource::bytes;
        d.path = QStringLiteral("p");
        d.fileKey = QStringLiteral("goods/1/k.png");
        d.bytes = QByteArray("\x00\xff", 2);
        d.exName = QStringLiteral("png");
        d.select = true;
        d.caption = QStringLiteral("not written");
        const Json j = d.toJson();
        QCOMPARE(QString::fromStdString(j.dump()),
                 QStringLiteral("{\"source\":3,\"path\":\"p\",\"file_key\":\"goods/1/k.png\",\"bytes\":[0,255],"
                                "\"ex_name\":\"png\",\"select\":true}"));
        const auto back = ImgData::fromJson(j);
        QVERIFY(back);
        QCOMPARE(back->bytes, d.bytes);
        QCOMPARE(back->source, ImgSource::bytes);
        QVERIFY(back->caption.isEmpty());
        Json missing = j;
        missing.erase("select");
        QVERIFY(!ImgData::fromJson(missing));
        QVERIFY(d.isNotEmpty());
        ImgData gone;
        gone.fileKey = QStringLiteral("k");
        gone.path = QString();
        QVERIFY(gone.isEmpty() && gone.isRemoved());
    }

    void resizeTable_data() {
        QTest::addColumn<QSize>("input");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("landscape 4000x3000") << QSize(4000, 3000) << QSize(1920, 1440);
        QTest::newRow("portrait 1000x5000 keeps its size") << QSize(1000, 5000) << QSize(1000, 5000);
        QTest::newRow("portrait 3000x6000") << QSize(3000, 6000) << QSize(1440, 2880);
        QTest::newRow("square 3000") << QSize(3000, 3000) << QSize(1440, 1440);
        QTest::newRow("small 800x600") << QSize(800, 600) << QSize(800, 600);
    }
    void resizeTable() {
        QFETCH(QSize, input);
        QFETCH(QSize, expected);
        const auto jpeg = testenv::wait(ImageUtils::resizeImageToJpg(flatPng(input.width(), input.height())));
        QVERIFY(jpeg);
        QByteArray format;
        QCOMPARE(sizeOf(*jpeg, &format), expected);
        QCOMPARE(format, QByteArray("jpeg"));
    }

    void resizeRefusesNonPictures() {
        QVERIFY(!testenv::wait(ImageUtils::resizeImageToJpg(QByteArray("not a picture"))));
    }

    void compressOnlyAboveOneMiB() {
        // Over 1 MiB: a JPEG with the shorter side at 1440, in the temporary image folder.
        const QByteArray big = noisyJpeg(4000, 3000);
        QVERIFY(big.size() > ImageUtils::compressAbove);
        const QString bigPath = write(QStringLiteral("big.jpg"), big);
        const QString out = testenv::wait(ImageUtils::compressImage(bigPath));
        QVERIFY(out != bigPath);
        QVERIFY(out.startsWith(*ENV::tempImageDir) && out.endsWith(QLatin1String(".jpeg")));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(sizeOf(f.readAll()), QSize(1920, 1440));
        // At most 1 MiB: the file as it is, even when large in pixels.
        const QByteArray small = flatPng(4000, 3000);
        QVERIFY(small.size() <= ImageUtils::compressAbove);
        const QString smallPath = write(QStringLiteral("small.png"), small);
        QCOMPARE(testenv::wait(ImageUtils::compressImage(smallPath)), smallPath);
        // A large file that does not decode is kept.
        const QString junk = write(QStringLiteral("junk.jpg"), QByteArray(2 * 1048576, 'x'));
        QCOMPARE(testenv::wait(ImageUtils::compressImage(junk)), junk);
    }

    void imageUrl_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        const QString base = ServerArea::currArea().cosUrl();
        QTest::newRow("empty") << QString() << CosStyle::crop200 << QString();
        QTest::newRow("web address") << QStringLiteral("https://cdn.example.com/a.png") << CosStyle::webp
                                     << QStringLiteral("https://cdn.example.com/a.png?imageMogr2/format/webp");
        QTest::newRow("stored key") << QStringLiteral("goods/1/x.jpg") << CosStyle::crop50
                                    << base + QStringLiteral("/goods/1/x.jpg?imageMogr2/crop/50x50/gravity/center");
    }
    void imageUrl() {
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(ImageUtils::imageUrl(path.isNull() ? std::nullopt : std::optional<QString>(path), suffix), expected);
    }

    void netBytesAreCachedPerAddress() {
        auto &store = standin::objectStore(m_standin->server());
        store.put(QStringLiteral("goods/1001/p.png"), "PNGBYTES");
        ServerArea::currArea().scheme = QStringLiteral("http"); // the stand-in speaks plain HTTP
        const auto first = testenv::wait(ImageUtils::getNetImageBytes(QStringLiteral("goods/1001/p.png")));
        QCOMPARE(first, std::optional<QByteArray>("PNGBYTES"));
        QVERIFY(ImageUtils::cachedGoodsImageBytes().contains(QStringLiteral("goods/1001/p.png") + CosStyle::thumb480));
        const auto served = m_standin->server().requestsTo(QStringLiteral("/goods/1001/p.png"));
        QCOMPARE(served.size(), 1);
        QCOMPARE(served.first().query.size(), 1); // the processing suffix reached the host
        // From the cache: no second request.
        QCOMPARE(testenv::wait(ImageUtils::getNetImageBytes(QStringLiteral("goods/1001/p.png"))), first);
        QCOMPARE(m_standin->server().requestsTo(QStringLiteral("/goods/1001/p.png")).size(), 1);
        // A missing picture gives nothing and is not cached; blanks are no path.
        QVERIFY(!testenv::wait(ImageUtils::getNetImageBytes(QStringLiteral("goods/1001/none.png"))));
        QVERIFY(!ImageUtils::cachedGoodsImageBytes().contains(QStringLiteral("goods/1001/none.png") + CosStyle::thumb480));
        QVERIFY(!testenv::wait(ImageUtils::getNetImageBytes(QStringLiteral("  "))));
        ServerArea::currArea().scheme = QStringLiteral("https");
    }

    void selectMultiKeepsTen() {
        const QString p = write(QStringLiteral("pick.PNG"), flatPng(10, 10));
        m_picker->files.clear();
        for (int i = 0; i < 12; ++i)
            m_picker->files.append(PickedFile{p, QStringLiteral("pick.PNG"), QFileInfo(p).size()});
        const QList<ImgData> got = testenv::wait(ImageUtils::selectMultiImage());
        QCOMPARE(got.size(), 10);
        QCOMPARE(got.first().source, ImgSource::file);
        QCOMPARE(got.first().path, std::optional<QString>(p));
        QVERIFY(got.first().fileKey.endsWith(QLatin1String(".PNG")));
        QVERIFY(got.first().fileKey != got.last().fileKey);
        QCOMPARE(got.first().exName, std::optional<QString>(QStringLiteral("PNG")));
    }

    void selectImageNeedsAPicture() {
        ImgData d;
        d.source = ImgSource::net;
        d.path = QStringLiteral("goods/1/old.jpg");
        m_picker->files = {PickedFile{write(QStringLiteral("notes.txt"), "text"), QStringLiteral("notes.txt"), 4}};
        QVERIFY(!testenv::wait(ImageUtils::selectImage(d)));
        QCOMPARE(d.path, std::optional<QString>(QStringLiteral("goods/1/old.jpg")));
        m_picker->files.clear(); // cancelled
        QVERIFY(!testenv::wait(ImageUtils::selectImage(d)));
        const QString pic = write(QStringLiteral("one.jpeg"), flatPng(10, 10));
        m_picker->files = {PickedFile{pic, QStringLiteral("one.jpeg"), 10}};
        QVERIFY(testenv::wait(ImageUtils::selectImage(d)));
        QCOMPARE(d.source, ImgSource::file);
        QCOMPARE(d.path, std::optional<QString>(pic));
        QCOMPARE(d.exName, std::optional<QString>(QStringLiteral("jpeg")));
    }

    void videoOverTheLimitIsRefused() {
        testenv::ScriptedDialogs dialogs;
        VideoData v;
        m_picker->files = {PickedFile{QStringLiteral("/tmp/v.mp4"), QStringLiteral("v.mp4"), 12 * 1048576}};
        testenv::wait(ImageUtils::selectVideoFile(v, 10485760));
        QVERIFY(!v.path);
        QVERIFY(dialogs.current);
        QCOMPARE(dialogs.currentText(), QStringLiteral("视频文件不能大于10M"));
    }

    void downloadSavesOnlyWhatItHas() {
        // A local-file record saves nothing: no dialog.
        m_selector->calls = 0;
        testenv::wait(ImageUtils::downloadImage(std::nullopt, QStringLiteral("/tmp/a.png"), ImgSource::file, std::nullopt));
        QCOMPARE(m_selector->calls, 0);
        // Bytes go to the chosen path, and the tips dialog names it.
        QStringList tips;
        const auto saved = DialogHooks::showTips;
        DialogHooks::showTips = [&tips](TipsRequest r) -> QCoro::Task<void> {
            tips << r.content;
            co_return;
        };
        m_selector->path = m_dir.filePath(QStringLiteral("saved.png"));
        testenv::wait(ImageUtils::downloadImage(QByteArray("IMG"), std::nullopt, ImgSource::bytes, QStringLiteral("x")));
        QCOMPARE(m_selector->calls, 1);
        QFile f(*m_selector->path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("IMG"));
        DialogHooks::showTips = saved;
        QCOMPARE(tips, QStringList{QStringLiteral("导出成功，文件存放到：\n") + *m_selector->path});
    }
};

QTEST_GUILESS_MAIN(TstImageUtils)

#include "tst_image_utils.moc"

} // namespace tst_image_utils
