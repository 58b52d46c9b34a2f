#include "util/pub_enums.h"

#include "util/language.h"

QString tableStyleText(TableStyle style) {
    switch (style) {
    case TableStyle::TOTAL:
        return tt(QStringLiteral("汇总风格"));
    case TableStyle::DETAIL:
        return tt(QStringLiteral("明细风格"));
    case TableStyle::LEVEL:
        return tt(QStringLiteral("层叠风格"));
    }
    return {};
}

QString tableBorderStyleText(TableBorderStyle style) {
    switch (style) {
    case TableBorderStyle::NONE:
        return tt(QStringLiteral("网格无边框"));
    case TableBorderStyle::LINE:
        return tt(QStringLiteral("网格横线边框"));
    case TableBorderStyle::HEAD:
        return tt(QStringLiteral("网格部分边框"));
    case TableBorderStyle::FULL:
        return tt(QStringLiteral("网格全边框"));
    }
    return {};
}

QString wrapTypeText(WrapType type) {
    switch (type) {
    case WrapType::wrap:
        return tt(QStringLiteral("列文本超长换行"));
    case WrapType::cut:
        return tt(QStringLiteral("列文本超长截断和换行"));
    case WrapType::expand:
        return tt(QStringLiteral("列内容放置货品上部整行显示（例如货品名称很长时）"));
    case WrapType::bottom:
        return tt(QStringLiteral("列内容放置到货品底部整行显示（例如备注，赠送等）"));
    }
    return {};
}
