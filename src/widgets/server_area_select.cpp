#include "widgets/server_area_select.h"

#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

QColor areaResponseColor(qint64 t) {
    if (t <= 0)
        return QColor::fromRgba(0xFFA5A5A5);
    if (t <= 700)
        return QColor::fromRgba(0xFF3BD26B);
    if (t <= 3000)
        return QColor::fromRgba(0xFFEEA300);
    return QColor::fromRgba(0xFFE03E4E);
}

namespace {
QLabel *areaPicture(const Area &area, QWidget *parent) {
    auto *l = new QLabel(parent);
    l->setFixedWidth(50);
    l->setAlignment(Qt::AlignCenter);
    const QPixmap pm(QStringLiteral(":/assets/images/") + area.icon + QStringLiteral(".webp"));
    if (!pm.isNull())
        l->setPixmap(pm.scaledToWidth(50, Qt::SmoothTransformation));
    return l;
}
} // namespace

// ---- the chooser ----

SelectServerAreaWidget::SelectServerAreaWidget(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SelectServerAreaWidget"));
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kTestPauseMs);
    connect(m_pause, &QTimer::timeout, this, [this] { m_testing = false; });

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(15, 15, 15, 15);
    lay->setSpacing(8);
    auto *head = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(tt(QStringLiteral("请选择您所在的区域...")), this);
    title->setFont(textStyle(15, {}, true).font());
    auto *note = new QLabel(tt(QStringLiteral("注意，不同区域数据不能互通，登录前应确认你此前的区域")), this);
    note->setWordWrap(true);
    note->setFont(textStyle(12).font());
    setTextColor(note, WidgetTheme::grey());
    titles->addWidget(title);
    titles->addWidget(note);
    head->addLayout(titles, 1);
    ExIconButtonParams tp;
    tp.icon = 0xEA1E;
    tp.text = tt(QStringLiteral("测速"));
    tp.style = ButtonInfoStyle::RIT;
    tp.skipTraversal = false;
    tp.onPressed = [this] { startTest(); };
    m_testButton = new ExIconButton(tp, this);
    m_testButton->setObjectName(QStringLiteral("speedTest"));
    head->addWidget(m_testButton, 0, Qt::AlignTop);
    lay->addLayout(head);

    const QList<Area> &areas = ServerArea::list();
    for (int i = 0; i < areas.size(); ++i) {
        auto *row = new QWidget;
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(5, 5, 5, 5);
        rl->setSpacing(12);
        rl->addWidget(areaPicture(areas[i], row));
        auto *texts = new QVBoxLayout;
        auto *name = new QLabel(Language::trans(areas[i].name), row);
        name->setFont(textStyle(14, {}, true).font());
        auto *resp = new QLabel(row);
        resp->setObjectName(QStringLiteral("response"));
        resp->setFont(textStyle(12).font());
        texts->addWidget(name);
        texts->addWidget(resp);
        rl->addLayout(texts, 1);
        ExIconButtonParams bp;
        bp.child = row;
        bp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bp.skipTraversal = false;
        const QString key = areas[i].key;
        bp.onPressed = [this, i] { closeDialog(this, i); };
        auto *b = new ExIconButton(bp, this);
        b->setObjectName(QStringLiteral("area_") + key);
        m_rows << b;
        m_responses << resp;
        lay->addWidget(b);
    }
    lay->addStretch(1);
    refresh();
}

QLabel *SelectServerAreaWidget::responseLabel(int index) const { return m_responses.value(index); }
ExIconButton *SelectServerAreaWidget::areaButton(int index) const { return m_rows.value(index); }

void SelectServerAreaWidget::refresh() {
    const QList<Area> &areas = ServerArea::list();
    for (int i = 0; i < m_responses.size() && i < areas.size(); ++i) {
        QLabel *l = m_responses[i];
        l->setText(tt(QStringLiteral("网速")) + QStringLiteral("：") + areas[i].responseStr());
        setTextColor(l, areaResponseColor(areas[i].responseTime));
    }
}

void SelectServerAreaWidget::startTest() {
    if (m_testing)
        return;
    m_testing = true;
    m_pause->start();
    const ScreenWork::Ticket self = work().alive();
    ServerArea::refreshResponseTime(this, [self, this] {
        if (self)
            this->refresh();
    });
}

void SelectServerAreaWidget::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    refresh();
    if (!m_autoTested) {
        m_autoTested = true;
        if (!ServerArea::list().isEmpty() && ServerArea::list().first().responseTime == 0)
            startTest();
    }
}

QCoro::Task<std::optional<Area>> SelectServerAreaWidget::open(bool barrierDismissible) {
    auto *chooser = new SelectServerAreaWidget;
    BottomScrollSheetOptions o;
    o.barrierDismissible = barrierDismissible;
    o.height = kHeight;
    const QVariant v = co_await showBottomScrollSheet(chooser, o);
    if (!v.isValid() || v.toInt() < 0 || v.toInt() >= ServerArea::list().size())
        co_return std::nullopt;
    co_return ServerArea::list().at(v.toInt());
}

// ---- the button ----

ServerAreaSelect::ServerAreaSelect(ServerAreaSelectParams params, QWidget *parent)
    : SettingButton(params.child, Qt::Vertical, parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("ServerAreaSelect"));
    buildAndFollowLanguage();
}

QString ServerAreaSelect::shownText() const {
    if (m_p.child)
        return QString();
    return m_p.label.value_or(tt(QStringLiteral("区域："))) + QLatin1Char(' ') + Language::trans(ServerArea::currArea().name);
}

void ServerAreaSelect::rebuild() {
    ExIconButtonParams bp;
    if (m_p.child) {
        bp.child = m_p.child;
    } else {
        bp.text = shownText();
        bp.textStyle = m_p.style.value_or(textStyle(13, Qt::white));
    }
    bp.tooltip = ServerArea::currArea().name;
    placeButton(bp, QStringLiteral("areaButton"));
}

QCoro::Task<void> ServerAreaSelect::choose() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<Area> area = co_await self(SelectServerAreaWidget::open(m_p.barrierDismissible));
    if (!area)
        co_return;
    ServerArea::changeArea(*area);
    this->rebuild();
    if (this->m_p.onChanged)
        this->m_p.onChanged(*area);
}

#include "moc_server_area_select.cpp"
