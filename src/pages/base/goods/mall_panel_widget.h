#pragma once
// The shop data of the goods detail page, read only: shelf state, minimum order, limited
// customers, further pictures, SKU pictures, video and detail pictures.
#include <QWidget>

class GoodsInfoModel;
class QLabel;

class MallPanelWidget : public QWidget {
    Q_OBJECT
public:
    explicit MallPanelWidget(GoodsInfoModel *model, QWidget *parent = nullptr);
    // The text of a line by its label ("上架状态", ...); "" for a picture line with pictures.
    QString lineText(const QString &label) const;
    void openVideo();

private:
    GoodsInfoModel *m_model;
};
