#include "pages/mall/view/button_view_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_element_edit.h"
#include "pages/mall/view/view_image_select.h"
#include "pages/mall/widgets/mall_swiper_widget.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

QWidget *mallStyleButtons(int current, std::function<void(int)> onChosen) {
    auto *w = new QWidget();
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(plainLabel(tt("样式"), textStyle(13)));
    for (int style = 0; style < 2; ++style) {
        auto *b = new QPushButton(tt("样式") + QString::number(style + 1));
        b->setObjectName(QStringLiteral("style%1").arg(style));
        b->setFlat(true);
        b->setCheckable(true);
        b->setChecked(style == current);
        setTextColor(b, style == current ? WidgetTheme::primary() : WidgetTheme::grey());
        QObject::connect(b, &QPushButton::clicked, w, [onChosen, style] { onChosen(style); });
        row->addWidget(b);
    }
    row->addStretch();
    return w;
}

QWidget *mallEditorTitle(const QString &text) {
    QLabel *l = plainLabel(text, textStyle(16, {}, true));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void mallReplacePreview(QWidget *holder, QWidget *preview) {
    if (!holder)
        return;
    auto *lay = holder->layout();
    while (QLayoutItem *item = lay->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    lay->addWidget(preview);
}

QWidget *mallPreviewHolder() {
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("preview"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    return holder;
}

QWidget *mallStepper(const QString &label, int value, int min, int max, int side, std::function<void(int)> onChanged,
                     const char *name) {
    auto *w = new QWidget();
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(side, 0, side, 0);
    row->addWidget(plainLabel(label, textStyle(13)));
    row->addStretch();
    ScopeIntEditorParams p;
    p.value = value;
    p.min = min;
    p.max = max;
    p.onChanged = std::move(onChanged);
    auto *s = new ScopeIntEditor(p);
    s->setObjectName(QString::fromLatin1(name));
    row->addWidget(s);
    return w;
}

void mallSavedAndBack() {
    Toast::show(tt("保存成功！"));
    Routes::inst().back(true);
}

MallFillBox::MallFillBox(Shape shape, QWidget *parent) : QWidget(parent), m_shape(shape) {}

void MallFillBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_shape == Shape::whiteDisc) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(rect());
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 9, 9);
    p.fillPath(path, WidgetTheme::card());
}

namespace buttonviewpage {
SliderBar *slider(const QString &label, double value, double min, double max, double step,
                  std::function<void(double)> onChanged, const char *name) {
    SliderBarParams p;
    p.label = new QLabel(label);
    p.value = value;
    p.min = min;
    p.max = max;
    p.step = step;
    p.onChanged = std::move(onChanged);
    auto *s = new SliderBar(p);
    s->setObjectName(QString::fromLatin1(name));
    return s;
}
} // namespace buttonviewpage

// ---- ButtonViewPage

ButtonViewPage::ButtonViewPage(MallButtonEntity *record, std::optional<MallHomeData> home, QWidget *parent)
    : MallImageElementPage(record, std::move(home), MallElementEdit::buttonImages(*record), parent) {
    setObjectName(QStringLiteral("ButtonViewPage"));
}

QWidget *ButtonViewPage::title() { return mallEditorTitle(tt("按钮区")); }

void ButtonViewPage::redrawPreview() {
    QWidget *preview;
    if (m_images.isEmpty()) {
        preview = plainLabel(tt("点击下部添加按钮图片后预览"), textStyle(12, WidgetTheme::grey()),
                             QStringLiteral("previewHint"));
    } else {
        preview = new MallButtonWidget(*m_record, m_images);
    }
    mallReplacePreview(m_previewHolder, preview);
}

QWidget *ButtonViewPage::buildBody() {
    using buttonviewpage::slider;
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    col->addWidget(plainLabel(tt("效果预览"), textStyle(13)));
    m_previewHolder = mallPreviewHolder();
    col->addWidget(m_previewHolder);
    redrawPreview();
    col->addWidget(mallStyleButtons(int(m_record->style), [this](int s) { setStyle(s); }));
    col->addWidget(slider(tt("高宽比"), m_record->ratio, 0.2, 5, 0.2, [this](double v) {
        m_record->ratio = v;
        redrawPreview();
    }, "ratio"));
    col->addWidget(slider(tt("列数"), double(m_record->columnCount), 1, 8, 1, [this](double v) {
        m_record->columnCount = qint64(v);
        redrawPreview();
    }, "columnCount"));
    col->addWidget(slider(tt("圆角"), double(m_record->corner), 0, 100, 1, [this](double v) {
        m_record->corner = qint64(v);
        redrawPreview();
    }, "corner"));
    col->addWidget(slider(tt("间距"), double(m_record->gap), 0, 50, 1, [this](double v) {
        m_record->gap = qint64(v);
        redrawPreview();
    }, "gap"));
    col->addWidget(plainLabel(tt("添加按钮图片"), textStyle(13)));
    col->addWidget(ViewImageSelect::tracking(&m_images, &m_deleteList, this, [this] { redrawPreview(); }));
    col->addStretch(1);
    return body;
}

QCoro::Task<void> ButtonViewPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (const QString problem = MallElementEdit::buttonCountProblem(int(m_images.size())); !problem.isEmpty()) {
        Toast::show(problem);
        co_return;
    }
    if (const auto missing = MallElementEdit::firstWithoutLink(m_images)) {
        ConfirmRequest ask;
        ask.content = ttArgs(QStringLiteral("第【%s】个按钮没有选择跳转内容，确认继续保存吗"), {QString::number(*missing)});
        if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(std::move(ask)))).yes())
            co_return;
    }
    // The save works on copies: the window may be closed before it ends.
    auto saved = co_await self(MallElementEdit::sendButton(*m_record, m_images, m_deleteList, m_home));
    if (saved)
        takeSaved(std::move(*saved));
}


#include "moc_button_view_page.cpp"
