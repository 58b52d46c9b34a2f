#pragma once
// The statement as one picture, the way it is sent to the partner: title, period, summary,
// the table of bills with their goods lines, totals and the firm's lines. One painter routine
// draws it for the screen and for the PNG, so what is sent is what was looked at. Its column
// choice, widths and firm lines are preferences shared by all statements.
#include "entity/report/statement_detail_entity.h"
#include "model/report/statement_model.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class QPainter;

struct StatementColumn {
    QString title;
    bool show = true;
    double width = 60;
};

// "statementOtherConfig": the firm's name and telephone under the table, and their alignment
// (0 left, 1 centred, anything else right).
struct StatementOtherConfig {
    bool showFirm = false;
    int align = 0;
};

// What one picture shows.
struct StatementPictureData {
    QString tpName;
    QString timeScope;
    QString totalTitle; // untranslated; looked up as a server text
    QString moneyTitle;
    bool simpleMode = false;
    StatementFigures figures;
    QList<StatementDetailDataBillList> rows;
    QString firmName;
    QString firmTel;

    static StatementPictureData of(const StatementModel &model, const StatementSnapshot &statement);
};

class StatementPicture {
public:
    static constexpr int kColumnCount = 12;
    static constexpr double kRowHeight = 26;
    static constexpr int kBillNoteFrom = 100; // bills
    static constexpr int kLineNoteFrom = 99;  // goods-line index from which lines are notes
    static constexpr double kCaptureRatio = 6;
    static constexpr int kMaxPixelSide = 16384;
    static constexpr qint64 kMaxPixels = 16777216; // 4096 × 4096
    static constexpr double kMinCaptureRatio = 0.01;

    static inline const QString kFlagsKey = QStringLiteral("statementConfig");
    static inline const QString kWidthKey = QStringLiteral("statementColumnWidth");
    static inline const QString kOtherKey = QStringLiteral("statementOtherConfig");
    static inline const QString kDefaultFlags = QStringLiteral("11110111000");

    // ---- settings ----
    static QList<StatementColumn> defaultColumns(bool simpleMode, const QString &moneyTitle);
    // The stored flags made twelve long: "1" after the third character when 11 or fewer; a
    // text shorter than three characters cannot be widened and gives the default.
    static QString widenFlags(const std::optional<QString> &stored);
    static QList<double> parseWidths(const std::optional<QString> &stored);
    static QList<StatementColumn> loadColumns(bool simpleMode, const QString &moneyTitle);
    static StatementOtherConfig loadOther();
    static void save(const QList<StatementColumn> &columns, const StatementOtherConfig &other);
    static QString flagsText(const QList<StatementColumn> &columns);
    static QString widthsText(const QList<StatementColumn> &columns);

    // ---- cells ----
    static QStringList billCells(const StatementDetailDataBillList &bill, bool simpleMode);
    static QStringList lineCells(const StatementDetailDataBillListDetail &line);
    static QStringList totalCells(const StatementPictureData &data);

    // Every text the picture draws or tells, made with the picture on the window's thread: a
    // worker that draws it reads no bill types, firm formats or language tables, which that
    // thread rewrites on a sign-out, a bill-type load, a language switch or a settings save.
    struct Texts {
        struct Figure {
            QString label;
            QString value;
            bool warn = false;
        };
        QString title;
        QString scope;
        QList<Figure> figures;
        QStringList head;
        QList<QStringList> bills;        // by bill
        QList<QList<QStringList>> lines; // by bill, its goods lines before the note
        QString lineNote;
        QString billNote;
        QStringList totals;
        QString firm;
        QString tooLarge;
        QString noMemory;
        QString encodeFailed;
    };

    // Made on the window's thread (see Texts).
    StatementPicture(StatementPictureData data, QList<StatementColumn> columns, StatementOtherConfig other);

    const StatementPictureData &data() const { return m_data; }
    const QList<StatementColumn> &columns() const { return m_columns; }
    const Texts &texts() const { return m_texts; }
    // 20 + Σ(width + 1) over the shown columns.
    double width() const;
    double height() const;
    QSizeF size() const { return {width(), height()}; }
    // The two period figures show only on a picture wider than this.
    bool showsPeriodFigures() const { return width() > 400; }
    bool showsBillNote() const { return m_data.rows.size() >= kBillNoteFrom; }

    // Draws at the painter's origin in layout units.
    void paint(QPainter &painter) const;
    // The pixels per layout unit of a capture: 6, less (below 1 too) when the long side or the
    // area would pass the pixel limits, none when even kMinCaptureRatio would.
    std::optional<double> captureRatio() const;
    // The picture as an image at the capture ratio; none (with the reason) when too large.
    std::optional<QImage> render(QString *error = nullptr) const;
    // The same as PNG bytes; empty (with the reason) on failure.
    QByteArray pngBytes(QString *error = nullptr) const;
    // pngBytes drawn and encoded off the caller's thread: the bytes, or none and the reason.
    struct Png {
        QByteArray bytes;
        QString error;
    };
    QCoro::Task<Png> pngBytesInBackground() const;

private:
    double tableRowsHeight() const;
    Texts textsNow() const;
    StatementPictureData m_data;
    QList<StatementColumn> m_columns;
    StatementOtherConfig m_other;
    Texts m_texts;
};
