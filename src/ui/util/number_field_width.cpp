#include "ui/util/number_field_width.h"

#include "util/num_util.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

int largestTotalWidth(const QWidget *field, int least, int padding) {
    if (!field)
        return least;
    const int text = field->fontMetrics().horizontalAdvance(TypedNumber::largestTotalText());
    return std::max(least, text + padding);
}
