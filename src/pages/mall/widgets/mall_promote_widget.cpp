#include "pages/mall/widgets/mall_promote_widget.h"

#include "json/json_value.h"
#include "pages/mall/widgets/goods_column_widget.h"
#include "util/language.h"
#include "widgets/count_down/countdown.h"
#include "widgets/grid/flex_gird.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <chrono>

namespace mallpromotewidget {
// A price given as a number or as a number's text.
std::optional<double> price(const Json &goods) {
    const auto it = goods.find("def_price");
    if (it == goods.end())
        return std::nullopt;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        bool ok = false;
        const double v = jsonQString(it->get<std::string>()).toDouble(&ok);
        if (ok)
            return v;
    }
    return std::nullopt;
}
} // namespace mallpromotewidget

MallPromoteWidget::MallPromoteWidget(MallPromoteParams p, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MallPromoteWidget"));
    const QDateTime now = p.now ? p.now() : QDateTime::currentDateTime();
    m_state = MallPreviewRules::promoteState(p.beginDate, p.endDate, int(p.status), p.dayBeginTime, p.dayEndTime, now);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(10);

    m_header = new QWidget();
    auto *hl = new QVBoxLayout(m_header);
    hl->setContentsMargins(10, 10, 10, 10);
    hl->setSpacing(5);
    m_name = plainLabel(p.name, textStyle(15.6, {}, true), QStringLiteral("promoteName"));
    m_name->setTextFormat(Qt::PlainText);
    const int nameWidth = qMax(20, int(p.width) - 20);
    m_name->setText(m_name->fontMetrics().elidedText(p.name, Qt::ElideRight, nameWidth));
    hl->addWidget(m_name);
    if (m_state.counting()) {
        const QString label = m_state.label;
        const TextStyle marked = textStyle(13, WidgetTheme::highlight(), true);
        const TextStyle plain = textStyle(13, WidgetTheme::grey());
        m_countdown = new CountdownFormatted(
            std::chrono::seconds(m_state.seconds),
            [label, marked, plain](const QString &d, const QString &h, const QString &m, const QString &s) -> QWidget * {
                const QString text = Language::trans(label) + QStringLiteral(" ┋") + d + QStringLiteral("┋ 天 ┋") + h +
                                     QStringLiteral("┋ 时 ┋") + m + QStringLiteral("┋ 分 ┋") + s +
                                     QStringLiteral("┋ 秒");
                SuperRichTextParams sp;
                sp.style = plain;
                auto *t = new SuperRichText({MarkerText(QStringLiteral("┋"), marked)}, text, sp);
                t->setObjectName(QStringLiteral("countdownText"));
                return t;
            },
            std::chrono::seconds(1), p.ticker);
        hl->addWidget(m_countdown);
    } else {
        delete p.ticker;
        m_label = plainLabel(Language::trans(m_state.label), textStyle(13, WidgetTheme::grey()), QStringLiteral("promoteState"));
        hl->addWidget(m_label);
    }
    lay->addWidget(m_header);

    const int cols = qMax(1, p.goodsCols);
    const double cell = MallPreviewRules::cellWidth(p.width, cols);
    QList<QWidget *> cells;
    if (p.placeholder) {
        for (int i = 0; i < cols * qMax(0, p.goodsRows); ++i)
            cells << new EmptyColumnGoodsWidget(cell);
    } else {
        for (const Json &g : p.goodsList)
            cells << previewGoodsCell(jsonString(g, "photo"), jsonString(g, "name"), mallpromotewidget::price(g), cell,
                                      MallPreviewRules::nameSize(cols), 6);
    }
    m_grid = new FlexGrid(cells);
    lay->addWidget(m_grid);
    setFixedWidth(int(p.width));
}

QString MallPromoteWidget::countdownText() const {
    if (!m_countdown)
        return {};
    auto *t = qobject_cast<SuperRichText *>(m_countdown->shown());
    return t ? t->plainText() : QString();
}

void MallPromoteWidget::paintEvent(QPaintEvent *) {
    if (!m_header)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(m_header->geometry());
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0, 0, 0, 9), 9, 9);
    painter.setClipRect(r);
    painter.fillPath(path, WidgetTheme::card());
}

#include "moc_mall_promote_widget.cpp"
