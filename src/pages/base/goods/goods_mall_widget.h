#pragma once
// The shop data of the goods editors: shelf switch, minimum order, further pictures, SKU
// pictures, video and detail pictures. It edits the goods model directly; nothing reaches the
// object store before the goods is saved.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class ExIconButton;
class GoodsInfoModel;
class QVBoxLayout;
class StatusBar;
class TextEditingController;

class GoodsMallWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 videoLimit = 10485760;
    explicit GoodsMallWidget(GoodsInfoModel *model, QWidget *parent = nullptr);

    void rebuild();
    QCoro::Task<void> _selectVideoMenu();
    QCoro::Task<void> _selectSkuImage();
    QCoro::Task<void> openVideo();
    QCoro::Task<void> deleteVideo();
    QCoro::Task<void> addDetailImages();
    void moveDetailImage(int index, bool toFront);
    void removeDetailImage(int index);

    StatusBar *shelfBar() const { return m_shelf; }
    ExIconButton *addMoreButton() const { return m_addMore; } // null while hidden
    ExIconButton *videoButton() const { return m_videoButton; }

private:
    QWidget *buildVideoBox();
    QWidget *buildDetailList();
    QWidget *buildSkuRow();
    void rebuildLater();

    GoodsInfoModel *m_model;
    QVBoxLayout *m_layout;
    TextEditingController *m_moq;
    StatusBar *m_shelf = nullptr;
    ExIconButton *m_addMore = nullptr;
    ExIconButton *m_videoButton = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
