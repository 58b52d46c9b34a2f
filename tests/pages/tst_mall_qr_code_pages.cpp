// labels: gui integration
// The shop's two code pages offscreen against the stand-in: the page path and "owner_id" the
// mini-program code is asked for (default choice, a member, another region), the staff list
// with the default choice first and its add by name, the mini-program share captured at
// 2160 × 2160, and the web share a 512 × 512 PNG that reads back as the page's link.
#include "widget_test_main.h"
#include "fake_services.h"
#include "model/config/firm.h"
#include "model/mall/mall_qr_code.h"
#include "network/dio_utils.h"
#include "pages/mall/mall_qr_code_page.h"
#include "platform/platform_services.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "util/server_area.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <ZXing/ReadBarcode.h>

namespace tst_mall_qr_code_pages {

using Json = nlohmann::ordered_json;

QString readCode(const QImage &image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    const ZXing::ByteArray &bytes = r.bytes();
    return r.isValid() ? QString::fromUtf8(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))
                       : QString();
}

QByteArray pngOf(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

BottomDataSheet *shownSheet() {
    for (QWidget *w : QApplication::allWidgets())
        if (auto *sheet = qobject_cast<BottomDataSheet *>(w); sheet && sheet->isVisible())
            return sheet;
    return nullptr;
}

class TstMallQrCodePages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeFileSelector> m_selector = std::make_shared<testenv::FakeFileSelector>();
    QTemporaryDir m_dir;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }
    QList<standin::Request> codeRequests() { return server().requestsTo(QStringLiteral("mina/share/page")); }
    template <class P> std::unique_ptr<P> openPage() {
        auto page = std::make_unique<P>(m_frame->app.get());
        page->resize(420, 800);
        page->show();
        return page;
    }
    // The stand-in names the code picture after the path; it is stored for the page to load.
    void storeCodePicture(const QString &path) {
        const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex().left(12);
        QImage code(430, 430, QImage::Format_RGB32);
        code.fill(Qt::darkGreen);
        standin::objectStore(server()).put(QStringLiteral("mina/code/") + QString::fromLatin1(hash) +
                                               QStringLiteral(".png"),
                                           pngOf(code));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::objectStore(server());
        // No module of the firm is barred: every window opens.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        PlatformServices::instance().registerService(m_selector);
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.ownerId = 3;
        Firm::signIn(record);
        OwnerData def;
        def.id = 3;
        def.shopId = 8;
        Firm::defaultOwner = def;
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        rows("owner").clear();
        for (int i = 1; i <= 35; ++i)
            rows("owner").append(Json{{"id", 100 + i}, {"name", QStringLiteral("员工%1").arg(i).toStdString()}});
        server().clearRequests();
        m_selector->path = m_dir.filePath(QStringLiteral("code.png"));
        m_selector->proposed.clear();
        QFile::remove(*m_selector->path);
    }
    void cleanup() {
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
        m_dialogs.reset();
    }

    void codePath_data() {
        QTest::addColumn<QString>("region");
        QTest::addColumn<qint64>("owner");
        QTest::addColumn<QString>("path");
        QTest::newRow("default choice") << "" << qint64(-1) << "pages/home/index?firmId=1001&server=china";
        QTest::newRow("member 12") << "" << qint64(12) << "pages/home/index?firmId=1001&server=china&ownerId=12";
        QTest::newRow("asia region") << "sgp" << qint64(-1) << "pages/home/index?firmId=1001&server=sgp";
    }
    // The code is asked for the page path of the region in force; "owner_id" only with a member,
    // and a new choice shows "正在生成二维码..." until its code has come.
    void codePath() {
        QFETCH(QString, region);
        QFETCH(qint64, owner);
        QFETCH(QString, path);
        const QString savedKey = ServerArea::currArea().key;
        if (!region.isEmpty())
            ServerArea::currArea().key = region;
        auto restore = qScopeGuard([&] { ServerArea::currArea().key = savedKey; });
        auto page = openPage<MallQrCodePage>();
        QTRY_VERIFY(page->codeKey());
        if (owner >= 0) {
            OwnerData member;
            member.id = owner;
            member.name = QStringLiteral("张三");
            server().clearRequests();
            auto pending = page->setOwner(member);
            QVERIFY(!page->codeKey());
            QVERIFY(page->findChild<QLabel *>(QStringLiteral("codeWaiting")));
            QTRY_VERIFY(page->codeKey());
        }
        QCOMPARE(codeRequests().size(), qsizetype(1));
        const Json body = codeRequests().first().json();
        QCOMPARE(QString::fromStdString(body["page_path"].get<std::string>()), path);
        QCOMPARE(body.contains("owner_id"), owner >= 0);
        if (owner >= 0)
            QCOMPARE(body["owner_id"].get<qint64>(), owner);
    }

    // The staff list starts with the default choice, then 30 members a page; a member's row
    // makes the code for that member.
    void staffList() {
        auto page = openPage<MallQrCodePage>();
        QTRY_VERIFY(page->codeKey());
        auto choosing = page->chooseOwner();
        BottomDataSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shownSheet()));
        QTRY_COMPARE(sheet->entries().size() > 0 && !sheet->loading(), true);
        const auto first = std::any_cast<OwnerData>(sheet->entries().first().data);
        QVERIFY(!first.id);
        QCOMPARE(first.name, std::optional<QString>(QStringLiteral("默认")));
        QVERIFY(sheet->entries().first().checked);
        const QList<standin::Request> lists = server().requestsTo(QStringLiteral("base/owner/list"));
        QVERIFY(!lists.isEmpty());
        QCOMPARE(lists.first().queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("30")));
        QVERIFY(sheet->entries().size() >= 31);
        QCOMPARE(std::any_cast<OwnerData>(sheet->entries().at(1).data).id, std::optional<qint64>(101));
        server().clearRequests();
        sheet->tapEntry(2);
        QTRY_VERIFY(choosing.isReady());
        QCOMPARE(page->owner().id, std::optional<qint64>(102));
        QTRY_VERIFY(page->codeKey());
        QCOMPARE(codeRequests().last().json()["owner_id"].get<qint64>(), 102);
    }

    void addByName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("added");
        QTest::newRow("empty name") << "" << false;
        QTest::newRow("cancelled") << "-" << false;
        QTest::newRow("a name") << "王五" << true;
    }
    // The add button asks for a name; a name saves a salesperson who becomes the choice, an
    // empty name or a cancel sends nothing; the list closes in every case.
    void addByName() {
        QFETCH(QString, typed);
        QFETCH(bool, added);
        auto page = openPage<WebMallQrCodePage>();
        const QString linkBefore = page->link();
        m_dialogs->inputAnswers = {typed == QLatin1String("-") ? std::nullopt : std::optional<QString>(typed)};
        auto choosing = page->chooseOwner();
        BottomDataSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shownSheet()));
        server().clearRequests();
        auto adding = sheet->add();
        QTRY_VERIFY(choosing.isReady());
        QCOMPARE(m_dialogs->inputRequests.size(), qsizetype(1));
        QCOMPARE(m_dialogs->inputRequests.first().title, QStringLiteral("请输入业务员名称"));
        const QList<standin::Request> posts = server().requestsTo(QStringLiteral("base/owner/list"));
        const qsizetype postCount =
            std::count_if(posts.begin(), posts.end(), [](const standin::Request &r) { return r.method == "POST"; });
        QCOMPARE(postCount, qsizetype(added ? 1 : 0));
        QVERIFY(!shownSheet());
        if (!added) {
            QVERIFY(!page->owner().id);
            QCOMPARE(page->link(), linkBefore);
            return;
        }
        const Json body = posts.last().json();
        QCOMPARE(QString::fromStdString(body["name"].get<std::string>()), typed);
        QCOMPARE(body["shop_id"].get<qint64>(), 8);
        QVERIFY(page->owner().id);
        QCOMPARE(page->owner().name, std::optional<QString>(typed));
        QCOMPARE(readCode(page->qrImage()), page->link());
        QVERIFY(page->link() != linkBefore);
    }

    // The mini-program share is the picture area at ratio 6 under "share_" and six digits.
    void miniProgramShare() {
        storeCodePicture(QStringLiteral("pages/home/index?firmId=1001&server=") + ServerArea::currArea().key);
        ServerArea::currArea().scheme = QStringLiteral("http"); // the stand-in's image host speaks plain HTTP
        auto restore = qScopeGuard([] { ServerArea::currArea().scheme = QStringLiteral("https"); });
        auto page = openPage<MallQrCodePage>();
        QTRY_VERIFY_WITH_TIMEOUT(!page->loading(), 5000);
        QVERIFY(page->captureArea());
        QVERIFY(page->captureArea()->findChild<QWidget *>(QStringLiteral("codeLogo")));
        testenv::wait(page->share());
        QCOMPARE(m_selector->proposed.size(), qsizetype(1));
        QVERIFY(QRegularExpression(QStringLiteral("^share_[0-9]{6}\\.png$")).match(m_selector->proposed.first()).hasMatch());
        QImage saved;
        QVERIFY(saved.load(*m_selector->path, "PNG"));
        QCOMPARE(saved.size(), QSize(2160, 2160));
    }

    // A refused code request leaves "正在生成二维码..." with nothing to capture: the share fails
    // and says so; choosing a member tries again.
    void codeRefused() {
        standin::Fault refused;
        refused.kind = standin::Fault::Kind::NegativeCode;
        refused.path = QStringLiteral("mina/share/page");
        server().addFault(refused);
        auto page = openPage<MallQrCodePage>();
        QTRY_COMPARE(codeRequests().size(), qsizetype(1));
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(!page->codeKey());
        QVERIFY(page->findChild<QLabel *>(QStringLiteral("codeWaiting")));
        testenv::wait(page->share());
        QVERIFY(m_selector->proposed.isEmpty());
        QVERIFY(m_dialogs->currentText().startsWith(QStringLiteral("分享失败: ")));
        server().clearFaults();
        testenv::wait(page->setOwner(MallQrCode::defaultOwner()));
        QVERIFY(page->codeKey());
    }

    // The web share is a 512 × 512 PNG that reads back as the link of the member chosen.
    void webShare() {
        auto page = openPage<WebMallQrCodePage>();
        OwnerData member;
        member.id = 77;
        member.name = QStringLiteral("李四");
        page->setOwner(member);
        QVERIFY(page->link().startsWith(ServerArea::currArea().mallUrl));
        testenv::wait(page->share());
        QImage saved;
        QVERIFY(saved.load(*m_selector->path, "PNG"));
        QCOMPARE(saved.size(), QSize(512, 512));
        QCOMPARE(readCode(saved), page->link());
        QCOMPARE(page->link(), MallQrCode::webLink(member));
    }
};

ERP_WIDGET_TEST_MAIN(TstMallQrCodePages)

#include "tst_mall_qr_code_pages.moc"

} // namespace tst_mall_qr_code_pages
