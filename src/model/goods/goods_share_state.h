#pragma once
// What the goods share page works on: the goods rows with their share prices under a chosen
// level, the tips, the two codes (the web shop's QR code and the mini-program code), the scene
// id under which every save and share goes out, and the save and share steps. The page only
// draws it and captures the poster.
#include "entity/base/goods_list_price_entity.h"
#include "entity/base/price_level_entity.h"
#include "util/screen_work.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct GoodsShareParams {
    QList<qint64> goodsIds;
    std::optional<qint64> sceneId;      // a saved share reopened from the history
    std::optional<QString> codeImageKey; // its mini-program code image
    std::optional<QString> tips;
};

class GoodsShareState : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kPosterRows = 20;
    static constexpr int kQrSize = 300;
    enum class ShareKind { image, webMall, miniProg };

    explicit GoodsShareState(GoodsShareParams params, QObject *parent = nullptr);

    // Seams: the scene id picked by the client, and the object key of a code image.
    std::function<qint64()> randomScene;
    std::function<QString()> newCodeImageKey;

    // ---- opening ----
    QCoro::Task<void> loadData();
    QCoro::Task<void> loadGoodsSharePrice(std::optional<qint64> levelId = std::nullopt);
    QCoro::Task<void> buildQrCode();
    void buildWebMallCode();
    QCoro::Task<void> buildACode();
    QCoro::Task<void> chooseLevel(qsizetype index);

    // ---- saving and sharing ----
    Json buildGoodsList() const;
    QCoro::Task<bool> saveSharePrice();
    // Scene check and save before a share; false (after telling the user) when it cannot go on.
    QCoro::Task<bool> prepareShare();
    QCoro::Task<void> shareWebMall();
    QCoro::Task<void> shareImage(std::function<QCoro::Task<QByteArray>()> capture);
    QCoro::Task<void> shareMiniProgram();

    // ---- builders ----
    QString webMallLink() const;
    QString webMallTitle() const;
    QString miniProgramPath() const;
    QString miniProgramTitle() const;
    // The first row's photo that is not empty; none when no row has one.
    std::optional<QString> sharePhoto() const;
    QList<GoodsListPriceData> posterRows() const { return rows.mid(0, kPosterRows); }

    // ---- row edits ----
    void moveToTop(qsizetype index);
    void moveToEnd(qsizetype index);
    // False when it is the last row (kept).
    bool removeRow(qsizetype index);
    void setRowPrice(qsizetype index, double price);
    // One share price per entry of the row's "price_list", in order.
    void setSpecPrices(qsizetype index, const QList<double> &prices);

    // ---- state ----
    QList<qint64> goodsIdList;
    QList<PriceLevelData> levelList;
    qsizetype levelIndex = 0;
    QString tipsText;
    bool shareToInter = true;
    bool shareToWechat = false;
    std::optional<qint64> sceneId;
    std::optional<QString> codeImageKey;
    std::optional<qint64> pendingCodeId;
    std::optional<QByteArray> codeBytes;
    QImage webMallCode;
    QImage logo;
    QList<GoodsListPriceData> rows;
    // The level the rows were loaded for; the menu's level differs only while its load runs.
    qsizetype rowsLevelIndex = 0;
    bool openedFromHistory() const { return m_fromHistory; }
    std::optional<PriceLevelData> currentLevel() const;
    std::optional<PriceLevelData> rowsLevel() const;
    // A price load is on its way: saves and shares wait for its rows.
    bool levelLoading() const { return m_priceLoading; }

Q_SIGNALS:
    void changed();

private:
    ScreenWork m_work;
    bool m_priceLoading = false;
    bool m_fromHistory = false;
    bool m_openedWithCode = false;
};
