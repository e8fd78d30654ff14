#pragma once

#include "studio/ToolCatalog.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class SidebarToolRow;
class ToolsStudioViewModel;

namespace VevoZov {
class VazeGlassCheckBox;
class VazeSymbolLabel;
} // namespace VevoZov

// The studio's left column, 240 pixels wide: the tool search, the list (the pinned tools while the search
// is empty, then one section per group that the search keeps) and the launch-at-login footer. Every value
// lives in the view model. Each (section, tool) row is built once; search, favourites, selection and
// language only show, hide, reorder and relabel them, so nothing is rebuilt while the user types.
class StudioSidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 240;

    explicit StudioSidebar(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return searchField_; }
    QAbstractButton* clearButton() const { return clearButton_; }
    QScrollArea* list() const { return list_; }
    VevoZov::VazeGlassCheckBox* launchAtLoginBox() const { return launchAtLogin_; }
    QLabel* shortcutHint() const { return shortcutHint_; }
    QWidget* pinnedSection() const { return sections_.front().widget; }
    QWidget* groupSection(VedeRirurCore::ToolGroup group) const;
    // The row of a tool in the pinned section, or in its group's section.
    SidebarToolRow* pinnedRow(VedeRirurCore::ToolIdentifier tool) const;
    SidebarToolRow* groupRow(VedeRirurCore::ToolIdentifier tool) const;
    // The tool's row the list shows: in near's section where it is pinned and near is, else in its group's;
    // null while the search hides it.
    SidebarToolRow* shownRow(VedeRirurCore::ToolIdentifier tool, const SidebarToolRow* near) const;
    // Every row built, pinned ones first.
    std::vector<SidebarToolRow*> rows() const;
    // What the list shows, top to bottom: the header of each visible section, then its visible rows'
    // titles, each indented by two spaces.
    QStringList visibleListing() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Section {
        QWidget* widget = nullptr;
        QVBoxLayout* layout = nullptr;
        VevoZov::VazeSymbolLabel* icon = nullptr;
        QLabel* title = nullptr;
        // Nothing for the pinned section.
        std::optional<VedeRirurCore::ToolGroup> group;
        // Indexed by tool; null where the section has no row for it.
        std::array<SidebarToolRow*, VedeRirurCore::allToolIdentifiers.size()> rows{};
    };

    QWidget* buildSearchField();
    QWidget* buildFooter();
    Section buildSection(std::optional<VedeRirurCore::ToolGroup> group,
                         const std::vector<VedeRirurCore::ToolIdentifier>& tools, QWidget* parent);

    void applySearch();
    void applyPinned();
    void applySelection();
    void applyLanguage();
    void syncLaunchAtLogin();
    QString text(const char* en, const char* tr) const;

    ToolsStudioViewModel& viewModel_;
    QColor accent_;
    QLineEdit* searchField_ = nullptr;
    QAbstractButton* clearButton_ = nullptr;
    QScrollArea* list_ = nullptr;
    VevoZov::VazeGlassCheckBox* launchAtLogin_ = nullptr;
    QLabel* shortcutHint_ = nullptr;
    // The pinned section, then one per group in group order.
    std::vector<Section> sections_;
    // The favourites as last laid out in the pinned section.
    std::vector<VedeRirurCore::ToolIdentifier> pinnedOrder_;
};
