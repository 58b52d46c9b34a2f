#pragma once
// Feedback to the service: an opinion, an optional picture and a contact; and the support
// telephone number (a setting), dialled when the system can open "tel:" links.
#include "util/img_data.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>

class ExIconButton;
class ItemEditor;
class QLabel;
class SelectImage;
class TextEditingController;

class FeedBackPage : public InfoPageState {
    Q_OBJECT
public:
    explicit FeedBackPage(QWidget *parent = nullptr);
    ~FeedBackPage() override;

    // The support number of the settings ("supportTel"); empty when none is set.
    static QString supportTel();

    TextEditingController *contentController() const { return m_content; }
    TextEditingController *contactController() const { return m_contact; }
    ImgData &picture() { return m_picture; }
    ExIconButton *submitButton() const { return m_submit; }
    QLabel *telLine() const { return m_tel; }

    QCoro::Task<void> submit();
    // Opens "tel:" + the number when the system can; nothing otherwise.
    void callSupport();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TextEditingController *m_content = nullptr;
    TextEditingController *m_contact = nullptr;
    ImgData m_picture;
    ExIconButton *m_submit = nullptr;
    QLabel *m_tel = nullptr;
};
