#include "model/print/print_cell.h"

#include "util/env.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/sp_util.h"

#include <QImage>
#include <cmath>

namespace {
bool chineseInterface() { return Language::currLan().code.startsWith(QLatin1String("zh")); }

// Units of the code unit at i and how many code units make the character.
std::pair<double, int> charAt(const QString &text, qsizetype i, int w, double scale) {
    const char16_t c = text.at(i).unicode();
    const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode());
    if (pair)
        return {4.0 * (w + 1), 2};
    return {c > 255 ? 2.0 * (w + 1) : scale * (w + 1), 1};
}

double charScale() { return ENV::isDesktop ? PrintSettings::englishCharScale : 1.0; }
} // namespace

double PrintSettings::defaultFontSize() { return chineseInterface() ? 10 : 8.5; }
double PrintSettings::defaultCharScale() { return chineseInterface() ? 1.2 : 1.0; }

void PrintSettings::load() {
    const double size = SpUtil::getDouble(QStringLiteral("desktopFontSize"), defaultFontSize());
    const double scale = SpUtil::getDouble(QStringLiteral("englishCharScale"), defaultCharScale());
    // A stored value that could not lay out a line falls back to the default.
    printFontSize = size > 0 ? size : defaultFontSize();
    englishCharScale = scale > 0 ? scale : defaultCharScale();
}

void PrintSettings::reset() {
    printFontSize = 10;
    englishCharScale = 1.2;
}

PrintCell::PrintCell(const std::optional<QString> &text, PrtTemplateDataRowField field, QList<int> tCols)
    : text(text.value_or(QString())), tCols(std::move(tCols)),
      m_field(std::make_shared<PrtTemplateDataRowField>(std::move(field))) {}

PrintCell::PrintCell(const std::optional<QString> &text, std::shared_ptr<const PrtTemplateDataRowField> field,
                     QList<int> tCols)
    : text(text.value_or(QString())), tCols(std::move(tCols)),
      m_field(std::const_pointer_cast<PrtTemplateDataRowField>(std::move(field))) {
    if (!m_field)
        m_field = std::make_shared<PrtTemplateDataRowField>();
}

PrtTemplateDataRowField &PrintCell::editField() {
    if (m_field.use_count() > 1)
        m_field = std::make_shared<PrtTemplateDataRowField>(*m_field);
    return *m_field;
}

int PrintCell::getValueLength(const QString &value) const {
    const int w = doubleWidth() ? 1 : 0;
    const double scale = charScale();
    double sum = 0;
    for (qsizetype i = 0; i < value.size();) {
        const auto [units, step] = charAt(value, i, w, scale);
        sum += units;
        i += step;
    }
    return int(std::trunc(sum));
}

QString PrintCell::subStrValue(const QString &value) const {
    const int w = doubleWidth() ? 1 : 0;
    const double scale = charScale();
    double sum = 0;
    qsizetype end = 0;
    while (end < value.size() && end < width) {
        const auto [units, step] = charAt(value, end, w, scale);
        if (int(std::trunc(sum + units)) > width)
            break;
        sum += units;
        end += step;
    }
    return value.left(end);
}

QString PrintCell::fillSpaceChar(const QString &value) const {
    const int w = doubleWidth() ? 1 : 0;
    const int n = (width - getValueLength(value)) / (w + 1);
    if (n <= 0)
        return value;
    const qint64 align = field().align.value_or(2);
    if (align == 0)
        return value + QString(n, u' ');
    if (align == 1) {
        const int before = int(std::lround(n / 2.0));
        return QString(before, u' ') + value + QString(n - before, u' ');
    }
    return QString(n, u' ') + value;
}

QCoro::Task<void> PrintCell::initImageInfo(QString url) {
    const auto self = shared_from_this(); // kept alive over the download
    imageUrl = url;
    if (url.trimmed().isEmpty())
        co_return;
    const auto bytes = co_await ImageUtils::getNetImageBytes(url, CosStyle::thumb240);
    self->imageBytes = bytes;
    if (!bytes)
        co_return;
    if (self->field().wrap == 0) {
        const QImage image = QImage::fromData(*bytes);
        if (!image.isNull() && image.width() > 0)
            self->imageRatio = double(image.height()) / image.width();
    } else if (self->field().wrap == 2) {
        self->imageRatio = 1.0;
    }
}
