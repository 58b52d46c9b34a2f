#pragma once
// The shop's two promotion codes: the mini-program code the service makes for the home page
// path (with the firm's logo laid over it) and the web shop's QR code drawn here. On both the
// user picks the staff member that orders through the code are credited to.
#include "entity/base/owner_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace MallQrCodePages {
// The staff list ("默认" first, then the members 30 a page, an add button asking for a name):
// the member chosen, none when the list was closed without an answer.
QCoro::Task<std::optional<OwnerData>> chooseOwner(OwnerData current);
} // namespace MallQrCodePages

class MallQrCodePage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr int kModule = 715;
    explicit MallQrCodePage(QWidget *parent = nullptr);

    const OwnerData &owner() const { return m_owner; }
    const std::optional<QString> &codeKey() const { return m_codeKey; }
    bool loading() const { return m_loading; }
    // The area a share captures; null while the code is being made.
    QWidget *captureArea() const { return m_area; }

    // Asks the service for the code of the current member and loads its picture.
    QCoro::Task<void> buildPageAcCode();
    QCoro::Task<void> chooseOwner();
    // Takes a member (as the staff list answers it) and makes the code again.
    QCoro::Task<void> setOwner(OwnerData owner);
    QCoro::Task<void> share();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> loadData() override;

private:
    // The code's area, or a wait text while there is none yet.
    void fillCode(QVBoxLayout *cl);

    OwnerData m_owner;
    std::optional<QString> m_codeKey;
    bool m_loading = true;
    QImage m_code;
    QPointer<QWidget> m_area;
};

class WebMallQrCodePage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr int kModule = 715;
    static constexpr int kShownSize = 360;
    explicit WebMallQrCodePage(QWidget *parent = nullptr);

    const OwnerData &owner() const { return m_owner; }
    const QString &link() const { return m_link; }
    const QImage &qrImage() const { return m_qrImage; }

    QCoro::Task<void> chooseOwner();
    void setOwner(OwnerData owner);
    QCoro::Task<void> share();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> loadData() override;

private:
    void makeCode();
    OwnerData m_owner;
    QString m_link;
    QImage m_logo;
    QImage m_qrImage;
    bool m_logoRequested = false;
};
