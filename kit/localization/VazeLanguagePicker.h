#pragma once

#include "localization/VazeLanguage.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;

namespace VevoZov {

class VazeGlassMenuList;

namespace VazeLanguagePickerDetail {
class State;
class Menu;
} // namespace VazeLanguagePickerDetail

// A language value the control reads once at creation and writes on every choice.
struct VazeLanguageBinding {
    std::function<VazeLanguage()> get;
    std::function<void(VazeLanguage)> set;
};

using VazeLanguageSelect = std::function<void(VazeLanguage)>;

// The compact capsule of a window header: the "globe" symbol and the language's badge ("DE", "PT-PT",
// "ZH-TW"), opening a menu of "System Language (…)" and the 37 languages. A choice is stored through
// VazeLanguage (following the system, or the explicit language) and then reported to onSelect. The
// control's texts are resolved in its `language`, which the owner updates; the check mark follows the
// stored preference, re-read each time the control is shown.
class VazeLanguageMenuButton : public QAbstractButton {
    Q_OBJECT

public:
    VazeLanguageMenuButton(VazeLanguage language, VazeLanguageSelect onSelect, QWidget* parent = nullptr);
    explicit VazeLanguageMenuButton(const VazeLanguageBinding& selection, QWidget* parent = nullptr);
    ~VazeLanguageMenuButton() override;

    VazeLanguage language() const { return language_; }
    void setLanguage(VazeLanguage language);
    bool isFollowingSystem() const;
    // The menu's entries, built when first opened (objectName "languageMenu"); they are shown in menuList
    // (objectName "languageList").
    QMenu* menu() const;
    VazeGlassMenuList* menuList() const;
    // Opens the menu below the capsule (above where there is more room) without blocking.
    void showMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();

    VazeLanguage language_;
    VazeLanguageSelect onSelect_;
    VazeLanguagePickerDetail::State* uiState_;
    VazeLanguagePickerDetail::Menu* menu_;
};

// The picker of a settings form: an optional title, then a glass field showing the chosen entry that opens
// the same menu. Without a title shown it has no label and stays between 190 and 260 pixels wide.
class VazeLanguagePicker : public QWidget {
    Q_OBJECT

public:
    // With no title, "Language" in the control's language.
    VazeLanguagePicker(const std::optional<QString>& title, VazeLanguage language, bool showTitle,
                       VazeLanguageSelect onSelect, QWidget* parent = nullptr);
    VazeLanguagePicker(const std::optional<QString>& title, const VazeLanguageBinding& selection,
                       bool showTitle, QWidget* parent = nullptr);
    ~VazeLanguagePicker() override;

    VazeLanguage language() const { return language_; }
    void setLanguage(VazeLanguage language);
    QString title() const { return title_; }
    bool showsTitle() const { return showTitle_; }
    // `system` while following the system, else the control's language.
    VazeLanguageSelection selection() const;
    // Writing the selection runs the same choice as the menu.
    void setSelection(const VazeLanguageSelection& selection);
    bool isFollowingSystem() const;
    QMenu* menu() const;
    VazeGlassMenuList* menuList() const;
    void showMenu();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    QString title_;
    VazeLanguage language_;
    bool showTitle_;
    VazeLanguageSelect onSelect_;
    VazeLanguagePickerDetail::State* uiState_;
    VazeLanguagePickerDetail::Menu* menu_;
    QLabel* titleLabel_;
    QAbstractButton* field_;
};

} // namespace VevoZov
