#include "pages/web_page.h"

#include "pages/web_view_module.h"
#include "platform/services.h"
#include "util/loaded_module.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// The web view's module is loaded with the first page that shows one.
WebViewModule::Create webViewCreator() {
    static const WebViewModule::Create create =
        LoadedModule::function<WebViewModule::Create>(WebViewModule::kModule, WebViewModule::kCreate);
    return create;
}
} // namespace

WebPage::WebPage(QString url, QString title, QWidget *parent)
    : QWidget(parent), m_url(std::move(url)), m_title(std::move(title)) {
    setObjectName(QStringLiteral("WebPage"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QLabel(m_title, this);
    bar->setObjectName(QStringLiteral("webTitle"));
    bar->setAlignment(Qt::AlignCenter);
    bar->setFixedHeight(45);
    bar->setFont(textStyle(15, {}, true).font());
    lay->addWidget(bar);
    if (embedded()) {
        QWidget *view = webViewCreator()(this, isWebAddress(m_url) ? QUrl(m_url) : QUrl());
        view->setObjectName(QStringLiteral("webView"));
        lay->addWidget(view, 1);
        m_opened = true; // shown here, not in the browser
        return;
    }
    auto *link = new QLabel(this);
    link->setObjectName(QStringLiteral("webAddress"));
    link->setTextFormat(Qt::PlainText);
    link->setText(m_url);
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    link->setAlignment(Qt::AlignCenter);
    link->setWordWrap(true);
    lay->addWidget(link, 1);
}

bool WebPage::embedded() {
#ifdef ERP_HAVE_WEBENGINE
#ifdef Q_OS_UNIX
    // The engine's helper will not start as root with its sandbox on, and the sandbox stays on:
    // as root the page takes the browser's road.
    if (::geteuid() == 0)
        return false;
#endif
    return webViewCreator() != nullptr;
#else
    return false;
#endif
}

bool WebPage::isWebAddress(const QString &url) {
    const QUrl u(url);
    return u.isValid() && (u.scheme() == QLatin1String("https") || u.scheme() == QLatin1String("http"));
}

bool WebPage::openInBrowser(const QString &url) {
    if (!isWebAddress(url))
        return false;
    const QUrl u(url);
    auto *launcher = platform<UrlLauncherService>();
    return launcher && launcher->launch(u);
}

void WebPage::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (!m_opened) {
        m_opened = true;
        openInBrowser(m_url);
    }
}

#include "moc_web_page.cpp"
