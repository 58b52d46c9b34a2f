#pragma once
// The row delete the goods and the service goods lists share: asked, sent, and the row follows
// the service's answer.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QString>
#include <memory>

class FormGridController;
class LatticeRow;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

// One goods (id) after the question; a second press while it runs does nothing.
QCoro::Task<void> deleteGoodsRow(ScreenWork &work, FormGridController *grid, LatticeRowPtr row, qint64 id, QString question);
// 1: deleted, the row goes; 2: kept as stopped (it is in use), the row shows so.
void showGoodsDeleteResult(FormGridController *grid, const LatticeRowPtr &row, int result);
