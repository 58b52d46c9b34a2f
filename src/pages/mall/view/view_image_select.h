#pragma once
// The pictures of a button or carousel element, each with its link target (a goods class, a
// system class, a goods attribute, a coupon — not supported — or one goods), and a tile that
// adds a picture. Edits the editor's list in place.
#include "entity/mall/mall_selection_entity.h"
#include "util/img_data.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace CategoryType {
// The link kinds by position, translated.
QStringList names();
inline constexpr int kCoupon = 3;
inline constexpr int kGoods = 4;
} // namespace CategoryType

class ViewImageSelect : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(const ImgData &)>;
    ViewImageSelect(QList<ImgData> *images, Callback onRemoved, Callback onAdded, QWidget *parent = nullptr);
    // The picture list of an element editor: the key of a removed stored picture goes on
    // `deleteList`, and every change calls `redraw` while `context` lives.
    static ViewImageSelect *tracking(QList<ImgData> *images, QStringList *deleteList, QObject *context,
                                     std::function<void()> redraw);

    // Starts the choice of the target of the row's picture by its link kind.
    QCoro::Task<void> chooseTarget(int row);
    // Sets the row's link kind (the target stays until a new one is chosen).
    void setKind(int row, int kind);
    // The goods chosen last, offered to every row.
    const std::optional<Json> &lastGoods() const { return m_lastGoods; }
    // Removes the row's picture after it was emptied by its tile.
    void removeRow(int row);
    // Adds the picture of the add tile.
    void addPicture(const ImgData &picture);

    void rebuild();

    // A row of the goods chooser: code, name and barcode, each occurrence of the search text
    // between "┋" marks.
    static QString goodsRowText(const Json &goods, const QString &search);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> chooseGoods(int row);
    QList<ImgData> *m_images;
    Callback m_onRemoved;
    Callback m_onAdded;
    std::optional<Json> m_lastGoods;
    QList<Json> m_lastGoodsList;
    ImgData m_newPicture;
    QWidget *m_body = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
