#include "pages/print/label_select_template_widget.h"

#include "model/print/label_designer.h"
#include "model/print/label_painter.h"
#include "network/dio_utils.h"
#include "pages/print/label_template_page.h"
#include "pages/print/print_designer_ui.h"
#include "pages/print/print_form_parts.h"
#include "nav/form_routes.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kLabelPickerEmptyHeight = 40;
constexpr qint64 kLabelPickerLongPressMs = 500;

// A template change the service confirms: whether it did.
QCoro::Task<bool> sendTemplateId(Method method, QString path, qint64 id) {
    bool ok = false;
    Json body = Json::object();
    body["id"] = id;
    SuccessCallback<Json> onSuccess = [&ok](const Json &, std::optional<qint64>) { ok = true; };
    co_await DioUtils::requestNetwork<Json>(method, path, std::nullopt, body, onSuccess);
    co_return ok;
}
} // namespace

LabelPickerCard::LabelPickerCard(const LabelTemplateData *tmpl, double scale, double cellWidth,
                                 std::function<void()> onTap, std::function<void()> onLongPress, QWidget *parent)
    : QWidget(parent), m_tmpl(tmpl), m_scale(scale), m_onTap(std::move(onTap)), m_onLongPress(std::move(onLongPress)) {
    setObjectName(QStringLiteral("labelPickerCard"));
    setCursor(Qt::PointingHandCursor);
    // A template without a size draws an empty card.
    if (scale > 0 && tmpl->height > 0)
        setFixedSize(int(std::lround(double(tmpl->width) * scale)), int(std::lround(double(tmpl->height) * scale)));
    else
        setFixedSize(qMax(1, int(cellWidth)), kLabelPickerEmptyHeight);
}

void LabelPickerCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath round;
    round.addRoundedRect(QRectF(rect()), 9, 9);
    p.fillPath(round, Qt::white);
    if (!(m_scale > 0) || m_tmpl->height <= 0)
        return;
    p.setClipPath(round);
    const double box = double(m_tmpl->width) * m_scale - 5;
    for (const LabelTemplateDataFields &f : m_tmpl->fields) {
        labelpaint::Element e;
        e.field = &f;
        e.scale = m_scale;
        e.boxWidth = box;
        e.value = labeldesign::pickerText(f);
        p.save();
        p.translate(labelpaint::elementLeft(f, m_scale, false), double(f.y) * m_scale);
        labelpaint::paintElement(p, e);
        p.restore();
    }
}

void LabelPickerCard::mousePressEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton)
        m_pressedAt = QDateTime::currentMSecsSinceEpoch();
}

void LabelPickerCard::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    const bool held = QDateTime::currentMSecsSinceEpoch() - m_pressedAt >= kLabelPickerLongPressMs;
    if (held && m_onLongPress)
        m_onLongPress();
    else if (!held && m_onTap)
        m_onTap();
}

void LabelPickerCard::contextMenuEvent(QContextMenuEvent *) {
    // A right click stands for the long press on the desktop.
    if (m_onLongPress)
        m_onLongPress();
}

LabelSelectTemplateWidget::LabelSelectTemplateWidget(LabelGoods sample, QWidget *parent)
    : InfoPageState(parent), m_sample(std::move(sample)) {
    setObjectName(QStringLiteral("LabelSelectTemplateWidget"));
}

QWidget *LabelSelectTemplateWidget::title() { return printform::pickerTitle(tt(QStringLiteral("标签模板"))); }

QList<QWidget *> LabelSelectTemplateWidget::buildHeaderActions() {
    return {printform::pickerAddButton(QStringLiteral("addTemplate"), [this] { return addTemplate(); })};
}

void LabelSelectTemplateWidget::resizeEvent(QResizeEvent *e) {
    InfoPageState::resizeEvent(e);
    if (QScrollArea *area = scrollArea()) {
        const double w = area->viewport()->width();
        if (w > 0 && std::abs(w - m_bodyWidth) >= 1) {
            m_bodyWidth = w;
            const ScreenWork::Ticket self = work().alive();
            QMetaObject::invokeMethod(
                this, [self, this] {
                    if (self)
                        this->rebuildBody();
                },
                Qt::QueuedConnection);
        }
    }
}

void LabelSelectTemplateWidget::setBodyWidth(double width) {
    m_bodyWidth = width;
    rebuildBody();
}

double LabelSelectTemplateWidget::cardScale(const LabelTemplateData &t) const {
    return labeldesign::pickerScale(m_bodyWidth, t.width);
}

QList<LabelPickerCard *> LabelSelectTemplateWidget::cards() const {
    QList<LabelPickerCard *> out;
    if (QWidget *body = bodyWidget())
        out = body->findChildren<LabelPickerCard *>();
    return out;
}

QWidget *LabelSelectTemplateWidget::buildBody() {
    auto *body = new QWidget;
    QGridLayout *grid = printform::pickerGrid(body, 10);
    const double cell = qMax(0.0, (m_bodyWidth - 30) / 2);
    for (int i = 0; i < m_list.size(); ++i) {
        const LabelTemplateData &t = m_list[i];
        auto *item = new QWidget;
        auto *col = new QVBoxLayout(item);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(5);
        auto *cap = new QLabel(t.name + QStringLiteral(" ") + QString::number(t.width) + QStringLiteral("*") +
                               QString::number(t.height));
        cap->setObjectName(QStringLiteral("templateCaption"));
        cap->setStyleSheet(QStringLiteral("color: gray; font-size: 12px"));
        col->addWidget(cap);
        col->addWidget(new LabelPickerCard(&m_list[i], cardScale(t), cell, [this, i] { choose(i); },
                                           [this, i] { longPress(i); }));
        col->addStretch(1);
        grid->addWidget(item, i / 2, i % 2, Qt::AlignTop | Qt::AlignLeft);
    }
    grid->setRowStretch(int(m_list.size() + 1) / 2, 1);
    return body;
}

QCoro::Task<void> LabelSelectTemplateWidget::loadData() { co_await reload(); }

QCoro::Task<void> LabelSelectTemplateWidget::reload() {
    const ScreenWork::Ticket self = work().alive();
    std::optional<QList<LabelTemplateData>> got;
    SuccessCallback<LabelTemplateEntity> onSuccess = [&got](const LabelTemplateEntity &e, std::optional<qint64>) {
        got = e.data.value_or(QList<LabelTemplateData>());
    };
    co_await DioUtils::requestNetwork<LabelTemplateEntity>(Method::GET, QStringLiteral("other/template/label/list"),
                                                           Json::object(), std::nullopt, onSuccess);
    if (!got)
        co_return;
    if (!self)
        co_return;
    m_list = *got;
    m_loaded = true;
    rebuildBody();
}

void LabelSelectTemplateWidget::choose(int index) {
    if (index < 0 || index >= m_list.size())
        return;
    printui::closePage(this, QVariant::fromValue(m_list[index]));
}

QCoro::Task<void> LabelSelectTemplateWidget::longPress(int index) {
    if (index < 0 || index >= m_list.size() || !DialogHooks::showChoice)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    ChoiceRequest ask;
    ask.title = tt(QStringLiteral("模板处理"));
    ask.buttons = {tt(QStringLiteral("复制")), tt(QStringLiteral("删除"))};
    ask.dismissible = true;
    const std::optional<int> picked = co_await self(DialogHooks::showChoice(ask));
    if (!picked)
        co_return;
    if (*picked == 0)
        co_await copyTemplate(index);
    else if (*picked == 1)
        co_await deleteTemplate(index);
}

QCoro::Task<void> LabelSelectTemplateWidget::copyTemplate(int index) {
    const ScreenWork::Busy busy = work().once(slot::copy);
    if (!busy)
        co_return;
    if (index < 0 || index >= m_list.size())
        co_return;
    const LabelTemplateData &t = m_list[index];
    const QString question = ttArgs(QStringLiteral("确认复制%s模板及内容到一个新模板吗？"), {t.name});
    QCoro::Task<void> run = confirmAndSend(t.id, question, [](qint64 id) {
        return sendTemplateId(Method::POST, QStringLiteral("other/template/label/copy"), id);
    });
    co_await std::move(run);
}

QCoro::Task<void> LabelSelectTemplateWidget::deleteTemplate(int index) {
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;
    // The last template cannot be deleted.
    if (index < 0 || index >= m_list.size() || m_list.size() <= 1)
        co_return;
    const LabelTemplateData &t = m_list[index];
    const QString question = ttArgs(QStringLiteral("确认删除%s模板吗？"), {t.name});
    QCoro::Task<void> run = confirmAndSend(t.id, question, [](qint64 id) {
        return sendTemplateId(Method::DELETE, QStringLiteral("other/template/label/list"), id);
    });
    co_await std::move(run);
}

QCoro::Task<void> LabelSelectTemplateWidget::confirmAndSend(std::optional<qint64> id, QString question,
                                                            std::function<QCoro::Task<bool>(qint64)> send) {
    const ScreenWork::Ticket self = work().alive();
    if (!(co_await self(printui::askConfirm(question))).yes() || !id)
        co_return;
    if ((co_await self(send(*id))).yes())
        co_await reload();
}

QCoro::Task<void> LabelSelectTemplateWidget::addTemplate() {
    const ScreenWork::Ticket self = work().alive();
    auto made = std::make_shared<LabelTemplateData>();
    made->width = 40;
    made->height = 30;
    made->gap = 3;
    made->name = tt(QStringLiteral("自定义"));
    QCoro::Task<QVariant> editing = Routes::inst().to(new LabelTemplatePage(made.get(), m_sample));
    const ScreenWork::Answer<QVariant> result = co_await self(std::move(editing));
    if (result.held() && result.answer().typeId() == QMetaType::Bool && result.answer().toBool())
        co_await reload();
}

#include "moc_label_select_template_widget.cpp"
