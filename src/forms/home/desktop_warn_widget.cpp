#include "forms/home/desktop_warn_widget.h"

#include "nav/form_routes_list.h"
#include "model/home/home_model.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {
const QString sp = QStringLiteral(" ");
QString qty(qint64 n) { return roundToQty(NumValue(double(n))); }
} // namespace

DesktopWarnWidget::DesktopWarnWidget(QWidget *parent) : HomeFigures(parent) {
    setObjectName(QStringLiteral("DesktopWarnWidget"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(6);
    load();
}

QCoro::Task<void> DesktopWarnWidget::load() { return loadInto(m_data, HomeModel::desktopWarn()); }

QString DesktopWarnWidget::stockText(const DesktopWarnData &d) {
    if (d.lowerCount == 0 && d.upperCount == 0)
        return {};
    QString s = tt(QStringLiteral("库存")) + sp;
    if (d.lowerCount != 0)
        s += tt(QStringLiteral("缺货")) + sp + qty(d.lowerCount) + sp + tt(QStringLiteral("款"));
    if (d.upperCount != 0)
        s += tt(QStringLiteral("积压")) + sp + qty(d.upperCount) + sp + tt(QStringLiteral("款"));
    return s;
}

QString DesktopWarnWidget::expiryText(const DesktopWarnData &d) {
    if (d.adventCount == 0 && d.expireCount == 0)
        return {};
    QString s = tt(QStringLiteral("保质期")) + sp;
    if (d.adventCount != 0)
        s += tt(QStringLiteral("临期")) + sp + qty(d.adventCount) + sp + tt(QStringLiteral("款"));
    if (d.expireCount != 0)
        s += sp + tt(QStringLiteral("过期")) + sp + qty(d.expireCount) + sp + tt(QStringLiteral("款"));
    return s;
}

QString DesktopWarnWidget::arrearsText(const DesktopWarnData &d) {
    if (d.arrearsTpCount == 0)
        return {};
    return tt(QStringLiteral("超期未收款")) + sp + QString::number(d.arrearsTpCount) + sp + tt(QStringLiteral("客户")) + sp +
           qty(d.arrearsCount) + sp + tt(QStringLiteral("单"));
}

void DesktopWarnWidget::rebuild() {
    for (ExIconButton *b : m_buttons)
        b->deleteLater();
    m_buttons.clear();
    m_texts.clear();
    if (!m_data)
        return;
    struct Item {
        QString text;
        QRgb color;
        const RouteName *route;
        RouteArgs args;
    };
    RouteArgs expArgs = RouteArgs::object();
    expArgs["expType"] = 1;
    const QList<Item> items = {
        {stockText(*m_data), 0xFF2C9CFE, &route::StockWarnListForm, RouteArgs()},
        {expiryText(*m_data), 0xFFBE73CC, &route::BatchExpQueryForm, expArgs},
        {arrearsText(*m_data), 0xFFEEA300, &route::ExpireStatementListForm, RouteArgs()},
    };
    for (const Item &it : items) {
        if (it.text.isEmpty())
            continue;
        ExIconButtonParams p;
        p.icon = 0xE7D5;
        p.iconSize = 16;
        p.iconColor = QColor::fromRgba(it.color);
        p.style = ButtonInfoStyle::RIT;
        // At a narrow window a counter gives way down to its ellipsis, never cut bare.
        SuperRichTextParams tp;
        tp.style = textStyle(12);
        tp.softWrap = false;
        tp.overflow = TextOverflow::ellipsis;
        tp.maxLines = 1;
        auto *caption = new SuperRichText({}, it.text, tp);
        caption->setObjectName(QStringLiteral("caption"));
        caption->setMinimumWidth(caption->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2);
        p.child = caption;
        const RouteName *route = it.route;
        const RouteArgs args = it.args;
        p.onPressed = [route, args] {
            FormRoutes::toTab(FormRouteList::buildForm(*route, args), *route);
        };
        auto *b = new ExIconButton(p, this);
        b->setObjectName(QStringLiteral("warnButton"));
        m_row->addWidget(b);
        m_buttons << b;
        m_texts << it.text;
    }
}

#include "moc_desktop_warn_widget.cpp"
