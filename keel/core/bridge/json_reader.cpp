/*
 * Checks JSON text in one pass and reports its first fault with a line and column, before the JSON
 * library parses it. Checker walks the text with a single position and a stack holding one flag
 * per open container (true for an array). run() alternates between asking value() for a value and
 * handling the comma or closing bracket that follows it. The bool-returning helpers record their
 * fault in fault_ for run() to return. read_json runs the checker first and only then calls the
 * library's non-throwing parse.
 */
#include "bridge/json_reader.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace keel {

namespace {

// Locale-independent strtod: GTK sets the process locale, and some locales
// write the decimal point as a comma.
double strtod_c_locale(const std::string& text) {
    // Created on the first call and reused afterwards, so every conversion reads '.' as the
    // decimal point whatever locale the process has set.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, c_locale);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the well-formed UTF-8 sequence at text[pos], or 0.
std::size_t utf8_length(std::string_view text, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    std::size_t len = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    // ASCII is one byte. Otherwise the lead byte's high bits give the length, and min is the
    // smallest code point that needs that length.
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1Fu, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0Fu, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused.
    if (text.size() - pos < len) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        // Each continuation byte must have the form 10xxxxxx; its low six bits are appended to the
        // code point.
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below min 0x80), code points above U+10FFFF (F4
    // 90 80 80 gives 0x110000) and surrogates (ED A0 80 gives 0xD800).
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

class Checker {
public:
    explicit Checker(std::string_view text) : text_(text) {}

    // want_value starts true for the top-level value. After any value with no container open, only
    // whitespace may remain. Inside a container, a comma asks for another value (and, in an
    // object, first a key), and the matching closer pops the container.
    std::optional<JsonFault> run() {
        bool want_value = true;
        for (;;) {
            if (want_value) {
                if (!value()) return fault_;
                want_value = false;
                continue;
            }
            skip_ws();
            if (in_array_.empty()) {
                if (pos_ != text_.size()) return fail("trailing characters");
                return std::nullopt;
            }
            if (at_end()) return fail("unexpected end of input");
            const char c = text_[pos_];
            if (c == ',') {
                ++pos_;
                // In an object the comma must be followed by a string key and a colon before the
                // next value; key() leaves pos_ after the colon.
                if (!in_array_.back() && !key()) return fault_;
                want_value = true;
            } else if (c == (in_array_.back() ? ']' : '}')) {
                ++pos_;
                in_array_.pop_back();
            } else {
                // For example, "[1 2]" fails at the '2' with "expected `,` or `]`".
                return fail(in_array_.back() ? "expected `,` or `]`" : "expected `,` or `}`");
            }
        }
    }

private:
    bool at_end() const { return pos_ >= text_.size(); }

    void skip_ws() {
        while (!at_end() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // fail() serves run(), which returns the fault itself; failed() serves the helpers, which
    // return false and leave the fault in fault_.
    std::optional<JsonFault> fail(const char* what) {
        fault_ = locate(what);
        return fault_;
    }

    bool failed(const char* what) {
        fault_ = locate(what);
        return false;
    }

    JsonFault locate(const char* what) const {
        JsonFault fault{what, 1, 0};
        const std::size_t end = pos_ < text_.size() ? pos_ + 1 : text_.size();
        for (std::size_t i = 0; i < end; ++i) {
            if (text_[i] == '\n') {
                ++fault.line;
                fault.column = 0;
            } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++fault.column;
            }
        }
        return fault;
    }

    // Reads one scalar, or opens a container (its first value or key read).
    bool value() {
        skip_ws();
        if (at_end()) return failed("unexpected end of input");
        const char c = text_[pos_];
        // open() reads the container's first key or value as well, so run() always resumes just
        // after a complete value.
        if (c == '{' || c == '[') return open(c == '[');
        if (c == '"') return string();
        if (c == '-' || is_digit(c)) return number();
        // Only the first letter is checked here; literal() checks the rest, so "tru" ends with
        // "unexpected end of input" and "trve" with "expected value".
        if (c == 't') return literal("true");
        if (c == 'f') return literal("false");
        if (c == 'n') return literal("null");
        return failed("expected value");
    }

    bool open(bool array) {
        // Checked before the push: 128 open containers are allowed, and the 129th is refused.
        if (in_array_.size() == json_max_depth) return failed("nesting too deep");
        ++pos_;
        in_array_.push_back(array);
        skip_ws();
        // An empty container is closed at once, so "[]" and "{}" are complete values.
        if (!at_end() && text_[pos_] == (array ? ']' : '}')) {
            ++pos_;
            in_array_.pop_back();
            return true;
        }
        // An object's first member needs its key and colon before its value; an array's needs only
        // the value.
        return array ? value() : (key() && value());
    }

    // A member name and its colon.
    bool key() {
        skip_ws();
        if (at_end()) return failed("unexpected end of input");
        if (text_[pos_] != '"') return failed("key must be a string");
        if (!string()) return false;
        skip_ws();
        if (at_end()) return failed("unexpected end of input");
        if (text_[pos_] != ':') return failed("expected `:`");
        ++pos_;
        return true;
    }

    bool literal(std::string_view word) {
        for (const char expected : word) {
            if (at_end()) return failed("unexpected end of input");
            if (text_[pos_] != expected) return failed("expected value");
            ++pos_;
        }
        return true;
    }

    // Four hex digits after "\u"; pos_ is on the 'u'.
    std::optional<unsigned> unicode_escape() {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            ++pos_;
            const int digit = at_end() ? -1 : hex_digit(text_[pos_]);
            if (digit < 0) {
                (void)failed(at_end() ? "unexpected end of input" : "invalid unicode escape");
                return std::nullopt;
            }
            code = code * 16 + static_cast<unsigned>(digit);
        }
        ++pos_;
        return code;
    }

    // pos_ is on the opening quote; on success it ends just past the closing quote.
    bool string() {
        ++pos_;
        for (;;) {
            if (at_end()) return failed("unexpected end of input");
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            // Raw characters below 0x20 must be escaped inside a string.
            if (c < 0x20) return failed("control character in string");
            if (c == '\\') {
                if (!escape()) return false;
            } else if (c >= 0x80) {
                const std::size_t len = utf8_length(text_, pos_);
                if (len == 0) return failed("invalid UTF-8 in string");
                pos_ += len;
            } else {
                ++pos_;
            }
        }
    }

    bool escape() {
        ++pos_;
        if (at_end()) return failed("unexpected end of input");
        const char c = text_[pos_];
        if (c != 'u') {
            if (std::string_view("\"\\/bfnrt").find(c) == std::string_view::npos) return failed("invalid escape");
            ++pos_;
            return true;
        }
        const auto first = unicode_escape();
        if (!first) return false;
        // A low surrogate without a high one before it is lone.
        if (*first >= 0xDC00 && *first <= 0xDFFF) return failed("lone surrogate in string");
        if (*first < 0xD800 || *first > 0xDBFF) return true;
        if (text_.substr(pos_, 2) != "\\u") return failed("lone surrogate in string");
        // Steps over the backslash so that pos_ is on the 'u', as unicode_escape() expects.
        ++pos_;
        const auto second = unicode_escape();
        if (!second) return false;
        if (*second < 0xDC00 || *second > 0xDFFF) return failed("lone surrogate in string");
        return true;
    }

    // At least one digit is required; the run of digits is consumed greedily.
    bool digits() {
        if (at_end()) return failed("unexpected end of input");
        if (!is_digit(text_[pos_])) return failed("invalid number");
        while (!at_end() && is_digit(text_[pos_])) ++pos_;
        return true;
    }

    bool number() {
        const std::size_t start = pos_;
        if (text_[pos_] == '-') ++pos_;
        // A leading zero stands alone. In "01" the number ends after the '0', and run() then
        // reports the '1' as trailing characters.
        if (!at_end() && text_[pos_] == '0') {
            ++pos_;
        } else if (!digits()) {
            return false;
        }
        // Cleared by a fraction or exponent, after which the token is only range-checked as a
        // double.
        bool integral = true;
        if (!at_end() && text_[pos_] == '.') {
            ++pos_;
            integral = false;
            if (!digits()) return false;
        }
        if (!at_end() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            integral = false;
            if (!at_end() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!digits()) return false;
        }
        return in_range(text_.substr(start, pos_ - start), integral);
    }

    // The JSON library keeps integers beyond 64 bits as doubles and refuses
    // numbers that overflow a double; refuse them here as well.
    bool in_range(std::string_view token, bool integral) {
        // 18 characters of integer text (17 digits if negative) always fit in 64 bits, so the
        // conversion is skipped.
        if (integral && token.size() < 19) return true;
        const std::string copy(token);
        if (integral) {
            errno = 0;
            char* end = nullptr;
            // strtoll and strtoull set errno to ERANGE when the integer does not fit in 64 bits.
            if (copy[0] == '-') {
                (void)std::strtoll(copy.c_str(), &end, 10);
            } else {
                (void)std::strtoull(copy.c_str(), &end, 10);
            }
            if (errno == 0) return true;
        }
        // Non-integral numbers, and integers too wide for 64 bits, are accepted as long as a
        // double holds them. 99999999999999999999 passes, while 1e400 becomes infinity and is
        // refused.
        if (std::isinf(strtod_c_locale(copy))) {
            // Moves back to the token's first character so that the fault points at the start of
            // the number.
            pos_ -= token.size();
            return failed("number out of range");
        }
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<bool> in_array_;  // open containers, innermost last
    // Set by the most recent failure. Read only after a helper has returned false.
    std::optional<JsonFault> fault_;
};

}  // namespace

std::string JsonFault::message() const {
    return what + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// A new Checker for each call, so calls share no state.
std::optional<JsonFault> find_json_fault(std::string_view text) {
    return Checker(text).run();
}

Result<Json> read_json(std::string_view text) {
    // The checker's fault gives the message its line and column, which the library's parse cannot
    // supply.
    if (auto fault = find_json_fault(text)) return make_error(fault->message());
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // The checker accepts exactly what the library accepts; this is a guard.
    if (value.is_discarded()) return make_error("invalid JSON at line 1 column 1");
    return value;
}

}  // namespace keel
