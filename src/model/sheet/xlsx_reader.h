#pragma once
// Reads the first sheet of an xlsx workbook the user picked, with a limit on everything a
// hostile file could inflate: its size on disk, the bytes each part inflates to and their
// ratio, the shared strings, the rows kept. Nothing is extracted to disk; the archive is read
// through minizip in fixed chunks that go straight into an XML stream reader.
//
//     auto out = co_await XlsxReader::read(path);      // read on a worker meanwhile
//     if (auto *sheet = std::get_if<XlsxSheet>(&out)) ...
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// One cell: its text as the sheet shows it (numbers in their shortest form, dates as ISO
// text) and, for a numeric cell, the number itself.
struct XlsxCell {
    QString text;
    std::optional<double> number;
    bool date = false;    // a number with a date or time style: text is the date it shows
    bool noValue = false; // a formula the sheet stores without its value
    bool isEmpty() const { return text.isEmpty() && !number && !noValue; }
};

struct XlsxSheet {
    QString name;
    // rows[i] is spreadsheet row i + 1, cells by column from A up to the last kept column;
    // rows the sheet leaves out are empty. Only the first keepRows rows are kept.
    QList<QList<XlsxCell>> rows;
    // The number of the last row holding a value (also past the kept rows).
    qint64 rowCount = 0;
    // Per kept row: the column number of its last non-empty cell, columns past the kept ones
    // included (0 for an empty row).
    QList<int> widths;

    const XlsxCell &cell(qint64 row, int column) const; // 1-based; an empty cell when absent
    QString text(qint64 row, int column) const { return cell(row, column).text; }
    int width(qint64 row) const;
};

struct XlsxError {
    enum class Kind {
        tooLarge,     // the file is larger than the size limit
        notZip,       // not a zip archive at all
        xlsFile,      // an old binary workbook
        truncated,    // a zip archive that is cut short or damaged
        unsupported,  // an encrypted entry or an unknown compression
        inflateLimit, // a part inflates past the byte or ratio limit
        xml,          // a part is not well-formed XML, or declares a DOCTYPE
        sharedStrings,// more shared strings than the limit
        noSheet,      // no workbook part, or a workbook without sheets
        missingSheet, // the first sheet's part is not in the archive
        io,           // the file cannot be read
        cancelled,    // the user stopped the read
    };
    Kind kind = Kind::io;
    QString message;
    // No sheet could be taken: the user is told to pick an xlsx file and may try again.
    bool sheetUnreadable() const { return kind == Kind::noSheet || kind == Kind::missingSheet; }
};

using XlsxResult = std::variant<XlsxSheet, XlsxError>;

// How far a read is: the sheet's rows met so far, and its bytes inflated of those it declares.
struct XlsxProgress {
    qint64 rows = 0;
    qint64 done = 0;
    qint64 total = 0;
};
// Told on the caller's thread while the read runs; false stops it, which then ends with Kind::cancelled.
using XlsxProgressFn = std::function<bool(const XlsxProgress &)>;

struct XlsxLimits {
    // A file larger than this is refused before it is opened.
    static constexpr qint64 kMaxFileBytes = 64ll * 1024 * 1024;
    // The bytes one part may inflate to; an honest sheet of 100,000 rows by 20 columns
    // inflates to well under a tenth of it.
    static constexpr qint64 kMaxInflatedBytes = 256ll * 1024 * 1024;
    // The parts besides the sheet and the shared strings (workbook, relations, styles).
    static constexpr qint64 kMaxSmallPartBytes = 16ll * 1024 * 1024;
    // Inflated / compressed bytes of a part, checked once it has inflated past the floor:
    // XML of a sheet compresses some 10 to 100 times, a zip bomb a thousand times.
    static constexpr qint64 kMaxInflateRatio = 400;
    static constexpr qint64 kRatioFloorBytes = 4ll * 1024 * 1024;
    // Shared strings, counted, and the characters of those kept.
    static constexpr qint64 kMaxSharedStrings = 4'000'000;
    static constexpr qint64 kMaxCellChars = 32767; // a longer text is cut, as the spreadsheet does
    // The memory the kept cells and shared strings take together, counted as they are kept:
    // the same bound as one part's inflated bytes, so that a whole sheet of 100,000 rows by 20
    // columns (as the program exports it) fits, and a file that keeps more is refused before
    // it takes more.
    static constexpr qint64 kMaxKeptBytes = kMaxInflatedBytes;
    // The bill import keeps up to 501 rows: one past its limit, so that the limit is seen.
    static constexpr qint64 kImportKeepRows = 501;
    // Bytes inflated per chunk.
    static constexpr qint64 kChunkBytes = 64 * 1024;

    qint64 maxFileBytes = kMaxFileBytes;
    qint64 maxInflatedBytes = kMaxInflatedBytes;
    qint64 maxSmallPartBytes = kMaxSmallPartBytes;
    qint64 maxInflateRatio = kMaxInflateRatio;
    qint64 ratioFloorBytes = kRatioFloorBytes;
    qint64 maxSharedStrings = kMaxSharedStrings;
    qint64 maxKeptBytes = kMaxKeptBytes;
    qint64 keepRows = kImportKeepRows; // 0: keep every row
};

class XlsxReader {
public:
    // How often a read tells its progress.
    static constexpr int kProgressEveryMs = 30;
    // Reads on a worker, the calling thread's event loop running meanwhile.
    static QCoro::Task<XlsxResult> read(QString path, XlsxLimits limits = {}, XlsxProgressFn progress = {});
    // The same, all at once.
    static XlsxResult readNow(const QString &path, const XlsxLimits &limits = {});

    // The shortest text of a number ("1001", "5.5"; never a trailing ".0").
    static QString numberText(double value);
    // A serial date of the sheet as ISO text: "2024-03-01", with "T13:30:00" when it has a
    // time of day; a time-only format gives "13:30:00".
    static QString serialDateText(double serial, bool date1904, bool timeOnly);
    // Whether a number format shows a date or a time.
    static bool isDateFormat(int numFmtId, const QString &formatCode);

    class Job;
};

// One read in progress; step() does one chunk of work.
class XlsxReader::Job {
public:
    Job(QString path, XlsxLimits limits);
    ~Job();
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;
    // False once finished; result() then holds the outcome, its message in the language of the
    // calling thread's users.
    bool step();
    XlsxResult result();
    // The outcome on a worker: an error's message is its untranslated text, the words for its
    // "%s" beside it; worded() makes the message, on the thread that owns the language tables.
    struct Unworded {
        XlsxResult result;
        QStringList args;
    };
    Unworded take();
    static XlsxResult worded(Unworded out);
    XlsxProgress progress() const;

private:
    struct State;
    std::unique_ptr<State> d;
};
