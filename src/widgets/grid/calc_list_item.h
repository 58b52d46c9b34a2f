#pragma once
// Column formulas: a list of steps alternating operand and sign, computed strictly left to
// right (a + b * c is (a + b) * c) and rounded at each step to the column's decimals.
#include <QList>
#include <QString>
#include <QVariant>
#include <nlohmann/json.hpp>

class LatticeColumn;
class LatticeRow;

enum class CalcListType { value = 0, sign = 1 };

struct CalcListItem {
    // Field of the column whose cell is the operand; empty for a typed number or a sign.
    QString field;
    CalcListType type = CalcListType::value;
    // Column operand: the column's title (display only); typed operand: the text typed;
    // sign: "+", "-", "*" or "/".
    QVariant val;

    nlohmann::ordered_json toJson() const;
    static CalcListItem fromJson(const nlohmann::ordered_json &json);
};

// A cell value as stored in JSON and back: none <-> null, booleans, integers, reals, else text
// (objects and arrays come back as their JSON text).
nlohmann::ordered_json cellValueToJson(const QVariant &value);
QVariant jsonToCellValue(const nlohmann::ordered_json &json);

// The formula of the column computed for the row, typed by the column's kind: a number for
// the integer and decimal kinds, a text for the others. The column's steps are not changed.
QVariant getCalcColumnValue(const LatticeColumn &column, const LatticeRow &row);
