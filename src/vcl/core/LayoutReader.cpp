#include "vcl/core/LayoutReader.h"

#include <algorithm>
#include <utility>

namespace vcl {

LayoutError::LayoutError(const std::string& source, int line, const std::string& message)
    : MessageError(source + ":" + std::to_string(line) + ": " + message), line_(line) {}

int LayoutError::Line() const { return line_; }

namespace {

constexpr size_t kMaxInputBytes = 1024 * 1024;
constexpr size_t kMaxLineChars = 1000;
// Counts the root as level 1. The limit also bounds the recursion of anything that walks or
// destroys the finished tree.
constexpr size_t kMaxDepth = 8;
constexpr int kMaxObjects = 500;
constexpr size_t kMaxStringBytes = 1000;

// Character classes are plain ASCII on purpose: layout bytes are Windows-1252, and the <cctype>
// functions are undefined for negative chars.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || IsDigit(c); }

// Folds only A-Z, so bytes above 127 must match exactly and the result does not depend on the
// locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Walks one trimmed, non-blank line from left to right and reports problems against its number.
class LineScanner {
public:
    // Keeps a view of the text and a reference to the source name, so both must outlive the
    // scanner. Parse holds them for its whole run.
    LineScanner(std::string_view text, const std::string& source, int line)
        : text_(text), source_(source), line_(line) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    void Skip(size_t count = 1) { pos_ += count; }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Peek())) ++pos_;
    }
    bool Accept(char c) {
        if (AtEnd() || Peek() != c) return false;
        ++pos_;
        return true;
    }

    // An identifier at the current position, or an empty view if there is none.
    std::string_view Identifier() {
        if (AtEnd() || !IsIdentifierStart(Peek())) return {};
        size_t start = pos_;
        while (!AtEnd() && IsIdentifierChar(Peek())) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    std::string_view Digits() {
        size_t start = pos_;
        while (!AtEnd() && IsDigit(Peek())) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    [[noreturn]] void Fail(const std::string& message) const { throw LayoutError(source_, line_, message); }

    void ExpectEnd(const std::string& after) {
        SkipBlanks();
        if (!AtEnd()) Fail("unexpected text after " + after);
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    const std::string& source_;
    int line_;
};

// Reads an integer value: an optional '-' and decimal digits that fit in 32 bits.
int32_t ReadInteger(LineScanner& scan, const std::string& property) {
    bool negative = scan.Accept('-');
    // ReadValue comes here only on '-' or a digit, so an empty run of digits can only mean a lone
    // '-'.
    std::string_view digits = scan.Digits();
    if (digits.empty()) scan.Fail("expected digits after '-' in the value of " + Quoted(property));
    // The negative range reaches one further: -2147483648 is accepted while 2147483648 is not.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    for (char d : digits) {
        value = value * 10 + (d - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the number is:
        // it is at most 2147483648 before the next multiplication by ten.
        if (value > limit) {
            scan.Fail("integer " + Quoted(std::string(negative ? "-" : "") + std::string(digits)) +
                      " does not fit in 32 bits");
        }
    }
    // The sign is applied in 64 bits, since 2147483648 has no positive 32-bit form.
    return static_cast<int32_t>(negative ? -value : value);
}

// Reads a string value: quoted pieces ('' for a quote inside) and #NNN character codes, adjacent.
std::string ReadString(LineScanner& scan, const std::string& property) {
    std::string bytes;
    // Pieces must touch: 'It''s'#33 gives It's! while a blank between pieces ends the string, and
    // the caller then reports the rest as unexpected text.
    while (scan.Peek() == '\'' || scan.Peek() == '#') {
        if (scan.Accept('#')) {
            std::string_view digits = scan.Digits();
            if (digits.empty()) scan.Fail("expected a decimal character code after '#'");
            int code = 0;
            for (char d : digits) {
                code = code * 10 + (d - '0');
                // Checking inside the loop keeps the code small enough for an int even with
                // hundreds of digits.
                if (code > 255) {
                    scan.Fail("character code #" + std::string(digits) + " is above 255");
                }
            }
            bytes.push_back(static_cast<char>(static_cast<unsigned char>(code)));
        } else {
            scan.Skip();  // the opening quote
            for (;;) {
                if (scan.AtEnd()) scan.Fail("unterminated string in the value of " + Quoted(property));
                char c = scan.Peek();
                scan.Skip();
                if (c == '\'') {
                    // A quote followed by another adds one quote and goes on; any other quote ends
                    // the piece. So '' is the empty string and '''' is a single quote.
                    if (!scan.Accept('\'')) break;  // closing quote; '' is a quote inside
                }
                bytes.push_back(c);
            }
        }
        if (bytes.size() > kMaxStringBytes) scan.Fail("string longer than 1000 bytes");
    }
    return bytes;
}

// The first character decides the kind. True and False are recognised in any case and become
// Boolean, so neither can be an Identifier value; other words keep their spelling.
LayoutValue ReadValue(LineScanner& scan, const std::string& property) {
    LayoutValue value;
    char c = scan.Peek();
    if (scan.AtEnd()) {
        scan.Fail("missing value for " + Quoted(property));
    } else if (c == '-' || IsDigit(c)) {
        value.kind = LayoutValueKind::Integer;
        value.integer = ReadInteger(scan, property);
    } else if (c == '\'' || c == '#') {
        value.kind = LayoutValueKind::String;
        value.text = ReadString(scan, property);
    } else if (IsIdentifierStart(c)) {
        std::string_view word = scan.Identifier();
        if (EqualsNoCase(word, "True") || EqualsNoCase(word, "False")) {
            value.kind = LayoutValueKind::Boolean;
            value.boolean = EqualsNoCase(word, "True");
        } else {
            value.kind = LayoutValueKind::Identifier;
            value.text = std::string(word);
        }
    } else {
        scan.Fail("expected a value for " + Quoted(property));
    }
    return value;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

LayoutNode LayoutReader::Parse(std::string_view text, std::string_view sourceName) {
    const std::string source(sourceName);
    if (text.size() > kMaxInputBytes) {
        // Counts the newlines before the first byte over the limit, which gives the line that byte
        // is on.
        int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + kMaxInputBytes, '\n'));
        throw LayoutError(source, line, "layout larger than 1 MiB");
    }

    std::vector<LayoutNode> open;  // the blocks not yet closed, outermost first
    LayoutNode root;
    bool haveRoot = false;
    int objects = 0;
    int lineNumber = 0;
    size_t next = 0;
    while (next < text.size()) {
        size_t newline = text.find('\n', next);
        size_t stop = newline == std::string_view::npos ? text.size() : newline;
        std::string_view raw = text.substr(next, stop - next);
        // Without a final newline this moves past the end and stops the loop. Text that ends in a
        // newline does not gain an extra empty line.
        next = stop + 1;
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string_view line = Trim(raw);
        LineScanner scan(line, source, lineNumber);
        // Measured before trimming and before comments are skipped, so indentation counts and an
        // overlong comment is refused too.
        if (raw.size() > kMaxLineChars) scan.Fail("line longer than 1000 characters");
        // Comments must start the line; `//` after a value is reported as unexpected text.
        if (line.empty() || line.substr(0, 2) == "//") continue;

        std::string_view word = scan.Identifier();
        // The word must stand alone or be followed by a blank: `end=5` is read as a property
        // called end, but `end = 5` fails in ExpectEnd.
        if (EqualsNoCase(word, "end") && (scan.AtEnd() || IsBlank(scan.Peek()))) {
            scan.ExpectEnd("'end'");
            if (open.empty()) scan.Fail("'end' without a matching 'object'");
            LayoutNode done = std::move(open.back());
            open.pop_back();
            if (open.empty()) {
                root = std::move(done);
                haveRoot = true;
            } else {
                // A child joins its parent only when it closes. Siblings close in the order they
                // open, so children stay in file order.
                open.back().children.push_back(std::move(done));
            }
            continue;
        }
        if (EqualsNoCase(word, "object") && IsBlank(scan.Peek())) {
            LayoutNode node;
            node.line = lineNumber;
            scan.SkipBlanks();
            node.name = std::string(scan.Identifier());
            if (node.name.empty()) scan.Fail("expected an object name after 'object'");
            scan.SkipBlanks();
            if (!scan.Accept(':')) scan.Fail("expected ':' after object name " + Quoted(node.name));
            scan.SkipBlanks();
            node.className = std::string(scan.Identifier());
            if (node.className.empty()) scan.Fail("expected a class name after ':'");
            scan.ExpectEnd("class name " + Quoted(node.className));
            // Once the root has closed the stack stays empty, because no header gets past this
            // test.
            if (haveRoot) scan.Fail("a second root object " + Quoted(node.name));
            if (++objects > kMaxObjects) scan.Fail("more than 500 objects");
            // Tested before the push, so eight open blocks are allowed and a ninth is refused.
            if (open.size() == kMaxDepth) scan.Fail("objects nested deeper than 8 levels");
            open.push_back(std::move(node));
            continue;
        }

        if (haveRoot) scan.Fail("unexpected text after the root object's 'end'");
        if (word.empty()) scan.Fail("expected 'object', 'end' or a property");
        LayoutProperty property;
        property.line = lineNumber;
        property.name = std::string(word);
        // No blanks are allowed around the dots: `Font .Name` stops at the blank and fails for
        // want of '='.
        while (scan.Accept('.')) {
            std::string_view part = scan.Identifier();
            if (part.empty()) scan.Fail("expected a name after '.' in " + Quoted(property.name + "."));
            property.name += ".";
            property.name += part;
        }
        scan.SkipBlanks();
        if (!scan.Accept('=')) scan.Fail("expected '=' after property " + Quoted(property.name));
        // This guards the open.back() below, which needs at least one open block.
        if (open.empty()) scan.Fail("property " + Quoted(property.name) + " outside any object");
        scan.SkipBlanks();
        property.value = ReadValue(scan, property.name);
        scan.ExpectEnd("the value of " + Quoted(property.name));
        open.back().properties.push_back(std::move(property));
    }

    const int lastLine = std::max(lineNumber, 1);
    if (!open.empty()) {
        const LayoutNode& innermost = open.back();
        throw LayoutError(source, lastLine,
                          "unterminated block " + Quoted(innermost.name) + " (opened at line " +
                              std::to_string(innermost.line) + ")");
    }
    if (!haveRoot) throw LayoutError(source, lastLine, "no object in the layout");
    return root;
}

}  // namespace vcl
