#pragma once
// The editor of the button area: style, sizes, the pictures with their link targets and a live
// preview; closes with true once the element was saved.
#include "entity/mall/mall_button_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "util/img_data.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <optional>

class QVBoxLayout;

class ButtonViewPage : public InfoPageState {
    Q_OBJECT
public:
    ButtonViewPage(MallButtonEntity *record, std::optional<MallHomeData> home, QWidget *parent = nullptr);
    QList<ImgData> &images() { return m_images; }
    const QStringList &deleteList() const { return m_deleteList; }
    void setStyle(int style);
    QCoro::Task<void> onSaveInfo() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;

private:
    void redrawPreview();
    MallButtonEntity *m_record;
    std::optional<MallHomeData> m_home;
    QList<ImgData> m_images;
    QStringList m_deleteList;
    QWidget *m_previewHolder = nullptr;
};

// Shared by the element editors: the two style buttons (the current one in the primary
// colour), the centred title, and the preview holder's content swapped for a new preview.
QWidget *mallStyleButtons(int current, std::function<void(int)> onChosen);
QWidget *mallEditorTitle(const QString &text);
void mallReplacePreview(QWidget *holder, QWidget *preview);
