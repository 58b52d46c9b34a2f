#pragma once
// The image row editor: one line of pictures and QR codes side by side, each with its share
// of the width, alignment, zoom and bottom text, one height for the whole row. "保存" paints
// the line into the row picture (at pixel ratio 2) and inserts or rebuilds the row.
#include "model/print/print_row.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

class ExIconButton;
class QVBoxLayout;

class PrintEditImagePage : public QWidget {
    Q_OBJECT
public:
    PrintEditImagePage(PrintRowPtr row, qint64 rowOrder, QWidget *parent = nullptr);

    const PrintRowPtr &row() const { return m_row; }
    double previewHeight() const;
    QString qrText() const { return m_qrText; }
    QList<ExIconButton *> tools() const;
    QWidget *preview() const { return m_preview; }
    QList<QWidget *> items() const { return m_items; }

    // The row's items painted as one line `width` wide at the pixel ratio; null without items.
    QImage paintRow(double width, double ratio) const;

    // The user's actions.
    QCoro::Task<void> addDialog();
    QCoro::Task<void> pickRowImage();
    void addQrCode(const QString &text);
    void selectItem(int index);
    QCoro::Task<void> deleteItem();
    QCoro::Task<void> rowHeightDialog();
    void move(bool toStart);
    void align(qint64 a);
    void wider(bool wider);
    void zoom(bool in);
    void reset();
    QCoro::Task<void> bottomTextDialog();
    QCoro::Task<void> save();
    // The second step of the save (after the selection border went).
    void updateRowImage();
    void rebuild();

    static constexpr double kDesktopWidth = 800;

private:
    QWidget *buildPreview();
    QWidget *buildTools();
    QImage pictureOf(int index) const;
    qint64 itemWidth() const;

    PrintRowPtr m_row;
    bool m_isNew;
    QString m_qrText;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_preview;
    QList<QWidget *> m_items;
    mutable QHash<QString, QImage> m_pictures;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
