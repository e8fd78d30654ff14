/*
 * Builds the two language controls: a compact capsule button showing the short code, and a titled
 * field showing the chosen entry's name. Both open the same kind of Menu and share its choosing
 * paths. A choice either follows the system or sets one language explicitly. The choice then
 * reaches the owner through a VazeLanguageSelect callback. State records whether the stored
 * preference follows the system and rereads it each time a control is shown. Binding constructors
 * turn a getter and setter pair into that callback.
 */
#include "localization/VazeLanguagePicker.h"

#include "design/VazeColors.h"
#include "design/VazeElidingLabel.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassMenu.h"
#include "design/VazeGlassMenuList.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbols.h"
#include "localization/VazeLocalizationStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace VevoZov {

namespace VazeLanguagePickerDetail {

// Whether the stored preference follows the system; assigned only on a real change, so that observers
// hear of changes alone.
class State : public QObject {
    Q_OBJECT

public:
    // Starts from the stored preference at construction.
    explicit State(QObject* parent) : QObject(parent), following_(VazeLanguage::isFollowingSystem()) {}

    bool isFollowingSystem() const { return following_; }
    void setFollowingSystem(bool following) {
        if (following_ == following)
            return;
        following_ = following;
        emit followingSystemChanged(following);
    }
    // Rereads the stored preference. Shown controls call this so that a change made elsewhere
    // while they were hidden reaches them.
    void syncFromDefaults() { setFollowingSystem(VazeLanguage::isFollowingSystem()); }

signals:
    void followingSystemChanged(bool following);

private:
    bool following_;
};

namespace {

QString languageText(VazeLanguage language) {
    return vazeText(QStringLiteral("Language"), QStringLiteral("Dil"), std::nullopt, language);
}

// "System Language (Deutsch)": the system's language computed afresh, named natively.
QString systemEntryText(VazeLanguage language) {
    // The system language is resolved on every call, so each refresh names it as it is now.
    return vazeText(QStringLiteral("System Language"), QStringLiteral("Sistem Dili"), std::nullopt,
                    language) +
           QStringLiteral(" (") + VazeLanguage::systemResolved().nativeName() + QLatin1Char(')');
}

// The two ways a choice is made, the same in both controls.
void chooseFollowSystem(State* state, const VazeLanguageSelect& onSelect) {
    // The state turns to following before the callback runs, so followingSystemChanged observers
    // and the callback both see it.
    state->setFollowingSystem(true);
    // The owner's callback may call setCurrent with the resolved language; applyFollowSystem keeps
    // "system" stored meanwhile.
    VazeLanguage::applyFollowSystem([&onSelect] {
        const VazeLanguage resolved = VazeLanguage::systemResolved();
        if (onSelect)
            onSelect(resolved);
    });
}

void chooseExplicit(VazeLanguage language, State* state, const VazeLanguageSelect& onSelect) {
    // The stored language changes before the state leaves following and before the callback runs.
    VazeLanguage::setCurrent(language);
    state->setFollowingSystem(false);
    if (onSelect)
        onSelect(language);
}

} // namespace

// The menu both controls open: the system entry, a divider, then the languages in sorted order. Its
// actions are made once; texts and check marks are refreshed before each opening. The 38 entries are shown
// as a scrolling glass list, which keeps within the owner's window wherever it stands.
class Menu : public QObject {
    Q_OBJECT

public:
    // onSelect is a getter rather than a copy. The binding constructors assign the owner's
    // callback after Menu is built, and a triggered action reads it at that moment.
    Menu(QWidget* owner, State* state, std::function<VazeLanguage()> language,
         std::function<const VazeLanguageSelect&()> onSelect)
        : QObject(owner), owner_(owner), state_(state), language_(std::move(language)),
          onSelect_(std::move(onSelect)) {}

    QMenu* menu() const { return menu_; }
    VazeGlassMenuList* list() const { return list_; }

    // Built on the first opening; menu() and list() return null until then.
    QMenu* ensureMenu() {
        if (menu_)
            return menu_;
        menu_ = new VazeGlassMenu(owner_);
        menu_->setObjectName(QStringLiteral("languageMenu"));
        list_ = new VazeGlassMenuList(menu_, owner_);
        list_->setObjectName(QStringLiteral("languageList"));
        systemAction_ = menu_->addAction(QString());
        systemAction_->setObjectName(QStringLiteral("systemLanguage"));
        systemAction_->setCheckable(true);
        // The lambdas are connected with this as context, so they are disconnected when the Menu
        // is destroyed.
        connect(systemAction_, &QAction::triggered, this,
                [this] { chooseFollowSystem(state_, onSelect_()); });
        menu_->addSeparator();
        for (const VazeLanguage language : VazeLanguage::sortedCases()) {
            QAction* action = menu_->addAction(language.displayName());
            action->setObjectName(QStringLiteral("language-") + language.rawValue());
            action->setCheckable(true);
            connect(action, &QAction::triggered, this,
                    [this, language] { chooseExplicit(language, state_, onSelect_()); });
            languageActions_.emplace_back(language, action);
        }
        refresh();
        return menu_;
    }

    void refresh() {
        if (!menu_)
            return;
        const VazeLanguage current = language_();
        const bool following = state_->isFollowingSystem();
        // The direction is copied on each refresh, so the menu follows the owner's current
        // direction.
        menu_->setLayoutDirection(owner_->layoutDirection());
        systemAction_->setText(systemEntryText(current));
        systemAction_->setChecked(following);
        // At most one entry is checked: the system entry while following, otherwise the language
        // equal to the current one. If the current language is not listed, no entry is checked.
        for (const auto& [language, action] : languageActions_)
            action->setChecked(!following && language == current);
    }

    void popup(const QWidget* anchor) {
        ensureMenu();
        refresh();
        // The list gets the checked action, or null when nothing is checked.
        list_->popup(anchor, checkedAction());
    }

    QAction* checkedAction() const {
        // systemAction_ is null until the menu is built, and then this returns null.
        if (systemAction_ && systemAction_->isChecked())
            return systemAction_;
        for (const auto& entry : languageActions_)
            if (entry.second->isChecked())
                return entry.second;
        return nullptr;
    }

private:
    QWidget* owner_;
    State* state_;
    std::function<VazeLanguage()> language_;
    std::function<const VazeLanguageSelect&()> onSelect_;
    QMenu* menu_ = nullptr;
    VazeGlassMenuList* list_ = nullptr;
    QAction* systemAction_ = nullptr;
    std::vector<std::pair<VazeLanguage, QAction*>> languageActions_;
};

} // namespace VazeLanguagePickerDetail

using VazeLanguagePickerDetail::languageText;
using VazeLanguagePickerDetail::Menu;
using VazeLanguagePickerDetail::State;

namespace {

constexpr qreal kCapsulePaddingX = 8;
constexpr qreal kCapsulePaddingY = 4;
constexpr qreal kCapsuleSpacing = 4;
constexpr qreal kCapsuleSymbol = 11;

constexpr qreal kFieldRadius = 8;
constexpr qreal kFieldPaddingX = 10;
constexpr qreal kFieldPaddingY = 5;
constexpr qreal kFieldChevronWidth = 8;
constexpr int kUntitledMinimumWidth = 190;
constexpr int kUntitledMaximumWidth = 260;

QFont badgeFont() {
    return VazeFonts::system(11, QFont::DemiBold);
}

// A binding's reads and writes as the control's language and callback.
VazeLanguageSelect bindingSelect(const VazeLanguageBinding& selection,
                                 const std::function<void(VazeLanguage)>& show) {
    // The binding's setter runs before the control updates, so the binding already holds the new
    // value. Without a setter, only the display changes.
    return [set = selection.set, show](VazeLanguage language) {
        if (set)
            set(language);
        show(language);
    };
}

VazeLanguage bindingValue(const VazeLanguageBinding& selection) {
    // Without a getter, the control starts from the global current language.
    return selection.get ? selection.get() : VazeLanguage::current();
}

// The picker's field: the chosen entry's text and an up-and-down chevron on glass.
class PickerField : public QAbstractButton {
public:
    explicit PickerField(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("languagePickerField"));
        setFont(VazeFonts::system(13));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFocusPolicy(Qt::TabFocus);
        VazeFocusRing::setShape(this, kFieldRadius);
    }

    QSize sizeHint() const override {
        const QFontMetricsF fm(font());
        // Width is the text plus three paddings (both sides and the gap before the chevron) plus
        // the chevron. A 100-wide text gives 100 + 30 + 8 = 138.
        return {static_cast<int>(
                    std::ceil(fm.horizontalAdvance(text()) + 3 * kFieldPaddingX + kFieldChevronWidth)),
                static_cast<int>(std::ceil(fm.height() + 2 * kFieldPaddingY))};
    }
    // A minimum width of 80 lets layouts squeeze the field; paintEvent then elides the text.
    QSize minimumSizeHint() const override { return {80, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (isDown())
            painter.setOpacity(0.78);
        const QRectF bounds(rect());
        VazeGlassPainter::paintShape(painter, bounds, kFieldRadius, VazeGlassTokens::surface2(),
                                     VazeGlassTokens::borderSubtle());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF content =
            bounds.adjusted(kFieldPaddingX, kFieldPaddingY, -kFieldPaddingX, -kFieldPaddingY);
        // The chevron sits on the trailing side: right when left to right, left when right to
        // left. The text rectangle gives up the chevron's width plus one padding on that side.
        const QRectF chevron(rtl ? content.left() : content.right() - kFieldChevronWidth, content.top(),
                             kFieldChevronWidth, content.height());
        const QRectF textRect = content.adjusted(rtl ? kFieldChevronWidth + kFieldPaddingX : 0, 0,
                                                 rtl ? 0 : -(kFieldChevronWidth + kFieldPaddingX), 0);
        const QFontMetricsF fm(font());
        painter.setFont(font());
        painter.setPen(VazeGlassTokens::textPrimary());
        // The painter takes the widget's direction, so AlignLeft is the leading edge.
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fm.elidedText(text(), Qt::ElideRight, textRect.width()));
        // Up and down chevrons: the platform's sign of a pop-up list.
        const QPointF c = chevron.center();
        const qreal half = kFieldChevronWidth / 2 - 0.5;
        QPainterPath path;
        // Two open V shapes of half-width half: the upper one peaks 5 above the centre, and the
        // lower one dips 5 below.
        path.moveTo(c.x() - half, c.y() - 1.5);
        path.lineTo(c.x(), c.y() - 5);
        path.lineTo(c.x() + half, c.y() - 1.5);
        path.moveTo(c.x() - half, c.y() + 1.5);
        path.lineTo(c.x(), c.y() + 5);
        path.lineTo(c.x() + half, c.y() + 1.5);
        painter.setPen(
            QPen(VazeGlassTokens::textSecondary(), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
};

} // namespace

// ---- VazeLanguageMenuButton ----

VazeLanguageMenuButton::VazeLanguageMenuButton(VazeLanguage language, VazeLanguageSelect onSelect,
                                               QWidget* parent)
    : QAbstractButton(parent), language_(language), onSelect_(std::move(onSelect)), uiState_(new State(this)),
      menu_(new Menu(
          this, uiState_, [this] { return language_; },
          [this]() -> const VazeLanguageSelect& { return onSelect_; })) {
    setObjectName(QStringLiteral("languageMenuButton"));
    setFont(badgeFont());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    VazeFocusRing::setShape(this, VazeGlassPainter::kCapsule);
    connect(this, &QAbstractButton::clicked, this, &VazeLanguageMenuButton::showMenu);
    // Sets the text before any size hint is asked for.
    retranslate();
}

VazeLanguageMenuButton::VazeLanguageMenuButton(const VazeLanguageBinding& selection, QWidget* parent)
    : VazeLanguageMenuButton(bindingValue(selection), {}, parent) {
    // Delegates with an empty callback and then installs one that writes the binding and updates
    // this button.
    onSelect_ = bindingSelect(selection, [this](VazeLanguage language) { setLanguage(language); });
}

VazeLanguageMenuButton::~VazeLanguageMenuButton() = default;

void VazeLanguageMenuButton::setLanguage(VazeLanguage language) {
    if (language_ == language)
        return;
    language_ = language;
    retranslate();
    // The check marks depend on language_, so the menu is refreshed along with the badge.
    menu_->refresh();
    updateGeometry();
    update();
}

bool VazeLanguageMenuButton::isFollowingSystem() const {
    return uiState_->isFollowingSystem();
}

QMenu* VazeLanguageMenuButton::menu() const {
    return menu_->menu();
}

VazeGlassMenuList* VazeLanguageMenuButton::menuList() const {
    return menu_->list();
}

void VazeLanguageMenuButton::showMenu() {
    menu_->popup(this);
}

void VazeLanguageMenuButton::retranslate() {
    setText(language_.shortCode());
    const QString help = languageText(language_);
    setToolTip(help);
    // The accessible name joins the translated "Language" with the short code.
    setAccessibleName(help + QLatin1Char(' ') + language_.shortCode());
}

QSize VazeLanguageMenuButton::sizeHint() const {
    const QFontMetricsF fm(font());
    const qreal content = std::max(kCapsuleSymbol, fm.height());
    // Width is globe, spacing, code text and both paddings. Height is the larger of the globe and
    // the font's line, plus padding.
    return {static_cast<int>(std::ceil(kCapsuleSymbol + kCapsuleSpacing + fm.horizontalAdvance(text()) +
                                       2 * kCapsulePaddingX)),
            static_cast<int>(std::ceil(content + 2 * kCapsulePaddingY))};
}

void VazeLanguageMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (isDown())
        painter.setOpacity(0.78);
    const QRectF bounds(rect());
    VazeGlassPainter::paintShape(painter, bounds, VazeGlassPainter::kCapsule, VazeGlassTokens::surface2(),
                                 VazeGlassTokens::borderSubtle());
    const QFontMetricsF fm(font());
    const qreal badgeWidth = fm.horizontalAdvance(text());
    const qreal total = kCapsuleSymbol + kCapsuleSpacing + badgeWidth;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Globe and code are centred as one group. Right to left puts the globe on the right and the
    // code on its left.
    const qreal start = bounds.center().x() - total / 2;
    const QRectF globe(rtl ? start + total - kCapsuleSymbol : start, bounds.center().y() - kCapsuleSymbol / 2,
                       kCapsuleSymbol, kCapsuleSymbol);
    const QRectF badge(rtl ? start : start + kCapsuleSymbol + kCapsuleSpacing, bounds.top(), badgeWidth + 1,
                       bounds.height());
    const QColor& ink = VazeGlassTokens::textPrimary();
    VazeSymbols::paint(painter, u"globe", globe, ink);
    painter.setPen(ink);
    painter.drawText(badge, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

void VazeLanguageMenuButton::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    uiState_->syncFromDefaults();
}

// ---- VazeLanguagePicker ----

VazeLanguagePicker::VazeLanguagePicker(const std::optional<QString>& title, VazeLanguage language,
                                       bool showTitle, VazeLanguageSelect onSelect, QWidget* parent)
    : QWidget(parent), title_(title.value_or(languageText(language))), language_(language),
      showTitle_(showTitle), onSelect_(std::move(onSelect)), uiState_(new State(this)),
      menu_(new Menu(
          this, uiState_, [this] { return language_; },
          [this]() -> const VazeLanguageSelect& { return onSelect_; })),
      titleLabel_(new VazeElidingLabel(this)), field_(new PickerField(this)) {
    setObjectName(QStringLiteral("languagePicker"));
    titleLabel_->setObjectName(QStringLiteral("languagePickerTitle"));
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setFont(VazeFonts::system(13));
    setTextColor(titleLabel_, VazeGlassTokens::textSecondary());
    titleLabel_->setText(title_);
    titleLabel_->setVisible(showTitle_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(titleLabel_);
    row->addWidget(field_, 1);
    // Without a title, the control's width is held between 190 and 260.
    if (!showTitle_) {
        setMinimumWidth(kUntitledMinimumWidth);
        setMaximumWidth(kUntitledMaximumWidth);
    }
    connect(field_, &QAbstractButton::clicked, this, &VazeLanguagePicker::showMenu);
    // The field follows every change of the following state.
    connect(uiState_, &State::followingSystemChanged, this, &VazeLanguagePicker::refresh);
    refresh();
}

VazeLanguagePicker::VazeLanguagePicker(const std::optional<QString>& title,
                                       const VazeLanguageBinding& selection, bool showTitle, QWidget* parent)
    : VazeLanguagePicker(title, bindingValue(selection), showTitle, {}, parent) {
    // As for the button: delegate with an empty callback, then write the binding and update this
    // picker.
    onSelect_ = bindingSelect(selection, [this](VazeLanguage language) { setLanguage(language); });
}

VazeLanguagePicker::~VazeLanguagePicker() = default;

void VazeLanguagePicker::setLanguage(VazeLanguage language) {
    if (language_ == language)
        return;
    language_ = language;
    refresh();
}

VazeLanguageSelection VazeLanguagePicker::selection() const {
    // While following, the selection reports the system, whatever language_ holds.
    return uiState_->isFollowingSystem() ? VazeLanguageSelection::system()
                                         : VazeLanguageSelection::chosen(language_);
}

void VazeLanguagePicker::setSelection(const VazeLanguageSelection& selection) {
    // Runs the same path as a menu choice, including the owner's callback.
    if (selection.isSystem())
        VazeLanguagePickerDetail::chooseFollowSystem(uiState_, onSelect_);
    else
        VazeLanguagePickerDetail::chooseExplicit(*selection.language, uiState_, onSelect_);
    // The state signal refreshes only when following changes, so this call covers selections that
    // keep it.
    refresh();
}

bool VazeLanguagePicker::isFollowingSystem() const {
    return uiState_->isFollowingSystem();
}

QMenu* VazeLanguagePicker::menu() const {
    return menu_->menu();
}

VazeGlassMenuList* VazeLanguagePicker::menuList() const {
    return menu_->list();
}

void VazeLanguagePicker::showMenu() {
    menu_->popup(field_);
}

void VazeLanguagePicker::refresh() {
    // While following, the field shows the system entry text, not the language's own name.
    const QString shown = uiState_->isFollowingSystem() ? VazeLanguagePickerDetail::systemEntryText(language_)
                                                        : language_.displayName();
    field_->setText(shown);
    field_->setAccessibleName(title_ + QStringLiteral(": ") + shown);
    field_->updateGeometry();
    field_->update();
    menu_->refresh();
}

void VazeLanguagePicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    uiState_->syncFromDefaults();
    // Refreshes even without a state change, so the system entry names the system language as
    // resolved now.
    refresh();
}

} // namespace VevoZov

#include "VazeLanguagePicker.moc"
