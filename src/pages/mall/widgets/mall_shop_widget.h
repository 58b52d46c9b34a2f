#pragma once
// The previews of the search bar and of the shop introduction.
#include "entity/mall/mall_shop_entity.h"

#include <QWidget>

class LoadImage;
class QLabel;

class MallSearchWidget : public QWidget {
    Q_OBJECT
public:
    explicit MallSearchWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

class MallShopWidget : public QWidget {
    Q_OBJECT
public:
    explicit MallShopWidget(const MallShopData &shop, QWidget *parent = nullptr);
    LoadImage *logo() const { return m_logo; }          // null without a logo
    LoadImage *shopImage() const { return m_image; }    // null without a picture
    QLabel *telLabel() const { return m_tel; }          // null without a number

protected:
    void paintEvent(QPaintEvent *) override;

private:
    LoadImage *m_logo = nullptr;
    LoadImage *m_image = nullptr;
    QLabel *m_tel = nullptr;
};
