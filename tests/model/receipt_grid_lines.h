#pragma once
// Receipt printer bytes read back as the paper shows them, for the tests that check command-mode
// receipts line up: one entry per printed line with its columns and where each "┃" stands.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

namespace receiptgrid {
// One printed line: its columns and where each "┃" stands.
struct GridLine {
    int columns = 0;
    QList<int> walls;
    bool inTable = false;
};

// Reads the encoder's bytes as the printer does in its Chinese mode: a byte below 0x80 one
// column, a two-byte character two, both times the "GS !" width; commands take none.
inline QList<GridLine> gridLines(const QByteArray &b)
{
    QList<GridLine> out;
    GridLine line;
    int mag = 1;
    bool table = false;
    const auto byteAt = [&b](qsizetype i) { return i < b.size() ? uchar(b.at(i)) : uchar(0); };
    for (qsizetype i = 0; i < b.size();) {
        const uchar c = byteAt(i);
        if (c == 0x1b) {
            const uchar k = byteAt(i + 1);
            if (k == '3')
                table = true;
            if (k == '2')
                table = false;
            i += k == '@' || k == '2' ? 2 : k == 'p' ? 5 : 3;
            continue;
        }
        if (c == 0x1c) {
            i += 2;
            continue;
        }
        if (c == 0x1d) {
            const uchar k = byteAt(i + 1);
            if (k == '!')
                mag = (byteAt(i + 2) >> 4) + 1;
            i += k == '!' ? 3 : 4;
            continue;
        }
        if (c == '\n') {
            line.inTable = line.inTable || table;
            if (line.columns > 0)
                out << line;
            line = GridLine{};
            ++i;
            continue;
        }
        line.inTable = line.inTable || table;
        if (c < 0x80) {
            line.columns += mag;
            ++i;
            continue;
        }
        const QString ch = QStringDecoder("GB18030").decode(b.mid(i, 2));
        if (ch == QStringLiteral("┃"))
            line.walls << line.columns;
        line.columns += 2 * mag;
        i += 2;
    }
    return out;
}

} // namespace receiptgrid
