#include "widgets/tovana/logo_button.h"

#include "model/config/firm.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_theme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
ImgData storedLogo(const QString &key) {
    ImgData d;
    d.source = ImgSource::net;
    d.path = key;
    d.fileKey = key;
    return d;
}
} // namespace

LogoButton::LogoButton(double width, double height, bool editable, QWidget *parent)
    : QWidget(parent), m_width(width), m_height(height), m_editable(editable), m_logo(storedLogo(Firm::data.logo)) {
    setFixedSize(qRound(width), qRound(height));
    setObjectName(QStringLiteral("logoButton"));
    if (m_editable) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    rebuild();
}

void LogoButton::refresh() {
    if (busy())
        return;
    m_logo = storedLogo(Firm::data.logo);
    rebuild();
}

void LogoButton::rebuild() {
    const QString key = Firm::data.logo;
    // The stored picture stays while only the wait text changes.
    if (m_image && !key.isEmpty() && m_image->params().path == key)
        return;
    delete m_image;
    m_image = nullptr;
    delete m_text;
    m_text = nullptr;
    if (!key.isEmpty()) {
        LoadImageParams p;
        p.path = key;
        p.source = ImgSource::net;
        p.width = m_width;
        p.height = m_height;
        p.fit = BoxFit::cover;
        p.cosStyle = CosStyle::crop200;
        m_image = new LoadImage(p, this);
        // Clicks belong to the button.
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(m_image);
    } else {
        QString text;
        if (m_waitText)
            text = *m_waitText;
        else if (m_editable)
            text = tt(QStringLiteral("点击选择")) + QStringLiteral("\nlogo");
        else
            text = QStringLiteral("logo");
        m_text = new QLabel(text, this);
        m_text->setTextFormat(Qt::PlainText);
        m_text->setAlignment(Qt::AlignCenter);
        // The text fits the circle whole: a small logo gets a smaller font, not a clipped word.
        QFont f = textStyle(11).font();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (; f.pointSizeF() > 4; f.setPointSizeF(f.pointSizeF() - 0.5)) {
            const QFontMetricsF fm(f);
            double wide = 0;
            for (const QString &l : lines)
                wide = std::max(wide, fm.horizontalAdvance(l));
            if (wide <= m_width * 0.86 && fm.height() * lines.size() <= m_height * 0.86)
                break;
        }
        m_text->setFont(f);
        m_text->setContentsMargins(0, 0, 0, 0);
        setTextColor(m_text, WidgetTheme::grey());
        m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(m_text);
    }
}

QCoro::Task<void> LogoButton::change() {
    if (!m_editable || busy())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    // Picked into a copy: the record keeps the stored logo until the new one is saved.
    ImgData picked = storedLogo(Firm::data.logo);
    if (const auto go = co_await self(ImageUtils::selectImage(picked)); !go.yes())
        co_return;
    m_waitText = tt(QStringLiteral("请稍后..."));
    rebuild();

    QStringList deleteList;
    UploadMap uploadMap;
    const QString newKey = ImageUtils::getCosData(deleteList, picked, QStringLiteral("firm"), uploadMap);
    bool saveTried = false;
    auto save = [newKey, &saveTried]() -> QCoro::Task<bool> {
        saveTried = true;
        FirmUpdate u;
        u.logo = newKey;
        const bool ok = co_await Firm::updateFirm(u);
        if (ok)
            Firm::data.logo = newKey;
        co_return ok;
    };
    // Stores the new picture, saves its key, then deletes the old picture (not waited for).
    bool ok = false;
    if (!newKey.isEmpty())
        ok = co_await ImageUtils::storeAndSave(deleteList, uploadMap, save);
    if (!ok && !saveTried)
        Toast::show(tt(QStringLiteral("图片上传失败！")));
    if (!self)
        co_return;
    if (ok)
        m_logo = storedLogo(newKey);
    m_waitText.reset();
    rebuild();
    Q_EMIT changed(ok);
}

void LogoButton::mousePressEvent(QMouseEvent *e) { e->accept(); }

void LogoButton::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        change();
}

void LogoButton::keyPressEvent(QKeyEvent *e) {
    if (m_editable && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        change();
        return;
    }
    QWidget::keyPressEvent(e);
}

void LogoButton::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    setMask(QRegion(rect(), QRegion::Ellipse));
}

void LogoButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(rect()));
    if (hasFocus()) {
        p.setPen(QPen(WidgetTheme::grey(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

#include "moc_logo_button.cpp"
