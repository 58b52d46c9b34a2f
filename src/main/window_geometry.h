#pragma once
#include <QPointF>
#include <QSizeF>
#include <nlohmann/json.hpp>

struct WindowGeometry {
    QSizeF size;
    QPointF pos;
};

// Size and position of the main window from the stored "windowPosition" record.
WindowGeometry computeWindowGeometry(const nlohmann::ordered_json &record);
