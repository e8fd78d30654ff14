#pragma once

#include "tools/ToolWorkspaceHeader.h"
#include "widgets/GlassTextBinding.h"

#include "localization/VazeLanguage.h"
#include "studio/ToolCatalog.h"

#include <QObject>
#include <QString>

#include <set>

namespace VedeRirurTest {

// A text property with a change signal, standing in for a view model's.
class TextHolder : public QObject {
    Q_OBJECT

public:
    const QString& text() const { return text_; }
    void setText(const QString& text);
    // Notifies without a change, as a view model does when it republishes a value.
    void republish() { Q_EMIT textChanged(); }

    int writes = 0;

Q_SIGNALS:
    void textChanged();

private:
    QString text_;
};

GlassTextBinding bind(TextHolder& holder);

// Language and favourites with one change signal, standing in for the studio's state.
class StudioState : public QObject {
    Q_OBJECT

public:
    VevoZov::VazeLanguage language = VevoZov::VazeLanguage::en;
    std::set<VedeRirurCore::ToolIdentifier> favorites;

    void setLanguage(VevoZov::VazeLanguage value);
    void toggle(VedeRirurCore::ToolIdentifier tool);
    ToolHeaderModel model();

Q_SIGNALS:
    void changed();
};

} // namespace VedeRirurTest
