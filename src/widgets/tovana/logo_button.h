#pragma once
// The firm's logo in an oval; when editable a click replaces it. The new picture is stored
// first, then the firm record is saved with its key, and only then is the old picture
// deleted, so a failed upload or save keeps the logo the firm had.
#include "util/img_data.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class LoadImage;
class QLabel;

class LogoButton : public QWidget {
    Q_OBJECT
public:
    LogoButton(double width, double height, bool editable, QWidget *parent = nullptr);

    bool editable() const { return m_editable; }
    // The logo record: a stored image whose path and key are the firm's logo.
    const ImgData &logo() const { return m_logo; }
    std::optional<QString> waitText() const { return m_waitText; }
    // What is shown: the picture (when the firm has a logo) or the text.
    LoadImage *image() const { return m_image; }
    QLabel *textLabel() const { return m_text; }
    bool busy() const { return m_waitText.has_value(); }

    // Shows the session firm's logo again (after it changed elsewhere).
    void refresh();
    // What a click does: pick a picture, store it, save it as the firm's logo.
    QCoro::Task<void> change();

Q_SIGNALS:
    // After a change has ended, whether it succeeded.
    void changed(bool ok);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void rebuild();
    double m_width;
    double m_height;
    bool m_editable;
    ImgData m_logo;
    std::optional<QString> m_waitText;
    LoadImage *m_image = nullptr;
    QLabel *m_text = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
