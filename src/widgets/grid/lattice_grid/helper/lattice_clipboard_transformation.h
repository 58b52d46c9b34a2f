#pragma once
// Clipboard text as a spreadsheet puts it there: lines end at "\n" or "\r\n" (a lone "\r"
// does not end one), fields are separated by tabs. Empty lines and fields stay, so a text
// that ends with a line break has a last line of one empty field.
#include <QStringList>
#include <vector>

namespace LatticeClipboardTransformation {

inline std::vector<QStringList> stringToList(const QString &text) {
    std::vector<QStringList> lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype nl = text.indexOf(u'\n', start);
        qsizetype end = nl < 0 ? text.size() : nl;
        if (nl >= 0 && end > start && text[end - 1] == u'\r')
            --end;
        lines.push_back(text.mid(start, end - start).split(u'\t'));
        if (nl < 0)
            break;
        start = nl + 1;
    }
    return lines;
}

} // namespace LatticeClipboardTransformation
