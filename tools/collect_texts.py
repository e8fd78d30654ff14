#!/usr/bin/env python3
"""Collects every English text the code shows through the English/Turkish pairs written at its call sites.

A pair is found where the code itself says which argument or field is English and which Turkish:
  * calls of any function or lambda declared with consecutive parameters named `en, tr` or `<x>EN, <x>TR`
    (vazeText, the views' text helpers, record constructors, ...);
  * brace initialisers whose shape matches a struct declared with such a pair of fields;
  * assignments to a `<x>EN` field followed by one to the matching `<x>TR` field;
  * `return {"...", "..."}` of a function whose name says it returns a pair of texts.
An argument built from literals and other values (`"Could not reach " + host`) becomes a template with
"{0}", "{1}", ... where the values go, which is how language packs match texts carrying values.

Writes one JSON catalog: {"texts": [{"en", "tr", "sites"}], "templates": [{"en", "tr", "sites"}]}.
"""

import argparse
import json
import os
import re
import sys

SOURCE_DIRS = ("app", "kit", "engines")
SOURCE_EXTENSIONS = (".cpp", ".h")

# ---------------------------------------------------------------------------------------------- tokens

IDENT, NUMBER, STRING, CHAR, PUNCT = "ident", "number", "string", "char", "punct"
MULTI_PUNCT = ("::", "->", "<<=", ">>=", "<=>", "==", "!=", "<=", ">=", "&&", "||", "++", "--", "+=", "-=",
               "*=", "/=", "|=", "&=", "^=", "%=", "<<", ">>", "...")
SIMPLE_ESCAPES = {"n": 10, "t": 9, "r": 13, "0": 0, "\\": 92, "'": 39, '"': 34, "?": 63, "a": 7, "b": 8,
                  "f": 12, "v": 11}


class Token:
    __slots__ = ("kind", "text", "value", "line")

    def __init__(self, kind, text, line, value=None):
        self.kind, self.text, self.line, self.value = kind, text, line, value

    def __repr__(self):
        return f"{self.kind}:{self.text}"


def decode_literal_body(body, is_raw):
    """A literal's characters; escapes give bytes that are then read as UTF-8 together."""
    if is_raw:
        return body
    data = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            data += c.encode("utf-8")
            i += 1
            continue
        nxt = body[i + 1]
        if nxt == "x":
            j = i + 2
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            data.append(int(body[i + 2:j], 16) & 0xFF)
            i = j
        elif nxt in "uU":
            width = 4 if nxt == "u" else 8
            data += chr(int(body[i + 2:i + 2 + width], 16)).encode("utf-8")
            i += 2 + width
        elif nxt in "01234567" and nxt != "0" or (nxt == "0" and i + 2 < len(body) and body[i + 2] in "01234567"):
            j = i + 1
            while j < len(body) and j < i + 4 and body[j] in "01234567":
                j += 1
            data.append(int(body[i + 1:j], 8) & 0xFF)
            i = j
        else:
            data.append(SIMPLE_ESCAPES.get(nxt, ord(nxt)))
            i += 2
    return data.decode("utf-8", errors="replace")


STRING_START = re.compile(r'(u8|u|U|L)?(R)?"')


def tokenize(source):
    tokens = []
    i, line, n = 0, 1, len(source)
    at_line_start = True
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if c == "#" and at_line_start:
            # A preprocessor line, with its continuations.
            while i < n and source[i] != "\n":
                if source[i] == "\\" and i + 1 < n and source[i + 1] == "\n":
                    line += 1
                    i += 1
                i += 1
            continue
        at_line_start = False
        if source.startswith("//", i):
            while i < n and source[i] != "\n":
                i += 1
            continue
        if source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count("\n", i, end)
            i = end
            continue
        match = STRING_START.match(source, i) if c in 'uULR"' else None
        if match:
            is_raw = match.group(2) is not None
            start = match.end()
            if is_raw:
                paren = source.index("(", start)
                delimiter = ")" + source[start:paren] + '"'
                end = source.index(delimiter, paren)
                body = source[paren + 1:end]
                i = end + len(delimiter)
            else:
                j = start
                while source[j] != '"':
                    j += 2 if source[j] == "\\" else 1
                body = source[start:j]
                i = j + 1
            # A user-defined literal suffix such as _s.
            suffix = re.match(r"[A-Za-z_]\w*", source[i:i + 32])
            if suffix:
                i += suffix.end()
            tokens.append(Token(STRING, source[match.start():i], line, decode_literal_body(body, is_raw)))
            line += body.count("\n")
            continue
        if c.isalpha() or c == "_":
            j = i + 1
            while j < n and (source[j].isalnum() or source[j] == "_"):
                j += 1
            if j < n and source[j] == "'" and source[i:j] in ("u8", "u", "U", "L"):
                i = j  # a prefixed character literal: read it below
                continue
            tokens.append(Token(IDENT, source[i:j], line))
            i = j
            continue
        if c.isdigit() or (c == "." and i + 1 < n and source[i + 1].isdigit()):
            j = i + 1
            while j < n and (source[j].isalnum() or source[j] in "._'" or
                             (source[j] in "+-" and source[j - 1] in "eEpP")):
                j += 1
            tokens.append(Token(NUMBER, source[i:j], line))
            i = j
            continue
        if c == "'":
            j = i + 1
            while source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            tokens.append(Token(CHAR, source[i:j + 1], line))
            i = j + 1
            continue
        for op in MULTI_PUNCT:
            if source.startswith(op, i):
                tokens.append(Token(PUNCT, op, line))
                i += len(op)
                break
        else:
            tokens.append(Token(PUNCT, c, line))
            i += 1
    return tokens


OPENERS = {"(": ")", "[": "]", "{": "}"}
APPENDERS = ("push_back", "emplace_back", "append")


def match_brackets(tokens):
    """Index of the closing bracket for every opening one (angle brackets are not tracked)."""
    partner = {}
    stack = []
    for index, token in enumerate(tokens):
        if token.kind != PUNCT:
            continue
        if token.text in OPENERS:
            stack.append(index)
        elif token.text in (")", "]", "}"):
            while stack and OPENERS[tokens[stack[-1]].text] != token.text:
                stack.pop()  # tolerate unbalanced macro bodies
            if stack:
                partner[stack.pop()] = index
    return partner


def top_level(tokens, start, end, partner):
    """Indices of the tokens of tokens[start:end] outside any bracketed group."""
    i = start
    while i < end:
        if tokens[i].text in OPENERS and i in partner:
            i = partner[i] + 1
            continue
        yield i
        i += 1


def split_top_level(tokens, start, end, partner, separator=","):
    """Token ranges between separators at the top level of tokens[start:end]."""
    parts = []
    part_start = start
    for i in top_level(tokens, start, end, partner):
        if tokens[i].kind == PUNCT and tokens[i].text == separator:
            parts.append((part_start, i))
            part_start = i + 1
    if part_start < end or parts:
        parts.append((part_start, end))
    return parts


# ----------------------------------------------------------------------------------------- expressions

# Calls that turn a literal into a string without changing it.
LITERAL_WRAPPERS = {"QStringLiteral", "QLatin1Char", "QChar", "QLatin1String", "QLatin1StringView", "QStringView", "QString", "fromUtf8",
                    "fromLatin1", "u8", "QByteArrayLiteral", "string", "string_view", "tr", "fromStdString",
                    "QT_TRANSLATE_NOOP", "QT_TR_NOOP"}
HAS_LETTER = re.compile(r"[^\W\d_]")


class TextExpression:
    """An argument seen as literal pieces and the values between them."""

    def __init__(self, pieces):
        self.pieces = pieces  # list of str (literal) or None (a value)

    def template(self):
        out, number = [], 0
        for piece in self.pieces:
            if piece is None:
                out.append("{%d}" % number)
                number += 1
            else:
                out.append(piece)
        return "".join(out), number


def literal_value(tokens, start, end, partner):
    """The text of tokens[start:end] when they are only a (wrapped) literal, else None."""
    # Strip wrapper calls like QStringLiteral("x") or QString::fromUtf8("x").
    while True:
        if start >= end:
            return None
        if all(tokens[k].kind == STRING for k in range(start, end)):
            return "".join(tokens[k].value for k in range(start, end))
        if end - start == 1 and tokens[start].kind == CHAR:
            return decode_literal_body(tokens[start].text[1:-1], False)
        # Qualified wrapper: A::B::Wrapper( ... )
        k = start
        while k + 1 < end and tokens[k].kind == IDENT and tokens[k + 1].text == "::":
            k += 2
        if (k < end and tokens[k].kind == IDENT and tokens[k].text in LITERAL_WRAPPERS and k + 1 < end
                and tokens[k + 1].text == "(" and partner.get(k + 1) == end - 1):
            start, end = k + 2, end - 1
            continue
        if (k < end and tokens[k].kind == IDENT and tokens[k].text in LITERAL_WRAPPERS and k + 1 < end
                and tokens[k + 1].text == "{" and partner.get(k + 1) == end - 1):
            start, end = k + 2, end - 1
            continue
        return None


ARG_MARKER = re.compile(r"%(\d+)")


def with_arg_calls(tokens, start, end, partner):
    """A literal followed by .arg(...) calls: the literal with its %n markers as values."""
    # The literal part: everything before the first ".arg(" at top level.
    i = next((i for i in top_level(tokens, start, end, partner)
              if tokens[i].text == "." and i + 2 < end and tokens[i + 1].text == "arg" and tokens[i + 2].text == "("),
             end)
    if i >= end:
        return None
    literal = literal_value(tokens, start, i, partner)
    if literal is None:
        return None
    # Every remaining segment must be .arg( ... )
    j = i
    while j < end:
        if not (tokens[j].text == "." and tokens[j + 1].text == "arg" and tokens[j + 2].text == "(" and
                (j + 2) in partner):
            return None
        j = partner[j + 2] + 1
    pieces, position = [], 0
    for m in ARG_MARKER.finditer(literal):
        pieces.append(literal[position:m.start()])
        pieces.append(None)
        position = m.end()
    pieces.append(literal[position:])
    return [p for p in pieces if p != ""]


def text_expression(tokens, start, end, partner, require_letter=True):
    """The argument as a text expression, or None when it holds no literal with a letter."""
    terms = split_top_level(tokens, start, end, partner, "+")
    pieces = []
    for term_start, term_end in terms:
        if term_start >= term_end:
            return None
        literal = literal_value(tokens, term_start, term_end, partner)
        if literal is not None:
            pieces.append(literal)
            continue
        arg_pieces = with_arg_calls(tokens, term_start, term_end, partner)
        if arg_pieces is not None:
            pieces.extend(arg_pieces)
            continue
        pieces.append(None)
    # Neighbouring values read as one value; neighbouring literals as one literal.
    merged = []
    for piece in pieces:
        if merged and piece is None and merged[-1] is None:
            continue
        if merged and piece is not None and merged[-1] is not None:
            merged[-1] += piece
            continue
        merged.append(piece)
    if require_letter and not any(p is not None and HAS_LETTER.search(p) for p in merged):
        return None
    return TextExpression(merged)


def ternary_branches(tokens, start, end, partner):
    """(start, end) ranges of the two branches of `c ? a : b` at the top level, or None."""
    question = colon = None
    depth = 0
    for i in top_level(tokens, start, end, partner):
        t = tokens[i]
        if t.text == "?":
            if question is None:
                question = i
            depth += 1
        elif t.text == ":" and question is not None:
            depth -= 1
            if depth == 0:
                colon = i
                break
    if question is None or colon is None:
        return None
    return [(question + 1, colon), (colon + 1, end)]


# ------------------------------------------------------------------------------------------ collection


PAIR_SUFFIXES = (("en", "tr"), ("EN", "TR"), ("english", "turkish"), ("English", "Turkish"))


def turkish_name_for(name):
    """The name that holds the Turkish beside an English one (`en`, `titleEN`, `english`), else None."""
    for english, turkish in PAIR_SUFFIXES:
        if name.endswith(english) and (english[0].isupper() or name == english):
            return name[:-len(english)] + turkish
    return None


def english_turkish_positions(names):
    """Positions (i, i+1) of consecutive names that are an English/Turkish pair."""
    return [(i, i + 1) for i in range(len(names) - 1) if names[i] and turkish_name_for(names[i]) == names[i + 1]]


def function_pointer_name(declarator):
    """The name a pointer to function declares, `R (*name)(...)` or `R (C::*name)(...)`, else None."""
    for i in range(len(declarator) - 2):
        if declarator[i].text == "(" and declarator[i + 1].text == "*" and declarator[i + 2].kind == IDENT and \
                i + 3 < len(declarator) and declarator[i + 3].text == ")":
            return declarator[i + 2].text
        if declarator[i].text == "::" and declarator[i + 1].text == "*" and declarator[i + 2].kind == IDENT and \
                i + 3 < len(declarator) and declarator[i + 3].text == ")":
            return declarator[i + 2].text
    return None


def declared_name(tokens, start, end):
    """The name a parameter or field declaration introduces: its last identifier before any default."""
    name = None
    for k in range(start, end):
        t = tokens[k]
        if t.text == "=":
            break
        if t.kind == IDENT:
            name = t.text
    return name


class Collector:
    def __init__(self):
        self.functions = {}  # name -> set of (i, j) argument positions
        self.struct_definitions = {}  # name -> [(file stem, field names)]
        self.structs = {}  # the struct names of the file being read -> field names
        self.entries = {}  # (en, is_template) -> {"tr": set, "sites": set}
        self.openers = {}  # the file being read: closing bracket -> its opening one

    # -- pass 1: declarations
    def learn(self, path, tokens, partner):
        for index, token in enumerate(tokens):
            if token.text == "(" and index in partner and index > 0:
                names = [declared_name(tokens, s, e) for s, e in split_top_level(tokens, index + 1,
                                                                                 partner[index], partner)]
                pairs = english_turkish_positions([n or "" for n in names])
                if not pairs:
                    continue
                owner = self.callable_name(tokens, index)
                if owner:
                    self.functions.setdefault(owner, set()).update(pairs)
            elif token.text == "{" and index in partner and self.is_struct_body(tokens, index):
                fields = self.struct_fields(tokens, index + 1, partner[index], partner)
                self.struct_definitions.setdefault(tokens[index - 1].text, []).append((stem(path), fields))

    @staticmethod
    def callable_name(tokens, paren):
        before = tokens[paren - 1]
        if before.kind == IDENT:
            return before.text
        if before.text == "]":
            # A lambda: `name = [captures](params)`.
            depth, k = 0, paren - 1
            while k >= 0:
                if tokens[k].text == "]":
                    depth += 1
                elif tokens[k].text == "[":
                    depth -= 1
                    if depth == 0:
                        break
                k -= 1
            if k >= 2 and tokens[k - 1].text == "=" and tokens[k - 2].kind == IDENT:
                return tokens[k - 2].text
        return None

    @staticmethod
    def is_struct_body(tokens, brace):
        return brace >= 2 and tokens[brace - 1].kind == IDENT and tokens[brace - 2].text in ("struct", "class")

    @staticmethod
    def struct_fields(tokens, start, end, partner):
        fields = []
        for s, e in split_top_level(tokens, start, end, partner, ";"):
            # Skip functions, nested types and access labels.
            body = [t for t in tokens[s:e]]
            if not body or body[0].text in ("struct", "class", "enum", "using", "static", "friend", "template"):
                continue
            # A member function ends in its parameter list (or a qualifier after it); a data member, even
            # of function type, ends in its name.
            declarator = body
            for cut, t in enumerate(body):
                if t.text in ("=", "{"):
                    declarator = body[:cut]
                    break
            pointer = function_pointer_name(declarator)
            if pointer:
                fields.append(pointer)
                continue
            if any(t.text == "(" for t in declarator) and not (
                    len(declarator) >= 2 and declarator[-1].kind == IDENT and declarator[-2].text != ")"):
                continue
            while body and body[0].text in ("public", "private", "protected") and len(body) > 1 and \
                    body[1].text == ":":
                body = body[2:]
            if not body:
                continue
            # `T a, b, c;` declares several fields.
            groups, current, depth = [], [], 0
            for t in body:
                if t.text in ("<",):
                    depth += 1
                elif t.text in (">",):
                    depth -= 1
                if t.text == "," and depth == 0:
                    groups.append(current)
                    current = []
                else:
                    current.append(t)
            groups.append(current)
            for group in groups:
                name = None
                for t in group:
                    if t.text in ("=", "{"):
                        break
                    if t.kind == IDENT:
                        name = t.text
                if name:
                    fields.append(name)
        return fields

    # -- pass 2: pairs
    def structs_seen_from(self, path):
        """Each struct name as the file sees it: its own (or its header's) definition, else the only one."""
        own = stem(path)
        structs = {}
        for name, definitions in self.struct_definitions.items():
            local = [fields for where, fields in definitions if where == own]
            chosen = local[0] if local else (definitions[0][1] if len(definitions) == 1 else None)
            if chosen and english_turkish_positions(chosen):
                structs[name] = chosen
        return structs

    def collect(self, path, tokens, partner):
        self.structs = self.structs_seen_from(path)
        self.openers = {closer: opener for opener, closer in partner.items()}
        field_pairs = {}
        for fields in self.structs.values():
            for i, j in english_turkish_positions(fields):
                field_pairs[fields[i]] = fields[j]
        for index, token in enumerate(tokens):
            if token.text == "(" and index in partner and index > 0 and tokens[index - 1].kind == IDENT:
                positions = self.functions.get(tokens[index - 1].text)
                if positions and not self.is_declaration(tokens, index, partner):
                    args = split_top_level(tokens, index + 1, partner[index], partner)
                    for i, j in positions:
                        if j < len(args):
                            self.add_pair(tokens, partner, args[i], args[j], path)
            elif token.text == "{" and index in partner and not self.is_struct_body(tokens, index):
                args = split_top_level(tokens, index + 1, partner[index], partner)
                designated = self.designated_pairs(tokens, args, field_pairs)
                for a, b in designated:
                    self.add_pair(tokens, partner, a, b, path)
                if designated:
                    continue
                struct = self.brace_list_type(tokens, index)
                if struct and len(args) <= len(self.structs[struct]) and not all(
                        s < e and tokens[s].text == "{" for s, e in args):
                    for i, j in english_turkish_positions(self.structs[struct]):
                        if j < len(args):
                            self.add_pair(tokens, partner, args[i], args[j], path)
                    continue
                if len(args) == 2 and tokens[index - 1].text == "return" and \
                        any(t.text == "pair" for t in self.returning_function_header(tokens, index)):
                    self.add_pair(tokens, partner, args[0], args[1], path)
            elif token.kind == IDENT and token.text in field_pairs and index + 1 < len(tokens) and \
                    tokens[index + 1].text == "=" and index > 0 and tokens[index - 1].text in (".", "->"):
                self.add_assignment_pair(tokens, partner, index, field_pairs[token.text], path)
            elif token.kind == IDENT and index + 3 < len(tokens) and tokens[index + 1].text == "." and \
                    tokens[index + 2].text in APPENDERS and tokens[index + 3].text == "(" and \
                    turkish_name_for(token.text) and (index + 3) in partner:
                self.add_append_pair(tokens, partner, index, turkish_name_for(token.text), path)

    BLOCK_OPENERS = {")", "else", "do", "try", "const", "noexcept", "override", "final", "mutable"}

    def is_block(self, tokens, brace):
        before = tokens[brace - 1] if brace > 0 else None
        if before is not None and before.text == "{":
            return self.is_block(tokens, brace - 1)
        if before is None or before.text in self.BLOCK_OPENERS or before.text in (";", "}", ":"):
            return True
        if brace >= 2 and tokens[brace - 2].text in ("namespace", "struct", "class", "enum", "union"):
            return True
        return before.text == "namespace"

    def brace_list_type(self, tokens, brace):
        """The struct a brace list initialises, from the declaration or call it stands in."""
        if tokens[brace - 1].kind == IDENT and tokens[brace - 1].text in self.structs:
            return tokens[brace - 1].text
        if tokens[brace - 1].text == "return":
            return next((t.text for t in self.returning_function_header(tokens, brace) if t.text in self.structs),
                        None)
        k = brace - 1
        while k >= 0:
            t = tokens[k]
            if t.text == ";":
                return None
            if t.text == "}":
                # An earlier element of the same list is skipped; the end of a block ends the search.
                opener = self.openers.get(k)
                if opener is None or self.is_block(tokens, opener):
                    return None
                k = opener
            elif t.text == "{":
                if self.is_block(tokens, k):
                    return None
                # An enclosing brace list: its own type context applies to its elements.
            elif t.kind == IDENT and t.text in self.structs:
                return t.text
            elif t.text in (")", "]") :
                # Skip the bracketed group backwards.
                depth, opener = 0, "(" if t.text == ")" else "["
                while k >= 0:
                    if tokens[k].text == t.text:
                        depth += 1
                    elif tokens[k].text == opener:
                        depth -= 1
                        if depth == 0:
                            break
                    k -= 1
            k -= 1
        return None

    def returning_function_header(self, tokens, brace):
        """For `return {...}`: the tokens of the enclosing function's header before its name, else none."""
        k = brace
        while k > 0:
            k -= 1
            # The function body: a block after `name(...)`; other blocks (if, for, ...) are climbed out of.
            if tokens[k].text != "{" or tokens[k - 1].text not in (")", "const", "noexcept", "override"):
                continue
            j = k - 1
            while j > 0 and tokens[j].text != ")":
                j -= 1
            opener = self.openers.get(j)
            if opener and tokens[opener - 1].kind == IDENT and tokens[opener - 1].text not in (
                    "if", "for", "while", "switch", "catch"):
                h = opener - 1
                while h > 0 and tokens[h - 1].text not in (";", "}", "{"):
                    h -= 1
                return tokens[h:opener - 1]
        return []

    def designated_pairs(self, tokens, args, field_pairs):
        named = {}
        for s, e in args:
            if e - s >= 3 and tokens[s].text == "." and tokens[s + 1].kind == IDENT and tokens[s + 2].text == "=":
                named[tokens[s + 1].text] = (s + 3, e)
        return [(named[en], named[tr]) for en, tr in field_pairs.items() if en in named and tr in named]

    @staticmethod
    def is_declaration(tokens, paren, partner):
        # `QString text(const char* en, const char* tr) const` declares; calls pass values.
        args = split_top_level(tokens, paren + 1, partner[paren], partner)
        for s, e in args:
            if e - s >= 2 and tokens[e - 1].kind == IDENT and tokens[e - 2].kind == IDENT:
                return True
            if e - s >= 2 and tokens[e - 1].kind == IDENT and tokens[e - 2].text in ("*", "&"):
                if any(t.text in ("const", "char", "QString", "std") for t in tokens[s:e]):
                    return True
        return False

    def add_assignment_pair(self, tokens, partner, index, tr_field, path):
        end = index + 2
        while end < len(tokens) and tokens[end].text != ";":
            if tokens[end].text in OPENERS and end in partner:
                end = partner[end]
            end += 1
        # The matching Turkish assignment within the next few statements.
        k, statements = end + 1, 0
        while k < len(tokens) and statements < 6:
            if tokens[k].text == ";":
                statements += 1
            if tokens[k].text == tr_field and k + 1 < len(tokens) and tokens[k + 1].text == "=":
                tr_end = k + 2
                while tr_end < len(tokens) and tokens[tr_end].text != ";":
                    if tokens[tr_end].text in OPENERS and tr_end in partner:
                        tr_end = partner[tr_end]
                    tr_end += 1
                self.add_pair(tokens, partner, (index + 2, end), (k + 2, tr_end), path)
                return
            k += 1

    def add_append_pair(self, tokens, partner, index, tr_name, path):
        """`en.push_back(A); tr.push_back(B);`: A and B are a pair."""
        open_paren = index + 3
        k = partner[open_paren] + 1
        while k + 3 < len(tokens) and k < partner[open_paren] + 4:
            if tokens[k].text == tr_name and tokens[k + 1].text == "." and tokens[k + 2].text in APPENDERS and \
                    tokens[k + 3].text == "(" and (k + 3) in partner:
                self.add_pair(tokens, partner, (open_paren + 1, partner[open_paren]),
                              (k + 4, partner[k + 3]), path)
                return
            k += 1

    def add_pair(self, tokens, partner, en_range, tr_range, path):
        en_branches = ternary_branches(tokens, *en_range, partner) or [en_range]
        tr_branches = ternary_branches(tokens, *tr_range, partner) or [tr_range]
        if len(en_branches) != len(tr_branches):
            tr_branches = [tr_range] * len(en_branches)
        for (es, ee), (ts, te) in zip(en_branches, tr_branches):
            nested = ternary_branches(tokens, es, ee, partner)
            if nested:
                self.add_pair(tokens, partner, (es, ee), (ts, te), path)
                continue
            en = text_expression(tokens, es, ee, partner)
            if en is None:
                continue
            tr = text_expression(tokens, ts, te, partner, require_letter=False)
            english, count = en.template()
            count = count or int("{0}" in english)
            turkish = tr.template()[0] if tr else ""
            key = (english, count > 0)
            entry = self.entries.setdefault(key, {"tr": set(), "sites": set()})
            if turkish:
                entry["tr"].add(turkish)
            entry["sites"].add(f"{path}:{tokens[es].line}")

    def catalog(self):
        texts, templates = [], []
        for (english, is_template), entry in sorted(self.entries.items()):
            if not english.strip():
                continue
            record = {"en": english, "tr": sorted(entry["tr"]), "sites": sorted(entry["sites"])}
            (templates if is_template else texts).append(record)
        return {"texts": texts, "templates": templates}


def stem(path):
    return os.path.splitext(path)[0]


def source_files(root):
    for directory in SOURCE_DIRS:
        for folder, _, names in os.walk(os.path.join(root, directory)):
            for name in sorted(names):
                if name.endswith(SOURCE_EXTENSIONS):
                    yield os.path.join(folder, name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--out", help="catalog file to write (default: standard output)")
    arguments = parser.parse_args()
    root = os.path.abspath(arguments.root)
    collector = Collector()
    parsed = []
    for path in sorted(source_files(root)):
        with open(path, encoding="utf-8") as handle:
            tokens = tokenize(handle.read())
        partner = match_brackets(tokens)
        relative = os.path.relpath(path, root)
        parsed.append((relative, tokens, partner))
        collector.learn(relative, tokens, partner)
    for relative, tokens, partner in parsed:
        collector.collect(relative, tokens, partner)
    text = json.dumps(collector.catalog(), ensure_ascii=False, indent=1, sort_keys=True) + "\n"
    if arguments.out:
        os.makedirs(os.path.dirname(os.path.abspath(arguments.out)), exist_ok=True)
        with open(arguments.out, "w", encoding="utf-8") as handle:
            handle.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
