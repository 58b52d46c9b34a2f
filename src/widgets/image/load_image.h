#pragma once
// LoadImage shows one picture: a local file, bytes, a stored picture from the region's image
// host (with a processing suffix) or an asset, with the goods placeholder when there is none.
// With hoverView a rest of 200 ms on it shows a larger preview in the shared overlay; with
// saveName a click on a stored picture opens the full-screen viewer.
#include "util/image_utils.h"
#include "widgets/common_widget/box_decoration.h"
#include "util/screen_work.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <optional>

enum class BoxFit { fill, contain, cover, fitWidth, fitHeight, none, scaleDown };

// Where a picture of `image` size goes in `box` for a fit (centred).
QRectF fittedRect(QSizeF image, const QRectF &box, BoxFit fit);

struct LoadImageParams {
    std::optional<QString> path;
    ImgSource source = ImgSource::net;
    std::optional<QByteArray> bytes;
    std::optional<double> width;
    std::optional<double> height;
    BoxFit fit = BoxFit::cover;
    QString cosStyle = CosStyle::crop200;
    bool showEmpty = false;
    std::optional<double> radius;
    EdgeInsets padding;
    bool hoverView = false;
    std::optional<QString> saveName;
};

class LoadImage : public QWidget {
    Q_OBJECT
public:
    explicit LoadImage(LoadImageParams params, QWidget *parent = nullptr);
    const LoadImageParams &params() const { return m_p; }

    enum class Shown { nothing, file, bytes, net, netPending, asset };
    // What the element shows now (tests).
    Shown shown() const { return m_shown; }
    // The asset name shown (placeholders included), or the address being shown.
    QString shownName() const { return m_name; }
    const QPixmap &pixmap() const { return m_pixmap; }

    QSize sizeHint() const override;

    // Opens the full-screen view of a stored picture.
    void openFullScreen();

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void resolve();
    QCoro::Task<void> fetch(QString url);
    void showPreview();
    LoadImageParams m_p;
    Shown m_shown = Shown::nothing;
    QString m_name;
    QPixmap m_pixmap;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// An asset picture ("assets/images/<name>.<extension>"), centred in its box.
class LoadAssetImage : public QWidget {
    Q_OBJECT
public:
    LoadAssetImage(QString name, std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt,
                   BoxFit fit = BoxFit::contain, QString extension = QStringLiteral("png"), QWidget *parent = nullptr);
    const QPixmap &pixmap() const { return m_pixmap; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::optional<double> m_width, m_height;
    BoxFit m_fit;
    QPixmap m_pixmap;
};

// The full-screen viewer over the window: one picture or a pager over several, a download
// button in the top right corner; Escape or a click beside the picture closes it.
class ImageViewer : public QWidget {
    Q_OBJECT
public:
    ImageViewer(QList<ImgData> pictures, std::optional<QString> saveName, int index, QWidget *window);
    int index() const { return m_index; }
    void setIndex(int index);
    // The picture shown (after loading).
    const QPixmap &pixmap() const { return m_pixmap; }
    // The viewer now open, if any.
    static ImageViewer *current();

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QCoro::Task<void> load();
    QList<ImgData> m_pictures;
    std::optional<QString> m_saveName;
    int m_index;
    QPixmap m_pixmap;
    class ExIconButton *m_download;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
