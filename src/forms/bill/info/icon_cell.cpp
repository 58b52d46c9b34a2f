#include "forms/bill/info/icon_cell.h"

#include <QFont>
#include <QLabel>

QLabel *iconFontCell(int codePoint, double pixelSize)
{
    auto *l = new QLabel(QString(QChar(char16_t(codePoint))));
    QFont f(QStringLiteral("iconfont"));
    f.setPixelSize(int(pixelSize));
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
