#pragma once
// The statement drawn as the picture that is sent: shown zoomable, saved as PNG ("分享") or
// mailed to the partner ("邮件"). The picture's columns, widths and firm lines are set in the
// configuration dialog. The page loads its own 100 bills; the opener's rows stay as they are.
#include "model/report/statement_model.h"
#include "model/print/statement_picture.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class ExIconButton;
class QScrollArea;

// Draws one StatementPicture at a zoom (0.5 to 2), with a margin of 40 around it.
class StatementPictureView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMargin = 40;
    explicit StatementPictureView(QWidget *parent = nullptr);
    void setPicture(std::shared_ptr<const StatementPicture> picture);
    const StatementPicture *picture() const { return m_picture.get(); }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

protected:
    void paintEvent(QPaintEvent *) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    void updateSize();
    std::shared_ptr<const StatementPicture> m_picture;
    double m_zoom = 1;
};

class StatementPreviewPage : public QWidget {
    Q_OBJECT
public:
    explicit StatementPreviewPage(StatementModel *model, QWidget *parent = nullptr);
    // Closed before its statement came: the opener's loading notice goes with it.
    ~StatementPreviewPage() override;

    // Start step: the reload of the page's own bills; ends when drawn again.
    QCoro::Task<void> reload();
    bool loaded() const { return m_loaded; }
    // The picture as it is drawn now.
    StatementPicture picture() const;
    StatementPictureView *view() const { return m_view; }
    QList<StatementColumn> &columns() { return m_columns; }
    StatementOtherConfig &otherConfig() { return m_other; }
    const StatementSnapshot &statement() const { return m_statement; }
    ExIconButton *mailButton() const { return m_mail; }
    ExIconButton *shareButton() const { return m_share; }

    QCoro::Task<void> openConfig();
    // "分享": the PNG offered for saving.
    QCoro::Task<void> sharePicture();
    // "邮件": the PNG sent to the partner's address.
    QCoro::Task<void> mailPicture();
    // What the two capture; empty (with the reason) when the picture cannot be made.
    QByteArray capture(QString *error) const;
    void redraw();

    // Seams of the tests: the random part of the file name and the mail dialog.
    std::function<QString()> newUuid;
    static inline std::function<QCoro::Task<void>(QByteArray bytes, QString to, QString subject)> mailSender;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void placeButtons();
    QPointer<StatementModel> m_model;
    StatementSnapshot m_statement;
    QList<StatementColumn> m_columns;
    StatementOtherConfig m_other;
    StatementPictureView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    ExIconButton *m_mail = nullptr;
    ExIconButton *m_share = nullptr;
    bool m_loaded = false;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// The configuration dialog's content: edits the page's columns and settings directly.
class StatementConfigPanel : public QWidget {
    Q_OBJECT
public:
    StatementConfigPanel(QList<StatementColumn> &columns, StatementOtherConfig &other, std::function<void()> onSave,
                         QWidget *parent = nullptr);
};

// Opens the preview of a model in a window 480 wide; ends when it closes.
QCoro::Task<void> showStatementPreview(StatementModel *model);
