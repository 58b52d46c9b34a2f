#include "model/print/print_model.h"

#include "model/print/chinese_money_words.h"
#include "model/bill/bill_model.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <limits>

namespace {
const QString kTypeField = QStringLiteral("field");
const QString kTypeTotal = QStringLiteral("total");
const QString kTypeText = QStringLiteral("text");
const QString kTypeImage = QStringLiteral("image");
const QString kTypeQr = QStringLiteral("qrcode");
const QString kGridLine = QStringLiteral("网格线");
const QString kBorder = QStringLiteral("┃");

QString typeOf(const PrintCell &c) { return c.field().type.value_or(QString()); }
QString styleOf(const PrintCell &c) { return c.field().style.value_or(QString()); }

QString printedText(const Json &v) {
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_null())
        return QString();
    if (v.is_number())
        return numToStr(NumValue(v));
    if (v.is_boolean())
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromStdString(v.dump());
}

// The characters of a text one by one, surrogate pairs kept whole.
QString firstChar(const QString &text) {
    if (text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return text.left(2);
    return text.left(1);
}
} // namespace

PrintModel::PrintModel() { m_layoutTicket = m_work.latest(slot::layout); }

PrintModel &PrintModel::instance() {
    static PrintModel *model = new PrintModel(); // lives until the process ends
    return *model;
}

void PrintModel::reset() {
    PrintModel &m = instance();
    m.clearBillPrintData();
    m.m_template = PrtTemplateData{};
    m.templateRows.clear();
    m.maxCharLength.reset();
    m.maxImageWidth.reset();
    m.previewWidth = 0;
    m.isDesign = false;
    m.moduleData = Json::object();
    m.calcFieldList.clear();
    m.tableHeadCells.clear();
    m.tableFieldList.clear();
    m.tableSkuFieldList.clear();
    m.fieldRowCells.clear();
    m.m_localPictures.clear();
    resetPageTypes();
    PrintSettings::reset();
}

bool PrintModel::checkPageType(const PrtTemplateData &tmpl) {
    if (isPageTypeIndex(tmpl.pageType))
        return true;
    Toast::show(tt(QStringLiteral("无法加载打印模板!")));
    return false;
}

void PrintModel::applyMetrics(const PrintPageType &paper, bool useLandscape) {
    const bool finite = paper.pageHeight != std::numeric_limits<double>::infinity();
    const double full = useLandscape && paper.landscape && finite ? paper.pageHeight : paper.pageWidth;
    const double w = full - paper.mLeft - paper.mRight;
    const double font = PrintSettings::printFontSize > 0 ? PrintSettings::printFontSize : 10;
    const double chars = std::floor(w / font);
    maxCharLength = 2 * int(chars > 0 ? chars : 0);
    maxImageWidth = paper.dotWidth - (paper.mLeft + paper.mRight);
    previewWidth = chars * font + 10;
}

bool PrintModel::initTemplate(const PrtTemplateData &tmpl) {
    PrtTemplateData t = tmpl;
    if (!t.id)
        t.pageType = t.pageWidth == 110 ? 2 : t.pageWidth == 80 ? 1 : 0;
    if (!checkPageType(t))
        return false;
    clearBillPrintData();
    templateRows.clear();
    for (const PrtTemplateDataRow &r : t.row) {
        auto row = std::make_shared<PrtTemplateDataRow>(r);
        // A row sent without the key starts single height, as a designer-made one does (and
        // the writer, which needs a value, can save it).
        if (!row->firstRowHeight)
            row->firstRowHeight = 0;
        templateRows << row;
    }
    t.row.clear();
    const PrintPageType &paper = PAGE_TYPES()[int(t.pageType)];
    t.pageWidth = paper.widthMm;
    m_template = std::move(t);
    applyMetrics(paper, true);
    return true;
}

bool PrintModel::setPrintPage(int index) {
    if (!isPageTypeIndex(index))
        return false;
    const PrintPageType &paper = PAGE_TYPES()[index];
    m_template.pageType = index;
    m_template.printType = paper.printType;
    m_template.pageDiv = paper.pageDiv;
    m_template.pageWidth = paper.widthMm;
    m_template.marginLeft = paper.mLeft;
    m_template.marginRight = paper.mRight;
    m_template.marginTop = paper.mTop;
    m_template.marginBottom = paper.mBottom;
    applyMetrics(paper, false);
    m_layoutTicket = m_work.latest(slot::layout);
    return true;
}

void PrintModel::clearBillPrintData() {
    m_layoutTicket = m_work.latest(slot::layout);
    printRowList.clear();
    tableRowList.clear();
    templateRowList.clear();
    extraLineList.clear();
    for (auto &entry : billRowMap)
        entry.second.clear();
    billRowMap.clear();
    billDataMap.clear();
}

PrtTemplateData PrintModel::currentTemplate() const {
    PrtTemplateData t = m_template;
    t.row.clear();
    for (const auto &r : templateRows)
        t.row << *r;
    return t;
}

// ---- building ----

QCoro::Task<void> PrintModel::acquireBuild() {
    while (m_building)
        co_await qCoro(this, &PrintModel::buildReleased);
    m_building = true;
}

void PrintModel::releaseBuild() {
    m_building = false;
    // Waiters resume from the event loop, one after the other.
    QTimer::singleShot(0, this, [this] { Q_EMIT buildReleased(); });
}

QCoro::Task<void> PrintModel::buildsSettled() {
    co_await acquireBuild();
    releaseBuild();
}

QCoro::Task<void> PrintModel::buildPrintData(BM *bill) {
    // The bill's owner may drop it while the build waits for the lock.
    QPointer<BM> held(bill);
    co_await acquireBuild();
    if (bill && !held) {
        releaseBuild();
        co_return;
    }
    std::optional<qint64> id;
    if (bill && bill->id != 0)
        id = bill->id;
    const ScreenWork::Ticket layout = m_layoutTicket;
    co_await _getPrtModuleData(bill);
    isDesign = false;
    const Json data = moduleData;
    // Built for a template or paper that changed meanwhile: the rows are not this bill's.
    if (co_await layout(buildPrintRowListLocked())) {
        billRowMap[id] = printRowList;
        billDataMap[id] = data;
    }
    releaseBuild();
}

QCoro::Task<QList<PrintRowPtr>> PrintModel::buildGridRows(std::optional<qint64> billId) {
    co_await acquireBuild();
    QList<PrintRowPtr> out;
    const auto data = billDataMap.find(billId);
    if (data == billDataMap.end()) {
        releaseBuild();
        co_return out;
    }
    const ScreenWork::Ticket layout = m_layoutTicket;
    const Json keptData = moduleData;
    const QList<PrintRowPtr> keptRows = printRowList;
    const double keptScale = PrintSettings::englishCharScale;
    moduleData = data->second;
    isDesign = false;
    PrintSettings::englishCharScale = 1.0;
    const bool sameLayout = co_await layout(buildPrintRowListLocked());
    PrintSettings::englishCharScale = keptScale;
    if (sameLayout) {
        out = printRowList;
        printRowList = keptRows;
        moduleData = keptData;
    }
    releaseBuild();
    co_return out;
}

QCoro::Task<void> PrintModel::buildPrintRowList() {
    co_await acquireBuild();
    co_await buildPrintRowListLocked();
    releaseBuild();
}

QCoro::Task<void> PrintModel::buildPrintRowListLocked() {
    printRowList.clear();
    if (!maxCharLength) {
        Q_EMIT changed();
        co_return;
    }
    const QList<std::shared_ptr<PrtTemplateDataRow>> rows = templateRows;
    for (const auto &tr : rows) {
        auto row = std::make_shared<PrintRow>(tr);
        const QString type = tr->rowType.value_or(QString());
        if (type == QLatin1String("table")) {
            std::string entity = "goods";
            if (!tr->field.isEmpty() && tr->field.first().entity && !tr->field.first().entity->isEmpty())
                entity = tr->field.first().entity->toStdString();
            Json list = moduleData.contains(entity) ? moduleData[entity] : Json::array();
            const QString entityName = QString::fromStdString(entity);
            const QList<PrintRowPtr> built = co_await buildTableData(row, std::move(list), entityName);
            printRowList << built;
            continue;
        }
        if (type == QLatin1String("image") && tr->rowImage && !tr->rowImage->isEmpty()) {
            row->oldImage = *tr->rowImage;
            QList<PrintCellPtr> cells;
            for (const auto &f : tr->field)
                cells << std::make_shared<PrintCell>(f.value, f);
            printRowList << _buildPrintRow(cells, row);
            continue;
        }
        QList<PrintCellPtr> cells;
        for (auto &f : tr->field) {
            if (f.type == kTypeField) {
                Json value;
                const std::string entity = f.entity.value_or(QString()).toStdString();
                const auto e = moduleData.find(entity);
                // A field whose entity is missing prints nothing.
                if (e != moduleData.end() && e->is_object()) {
                    const auto v = e->find(f.key.toStdString());
                    if (v != e->end())
                        value = *v;
                }
                f.value = formatPrint(value, f.formatType);
                if (f.style == QStringLiteral("中文大写"))
                    f.value = capitalSource(value, f.formatType, f.value);
            }
            cells << std::make_shared<PrintCell>(f.value, f);
        }
        extraLineList.clear();
        printRowList << _buildPrintRow(cells, row);
        for (const ExtraLine &extra : extraLineList) {
            auto more = std::make_shared<PrintRow>(tr);
            more->cells = extra.cells;
            printRowList << more;
        }
    }
    Q_EMIT changed();
}

PrintRowPtr PrintModel::_buildPrintRow(const QList<PrintCellPtr> &cells, PrintRowPtr row, int rowHeight) {
    row->rowHeight = rowHeight;
    row->cells = buildRowData(cells, *row);
    if (!cells.isEmpty() && typeOf(*cells.first()) == kTypeField)
        fieldRowCells = cells;
    return row;
}

PrintRowPtr PrintModel::addTableRow(const QList<PrintCellPtr> &cells, const PrintRow &row, const PrintTableRowArgs &args) {
    auto out = std::make_shared<PrintRow>(row.templateRow);
    out->rowIndex = args.rowIndex.value_or(int(tableRowList.size()));
    out->levelDetailRow = args.levelDetailRow;
    out->levelHeadRow = args.levelHeadRow;
    out->horzHeadRow = args.horzHeadRow;
    out->startTableLine = args.startTableLine;
    out->endTableLine = args.endTableLine;
    return _buildPrintRow(cells, out, args.rowHeight);
}

QList<PrintCellPtr> PrintModel::buildRowData(QList<PrintCellPtr> cells, PrintRow &row) {
    if (cells.isEmpty())
        return {};
    const int maxChars = maxCharLength.value_or(0);
    const qint64 border = row.templateRow->rowTableBorder;
    const bool grid = border == 2 || border == 3;
    qint64 flexSum = 0;
    for (const auto &c : cells)
        flexSum += c->field().flexValue;

    PrintCell &first = *cells.first();
    const QString firstStyle = styleOf(first);
    const bool repeat = firstStyle == QStringLiteral("循环字符");
    const bool gridLine = firstStyle == kGridLine;
    if (repeat) {
        const QString v = first.field().value;
        first.text = v == QLatin1String("-") ? v.repeated(maxChars) : v.repeated(maxChars / 2);
        first.width = maxChars;
    } else if (gridLine) {
        first.text = first.field().value;
        first.width = maxChars;
    } else {
        // Widths.
        if (typeOf(first) == kTypeTotal && !fieldRowCells.isEmpty()) {
            for (const auto &c : cells) {
                int w = 0;
                for (int col : c->tCols)
                    if (col >= 0 && col < fieldRowCells.size())
                        w += fieldRowCells[col]->width;
                if (grid && c->tCols.size() >= 2)
                    w += 2 * int(c->tCols.size() - 1);
                c->width = w;
            }
        } else if (flexSum > 0) {
            const qint64 a = maxChars - (grid ? 2 * (cells.size() + 1) : 0);
            qint64 extra = 0;
            qint64 used = 0;
            for (const auto &c : cells) {
                qint64 d = (a * c->field().flexValue) / flexSum;
                if (a * c->field().flexValue < 0 && (a * c->field().flexValue) % flexSum != 0)
                    --d; // floor, not truncation
                const double s = c->field().widthScale;
                if (s != 0 && s != 1) {
                    const qint64 e = qint64(std::floor(double(d) / s - double(d)));
                    d += e;
                    extra += e;
                }
                if (border != 0) {
                    d = 2 * qint64(std::floor(double(d) / 2));
                    if (d <= 0)
                        d = 2;
                } else if (d <= 0) {
                    d = 1;
                }
                c->width = int(d);
                used += d;
            }
            if (a + extra != used)
                cells.last()->width += int(a + extra - used);
        }

        // Texts and lines.
        int lineCount = 1;
        for (const auto &c : cells) {
            const QString type = typeOf(*c);
            const QString style = styleOf(*c);
            QString t;
            if (type == kTypeField || type == kTypeTotal) {
                if (style == QStringLiteral("添加合计"))
                    t = isDesign ? c->field().value : QString();
                else if (style == QStringLiteral("普通文本"))
                    t = c->field().exValue + (isDesign ? QStringLiteral("------") : c->field().value);
                else if (style == QStringLiteral("中文大写"))
                    t = c->field().exValue +
                        (isDesign ? QStringLiteral("大写")
                                  : ConvertNumberToChineseMoneyWords::toChinese(c->field().value).value_or(QString()));
                else
                    t = c->text;
            } else if (type == kTypeImage || type == kTypeQr) {
                t = QString();
            } else {
                t = c->field().value.trimmed();
            }
            t.remove(u'\r');
            c->fullText = t;
            c->lines = t.split(u'\n');
            int k = 0;
            if (c->field().key == QLatin1String("photo") && c->imageRatio) {
                k = int(std::ceil(std::ceil(c->width * *c->imageRatio) / 2));
                c->imageLines = k;
                c->lines.clear();
            } else if (c->field().wrap == 1) {
                for (QString &line : c->lines)
                    line = c->fillSpaceChar(c->subStrValue(line));
                k = int(c->lines.size());
            } else {
                QStringList pieces;
                for (const QString &line : std::as_const(c->lines)) {
                    if (c->width == 0)
                        continue;
                    // Cut until nothing is left, so no character is lost.
                    QString rest = line;
                    do {
                        QString piece = c->subStrValue(rest);
                        if (piece.isEmpty() && !rest.isEmpty())
                            piece = firstChar(rest); // narrower than one character: print it anyway
                        rest = rest.mid(piece.size());
                        pieces << c->fillSpaceChar(piece);
                    } while (!rest.isEmpty());
                }
                k = int(pieces.size());
                c->lines = pieces;
            }
            lineCount = qMax(lineCount, k);
        }
        row.lineCount = lineCount;

        // Continuation lines.
        for (int i = 0; i < lineCount; ++i) {
            QList<PrintCellPtr> more;
            for (const auto &c : cells) {
                const QString type = typeOf(*c);
                if (type == kTypeImage || type == kTypeQr)
                    continue;
                const QString s = i < c->lines.size() ? c->lines[i] : QString(qMax(0, c->width), u' ');
                if (i == 0) {
                    c->text = s;
                    continue;
                }
                // A continuation line's cell is of its column's field (shared, not copied); a
                // total's carries only its place and size.
                std::shared_ptr<const PrtTemplateDataRowField> f = c->sharedField();
                if (type == kTypeTotal) {
                    PrtTemplateDataRowField t;
                    t.type = kTypeTotal;
                    t.fieldId = c->field().fieldId;
                    t.align = c->field().align;
                    t.height = c->field().height;
                    t.width = c->field().width;
                    f = PrintCell::share(t);
                }
                auto cell = std::make_shared<PrintCell>(s, std::move(f), c->tCols);
                cell->width = c->width;
                more << cell;
            }
            if (i >= 1 && !more.isEmpty())
                extraLineList << ExtraLine{int(tableRowList.size()), more};
        }
    }

    // Vertical borders.
    if (grid) {
        for (int i = 0; i < cells.size(); ++i) {
            PrintCell &c = *cells[i];
            const QString type = typeOf(c);
            const bool last = i == cells.size() - 1;
            // A border line is the frame itself and already spans the whole width.
            if (styleOf(c) == kGridLine)
                continue;
            const bool framed = type == kTypeText || type == kTypeField || type == kTypeTotal;
            if (framed || last)
                c.text = kBorder + c.text;
            if (last)
                c.text += kBorder;
        }
    }
    return cells;
}

QString PrintModel::formatPrint(const Json &value, const QString &kind) {
    if (value.is_null())
        return QString();
    NumToStrOptions zero;
    zero.emptyZero = true;
    if (value.is_number()) {
        const NumValue n(value);
        if (kind == QLatin1String("qty"))
            return roundToQty(n, zero);
        if (kind == QLatin1String("total"))
            return roundToTotal(n, zero);
        if (kind == QLatin1String("currency"))
            return roundToCurrency(n, zero);
        if (kind == QLatin1String("price"))
            return roundToPrice(n, zero);
        if (kind == QLatin1String("discount"))
            return roundToDiscount(n, zero);
    }
    if (value.is_string() && (kind == QLatin1String("date") || kind == QLatin1String("date_time") ||
                              kind == QLatin1String("time"))) {
        // Dates travel as texts in the key map: a readable one is written in the firm's format.
        const QString text = QString::fromStdString(value.get<std::string>());
        if (const auto date = parseIsoDate(text)) {
            if (kind == QLatin1String("date"))
                return timeToDate(date);
            if (kind == QLatin1String("date_time"))
                return timeToDateTime(date);
            return timeToTime(*date);
        }
        return text;
    }
    return printedText(value);
}

QString PrintModel::capitalSource(const Json &value, const QString &kind, const QString &printed) {
    if (!value.is_number() || printed.isEmpty())
        return printed;
    const FirmFormat &f = firmFormat();
    std::optional<int> places;
    if (kind == QLatin1String("qty"))
        places = f.decimalQty;
    else if (kind == QLatin1String("total") || kind == QLatin1String("currency"))
        places = f.decimalTotal;
    else if (kind == QLatin1String("price"))
        places = f.decimalPrice;
    else if (kind == QLatin1String("discount"))
        places = f.decimalDiscount;
    Decimal d = Decimal::fromDouble(value.get<double>());
    if (!d.isValid())
        return printed;
    if (places && *places >= 0 && *places <= 15)
        d = d.rounded(*places);
    return d.toString();
}

QList<PrintCellPtr> PrintModel::copyEmptyCellList(const QList<PrintCellPtr> &cells) {
    QList<PrintCellPtr> out;
    for (const auto &c : cells) {
        auto cell = std::make_shared<PrintCell>(QString(), c->field());
        cell->width = c->width;
        out << cell;
    }
    return out;
}

PrintCellPtr PrintModel::tabCharCell(const QString &line) {
    PrtTemplateDataRowField f;
    f.style = kGridLine;
    f.type = kTypeText;
    f.value = line;
    f.align = 0;
    f.colOrder = 0;
    f.flexValue = 1;
    f.weight = 0;
    f.height = 0;
    f.width = 0;
    f.wrap = 0;
    f.widthScale = 1;
    f.heightScale = 1;
    f.exValue = QString();
    f.key = QString();
    f.pivotKey = QString();
    f.formatType = QString();
    f.exKey = QString();
    return std::make_shared<PrintCell>(line, f);
}

QString PrintModel::getHorzTableChar(const QList<PrintCellPtr> &cells, const QStringList &chars) {
    if (chars.size() < 4)
        return QString();
    const QString &left = chars[0], &horz = chars[1], &right = chars[2], &junction = chars[3];
    QString out;
    for (int i = 0; i < cells.size(); ++i) {
        const QString h = horz.repeated(qMax(0, cells[i]->width / 2));
        const bool firstCell = i == 0, lastCell = i == cells.size() - 1;
        if (firstCell && lastCell)
            out += left + h + right;
        else if (firstCell)
            out += left + h;
        else if (lastCell)
            out += junction + h + right;
        else
            out += junction + h;
    }
    return out;
}

#include "moc_print_model.cpp"
