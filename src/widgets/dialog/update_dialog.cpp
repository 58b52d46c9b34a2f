#include "widgets/dialog/update_dialog.h"

#include "util/language.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/number_progress.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
UpdateDialog *g_current = nullptr;
constexpr int kWidth = 400;
} // namespace

UpdateWidget::UpdateWidget(QString title, QString updateContent, QString updateButtonText, QColor backgroundColor,
                           bool isForce, std::function<void()> onUpdate, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), m_force(isForce) {
    setObjectName(QStringLiteral("UpdateWidget"));
    setFixedWidth(kWidth);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *top = new QLabel(this);
    const QPixmap pm(QStringLiteral(":/assets/images/update_bg_app_top.png"));
    if (!pm.isNull())
        top->setPixmap(pm.scaledToWidth(kWidth, Qt::SmoothTransformation));
    else
        top->setFixedHeight(0);
    lay->addWidget(top);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("updatePanel"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto *pl = new QVBoxLayout(panel);
    pl->setContentsMargins(15, 15, 15, 15);
    pl->setSpacing(10);
    auto *scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *texts = new QWidget;
    auto *tl = new QVBoxLayout(texts);
    tl->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(texts);
    m_title->setTextFormat(Qt::PlainText); // the version's title and notes come from the service
    m_title->setText(title);
    m_title->setObjectName(QStringLiteral("updateTitle"));
    m_title->setWordWrap(true);
    m_title->setFont(textStyle(14).font());
    setTextColor(m_title, Qt::black);
    m_content = new QLabel(texts);
    m_content->setTextFormat(Qt::PlainText);
    m_content->setText(updateContent);
    m_content->setObjectName(QStringLiteral("updateContent"));
    m_content->setWordWrap(true);
    m_content->setFont(textStyle(12).font());
    setTextColor(m_content, Qt::gray);
    tl->addWidget(m_title);
    tl->addWidget(m_content);
    tl->addStretch(1);
    scroll->setWidget(texts);
    scroll->setMaximumHeight(360);
    pl->addWidget(scroll);

    m_bar = new NumberProgress(0, backgroundColor, panel);
    m_bar->hide();
    pl->addWidget(m_bar);
    ExIconButtonParams bp;
    bp.text = updateButtonText;
    bp.textStyle = textStyle(14, Qt::white);
    bp.fillColor = backgroundColor;
    bp.height = 40;
    bp.borderRadius = BorderRadius::circular(20);
    bp.skipTraversal = false;
    bp.onPressed = std::move(onUpdate);
    m_update = new ExIconButton(bp, panel);
    m_update->setObjectName(QStringLiteral("updateButton"));
    pl->addWidget(m_update);
    lay->addWidget(panel);

    if (!isForce) {
        auto *close = new QWidget(this);
        close->setObjectName(QStringLiteral("updateClose"));
        auto *cl = new QVBoxLayout(close);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(0);
        auto *line = new QWidget(close);
        line->setFixedSize(2, 50);
        line->setAutoFillBackground(true);
        QPalette lp = line->palette();
        lp.setColor(QPalette::Window, Qt::white);
        line->setPalette(lp);
        cl->addWidget(line, 0, Qt::AlignHCenter);
        ExIconButtonParams cp;
        cp.icon = 0xE6F3;
        cp.iconColor = Qt::white;
        cp.iconSize = 30;
        cp.skipTraversal = false;
        cp.tooltip = tt(QStringLiteral("关闭"));
        cp.onPressed = std::move(onClose);
        auto *x = new ExIconButton(cp, close);
        x->setObjectName(QStringLiteral("update_ic_close"));
        cl->addWidget(x, 0, Qt::AlignHCenter);
        lay->addWidget(close);
        m_close = close;
    }

    StateNotify::inst().listen(QStringLiteral("refreshAppUpgradeDownload"), this, [this](const QVariant &v) {
        setProgress(v.toDouble());
    });
}

QString UpdateWidget::titleText() const { return m_title->text(); }
QString UpdateWidget::contentText() const { return m_content->text(); }

void UpdateWidget::setProgress(double value) {
    m_progress = value;
    const bool running = value >= 0;
    m_bar->setVisible(running);
    m_update->setVisible(!running);
    if (running)
        m_bar->setValue(value);
}

UpdateDialog::UpdateDialog(bool isForce, std::function<void()> onUpdate, QColor backgroundColor, QString title,
                           QString updateButtonText, QString updateContent)
    : m_force(isForce), m_onUpdate(std::move(onUpdate)), m_color(backgroundColor), m_title(std::move(title)),
      m_button(std::move(updateButtonText)), m_content(std::move(updateContent)) {}

UpdateDialog *UpdateDialog::current() { return g_current; }

UpdateDialog *UpdateDialog::showUpdate(bool isForce, std::function<void()> onUpdate, QColor backgroundColor, QString title,
                                       QString updateButtonText, QString updateContent) {
    // One notice per process; a later one replaces the record of an earlier closed one.
    if (g_current && g_current->isShowing())
        g_current->dismiss();
    delete g_current;
    g_current = new UpdateDialog(isForce, std::move(onUpdate), backgroundColor, std::move(title),
                                 std::move(updateButtonText), std::move(updateContent));
    g_current->show();
    return g_current;
}

bool UpdateDialog::show() {
    if (m_showing)
        return false;
    if (!DialogRoute::defaultHost())
        return false;
    m_widget = new UpdateWidget(m_title, m_content, m_button, m_color, m_force, m_onUpdate, [this] { dismiss(); });
    DialogRouteOptions ro;
    ro.barrierDismissible = false;
    ro.insetPadding = EdgeInsets::all(20);
    DialogRoute *route = DialogRoute::push(m_widget, ro);
    if (!route) {
        m_showing = false;
        return false;
    }
    route->willPop = [] { return false; }; // neither Escape nor the back action closes it
    m_route = route;
    m_showing = true;
    return true;
}

bool UpdateDialog::dismiss() {
    if (!m_showing)
        return false;
    m_showing = false;
    if (!m_route)
        return false;
    m_route->pop();
    return true;
}

#include "moc_update_dialog.cpp"
