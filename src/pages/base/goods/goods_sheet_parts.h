#pragma once
// What the attribute and the spec pickers and their rows in the goods editor share: the chosen
// list handed back as JSON text, the chips of the grids, the row's chosen values and the video box.
#include "json/json_value.h"
#include "util/img_data.h"
#include "pages/base/goods/goods_section_util.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The list a picker closed with; none when it closed without one.
template <typename T, typename Read>
std::optional<QList<T>> goodsSheetListFrom(const QVariant &result, Read read) {
    if (result.typeId() != QMetaType::QString)
        return std::nullopt;
    const Json list = Json::parse(result.toString().toStdString(), nullptr, false);
    if (!list.is_array())
        return std::nullopt;
    QList<T> out;
    for (const Json &e : list)
        if (const auto entry = read(e))
            out << *entry;
    return out;
}

template <typename T, typename Write>
QString goodsSheetListText(const QList<T> &list, Write write) {
    Json out = Json::array();
    for (const T &e : list)
        if (const auto json = write(e))
            out.push_back(*json);
    return QString::fromStdString(out.dump());
}

// A grid chip, filled while chosen.
GoodsSectionButton goodsSheetChip(const QString &text, const QString &name, double width, double height, bool chosen);
// The grid's last chip that adds one more.
GoodsSectionButton goodsSheetAddChip(const QString &name, double width, double height);
// A row's chosen values, a tap picks them again.
GoodsSectionButton goodsSheetChosen(const QString &text, const QString &name, std::function<void()> pressed);
// The goods' video: its picture (when thumb and it has one) above the play button.
QWidget *goodsVideoBox(const VideoData &video, bool thumb, std::function<void()> play);
// A detail picture of the goods, as wide as its column.
QWidget *goodsDetailImage(const ImgData &image);
