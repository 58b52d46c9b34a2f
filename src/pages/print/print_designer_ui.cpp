#include "pages/print/print_designer_ui.h"

#include "model/print/print_model.h"
#include "nav/form_routes.h"
#include "util/dialog_hooks.h"
#include "widgets/dialog/dialog_route.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/qr_renderer.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_theme.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace printui {

QWidget *titleBar(const QString &title, const QString &hint, std::function<void()> onSave, QWidget *extra) {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("designerTitleBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 10, 0);
    auto *texts = new QWidget;
    auto *col = new QVBoxLayout(texts);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->addStretch();
    headRow->addWidget(plainLabel(title, textStyle(17, QColor(), true), QStringLiteral("designerTitle")));
    if (extra)
        headRow->addWidget(extra);
    headRow->addStretch();
    col->addWidget(head);
    if (!hint.isEmpty()) {
        QLabel *h = plainLabel(hint, textStyle(12, WidgetTheme::grey()), QStringLiteral("designerHint"));
        h->setAlignment(Qt::AlignCenter);
        col->addWidget(h);
    }
    row->addWidget(new MouseMovedTitle(texts), 1);
    ExIconButtonParams p;
    p.icon = 0xE61A;
    p.text = tt(QStringLiteral("保存"));
    p.onPressed = std::move(onSave);
    p.height = 32;
    p.tooltip = tt(QStringLiteral("保存"));
    auto *save = new ExIconButton(p);
    save->setObjectName(QStringLiteral("designerSave"));
    row->addWidget(save);
    return bar;
}

namespace {
// A square tool of the bar, named after its tooltip; "marked" tells a chosen one.
ExIconButton *squareTool(ExIconButtonParams p, const QString &name, std::function<void()> onPressed, bool marked) {
    p.width = 35;
    p.height = 35;
    p.padding = EdgeInsets::all(0);
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(name);
    b->setProperty("marked", marked);
    return b;
}
} // namespace

ExIconButton *toolButton(int icon, const QString &tooltip, std::function<void()> onPressed, bool marked,
                         double iconSize) {
    ExIconButtonParams p;
    p.icon = icon;
    p.iconSize = iconSize;
    if (marked)
        p.iconColor = accent();
    if (!tooltip.isEmpty())
        p.tooltip = tooltip;
    return squareTool(std::move(p), tooltip, std::move(onPressed), marked);
}

ExIconButton *textToolButton(const QString &face, const QString &tooltip, std::function<void()> onPressed,
                             bool marked) {
    ExIconButtonParams p;
    p.text = face;
    p.textStyle = textStyle(11, marked ? accent() : QColor(), true);
    p.tooltip = tooltip;
    return squareTool(std::move(p), tooltip, std::move(onPressed), marked);
}

FieldChip::FieldChip(const QString &text, bool chosen, bool marked, std::optional<int> badge, QSize size,
                     std::function<void()> onTap, std::function<void()> onLongPress, QWidget *parent)
    : QWidget(parent), m_text(text), m_chosen(chosen), m_marked(marked), m_badge(badge), m_onTap(std::move(onTap)),
      m_onLongPress(std::move(onLongPress)) {
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setToolTip(text);
}

void FieldChip::tap() {
    if (m_onTap)
        m_onTap();
}

void FieldChip::longPress() {
    if (m_onLongPress)
        m_onLongPress();
}

void FieldChip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    QColor fill = WidgetTheme::card(), fg = WidgetTheme::text();
    if (m_marked)
        fill = accent(), fg = Qt::white;
    else if (m_chosen)
        fill = WidgetTheme::deepPrimary(), fg = Qt::white;
    QPainterPath path;
    path.addRoundedRect(box, 5, 5);
    p.fillPath(path, fill);
    p.setPen(QColor(0, 0, 0, 30));
    p.drawPath(path);
    p.setPen(fg);
    p.setFont(textStyle(13).font());
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_text);
    if (m_badge) {
        const QRectF dot(0, 0, 16, 16);
        p.setBrush(accent());
        p.setPen(Qt::NoPen);
        p.drawEllipse(dot);
        p.setPen(Qt::white);
        p.setFont(textStyle(10).font());
        p.drawText(dot, Qt::AlignCenter, QString::number(*m_badge));
    }
}

void FieldChip::mousePressEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton)
        m_pressedAt = QDateTime::currentMSecsSinceEpoch();
}

void FieldChip::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    const bool held = QDateTime::currentMSecsSinceEpoch() - m_pressedAt >= 500;
    if (held && m_onLongPress)
        longPress();
    else
        tap();
}

LinePainterWidget::LinePainterWidget(printdesign::LinePainter p, QWidget *parent) : QWidget(parent), painter(p) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LinePainterWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    painter.paint(p, size());
}

std::optional<QString> keepPickedPicture(const QString &path) {
    const QString dir = ImageUtils::tempImageDir();
    const QFileInfo info(path);
    QString target = path;
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(dir)) {
        const QString ext = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix().toLower();
        target = QDir(dir).filePath(ImageUtils::newFileName(ext));
        if (!QFile::copy(path, target)) {
            Toast::show(ttArgs(QStringLiteral("无法读取图片%s"), {info.fileName()}));
            return std::nullopt;
        }
    }
    PrintModel::instance().addLocalPicture(target);
    return target;
}

void storeRow(const PrintRowPtr &row, bool isNew, const QString &rowType) {
    PrintModel &model = PrintModel::instance();
    if (isNew) {
        row->templateRow->rowType = rowType;
        printdesign::shiftRowsForInsert(model.templateRowList, row->templateRow->rowOrder.value_or(0));
        model.insertTemplateRow(row->cells, row);
    } else {
        model.editTemplateRow(row);
    }
}

std::optional<int> fieldToDelete(const PrintRow &row) {
    if (const auto sel = row.selectedIndex())
        return sel;
    if (row.templateRow->field.size() == 1)
        return 0;
    return std::nullopt;
}

QList<ExIconButton *> toolsIn(QWidget *content, const QString &bar) {
    QList<ExIconButton *> out;
    if (auto *row = content ? content->findChild<QWidget *>(bar) : nullptr)
        out = row->findChildren<ExIconButton *>(Qt::FindDirectChildrenOnly);
    return out;
}

ExIconButton *toolIn(QWidget *content, const QString &bar, const QString &name) {
    for (ExIconButton *b : toolsIn(content, bar))
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QList<FieldChip *> chipsIn(QWidget *content) {
    return content ? content->findChildren<FieldChip *>() : QList<FieldChip *>();
}

void TapTile::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

QPointer<DialogRoute> pushPictureOrQrDialog(PictureOrQrDialog d) {
    auto *content = new QWidget;
    content->setMinimumWidth(360);
    auto *col = new QVBoxLayout(content);
    auto route = std::make_shared<QPointer<DialogRoute>>();
    ExIconButtonParams bp;
    bp.icon = 0xE63B;
    bp.text = tt(QStringLiteral("直接上传本机图片"));
    bp.height = 40;
    bp.onPressed = [onPick = std::move(d.onPick), route] {
        if (onPick)
            onPick(route);
    };
    auto *pick = new ExIconButton(bp);
    pick->setObjectName(QStringLiteral("pickImage"));
    col->addWidget(pick);
    auto *controller = new TextEditingController(d.qrText, content);
    TextEditorParams ep;
    ep.controller = controller;
    if (d.editorHeight > 0)
        ep.height = d.editorHeight;
    ep.hintText = tt(QStringLiteral("输入网址等,保存后生成二维码"));
    ep.textAlign = Qt::AlignHCenter;
    ep.textInputAction = TextInputAction::done;
    if (d.onTextChanged)
        ep.onChanged = std::move(d.onTextChanged);
    auto *editor = new TextEditor(ep);
    editor->setObjectName(QStringLiteral("qrInput"));
    col->addWidget(editor);
    QPointer<TextEditingController> ctl = controller;
    auto *dialog = new ConfirmDialog(content, [onClosed = std::move(d.onClosed), ctl](bool ok) {
        if (ctl && onClosed)
            onClosed(ok, ctl->text());
    });
    *route = DialogRoute::push(dialog, DialogRouteOptions{});
    return *route;
}

QCoro::Task<std::optional<QString>> askLine(QString title, QString initial, int maxLength, bool autoSelection) {
    if (!DialogHooks::showInput)
        co_return std::nullopt;
    InputRequest r;
    r.title = title;
    r.initial = initial;
    r.maxLength = maxLength;
    r.autoSelection = autoSelection;
    co_return co_await DialogHooks::showInput(r);
}

QCoro::Task<bool> askConfirm(QString text, bool alignStart) {
    if (!DialogHooks::showConfirm)
        co_return false;
    ConfirmRequest r;
    r.content = text;
    r.alignStart = alignStart;
    co_return co_await DialogHooks::showConfirm(r);
}

QImage qrImage(const QString &text, int size) {
    if (text.isEmpty() || size <= 0)
        return {};
    return QrRenderer::renderPlain(text, size);
}

void closePage(QWidget *page, const QVariant &result) {
    if (auto *route = DialogRoute::of(page))
        route->pop(result);
    else
        Routes::inst().back(result);
}

void dropLater(QWidget *w) {
    if (!w)
        return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

} // namespace printui

#include "moc_print_designer_ui.cpp"
