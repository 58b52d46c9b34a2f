#include "main/my_app.h"

#include "util/startup_hooks.h"
#include "util/env.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "ui/util/toast_widget.h"
#include "widgets/dialog/dialog_route.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPointer<AppView> g_view;
QPointer<MyApp> g_app;
QPointer<QStackedWidget> g_navigator;
std::optional<QFont> g_baseFont;
} // namespace

double defaultFontScale(const QString &languageCode) {
    return languageCode.startsWith(QLatin1String("zh")) ? 1.0 : 0.9333333333333333;
}

AppView::AppView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AppView"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    g_view = this;
}

AppView::~AppView() = default;

AppView *AppView::instance() { return g_view; }

RestartWidget::RestartWidget(Builder builder, QWidget *parent) : QWidget(parent), m_builder(std::move(builder)) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    restart();
}

void RestartWidget::restart() {
    ++m_key;
    if (m_child) {
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = m_builder ? m_builder(this) : new QWidget(this);
    layout()->addWidget(m_child);
    if (m_key > 1) {
        QTimer::singleShot(0, this, [] {
            if (startupHooks().reapplyLanguage)
                startupHooks().reapplyLanguage();
        });
    }
}

void RestartWidget::restartApp(QWidget *context) {
    RestartWidget *target = nullptr;
    for (QWidget *w = context; w && !target; w = w->parentWidget())
        target = qobject_cast<RestartWidget *>(w);
    // Windows and dialogs are hosted beside the wrapper, not under it: the application's own.
    if (!target && g_app)
        target = g_app->restartWidget();
    if (!target)
        return;
    // The routes over the tree belong to the interface being thrown away: closed first, top
    // down, so that none is left over the rebuilt tree and their awaiters end.
    QList<QPointer<DialogRoute>> routes;
    for (DialogRoute *r : DialogRoute::stack())
        routes.prepend(r);
    for (const QPointer<DialogRoute> &route : routes) {
        if (!route || route->isClosed())
            continue;
        QWidget *host = route->parentWidget();
        if (host && (host->isAncestorOf(target) || target->isAncestorOf(route)))
            route->pop();
    }
    target->restart();
}

MyApp::MyApp(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MyApp"));
    g_app = this;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // Toasts float over the whole frame.
    ToastWidget::setHost(this);
    m_restart = new RestartWidget(
        [this](QWidget *parent) -> QWidget * {
            applyTextScale();
            if (startupHooks().applyTheme)
                startupHooks().applyTheme(this);
            auto *nav = new QStackedWidget(parent);
            nav->setObjectName(QStringLiteral("navigator"));
            g_navigator = nav;
            QWidget *first = startupHooks().firstScreen ? startupHooks().firstScreen(nav) : new LoginPlaceholder(nav);
            nav->addWidget(first);
            return nav;
        },
        this);
    lay->addWidget(m_restart);
    if (QWidget *w = window())
        w->setWindowTitle(tFix(QStringLiteral("Quenlo进销存")));
}

MyApp::~MyApp() {
    if (ToastWidget::host() == this)
        ToastWidget::setHost(nullptr);
}

MyApp *MyApp::instance() { return g_app; }

QStackedWidget *MyApp::navigator() { return g_navigator; }

void MyApp::applyTextScale() {
    const QString code = startupHooks().languageCode ? startupHooks().languageCode() : QStringLiteral("zh_CN");
    ENV::fontScaleFactor = SpUtil::getDouble(QStringLiteral("fontScaleFactor"), defaultFontScale(code));
    if (!g_baseFont)
        g_baseFont = QApplication::font();
    QFont f = *g_baseFont;
    const double base = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    f.setPointSizeF(base * ENV::fontScaleFactor);
    QApplication::setFont(f);
}

void MyApp::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    if (auto *t = ToastWidget::current())
        t->move((width() - t->width()) / 2, (height() - t->height()) / 2);
}

UnknownPage::UnknownPage(QWidget *parent) : QWidget(parent) {
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(tt(QStringLiteral("未知页面")), this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    lay->addWidget(title);
    lay->addStretch();
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(IconProvider::pixmap(0xE6D7, 160, QColor(0xCC, 0xCC, 0xCC), devicePixelRatioF()));
    lay->addWidget(icon);
    auto *text = new QLabel(tt(QStringLiteral("页面没有找到，请升级最新版本")), this);
    text->setObjectName(QStringLiteral("message"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color:#A5A5A5;font-size:13.6px;"));
    lay->addWidget(text);
    lay->addStretch();
}

LoginPlaceholder::LoginPlaceholder(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LoginForm"));
    auto *lay = new QVBoxLayout(this);
    auto *label = new QLabel(tt(QStringLiteral("登录")), this);
    label->setAlignment(Qt::AlignCenter);
    lay->addWidget(label);
}

#include "moc_my_app.cpp"
