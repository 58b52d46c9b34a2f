// The SMTP server's replies as a mail's transfer meets them: a loopback server over TLS, with a
// certificate of the test's own authority, answers each command of the transfer with the next
// reply of the input (replies are separated by a zero byte; the first is the greeting) and ends
// the connection when they run out. Whatever it answers, the transfer ends, and its failure text
// never carries the password. The server keeps no time of its own: it waits for the command a
// reply's final line calls for, so that each reply meets the command it answers however slow
// the client is, and an input runs as fast as the two sides talk.
#include "fuzz_support.h"
#include "standin_smtp.h"
#include "util/smtp_mail.h"
#include "util/smtp_transfer.h"

#include <QFile>
#include <QList>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" bool erpSmtpTransfer(const SmtpSettings &settings, const MailMessage &message, QString *failure);

namespace {
const QString kPassword = QStringLiteral("fuzz-secret-pw");
int s_listener = -1;
quint16 s_port = 0;
SSL_CTX *s_tls = nullptr;

// The target runs in a network namespace of its own (scripts/fuzz), whose loopback starts
// down: the server and the transfer meet on it, and nothing else can be reached.
void loopbackUp() {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    if (s >= 0 && ioctl(s, SIOCGIFFLAGS, &ifr) == 0 && !(ifr.ifr_flags & IFF_UP)) {
        ifr.ifr_flags |= IFF_UP;
        ioctl(s, SIOCSIFFLAGS, &ifr);
    }
    if (s >= 0)
        close(s);
}

// The client sends its next command once a reply's final line has reached it, and no earlier:
// the server waits for that command before it answers, and goes on at once with the next part of
// a reply whose end the client has not yet seen. A command that does not come (the client read the
// reply otherwise) is waited for at most this long: over the loopback a command comes within a
// few milliseconds, and a whole second here was most of what a campaign spent.
constexpr int kCommandWaitMs = 100;

// A final line: three digits and a space, or the three digits alone ("250\r\n"; the client waits
// on after "250\n"). A line the client may take for final but this does not only lets the server
// go on without waiting; the other way round would stall the conversation.
bool finalLine(const QByteArray &line) {
    const auto digit = [&line](int i) { return line[i] >= '0' && line[i] <= '9'; };
    return line.size() >= 5 && digit(0) && digit(1) && digit(2) &&
           (line[3] == ' ' || (line[3] == '\r' && line.size() == 5));
}

// What the client has been told and has answered.
struct Conversation {
    QByteArray partial;       // the part of a line sent so far
    QList<QByteArray> finals; // the code of each final line sent
    qsizetype commands = 0;   // commands (a message's data among them) received
    bool lastWasData = false;
    QByteArray got;

    void told(const QByteArray &reply) {
        partial += reply;
        for (qsizetype end; (end = partial.indexOf('\n')) >= 0; partial.remove(0, end + 1))
            if (finalLine(partial.left(end + 1)))
                finals += partial.left(3);
    }
    bool owed() const { return finals.size() > commands; }
    // The command owed, as the client frames it: the message's data after a DATA the server
    // took with 354, else a line.
    enum class Heard { command, closed, silent };
    Heard hear(SSL *ssl, int fd) {
        const bool data = lastWasData && finals[commands] == "354";
        const QByteArray end = data ? QByteArrayLiteral("\r\n.\r\n") : QByteArrayLiteral("\r\n");
        for (;;) {
            if (const qsizetype at = got.indexOf(end); at >= 0) {
                lastWasData = !data && got.left(at).trimmed().toUpper() == "DATA";
                got.remove(0, at + end.size());
                ++commands;
                return Heard::command;
            }
            if (SSL_pending(ssl) == 0) {
                pollfd in{fd, POLLIN, 0};
                if (poll(&in, 1, kCommandWaitMs) <= 0)
                    return Heard::silent;
            }
            char buffer[4096];
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0)
                return Heard::closed;
            got.append(buffer, n);
        }
    }
};

std::atomic<int> s_silences{0};

void serve(const QList<QByteArray> &replies) {
    pollfd pending{s_listener, POLLIN, 0};
    if (poll(&pending, 1, 5000) <= 0)
        return;
    const int fd = accept(s_listener, nullptr, nullptr);
    if (fd < 0)
        return;
    // Each part goes out as it is written: held back for the client's acknowledgement of the one
    // before (which the client delays while it waits for the rest), a part waited 40 ms.
    const int noDelay = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    SSL *ssl = SSL_new(s_tls);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
        Conversation talk;
        bool closed = false;
        for (qsizetype next = 0; next < replies.size() && !closed; ++next) {
            const QByteArray &reply = replies[next];
            if (!reply.isEmpty() && SSL_write(ssl, reply.constData(), int(reply.size())) <= 0)
                break;
            talk.told(reply);
            while (talk.owed() && !closed) {
                const Conversation::Heard heard = talk.hear(ssl, fd);
                closed = heard == Conversation::Heard::closed;
                if (heard == Conversation::Heard::silent) {
                    ++s_silences; // the client took the reply otherwise: what it waits for comes next
                    talk.commands = talk.finals.size();
                }
            }
        }
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    close(fd);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::start(argc, argv);
    std::signal(SIGPIPE, SIG_IGN); // a client gone mid-reply is a failed write, not the end
    const standin::TestPki pki = standin::TestPki::make(QStringLiteral("Fuzz SMTP Test CA"));
    const QString ca = fuzz::scratchPath(QStringLiteral("smtp-ca.pem"));
    QFile f(ca);
    if (!f.open(QIODevice::WriteOnly) || f.write(pki.caCert) != pki.caCert.size())
        std::abort();
    f.close();
    SmtpMail::setCaFile(ca);

    s_tls = SSL_CTX_new(TLS_server_method());
    BIO *certBio = BIO_new_mem_buf(pki.serverCert.constData(), int(pki.serverCert.size()));
    X509 *cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO *keyBio = BIO_new_mem_buf(pki.serverKey.constData(), int(pki.serverKey.size()));
    EVP_PKEY *key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    if (!cert || !key || SSL_CTX_use_certificate(s_tls, cert) != 1 || SSL_CTX_use_PrivateKey(s_tls, key) != 1)
        std::abort();
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);

    loopbackUp();
    s_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (s_listener < 0 || bind(s_listener, reinterpret_cast<sockaddr *>(&addr), len) != 0 || listen(s_listener, 4) != 0 ||
        getsockname(s_listener, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        std::abort();
    s_port = ntohs(addr.sin_port);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QByteArray> replies = fuzz::bytes(data, size).split('\0');
    std::thread server(serve, replies);

    SmtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = s_port;
    settings.userName = QStringLiteral("shop@example.com");
    settings.password = kPassword;
    settings.senderName = QStringLiteral("测试商行");
    MailMessage message;
    message.to = QStringLiteral("buyer@example.com");
    message.subject = QStringLiteral("销售单 XS001");
    message.text = QStringLiteral("您好，附上单据。\n.\n..\n");
    QString failure;
    const int silencesBefore = s_silences;
    const bool sent = erpSmtpTransfer(settings, message, &failure);
    server.join();
    if (std::getenv("ERP_FUZZ_LOG"))
        std::fprintf(stderr, "fuzz_smtp: %s %s%s\n", sent ? "sent" : "failed:", qPrintable(failure),
                     s_silences > silencesBefore ? " (a command waited for did not come)" : "");
    if (!sent && failure.isEmpty()) {
        std::fprintf(stderr, "fuzz_smtp: a failed transfer without its reason\n");
        std::abort();
    }
    if (failure.contains(kPassword) || failure.contains(QString::fromLatin1(kPassword.toUtf8().toBase64()))) {
        std::fprintf(stderr, "fuzz_smtp: the failure text carries the password\n");
        std::abort();
    }
    return 0;
}
