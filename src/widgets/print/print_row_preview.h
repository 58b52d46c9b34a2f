#pragma once
// Built print rows on screen as they will print: one cell (PreviewCell), one border character
// (TableChar), a whole row as the designer shows it (PrintRowWidget) and a template picture
// (PrtTemplateImage). Cells are drawn by the page painter's screen drawing, so a preview
// shows the very pixels a capture or the PDF's twin gives.
#include "model/print/print_row.h"
#include "util/screen_work.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class LoadImage;

using PrintCellTap = std::function<void(const PrintCellPtr &)>;

class PreviewCell : public QWidget {
    Q_OBJECT
public:
    PreviewCell(PrintCellPtr cell, PrintRowPtr row, bool selected, PrintCellTap tap, double height,
                QWidget *parent = nullptr);
    bool selected() const { return m_selected; }
    const PrintCellPtr &cell() const { return m_cell; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    PrintCellPtr m_cell;
    PrintRowPtr m_row;
    bool m_selected;
    PrintCellTap m_tap;
    double m_height;
};

// One border character painted as lines (0.6 wide, the down arms end at the box's edge).
class TableChar : public QWidget {
    Q_OBJECT
public:
    explicit TableChar(QChar ch, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QChar m_char;
};

class PrintRowWidget : public QWidget {
    Q_OBJECT
public:
    explicit PrintRowWidget(PrintRowPtr row, PrintCellTap tap = {}, QWidget *parent = nullptr);
    ~PrintRowWidget() override;
    // Line height: twice the font size when some field is double height or the row is.
    static double lineHeight(const PrintRow &row);
    // Whether the cell at `index` shows the designer's selected field.
    static bool cellSelected(const PrintRow &row, int index);
    QList<PreviewCell *> cells() const { return m_cells; }
    // The goods photos of its cells. A photo spans the lines of its picture, so it stands in
    // the row's parent, over the rows below, rather than being cut at this row's edge.
    QList<LoadImage *> photos() const;

protected:
    bool event(QEvent *e) override;

private:
    void placePhotos();
    struct Photo {
        QPointer<LoadImage> image;
        QPointer<PreviewCell> cell;
        QRectF box; // from the cell's top-left corner
    };
    PrintRowPtr m_row;
    QList<PreviewCell *> m_cells;
    QList<Photo> m_photos;
};

class PrtTemplateImage : public QWidget {
    Q_OBJECT
public:
    enum class Source { Bytes, Empty, Stored, LocalFile, LocalMissing };
    // The branch the view takes, in the order of its tests. A local path counts only when it
    // was picked in this run (`pickedHere`) and the file is there.
    static Source chooseSource(const QString &path, bool hasBytes, bool fileExists, bool pickedHere);

    PrtTemplateImage(QString path, std::optional<double> width, std::optional<double> height,
                     std::optional<QByteArray> bytes, Qt::Alignment alignment, QWidget *parent = nullptr);
    Source source() const { return m_source; }
    // What is shown instead of a picture ("" while a picture is shown or loading).
    QString message() const { return m_message; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void setPicture(const QByteArray &bytes);
    QString m_path;
    std::optional<double> m_width, m_height;
    Qt::Alignment m_alignment;
    Source m_source = Source::Empty;
    QImage m_image;
    QString m_message;
    bool m_red = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
