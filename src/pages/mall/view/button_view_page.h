#pragma once
// The editor of the button area: style, sizes, the pictures with their link targets and a live
// preview; closes with true once the element was saved.
#include "entity/mall/mall_button_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "model/mall/mall_element_edit.h"
#include "util/img_data.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <functional>
#include <optional>

class QVBoxLayout;

// Shared by the element editors: the two style buttons (the current one in the primary
// colour), the centred title, and the preview holder's content swapped for a new preview.
QWidget *mallStyleButtons(int current, std::function<void(int)> onChosen);
QWidget *mallEditorTitle(const QString &text);
void mallReplacePreview(QWidget *holder, QWidget *preview);
// The holder a preview is swapped in: named "preview", one column without margins.
QWidget *mallPreviewHolder();
// A label with an integer stepper at its right end, `side` pixels in from both edges.
QWidget *mallStepper(const QString &label, int value, int min, int max, int side, std::function<void(int)> onChanged,
                     const char *name);
// "保存成功！" and back with true: the end of an element's save.
void mallSavedAndBack();

// A box painted behind its children: the card colour with rounded corners, or a white disc.
class MallFillBox : public QWidget {
public:
    enum class Shape { card, whiteDisc };
    explicit MallFillBox(Shape shape = Shape::card, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Shape m_shape;
};

// The editors of an element made of pictures (buttons, carousel): the record, the home row
// it stands in, the pictures as edited and the stored ones taken out, deleted on save.
template <class Record>
class MallImageElementPage : public InfoPageState {
public:
    MallImageElementPage(Record *record, std::optional<MallHomeData> home, QList<ImgData> images, QWidget *parent)
        : InfoPageState(parent), m_record(record), m_home(std::move(home)), m_images(std::move(images)) {}
    QList<ImgData> &images() { return m_images; }
    const QStringList &deleteList() const { return m_deleteList; }
    void setStyle(int style) {
        m_record->style = style;
        rebuildBody();
    }

protected:
    // What the save stored becomes the page's record and pictures; the page closes.
    void takeSaved(MallElementEdit::StoredElement<Record> saved) {
        *m_record = std::move(saved.record);
        m_images = std::move(saved.images);
        m_deleteList.clear();
        mallSavedAndBack();
    }

    Record *m_record;
    std::optional<MallHomeData> m_home;
    QList<ImgData> m_images;
    QStringList m_deleteList;
    QWidget *m_previewHolder = nullptr;
};

class ButtonViewPage : public MallImageElementPage<MallButtonEntity> {
    Q_OBJECT
public:
    ButtonViewPage(MallButtonEntity *record, std::optional<MallHomeData> home, QWidget *parent = nullptr);
    QCoro::Task<void> onSaveInfo() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;

private:
    void redrawPreview();
};
