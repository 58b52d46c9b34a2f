#pragma once
// One combo: picture, number, name, comment, status and member lines, saved with one request.
// The member lines are shown and edited by ComboGoodsDetailWidget, which takes new members from
// the member picker. Closes with the stored combo (GoodsComboData) or nothing; a refused save
// keeps the page open with everything typed.
#include "entity/base/combo_goods_detail_entity.h"
#include "entity/base/goods_combo_entity.h"
#include "entity/base/goods_list_entity.h"
#include "util/img_data.h"
#include "util/screen_work.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <QList>
#include <QMetaType>
#include <functional>
#include <optional>

class TextEditingController;
class QVBoxLayout;

Q_DECLARE_METATYPE(GoodsComboData)

// The member-line panel: the clear button, the summary and "添加", then a heading per run of
// one goods and each line with its quantity. Changes the editor's list in place.
class ComboGoodsDetailWidget : public QWidget {
    Q_OBJECT
public:
    // Opens the picker with the lines as goods rows; none when it was closed without a result.
    using Picker = std::function<QCoro::Task<std::optional<QList<GoodsListData>>>(QList<GoodsListData>)>;
    ComboGoodsDetailWidget(QList<ComboGoodsDetailData> *lines, Picker picker, QWidget *parent = nullptr);

    QString summaryText() const;
    void plus(int index);
    void minus(int index);
    void input(int index, const QString &typed);
    QCoro::Task<void> clearAll();
    QCoro::Task<void> removeGoods(int index); // the heading's delete: the line under it
    QCoro::Task<void> removeLine(int index);
    QCoro::Task<void> addMembers();
    void rebuild();

private:
    // Removes a line once the user agreed to the question about it.
    QCoro::Task<void> removeAsked(int index, std::function<QString(const ComboGoodsDetailData &)> question);
    QList<ComboGoodsDetailData> *m_lines;
    Picker m_picker;
    QVBoxLayout *m_col = nullptr;
    QWidget *m_body = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

class ComboGoodsInfoPage : public InfoPageState {
    Q_OBJECT
public:
    explicit ComboGoodsInfoPage(std::optional<GoodsComboData> combo, QWidget *parent = nullptr);
    ~ComboGoodsInfoPage() override;

    QList<ComboGoodsDetailData> &lines() { return m_lines; }
    ImgData &picture() { return m_picture; }
    qint64 status() const { return m_status; }
    void setStatus(qint64 status) { m_status = status; }
    TextEditingController *codeCtrl() const { return m_code; }
    TextEditingController *nameCtrl() const { return m_name; }
    TextEditingController *commentCtrl() const { return m_comment; }
    ComboGoodsDetailWidget *detailWidget() const { return m_detail; }
    bool loaded() const { return m_loaded; }
    // The picker the "添加" button opens (tests put their own in place).
    ComboGoodsDetailWidget::Picker picker;
    // Runs the saving; the page's result when it succeeded.
    QCoro::Task<std::optional<GoodsComboData>> saveCombo();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    std::optional<GoodsComboData> m_combo;
    QList<ComboGoodsDetailData> m_lines;
    ImgData m_picture;
    qint64 m_status = 1;
    TextEditingController *m_code;
    TextEditingController *m_name;
    TextEditingController *m_comment;
    ComboGoodsDetailWidget *m_detail = nullptr;
    bool m_loaded = false;
};
