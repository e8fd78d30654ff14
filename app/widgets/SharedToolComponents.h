#pragma once

#include "design/VazeGlassCard.h"
#include "localization/VazeLanguage.h"
#include "studio/ToolCatalog.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <string_view>
#include <utility>

class GlassTextEditor;
class GlassTextViewer;

namespace VevoZov {
class VazeButton;
class VazeSymbolLabel;
class VazeVersionBadge;
} // namespace VevoZov

// Whether the pointer is over the view that owns it; set from that view's enter and leave events.
class ToolHoverState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isHovered READ isHovered WRITE setIsHovered NOTIFY isHoveredChanged)

public:
    // Follows the owner's enter and leave events and lives as long as the owner.
    explicit ToolHoverState(QWidget* owner);

    bool isHovered() const { return isHovered_; }
    void setIsHovered(bool hovered);

Q_SIGNALS:
    void isHoveredChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isHovered_ = false;
};

// The application's accent colour: the deep-amber palette's accent (#FFA95C).
const QColor& vedeRirurAccent();

// A text of the tool catalogue (UTF-8) as a QString.
QString catalogText(std::string_view text);
// The tool's title and subtitle in the language.
QString toolTitle(VedeRirurCore::ToolIdentifier tool, VevoZov::VazeLanguage language);
QString toolSubtitle(VedeRirurCore::ToolIdentifier tool, VevoZov::VazeLanguage language);

// A text property of a caller, read and written through its getter and setter and observed through its
// change signal.
struct GlassTextBinding {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
    // Calls slot on each change notification, for as long as receiver lives.
    std::function<void(QObject* receiver, std::function<void()> slot)> observe;

    template <typename Owner, typename Value, typename Signal>
    static GlassTextBinding of(Owner* owner, const Value& (Owner::*getter)() const,
                               void (Owner::*setter)(const Value&), Signal changed) {
        return {[owner, getter] { return (owner->*getter)(); },
                [owner, setter](const QString& text) { (owner->*setter)(text); },
                [owner, changed](QObject* receiver, std::function<void()> slot) {
                    QObject::connect(owner, changed, receiver, std::move(slot));
                }};
    }
};

// A plain-text label in the font and colour, with an object name.
QLabel* makeGlassLabel(const QString& text, const QFont& font, const QColor& color, const QString& objectName,
                       QWidget* parent = nullptr);

// The caption of a panel: its title in capitals by the rules of its language, 11.5 px semibold,
// textSecondary. The tool views hand their captions the studio's language at each refresh.
class GlassCaption : public QLabel {
    Q_OBJECT

public:
    explicit GlassCaption(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    void setLanguage(VevoZov::VazeLanguage language);

private:
    QString title_;
    VevoZov::VazeLanguage language_;
};

GlassCaption* makeGlassCaption(const QString& title, QWidget* parent = nullptr);
// Hands every caption in the widget's tree the language.
void applyCaptionLanguage(QWidget* root, VevoZov::VazeLanguage language);

// The thin glass scroll bars of the code areas and lists, as a style sheet to append to the widget's own.
QString glassScrollBarStyleSheet();

// The black well behind code and values: continuous corners, black at an opacity, borderSubtle edge.
class GlassWell : public QWidget {
    Q_OBJECT

public:
    GlassWell(qreal cornerRadius, qreal blackOpacity, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal cornerRadius_;
    qreal blackOpacity_;
};

// A titled glass card around an editable monospaced text area bound two ways to the caller's text.
class GlassCodeEditor : public VevoZov::VazeGlassCard {
    Q_OBJECT

public:
    GlassCodeEditor(const QString& title, GlassTextBinding text, qreal minHeight = 140,
                    const std::function<QWidget*()>& trailingActions = {}, QWidget* parent = nullptr);

    GlassTextEditor* editor() const { return editor_; }
    // Relabels the caption in place (shown upper-cased).
    void setTitle(const QString& title);
    // The extra controls of the caption row, or null.
    QWidget* trailingActions() const { return trailing_; }

private:
    void writeBack();

    GlassTextBinding binding_;
    QLabel* caption_ = nullptr;
    GlassTextEditor* editor_;
    QWidget* trailing_ = nullptr;
    // The text last exchanged with the binding, in either direction.
    QString lastText_;
};

// A titled glass card around a read-only, selectable monospaced text with an optional copy button. The
// text shows in a GlassTextViewer, which lays out only the rows in view; a big text's rows are indexed
// over several event-loop turns, so the window keeps answering.
class GlassCodeOutput : public VevoZov::VazeGlassCard {
    Q_OBJECT

public:
    GlassCodeOutput(const QString& title, const QString& content, qreal minHeight = 140,
                    std::function<void()> onCopy = {}, const QString& copyLabel = QStringLiteral("Copy"),
                    QWidget* parent = nullptr);
    ~GlassCodeOutput() override;

    QString content() const { return content_; }
    // Shows a new text (shared, not copied); indexing still running for the previous one stops. A text
    // about as long as the one shown keeps the scroll position.
    void setContent(const QString& content);
    void setTitle(const QString& title);
    void setCopyLabel(const QString& label);
    // Wraps long lines at the panel's width instead of scrolling sideways (for prose and encoded blobs).
    void setWrapsAtWidth(bool wraps);
    // Whether part of the content is still waiting to be shown.
    bool isFeeding() const;

    GlassTextViewer* view() const { return view_; }
    // The copy button, or null without a copy closure.
    VevoZov::VazeButton* copyButton() const { return copyButton_; }

Q_SIGNALS:
    // The whole content is shown.
    void contentShown();

private:
    QString content_;
    QLabel* caption_ = nullptr;
    GlassTextViewer* view_;
    VevoZov::VazeButton* copyButton_ = nullptr;
};

// A one-line label that elides its text in the middle at its current width, looking only at a bounded
// head and tail of the text.
class GlassElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit GlassElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString fullText() const { return fullText_; }
    void setFullText(const QString& text);
    // Shows the whole text, wrapped (at any character when a word is too long), instead of eliding it.
    void setWrapsWhole(bool wraps);
    bool wrapsWhole() const { return wraps_; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // The text elided in the middle to fit width, measuring at most a bounded head and tail.
    static QString elideMiddle(const QString& text, const QFontMetrics& metrics, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reElide();

    QString fullText_;
    bool wraps_ = false;
};

// Label, value elided in the middle, copy button; the closure holds the whole value.
class GlassCopyRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int labelWidth = 116;

    GlassCopyRow(const QString& label, const QString& value, std::function<void()> onCopy,
                 QWidget* parent = nullptr);

    // Relabels the row in place (elided at the label's width).
    void setLabel(const QString& label);
    QLabel* labelView() const { return label_; }
    GlassElidedLabel* valueView() const { return value_; }
    VevoZov::VazeButton* copyButton() const { return copyButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    GlassElidedLabel* value_;
    VevoZov::VazeButton* copyButton_;
};

// A capsule with a caption and a tinted figure.
class StatPill : public QWidget {
    Q_OBJECT

public:
    StatPill(const QString& label, const QString& value, const QColor& tint, QWidget* parent = nullptr);

    void setValue(const QString& value);
    // Relabels the caption, and recolours the figure, in place.
    void setLabel(const QString& label);
    void setTint(const QColor& tint);
    QLabel* labelView() const { return label_; }
    QLabel* valueView() const { return value_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    QLabel* value_;
};

// A capsule with a success or failure symbol and a text, all in the success or danger colour.
class StatusBadgePill : public QWidget {
    Q_OBJECT

public:
    StatusBadgePill(const QString& text, bool isSuccess, QWidget* parent = nullptr);

    bool isSuccess() const { return isSuccess_; }
    void setStatus(const QString& text, bool isSuccess);
    // The colour of symbol, text, fill and border.
    QColor statusColor() const;
    VevoZov::VazeSymbolLabel* symbolView() const { return symbol_; }
    QLabel* textView() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyStatus();

    bool isSuccess_;
    VevoZov::VazeSymbolLabel* symbol_;
    QLabel* text_;
};

// A segmented picker: mutually exclusive segments (glass buttons, the selected one active) in one glass
// capsule. activated() reports the user's clicks only; setCurrentIndex() does not emit it.
class GlassSegmentedPicker : public QWidget {
    Q_OBJECT

public:
    explicit GlassSegmentedPicker(const QStringList& labels, QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    // -1 selects no segment.
    void setCurrentIndex(int index);
    // Relabels the segments in place; the count stays.
    void setLabels(const QStringList& labels);
    VevoZov::VazeButton* segment(int index) const { return segments_.at(index); }
    int count() const { return static_cast<int>(segments_.size()); }

Q_SIGNALS:
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<VevoZov::VazeButton*> segments_;
    int current_ = -1;
};

// A checkbox-style toggle: a small glass box (accent fill and a check mark while on) before its label.
class GlassCheckBox : public QAbstractButton {
    Q_OBJECT

public:
    GlassCheckBox(const QString& text, const QFont& font, const QColor& textColor, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor textColor_;
};

// The running version as a badge without the build; the version is read again at each refresh.
class VedeRirurVersionPill : public QWidget {
    Q_OBJECT

public:
    explicit VedeRirurVersionPill(QWidget* parent = nullptr);
    // Reads the version from bundleInfo instead of the main bundle.
    VedeRirurVersionPill(std::function<QVariantMap()> bundleInfo, QWidget* parent = nullptr);

    void refresh();
    VevoZov::VazeVersionBadge* badge() const { return badge_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QVariantMap()> bundleInfo_;
    VevoZov::VazeVersionBadge* badge_;
};

// What the workspace header reads and changes: the studio's language and favourites, and the notification
// that either changed.
struct ToolHeaderModel {
    std::function<VevoZov::VazeLanguage()> language;
    std::function<bool(VedeRirurCore::ToolIdentifier)> isFavorite;
    std::function<void(VedeRirurCore::ToolIdentifier)> toggleFavorite;
    std::function<void(QObject* receiver, std::function<void()> slot)> observe;
};

// The head of a tool workspace: icon tile, title and subtitle, and the pin-to-favourites star.
class ToolWorkspaceHeader : public QWidget {
    Q_OBJECT

public:
    ToolWorkspaceHeader(VedeRirurCore::ToolIdentifier tool, ToolHeaderModel model, QWidget* parent = nullptr);

    VedeRirurCore::ToolIdentifier tool() const { return tool_; }
    // Shows another tool in place: symbol, texts and pin state.
    void setTool(VedeRirurCore::ToolIdentifier tool);
    // Reads language and favourite state again.
    void refresh();

private:
    VedeRirurCore::ToolIdentifier tool_;
    ToolHeaderModel model_;
    VevoZov::VazeSymbolLabel* symbol_;
    QLabel* title_;
    QLabel* subtitle_;
    VevoZov::VazeButton* pin_;
};
