#pragma once
// The seam of the embedded web view: Qt WebEngine lives in the module "web_view", which the
// web page loads when the first one opens (see util/loaded_module.h).
class QUrl;
class QWidget;

namespace WebViewModule {
inline constexpr const char *kModule = "web_view";
inline constexpr const char *kCreate = "erpCreateWebView";
// Creates the view under parent and opens url in it (an empty url opens nothing).
using Create = QWidget *(*)(QWidget *parent, const QUrl &url);
} // namespace WebViewModule
