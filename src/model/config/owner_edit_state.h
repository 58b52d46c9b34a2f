#pragma once
// The staff record editor's working state: what the page shows and edits, the load that
// resolves the record's scopes, blocks and modules, and the save with its questions (asked
// through DialogHooks). An id that the loaded lists do not know is kept and sent again, and a
// save is refused while a list failed to load, so a save never widens an operator's scope.
#include "entity/base/attr_package_entity.h"
#include "entity/base/customer_side_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"
#include "model/config/owner_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// One chosen entry of a scope; `resolved` false: an id no loaded list knows (shown as its id).
struct ScopeEntry {
    qint64 id = 0;
    QString name;
    bool resolved = true;
};

enum class OwnerScope { Attr, SplLabel, TpLabel, Whse, Shop };

struct OwnerRight {
    const char *key;
    const char *label;
    const char *description;
};

// Where the editor's lists come from; each gives none when its load failed.
struct OwnerEditSources {
    std::function<QCoro::Task<std::optional<QList<ShopListData>>>()> shops;
    std::function<QCoro::Task<std::optional<QList<AttrPackageData>>>()> attrs;
    std::function<QCoro::Task<std::optional<QList<LabelGroupData>>>()> labels;
    // Used only when the session holds no block list.
    std::function<QCoro::Task<std::optional<QList<BlockData>>>()> blocks;
    // Every page of shops, "base/attr/package", the label groups and the block list.
    static OwnerEditSources defaults();
};

class OwnerEditState {
public:
    static constexpr int rightCount = 12;
    // The rights in the order the rights panel shows them.
    static const std::array<OwnerRight, rightCount> &rightTable();
    // 101, 102, 105, 104, 103 with their titles.
    static QList<BlockData> defaultBlocks();

    explicit OwnerEditState(std::optional<OwnerData> record = std::nullopt);

    const std::optional<OwnerData> &record() const { return m_record; }
    bool isNew() const { return !m_record || !m_record->id; }
    // The firm's own built-in account: login and admin cannot change.
    bool isSys() const { return m_record && m_record->sys.value_or(false); }

    // Loads the lists and fills the state from the record.
    QCoro::Task<void> load(OwnerEditSources sources = OwnerEditSources::defaults());
    bool loaded() const { return m_loaded; }
    // The names of the lists whose load failed; a save is refused while any did.
    QStringList failedSources() const { return m_failed; }

    QString name;
    QString tel;
    QString code;
    bool login() const { return m_login; }
    bool admin() const { return m_admin; }
    void setLogin(bool on);
    void setAdmin(bool on);
    std::array<bool, rightCount> rights;

    QList<ShopListData> shops;
    int shopIndex = 0;
    // The shop the member's bills belong to: the one at shopIndex, else the record's own.
    std::optional<qint64> shopId() const;
    QString shopName() const;

    const QList<ModuleData> &modules() const { return m_modules; }
    void applyModules(QList<ModuleData> chosen);
    const QList<BlockData> &blocks() const { return m_blocks; }
    const QList<BlockData> &allBlocks() const { return m_allBlocks; }
    void applyBlocks(QList<BlockData> chosen);

    const QList<ScopeEntry> &scope(OwnerScope kind) const;
    // What the scope's sheet offers.
    QList<ScopeEntry> scopeSource(OwnerScope kind) const;
    // A sheet closed with a list: the whole source list is stored as empty (all); ids the
    // sheet could not offer stay.
    void applyScope(OwnerScope kind, QList<ScopeEntry> chosen);

    // The fields of the save as they stand (rights: right or admin).
    OwnerSaveInfo saveInfo() const;
    // The save with its checks and questions; true when the service accepted it.
    QCoro::Task<bool> save();

private:
    ScreenWork m_work; // ends with the state: no load or save continues into it
    QList<ScopeEntry> &scopeRef(OwnerScope kind);
    static QList<ScopeEntry> resolve(const std::optional<QString> &ids, const QList<ScopeEntry> &source);

    std::optional<OwnerData> m_record;
    bool m_login = false;
    bool m_admin = false;
    bool m_loaded = false;
    QStringList m_failed;
    QList<ModuleData> m_modules;
    QList<qint64> m_unresolvedModules;
    QList<BlockData> m_blocks;
    QList<qint64> m_unresolvedBlocks;
    QList<BlockData> m_allBlocks;
    QList<ScopeEntry> m_allAttrs;
    QList<ScopeEntry> m_allLabels;
    std::array<QList<ScopeEntry>, 5> m_scopes;
};

// A row of the desktop staff grid: a member who may not sign in shows no right as granted,
// and "type" tells a salesman from an operator.
Json ownerGridRow(const OwnerData &record);
