#pragma once
// The help centre: the firm's help groups in the order of the layout, translated, and the
// search that keeps matching items and marks what matched.
#include "entity/other/help_entity.h"
#include "util/screen_work.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class HelpCenterModel {
public:
    // Desktop: every group not named "手机端" (as received), then those named so; the compact
    // layout puts "电脑端" last instead. So the other layout's videos come last.
    static QList<HelpData> orderGroups(const QList<HelpData> &groups, bool desktop);
    // Group names and item titles by Language::trans of the received texts; each item's
    // description ("content") becomes trans("help-" + id).
    static void translate(QList<HelpData> &groups);
    // The groups with the items whose title or description contains the search text, letter
    // case ignored (every item for an empty text); groups left empty are dropped. In the kept
    // items every "┋" is removed, then each exact-case occurrence of the text is put between
    // two "┋".
    static QList<HelpData> shownGroups(const QList<HelpData> &ordered, const QString &search);
    static QString mark(const QString &text, const QString &search);
};

// Runs a search `ms` (300 by default) after the last change of its text; emptying the text
// runs it at once. The timer is a seam so tests can end it when they like.
class SearchDebounce : public QObject {
    Q_OBJECT
public:
    static constexpr int delayMs = 300;
    explicit SearchDebounce(QObject *parent = nullptr, int ms = delayMs);
    // Starts a timer that calls `fire` after `ms`.
    std::function<void(int ms, std::function<void()> fire)> startTimer;

    void textChanged(const QString &text);
    const QString &text() const { return m_text; }

Q_SIGNALS:
    void search();

private:
    QString m_text;
    int m_delay = delayMs;
    // Each change makes the earlier timers stale; only the last one searches.
    ScreenWork m_work;
};
