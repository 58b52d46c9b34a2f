#pragma once
// A vertical list of records with a header before the first record of each group, a separator
// between records of one group and an optional load-more row at the end. Records of a group
// must be adjacent: the caller sorts them.
#include <QList>
#include <QMargins>
#include <QScrollArea>
#include <functional>
#include <optional>

class QLayout;
class QVBoxLayout;

// Holds a widget's layout off while rows are put into it; when it goes, it shows the rows it was
// given and lets the layout run once. Each widget shown into a live layout lays out every row
// before it again, so a page of rows shown one by one costs as much as all the rows shown.
class RowsShownAtOnce {
public:
    explicit RowsShownAtOnce(QWidget *host);
    ~RowsShownAtOnce();
    RowsShownAtOnce(const RowsShownAtOnce &) = delete;
    RowsShownAtOnce &operator=(const RowsShownAtOnce &) = delete;
    // A widget put into the host's layout (directly or in one of its sub-layouts).
    void add(QWidget *row) { m_rows.append(row); }

private:
    QWidget *m_host;
    QLayout *m_layout = nullptr; // none when there is none or another hold has it
    QList<QWidget *> m_rows;
};

// Where a record stands in its group.
enum class GroupPosition { TOP, CENTER, BOTTOM, ALL };

struct GroupListOptions {
    QWidget *loadMoreWidget = nullptr;       // taken over by the list
    std::optional<QMargins> padding;
    bool neverScrollable = false;            // physics: the list does not scroll by itself
    std::function<QWidget *()> separator;    // none: an empty zero-size box
    bool shrinkWrap = false;                 // the list is as high as its rows
};

// The list over record indexes; GroupListViewOf below binds it to a record list.
class GroupListView : public QScrollArea {
    Q_OBJECT
public:
    explicit GroupListView(GroupListOptions options = {}, QWidget *parent = nullptr);
    ~GroupListView() override;

    // The position of a record from whether its key equals that of the record before and after.
    static GroupPosition positionOf(bool sameAsPrevious, bool sameAsNext);

    // Builds the 2n + 1 rows again from the current records.
    void rebuild();
    // Records were added after the first oldCount: builds their rows and the last old record's
    // again (its place in its group may change); earlier rows stay as they are.
    void appendFrom(int oldCount);
    int rowCount() const { return int(m_rows.size()); }
    QWidget *rowWidget(int row) const { return m_rows.value(row); }
    QWidget *loadMoreWidget() const { return m_options.loadMoreWidget; }
    QSize sizeHint() const override;

protected:
    virtual int elementCount() const = 0;
    // Whether records a and b belong to one group.
    virtual bool sameGroup(int a, int b) const = 0;
    virtual QWidget *buildHeader(int index) = 0;
    virtual QWidget *buildItem(int index, GroupPosition position) = 0;

private:
    QWidget *buildRow(int row, int n);
    QWidget *emptyBox() const;
    GroupListOptions m_options;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<QWidget *> m_rows;
};

template <class T, class E> class GroupListViewOf : public GroupListView {
public:
    using HeaderBuilder = std::function<QWidget *(const T &record)>;
    using KeyOf = std::function<E(const T &record)>;
    // context (the list), record, its index, its position in its group
    using ItemBuilder = std::function<QWidget *(QWidget *context, const T &record, int index, GroupPosition)>;

    GroupListViewOf(QList<T> elements, HeaderBuilder headerBuilder, KeyOf groupKeyOf, ItemBuilder itemBuilder,
                    GroupListOptions options = {}, QWidget *parent = nullptr)
        : GroupListView(std::move(options), parent), m_elements(std::move(elements)),
          m_header(std::move(headerBuilder)), m_keyOf(std::move(groupKeyOf)), m_item(std::move(itemBuilder)) {
        rebuild();
    }

    const QList<T> &elements() const { return m_elements; }
    void setElements(QList<T> elements) {
        m_elements = std::move(elements);
        rebuild();
    }
    void appendElements(const QList<T> &more) {
        const int old = int(m_elements.size());
        m_elements += more;
        appendFrom(old);
    }

protected:
    int elementCount() const override { return int(m_elements.size()); }
    bool sameGroup(int a, int b) const override { return m_keyOf(m_elements.at(a)) == m_keyOf(m_elements.at(b)); }
    QWidget *buildHeader(int index) override { return m_header ? m_header(m_elements.at(index)) : nullptr; }
    QWidget *buildItem(int index, GroupPosition position) override {
        return m_item ? m_item(this, m_elements.at(index), index, position) : nullptr;
    }

private:
    QList<T> m_elements;
    HeaderBuilder m_header;
    KeyOf m_keyOf;
    ItemBuilder m_item;
};
