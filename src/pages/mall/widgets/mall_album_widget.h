#pragma once
// The previews of the brochure and of the category bar: their goods in a grid of the given
// column count over the given width.
#include "entity/mall/mall_album_entity.h"
#include "entity/mall/mall_category_entity.h"

#include <QWidget>

class FlexGrid;
class LoadImage;

class MallAlbumWidget : public QWidget {
    Q_OBJECT
public:
    MallAlbumWidget(const MallAlbumEntity &record, int columns, double width, QWidget *parent = nullptr);
    bool takesRoom() const { return m_room; }
    bool placeholder() const { return m_placeholder; }
    FlexGrid *grid() const { return m_grid; }                 // style 0
    const QList<LoadImage *> &pictures() const { return m_pictures; } // style 1: the goods pictures shown

private:
    void buildGrid(const MallAlbumEntity &record, int columns, double width);
    void buildLargeAndSmall(const MallAlbumEntity &record, double width);
    void buildBanner(const MallAlbumEntity &record, double width);
    bool m_room = true;
    bool m_placeholder = false;
    FlexGrid *m_grid = nullptr;
    QList<LoadImage *> m_pictures;
};

class MallCategoryWidget : public QWidget {
    Q_OBJECT
public:
    MallCategoryWidget(const MallCategoryEntity &record, int columns, double width, QWidget *parent = nullptr);
    bool placeholder() const { return m_placeholder; }
    FlexGrid *grid() const { return m_grid; }

private:
    bool m_placeholder = false;
    FlexGrid *m_grid = nullptr;
};

// The placeholder of a brochure or category element not saved yet.
QWidget *mallEmptyAlbum(double width);
