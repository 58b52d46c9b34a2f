#pragma once
// One cell of a built print row, and the character unit every print width is counted in: a
// UTF-16 code unit above 255 counts 2 × (w + 1), any other (w + 1), scaled by the print
// settings' width factor on the desktop; w is 1 for double-width cells. The sum is truncated.
#include "entity/other/prt_template_entity.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The process-wide print font size (points) and the width factor of characters up to 255;
// loaded once at start-up so every screen measures alike.
struct PrintSettings {
    static inline double printFontSize = 10;
    static inline double englishCharScale = 1.2;
    static double defaultFontSize();  // 10 for a Chinese interface, else 8.5
    static double defaultCharScale(); // 1.2 for a Chinese interface, else 1.0
    // From "desktopFontSize" and "englishCharScale", the defaults where missing.
    static void load();
    static void reset();
};

class PrintCell : public std::enable_shared_from_this<PrintCell> {
public:
    explicit PrintCell(const std::optional<QString> &text = std::nullopt, PrtTemplateDataRowField field = {},
                       QList<int> tCols = {});
    // A cell of a field another cell or the table's column already holds: the field is shared
    // until one of them edits it (a bill's table has thousands of cells of a few fields).
    PrintCell(const std::optional<QString> &text, std::shared_ptr<const PrtTemplateDataRowField> field,
              QList<int> tCols = {});

    const PrtTemplateDataRowField &field() const { return *m_field; }
    // The field for a change: this cell's own copy from now on.
    PrtTemplateDataRowField &editField();
    void setField(PrtTemplateDataRowField f) { m_field = std::make_shared<PrtTemplateDataRowField>(std::move(f)); }
    // The field to share with another cell.
    std::shared_ptr<const PrtTemplateDataRowField> sharedField() const { return m_field; }
    // A field to share from the start (made once, never edited in place while shared).
    static std::shared_ptr<const PrtTemplateDataRowField> share(const PrtTemplateDataRowField &f) {
        return std::make_shared<PrtTemplateDataRowField>(f);
    }

    QString text;
    int width = 1;
    std::optional<QByteArray> imageData;
    QString imageUrl;
    std::optional<double> imageRatio;
    int imageLines = 1;
    std::optional<QByteArray> imageBytes;
    QString fileKey;
    QString fullText;
    QStringList lines;
    QList<int> tCols;

    int getValueLength(const QString &text) const;
    // The longest prefix that fits the width; a surrogate pair is never split.
    QString subStrValue(const QString &text) const;
    // Padded to the width by the field's alignment (0 left, 1 centre, else right).
    QString fillSpaceChar(const QString &text) const;
    // Downloads a goods photo; the cell must be held by a shared_ptr while it waits.
    QCoro::Task<void> initImageInfo(QString url);

    bool doubleWidth() const { return m_field->width > 0; }

private:
    // Made by this class or share() (never const itself), so the cell that holds it alone may
    // change it.
    std::shared_ptr<PrtTemplateDataRowField> m_field;
};

using PrintCellPtr = std::shared_ptr<PrintCell>;
