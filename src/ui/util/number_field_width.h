#pragma once
// Number fields wide enough for the firm's largest total, so that no total is cut.
class QWidget;

// The width `field` needs to show the largest total whole in its own font, with `padding` for
// its frame and margins; never below `least`.
int largestTotalWidth(const QWidget *field, int least = 0, int padding = 14);
