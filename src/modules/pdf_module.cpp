// The PDF preview's rasteriser, a module of its own: Qt PDF and the renderer it pulls in are
// loaded when the first preview opens, not at each start.
#include "widgets/print/pdf_module.h"
#include "widgets/print/pdf_preview_custom.h"

#include <QBuffer>
#include <QPdfDocument>
#include <cmath>
#include <type_traits>

namespace {
class QtPdfRasteriser : public PdfPageRasteriser {
public:
    bool open(const QByteArray &pdf, QString *error) override {
        close();
        m_bytes = pdf;
        m_buffer.setData(m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_doc.load(&m_buffer);
        if (m_doc.status() != QPdfDocument::Status::Ready || m_doc.pageCount() <= 0) {
            if (error)
                *error = QStringLiteral("the PDF cannot be read (error %1)").arg(int(m_doc.error()));
            return false;
        }
        return true;
    }
    int pageCount() const override { return m_doc.pageCount(); }
    QSizeF pagePoints(int page) const override { return m_doc.pagePointSize(page); }
    QImage render(int page, double dpi, QString *error) override {
        const QSizeF points = m_doc.pagePointSize(page);
        const QSize pixels(qMax(1, int(std::lround(points.width() * dpi / 72))),
                           qMax(1, int(std::lround(points.height() * dpi / 72))));
        QImage img = m_doc.render(page, pixels);
        if (img.isNull() && error)
            *error = QStringLiteral("page %1 cannot be rendered").arg(page + 1);
        return img;
    }
    void close() override {
        m_doc.close();
        m_buffer.close();
    }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument m_doc;
};
} // namespace

extern "C" Q_DECL_EXPORT PdfPageRasteriser *erpCreatePdfRasteriser() { return new QtPdfRasteriser; }
static_assert(std::is_same_v<decltype(&erpCreatePdfRasteriser), PdfModule::Create>);
