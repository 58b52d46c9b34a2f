#pragma once
// The two share dialogs of the common services: the mini-program code of a page (with the
// firm logo over it) and a web link with its QR code. Both offer "下载图片"; a failure to
// make or save the picture shows "分享失败: …" and the dialog stays open.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class ExIconButton;

class WebMallShareDialog : public QWidget {
    Q_OBJECT
public:
    WebMallShareDialog(QString link, QString title, QWidget *parent = nullptr);
    const QString &link() const { return m_link; }
    // The QR picture with its decoration, as shown and as saved.
    const QImage &qrImage() const { return m_qr; }
    QLabel *qrLabel() const { return m_qrLabel; }
    ExIconButton *copyButton() const { return m_copy; }
    ExIconButton *browserButton() const { return m_browser; }
    ExIconButton *downloadButton() const { return m_download; }
    // Draws the code again with the firm logo in its middle (once the logo has loaded).
    void setLogo(const QImage &logo);
    QCoro::Task<void> download();
    void copyLink();
    void openInBrowser();

    static constexpr int shownSize = 240;
    static constexpr int savedSize = 720;

private:
    void render();
    QString m_link;
    QImage m_logo;
    QImage m_qr;
    QLabel *m_qrLabel = nullptr;
    ExIconButton *m_copy = nullptr;
    ExIconButton *m_browser = nullptr;
    ExIconButton *m_download = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

class WechatMallShareDialog : public QWidget {
    Q_OBJECT
public:
    // codeAddress: the code picture on the image host.
    WechatMallShareDialog(QString title, QString codeAddress, QWidget *parent = nullptr);
    QWidget *captureArea() const { return m_area; }
    ExIconButton *downloadButton() const { return m_download; }
    QCoro::Task<void> download();

private:
    QWidget *m_area = nullptr;
    ExIconButton *m_download = nullptr;
};

// What CommonModel::shareWechatMall and shareWebMall show.
QCoro::Task<void> showWechatMallShare(QString title, QString pagePath, std::optional<QString> wechatImage);
QCoro::Task<void> showWebMallShare(QString link, QString title);
// Installs the two into CommonModel::shareHooks.
void installShareDialogs();
