#pragma once
// The look of the program: theme mode, the three theme colours of the chosen colour set, the
// bill-type colours, the named text styles and the complete theme the frame applies.
#include "entity/bill/bill_type.h"
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <functional>

class QWidget;

// How the frame picks light or dark. "Follow the system" always shows the light colours.
enum class ThemeMode { system = 0, light = 1, dark = 2 };

// A text style: sizes are logical pixels before the text scale `ENV::fontScaleFactor`.
struct TextStyle {
    double size = 14;
    int weight = 400;          // CSS weight: 400 normal, 700 bold
    QColor color;              // invalid: the surrounding text colour
    double height = 0;         // line height as a factor of the size; 0: the font's own
    QString family;            // empty: the theme's family

    // The font at the current text scale in the theme's family.
    QFont font() const;
    // The same as style-sheet declarations ("font-size:..pt;font-weight:..;color:#..").
    QString css() const;
    TextStyle withColor(const QColor &c) const;
    TextStyle withSize(double s) const;
    TextStyle withWeight(int w) const;
    bool operator==(const TextStyle &) const = default;
};

// The theme colours, process-wide. They change on every recomputation (`ENV::resetDarkValue`).
class RGB {
public:
    static inline QColor primary = QColor::fromRgba(0xFF4159C6);
    static inline QColor deepPrimary = QColor::fromRgba(0xFF253E87);
    static inline QColor lightPrimary = QColor::fromRgba(0xFFF0EFFD);

    // The badge colour of a bill type 0..18 in the current mode; other types get the plain
    // text colour of the mode.
    static QColor typeColors(BillType billType);
    // A colour at an opacity between 0 and 1.
    static QColor withOpacity(QColor c, double opacity);
};

// The named text styles, all in `RGB::primary`, each made at its first use. `leastPrimary`
// keeps the colour of its first use; the others follow every recomputation.
class TST {
public:
    static const TextStyle &leastPrimary();
    static const TextStyle &tinyPrimary();
    static const TextStyle &tinyPrimaryBold();
    static const TextStyle &miniPrimary();
    static const TextStyle &miniPrimaryBold();
    static const TextStyle &smallPrimary();
    static const TextStyle &smallPrimaryBold();
    static const TextStyle &normalPrimary();
    static const TextStyle &normalPrimaryBold();
    static const TextStyle &primary();
    static const TextStyle &primaryBold();
    static const TextStyle &bigPrimary();
    static const TextStyle &bigPrimaryBold();
    static const TextStyle &hugePrimaryBold();
    // Gives the thirteen following styles the current `RGB::primary`.
    static void recolour();
};

// The complete theme, built by `ThemeProvider::getTheme` for the current mode and colour set.
struct ThemeData {
    bool dark = false;
    QString fontFamily;        // "sysFamily"; the frame falls back to the CJK screen font
    QColor primaryColor, indicatorColor, scaffoldBackground, cardColor, dialogBackground,
        canvasColor, hoverColor, highlightColor, secondaryHeaderColor, shadowColor,
        unselectedWidgetColor, dividerColor, disabledColor, focusColor, splashColor, hintColor;
    struct Scheme {
        QColor primary, surface, onPrimary, secondary, onSecondary, error, onError, onSurface,
            primaryContainer, onPrimaryContainer, secondaryContainer, tertiary, tertiaryContainer,
            surfaceContainerHighest, outline, inversePrimary, surfaceTint;
    } scheme;
    QColor iconColor, primaryIconColor, bottomAppBarColor, refreshIndicatorBackground,
        cursorColor, selectionColor, selectionHandleColor;
    struct AppBar {
        QColor background;
        bool centerTitle = true;
        double titleSpacing = 0;
        TextStyle titleStyle, toolbarTextStyle;
        bool darkStatusIcons = true;
    } appBar;
    struct TextButton {
        TextStyle style;
        QColor foreground, overlay;
    } textButton;
    struct TabBar {
        QColor selectedLabel, label, overlay;
        TextStyle labelStyle;
    } tabBar;
    TextStyle popupMenuText;
    struct Input {
        double radius = 5;
        TextStyle hintStyle;
    } input;
    struct Divider {
        QColor color;
        double space = 1, thickness = 1;
    } divider;
    struct Dialog {
        double radius = 10;
        TextStyle titleStyle, contentStyle;
    } dialog;
    struct ListTile {
        QColor textColor;
        TextStyle titleStyle, subtitleStyle;
    } listTile;
    struct TimePicker {
        QColor background, dialHand;
        double buttonPadding = 15;
        TextStyle dialStyle, helpStyle;
    } timePicker;
    struct Drawer {
        QColor background, scrim;
        double radius = 10, width = 415;
    } drawer;
    struct CheckBox {
        QColor fill, check;
    } checkBox;
    double scrollbarThickness = 8;
    struct Slider {
        QColor disabledThumb;
        double thumbRadius = 7;
    } slider;
    struct ToolTip {
        QColor background;
        TextStyle textStyle;
        int waitMs = 500;
    } toolTip;
    struct TextTheme {
        TextStyle displayMedium, displaySmall, headlineMedium, headlineSmall, titleLarge,
            titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall;
    } textTheme;
};

// The frame's theme: a change-notifying object without fields of its own. Notifying makes the
// frame apply a freshly built theme.
class ThemeProvider : public QObject {
    Q_OBJECT
public:
    using Scheduler = std::function<void(int ms, std::function<void()> run)>;
    using Publisher = std::function<void(const QString &event)>;

    explicit ThemeProvider(QObject *parent = nullptr);
    ~ThemeProvider() override;
    // The frame's provider (the latest one alive), or null before the frame exists.
    static ThemeProvider *instance();

    // The stored mode; system when nothing (or nothing known) is stored.
    static ThemeMode getThemeMode();
    // Recomputes the colours and builds the theme for them.
    static ThemeData getTheme();
    // Stores the mode, recomputes, notifies, and 300 ms later publishes "refreshHomePage".
    void setTheme(ThemeMode mode);
    // Tells the frame to apply a fresh theme (the settings do so after a new colour set).
    void notify();

    // Seams for tests: the delayed run (a timer) and the publish (the event bus).
    void setScheduler(Scheduler s) { m_scheduler = std::move(s); }
    void setPublisher(Publisher p) { m_publisher = std::move(p); }

    // What the frame applies: the palette, the style sheet, and all of it to the application.
    static QPalette palette(const ThemeData &theme);
    static QString styleSheet(const ThemeData &theme);
    static QFont appFont(const ThemeData &theme);
    static void applyToApplication(const ThemeData &theme);
    // The start-up step: builds and applies the theme for the frame and keeps it current.
    static void applyTheme(QWidget *frame);

Q_SIGNALS:
    void changed();

private:
    Scheduler m_scheduler;
    Publisher m_publisher;
};
