#pragma once
// The list of the colour or size groups of one SKU type (2 colours, 1 sizes): add, edit,
// delete, and the renaming of the type from its title.
#include "entity/base/sku_group_entity.h"
#include "forms/base/base_list_form.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>
#include <memory>
#include <optional>

class QHBoxLayout;

class SkuListForm : public BaseListForm {
    Q_OBJECT
public:
    explicit SkuListForm(qint64 typeId, QWidget *parent = nullptr);
    ~SkuListForm() override;

    qint64 typeId() const { return m_typeId; }
    const QString &typeName() const { return m_typeName; }
    // The titles the export and print buttons use now.
    QString exportTitle() const;
    QString printTitle() const;

    QCoro::Task<void> addGroup();
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;
    QCoro::Task<void> renameType();

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page, int pageSize);
    void buildTools();
    std::optional<SkuGroupData> groupOfRow(const LatticeRowPtr &row) const;

    qint64 m_typeId;
    QString m_typeName;
    QHBoxLayout *m_tools = nullptr;
    QWidget *m_toolRow = nullptr;
    LoadedRecords<SkuGroupData> m_groups; // by group id
};
