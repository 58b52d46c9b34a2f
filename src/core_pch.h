#pragma once
// Precompiled for the core library: what most of its files use, and nothing of the screens.
#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QCoroTask>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
