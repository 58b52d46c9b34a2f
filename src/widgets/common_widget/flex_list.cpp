#include "widgets/common_widget/flex_list.h"

#include <QBoxLayout>
#include <QPainter>
#include <cmath>

QList<FlexSlot> FlexList::childList(int childCount, const QList<int> &flexList, const QList<int> &alignList,
                                    bool hasSeparator) {
    QList<FlexSlot> out;
    int flexIndex = 0, alignIndex = 0;
    for (int i = 0; i < childCount; ++i) {
        if (flexIndex >= flexList.size())
            flexIndex = 0;
        if (alignIndex >= alignList.size())
            alignIndex = 0;
        FlexSlot slot;
        slot.childIndex = i;
        if (!alignList.isEmpty()) {
            const int a = alignList[alignIndex];
            slot.align = Qt::AlignVCenter | (a == 0 ? Qt::AlignLeft : a == 1 ? Qt::AlignHCenter : Qt::AlignRight);
        }
        if (flexIndex < flexList.size())
            slot.flex = flexList[flexIndex];
        out.append(slot);
        if (hasSeparator && i != childCount - 1)
            out.append(FlexSlot{});
        ++flexIndex;
        ++alignIndex;
    }
    return out;
}

SeparatorBuilder FlexList::gap(double size) {
    return [size](FlexAxis axis) {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("gap"));
        if (axis == FlexAxis::row)
            w->setFixedSize(qRound(size), 0);
        else
            w->setFixedSize(0, qRound(size));
        return w;
    };
}

namespace {
Qt::Alignment crossAlignment(FlexAxis axis, CrossAxisAlignment c) {
    const bool row = axis == FlexAxis::row;
    switch (c) {
    case CrossAxisAlignment::start:
    case CrossAxisAlignment::baseline:
        return row ? Qt::AlignTop : Qt::AlignLeft;
    case CrossAxisAlignment::end:
        return row ? Qt::AlignBottom : Qt::AlignRight;
    case CrossAxisAlignment::center:
        return row ? Qt::AlignVCenter : Qt::AlignHCenter;
    case CrossAxisAlignment::stretch:
        break;
    }
    return {};
}

bool expandsAcross(QWidget *w, FlexAxis axis) {
    const auto dirs = axis == FlexAxis::row ? w->sizePolicy().verticalPolicy() : w->sizePolicy().horizontalPolicy();
    return dirs & QSizePolicy::ExpandFlag;
}

void setMainPolicy(QWidget *w, FlexAxis axis, QSizePolicy::Policy p) {
    QSizePolicy sp = w->sizePolicy();
    if (axis == FlexAxis::row)
        sp.setHorizontalPolicy(p);
    else
        sp.setVerticalPolicy(p);
    w->setSizePolicy(sp);
}
} // namespace

FlexList::FlexList(const QList<QWidget *> &children, const FlexParams &params, QWidget *parent)
    : QWidget(parent), m_params(params), m_children(children) {
    const bool row = params.axis == FlexAxis::row;
    m_layout = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_layout->setSpacing(0);
    const EdgeInsets margin = params.margin.value_or(EdgeInsets{});
    const EdgeInsets border = params.border ? params.border->widths() : EdgeInsets{};
    const EdgeInsets padding = params.padding.value_or(EdgeInsets{});
    m_layout->setContentsMargins((margin + border + padding).margins());

    const auto layoutSlots = childList(int(children.size()), params.flexList, params.alignList, bool(params.separator));
    const bool anyFlex = std::any_of(layoutSlots.begin(), layoutSlots.end(), [](const FlexSlot &s) { return s.flex > 0; });
    const Qt::Alignment cross = crossAlignment(params.axis, params.crossAxisAlignment);

    // Free space along the axis goes to weighted children; without any it is distributed by
    // the main-axis alignment through stretch spacers.
    const auto ma = params.mainAxisAlignment;
    auto spacer = [&](int stretch) {
        if (!anyFlex && stretch > 0)
            m_layout->addStretch(stretch);
    };
    int nChildren = int(children.size());
    if (ma == MainAxisAlignment::end || ma == MainAxisAlignment::center)
        spacer(1);
    else if (ma == MainAxisAlignment::spaceAround || ma == MainAxisAlignment::spaceEvenly)
        spacer(nChildren > 0 ? 1 : 0);
    int placed = 0;
    for (const FlexSlot &slot : layoutSlots) {
        if (slot.childIndex < 0) {
            QWidget *sep = params.separator(params.axis);
            sep->setParent(this);
            m_layout->addWidget(sep, 0, cross);
            continue;
        }
        QWidget *child = children[slot.childIndex];
        if (!child)
            continue;
        QWidget *item = child;
        if (slot.align) {
            // An alignment box: the child keeps its own size and sits in the slot.
            auto *box = new QWidget(this);
            box->setObjectName(QStringLiteral("flexAlign"));
            auto *bl = new QHBoxLayout(box);
            bl->setContentsMargins(0, 0, 0, 0);
            bl->addWidget(child, 0, *slot.align);
            // Like an alignment box, it fills the room across the axis.
            setMainPolicy(box, params.axis == FlexAxis::row ? FlexAxis::column : FlexAxis::row, QSizePolicy::Expanding);
            item = box;
        } else {
            child->setParent(this);
        }
        if (slot.flex > 0) {
            // The child fills its slot.
            const QSizePolicy sp = item->sizePolicy();
            const auto mp = params.axis == FlexAxis::row ? sp.horizontalPolicy() : sp.verticalPolicy();
            if (!(mp & QSizePolicy::GrowFlag) || (mp & QSizePolicy::ExpandFlag))
                setMainPolicy(item, params.axis, QSizePolicy::Preferred);
        }
        m_layout->addWidget(item, slot.flex, expandsAcross(item, params.axis) ? Qt::Alignment{} : cross);
        ++placed;
        if (placed < nChildren) {
            if (ma == MainAxisAlignment::spaceBetween)
                spacer(1);
            else if (ma == MainAxisAlignment::spaceAround)
                spacer(2);
            else if (ma == MainAxisAlignment::spaceEvenly)
                spacer(1);
        }
    }
    if (ma == MainAxisAlignment::start || ma == MainAxisAlignment::center ||
        (ma == MainAxisAlignment::spaceBetween && nChildren <= 1))
        spacer(1);
    else if (ma == MainAxisAlignment::spaceAround || ma == MainAxisAlignment::spaceEvenly)
        spacer(nChildren > 0 ? 1 : 0);

    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    const QSizePolicy::Policy main =
        params.mainAxisSize == MainAxisSize::max ? QSizePolicy::Expanding : QSizePolicy::Preferred;
    if (row)
        sp.setHorizontalPolicy(main);
    else
        sp.setVerticalPolicy(main);
    setSizePolicy(sp);
    if (params.width) {
        if (std::isinf(*params.width))
            sp.setHorizontalPolicy(QSizePolicy::Expanding), setSizePolicy(sp);
        else
            setFixedWidth(qRound(*params.width + margin.horizontal()));
    }
    if (params.height) {
        if (std::isinf(*params.height))
            sp.setVerticalPolicy(QSizePolicy::Expanding), setSizePolicy(sp);
        else
            setFixedHeight(qRound(*params.height + margin.vertical()));
    }
}

void FlexList::setColor(std::optional<QColor> color) {
    m_params.color = color;
    update();
}

void FlexList::paintEvent(QPaintEvent *) {
    std::optional<QColor> fill = m_params.color;
    if (!fill && m_params.themeColor)
        fill = m_params.themeColor();
    BoxDecoration d{fill, m_params.border, m_params.borderRadius, m_params.boxShadow};
    if (d.isEmpty())
        return;
    QPainter p(this);
    paintDecoration(p, m_params.margin.value_or(EdgeInsets{}).deflate(QRectF(rect())), d);
}

#include "moc_flex_list.cpp"
