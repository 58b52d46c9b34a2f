#pragma once
// The combo selector of the bill heads: a labelled one-line field with a drop-down list under
// it. Typing loads matching rows page by page through the owner's loader; a click on a row,
// Enter on a row reached by the keyboard, or Enter when a single row matches chooses it. For
// partners the list starts with the pinned ones and each row has a pin button; the last row
// can offer "没找到？" to create a record.
#include "util/screen_work.h"
#include "json/json_value.h"
#include "widgets/list/overlay_sheet.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class QScrollArea;
class QVBoxLayout;
class TextEditor;

struct ComboSelectorParams {
    QWidget *label = nullptr;          // before the field, e.g. "客　户："
    std::optional<QString> text;       // the current choice's name
    QString subKey;                    // second line of a row and searched in pinned rows
    // page (from 1), page size (40), search text -> rows, or none.
    std::function<QCoro::Task<std::optional<QList<Json>>>(int page, int pageSize, QString q)> loader;
    // The pinned rows; given only for partners, it also turns the pin buttons on.
    std::function<QCoro::Task<std::optional<QList<Json>>>()> topLoader;
    std::function<void(const Json &row)> onSelected;
    std::function<QCoro::Task<void>(QString text)> onAdd; // given: the list ends with "没找到？"
    std::function<void()> onClear;
    bool editable = true;
    QString idKey = QStringLiteral("id");     // kept for the owners; rows are read by "id"
    QString nameKey = QStringLiteral("name"); // and "name"
    double width = 220;                        // label and field together
};

class ComboSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 40;
    static constexpr int kRowHeight = 40;
    static constexpr int kDebounceMs = 300;
    static constexpr int kDropIcon = 0xE782;
    static constexpr int kPinnedIcon = 0xE7DB;
    static constexpr int kPinIcon = 0xE7B0;
    static constexpr int kAddIcon = 0xE622;

    explicit ComboSelector(ComboSelectorParams params, QWidget *parent = nullptr);
    ~ComboSelector() override;

    // The owner shows another choice: the field takes the text when it differs.
    void setText(const std::optional<QString> &text);
    // The field holds text the user typed over the choice (a search not chosen yet).
    bool typing() const;

    // Loads the next page; reset starts at page 1 and reads the pinned rows again.
    QCoro::Task<void> loadList(bool reset);
    // Loads afresh and opens the list under the field.
    QCoro::Task<void> showComboList();
    void closePopup();

    const QList<Json> &rows() const { return m_rows; }
    const QList<Json> &pinned() const { return m_pinned; }
    int page() const { return m_page; }
    bool finished() const { return m_finished; }
    bool loading() const { return m_loading; }
    QString searchText() const { return m_searchStr; }
    TextEditor *editor() const { return m_editor; }
    ExIconButton *dropButton() const { return m_drop; }
    bool popupOpen() const { return m_overlay.entry() != nullptr; }
    QWidget *popup() const { return m_overlay.popup(); }
    QScrollArea *popupList() const { return m_list; }
    QList<QWidget *> rowWidgets() const { return m_rowWidgets; }
    QList<ExIconButton *> pinButtons() const { return m_pinButtons; }
    ExIconButton *notFoundButton() const { return m_notFound; }
    int popupOpenings() const { return m_openings; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged(const QString &text);
    void submitted();
    void choose(const Json &row);
    void buildPopup();
    void fillPopup();
    void listenScroll();
    QCoro::Task<void> pin(qint64 id);
    QCoro::Task<void> unpin(qint64 id);
    QCoro::Task<void> notFound();
    void focusRow(int delta);
    bool isPinned(const Json &row) const;

    ComboSelectorParams m_p;
    QList<Json> m_rows;
    QList<Json> m_pinned;
    int m_page = 1;
    bool m_finished = false;
    bool m_loading = false;
    // Bumped by every reset: an answer for an older text is dropped, not mixed in.
    QString m_searchStr;
    std::optional<QString> m_rowsFor; // the search text the rows were loaded for
    int m_openings = 0;

    TextEditor *m_editor = nullptr;
    ExIconButton *m_drop = nullptr;
    QWidget *m_field = nullptr; // the outlined field area the list opens under
    OverlayEntrySheet m_overlay;
    QPointer<QScrollArea> m_list;
    QPointer<QWidget> m_listBox;
    QPointer<QVBoxLayout> m_listLayout;
    QList<QWidget *> m_rowWidgets;
    QList<ExIconButton *> m_pinButtons;
    QPointer<ExIconButton> m_notFound;
    ScreenWork m_work; // "list": loads of a reset; "typing": the pause after a change of the text
    ScreenWork &work() { return m_work; }
    ScreenWork::Ticket m_listTicket = m_work.latest(slot::list);
};
