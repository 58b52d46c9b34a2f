#include "widgets/tovana/module_icon.h"

#include "util/env.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/click_area.h"
#include "widgets/common_widget/size_text.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {
std::optional<ModuleData> findModule(qint64 id) {
    return ModuleServices::module ? ModuleServices::module(id) : std::nullopt;
}

// An image drawn to fit its box, clipped to a circle when asked.
class ImageBox : public QWidget {
public:
    ImageBox(QPixmap image, double size, EdgeInsets padding, std::optional<QColor> fill, bool round)
        : m_image(std::move(image)), m_size(size), m_padding(padding), m_fill(fill), m_round(round) {
        setFixedSize(qCeil(size), qCeil(size));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r(0, 0, m_size, m_size);
        if (m_round) {
            QPainterPath clip;
            clip.addEllipse(r);
            p.setClipPath(clip);
        }
        if (m_fill)
            p.fillRect(r, *m_fill);
        if (!m_image.isNull())
            p.drawPixmap(m_padding.deflate(r).toRect(), m_image);
    }

private:
    QPixmap m_image;
    double m_size;
    EdgeInsets m_padding;
    std::optional<QColor> m_fill;
    bool m_round;
};

QString moduleName(const ModuleData &m) { return m.name.value_or(QString()); }

void showUnsupported(const QString &text) {
    TipsDialogOptions o;
    o.content = text;
    showTipsDialog(o);
}
// The button over an icon's content; a long press needs the often-used service.
// Neither runs once the icon is gone.
ExIconButton *moduleButton(QWidget *content, ScreenWork::Ticket self, std::function<void()> onTap,
                           std::function<void()> onLongPress) {
    ExIconButtonParams b;
    b.child = content;
    b.padding = EdgeInsets();
    b.onPressed = [self, onTap] {
        if (self)
            onTap();
    };
    if (ModuleServices::moveToOften)
        b.onLongPress = [self, onLongPress] {
            if (self)
                onLongPress();
        };
    return new ExIconButton(b);
}
} // namespace

// ---- ModuleServices

QCoro::Task<void> ModuleServices::changeOften(ModuleData m, bool mayRemove) {
    if (!moveToOften)
        co_return;
    const qint64 id = m.id.value_or(0);
    const QString name = moduleName(m);
    std::optional<bool> often;
    if (m.sortId) {
        if (mayRemove)
            often = false;
    } else if (m.power.value_or(false)) {
        often = true;
    }
    if (!often)
        co_return;
    const QString question = *often ? tt(QStringLiteral("确认将")) + name + tt(QStringLiteral("添加到首页常用模块？"))
                                    : tt(QStringLiteral("确认将")) + name + tt(QStringLiteral("从常用模块中删除？"));
    if (!co_await showConfirmDialog(question))
        co_return;
    // The listeners reload from the server, so they hear of it once the server has the change.
    const auto move = moveToOften;
    if (move)
        co_await move(id, *often);
    StateNotify::inst().publish(QStringLiteral("refreshOftenModule"));
}

bool ModuleServices::isSafeAssetName(const QString &name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")) || name.contains(QLatin1Char(':')))
        return false;
    return true;
}

QPixmap ModuleServices::moduleImage(const QString &name) {
    if (!isSafeAssetName(name))
        return QPixmap();
    return QPixmap(QStringLiteral(":/assets/images/home/") + name);
}

QPixmap ModuleServices::imageOf(const ModuleData &m, bool newIconFirst) {
    const QString first = newIconFirst ? (m.newIcon.isEmpty() ? m.icon : m.newIcon) : (m.icon.isEmpty() ? m.newIcon : m.icon);
    QPixmap img = moduleImage(first);
    if (img.isNull() && !newIconFirst)
        img = moduleImage(m.newIcon);
    return img;
}

QString ModuleServices::firstEntry(const QString &names) { return names.split(QLatin1Char(',')).value(0).trimmed(); }

// ---- ModIcon

ModIcon::ModIcon(qint64 moduleId, double size, std::optional<EdgeInsets> padding, QWidget *parent)
    : QWidget(parent), m_size(size), m_padding(padding.value_or(EdgeInsets::all(10))) {
    if (const auto m = findModule(moduleId)) {
        m_present = true;
        m_image = ModuleServices::imageOf(*m, true);
    }
    setFixedSize(sizeHint());
}

QSize ModIcon::sizeHint() const { return m_present ? QSize(qCeil(m_size), qCeil(m_size)) : QSize(0, 0); }

void ModIcon::paintEvent(QPaintEvent *) {
    if (!m_present || m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(QRectF(rect()));
    p.setClipPath(clip);
    p.drawPixmap(m_padding.deflate(QRectF(rect())).toRect(), m_image);
}

// ---- ModuleIcon

ModuleIcon::ModuleIcon(ModuleIconParams p, QWidget *parent) : QWidget(parent), m_p(std::move(p)) {
    m_module = findModule(m_p.moduleId);
    setFixedHeight(kHeight);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (!m_module)
        return;
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(m_p.margin.value_or(EdgeInsets()).margins());
    col->setSpacing(0);
    col->addStretch();
    auto *circle = new ImageBox(ModuleServices::imageOf(*m_module, false), 40, EdgeInsets::all(5.625), WidgetTheme::card(), true);
    circle->setObjectName(QStringLiteral("moduleImage"));
    col->addWidget(circle, 0, Qt::AlignHCenter);
    col->addSpacing(5);
    const bool power = m_module->power.value_or(false);
    m_name = new SizeText(shownName(), textStyle(12, power ? QColor() : WidgetTheme::grey()), Qt::AlignHCenter);
    m_name->setObjectName(QStringLiteral("moduleName"));
    col->addWidget(m_name);
    col->addStretch();
    m_button = moduleButton(content, work().alive(), [this] { tap(); }, [this] { longPress(); });
    lay->addWidget(m_button);
}

QString ModuleIcon::shownName() const {
    if (m_p.name)
        return *m_p.name;
    return m_module ? moduleName(*m_module) : QString();
}

void ModuleIcon::tap() {
    if (!m_module)
        return;
    // The compact layout opens a module's pages, with their own arguments.
    const bool desktop = ENV::isDesktop;
    const QString entry = ModuleServices::firstEntry(desktop ? m_module->formNames : m_module->pageNames);
    if (entry.isEmpty()) {
        showUnsupported(tt(desktop ? QStringLiteral("桌面版") : QStringLiteral("手机版")) + tt(QStringLiteral("不支持此模块。")));
        return;
    }
    const Json args = (desktop ? m_module->formArguments : m_module->arguments).value_or(Json());
    if (desktop && m_p.openAsWindow && m_module->id) {
        if (ModuleServices::modulePower && !ModuleServices::modulePower(entry, args))
            return;
        if (ModuleServices::hasPage && ModuleServices::hasPage(entry)) {
            if (ModuleServices::openWindow)
                ModuleServices::openWindow(entry, args);
            return;
        }
        // No window builder for the page: it opens where pages of that name open.
    }
    if (ModuleServices::toNamed)
        ModuleServices::toNamed(entry, args);
}

QCoro::Task<void> ModuleIcon::longPress() {
    if (m_module)
        co_await ModuleServices::changeOften(*m_module);
}

// ---- ExModuleButton

ExModuleButton::ExModuleButton(const ModuleData &module, std::optional<TextStyle> style, std::function<void()> onPressed,
                               bool enabled, QWidget *parent)
    : QWidget(parent), m_module(module), m_onPressed(std::move(onPressed)), m_enabled(enabled) {
    m_image = ModuleServices::imageOf(module, false);
    if (!m_image.isNull() && !enabled) {
        // The picture tinted grey, its shape kept.
        QPixmap tinted(m_image.size());
        tinted.fill(Qt::transparent);
        QPainter p(&tinted);
        p.drawPixmap(0, 0, m_image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), WidgetTheme::grey());
        p.end();
        m_image = tinted;
    }
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(5);
    lay->addStretch(1);
    const double h = m_image.isNull() || m_image.width() == 0 ? 30 : 30.0 * m_image.height() / m_image.width();
    auto *picture = new ImageBox(m_image.isNull() ? QPixmap() : m_image, 30, EdgeInsets{}, std::nullopt, false);
    picture->setFixedSize(30, qCeil(h));
    lay->addWidget(picture, 0, Qt::AlignHCenter);
    auto *name = new QLabel;
    name->setTextFormat(Qt::PlainText);
    name->setText(shownName());
    name->setObjectName(QStringLiteral("moduleName"));
    name->setAlignment(Qt::AlignCenter);
    name->setFont(style.value_or(textStyle(11)).font());
    if (style && style->color.isValid())
        name->setStyleSheet(QStringLiteral("color:%1").arg(style->color.name()));
    lay->addWidget(name);
    lay->addStretch(1);
    setCursor(enabled && m_onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QString ExModuleButton::shownName() const { return moduleName(m_module); }

void ExModuleButton::mouseReleaseEvent(QMouseEvent *e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_enabled && m_onPressed) {
        // The action may rebuild the screen this button belongs to.
        const auto action = m_onPressed;
        action();
    }
}

// ---- ModuleHorzIcon

ModuleHorzIcon::ModuleHorzIcon(qint64 moduleId, const QString &description, QWidget *parent) : QWidget(parent) {
    m_module = findModule(moduleId);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (!m_module)
        return;
    const bool power = m_module->power.value_or(false);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(0);
    row->addWidget(new ImageBox(ModuleServices::imageOf(*m_module, true), 20, EdgeInsets(), std::nullopt, false));
    row->addSpacing(10);
    auto *col = new QVBoxLayout;
    col->setSpacing(0);
    col->addWidget(plainLabel(moduleName(*m_module), textStyle(13, power ? QColor() : WidgetTheme::grey(), power),
                              QStringLiteral("moduleName")));
    col->addWidget(plainLabel(description, textStyle(11, power ? WidgetTheme::grey() : QColor::fromRgba(0xFFCCCCCC)),
                              QStringLiteral("moduleDescription")));
    row->addLayout(col, 1);
    m_button = moduleButton(content, work().alive(), [this] { tap(); }, [this] {
        if (m_module)
            ModuleServices::changeOften(*m_module);
    });
    lay->addWidget(m_button);
}

void ModuleHorzIcon::tap() {
    if (!m_module)
        return;
    const QString entry = ModuleServices::firstEntry(m_module->pageNames);
    if (entry.isEmpty()) {
        showUnsupported(tt(QStringLiteral("手机版不支持此模块。")));
        return;
    }
    if (ModuleServices::toNamed)
        ModuleServices::toNamed(entry, m_module->arguments.value_or(Json()));
}

// ---- ModuleVideoIcon

ModuleVideoIcon::ModuleVideoIcon(qint64 moduleId, std::optional<qint64> useId, double iconSize,
                                 std::optional<EdgeInsets> padding, QWidget *parent)
    : QWidget(parent) {
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    const std::optional<ModuleHelpTopic> topic =
        ModuleServices::helpTopic ? ModuleServices::helpTopic(moduleId, useId) : std::nullopt;
    if (!topic)
        return;
    ExIconButtonParams b;
    b.icon = 0xE742;
    b.iconSize = iconSize;
    b.iconColor = RGB::primary;
    b.iconPadding = EdgeInsets();
    b.margin = EdgeInsets();
    b.padding = padding.value_or(EdgeInsets::all(3));
    b.tooltip = Language::trans(QStringLiteral("help-") + QString::number(topic->id));
    const QString video = topic->video;
    b.onPressed = [video] {
        if (ModuleServices::openHttpUrl)
            ModuleServices::openHttpUrl(QStringLiteral("sys/help/") + video);
    };
    m_button = new ExIconButton(b);
    m_button->setObjectName(QStringLiteral("videoButton"));
    lay->addWidget(m_button);
}

// ---- ModuleTitleBar

ModuleTitleBar::ModuleTitleBar(ModuleTitleBarParams p, QWidget *parent) : QWidget(parent) {
    const std::optional<ModuleData> m = findModule(p.moduleId);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new ModIcon(p.moduleId, 32, EdgeInsets()));
    row->addSpacing(10);
    auto *col = new QVBoxLayout;
    col->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setSpacing(0);
    const QString title = p.title ? *p.title : (m ? moduleName(*m) : QString());
    m_title = plainLabel(title, textStyle(17, QColor(), true), QStringLiteral("moduleTitle"));
    if (p.onTap) {
        auto *tap = new ClickArea(p.onTap);
        auto *tl = new QHBoxLayout(tap);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->setSpacing(0);
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        tl->addWidget(m_title);
        auto *marker = new ExIcon(0xE641, WidgetTheme::theme().primaryColor, 20);
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        tl->addWidget(marker);
        m_dropDown = tap;
        head->addWidget(tap);
    } else {
        head->addWidget(m_title);
    }
    head->addWidget(new ModuleVideoIcon(p.moduleId, p.useId, 20));
    head->addStretch();
    col->addLayout(head);
    if (m && !m->tips.isEmpty()) {
        m_tip = plainLabel(Language::trans(QStringLiteral("mod") + QString::number(p.moduleId)), textStyle(10, WidgetTheme::grey()),
                           QStringLiteral("moduleTip"));
        col->addWidget(m_tip);
    }
    row->addLayout(col, 1);
}

#include "moc_module_icon.cpp"
