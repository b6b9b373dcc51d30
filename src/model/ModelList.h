#pragma once
// The list of model names the user chooses from: sorted without regard to
// case, at most one item selected; an item goes only when its model is
// removed or renamed. On screen it is the
// main dialog's combo box; SortedModelList is the same without a display.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kestrune {

class ModelList {
public:
    virtual ~ModelList() = default;
    // Adds an item at its sorted place.
    virtual void addItem(const QString& text) = 0;
    // Selects the item at a position of the sorted order (no-op when out of range).
    virtual void selectPosition(int position) = 0;
    // The selected item's text, or nullopt when nothing is selected.
    virtual std::optional<QString> selectedText() const = 0;
    virtual int count() const = 0;
    virtual QStringList items() const = 0;
    // Removes the first item with exactly this text; when it was the
    // selected one, nothing is selected afterwards. False when there is none.
    virtual bool removeItem(const QString& text) = 0;
};

// Where an item goes in a list sorted without regard to case: after every
// item that sorts before it or equal to it. itemAt(i) gives item i of count;
// a binary search, so filling a long list stays quick.
int sortedInsertPosition(int count, const std::function<QString(int)>& itemAt, const QString& text);

class SortedModelList final : public ModelList {
public:
    void addItem(const QString& text) override;
    void selectPosition(int position) override;
    std::optional<QString> selectedText() const override;
    int count() const override { return static_cast<int>(m_items.size() + m_unsorted.size()); }
    QStringList items() const override;
    bool removeItem(const QString& text) override;

    // Selects the first item with exactly this text; false when there is none.
    bool selectText(const QString& text);

private:
    // Items added while nothing is selected (a whole load) wait here and are
    // merged in one sort when the list is next looked at, so filling a list
    // of n names costs n log n rather than n inserts into the middle.
    void settle() const;

    mutable QStringList m_items;
    mutable QStringList m_unsorted;
    int m_selected = -1;
};

} // namespace kestrune
