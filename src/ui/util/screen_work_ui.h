#pragma once
// The screen side of ScreenWork: controls that show an action is running.
#include "util/screen_work.h"

#include <QCoroTask>

class QWidget;

// Holds the control disabled while the work's once slot runs.
void bindBusy(ScreenWork &work, const ScreenWork::SlotKey &slot, QWidget *control);
// Runs a press's task with the control disabled (and a busy cursor over it) until the task
// ends, however it ends; a control that is gone by then is left alone.
void runPressTask(QWidget *control, QCoro::Task<void> task);
