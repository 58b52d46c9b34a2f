#pragma once
// The rounded search field of list forms: it reports the typed text once typing pauses for
// 300 ms, and the empty text at once when the field is cleared.
#include "util/screen_work.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class TextEditor;

// Runs `fn` after `ms` milliseconds (tests inject their own clock).
using SearchDelay = std::function<void(int ms, std::function<void()> fn)>;

struct SearchEditorParams {
    std::function<void(const QString &)> onSearch;
    double width = 200;
    double height = 32;
    std::optional<QString> hint; // none: "输入名称，编号，电话等查找"
    std::optional<QColor> fillColor;
    SearchDelay delay;           // none: a timer owned by the field
};

class SearchEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 300;
    static constexpr int kMaxLength = 20;
    static constexpr int kSearchIcon = 0xE77C;
    explicit SearchEditor(SearchEditorParams params, QWidget *parent = nullptr);
    TextEditor *editor() const { return m_editor; }
    int pending() const { return m_pending; }
    // One change of the field's text.
    void textChanged(const QString &s);

private:
    SearchEditorParams m_p;
    TextEditor *m_editor = nullptr;
    int m_pending = 0;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
