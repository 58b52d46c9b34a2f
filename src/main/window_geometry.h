#pragma once
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <nlohmann/json.hpp>

struct WindowGeometry {
    QSizeF size;
    QPointF pos;
};

class QWidget;

// Size and position of the main window from the stored "windowPosition" record.
WindowGeometry computeWindowGeometry(const nlohmann::ordered_json &record);

// The compact layout opens at a phone's proportions, where the stored record puts the window;
// the record's size is the desktop's and stays its own.
inline constexpr QSize kCompactWindowSize{420, 860};
inline constexpr QSize kCompactMinimumSize{320, 480};
WindowGeometry compactWindowGeometry(const nlohmann::ordered_json &record);

// The "windowPosition" record of a window: the frame's top-left corner (what moving the window
// sets) and the client size (what resizing sets), so a restored window lands where it was.
nlohmann::ordered_json windowPositionRecord(const QWidget &window);
// Stores it and writes the preferences at once: the process is about to end.
void storeWindowPosition(const QWidget &window);
