#pragma once

#include "TestSupport.h"

#include "design/VazeSymbols.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Finds the symbol names a source folder spells out for the kit's symbols: the string literals among the
// arguments of the kit's symbol calls, and the literals set to a name that holds "symbol"
// ("menuSymbol = QStringLiteral(…)", "symbolName = …"). Names built at run time or passed through other
// helpers are not seen.
namespace VevoZovTest {

struct SymbolLiteral {
    std::string name;
    std::string place; // file:line
};

namespace SymbolLiteralScanDetail {

// The index just past the string or character literal that starts at `at`.
inline std::size_t skipQuoted(std::string_view text, std::size_t at) {
    const char quote = text[at];
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == quote)
            return i + 1;
    }
    return text.size();
}

inline int lineOf(std::string_view text, std::size_t at) {
    int line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        line += text[i] == '\n';
    return line;
}

// The string literals in text[from, to).
inline void literalsIn(std::string_view text, std::size_t from, std::size_t to, const std::string& file,
                       std::vector<SymbolLiteral>& out) {
    for (std::size_t i = from; i < to;) {
        if (text[i] != '"' && text[i] != '\'') {
            ++i;
            continue;
        }
        const std::size_t end = skipQuoted(text, i);
        if (text[i] == '"')
            out.push_back(
                {std::string(text.substr(i + 1, end - i - 2)), file + ':' + std::to_string(lineOf(text, i))});
        i = end;
    }
}

// The index of the parenthesis closing the one just before `at`.
inline std::size_t closingParen(std::string_view text, std::size_t at) {
    int depth = 1;
    for (std::size_t i = at; i < text.size();) {
        if (text[i] == '"' || text[i] == '\'') {
            i = skipQuoted(text, i);
            continue;
        }
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return i;
        ++i;
    }
    return text.size();
}

inline bool isIdentifier(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

inline void scanFile(std::string_view text, const std::string& file, std::vector<SymbolLiteral>& out) {
    static constexpr std::array<std::string_view, 4> calls{"VazeSymbolLabel(", "setSymbol(",
                                                           "VazeSymbols::paint(", "VazeSymbols::pixmap("};
    for (std::string_view call : calls)
        for (std::size_t at = text.find(call); at != std::string_view::npos; at = text.find(call, at + 1)) {
            if (at > 0 && isIdentifier(text[at - 1]))
                continue;
            const std::size_t open = at + call.size();
            literalsIn(text, open, closingParen(text, open), file, out);
        }
    // name = "…", name = QStringLiteral("…"), name = u"…" where the name holds "symbol" or "Symbol".
    for (std::size_t at = text.find("ymbol"); at != std::string_view::npos; at = text.find("ymbol", at + 1)) {
        std::size_t i = at + 5;
        while (i < text.size() && isIdentifier(text[i]))
            ++i;
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i + 1 >= text.size() || text[i] != '=' || text[i + 1] == '=')
            continue;
        ++i;
        while (i < text.size() && text[i] == ' ')
            ++i;
        for (std::string_view wrapper : {"QStringLiteral(", "QLatin1String(", "u"})
            if (text.substr(i).starts_with(wrapper)) {
                i += wrapper.size();
                break;
            }
        if (i < text.size() && text[i] == '"')
            literalsIn(text, i, skipQuoted(text, i), file, out);
    }
}

} // namespace SymbolLiteralScanDetail

inline std::vector<SymbolLiteral> symbolLiterals(const std::filesystem::path& folder) {
    std::vector<SymbolLiteral> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::filesystem::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
            continue;
        const std::string text = VedeRirurTest::readFile(path);
        SymbolLiteralScanDetail::scanFile(
            text, std::filesystem::relative(path, folder.parent_path()).string(), found);
    }
    return found;
}

struct SymbolScan {
    std::set<std::string> names;
    // "name" at file:line, for each name the symbol table lacks.
    std::vector<std::string> unknown;
};

inline SymbolScan scanSymbolNames(const std::filesystem::path& folder) {
    SymbolScan scan;
    for (const SymbolLiteral& literal : symbolLiterals(folder)) {
        scan.names.insert(literal.name);
        if (!VevoZov::VazeSymbols::contains(QString::fromStdString(literal.name)))
            scan.unknown.push_back('"' + literal.name + "\" at " + literal.place);
    }
    return scan;
}

} // namespace VevoZovTest
