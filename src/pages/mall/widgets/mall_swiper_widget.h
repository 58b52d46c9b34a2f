#pragma once
// The previews of the carousel and of the button area, drawn from their records and the
// pictures being edited.
#include "entity/mall/mall_button_entity.h"
#include "entity/mall/mall_swiper_entity.h"
#include "util/img_data.h"

#include <QList>
#include <QWidget>

class LoadImage;
class QTimer;
class QVariantAnimation;

class MallSwiperWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 3000;
    static constexpr int kAnimationMs = 300;
    MallSwiperWidget(const MallSwiperEntity &record, QList<ImgData> pictures, QWidget *parent = nullptr);
    bool takesRoom() const { return !m_pages.isEmpty(); }
    int currentIndex() const { return m_index; }
    bool turning() const;
    bool showsIndicator() const { return m_indicator; }
    const QList<LoadImage *> &pages() const { return m_pages; }
    // Goes on to the next page (what the timer does).
    void next();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void place();
    double m_ratio = 0;
    qint64 m_style = 0;
    bool m_indicator = false;
    QList<LoadImage *> m_pages;
    int m_index = 0;
    double m_shift = 0; // 0..1 of a page while turning
    QTimer *m_timer = nullptr;
    QVariantAnimation *m_anim = nullptr;
};

class MallButtonWidget : public QWidget {
    Q_OBJECT
public:
    MallButtonWidget(const MallButtonEntity &record, QList<ImgData> pictures, QWidget *parent = nullptr);
    bool takesRoom() const { return !m_images.isEmpty(); }
    const QList<LoadImage *> &images() const { return m_images; }
    // Where each picture goes in a width (also what resizing applies).
    QList<QRect> cellRects(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    MallButtonEntity m_record;
    QList<LoadImage *> m_images;
};

// The image control of a picture of an element: cropped to fill, corners rounded, a stored
// picture with the given processing suffix.
LoadImage *mallElementImage(const ImgData &picture, double radius, const QString &suffix);
