// The embedded web view, a module of its own: Qt WebEngine and the libraries it pulls in are
// loaded when the first web page opens, not at each start.
#include "pages/web_view_module.h"

#include <QUrl>
#include <QWebEngineView>
#include <type_traits>

extern "C" Q_DECL_EXPORT QWidget *erpCreateWebView(QWidget *parent, const QUrl &url) {
    auto *view = new QWebEngineView(parent);
    if (!url.isEmpty())
        view->setUrl(url);
    return view;
}
static_assert(std::is_same_v<decltype(&erpCreateWebView), WebViewModule::Create>);
