#include "widgets/common_widget/label_card.h"

#include "entity/base/goods_list_entity.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "ui/util/theme_provider.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/image/load_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// ---- LabelCard

LabelCard::LabelCard(LabelCardParams p, QWidget *parent) : QWidget(parent), m_p(std::move(p)) {
    TextStyle st = textStyle(m_p.fontSize, m_p.color);
    st.height = 1.4;
    m_label = plainLabel(m_p.text, st, QStringLiteral("labelCardText"));
    m_label->setAlignment(Qt::AlignCenter);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins((m_p.margin + m_p.padding).margins());
    lay->addWidget(m_label, 0, Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LabelCard::sizeHint() const {
    const EdgeInsets all = m_p.margin + m_p.padding;
    const QSize t = m_label->sizeHint();
    return QSize(qCeil(t.width() + all.horizontal()), qCeil(t.height() + all.vertical()));
}

void LabelCard::paintEvent(QPaintEvent *) {
    BoxDecoration d;
    d.color = m_p.bkColor;
    d.borderRadius = m_p.radius;
    if (m_p.borderColor)
        d.border = Border::all(*m_p.borderColor, 1);
    if (!d.isEmpty())
        paintBox(this, m_p.margin.deflate(QRectF(rect())), d);
}

// ---- goods type

QString goodsTypeTip(qint64 type) {
    switch (type) {
    case 1:
        return tt(QStringLiteral("服务"));
    case 2:
        return tt(QStringLiteral("套件"));
    case 3:
        return tt(QStringLiteral("订单"));
    default:
        return QString();
    }
}

QColor goodsTypeColor(qint64 type) {
    switch (type) {
    case 1:
        return QColor::fromRgba(0xFF2C9CFE);
    case 2:
        return QColor::fromRgba(0xFFEEA300);
    case 3:
        return QColor::fromRgba(0xFFF13D92);
    default:
        return QColor();
    }
}

QWidget *goodsTypeLabel(qint64 type) {
    if (type == 0) {
        auto *none = new QWidget;
        none->setFixedSize(0, 0);
        return none;
    }
    LabelCardParams p;
    p.text = goodsTypeTip(type);
    p.color = goodsTypeColor(type);
    p.borderColor = goodsTypeColor(type);
    p.margin = EdgeInsets::only(0, 0, 10, 0);
    p.padding = EdgeInsets::symmetric(3, 1);
    p.radius = BorderRadius::circular(4);
    p.fontSize = 10;
    auto *chip = new LabelCard(p);
    chip->setObjectName(QStringLiteral("goodsTypeLabel"));
    return chip;
}

// ---- GoodsPriceWidget

GoodsPriceWidget::GoodsPriceWidget(GoodsPriceParams p, QWidget *parent) : QWidget(parent) {
    const TextStyle style = p.style.value_or(TST::smallPrimary());
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (p.oldPrice.value_or(0) != 0 || !p.price) {
        TextStyle oldStyle = p.price ? textStyle(11, WidgetTheme::grey()) : style;
        m_old = plainLabel(p.oldPrefix + roundToCurrency(p.oldPrice), oldStyle, QStringLiteral("oldPrice"));
        if (p.price) {
            QFont f = m_old->font();
            f.setStrikeOut(true);
            f.setWeight(QFont::Normal);
            m_old->setFont(f);
        }
        lay->addWidget(m_old);
        lay->addSpacing(5);
    }
    m_price = plainLabel(p.price ? p.pricePrefix + roundToCurrency(*p.price) : tt(QStringLiteral("未定价")), style,
                    QStringLiteral("price"));
    lay->addWidget(m_price);
    lay->addStretch();
}

// ---- CodeNameWidget

CodeNameWidget::CodeNameWidget(const QString &code, const std::optional<QString> &name,
                               const std::optional<QString> &unitName, QWidget *parent)
    : QWidget(parent) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_codeName = plainLabel(code + name.value_or(QString()), textStyle(13, QColor(), true), QStringLiteral("codeName"));
    m_codeName->setWordWrap(true);
    // At most two lines; the rest is cut.
    m_codeName->setMaximumHeight(m_codeName->fontMetrics().lineSpacing() * 2);
    col->addWidget(m_codeName);
    if (!unitName.value_or(QString()).isEmpty()) {
        m_unit = plainLabel(tt(QStringLiteral("单位")) + QStringLiteral("：") + *unitName, textStyle(11, WidgetTheme::grey()),
                       QStringLiteral("unitName"));
        col->addWidget(m_unit);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// ---- BillTypeCard

BillTypeCard::BillTypeCard(BillType typeId, QWidget *parent) : QWidget(parent) {
    LabelCardParams p;
    p.text = Firm::billTypeName(typeId);
    p.color = RGB::typeColors(typeId);
    p.borderColor = p.color;
    p.margin = EdgeInsets::only(0, 0, 8, 2);
    p.padding = EdgeInsets::symmetric(2, 1);
    p.radius = BorderRadius::circular(3);
    m_card = new LabelCard(p);
    m_card->setObjectName(QStringLiteral("billTypeCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_card);
    row->addStretch();
}

// ---- BillTypeIcon

BillTypeIcon::BillTypeIcon(BillTypeIconParams p, QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const BillConfigData *type = p.typeId ? Firm::billConfig(*p.typeId) : nullptr;
    const ModuleData *module = type && type->modId ? Firm::moduleList.find(*type->modId) : nullptr;
    if (!module) {
        setFixedSize(0, 0);
        return;
    }
    // The service names the asset; moduleImage refuses anything but a bare file name.
    const QPixmap image = ModuleServices::moduleImage(module->newIcon.isEmpty() ? module->icon : module->newIcon);
    m_icon = new QLabel;
    m_icon->setObjectName(QStringLiteral("billTypeIcon"));
    const int w = qCeil(p.iconWidth);
    m_icon->setFixedWidth(w);
    if (!image.isNull()) {
        const qreal dpr = devicePixelRatioF();
        QPixmap scaled = image.scaledToWidth(qRound(w * dpr), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(dpr);
        m_icon->setPixmap(scaled);
        m_icon->setFixedHeight(qCeil(scaled.height() / dpr));
    } else {
        m_icon->setFixedHeight(w);
    }
    row->addWidget(m_icon);
    if (p.showName) {
        row->addSpacing(5);
        TextStyle st = p.style.value_or(textStyle(p.fontSize));
        if (!p.style)
            st.height = 1.3;
        m_name = plainLabel(type->typeName.value_or(QString()), st, QStringLiteral("billTypeName"));
        m_name->setWordWrap(false);
        m_name->setMinimumWidth(0);
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(m_name, 1);
    }
}

// ---- GoodsImageWidget

GoodsImageWidget::GoodsImageWidget(GoodsImageParams p, QWidget *parent) : QWidget(parent) {
    LoadImageParams l;
    l.path = p.photo;
    l.source = ImgSource::net;
    l.width = p.size;
    l.height = p.size;
    l.fit = BoxFit::cover;
    l.cosStyle = p.styleSuffix;
    l.radius = p.radius.topLeft;
    l.showEmpty = true;
    l.saveName = p.name;
    m_image = new LoadImage(l);
    m_image->setObjectName(QStringLiteral("goodsImage"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_image);
    setFixedSize(qCeil(p.size), qCeil(p.size));
}

// ---- GoodsCaptionWidget

namespace {
QLabel *elided(const QString &text, const TextStyle &style, int lines, const QString &name) {
    SuperRichTextParams sp;
    sp.style = style;
    sp.overflow = TextOverflow::ellipsis;
    sp.maxLines = lines;
    auto *l = new SuperRichText({}, text, sp);
    l->setObjectName(name);
    return l;
}
} // namespace

GoodsCaptionWidget::GoodsCaptionWidget(const GoodsListData &g, QWidget *trailing, QWidget *parent) : QWidget(parent) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(5);

    auto *first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(0);
    m_type = goodsTypeLabel(g.type);
    first->addWidget(m_type, 0, Qt::AlignTop);
    const QString codeName = BaseField::codeBeforeName ? g.code + g.name : g.name + g.code;
    const QColor orange = QColor::fromRgba(0xFFEEA300);
    const TextStyle nameStyle = g.onShelves ? textStyle(14.2, orange, true) : textStyle(13, WidgetTheme::grey());
    m_name = elided(codeName, nameStyle, 2, QStringLiteral("goodsName"));
    first->addWidget(m_name, 1);
    m_shelf = g.onShelves ? plainLabel(tt(QStringLiteral("已上架")), textStyle(13, orange, true), QStringLiteral("shelfState"))
                          : plainLabel(tt(QStringLiteral("未上架")), textStyle(13, WidgetTheme::grey()), QStringLiteral("shelfState"));
    first->addWidget(m_shelf, 0, Qt::AlignTop);
    col->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(0);
    if (!g.photo.isEmpty()) {
        GoodsImageParams ip;
        ip.photo = g.photo;
        ip.size = 70;
        ip.styleSuffix = CosStyle::crop200;
        ip.name = g.code + g.name;
        m_image = new GoodsImageWidget(ip);
        second->addWidget(m_image, 0, Qt::AlignTop);
    }
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("goodsLines"));
    auto *lines = new QVBoxLayout(m_column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    const TextStyle small = textStyle(11, WidgetTheme::grey());
    const QString levelName = Firm::defaultPriceLevel ? Firm::defaultPriceLevel->name.value_or(QString()) : QString();
    const QString whseName = Firm::defaultWarehouse ? Firm::defaultWarehouse->name : QString();
    NumToStrOptions qtyOptions;
    qtyOptions.def = QStringLiteral("0");
    const QString stock = g.stockQty ? roundToQty(*g.stockQty, qtyOptions) : roundToQty(NumValue(), qtyOptions);
    m_price = plainLabel(levelName + QStringLiteral("：") + roundToPrice(g.defPrice) + QLatin1Char('\n') + whseName +
                            QStringLiteral("：") + stock + g.unitName.value_or(QString()),
                        small, QStringLiteral("priceAndStock"));
    lines->addWidget(m_price);
    if (!g.comment.value_or(QString()).isEmpty()) {
        m_comment = elided(tt(QStringLiteral("备注")) + QStringLiteral("：") + *g.comment, small, 1, QStringLiteral("comment"));
        lines->addWidget(m_comment);
    }
    if (!g.description.value_or(QString()).isEmpty()) {
        m_description =
            elided(tt(QStringLiteral("说明")) + QStringLiteral("：") + *g.description, small, 1, QStringLiteral("description"));
        lines->addWidget(m_description);
    }
    ExIconButtonParams age;
    const auto created = TimeUtils::checkToDate(g.createTime);
    age.text = created ? TimeUtils::pastFormat(*created) : QString();
    age.textStyle = small;
    age.icon = 0xE641;
    age.iconSize = 14;
    age.iconColor = WidgetTheme::grey();
    age.style = ButtonInfoStyle::RTI;
    age.padding = EdgeInsets();
    age.onPressed = [] {};
    auto *ageButton = new ExIconButton(age);
    ageButton->setObjectName(QStringLiteral("createTime"));
    lines->addWidget(ageButton, 0, Qt::AlignLeft);
    if (g.status.value_or(0) != 1) {
        m_state = plainLabel(tt(QStringLiteral("已停用")), small, QStringLiteral("goodsState"));
        lines->addWidget(m_state);
    }
    second->addWidget(m_column, 1);
    if (trailing)
        second->addWidget(trailing, 0, Qt::AlignVCenter);
    col->addLayout(second);
}

#include "moc_label_card.cpp"
