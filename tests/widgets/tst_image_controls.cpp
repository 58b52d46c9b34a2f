// labels: gui integration
// Controls that pick pictures: the firm logo that is stored and saved against the stand-in,
// and the pickers that edit a page's image records.
#include "widget_test_main.h"
#include "model/config/firm.h"
#include "network/session_hooks.h"
#include "platform/file_services.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "util/server_area.h"
#include "ui/util/toast_widget.h"
#include "widget_fixture.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/image/load_image.h"
#include "widgets/media/select_image.h"
#include "widgets/tovana/logo_button.h"

#include <QBuffer>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

namespace tst_image_controls {

using Json = nlohmann::ordered_json;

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

QByteArray png(QColor c, QSize size = QSize(40, 30)) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

void closeViewer() {
    QPointer<ImageViewer> viewer = ImageViewer::current();
    QVERIFY(viewer);
    QTest::keyClick(viewer, Qt::Key_Escape);
    QTRY_VERIFY(!viewer);
}

// Answers the confirm dialog that is open now.
void confirm(bool yes) {
    QTRY_VERIFY(DialogRoute::top());
    auto *button = DialogRoute::top()->findChild<ExIconButton *>(yes ? QStringLiteral("confirmButton")
                                                                     : QStringLiteral("cancelButton"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!DialogRoute::top());
}
} // namespace

class TstImageControls : public QObject {
    Q_OBJECT

    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::shared_ptr<FakePicker> m_picker = std::make_shared<FakePicker>();
    standin::ObjectStore *m_cos = nullptr;
    QTemporaryDir m_dir;
    // What the firm record holds on the service.
    QString m_savedLogo;
    QStringList m_storedWhenSaved;

    standin::Server &server() { return m_standin->server(); }
    QString write(const QString &name, const QByteArray &bytes) {
        const QString p = m_dir.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
    void pickFile(const QString &path) {
        m_picker->files = {PickedFile{path, QFileInfo(path).fileName(), QFileInfo(path).size()}};
    }
    void pickFiles(int n) {
        m_picker->files.clear();
        for (int i = 0; i < n; ++i) {
            const QString path = write(QStringLiteral("pick%1.png").arg(i), png(Qt::green));
            m_picker->files << PickedFile{path, QFileInfo(path).fileName(), QFileInfo(path).size()};
        }
    }
    ImgData local(const QString &name) {
        ImgData d;
        d.source = ImgSource::file;
        d.path = write(name, png(Qt::darkCyan));
        d.fileKey = QStringLiteral("goods/1001/") + name;
        d.exName = QStringLiteral("png");
        return d;
    }
    int indexOf(const QString &path) const {
        const auto &rs = m_standin->server().requests();
        for (int i = 0; i < rs.size(); ++i)
            if (rs[i].path == path || rs[i].path.endsWith(path))
                return i;
        return -1;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        m_cos = &standin::objectStore(server());
        m_standin->signIn();
        ServerArea::currArea().scheme = QStringLiteral("http");
        ENV::tempImageDir = m_dir.filePath(QStringLiteral("media/"));
        sessionHooks().firmId = [] { return std::optional<qint64>(1001); };
        PlatformServices::instance().registerService(m_picker);
        // The firm record's save: a text logo is kept as the firm's logo.
        server().addHandler(QStringLiteral("POST"), QStringLiteral("sys/firm/update"),
                            [this](const standin::Request &req, standin::Server &) {
                                const Json body = req.json();
                                if (!body.is_object() || (body.contains("logo") && !body["logo"].is_string()))
                                    return standin::Reply::envelope(-1, QStringLiteral("参数错误"));
                                if (body.contains("logo")) {
                                    m_savedLogo = QString::fromStdString(body["logo"].get<std::string>());
                                    m_storedWhenSaved = m_cos->objects().keys();
                                }
                                return standin::Reply::envelope(0, QStringLiteral("ok"));
                            });
    }
    void cleanupTestCase() {
        sessionHooks().firmId = [] { return std::optional<qint64>(); };
        ENV::tempImageDir.reset();
        ServerArea::currArea().scheme = QStringLiteral("https");
        Firm::data = FirmData();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        server().clearRequests();
        server().clearFaults();
        m_cos->clearFailures();
        m_picker->calls = 0;
        m_picker->files.clear();
        m_savedLogo.clear();
        m_storedWhenSaved.clear();
        Toast::dismissAll();
    }

    void logoShownAndTaps_data() {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("text"); // empty: the picture is shown
        QTest::addColumn<int>("pickerCalls");
        QTest::newRow("editable, no logo") << true << QString() << QStringLiteral("点击选择\nlogo") << 1;
        QTest::newRow("read only, no logo") << false << QString() << QStringLiteral("logo") << 0;
        QTest::newRow("read only with logo") << false << QStringLiteral("firm/1001/old.png") << QString() << 0;
    }
    void logoShownAndTaps() {
        QFETCH(bool, editable);
        QFETCH(QString, logo);
        QFETCH(QString, text);
        QFETCH(int, pickerCalls);
        m_cos->put(QStringLiteral("firm/1001/old.png"), png(Qt::red));
        Firm::data.logo = logo;
        LogoButton b(60, 60, editable, m_frame->app.get());
        b.show();
        QCOMPARE(b.size(), QSize(60, 60));
        if (text.isEmpty()) {
            QVERIFY(b.image());
            QCOMPARE(b.image()->params().path, std::optional<QString>(logo));
            QCOMPARE(b.image()->params().cosStyle, CosStyle::crop200);
            QTRY_COMPARE(b.image()->shown(), LoadImage::Shown::net);
        } else {
            QVERIFY(b.textLabel());
            QCOMPARE(b.textLabel()->text(), text);
        }
        click(&b); // the picker answers nothing: no change
        QCOMPARE(m_picker->calls, pickerCalls);
        QTest::qWait(50); // a change that must not come: a fixed wait is the check
        QCOMPARE(Firm::data.logo, logo);
        QVERIFY(!b.busy());
        QCOMPARE(server().requestsTo(QStringLiteral("sys/firm/update")).size(), 0);
    }

    void logoChange_data() {
        QTest::addColumn<QString>("fails"); // "", "upload", "save"
        QTest::addColumn<QString>("toast");
        QTest::newRow("stored, saved, old deleted") << QString() << QString();
        QTest::newRow("upload fails") << QStringLiteral("upload") << QStringLiteral("图片上传失败！");
        QTest::newRow("save fails") << QStringLiteral("save") << QStringLiteral("服务繁忙");
    }
    void logoChange() {
        QFETCH(QString, fails);
        QFETCH(QString, toast);
        const QString oldKey = QStringLiteral("firm/1001/old.png");
        m_cos->put(oldKey, png(Qt::red));
        Firm::data.logo = oldKey;
        pickFile(write(QStringLiteral("new.png"), png(Qt::blue)));
        if (fails == QLatin1String("upload"))
            m_cos->failKey(QStringLiteral("firm/"));
        if (fails == QLatin1String("save")) {
            standin::Fault f;
            f.kind = standin::Fault::Kind::NegativeCode;
            f.path = QStringLiteral("sys/firm/update");
            f.message = QStringLiteral("服务繁忙");
            server().addFault(f);
        }
        const QStringList keysBefore = m_cos->objects().keys();
        LogoButton b(60, 60, true, m_frame->app.get());
        b.show();
        QSignalSpy done(&b, &LogoButton::changed);
        click(&b);
        QVERIFY(b.busy());
        QCOMPARE(b.waitText(), std::optional<QString>(QStringLiteral("请稍后...")));
        click(&b); // a second click while it works starts nothing
        QVERIFY(done.wait(5000));
        QCOMPARE(m_picker->calls, 1);
        QCOMPARE(done.first().first().toBool(), fails.isEmpty());
        QVERIFY(!b.busy());
        QTest::qWait(200); // the deletion is not waited for

        QStringList newKeys;
        for (const QString &k : m_cos->objects().keys())
            if (!keysBefore.contains(k))
                newKeys << k;
        if (fails.isEmpty()) {
            QCOMPARE(newKeys.size(), 1);
            const QString key = newKeys.first();
            QVERIFY2(QRegularExpression(QStringLiteral("^firm/1001/[0-9a-f-]{36}\\.png$")).match(key).hasMatch(),
                     qPrintable(key));
            QCOMPARE(m_cos->objects().value(key), png(Qt::blue));
            // Stored before the key was saved; the old picture deleted only after the save.
            QCOMPARE(m_savedLogo, key);
            QVERIFY(m_storedWhenSaved.contains(key));
            QVERIFY(m_storedWhenSaved.contains(oldKey));
            QVERIFY(!m_cos->objects().contains(oldKey));
            QVERIFY(indexOf(QStringLiteral("sys/firm/update")) < indexOf(QStringLiteral("other/cos/delete")));
            QCOMPARE(Firm::data.logo, key);
            QCOMPARE(b.logo().path, std::optional<QString>(key));
            QCOMPARE(b.logo().fileKey, key);
            QCOMPARE(b.image()->params().path, std::optional<QString>(key));
            QTRY_COMPARE(b.image()->shown(), LoadImage::Shown::net);
        } else {
            // The firm keeps its logo, on the service and in the store; nothing new is left.
            QCOMPARE(Firm::data.logo, oldKey);
            QCOMPARE(m_cos->objects().value(oldKey), png(Qt::red));
            QVERIFY2(newKeys.isEmpty(), qPrintable(newKeys.join(',')));
            QCOMPARE(b.logo().fileKey, oldKey);
            QCOMPARE(b.image()->params().path, std::optional<QString>(oldKey));
            QCOMPARE(server().requestsTo(QStringLiteral("sys/firm/update")).size(), fails == QLatin1String("save") ? 1 : 0);
            QVERIFY(ToastWidget::current());
            QVERIFY2(ToastWidget::current()->text().contains(toast), qPrintable(ToastWidget::current()->text()));
        }
    }
    void selectImageShows_data() {
        QTest::addColumn<QString>("record"); // "empty", "bytes", "path"
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<bool>("replace");
        QTest::newRow("no picture: the add icon") << QStringLiteral("empty") << false << false << false;
        QTest::newRow("bytes only: no badge, no replace") << QStringLiteral("bytes") << true << false << false;
        QTest::newRow("a file") << QStringLiteral("path") << true << true << true;
    }
    void selectImageShows() {
        QFETCH(QString, record);
        QFETCH(bool, picture);
        QFETCH(bool, badge);
        QFETCH(bool, replace);
        ImgData img;
        if (record == QLatin1String("bytes")) {
            img.source = ImgSource::bytes;
            img.bytes = png(Qt::red);
        } else if (record == QLatin1String("path")) {
            img = local(QStringLiteral("shown.png"));
        }
        SelectImageParams p;
        p.image = &img;
        SelectImage w(p, m_frame->app.get());
        w.show();
        QCOMPARE(bool(w.picture()), picture);
        QCOMPARE(bool(w.addButton()), !picture);
        QCOMPARE(bool(w.deleteBadge()), badge);
        QCOMPARE(bool(w.replaceButton()), replace);
        if (picture) {
            QCOMPARE(w.picture()->image()->shown(), record == QLatin1String("bytes") ? LoadImage::Shown::bytes : LoadImage::Shown::file);
            QCOMPARE(w.picture()->image()->size(), QSize(70, 70));
            click(w.picture()); // the full-screen view of this one picture
            QTRY_VERIFY(ImageViewer::current());
            closeViewer();
        } else {
            QCOMPARE(w.addButton()->params().icon, std::optional<int>(0xE6A9));
        }
    }

    void selectImageBeforeSelect_data() {
        QTest::addColumn<int>("check"); // -1 none, 0 refuses, 1 allows
        QTest::newRow("no check") << -1;
        QTest::newRow("check refuses") << 0;
        QTest::newRow("check allows") << 1;
    }
    void selectImageBeforeSelect() {
        QFETCH(int, check);
        ImgData img;
        int selected = 0;
        SelectImageParams p;
        p.image = &img;
        if (check >= 0)
            p.beforeSelect = [check] { return check == 1; };
        p.onSelected = [&](ImgData &r) {
            QCOMPARE(&r, &img);
            ++selected;
        };
        SelectImage w(p, m_frame->app.get());
        w.show();
        const QString path = write(QStringLiteral("chosen.png"), png(Qt::blue));
        pickFile(path);
        click(w.addButton());
        const bool allowed = check != 0;
        QTRY_COMPARE(m_picker->calls, allowed ? 1 : 0);
        QTest::qWait(20); // a pick that must not land has had its time
        QTRY_COMPARE(selected, allowed ? 1 : 0);
        QCOMPARE(img.path.value_or(QString()), allowed ? path : QString());
        QCOMPARE(bool(w.picture()), allowed);
        // Cancelling the picker changes nothing.
        if (allowed) {
            m_picker->files.clear();
            click(w.replaceButton());
            QTRY_COMPARE(m_picker->calls, 2);
            QCOMPARE(selected, 1);
            QCOMPARE(img.path, std::optional<QString>(path));
        }
    }

    // An empty slot with a sample picture picks on a tap at the sample, then shows the picture.
    void selectImagePlaceholderPicks() {
        ImgData img;
        SelectImageParams p;
        p.image = &img;
        p.width = 100;
        p.height = 100;
        p.placeholder = [] { return new LoadAssetImage(QStringLiteral("other/yyzz"), 100, 110, BoxFit::contain, QStringLiteral("webp")); };
        SelectImage w(p, m_frame->app.get());
        w.show();
        auto *sample = qobject_cast<LoadAssetImage *>(w.placeholder());
        QVERIFY(sample);
        QVERIFY(!sample->pixmap().isNull()); // packaged and readable
        QVERIFY(w.addButton() && w.addButton()->isAncestorOf(sample));
        const QString path = write(QStringLiteral("sample.png"), png(Qt::blue));
        pickFile(path);
        click(w.addButton());
        QTRY_COMPARE(m_picker->calls, 1);
        QTRY_VERIFY(w.picture());
        QCOMPARE(img.path, std::optional<QString>(path));
        QVERIFY(!w.placeholder());
    }

    void selectImageDelete_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void selectImageDelete() {
        QFETCH(bool, yes);
        ImgData img = local(QStringLiteral("del.png"));
        img.bytes = QByteArray("b");
        const auto before = img.path;
        int deleted = 0;
        SelectImageParams p;
        p.image = &img;
        p.onDelete = [&] { ++deleted; };
        SelectImage w(p, m_frame->app.get());
        w.show();
        click(w.deleteBadge());
        confirm(yes);
        QTRY_COMPARE(deleted, yes ? 1 : 0);
        QCOMPARE(img.path, yes ? std::optional<QString>(QString()) : before);
        QCOMPARE(img.bytes.has_value(), !yes);
        QCOMPARE(img.fileKey, QStringLiteral("goods/1001/del.png")); // the page's save removes the object
        QTRY_COMPARE(bool(w.addButton()), yes);
    }

    void fullWidthImage() {
        ImgData img;
        SelectFullWidthImage w(&img, m_frame->app.get());
        w.resize(300, 200);
        w.show();
        QVERIFY(w.addButton());
        QCOMPARE(w.addButton()->params().iconSize, 80.0);
        pickFile(write(QStringLiteral("wide.png"), png(Qt::blue, QSize(200, 50))));
        click(w.addButton());
        QTRY_VERIFY(w.picture());
        QCOMPARE(img.source, ImgSource::file);
        QTRY_VERIFY(w.picture()->width() > 200);
        QCOMPARE(w.picture()->image()->params().fit, BoxFit::fitWidth);
        // The badge removes the picture at once, without asking.
        click(w.deleteBadge());
        QVERIFY(!DialogRoute::top());
        QVERIFY(img.isEmpty());
        QTRY_VERIFY(w.addButton());
    }

    void imageListPickMoreThanRoom() {
        // 4 pictures and one the user removed before; 5 are picked, 6 fit.
        QList<ImgData> images;
        for (int i = 0; i < 4; ++i)
            images << local(QStringLiteral("old%1.png").arg(i));
        ImgData removed;
        removed.source = ImgSource::net;
        removed.fileKey = QStringLiteral("goods/1001/removed.png");
        images.insert(2, removed);
        SelectImageListParams p;
        p.images = &images;
        p.maxCount = 6;
        SelectImageList w(p, m_frame->app.get());
        w.show();
        QCOMPARE(w.shown().size(), 4);
        QCOMPARE(w.badges().size(), 4);
        QVERIFY(w.addButton());
        pickFiles(5);
        click(w.addButton());
        // The removed record stays (hidden) for the save to delete its object.
        QTRY_COMPARE(images.size(), 7);
        QVERIFY(images[2].isRemoved());
        QCOMPARE(images[2].fileKey, QStringLiteral("goods/1001/removed.png"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(images[i < 2 ? i : i + 1].fileKey, QStringLiteral("goods/1001/old%1.png").arg(i));
        QCOMPARE(QFileInfo(*images[5].path).fileName(), QStringLiteral("pick0.png"));
        QCOMPARE(QFileInfo(*images[6].path).fileName(), QStringLiteral("pick1.png"));
        QTRY_VERIFY(!w.addButton());
        QCOMPARE(w.tiles().size(), 6);
    }

    void imageListDeleteKeepsEmptiedRecord() {
        QList<ImgData> images{local(QStringLiteral("a.png")), local(QStringLiteral("b.png"))};
        images[1].caption = QStringLiteral("背面");
        SelectImageListParams p;
        p.images = &images;
        SelectImageList w(p, m_frame->app.get());
        w.show();
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("imageCaption"))->text(), QStringLiteral("背面"));
        click(w.badges().first());
        confirm(true);
        QTRY_COMPARE(w.shown().size(), 1);
        QCOMPARE(images.size(), 2); // the save step still gets the emptied record
        QVERIFY(images[0].isRemoved());
        QCOMPARE(w.shown().first().fileKey, QStringLiteral("goods/1001/b.png"));
        // Picking more keeps it in the page's list, so the save still deletes its object.
        pickFiles(1);
        click(w.addButton());
        QTRY_COMPARE(w.shown().size(), 2);
        QCOMPARE(images.size(), 3);
        QVERIFY(images[0].isRemoved());
        QCOMPARE(images[1].fileKey, QStringLiteral("goods/1001/b.png"));
        QCOMPARE(QFileInfo(*images[2].path).fileName(), QStringLiteral("pick0.png"));
    }

    void imageListReadOnly() {
        QList<ImgData> images{local(QStringLiteral("r0.png")), local(QStringLiteral("r1.png"))};
        SelectImageListParams p;
        p.images = &images;
        p.readOnly = true;
        p.tileSize = 60;
        SelectImageList w(p, m_frame->app.get());
        w.show();
        QCOMPARE(w.tiles().size(), 2);
        QVERIFY(w.badges().isEmpty());
        QVERIFY(!w.addButton());
        QVERIFY(!w.findChild<DeleteBadge *>());
        QCOMPARE(w.tiles()[1]->image()->size(), QSize(60, 60));
        click(w.tiles()[1]);
        QTRY_VERIFY(ImageViewer::current());
        QCOMPARE(ImageViewer::current()->index(), 1);
        closeViewer();
    }
};

ERP_WIDGET_TEST_MAIN(TstImageControls)

#include "tst_image_controls.moc"

} // namespace tst_image_controls
