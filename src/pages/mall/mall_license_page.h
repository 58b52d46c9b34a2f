#pragma once
// The merchant payment application form: documents, bank account and contacts, submitted
// once every document is stored. Closes with true after the service accepted it.
#include "model/mall/mall_license_form.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>

class MallLicensePage : public InfoPageState {
    Q_OBJECT
public:
    explicit MallLicensePage(QWidget *parent = nullptr);

    MallLicenseForm &form() { return m_form; }
    QCoro::Task<bool> uploadLicenseInfo();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    MallLicenseForm m_form;
};
