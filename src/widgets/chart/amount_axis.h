#pragma once
// A left axis whose labels are amounts in the firm's format (grouping, decimal mark, zero
// padding), which a printf label format cannot write.
#include <QString>
#include <functional>

class QCategoryAxis;

// Round steps over [min, max], as a value axis finds them, each labelled by `text`.
QCategoryAxis *amountAxis(double min, double max, const std::function<QString(double)> &text);
