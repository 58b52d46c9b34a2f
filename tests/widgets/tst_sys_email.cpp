// labels: gui integration
// Mail: the address check against the stand-in service, and documents sent from the send
// dialog to a loopback SMTP server over TLS with its own test authority.
#include "widget_test_main.h"
#include "standin_fixture.h"
#include "standin_mail_routes.h"
#include "standin_smtp.h"
#include "test_env.h"
#include "util/env.h"
#include "util/smtp_mail.h"
#include "util/sys_email.h"
#include "ui/util/toast_widget.h"
#include "widget_fixture.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/send_email_dialog.h"
#include "widgets/text/super_rich_text.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace tst_sys_email {

namespace {
const QString kSender = QStringLiteral("shop@example.com");
const QString kPassword = QStringLiteral("s3cret-Pass");

QString tipsText() {
    DialogRoute *top = DialogRoute::top();
    if (!top || top->isClosed())
        return QString();
    auto *content = top->findChild<QLabel *>(QStringLiteral("content"));
    return content ? content->text() : QString();
}

void closeAll() {
    for (DialogRoute *r : DialogRoute::stack())
        r->pop();
    QTest::qWait(10); // the closed routes are deleted before the next test
}
} // namespace

class TstSysEmail : public QObject {
    Q_OBJECT

    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<standin::SmtpServer> m_smtp;
    QTemporaryDir m_tmp;

    QString mediaDir() const { return m_tmp.filePath(QStringLiteral("media/")); }

    SendEmailPanel *openPanel(const QString &to, const QString &subject, const QString &ext) {
        SendEmailPanel::sendTpEmail(QByteArray("%PDF-1.4 test"), nullptr, to, subject, ext);
        SendEmailPanel *panel = nullptr;
        (void)QTest::qWaitFor([&] {
            DialogRoute *top = DialogRoute::top();
            return (panel = top ? top->findChild<SendEmailPanel *>() : nullptr) != nullptr;
        }, 5000);
        return panel;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMailRoutes(m_standin->server());
        m_smtp = std::make_unique<standin::SmtpServer>(kSender, kPassword);
        QVERIFY(m_smtp->start());
        ENV::tempImageDir = mediaDir();
        QDir().mkpath(mediaDir());
        SysEmail::firmSettings = [this] {
            SmtpSettings s;
            s.host = QStringLiteral("127.0.0.1");
            s.port = m_smtp->port();
            s.userName = kSender;
            s.password = kPassword;
            s.senderName = QStringLiteral("测试商行");
            return s;
        };
    }
    void cleanupTestCase() {
        closeAll();
        SysEmail::firmSettings = [] { return SmtpSettings{}; };
        SmtpMail::setCaFile(QString());
        ENV::tempImageDir.reset();
        m_smtp.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() { SmtpMail::setCaFile(m_smtp->caFile()); }
    void cleanup() { closeAll(); }

    void sendsThroughTheDialog() {
        SendEmailPanel *panel = openPanel(QStringLiteral("buyer@example.com"), QStringLiteral("销售单 XS001"), QStringLiteral("pdf"));
        QVERIFY(panel);
        QCOMPARE(panel->recipientField()->text(), QStringLiteral("buyer@example.com"));
        QVERIFY(qobject_cast<ExIcon *>(panel->preview())); // the PDF sign
        panel->contentField()->setPlainText(QStringLiteral("您好，附件是本次的销售单。"));
        const qsizetype before = m_smtp->mails().size();
        QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_smtp->mails().size(), before + 1, 15000);
        QTRY_COMPARE(tipsText(), QStringLiteral("邮件已成功发送到buyer@example.com"));
        const standin::SmtpMailRecord &mail = m_smtp->mails().last();
        QCOMPARE(mail.authUser, kSender);
        QCOMPARE(mail.mailFrom, QStringLiteral("<shop@example.com>"));
        QCOMPARE(mail.recipients, QStringList{QStringLiteral("<buyer@example.com>")});
        QCOMPARE(mail.attachmentNames(), QStringList{QStringLiteral("销售单 XS001.pdf")});
        QCOMPARE(mail.header("From"), SmtpMail::encodeHeaderText(QStringLiteral("测试商行")) + " <shop@example.com>");
        QCOMPARE(mail.header("Subject"), SmtpMail::encodeHeaderText(QStringLiteral("销售单 XS001")));
        // a numeric zone offset, never a zone name mail programs read differently
        QVERIFY(QRegularExpression(QStringLiteral(R"(^\w{3}, \d{2} \w{3} \d{4} \d{2}:\d{2}:\d{2} [+-]\d{4}$)"))
                    .match(QString::fromUtf8(mail.header("Date")))
                    .hasMatch());
        QVERIFY(mail.data.contains(QStringLiteral("您好，附件是本次的销售单。").toUtf8()));
        QVERIFY(!mail.data.contains(kPassword.toUtf8()));
        QVERIFY(QFile::exists(mediaDir() + QStringLiteral("销售单 XS001.pdf")));
    }

    void pngPreviewsThePicture() {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QByteArray png = testenv::pngBytes(img);
        SendEmailPanel::sendTpEmail(png, nullptr, QStringLiteral("a@example.com"), QStringLiteral("page"), QStringLiteral("png"));
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<SendEmailPanel *>());
        auto *panel = DialogRoute::top()->findChild<SendEmailPanel *>();
        QVERIFY(panel);
        auto *preview = qobject_cast<QLabel *>(panel->preview());
        QVERIFY(preview && !preview->pixmap().isNull());
        QCOMPARE(preview->size(), QSize(50, 50));
    }

    void wrongAuthorityFails() {
        SmtpMail::setCaFile(m_smtp->otherCaFile());
        SendEmailPanel *panel = openPanel(QStringLiteral("buyer@example.com"), QStringLiteral("对账单"), QStringLiteral("pdf"));
        QVERIFY(panel);
        const qsizetype before = m_smtp->mails().size();
        QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(tipsText().startsWith(QStringLiteral("邮件发送失败,")), 15000);
        QVERIFY(tipsText().endsWith(QStringLiteral("\n\n请检查系统邮箱配置是否有误")));
        QCOMPARE(m_smtp->mails().size(), before);
        // The send dialog stays for another try.
        QVERIFY(DialogRoute::stack().size() >= 2);
        QVERIFY(!DialogRoute::stack()[DialogRoute::stack().size() - 2]->isClosed());
    }

    void subjectCannotLeaveTheFolder_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("attachment");
        QTest::newRow("slash") << QStringLiteral("../escaped") << QStringLiteral(".._escaped.pdf");
        QTest::newRow("nested slash") << QStringLiteral("a/b") << QStringLiteral("a_b.pdf");
        QTest::newRow("backslash") << QStringLiteral("..\\escaped") << QStringLiteral(".._escaped.pdf");
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("_.pdf");
        QTest::newRow("a firm date format") << QStringLiteral("张三 2026/01/01 ~ 2026/01/31 对账单")
                                            << QStringLiteral("张三 2026_01_01 ~ 2026_01_31 对账单.pdf");
    }
    // The subject is the user's text: the attachment takes a file name made safe from it and
    // stays in the folder; the mail goes out with the subject as typed.
    void subjectCannotLeaveTheFolder() {
        QFETCH(QString, subject);
        QFETCH(QString, attachment);
        const QStringList outsideBefore = QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        SendEmailPanel *panel = openPanel(QStringLiteral("buyer@example.com"), subject, QStringLiteral("pdf"));
        QVERIFY(panel);
        const qsizetype before = m_smtp->mails().size();
        QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_smtp->mails().size(), before + 1, 15000);
        QCOMPARE(m_smtp->mails().last().attachmentNames(), QStringList{attachment});
        if (subject.size() < 12) // short enough for one encoded word
            QCOMPARE(m_smtp->mails().last().header("Subject"), SmtpMail::encodeHeaderText(subject));
        QVERIFY(QFile::exists(mediaDir() + attachment));
        QCOMPARE(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outsideBefore);
        QVERIFY(!QFile::exists(m_tmp.filePath(QStringLiteral("escaped.pdf"))));
        QVERIFY(!QFile::exists(mediaDir() + QStringLiteral("b.pdf")));
    }

    void blankFieldsAreRefused_data() {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("toast");
        QTest::newRow("recipient of blanks") << QStringLiteral("   ") << QStringLiteral("s") << QStringLiteral("收件人邮箱不能为空!");
        QTest::newRow("subject of blanks") << QStringLiteral("a@example.com") << QStringLiteral("  ") << QStringLiteral("邮件标题不能为空!");
    }
    void blankFieldsAreRefused() {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, toast);
        SendEmailPanel *panel = openPanel(to, subject, QStringLiteral("pdf"));
        QVERIFY(panel);
        const qsizetype before = m_smtp->mails().size();
        QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
        QVERIFY(ToastWidget::current());
        QCOMPARE(ToastWidget::current()->text(), toast);
        QTest::qWait(50); // a send that must not come has had its time
        QCOMPARE(m_smtp->mails().size(), before);
        QCOMPARE(DialogRoute::top()->findChild<SendEmailPanel *>(), panel);
    }

    void wrongPasswordIsReported() {
        const auto settings = SysEmail::firmSettings;
        SmtpSettings s = settings();
        s.password = QStringLiteral("wrong");
        MailMessage m;
        m.to = QStringLiteral("b@example.com");
        m.subject = QStringLiteral("x");
        const auto failure = testenv::wait(SmtpMail::send(s, m));
        QVERIFY(failure);
        QVERIFY(!failure->contains(QStringLiteral("wrong")));
        QVERIFY(m_smtp->authFailures() >= 1);
    }

    void unconfiguredMailboxLeadsToTheSettings() {
        const auto settings = SysEmail::firmSettings;
        SysEmail::firmSettings = [] { return SmtpSettings{}; };
        int opened = 0;
        SysEmail::openEmailConfigPage = [&opened] { ++opened; };
        SendEmailPanel::sendTpEmail(QByteArray("x"), nullptr, QStringLiteral("a@example.com"), QStringLiteral("s"), QStringLiteral("pdf"));
        QTest::qWait(20); // a panel that must not open has had its time
        DialogRoute *top = DialogRoute::top();
        QVERIFY(top && !top->findChild<SendEmailPanel *>());
        auto *question = top->findChild<QLabel *>(QStringLiteral("question"));
        QVERIFY(question);
        QVERIFY(question->text().contains(QStringLiteral("邮箱配置")));
        QTest::mouseClick(top->findChild<ExIconButton *>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_COMPARE(opened, 1);
        SysEmail::firmSettings = settings;
    }

    void verifyEmail() {
        auto &server = m_standin->server();
        server.clearRequests();
        QVERIFY(testenv::wait(SysEmail::verifyEmail(QStringLiteral("ok@example.com"))));
        QVERIFY(!SysEmail::errorEmailList().contains(QStringLiteral("ok@example.com")));
        closeAll();

        // Refused by the service: remembered, and refused at once the next time.
        QVERIFY(!testenv::wait(SysEmail::verifyEmail(QStringLiteral("x@shop.invalid"))));
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("emailRefusal")));
        auto *text = DialogRoute::top()->findChild<SuperRichText *>(QStringLiteral("content"));
        QVERIFY(text && text->plainText().contains(QStringLiteral("x@shop.invalid")));
        QVERIFY(!text->plainText().contains(QStringLiteral("┋")));
        closeAll();
        const qsizetype sent = server.requestsTo(QStringLiteral("sys/login/verify_email")).size();
        QCOMPARE(sent, 2);
        QVERIFY(!testenv::wait(SysEmail::verifyEmail(QStringLiteral("x@shop.invalid"))));
        QCOMPARE(server.requestsTo(QStringLiteral("sys/login/verify_email")).size(), sent);
        closeAll();

        // The service cannot answer: the address is remembered as well.
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("sys/login/verify_email");
        f.message = QStringLiteral("服务暂不可用");
        server.addFault(f);
        QVERIFY(!testenv::wait(SysEmail::verifyEmail(QStringLiteral("later@example.com"))));
        QTRY_COMPARE(tipsText(), QStringLiteral("服务暂不可用"));
        QVERIFY(SysEmail::errorEmailList().contains(QStringLiteral("later@example.com")));
    }
};

ERP_WIDGET_TEST_MAIN(TstSysEmail)

#include "tst_sys_email.moc"

} // namespace tst_sys_email
