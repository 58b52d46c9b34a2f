#pragma once
// Precompiled for the screen library: the core's set plus the widget headers most screens use.
#include "core_pch.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
