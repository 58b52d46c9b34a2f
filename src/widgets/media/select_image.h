#pragma once
// The controls with which edit pages attach pictures: one picture as a thumbnail (label,
// replace, delete), one picture across the full width, and a wrap of several pictures up to a
// maximum count. They edit the page's image records in place; nothing is uploaded here (the
// page's save step stores new files and removes the stored objects of emptied records).
#include "util/image_utils.h"
#include "util/img_data.h"
#include "widgets/common_widget/box_decoration.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class LoadImage;

// The delete badge ("assets/images/delete.png") over a picture's top-right corner.
class DeleteBadge : public QWidget {
    Q_OBJECT
public:
    DeleteBadge(double size, std::function<void()> onPressed, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::function<void()> m_onPressed;
};

// A picture that reports a tap (the picture itself takes no clicks); `content`, when given,
// is the box that holds the picture.
class ImageTap : public QWidget {
    Q_OBJECT
public:
    ImageTap(LoadImage *image, std::function<void()> onTap, QWidget *content = nullptr, QWidget *parent = nullptr);
    LoadImage *image() const { return m_image; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    LoadImage *m_image;
    std::function<void()> m_onTap;
};

struct SelectImageParams {
    ImgData *image = nullptr; // the page's record, edited in place
    QWidget *label = nullptr;
    double labelWidth = 100;
    double width = 70;
    double height = 70;
    bool showReplace = true;
    bool showDelete = true;
    std::function<void()> onDelete;
    std::function<bool()> beforeSelect;
    std::function<void(ImgData &)> onSelected;
    // Shown instead of the add icon while there is no picture (a tap picks); owned by the control.
    std::function<QWidget *()> placeholder;
    QString styleSuffix = CosStyle::crop200;
    std::optional<QString> viewName; // none: a new random UUID
};

class SelectImage : public QWidget {
    Q_OBJECT
public:
    explicit SelectImage(SelectImageParams params, QWidget *parent = nullptr);
    ImageTap *picture() const { return m_picture; }        // null without a picture
    ExIconButton *addButton() const { return m_add; }      // null with a picture; holds the placeholder
    QWidget *placeholder() const { return m_placeholder; } // null unless shown
    DeleteBadge *deleteBadge() const { return m_badge; }   // null when not offered
    ExIconButton *replaceButton() const { return m_replace; }
    QString viewName() const { return m_viewName; }

    // The image menu (on the desktop: the file picker at once).
    QCoro::Task<void> select();
    QCoro::Task<void> askDelete();

private:
    void rebuild();
    QCoro::Task<void> pick();
    SelectImageParams m_p;
    QString m_viewName;
    QWidget *m_body = nullptr;
    ImageTap *m_picture = nullptr;
    ExIconButton *m_add = nullptr;
    QWidget *m_placeholder = nullptr;
    DeleteBadge *m_badge = nullptr;
    ExIconButton *m_replace = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// One picture across the full width; a tap picks another.
class SelectFullWidthImage : public QWidget {
    Q_OBJECT
public:
    explicit SelectFullWidthImage(ImgData *image, QWidget *parent = nullptr);
    ImageTap *picture() const { return m_picture; }
    ExIconButton *addButton() const { return m_add; }
    DeleteBadge *deleteBadge() const { return m_badge; }
    QCoro::Task<void> select();

private:
    void rebuild();
    ImgData *m_image;
    QWidget *m_body = nullptr;
    ImageTap *m_picture = nullptr;
    ExIconButton *m_add = nullptr;
    DeleteBadge *m_badge = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

struct SelectImageListParams {
    QList<ImgData> *images = nullptr; // the page's list, edited in place
    double tileSize = 70;
    int maxCount = 6;
    bool readOnly = false;
    EdgeInsets tileMargin;
};

// A wrap of picture tiles with captions and delete badges, and an add tile while there is room.
class SelectImageList : public QWidget {
    Q_OBJECT
public:
    explicit SelectImageList(SelectImageListParams params, QWidget *parent = nullptr);
    // The records shown: those with a path or bytes, in their order.
    const QList<ImgData> &shown() const { return m_shown; }
    const QList<ImageTap *> &tiles() const { return m_tiles; }
    const QList<DeleteBadge *> &badges() const { return m_badges; }
    ExIconButton *addButton() const { return m_add; } // null when full or read only

    // The add tile: on the desktop several pictures at once.
    QCoro::Task<void> add();
    QCoro::Task<void> addSeveral();
    QCoro::Task<void> askDelete(int shownIndex);

private:
    void rebuild();
    QCoro::Task<void> takeOne();
    SelectImageListParams m_p;
    QList<ImgData> m_shown;
    QList<int> m_shownAt; // each shown record's index in the page's list
    QWidget *m_body = nullptr;
    QList<ImageTap *> m_tiles;
    QList<DeleteBadge *> m_badges;
    ExIconButton *m_add = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
