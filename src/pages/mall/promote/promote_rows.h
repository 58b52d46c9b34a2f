#pragma once
// The rows the promotion editors share: a labelled field, the period, the daily window, the
// repeat row with its day sheet, the goods and customer rows and the status switch.
#include "model/mall/mall_promote_edit.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>

class QVBoxLayout;
class TextEditingController;

namespace PromoteRows {
// Tells what keeps a record from being saved, when something does: true then.
bool refused(const std::optional<QString> &problem);
// A one-line field; each change is reported. With `decimals` a number field in the firm's
// notation, unsigned unless `sign`; with 0 decimals it takes digits only.
QWidget *field(const QString &label, const QString &value, std::function<void(const QString &)> onChanged,
               const QString &objectName, std::optional<int> decimals = std::nullopt, int maxLength = 100,
               std::optional<QString> hint = std::nullopt, double labelWidth = 80, bool sign = false);
// The leading digits of a typed text (the filter of the whole-number fields).
QString wholeDigits(const QString &oldText, const QString &text);
QWidget *period(const QString &label, const std::optional<QDateTime> &begin, const std::optional<QDateTime> &end,
                std::function<void(std::optional<QDateTime>, std::optional<QDateTime>)> onPicked,
                std::function<void()> onClear = {});
QWidget *choice(const QString &label, const QString &value, const QStringList &options, const QString &objectName,
                std::function<void(int)> onSelected);
QWidget *status(const QString &label, bool on, std::function<void(bool)> onChanged);
// An editor's fields on one card, stretched across it.
QWidget *card(QWidget *fields);
// The column of an editor's fields, without margins, beginning with the given rows.
QVBoxLayout *column(QWidget *fields, const QList<QWidget *> &rows);
// The day sheet of position 1 (weekly) or 2 (monthly); the chosen values, none when dismissed.
QCoro::Task<std::optional<QStringList>> pickDays(int position, QList<int> marked);
// The window picker opened on the window's times; the confirmed range, none when dismissed.
QCoro::Task<std::optional<std::pair<QTime, QTime>>> pickWindow(QTime start, QTime end);
// The promotion goods picker of kind 1 or 2; the saved list, none when closed otherwise.
QCoro::Task<std::optional<QList<qint64>>> pickPromoteGoods(QList<qint64> ids, int kind);
// The several-goods picker; the picked ids, none when closed without a choice.
QCoro::Task<std::optional<QList<qint64>>> pickGoods();
} // namespace PromoteRows
