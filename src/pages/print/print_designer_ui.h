#pragma once
// What the bill template designer's windows share: the title bar with "保存", the tool
// buttons, the chip of a printable field, the dimension line, picked pictures kept for the
// template, and the single-line input asked through the dialog hooks.
#include "model/print/print_designer.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class DialogRoute;
class ExIconButton;
class QLabel;

namespace printui {

inline QColor accent() { return QColor::fromRgba(printdesign::kAccent); }

// Title (and an optional grey hint under it) as the window's drag area, "保存" on the right.
QWidget *titleBar(const QString &title, const QString &hint, std::function<void()> onSave, QWidget *extra = nullptr);

// A 35 x 35 tool with its tooltip (also its object name); the icon is orange while marked.
ExIconButton *toolButton(int icon, const QString &tooltip, std::function<void()> onPressed, bool marked = false,
                         double iconSize = 20);
// A tool whose face is a text ("中文\n大写", "合计").
ExIconButton *textToolButton(const QString &face, const QString &tooltip, std::function<void()> onPressed,
                             bool marked = false);

// The chip of a printable field: deep primary with white text while chosen, orange when
// marked; a badge with a number at its top-left corner when given.
class FieldChip : public QWidget {
    Q_OBJECT
public:
    FieldChip(const QString &text, bool chosen, bool marked, std::optional<int> badge, QSize size,
              std::function<void()> onTap, std::function<void()> onLongPress = {}, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    bool chosen() const { return m_chosen; }
    bool marked() const { return m_marked; }
    std::optional<int> badge() const { return m_badge; }
    void tap();
    void longPress();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString m_text;
    bool m_chosen, m_marked;
    std::optional<int> m_badge;
    std::function<void()> m_onTap, m_onLongPress;
    qint64 m_pressedAt = 0;
};

// Paints a dimension line over its area.
class LinePainterWidget : public QWidget {
    Q_OBJECT
public:
    explicit LinePainterWidget(printdesign::LinePainter painter, QWidget *parent = nullptr);
    printdesign::LinePainter painter;

protected:
    void paintEvent(QPaintEvent *) override;
};

// A picked picture copied into the temporary image folder under a new name and registered
// as picked in this run (the only local files a template save stores); none, the failure told
// in a toast, when it cannot be read.
std::optional<QString> keepPickedPicture(const QString &path);

// An edited row into the template: a new one as `rowType` at its order (the rows from there
// move down), an existing one in place.
void storeRow(const PrintRowPtr &row, bool isNew, const QString &rowType);

// The field a delete takes: the selected one, or else the row's only field.
std::optional<int> fieldToDelete(const PrintRow &row);

// A designer page's tool buttons: those of the bar named `bar` in its content, one of them by
// its name, and the field chips in the content.
QList<ExIconButton *> toolsIn(QWidget *content, const QString &bar);
ExIconButton *toolIn(QWidget *content, const QString &bar, const QString &name);
QList<FieldChip *> chipsIn(QWidget *content);

// A part of a designer page that answers a left click released over it.
class TapTile : public QWidget {
public:
    explicit TapTile(std::function<void()> onTap) : m_onTap(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::function<void()> m_onTap;
};

// The dialog that adds a picture or a QR code to a row: "直接上传本机图片" and the text a QR
// code is made of. The press is handed the dialog's route (set once it is pushed), which it may
// close; `onClosed` hears whether the user confirmed and the text, while the dialog's editor
// lasts. Pushed at once; the route is given back to wait on.
struct PictureOrQrDialog {
    QString qrText;
    int editorHeight = 0; // 0: the editor's own
    std::function<void(std::shared_ptr<QPointer<DialogRoute>> route)> onPick;
    std::function<void(const QString &text)> onTextChanged;
    std::function<void(bool ok, const QString &text)> onClosed;
};
QPointer<DialogRoute> pushPictureOrQrDialog(PictureOrQrDialog d);

// One line of input through the dialog hooks; none when cancelled.
QCoro::Task<std::optional<QString>> askLine(QString title, QString initial, int maxLength = 50,
                                            bool autoSelection = true);
QCoro::Task<bool> askConfirm(QString text, bool alignStart = false);

// A QR code of the text, black on white, `size` pixels square (null for no text).
QImage qrImage(const QString &text, int size);

// Closes the window or page the widget lies in, with a result (invalid: none).
void closePage(QWidget *page, const QVariant &result = {});

// Deletes a rebuilt part later, out of sight at once (a press may still be running in it).
void dropLater(QWidget *w);

} // namespace printui
