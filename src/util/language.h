#pragma once
// Translation of the system's fixed simplified-Chinese texts.
#include <QString>
#include <QStringList>

// Translates a fixed text through the current language's table (as it stands when none is loaded).
QString tt(const QString &text);
// The same, then fills the "%s" placeholders in order.
QString ttArgs(const QString &text, const QStringList &args);
// Fixed words first, then tt.
QString tFix(const QString &text);
