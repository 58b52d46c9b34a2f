#include "pages/home/home_select_module_page.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "pages/base/record_rows.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

void selectModuleFill(QWidget *w, const QColor &c) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

} // namespace

HomeSelectModulePage::HomeSelectModulePage(QList<ModuleData> current, QWidget *parent)
    : QWidget(parent), m_chooser(std::move(current), Firm::moduleList) {
    setObjectName(QStringLiteral("HomeSelectModulePage"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *titles = new QWidget;
    auto *tl = RecordRows::column(titles, {}, 2);
    auto *title = new QLabel(tt("常用模块设置"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(textStyle(16, {}, true).font());
    auto *hint = new QLabel(tt("请在下部点选，右上角 √ 保存"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setFont(textStyle(11, WidgetTheme::grey()).font());
    tl->addWidget(title);
    tl->addWidget(hint);
    ExIconButtonParams sp;
    sp.iconSize = 26;
    sp.tooltip = tt("保存");
    sp.onPressedTask = [this] { return save(); };
    m_save = RecordRows::saveBar(root, titles, sp);

    m_stripScroll = new QScrollArea;
    m_stripScroll->setObjectName(QStringLiteral("oftenStrip"));
    m_stripScroll->setFixedHeight(110);
    m_stripScroll->setFrameShape(QFrame::NoFrame);
    m_stripScroll->setWidgetResizable(true);
    m_stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    selectModuleFill(m_stripScroll, WidgetTheme::card());
    root->addWidget(m_stripScroll);

    auto *groupsHolder = new QWidget;
    m_groupHolder = new QVBoxLayout(groupsHolder);
    m_groupHolder->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new MousePanScrollView(groupsHolder), 1);

    m_flight = new QVariantAnimation(this);
    m_flight->setDuration(kFlightMs);
    connect(m_flight, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_flying)
            m_flying->move(v.toPointF().toPoint());
    });
    connect(m_flight, &QVariantAnimation::finished, this, &HomeSelectModulePage::landed);
    rebuildStrip();
    rebuildGroups();
}

HomeSelectModulePage::~HomeSelectModulePage() { m_flight->stop(); }

QList<ExModuleButton *> HomeSelectModulePage::stripTiles() const {
    return m_strip ? m_strip->findChildren<ExModuleButton *>() : QList<ExModuleButton *>();
}

QList<ExModuleButton *> HomeSelectModulePage::groupTiles() const {
    return m_groups ? m_groups->findChildren<ExModuleButton *>() : QList<ExModuleButton *>();
}

void HomeSelectModulePage::rebuildStrip() {
    const int scrolled = m_stripScroll->horizontalScrollBar()->value();
    m_strip = new QWidget;
    m_stripRow = new QHBoxLayout(m_strip);
    m_stripRow->setContentsMargins(5, 15, 5, 15);
    m_stripRow->setSpacing(0);
    for (const ModuleData &m : m_chooser.chosen()) {
        const qint64 id = m.id.value_or(0);
        if (m_removing == id) {
            m_stripRow->addSpacing(kTileWidth); // the place empties at once
            continue;
        }
        auto *tile = new ExModuleButton(m, textStyle(11), [this, id] { tapStripTile(id); });
        tile->setFixedSize(kTileWidth, kTileHeight);
        m_stripRow->addWidget(tile);
    }
    m_stripRow->addStretch(1);
    // A tap on a tile rebuilds the strip: the old one goes once the tap has been handled.
    if (QWidget *old = m_stripScroll->takeWidget())
        old->deleteLater();
    m_stripScroll->setWidget(m_strip);
    m_stripScroll->horizontalScrollBar()->setValue(scrolled);
}

void HomeSelectModulePage::rebuildGroups() {
    if (m_groups) {
        m_groups->hide();
        m_groups->deleteLater();
    }
    m_groups = new QWidget;
    auto *col = new QVBoxLayout(m_groups);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (const OftenModuleChooser::Group &g : m_chooser.groups()) {
        auto *heading = new QLabel(Language::trans(g.typeName));
        heading->setObjectName(QStringLiteral("groupHeading"));
        heading->setFont(textStyle(13.6, {}, true).font());
        heading->setContentsMargins(15, 15, 10, 15);
        col->addWidget(heading);
        auto *box = new QWidget;
        selectModuleFill(box, WidgetTheme::card());
        auto *wrap = new WrapLayout(box, 0, 0);
        wrap->setContentsMargins(5, 5, 5, 5);
        for (const ModuleData &m : g.list) {
            const bool chosen = m_chooser.isChosen(m.id.value_or(0));
            ExModuleButton *tile = nullptr;
            tile = new ExModuleButton(m, chosen ? textStyle(11, WidgetTheme::grey()) : textStyle(11),
                                      [this, box, id = m.id.value_or(0)] {
                                          for (ExModuleButton *t : box->findChildren<ExModuleButton *>())
                                              if (t->module().id.value_or(0) == id)
                                                  return tapGroupTile(t);
                                      },
                                      !chosen);
            tile->setFixedSize(kTileWidth, kTileHeight);
            wrap->addWidget(tile);
        }
        col->addWidget(box);
    }
    col->addStretch(1);
    m_groupHolder->addWidget(m_groups);
}

void HomeSelectModulePage::tapGroupTile(ExModuleButton *tile) {
    if (!tile || !tile->isActive())
        return;
    // A flight still running ends at once; its module joins the strip first.
    if (m_flight->state() == QAbstractAnimation::Running) {
        m_flight->stop();
        landed();
    }
    const OftenModuleChooser::Added added = m_chooser.add(tile->module());
    if (added == OftenModuleChooser::Added::Full) {
        TipsDialogOptions o;
        o.content = OftenModuleChooser::fullTips();
        showTipsDialog(o);
        return;
    }
    if (added != OftenModuleChooser::Added::Started)
        return;
    const QPoint start = tile->mapTo(this, QPoint(15, -kTileHeight));
    const int place = std::min<int>(int(m_chooser.chosen().size()), 4);
    const QPoint end(place * kTileWidth + 10, 30);
    delete m_flying;
    m_flying = new ExModuleButton(tile->module(), textStyle(14.2), {}, true, this);
    m_flying->setObjectName(QStringLiteral("flyingTile"));
    m_flying->setFixedSize(kTileWidth, kTileHeight);
    m_flying->move(start);
    m_flying->show();
    m_flying->raise();
    m_flight->setStartValue(QPointF(start));
    m_flight->setEndValue(QPointF(end));
    m_flight->start();
    QPointer<QScrollArea> strip(m_stripScroll);
    QTimer::singleShot(300, this, [strip] {
        if (!strip)
            return;
        auto *scroll = new QPropertyAnimation(strip->horizontalScrollBar(), "value", strip);
        scroll->setDuration(1); // 500 microseconds: the shortest step the timer has
        scroll->setEasingCurve(QEasingCurve::OutCubic);
        scroll->setEndValue(strip->horizontalScrollBar()->maximum());
        scroll->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void HomeSelectModulePage::landed() {
    delete m_flying;
    m_flying = nullptr;
    if (m_chooser.pending().isEmpty())
        return;
    m_chooser.land();
    rebuildStrip();
    rebuildGroups();
}

void HomeSelectModulePage::tapStripTile(qint64 id) {
    if (m_removing)
        return;
    m_removing = id;
    rebuildStrip();
    const ScreenWork::Ticket self = work().alive();
    QTimer::singleShot(100, this, [self, this, id] {
        if (!self)
            return;
        this->m_chooser.remove(id);
        this->m_removing.reset();
        this->rebuildStrip();
        this->rebuildGroups();
    });
}

QCoro::Task<void> HomeSelectModulePage::save() {
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    if (m_flight->state() == QAbstractAnimation::Running) {
        m_flight->stop();
        landed();
    }
    if ((co_await busy(m_chooser.save())).yes())
        Routes::inst().back(QVariant(true));
}

#include "moc_home_select_module_page.cpp"
