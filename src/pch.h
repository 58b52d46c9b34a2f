#pragma once
// Precompiled headers: the heavy, stable ones only.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtNetwork>
#include <nlohmann/json.hpp>
#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
