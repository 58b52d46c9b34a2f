#pragma once
// Texts that come from outside (the service's messages) are cut before any widget lays them
// out: a label lays out its whole text, and a megabyte of it freezes the window.
#include <QString>
#include <optional>

constexpr int kShownTextMaxChars = 300;
constexpr int kShownTextMaxLines = 12;

// The text, or its start followed by "…" when it is longer than the limits above.
QString shownText(const QString &text);
std::optional<QString> shownText(const std::optional<QString> &text);
