#pragma once
// The controls that show a module: its tile on the home page (icon over name), the wide tile
// of the report overview, the help-video button, the round module image and the title bar of
// list forms. They read the session's module list and open pages themselves.
#include "entity/base/owner_entity.h"
#include "ui/util/theme_provider.h"
#include "widgets/common_widget/box_decoration.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class QLabel;

// One help topic with a video for a module.
struct ModuleHelpTopic {
    qint64 id = 0;
    QString video;
};

// What the module controls need of the firm session and the navigation. The session and the
// route table install these at start-up; a control whose service is missing shows or does
// nothing.
struct ModuleServices {
    // The module of an id in the session's module list.
    static inline std::function<std::optional<ModuleData>(qint64 id)> module;
    // Whether the user may open the page with the arguments (the user has been told otherwise).
    static inline std::function<bool(const QString &page, const Json &arguments)> modulePower;
    // Whether the route table builds "/" + page.
    static inline std::function<bool(const QString &page)> hasPage;
    // Builds the page with the arguments and opens it as a window.
    static inline std::function<void(const QString &page, const Json &arguments)> openWindow;
    // Opens the page by name (a tab on the desktop); checks the user's rights itself.
    static inline std::function<void(const QString &page, const Json &arguments)> toNamed;
    // Adds (true) or removes a frequent module on the server, true when it was changed; none:
    // the long press is disabled.
    static inline std::function<QCoro::Task<bool>(qint64 id, bool often)> moveToOften;
    // A long press on a module: asks to add it to the frequent modules (one already there: to
    // remove it, unless `mayRemove` is false, when nothing is asked) and, on yes, publishes
    // "refreshOftenModule" once the server has answered, whatever it said.
    static QCoro::Task<void> changeOften(ModuleData m, bool mayRemove = true);
    // The first help topic with a video for the module (narrowed to `useId`).
    static inline std::function<std::optional<ModuleHelpTopic>(qint64 id, std::optional<qint64> useId)> helpTopic;
    // Opens a path of the web host in the browser.
    static inline std::function<void(const QString &path)> openHttpUrl;

    // An asset name the service sent, when it is a bare file name (nothing else may name an
    // asset: no folders, no "..").
    static bool isSafeAssetName(const QString &name);
    // The module image "assets/images/home/<name>", or a null pixmap.
    static QPixmap moduleImage(const QString &name);
    // The image of a module: `icon` first (or `new_icon` first), the other when it cannot load.
    static QPixmap imageOf(const ModuleData &m, bool newIconFirst);
    // The first comma-separated entry of a list of page names.
    static QString firstEntry(const QString &names);
};

// The module image in a round box of `size` with a padding (10 when none); an empty box for
// a module the firm does not have.
class ModIcon : public QWidget {
    Q_OBJECT
public:
    ModIcon(qint64 moduleId, double size, std::optional<EdgeInsets> padding = std::nullopt, QWidget *parent = nullptr);
    bool hasImage() const { return !m_image.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_image;
    double m_size;
    EdgeInsets m_padding;
    bool m_present = false;
};

struct ModuleIconParams {
    qint64 moduleId = 0;
    std::optional<EdgeInsets> margin;
    bool openAsWindow = false;
    std::optional<QString> name;
};

// The tile of a module: a round icon over its name; a tap opens it, a long press adds it to
// or removes it from the frequent modules.
class ModuleIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 80;
    explicit ModuleIcon(ModuleIconParams params, QWidget *parent = nullptr);
    bool present() const { return m_module.has_value(); }
    QString shownName() const;
    ExIconButton *button() const { return m_button; }
    // What a tap and a long press do.
    void tap();
    QCoro::Task<void> longPress();

private:
    ModuleIconParams m_p;
    std::optional<ModuleData> m_module;
    ExIconButton *m_button = nullptr;
    class SizeText *m_name = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// A module as its picture (30 wide, "icon" first) over its name; greyed and deaf when disabled.
class ExModuleButton : public QWidget {
    Q_OBJECT
public:
    ExModuleButton(const ModuleData &module, std::optional<TextStyle> style = std::nullopt,
                   std::function<void()> onPressed = {}, bool enabled = true, QWidget *parent = nullptr);
    const ModuleData &module() const { return m_module; }
    bool isActive() const { return m_enabled; }
    QString shownName() const;
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    ModuleData m_module;
    QPixmap m_image;
    std::function<void()> m_onPressed;
    bool m_enabled;
};

// The wide tile of the report overview: icon, name and a one-line description.
class ModuleHorzIcon : public QWidget {
    Q_OBJECT
public:
    ModuleHorzIcon(qint64 moduleId, const QString &description, QWidget *parent = nullptr);
    ExIconButton *button() const { return m_button; }
    void tap();

private:
    std::optional<ModuleData> m_module;
    ExIconButton *m_button = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// The play button that opens a module's instruction video.
class ModuleVideoIcon : public QWidget {
    Q_OBJECT
public:
    ModuleVideoIcon(qint64 moduleId, std::optional<qint64> useId = std::nullopt, double iconSize = 20,
                    std::optional<EdgeInsets> padding = std::nullopt, QWidget *parent = nullptr);
    ExIconButton *button() const { return m_button; } // null when the module has no video

private:
    ExIconButton *m_button = nullptr;
};

struct ModuleTitleBarParams {
    qint64 moduleId = 0;
    std::optional<QString> title;
    std::optional<qint64> useId;
    std::function<void()> onTap;
};

// The head of a list form: module icon, name (optionally tappable), video button, tip line.
class ModuleTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit ModuleTitleBar(ModuleTitleBarParams params, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_title; }
    QLabel *tipLabel() const { return m_tip; } // null without a tip
    QWidget *dropDown() const { return m_dropDown; } // null without on tap

private:
    QLabel *m_title = nullptr;
    QLabel *m_tip = nullptr;
    QWidget *m_dropDown = nullptr;
};
