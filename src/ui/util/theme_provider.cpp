#include "ui/util/theme_provider.h"

#include "entity/bill/bill_type.h"
#include "util/env.h"
#include "ui/util/font_util.h"
#include "util/sp_util.h"
#include "util/state_notify.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>
#include <array>

namespace {

const QString kModeKey = QStringLiteral("sysThemeMode");
const QString kColorKey = QStringLiteral("sysThemeColor");

QColor argb(QRgb v) { return QColor::fromRgba(v); }

struct ColourSet {
    QRgb primary, deep, light, darkPrimary, darkDeep, darkLight;
};

constexpr std::array<ColourSet, 3> kSets{{
    {0xFF4F4991, 0xFF3A347C, 0xFFDCF4FF, 0xFF8FA0DA, 0xFF646E9E, 0xC1DCE3F8},
    {0xFF1472C8, 0xFF225BCA, 0xFFDCF4FF, 0xFF6C8FD4, 0xFF273F67, 0xFFD0ECFD},
    {0xFF604D55, 0xFF4A383E, 0xFFFFF7DC, 0xFFC98065, 0xFF805D54, 0xB1B4A1A9},
}};

// The thirteen styles that follow the primary colour, in the order they are recoloured.
struct StyleSpec {
    double size;
    int weight;
};
enum Slot {
    kTiny, kTinyBold, kMiniBold, kMini, kSmallBold, kSmall, kNormal, kNormalBold, kPrimary,
    kPrimaryBold, kBig, kBigBold, kHugeBold, kSlots
};
constexpr std::array<StyleSpec, kSlots> kSpecs{{
    {11, 400}, {11, 700}, {12, 700}, {12, 400}, {13, 700}, {13, 400}, {13.6, 400}, {13.6, 700},
    {14.2, 400}, {14.2, 700}, {15.5, 400}, {15.5, 700}, {17, 700},
}};

TextStyle style(double size, int weight, const QColor &color = {}) {
    TextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    return s;
}

TextStyle &themeSlot(int i) {
    static std::array<std::optional<TextStyle>, kSlots> styles;
    if (!styles[i])
        styles[i] = style(kSpecs[i].size, kSpecs[i].weight, RGB::primary);
    return *styles[i];
}

QString css(const QColor &c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString pt(double logicalPx) {
    return QString::number(logicalPx * ENV::fontScaleFactor * 0.75, 'f', 2) + QStringLiteral("pt");
}

// Fusion everywhere, so the palette decides the look on every desktop; tool tips come sooner.
class ThemeStyle : public QProxyStyle {
public:
    ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

QPointer<ThemeProvider> g_instance;

} // namespace

// ---- text styles ----

QFont TextStyle::font() const {
    QFont f;
    if (family.isEmpty() || family == QLatin1String(FontUtil::sysFamily))
        f.setFamilies(FontUtil::screenFamilies());
    else
        f.setFamilies({family});
    f.setPointSizeF(std::max(1.0, size * ENV::fontScaleFactor * 0.75));
    f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return f;
}

QString TextStyle::css() const {
    QString out = QStringLiteral("font-size:%1;font-weight:%2;").arg(pt(size)).arg(weight);
    if (color.isValid())
        out += QStringLiteral("color:%1;").arg(::css(color));
    return out;
}

TextStyle TextStyle::withColor(const QColor &c) const {
    TextStyle s = *this;
    s.color = c;
    return s;
}

TextStyle TextStyle::withSize(double v) const {
    TextStyle s = *this;
    s.size = v;
    return s;
}

TextStyle TextStyle::withWeight(int w) const {
    TextStyle s = *this;
    s.weight = w;
    return s;
}

const TextStyle &TST::leastPrimary() {
    static const TextStyle s = style(10, 400, RGB::primary);
    return s;
}
const TextStyle &TST::tinyPrimary() { return themeSlot(kTiny); }
const TextStyle &TST::tinyPrimaryBold() { return themeSlot(kTinyBold); }
const TextStyle &TST::miniPrimary() { return themeSlot(kMini); }
const TextStyle &TST::miniPrimaryBold() { return themeSlot(kMiniBold); }
const TextStyle &TST::smallPrimary() { return themeSlot(kSmall); }
const TextStyle &TST::smallPrimaryBold() { return themeSlot(kSmallBold); }
const TextStyle &TST::normalPrimary() { return themeSlot(kNormal); }
const TextStyle &TST::normalPrimaryBold() { return themeSlot(kNormalBold); }
const TextStyle &TST::primary() { return themeSlot(kPrimary); }
const TextStyle &TST::primaryBold() { return themeSlot(kPrimaryBold); }
const TextStyle &TST::bigPrimary() { return themeSlot(kBig); }
const TextStyle &TST::bigPrimaryBold() { return themeSlot(kBigBold); }
const TextStyle &TST::hugePrimaryBold() { return themeSlot(kHugeBold); }

void TST::recolour() {
    for (int i = 0; i < kSlots; ++i)
        themeSlot(i).color = RGB::primary;
}

// ---- colours ----

QColor RGB::withOpacity(QColor c, double opacity) {
    c.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    return c;
}

QColor RGB::typeColors(BillType type) {
    const bool dark = ENV::isDarkMode;
    const QColor text = argb(dark ? 0xFFC9C9C9 : 0xFF333333);
    const QColor blue = argb(0xFF2C9CFE);
    const QColor pink = argb(0xFFFF719F);
    using enum BillType;

    if (type == Purchase || type == PurchaseReturn)
        return dark ? withOpacity(blue, 0.8) : blue;
    if (type == PurchaseOrder)
        return withOpacity(blue, 0.6);
    if (type == Sale || type == SaleReturn)
        return dark ? withOpacity(pink, 0.8) : pink;
    if (type == SaleOrder)
        return withOpacity(pink, dark ? 0.6 : 0.8);
    if (isMoneyBill(type))
        return argb(0xFFEEA300);
    // 0 and 7 to 12; a type the table lacks reads as plain text rather than vanishing.
    return text;
}

void ENV::resetDarkValue() {
    const qint64 mode = SpUtil::getInt(kModeKey).value_or(0);
    qint64 set = SpUtil::getInt(kColorKey).value_or(0);
    if (set < 0 || set >= qint64(kSets.size()))
        set = 0;
    isDarkMode = mode == 2;
    const ColourSet &row = kSets[size_t(set)];
    RGB::primary = argb(isDarkMode ? row.darkPrimary : row.primary);
    RGB::deepPrimary = argb(isDarkMode ? row.darkDeep : row.deep);
    RGB::lightPrimary = argb(isDarkMode ? row.darkLight : row.light);
    TST::recolour();
}

void ENV::setStatusBarColor(bool leading, std::optional<QColor> color, bool login) {
    // Only the compact layout has status and navigation bars; this host has neither.
    if (isDesktop)
        return;
    Q_UNUSED(leading)
    Q_UNUSED(color)
    Q_UNUSED(login)
}

// ---- the theme ----

ThemeProvider::ThemeProvider(QObject *parent) : QObject(parent) {
    g_instance = this;
    m_scheduler = [this](int ms, std::function<void()> run) { QTimer::singleShot(ms, this, std::move(run)); };
    m_publisher = [](const QString &event) { StateNotify::inst().publish(event); };
}

ThemeProvider::~ThemeProvider() = default;

ThemeProvider *ThemeProvider::instance() { return g_instance; }

ThemeMode ThemeProvider::getThemeMode() {
    switch (SpUtil::getInt(kModeKey).value_or(0)) {
    case 1:
        return ThemeMode::light;
    case 2:
        return ThemeMode::dark;
    default:
        return ThemeMode::system;
    }
}

void ThemeProvider::setTheme(ThemeMode mode) {
    SpUtil::putInt(kModeKey, int(mode));
    ENV::resetDarkValue();
    ENV::setStatusBarColor(false);
    notify();
    m_scheduler(300, [publish = m_publisher] { publish(QStringLiteral("refreshHomePage")); });
}

void ThemeProvider::notify() { Q_EMIT changed(); }

ThemeData ThemeProvider::getTheme() {
    ENV::resetDarkValue();
    const bool d = ENV::isDarkMode;
    auto pick = [d](QRgb light, QRgb dark) { return argb(d ? dark : light); };
    const QColor primary = RGB::primary, deep = RGB::deepPrimary, light = RGB::lightPrimary;
    const QColor text = pick(0xFF333333, 0xFFC9C9C9);

    ThemeData t;
    t.dark = d;
    t.fontFamily = QLatin1String(FontUtil::sysFamily);
    t.primaryColor = d ? RGB::withOpacity(deep, 0.5) : primary;
    t.indicatorColor = primary;
    t.scaffoldBackground = pick(0xFFF3F3F3, 0xFF272727);
    t.cardColor = t.dialogBackground = pick(0xFFFFFFFF, 0xFF353535);
    t.canvasColor = t.hoverColor = pick(0x0C000000, 0x1AFFFFFF);
    t.highlightColor = pick(0xFFFFFFFF, 0xFFC9C9C9);
    t.secondaryHeaderColor = pick(0xFFF3F3F3, 0xFF404040);
    t.shadowColor = argb(0x10000000);
    t.unselectedWidgetColor = pick(0xFFFFFFFF, 0xFF272727);
    t.dividerColor = pick(0xFFF1F1F1, 0xFF141414);
    t.disabledColor = pick(0xFFE3E3E3, 0xFF191919);
    t.focusColor = pick(0xFFE5E5E5, 0xFF545454);
    t.splashColor = pick(0xFF333333, 0xFFFFFFFF);
    t.hintColor = pick(0xFFCCCCCC, 0xFF808080);

    auto &s = t.scheme;
    s.primary = s.surface = d ? deep : primary;
    s.onPrimary = pick(0xFFFFFFFF, 0xFFC9C9C9);
    s.secondary = pick(0xFF7C4800, 0xFFFCC094);
    s.onSecondary = pick(0xFFEDEDED, 0xFF404040);
    s.error = s.onError = argb(0xFFFF3660);
    s.onSurface = text;
    s.primaryContainer = pick(0xFFF3F3F3, 0xFF313131);
    s.onPrimaryContainer = pick(0xFF959595, 0xFF000000);
    s.secondaryContainer = pick(0xFFFFFFFF, 0xFF404040);
    s.tertiary = pick(0xFF2C9CFE, 0x552B90FB);
    s.tertiaryContainer = pick(0xA1CEEFFF, 0x444885C8);
    s.surfaceContainerHighest = pick(0xFFFFFFFF, 0xFF272727);
    s.outline = pick(0xFFDDDDDD, 0xFF191919);
    s.inversePrimary = d ? argb(0xFF272727) : deep;
    s.surfaceTint = d ? RGB::withOpacity(deep, 0.3) : light;

    t.iconColor = t.primaryIconColor = text;
    t.bottomAppBarColor = pick(0xFFFFFFFF, 0xFF272727);
    t.refreshIndicatorBackground = pick(0xFFFFFFFF, 0xFF353535);
    t.cursorColor = pick(0xFF191919, 0xFFFFFFFF);
    t.selectionColor = t.selectionHandleColor = d ? deep : argb(0x32000000);

    t.appBar.background = pick(0xFFF3F3F3, 0xFF272727);
    t.appBar.titleStyle = style(15.6, 700, text);
    t.appBar.titleStyle.height = 1.2;
    t.appBar.titleStyle.family = t.fontFamily;
    t.appBar.toolbarTextStyle = style(14.2, 700, d ? QColor() : text);
    t.appBar.darkStatusIcons = !d;

    t.textButton.style = style(15, 400);
    t.textButton.style.family = t.fontFamily;
    t.textButton.foreground = text;
    t.textButton.overlay = pick(0x0C000000, 0x1AFFFFFF);

    t.tabBar.selectedLabel = d ? text : primary;
    t.tabBar.label = text;
    t.tabBar.overlay = argb(0x80CCCCCC);
    t.tabBar.labelStyle = style(14.2, 400, text);
    t.tabBar.labelStyle.family = t.fontFamily;

    t.popupMenuText = style(14.2, 400, text);
    t.popupMenuText.family = t.fontFamily;

    t.input.hintStyle = style(13, 400, t.hintColor);
    t.divider.color = pick(0xFFF5F5F5, 0xFF141414);

    t.dialog.titleStyle = t.dialog.contentStyle = style(13.6, 400, text);
    t.dialog.titleStyle.family = t.dialog.contentStyle.family = t.fontFamily;

    t.listTile.textColor = text;
    t.listTile.titleStyle = t.listTile.subtitleStyle = style(14.2, 400, pick(0xFF272727, 0xFFC9C9C9));
    t.listTile.titleStyle.family = t.listTile.subtitleStyle.family = t.fontFamily;

    t.timePicker.background = pick(0xFFFFFFFF, 0xFF353535);
    t.timePicker.dialHand = argb(0xFFEEA300);
    t.timePicker.dialStyle = t.timePicker.helpStyle = style(13, 400);

    t.drawer.background = t.drawer.scrim = pick(0xFFF8F8F8, 0xFF272727);
    t.checkBox.fill = argb(0xFFA5A5A5);
    t.checkBox.check = argb(0xFFFFFFFF);
    t.slider.disabledThumb = argb(0xFFA5A5A5);
    t.toolTip.background = argb(0x8A000000);
    t.toolTip.textStyle = style(12, 400, Qt::white);

    auto &x = t.textTheme;
    const QColor accent = argb(0xFF94D2F8);
    const QColor body = pick(0xFF272727, 0xFFC9C9C9);
    x.displayMedium = d ? style(17, 700, accent) : style(14.2, 700, primary);
    x.displaySmall = d ? style(15.6, 700, accent) : style(14.2, 700, primary);
    x.headlineMedium = style(14.2, 700, d ? accent : primary);
    x.headlineSmall = style(13.6, 700, d ? accent : primary);
    x.titleLarge = style(13, 700, d ? accent : primary);
    x.titleMedium = d ? style(13.6, 700, text) : TST::normalPrimaryBold();
    x.titleSmall = d ? style(13, 400, text) : TST::smallPrimary();
    x.bodyLarge = style(11, 400, d ? accent : primary);
    x.bodyMedium = style(13, 400, body);
    x.bodySmall = style(14.2, 400, body);
    return t;
}

QPalette ThemeProvider::palette(const ThemeData &t) {
    const QColor text = t.scheme.onSurface;
    const QColor select = t.scheme.primary;
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, t.scaffoldBackground);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, t.cardColor);
        p.setColor(group, QPalette::AlternateBase, t.secondaryHeaderColor);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::PlaceholderText, t.hintColor);
        p.setColor(group, QPalette::Button, t.cardColor);
        p.setColor(group, QPalette::ButtonText, t.textButton.foreground);
        p.setColor(group, QPalette::BrightText, t.scheme.error);
        p.setColor(group, QPalette::Highlight, select);
        p.setColor(group, QPalette::HighlightedText, t.scheme.onPrimary);
        p.setColor(group, QPalette::Link, t.dark ? RGB::primary : select);
        p.setColor(group, QPalette::LinkVisited, t.dark ? RGB::primary : select);
        p.setColor(group, QPalette::ToolTipBase, QColor(0x4D, 0x4D, 0x4D));
        p.setColor(group, QPalette::ToolTipText, Qt::white);
        p.setColor(group, QPalette::Light, t.dark ? QColor(0x40, 0x40, 0x40) : QColor(Qt::white));
        p.setColor(group, QPalette::Midlight, t.focusColor);
        p.setColor(group, QPalette::Mid, t.dark ? QColor(0x54, 0x54, 0x54) : QColor(0xDD, 0xDD, 0xDD));
        p.setColor(group, QPalette::Dark, t.dark ? QColor(0x14, 0x14, 0x14) : QColor(0xA5, 0xA5, 0xA5));
        p.setColor(group, QPalette::Shadow, t.dark ? QColor(0x10, 0x10, 0x10) : QColor(0x80, 0x80, 0x80));
    }
    // Disabled text stays legible but plainly inactive.
    const QColor disabledText = t.dark ? QColor(0x80, 0x80, 0x80) : QColor(0xA5, 0xA5, 0xA5);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, t.disabledColor);
    p.setColor(QPalette::Disabled, QPalette::Button, t.disabledColor);
    p.setColor(QPalette::Disabled, QPalette::Highlight, t.hintColor);
    return p;
}

QFont ThemeProvider::appFont(const ThemeData &t) {
    TextStyle base = t.textTheme.bodyMedium;
    base.family = t.fontFamily;
    return base.font();
}

QString ThemeProvider::styleSheet(const ThemeData &t) {
    const QString text = css(t.scheme.onSurface);
    const QString card = css(t.cardColor);
    const QString sel = css(t.scheme.primary);
    const QString onSel = css(t.scheme.onPrimary);
    const QString handle = css(t.dark ? QColor(0x54, 0x54, 0x54) : QColor(0xCC, 0xCC, 0xCC));
    const QString handleHover = css(t.dark ? QColor(0x80, 0x80, 0x80) : QColor(0xA5, 0xA5, 0xA5));
    QString s;
    s += QStringLiteral("QToolTip{color:#ffffff;background-color:%1;border:none;padding:4px 8px;font-size:%2;}")
             .arg(css(t.toolTip.background), pt(t.toolTip.textStyle.size));
    s += QStringLiteral("QMenu{background-color:%1;color:%2;border:1px solid %3;padding:4px 0px;font-size:%4;}"
                        "QMenu::item{padding:6px 24px 6px 16px;background-color:transparent;}"
                        "QMenu::item:selected{background-color:%5;}"
                        "QMenu::item:disabled{color:%6;}"
                        "QMenu::separator{height:1px;background-color:%7;margin:4px 0px;}")
             .arg(card, css(t.popupMenuText.color), css(t.scheme.outline), pt(t.popupMenuText.size),
                  css(t.dark ? QColor(0x45, 0x45, 0x45) : QColor(0xEE, 0xEE, 0xEE)), css(t.hintColor),
                  css(t.divider.color));
    s += QStringLiteral("QTabBar::tab{color:%1;font-size:%2;}QTabBar::tab:selected{color:%3;}")
             .arg(css(t.tabBar.label), pt(t.tabBar.labelStyle.size), css(t.tabBar.selectedLabel));
    // Fields: rounded and without a line; the focused one is outlined for keyboard users.
    s += QStringLiteral("QLineEdit,QPlainTextEdit,QTextEdit{background-color:%1;color:%2;border:1px solid transparent;"
                        "border-radius:%3px;padding:3px 6px;selection-background-color:%4;selection-color:%5;}"
                        "QLineEdit:focus,QPlainTextEdit:focus,QTextEdit:focus{border:1px solid %6;}"
                        "QLineEdit:disabled,QPlainTextEdit:disabled,QTextEdit:disabled{background-color:%7;color:%8;}")
             .arg(card, text, QString::number(t.input.radius), css(t.selectionColor), text,
                  css(t.indicatorColor), css(t.disabledColor), css(t.hintColor));
    s += QStringLiteral("QAbstractItemView{background-color:%1;alternate-background-color:%2;color:%3;"
                        "selection-background-color:%4;selection-color:%5;gridline-color:%6;}"
                        "QHeaderView::section{background-color:%2;color:%3;border:none;border-right:1px solid %6;"
                        "border-bottom:1px solid %6;padding:4px 6px;}")
             .arg(card, css(t.secondaryHeaderColor), text, sel, onSel, css(t.dark ? t.divider.color : t.scheme.outline));
    s += QStringLiteral("QPushButton[flat=\"true\"],QToolButton[autoRaise=\"true\"]{color:%1;background-color:transparent;"
                        "border:none;padding:0px;font-size:%2;}"
                        "QPushButton[flat=\"true\"]:hover,QToolButton[autoRaise=\"true\"]:hover,"
                        "QPushButton[flat=\"true\"]:pressed,QToolButton[autoRaise=\"true\"]:pressed{background-color:%3;}"
                        "QPushButton[flat=\"true\"]:disabled,QToolButton[autoRaise=\"true\"]:disabled{color:%4;}")
             .arg(css(t.textButton.foreground), pt(t.textButton.style.size), css(t.textButton.overlay),
                  css(t.hintColor));
    s += QStringLiteral("QScrollBar:vertical{width:%1px;background:transparent;margin:0px;}"
                        "QScrollBar:horizontal{height:%1px;background:transparent;margin:0px;}"
                        "QScrollBar::handle{background-color:%2;border-radius:%3px;}"
                        "QScrollBar::handle:vertical{min-height:24px;}QScrollBar::handle:horizontal{min-width:24px;}"
                        "QScrollBar::handle:hover{background-color:%4;}"
                        "QScrollBar::add-line,QScrollBar::sub-line{width:0px;height:0px;}"
                        "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
             .arg(QString::number(t.scrollbarThickness), handle, QString::number(t.scrollbarThickness / 2),
                  handleHover);
    s += QStringLiteral("QDialog{background-color:%1;}").arg(css(t.dialogBackground));
    return s;
}

void ThemeProvider::applyToApplication(const ThemeData &theme) {
    if (!qApp)
        return;
    if (!dynamic_cast<ThemeStyle *>(QApplication::style()))
        QApplication::setStyle(new ThemeStyle);
    // Under a style sheet the application's font and palette do not reach existing widgets:
    // drop the sheet, let them take the new ones, then style again.
    qApp->setStyleSheet(QString());
    QApplication::setPalette(palette(theme));
    QApplication::setFont(appFont(theme));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    qApp->setStyleSheet(styleSheet(theme));
}

void ThemeProvider::applyTheme(QWidget *frame) {
    if (frame) {
        auto *provider = frame->findChild<ThemeProvider *>(QString(), Qt::FindDirectChildrenOnly);
        if (!provider) {
            provider = new ThemeProvider(frame);
            QObject::connect(provider, &ThemeProvider::changed, frame, [frame] {
                applyToApplication(getTheme());
                frame->update();
            });
        }
        // The frame paints the scaffold colour behind every screen.
        frame->setAutoFillBackground(true);
        frame->setBackgroundRole(QPalette::Window);
    }
    applyToApplication(getTheme());
}


#include "moc_theme_provider.cpp"
