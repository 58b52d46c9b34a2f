#include "widgets/tovana/module_flow.h"

#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

namespace moduleflow {

namespace {
const char *const kFlowTileId = "flowModuleId";

ModuleIcon *moduleFlowIcon(qint64 moduleId, std::optional<EdgeInsets> padding, std::optional<QString> name) {
    ModuleIconParams p;
    p.moduleId = moduleId;
    p.margin = padding;
    p.name = std::move(name);
    if (ModuleServices::module)
        if (const auto m = ModuleServices::module(moduleId))
            p.openAsWindow = m->modol.value_or(false);
    return new ModuleIcon(p);
}
} // namespace

QWidget *flowIcon(qint64 moduleId, const FlowIconOptions &o) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("module%1").arg(moduleId));
    box->setProperty(kFlowTileId, moduleId);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(EdgeInsets::symmetric(o.h, o.v).margins());
    lay->setSpacing(0);
    ModuleIcon *icon = moduleFlowIcon(moduleId, EdgeInsets::all(3), o.modName);
    icon->setFixedSize(qRound(o.iconWidth), qRound(o.iconHeight));
    lay->addWidget(icon);
    box->setFixedSize(qRound(o.iconWidth + 2 * o.h), qRound(o.iconHeight + 2 * o.v));
    return box;
}

QWidget *columnIcon(qint64 moduleId) {
    ModuleIcon *icon = moduleFlowIcon(moduleId, std::nullopt, std::nullopt);
    icon->setObjectName(QStringLiteral("module%1").arg(moduleId));
    icon->setProperty(kFlowTileId, moduleId);
    icon->setFixedHeight(ModuleIcon::kHeight);
    return icon;
}

ModuleIcon *iconOf(QWidget *tile) {
    if (!tile)
        return nullptr;
    if (auto *icon = qobject_cast<ModuleIcon *>(tile))
        return icon;
    return tile->findChild<ModuleIcon *>(QString(), Qt::FindDirectChildrenOnly);
}

FlowArrow::FlowArrow(const QString &name, double width, double opacity, std::optional<double> height, QWidget *parent)
    : QWidget(parent), m_name(name), m_opacity(opacity) {
    setObjectName(QStringLiteral("arrow:") + name);
    m_image.load(QStringLiteral(":/assets/images/") + name + QStringLiteral(".png"));
    double h = height.value_or(0);
    if (!height)
        h = m_image.isNull() || m_image.width() == 0 ? 0 : width * m_image.height() / m_image.width();
    setFixedSize(qRound(width), qRound(h));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FlowArrow::paintEvent(QPaintEvent *) {
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(m_opacity);
    p.drawPixmap(rect(), m_image);
}

QWidget *gap(double width, double height) {
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("gap"));
    w->setFixedSize(qRound(width), qRound(height));
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

QWidget *row(const QList<QWidget *> &parts) {
    auto *box = new QWidget;
    auto *lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget *p : parts)
        lay->addWidget(p, 0, Qt::AlignTop);
    return box;
}

QWidget *column(const QList<QWidget *> &parts, bool centred) {
    auto *box = new QWidget;
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    for (QWidget *p : parts)
        lay->addWidget(p, 0, centred ? Qt::AlignHCenter : Qt::Alignment());
    if (!centred)
        lay->addStretch(1);
    return box;
}

QWidget *offset(QWidget *part, double left, double top, double bottom) {
    auto *box = new QWidget;
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(qRound(left), qRound(top), 0, qRound(bottom));
    lay->setSpacing(0);
    lay->addWidget(part);
    box->setAttribute(Qt::WA_TransparentForMouseEvents, part->testAttribute(Qt::WA_TransparentForMouseEvents));
    return box;
}

QWidget *placedPage(const QList<std::pair<QPointF, QWidget *>> &rows) {
    auto *page = new QWidget;
    QSize extent(0, 0);
    for (const auto &[at, part] : rows) {
        part->setParent(page);
        part->adjustSize();
        part->move(at.toPoint());
        part->raise();
        extent = extent.expandedTo(QSize(part->x() + part->width(), part->y() + part->height()));
    }
    page->setMinimumSize(extent);
    return page;
}

QList<qint64> tileIds(const QWidget *root) {
    QList<qint64> ids;
    if (!root)
        return ids;
    for (QObject *child : root->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        const QVariant id = w->property(kFlowTileId);
        if (id.isValid())
            ids << id.toLongLong();
        else
            ids << tileIds(w);
    }
    return ids;
}

} // namespace moduleflow

#include "moc_module_flow.cpp"
