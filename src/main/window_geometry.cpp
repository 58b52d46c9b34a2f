#include "main/window_geometry.h"

#include "util/sp_util.h"

#include <QString>
#include <QWidget>

namespace {
using Json = nlohmann::ordered_json;

// Width and height: a number, or a text read as one; missing or unreadable is 0.
double sizeValue(const Json &rec, const char *key) {
    if (!rec.is_object())
        return 0;
    auto it = rec.find(key);
    if (it == rec.end())
        return 0;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        bool ok = false;
        const double v = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? v : 0;
    }
    return 0;
}

// Position: a real number; anything else counts as missing (0).
double posValue(const Json &rec, const char *key) {
    if (!rec.is_object())
        return 0;
    auto it = rec.find(key);
    return it != rec.end() && it->is_number() ? it->get<double>() : 0;
}
} // namespace

WindowGeometry computeWindowGeometry(const Json &record) {
    double w = sizeValue(record, "width");
    double h = sizeValue(record, "height");
    double x = posValue(record, "x");
    double y = posValue(record, "y");
    if (w <= 630)
        w = 1260;
    if (h <= 360)
        h = 720;
    if (x < -10 || x > 800)
        x = 2;
    if (y < -10 || y > 600)
        y = 2;
    return {QSizeF(w, h), QPointF(x, y)};
}

WindowGeometry compactWindowGeometry(const Json &record) {
    return {QSizeF(kCompactWindowSize), computeWindowGeometry(record).pos};
}

Json windowPositionRecord(const QWidget &window) {
    const QPoint frame = window.pos();
    const QSize client = window.size();
    return {{"width", double(client.width())}, {"height", double(client.height())},
            {"x", double(frame.x())}, {"y", double(frame.y())}};
}

void storeWindowPosition(const QWidget &window) {
    SpUtil::putObject(QStringLiteral("windowPosition"), windowPositionRecord(window));
    SpUtil::flush();
}
