#pragma once
// The model list on screen: the main dialog's combo box behind the core's
// ModelList interface. QComboBox does not sort by itself the way the list
// must (without regard to case, a new item after its equals), so items are
// inserted at their place here. The box is narrow, so every name is also
// its item's tooltip (and the chosen one the box's), and the open list is
// made wide enough for the longest name.

#include "model/ModelList.h"

class QComboBox;

namespace kestrune::app {

class ComboModelList final : public ModelList {
public:
    // Binds the wrapper to its combo box; until then the list is empty.
    void attach(QComboBox* combo);
    QComboBox* combo() const { return m_combo; }

    void addItem(const QString& text) override;
    void selectPosition(int position) override;
    std::optional<QString> selectedText() const override;
    int count() const override;
    QStringList items() const override;
    bool removeItem(const QString& text) override;

private:
    void widenPopupFor(const QString& text);

    QComboBox* m_combo = nullptr;
    int m_popupWidth = 0;
};

} // namespace kestrune::app
