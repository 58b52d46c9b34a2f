#include "ui/platform/desktop_file_services.h"

#include <QApplication>
#include <QCoroTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <chrono>

namespace {
QString filterOf(PickType type) {
    switch (type) {
    case PickType::image:
        return QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)");
    case PickType::video:
        return QStringLiteral("Videos (*.mp4 *.mov *.m4v *.avi *.mkv *.webm)");
    case PickType::spreadsheet:
        return QStringLiteral("Excel (*.xls *.xlsx)");
    case PickType::font:
        return QStringLiteral("TrueType (*.ttf)");
    case PickType::any:
        break;
    }
    return QString();
}

QWidget *dialogParent() { return QApplication::activeWindow(); }
} // namespace

QCoro::Task<QList<PickedFile>> QtFilePickerService::pickFiles(PickType type, bool multiple) {
    QStringList paths;
    if (multiple) {
        paths = QFileDialog::getOpenFileNames(dialogParent(), QString(), QString(), filterOf(type));
    } else {
        const QString one = QFileDialog::getOpenFileName(dialogParent(), QString(), QString(), filterOf(type));
        if (!one.isEmpty())
            paths << one;
    }
    QList<PickedFile> out;
    for (const QString &p : paths) {
        const QFileInfo info(p);
        out.append(PickedFile{info.absoluteFilePath(), info.fileName(), info.size()});
    }
    co_return out;
}

QCoro::Task<std::optional<QString>> QtFileSelectorService::getSavePath(QString title, QString suggestedName,
                                                                       QStringList extensions) {
    QString filter;
    if (!extensions.isEmpty()) {
        QStringList globs;
        for (const QString &e : extensions)
            globs << QStringLiteral("*.") + e;
        filter = globs.join(QLatin1Char(' '));
    }
    const QString path = QFileDialog::getSaveFileName(dialogParent(), title, suggestedName, filter);
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}
