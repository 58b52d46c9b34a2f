#include "model/sheet/excel_model.h"

#include "util/decimal.h"

#include "model/config/firm.h"
#include "model/sheet/xlsx_writer.h"
#include "platform/file_services.h"
#include "platform/services.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/loaded_module.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "util/worker.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

using Json = nlohmann::ordered_json;

namespace {

Json fieldValue(const Json &record, const QString &name) {
    if (!record.is_object())
        return nullptr;
    auto it = record.find(name.trimmed().toStdString());
    return it == record.end() ? Json(nullptr) : *it;
}

// As the bill rounds: half away from zero on the decimal value (2.675 gives 2.68, 1.005 1.01).
double roundFixed(double v, std::optional<int> decimals) {
    if (!decimals || !std::isfinite(v))
        return v;
    return roundTo(v, *decimals);
}

double jsonNumber(const Json &j) {
    if (j.is_number())
        return j.get<double>();
    if (j.is_string()) {
        // The service writes "." whatever the firm's style.
        const double v = NumUtil::plainReal(QString::fromStdString(j.get<std::string>()));
        return std::isfinite(v) ? v : 0.0;
    }
    return 0;
}

QVariant jsonToCell(const Json &j) {
    if (j.is_number_integer())
        return QVariant(qint64(j.get<int64_t>()));
    if (j.is_number())
        return j.get<double>();
    if (j.is_string())
        return QString::fromStdString(j.get<std::string>());
    if (j.is_boolean())
        return j.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (j.is_null())
        return {};
    return QString::fromStdString(j.dump());
}

} // namespace

QString ExcelModel::safeFileName(const QString &name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        static const QString reserved = QStringLiteral("/\\:*?\"<>|");
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || reserved.contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // Windows drops trailing blanks and dots; a name of dots alone would name a folder.
    while (!out.isEmpty() && (out.back() == QLatin1Char(' ') || out.back() == QLatin1Char('.')))
        out.chop(1);
    if (out.trimmed().isEmpty())
        out = QStringLiteral("_");
    return out;
}

ExcelWriteOutcome ExcelModel::writeXlsx(const QString &path, const QList<Row> &rows,
                                       const QHash<int, ExcelCellStyle> &rowStyle,
                                       const std::function<bool(qint64)> &keepGoing) {
    static const XlsxWriter::Write write = LoadedModule::function<XlsxWriter::Write>(XlsxWriter::kModule, XlsxWriter::kWrite);
    if (!write)
        return {ExcelWriteResult::failed,
                QStringLiteral("the xlsx module is missing (%1)").arg(LoadedModule::path(XlsxWriter::kModule))};
    return write(path, rows, rowStyle, keepGoing);
}

QByteArray ExcelModel::encodeXlsx(const QList<Row> &rows, const QHash<int, ExcelCellStyle> &rowStyle) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    if (writeXlsx(path, rows, rowStyle).result != ExcelWriteResult::written)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

ExcelRowFeed ExcelModel::feedOf(QList<Row> rows) {
    auto held = std::make_shared<QList<Row>>(std::move(rows));
    ExcelRowFeed feed;
    feed.total = held->size();
    feed.next = [held, at = qsizetype(0)](qsizetype most) mutable -> std::optional<QList<Row>> {
        QList<Row> block = held->mid(at, most);
        at += block.size();
        // The rows are dropped off the window's thread once all are given, as the writer
        // dropped them when it had them whole.
        if (at >= held->size() && !held->isEmpty())
            handToWorker([dropped = std::exchange(*held, QList<Row>())] {});
        return block;
    };
    return feed;
}

QCoro::Task<ExcelWriteOutcome> ExcelModel::writeXlsxFile(QString path, QList<Row> rows,
                                                         QHash<int, ExcelCellStyle> rowStyle, ExcelWriteControl control) {
    QCoro::Task<ExcelWriteOutcome> write = writeXlsxFile(std::move(path), feedOf(std::move(rows)), std::move(rowStyle),
                                                         std::move(control));
    co_return co_await std::move(write);
}

QCoro::Task<ExcelWriteOutcome> ExcelModel::writeXlsxFile(QString path, ExcelRowFeed feed,
                                                         QHash<int, ExcelCellStyle> rowStyle, ExcelWriteControl control) {
    static const auto open = LoadedModule::function<XlsxWriter::Open>(XlsxWriter::kModule, XlsxWriter::kOpen);
    static const auto append = LoadedModule::function<XlsxWriter::Append>(XlsxWriter::kModule, XlsxWriter::kAppend);
    static const auto close = LoadedModule::function<XlsxWriter::Close>(XlsxWriter::kModule, XlsxWriter::kClose);
    if (!open || !append || !close)
        co_return ExcelWriteOutcome{ExcelWriteResult::failed, QStringLiteral("the xlsx module is missing (%1)")
                                                                  .arg(LoadedModule::path(XlsxWriter::kModule))};
    const QFileInfo target(path);
    // A name of our own beside the target: the rename at the end stays on one file system.
    const QString part = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".") +
                         QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".part");
    const qint64 total = feed.total;
    // A figure now and then crosses to the caller's thread; none comes once the write has ended,
    // so a bar opened by a late figure never stays over the outcome.
    std::function<void(qint64)> told;
    if (const auto onProgress = control.onProgress)
        told = [onProgress, total](qint64 done) { onProgress(done, total); };
    // The book lives from block to block; one block's work at a time touches it.
    auto book = std::make_shared<void *>(nullptr);
    auto lastSent = std::make_shared<qint64>(-1);
    ExcelWriteOutcome out{ExcelWriteResult::written, {}};
    for (bool last = false; !last && out.result == ExcelWriteResult::written;) {
        std::optional<QList<Row>> block;
        if (!(control.cancelled && control.cancelled->load()) && feed.next)
            block = feed.next(kFeedBlockRows);
        if (!block) {
            out = {ExcelWriteResult::cancelled, {}};
            break;
        }
        last = block->isEmpty();
        QCoro::Task<WorkOutcome<ExcelWriteOutcome>> job = runOnWorker<qint64>(
            [book, lastSent, part, rows = std::move(*block), rowStyle, last, total](const WorkerSide<qint64> &side) {
                if (!*book) {
                    ExcelWriteOutcome error;
                    *book = open(part, error);
                    if (!*book)
                        return error;
                }
                if (last) {
                    if (side.stopped())
                        return ExcelWriteOutcome{ExcelWriteResult::cancelled, {}};
                    side.progress(total);
                    const ExcelWriteOutcome closed = close(*book, true);
                    *book = nullptr;
                    return closed;
                }
                return append(*book, rows, rowStyle, [&](qint64 done) {
                    if (side.stopped())
                        return false;
                    if (done - *lastSent >= 2048) {
                        *lastSent = done;
                        side.progress(done);
                    }
                    return true;
                });
            },
            told, {.cancel = control.cancelled});
        const WorkOutcome<ExcelWriteOutcome> ran = co_await std::move(job);
        out = ran.value.value_or(ExcelWriteOutcome{ExcelWriteResult::failed, ran.error});
        if (ran.end == WorkEnd::cancelled && out.result == ExcelWriteResult::written)
            out = {ExcelWriteResult::cancelled, {}};
    }
    if (*book) {
        // A book left open by a failed or stopped write is ended, and its file goes, before the
        // outcome is told.
        QCoro::Task<WorkOutcome<void>> drop = runOnWorker([book, part] {
            close(*book, false);
            *book = nullptr;
            QFile::remove(part);
        });
        co_await std::move(drop);
    }
    if (out.result == ExcelWriteResult::written) {
        // rename(2) replaces an earlier file in one step: the name holds the old or the new book.
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
            out = {ExcelWriteResult::failed, QString::fromLocal8Bit(std::strerror(errno))};
    }
    if (out.result != ExcelWriteResult::written)
        QFile::remove(part);
    co_return out;
}

QCoro::Task<std::optional<QString>> ExcelModel::askSavePath(QString name) {
    QString fileName = safeFileName(name);
    if (!fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".xlsx");
    auto *selector = platform<FileSelectorService>();
    if (!selector || !selector->available())
        co_return std::nullopt;
    const QString title = tt(QStringLiteral("选择保存文件路径"));
    const QStringList filter{QStringLiteral("xlsx")};
    std::optional<QString> path = co_await selector->getSavePath(title, fileName, filter);
    if (path && path->isEmpty())
        path.reset();
    co_return path;
}

QCoro::Task<ExcelWriteResult> ExcelModel::exportExcelFile(QString name, QList<Row> rows,
                                                          QHash<int, ExcelCellStyle> rowStyle, ExcelWriteControl control) {
    // The file is asked for first: nothing is written for a dialog the user cancels.
    QCoro::Task<std::optional<QString>> ask = askSavePath(std::move(name));
    const std::optional<QString> path = co_await std::move(ask);
    if (!path)
        co_return ExcelWriteResult::cancelled;
    QCoro::Task<ExcelWriteResult> write = writeChosenFile(*path, std::move(rows), std::move(rowStyle), control);
    const ExcelWriteResult result = co_await std::move(write);
    co_return result;
}

QCoro::Task<ExcelWriteResult> ExcelModel::writeChosenFile(QString path, QList<Row> rows,
                                                          QHash<int, ExcelCellStyle> rowStyle, ExcelWriteControl control) {
    QCoro::Task<ExcelWriteResult> write = writeChosenFile(std::move(path), feedOf(std::move(rows)), std::move(rowStyle),
                                                          std::move(control));
    co_return co_await std::move(write);
}

QCoro::Task<ExcelWriteResult> ExcelModel::writeChosenFile(QString path, ExcelRowFeed feed,
                                                          QHash<int, ExcelCellStyle> rowStyle, ExcelWriteControl control) {
    Toast::show(tt(QStringLiteral("正在处理，请稍后...")), 100000);
    // The task is made outside the co_await: g++ 12 may destroy temporaries of a co_await
    // expression twice, and the control's copy owns shared state.
    QCoro::Task<ExcelWriteOutcome> write = writeXlsxFile(path, std::move(feed), std::move(rowStyle), control);
    const ExcelWriteOutcome out = co_await std::move(write);
    if (control.onFinished)
        control.onFinished();
    // The processing toast goes before the outcome is shown, so a failure stays readable.
    Toast::dismissAll();
    if (out.result == ExcelWriteResult::cancelled) {
        Toast::show(tt(QStringLiteral("已取消导出")));
        co_return out.result;
    }
    if (out.result == ExcelWriteResult::failed) {
        Toast::show(ttArgs(QStringLiteral("excel导出失败: %s"), QStringList{out.error}));
        co_return out.result;
    }
    TipsRequest tips;
    tips.content = ttArgs(QStringLiteral("导出成功，文件存放到：\n%s"), QStringList{path});
    co_await DialogHooks::showTips(tips);
    co_return out.result;
}

QCoro::Task<void> ExcelModel::exportReportExcel(QList<Json> records, QString period, QStringList fields,
                                                QStringList columns, bool loadedAll, QString title) {
    if (!loadedAll) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("统计数据没有加载完全，可向下滑动全部数据后再试。\n确认生成不完整数据的excel吗？"));
        const bool ok = co_await DialogHooks::showConfirm(ask);
        if (!ok)
            co_return;
    }
    const FirmFormat &fmt = firmFormat();
    const int n = int(std::min(fields.size(), columns.size()));
    QStringList kinds;
    Row header;
    for (int i = 0; i < n; ++i) {
        const QString &spec = columns[i];
        const int first = int(spec.indexOf(QLatin1Char(',')));
        const int last = int(spec.lastIndexOf(QLatin1Char(',')));
        header << (first < 0 ? spec : spec.left(first));
        kinds << (last < 0 ? QString() : spec.mid(last + 1));
    }
    QList<Row> rows;
    rows << Row{title} << Row{period} << Row{QString()} << header;
    // Exact decimals: a long column of cents adds up to what the rows show.
    std::vector<Decimal> totals(size_t(n), Decimal(0));
    for (const Json &record : records) {
        Row line;
        for (int i = 0; i < n; ++i) {
            const QString &kind = kinds[i];
            if (kind == QLatin1String("q") || kind == QLatin1String("t")) {
                const auto decimals = kind == QLatin1String("q") ? fmt.decimalQty : fmt.decimalTotal;
                Decimal exact(0);
                const QStringList names = fields[i].contains(QLatin1Char('+')) ? fields[i].split(QLatin1Char('+'))
                                                                               : QStringList{fields[i]};
                for (const QString &name : names)
                    exact += Decimal::fromDouble(roundFixed(jsonNumber(fieldValue(record, name)), decimals));
                const double sum = exact.isValid() ? exact.toDouble() : 0.0;
                line << sum;
                totals[size_t(i)] = totals[size_t(i)] + Decimal::fromDouble(sum);
            } else if (kind == QLatin1String("p") || kind == QLatin1String("d")) {
                const auto decimals = kind == QLatin1String("p") ? fmt.decimalPrice : fmt.decimalDiscount;
                line << roundFixed(jsonNumber(fieldValue(record, fields[i])), decimals);
            } else {
                line << jsonToCell(fieldValue(record, fields[i]));
            }
        }
        rows << line;
    }
    rows << Row{QString()};
    Row total;
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            total << tt(QStringLiteral("合计")) + QStringLiteral("：");
            continue;
        }
        const bool summed = kinds[i] == QLatin1String("q") || kinds[i] == QLatin1String("t");
        if (!summed) {
            total << QString();
            continue;
        }
        const auto decimals = kinds[i] == QLatin1String("q") ? fmt.decimalQty : fmt.decimalTotal;
        const Decimal sum = totals[size_t(i)].rounded(decimals.value_or(10));
        total << (sum == Decimal(0) ? QString() : sum.toString());
    }
    rows << total;
    co_await exportExcelFile(title + period, rows);
}

QList<qint64> ExcelModel::getPriceCols(double base) {
    QList<qint64> out;
    for (int i = 0; i < Firm::priceLevelList.size(); ++i)
        out << qint64(std::round(i == 0 ? base / 5 : base / (i + 1)));
    return out;
}
