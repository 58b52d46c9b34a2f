#pragma once
// The dialogs that ask for typed input: one value (optionally a series of them), a text of
// several lines, and a unit's specification name with its conversion rate.
#include "json/json_value.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/editor/text_editor.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

struct InputDialogOptions {
    bool autoSelection = true;
    QWidget *bottomWidget = nullptr; // under the field; a gap of 5 when none
    bool continueInput = false;      // OK and Enter hand the text to onOk and clear the field
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
    std::optional<int> decimalPlaces;
    bool enablePaste = true;
    std::optional<QString> iniValue;
    std::optional<QList<TextInputFormatter>> inputFormatters;
    std::optional<TextInputType> keyboardType;
    int maxLength = 50;
    int maxLines = 1;
    std::function<void(const QString &)> onOk;
    QWidget *subTitle = nullptr;
    Qt::Alignment textAlign = Qt::AlignHCenter;
};
// The text when closed by OK or Enter (not trimmed, may be empty); none when cancelled, and
// always none with continueInput. "取消" and Escape cancel; a click beside does not.
QCoro::Task<std::optional<QString>> showInputDialog(QWidget *heading, InputDialogOptions options = {});

struct MultiInputDialogOptions {
    CrossAxisAlignment align = CrossAxisAlignment::start;
    int maxLines = 1;
    QString text;
    QString title;
};
// The text when saved, none for "放弃", a click outside or Escape.
QCoro::Task<std::optional<QString>> showMultiInputDialog(MultiInputDialogOptions options = {});

// {"name": the trimmed name, "unit_rate": the rate} when confirmed, none otherwise. The rate
// is asked for units of kind 3 unless the specification is the unit's default one.
QCoro::Task<std::optional<Json>> showSpecInputDialog(const QString &unitName, const QString &specName, qint64 unitType,
                                                     double rate, bool defSpec = false);
