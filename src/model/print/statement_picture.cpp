#include "model/print/statement_picture.h"

#include "entity/bill/bill_type.h"
#include "model/config/firm.h"
#include "util/decimal.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/png_bytes.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "util/worker.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Heights of the fixed parts, in layout units.
constexpr double kStmtPicGap = 20;
constexpr double kStmtPicTitleHeight = 22;
constexpr double kStmtPicScopeHeight = 18;
constexpr double kStmtPicSummaryHeight = 44;
constexpr double kStmtPicFirmHeight = 40;

const QColor kStmtPicLine(0xE0, 0xE0, 0xE0);
const QColor kStmtPicText(0x42, 0x42, 0x42);
const QColor kStmtPicHead(0xF2, 0xF2, 0xF2);
const QColor kStmtPicWarn(0xFF, 0x5A, 0x1F);
const QColor kStmtPicNote(0x5B, 0xA4, 0xE6);
const QColor kStmtPicGrey(0x99, 0x99, 0x99);

QFont statementPicFont(double px, bool bold = false) {
    QFont f;
    f.setPointSizeF(px * 0.75); // layout units at 96 dpi
    f.setBold(bold);
    return f;
}


// At most two lines centred in the box, the second cut with an ellipsis.
void drawStatementCellText(QPainter &p, const QRectF &box, const QString &text) {
    if (text.isEmpty() || box.width() <= 0)
        return;
    const QFontMetricsF fm(p.font());
    const double lineH = fm.height() * 1.2;
    const double room = box.width() - 4;
    if (fm.horizontalAdvance(text) <= room) {
        p.drawText(box, Qt::AlignCenter, text);
        return;
    }
    qsizetype cut = text.size();
    while (cut > 1 && fm.horizontalAdvance(text.left(cut)) > room)
        --cut;
    const QString first = text.left(cut);
    const QString second = fm.elidedText(text.mid(cut), Qt::ElideRight, room);
    const double top = box.center().y() - lineH;
    p.drawText(QRectF(box.left(), top, box.width(), lineH), Qt::AlignCenter, first);
    p.drawText(QRectF(box.left(), top + lineH, box.width(), lineH), Qt::AlignCenter, second);
}
} // namespace

StatementPictureData StatementPictureData::of(const StatementModel &model, const StatementSnapshot &statement) {
    StatementPictureData d;
    d.tpName = model.tpName;
    d.timeScope = model.timeScopeStr();
    d.totalTitle = model.totalTitle;
    d.moneyTitle = model.moneyTitle;
    d.simpleMode = model.simpleMode;
    d.figures = statement.figures;
    d.rows = statement.rows;
    d.firmName = Firm::data.firmName;
    d.firmTel = Firm::data.tel.value_or(QString());
    return d;
}

// ===== settings =====

QList<StatementColumn> StatementPicture::defaultColumns(bool simpleMode, const QString &moneyTitle) {
    return {
        {tt(QStringLiteral("日期")), true, 45},
        {tt(QStringLiteral("类型")), true, 60},
        {tt(QStringLiteral("单据编号")), true, 100},
        {tt(QStringLiteral("下单时间")), true, 60},
        {tt(QStringLiteral("数量")), true, 55},
        {tt(QStringLiteral("均价")), true, 55},
        {tt(QStringLiteral("金额")), true, 60},
        simpleMode ? StatementColumn{tt(QStringLiteral("核销")), false, 80}
                   : StatementColumn{Language::trans(moneyTitle), true, 60},
        {tt(QStringLiteral("欠款")), true, 60},
        {tt(QStringLiteral("状态")), false, 80},
        {tt(QStringLiteral("备注")), false, 80},
        {tt(QStringLiteral("摘要")), false, 80},
    };
}

QString StatementPicture::widenFlags(const std::optional<QString> &stored) {
    QString flags = stored.value_or(kDefaultFlags);
    if (flags.size() < 3)
        flags = kDefaultFlags;
    if (flags.size() <= 11)
        flags.insert(3, QLatin1Char('1'));
    return flags;
}

QList<double> StatementPicture::parseWidths(const std::optional<QString> &stored) {
    QList<double> out;
    if (!stored || stored->isEmpty())
        return out;
    // Written by widthsText in the C form, so read in it whatever the firm's decimal mark.
    for (const QString &piece : stored->split(QLatin1Char(','))) {
        const double w = NumUtil::plainReal(piece);
        out << (std::isfinite(w) ? w : 0.0);
    }
    return out;
}

QList<StatementColumn> StatementPicture::loadColumns(bool simpleMode, const QString &moneyTitle) {
    QList<StatementColumn> columns = defaultColumns(simpleMode, moneyTitle);
    const QString flags = widenFlags(SpUtil::getString(kFlagsKey));
    const QList<double> widths = parseWidths(SpUtil::getString(kWidthKey));
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i < flags.size())
            columns[i].show = flags.at(i) == QLatin1Char('1');
        if (i < widths.size())
            columns[i].width = widths.at(i);
    }
    return columns;
}

StatementOtherConfig StatementPicture::loadOther() {
    StatementOtherConfig c;
    const auto stored = SpUtil::getObject(kOtherKey);
    if (!stored)
        return c;
    const auto firm = stored->find("show_firm");
    if (firm != stored->end() && firm->is_boolean())
        c.showFirm = firm->get<bool>();
    const auto align = stored->find("align");
    if (align != stored->end() && align->is_number_integer())
        c.align = align->get<int>();
    return c;
}

QString StatementPicture::flagsText(const QList<StatementColumn> &columns) {
    QString out;
    for (const auto &c : columns)
        out += c.show ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

QString StatementPicture::widthsText(const QList<StatementColumn> &columns) {
    QStringList out;
    for (const auto &c : columns)
        out << numToStr(c.width);
    return out.join(QLatin1Char(','));
}

void StatementPicture::save(const QList<StatementColumn> &columns, const StatementOtherConfig &other) {
    SpUtil::putString(kFlagsKey, flagsText(columns));
    SpUtil::putObject(kOtherKey, nlohmann::ordered_json{{"show_firm", other.showFirm}, {"align", other.align}});
    SpUtil::putString(kWidthKey, widthsText(columns));
}

// ===== cells =====

QStringList StatementPicture::billCells(const StatementDetailDataBillList &b, bool simpleMode) {
    const bool receipt = b.typeId && billTypeIn(*b.typeId, {BillType::Payment, BillType::Receipt});
    const QStringList sett = SETT_LIST();
    Decimal debt = Decimal::fromDouble(b.finalTotal) - Decimal::fromDouble(b.cashMoney);
    if (simpleMode)
        debt -= Decimal::fromDouble(b.writeMoney);
    auto opt = [](const std::optional<double> &v, QString (*f)(const NumValue &, const NumToStrOptions &)) {
        return v ? f(*v, {}) : QString();
    };
    NumToStrOptions signOpt;
    signOpt.sign = true;
    return {
        timeStrToDate(b.date, TimeUtils::monthDayFormat()),
        StatementModel::billTypeName(b.typeId),
        b.code.value_or(QString()),
        b.accountTime ? timeStrToDateTime(*b.accountTime, QStringLiteral("MM-dd")) : QString(),
        opt(b.qty, roundToQty),
        opt(b.price, roundToPrice),
        roundToTotal(b.finalTotal),
        roundToTotal(simpleMode ? b.writeMoney : b.cashMoney),
        roundToTotal(debt.toDouble(), signOpt),
        receipt || b.billSettle < 0 || b.billSettle >= sett.size() ? QString() : sett.at(b.billSettle),
        b.comment,
        b.summary,
    };
}

QStringList StatementPicture::lineCells(const StatementDetailDataBillListDetail &l) {
    return {
        QString(),
        l.code,
        l.name,
        l.specName,
        l.qty ? roundToQty(*l.qty) + l.unitName : QString(),
        l.price ? roundToPrice(*l.price) : QString(),
        l.total ? roundToTotal(*l.total) : QString(),
        l.cash ? roundToTotal(*l.cash) : QString(),
        QString(),
        QString(),
        QString(),
        QString(),
    };
}

QStringList StatementPicture::totalCells(const StatementPictureData &d) {
    QStringList out(kColumnCount);
    out[0] = tt(QStringLiteral("合计"));
    out[6] = roundToTotal(d.figures.currTotal);
    // Figures of the whole period, one kind: the drawn bills may be fewer than the period's.
    out[7] = roundToTotal(d.simpleMode ? d.figures.currWrite : d.figures.currMoney);
    out[8] = roundToTotal(d.figures.periodDebt());
    return out;
}

// ===== layout =====

StatementPicture::StatementPicture(StatementPictureData data, QList<StatementColumn> columns,
                                   StatementOtherConfig other)
    : m_data(std::move(data)), m_columns(std::move(columns)), m_other(other) {
    while (m_columns.size() < kColumnCount)
        m_columns << StatementColumn{QString(), false, 0};
    m_texts = textsNow();
}

StatementPicture::Texts StatementPicture::textsNow() const {
    Texts t;
    t.title = m_data.tpName + tt(QStringLiteral("对账单"));
    t.scope = tt(QStringLiteral("账期")) + QStringLiteral("：") + m_data.timeScope;
    // Summary: equal cells of a label over an amount.
    const auto figure = [](const QString &label, double value, bool warn) {
        return Texts::Figure{label, roundToCurrency(value), warn};
    };
    t.figures << figure(tt(QStringLiteral("上期欠款")), m_data.figures.prevDebt, false);
    if (showsPeriodFigures()) {
        t.figures << figure(tt(QStringLiteral("本期")) + QStringLiteral(" ") + Language::trans(m_data.totalTitle),
                            m_data.figures.currTotal, false);
        t.figures << figure(tt(QStringLiteral("本期")) + QStringLiteral(" ") + Language::trans(m_data.moneyTitle),
                            m_data.figures.currMoney, false);
    }
    t.figures << figure(tt(QStringLiteral("本期欠款")), m_data.figures.periodDebt(), true);
    t.figures << figure(tt(QStringLiteral("期末欠款")), m_data.figures.currDebt, true);
    for (const auto &c : m_columns)
        t.head << c.title;
    for (const auto &bill : m_data.rows) {
        t.bills << billCells(bill, m_data.simpleMode);
        QList<QStringList> lines;
        for (qsizetype i = 0; i < bill.detail.size() && i < kLineNoteFrom; ++i)
            lines << lineCells(bill.detail[i]);
        t.lines << lines;
    }
    t.lineNote = tt(QStringLiteral("本单明细超过100行,超出部分已省略"));
    t.billNote =
        ttArgs(QStringLiteral("提示：最多只能显示近期 %s 张历史单据数据..."), {QString::number(kBillNoteFrom)});
    t.totals = totalCells(m_data);
    t.firm = m_data.firmName + QStringLiteral("\n") + m_data.firmTel;
    t.tooLarge = ttArgs(QStringLiteral("图片过大（%s 行），请缩短账期或关闭明细后重试"),
                        {QString::number(qint64(tableRowsHeight() / kRowHeight))});
    t.noMemory = tt(QStringLiteral("内存不足"));
    t.encodeFailed = tt(QStringLiteral("图片编码失败"));
    return t;
}

double StatementPicture::width() const {
    double w = 20;
    for (const auto &c : m_columns)
        if (c.show)
            w += c.width + 1;
    return w;
}

double StatementPicture::tableRowsHeight() const {
    qsizetype rows = 1; // head
    for (const auto &b : m_data.rows)
        rows += 1 + b.detail.size();
    double h = double(rows) * kRowHeight;
    if (showsBillNote())
        h += kRowHeight + 1;
    return h + kRowHeight; // totals
}

double StatementPicture::height() const {
    double h = kStmtPicGap + kStmtPicTitleHeight + 5 + kStmtPicScopeHeight + kStmtPicGap + kStmtPicSummaryHeight + kStmtPicGap +
               tableRowsHeight();
    if (m_other.showFirm)
        h += kStmtPicFirmHeight;
    return h + kStmtPicGap;
}

std::optional<double> StatementPicture::captureRatio() const {
    const double longSide = std::max(width(), height());
    if (longSide <= 0)
        return kCaptureRatio;
    const double fit = std::floor(double(kMaxPixelSide) / longSide * 100) / 100;
    // The area is bounded as well as the side: a long statement at full ratio is hundreds of MB.
    const double area = width() * height();
    const double areaFit = area > 0 ? std::floor(std::sqrt(double(kMaxPixels) / area) * 100) / 100 : kCaptureRatio;
    double ratio = std::min({kCaptureRatio, fit, areaFit});
    const auto pixels = [this](double r) { return qint64(std::ceil(width() * r)) * qint64(std::ceil(height() * r)); };
    while (ratio > kMinCaptureRatio && pixels(ratio) > kMaxPixels)
        ratio = std::round((ratio - 0.01) * 100) / 100;
    // A long statement is drawn smaller rather than refused, down to a hundredth of a pixel a unit.
    if (ratio < kMinCaptureRatio || pixels(ratio) > kMaxPixels)
        return std::nullopt;
    return ratio;
}

std::optional<QImage> StatementPicture::render(QString *error) const {
    const auto ratio = captureRatio();
    if (!ratio) {
        if (error)
            *error = m_texts.tooLarge;
        return std::nullopt;
    }
    const QSize px(int(std::ceil(width() * *ratio)), int(std::ceil(height() * *ratio)));
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        if (error)
            *error = m_texts.noMemory;
        return std::nullopt;
    }
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(*ratio, *ratio);
    paint(p);
    p.end();
    return image;
}

QCoro::Task<StatementPicture::Png> StatementPicture::pngBytesInBackground() const {
    // The worker draws its own copy, texts made: the caller's page may go while it runs.
    const StatementPicture picture = *this;
    QCoro::Task<WorkOutcome<Png>> job = runOnWorker([picture] {
        Png out;
        out.bytes = picture.pngBytes(&out.error);
        return out;
    });
    const WorkOutcome<Png> ran = co_await std::move(job);
    Png done = ran.value.value_or(Png{});
    if (!ran.value)
        done.error = ran.error;
    co_return done;
}

QByteArray StatementPicture::pngBytes(QString *error) const {
    const auto image = render(error);
    if (!image)
        return {};
    const std::optional<QByteArray> bytes = ::pngBytes(*image);
    if (!bytes) {
        if (error)
            *error = m_texts.encodeFailed;
        return {};
    }
    return *bytes;
}

// ===== drawing =====

void StatementPicture::paint(QPainter &p) const {
    const double w = width();
    p.save();
    p.fillRect(QRectF(0, 0, w, height()), Qt::white);
    double y = kStmtPicGap;
    p.setPen(kStmtPicText);
    p.setFont(statementPicFont(14.2, true));
    p.drawText(QRectF(0, y, w, kStmtPicTitleHeight), Qt::AlignCenter, m_texts.title);
    y += kStmtPicTitleHeight + 5;
    p.setFont(statementPicFont(12));
    p.drawText(QRectF(0, y, w, kStmtPicScopeHeight), Qt::AlignCenter, m_texts.scope);
    y += kStmtPicScopeHeight + kStmtPicGap;

    const QList<Texts::Figure> &figs = m_texts.figures;
    const double cellW = (w - 20) / double(figs.size());
    for (qsizetype i = 0; i < figs.size(); ++i) {
        const QRectF cell(10 + cellW * double(i), y, cellW, kStmtPicSummaryHeight);
        p.setPen(figs[i].warn ? kStmtPicWarn : kStmtPicText);
        p.setFont(statementPicFont(11));
        p.drawText(QRectF(cell.left(), cell.top(), cell.width(), 18), Qt::AlignCenter, figs[i].label);
        p.setFont(statementPicFont(14, figs[i].warn));
        p.drawText(QRectF(cell.left(), cell.top() + 18, cell.width(), 24), Qt::AlignCenter, figs[i].value);
    }
    y += kStmtPicSummaryHeight + kStmtPicGap;

    // Table.
    const double left = 10;
    const double tableTop = y;
    auto drawRow = [&](const QStringList &cells, bool head, bool top, bool bottom) {
        double x = left;
        p.setFont(statementPicFont(10 / 0.75));
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const double cw = m_columns[i].show ? m_columns[i].width : 0;
            if (!m_columns[i].show)
                continue;
            const QRectF box(x, y, cw, kRowHeight);
            p.fillRect(box, head ? kStmtPicHead : QColor(Qt::white));
            p.setPen(kStmtPicLine);
            p.drawLine(QPointF(box.right(), box.top()), QPointF(box.right(), box.bottom()));
            p.setPen(top ? kStmtPicLine : QColor(Qt::white));
            p.drawLine(QPointF(box.left(), box.top()), QPointF(box.right(), box.top()));
            p.setPen(bottom ? kStmtPicLine : QColor(Qt::white));
            p.drawLine(QPointF(box.left(), box.bottom()), QPointF(box.right(), box.bottom()));
            p.setPen(kStmtPicText);
            p.save();
            p.setClipRect(box);
            drawStatementCellText(p, box, i < cells.size() ? cells[i] : QString());
            p.restore();
            x += cw + 1;
        }
        y += kRowHeight;
    };
    const double tableW = w - 20;
    auto drawNote = [&](const QString &text, const QColor &color, double px) {
        const QRectF box(left, y, tableW, kRowHeight);
        p.fillRect(box, Qt::white);
        p.setPen(kStmtPicLine);
        p.drawLine(QPointF(box.right(), box.top()), QPointF(box.right(), box.bottom()));
        p.drawLine(QPointF(box.left(), box.bottom()), QPointF(box.right(), box.bottom()));
        p.setPen(color);
        p.setFont(statementPicFont(px));
        p.drawText(box, Qt::AlignCenter, text);
        y += kRowHeight;
    };
    drawRow(m_texts.head, true, true, true);
    for (qsizetype b = 0; b < m_data.rows.size(); ++b) {
        const auto &bill = m_data.rows[b];
        drawRow(m_texts.bills.value(b), false, false, bill.detail.isEmpty());
        const QList<QStringList> lines = m_texts.lines.value(b);
        for (qsizetype i = 0; i < bill.detail.size(); ++i) {
            if (i >= kLineNoteFrom)
                drawNote(m_texts.lineNote, kStmtPicNote, 10);
            else
                drawRow(lines.value(i), false, false, i == bill.detail.size() - 1);
        }
    }
    if (showsBillNote()) {
        drawNote(m_texts.billNote, kStmtPicGrey, 10);
        p.setPen(kStmtPicLine);
        p.drawLine(QPointF(left, y), QPointF(left + tableW, y));
        y += 1;
    }
    drawRow(m_texts.totals, false, false, true);
    p.setPen(kStmtPicLine);
    p.drawLine(QPointF(left, tableTop), QPointF(left, y));

    if (m_other.showFirm) {
        const Qt::Alignment h = m_other.align == 0 ? Qt::AlignLeft
                                : m_other.align == 1 ? Qt::AlignHCenter
                                                     : Qt::AlignRight;
        p.setPen(kStmtPicText);
        p.setFont(statementPicFont(12));
        p.drawText(QRectF(left, y + 2, tableW, kStmtPicFirmHeight - 4), h | Qt::AlignVCenter, m_texts.firm);
    }
    p.restore();
}
