#pragma once
// The settings column of the desktop print windows: the page panel (paper, margins, paging
// mode, height division, orientation, page number), the division tiles and their sketch, the
// other-settings panel (print font size, English width ratio, print fonts), the printer panel
// and the print buttons (print now, PDF, e-mail).
//
// The panels keep no state: the page panel edits the paper type its host hands in and then
// calls the host; the other-settings panel changes the process-wide print settings and fonts.
#include "model/print/print_document.h"
#include "model/print/print_page_type.h"
#include "platform/print_service.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QLineF>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;
class ExIconButton;
class SliderBarVert;

// The sketch of tractor-feed paper a division tile shows.
class DrawPrintPage {
public:
    struct Stroke {
        enum class Kind { Rect, Line, Circle };
        Kind kind = Kind::Line;
        QRectF rect;  // Rect, and the bounds of a Circle
        QLineF line;
        double width = 1;
    };
    DrawPrintPage(QColor color, int division, double lineWidth)
        : color(std::move(color)), division(division), lineWidth(lineWidth) {}
    QColor color;
    int division;
    double lineWidth;
    // What paint draws into a size, in order.
    QList<Stroke> strokes(const QSizeF &size) const;
    void paint(QPainter &p, const QSizeF &size) const;
};

class DivPrintPageWidget : public QWidget {
    Q_OBJECT
public:
    DivPrintPageWidget(int division, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);
    int division() const { return m_division; }
    bool selected() const { return m_selected; }
    QString labelText() const;
    QWidget *sketch() const { return m_sketch; }
    DrawPrintPage painter() const;

private:
    int m_division;
    bool m_selected;
    QWidget *m_sketch = nullptr;
};

class SelectPrintPaper : public QWidget {
    Q_OBJECT
public:
    enum class Margin { left, right, top, bottom };
    using OnChanged = std::function<void(PrintPageType *)>;
    SelectPrintPaper(PrintPageType *pageType, OnChanged onChanged, bool billOptions, QWidget *parent = nullptr);

    PrintPageType *pageType() const { return m_page; }
    // The host's current paper after a change (the panel draws it again).
    void setPageType(PrintPageType *pageType);
    void refresh();

    // A row of the paper list (index into PAGE_TYPES): refused with the toast when that row is
    // landscape and a roll or in paging mode 0; else the host gets the row, even the one shown.
    bool pickPaper(int index);
    bool setMargin(Margin side, double value);
    bool setPrintMode(int mode);
    QCoro::Task<bool> chooseDivision(int division);
    // The orientation buttons: portrait always goes, landscape only on undivided sheet paper.
    QCoro::Task<bool> chooseLandscape(bool landscape);
    bool _changePrintLandscape(bool landscape);
    bool setPageNo(int position);

    static QStringList printModeLabels();
    static QStringList pageNoLabels();

    ExIconButton *paperButton() const { return m_paperButton; }
    QList<SliderBarVert *> marginSliders() const { return m_margins; }
    QList<QCheckBox *> modeBoxes() const { return m_modes; }
    QList<DivPrintPageWidget *> divisionTiles() const { return m_tiles; }
    QList<ExIconButton *> orientationButtons() const { return m_orientation; }
    QComboBox *pageNoBox() const { return m_pageNo; }

private:
    void build();
    void changed();
    void openPaperList();

    PrintPageType *m_page;
    OnChanged m_onChanged;
    bool m_billOptions;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    ExIconButton *m_paperButton = nullptr;
    QList<SliderBarVert *> m_margins;
    QList<QCheckBox *> m_modes;
    QList<DivPrintPageWidget *> m_tiles;
    QList<ExIconButton *> m_orientation;
    QComboBox *m_pageNo = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

class DesktopOtherPrintSet : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinFontSize = 5;
    static constexpr double kMaxFontSize = 16;
    DesktopOtherPrintSet(std::function<void()> onChanged, bool labelMode, QWidget *parent = nullptr);

    // The minus and plus buttons: false at the bounds (nothing happens).
    bool stepFontSize(bool up);
    bool setCharScale(double ratio);
    QCoro::Task<void> replaceFont();
    QCoro::Task<void> restoreFont();
    QCoro::Task<void> appendFont();
    QCoro::Task<void> removeAppendedFont(QString path);
    void refresh();

    // Rows shown now, by their labels (tests).
    QStringList rowTitles() const;
    QLabel *fontSizeText() const { return m_fontSize; }

private:
    void build();
    void changed();

    std::function<void()> m_onChanged;
    bool m_labelMode;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_fontSize = nullptr;
    QStringList m_rowTitles;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

class SelectDeskTopPrinter : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const PrinterDescription &)>;
    SelectDeskTopPrinter(std::optional<QString> printerName, OnChanged onChanged, QWidget *parent = nullptr);
    void setPrinterName(std::optional<QString> name);
    QString shownName() const;
    // The system's printers (none without a print service).
    static QList<PrinterDescription> systemPrinters();
    void choose(const PrinterDescription &printer);
    ExIconButton *chooseButton() const { return m_button; }

private:
    void openList();
    OnChanged m_onChanged;
    QLabel *m_name = nullptr;
    ExIconButton *m_button = nullptr;
};

struct DesktopPrintButtonParams {
    std::function<std::optional<PrinterDescription>()> printer;
    // Builds the document anew on every press; none: nothing more happens.
    std::function<QCoro::Task<std::optional<PrintDocument>>()> buildPdf;
    std::function<bool()> landscape;
    std::function<PrintPageFormat()> pageFormat; // taken at the moment of printing
    std::function<QString()> docName;
    std::function<std::optional<QString>()> email;
};

class DesktopPrintButton : public QWidget {
    Q_OBJECT
public:
    explicit DesktopPrintButton(DesktopPrintButtonParams params, QWidget *parent = nullptr);

    QCoro::Task<void> printNow();
    QCoro::Task<void> savePdf();
    QCoro::Task<void> sendEmail();
    QList<ExIconButton *> buttons() const { return m_buttons; }

private:
    DesktopPrintButtonParams m_p;
    QList<ExIconButton *> m_buttons;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
