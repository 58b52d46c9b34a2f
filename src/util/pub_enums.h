#pragma once
// Enumerations that screens of many subsystems share. A value's position is its index in
// declaration order; where a position is stored or sent, the values keep that order. The
// text form of a value is the enumeration's name, ".", and the value's name
// ("TableStyle.TOTAL"). Method, PermissionType, GroupPosition, FlexAxis, KeyType,
// ButtonInfoStyle and ImgSource live with the code that owns them, as do the screen-only
// TimeScopeType, SheetPosition, CheckStatus, CalcListType and ActionColumn (widget headers).
#include <QString>
#include <array>
#include <optional>
#include <string_view>

// Goods table of a bill print template; stored in "row_table_style".
enum class TableStyle { TOTAL, DETAIL, LEVEL };
// Grid lines of a printed table; stored in "row_table_border".
enum class TableBorderStyle { NONE, LINE, HEAD, FULL };
// A print column whose content does not fit; stored in "wrap".
enum class WrapType { wrap, cut, expand, bottom };
enum class PrinterTypes { ESC, TSC, CLOUD };
enum class InfoAction { ADD, EDIT };
enum class GoodsItemType { SPEC, COLOR, SIZE, BATCH };

template <class E> struct EnumInfo;
#define ERP_ENUM_INFO(E, ...)                                                                                          \
    template <> struct EnumInfo<E> {                                                                                   \
        static constexpr std::string_view name = #E;                                                                   \
        static constexpr std::array values = {__VA_ARGS__};                                                            \
    };
ERP_ENUM_INFO(TableStyle, "TOTAL", "DETAIL", "LEVEL")
ERP_ENUM_INFO(TableBorderStyle, "NONE", "LINE", "HEAD", "FULL")
ERP_ENUM_INFO(WrapType, "wrap", "cut", "expand", "bottom")
ERP_ENUM_INFO(PrinterTypes, "ESC", "TSC", "CLOUD")
ERP_ENUM_INFO(InfoAction, "ADD", "EDIT")
ERP_ENUM_INFO(GoodsItemType, "SPEC", "COLOR", "SIZE", "BATCH")
#undef ERP_ENUM_INFO

// The value's name ("TOTAL").
template <class E> QString enumName(E value) {
    const auto &v = EnumInfo<E>::values;
    const auto i = static_cast<size_t>(value);
    return i < v.size() ? QString::fromLatin1(v[i]) : QString();
}
// The text form ("TableStyle.TOTAL").
template <class E> QString enumText(E value) {
    return QString::fromLatin1(EnumInfo<E>::name.data(), qsizetype(EnumInfo<E>::name.size())) + u'.' + enumName(value);
}
// The value at a stored position; nullopt outside the enumeration.
template <class E> std::optional<E> enumAt(qint64 position) {
    if (position < 0 || position >= qint64(EnumInfo<E>::values.size()))
        return std::nullopt;
    return static_cast<E>(position);
}

// The shown names of the print template choices (translated).
QString tableStyleText(TableStyle style);
QString tableBorderStyleText(TableBorderStyle style);
QString wrapTypeText(WrapType type);
