#pragma once

#include <QString>

namespace VevoZov {

// What one read of the clipboard found.
struct VazeClipboardText {
    enum class Kind {
        text,     // the clipboard's plain text, whole
        noText,   // nothing on the clipboard, no text form of what is there, or an owner that did not answer
        tooLarge, // a text longer than the reader's limit: not read past the limit
    };
    Kind kind = Kind::noText;
    QString text;

    bool operator==(const VazeClipboardText&) const = default;
};

} // namespace VevoZov
