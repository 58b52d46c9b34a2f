#pragma once
// The staff record editor: name, sign-in, administrator, shop and, for an operator who is not
// an administrator, modules, dashboard blocks, five data scopes and twelve rights. Closes with
// true after a successful save.
#include "model/config/owner_edit_state.h"
#include "widgets/state_page/info_page_state.h"

#include <memory>

class TextEditingController;

class OwnerInfoPage : public InfoPageState {
    Q_OBJECT
public:
    explicit OwnerInfoPage(std::optional<OwnerData> record = std::nullopt, QWidget *parent = nullptr);
    ~OwnerInfoPage() override;

    OwnerEditState &state() { return *m_state; }
    TextEditingController *nameCtrl() const { return m_name; }
    TextEditingController *codeCtrl() const { return m_code; }

    // What the check boxes, the shop row and the selection lines do.
    void setLogin(bool on);
    void setAdmin(bool on);
    void chooseShop(int index);
    QCoro::Task<void> openModules();
    QCoro::Task<void> openBlocks();
    QCoro::Task<void> openScope(OwnerScope kind);
    // The text a selection line shows: the chosen names, or its placeholder.
    QString modulesLine() const;
    QString blocksLine() const;
    QString scopeLine(OwnerScope kind) const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    QWidget *powerListWidget();
    void checkCode(const QString &text);

    std::unique_ptr<OwnerEditState> m_state;
    TextEditingController *m_name = nullptr;
    TextEditingController *m_code = nullptr;
};
