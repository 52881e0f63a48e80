#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Printf-style texts from the string tables are data: a translation may ask for arguments that are not there
// or of another kind. They are filled here, by our own reader, never handed to printf.

namespace tessera {

/// An integer (64-bit) or a text, for checkedFormat. A text argument borrows its characters for the call.
class FormatArg {
public:
    enum class Kind { Integer, Text };

    FormatArg(int value) : m_kind(Kind::Integer), m_integer(value) {}
    FormatArg(long long value) : m_kind(Kind::Integer), m_integer(value) {}
    FormatArg(const char* text) : m_kind(Kind::Text), m_text(text != nullptr ? text : "") {}
    FormatArg(std::string_view text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] long long integer() const { return m_integer; }
    [[nodiscard]] std::string_view text() const { return m_text; }

private:
    Kind m_kind;
    long long m_integer = 0;
    std::string_view m_text;
};

/// `format` filled with `args`, never through printf. Accepts plain text, "%%" and the conversions d, i, u, x,
/// X (an integer) and s (a text), all sequential or all positional ("%2$d", positions 1 to 9), with the flags
/// "-+ 0#", a width of at most three digits and, for integers, a precision of at most three digits; u, x and X
/// print the value's 32-bit unsigned form. Anything else, or an argument missing or of the other kind, gives
/// nullopt. `conversions`, when given, receives the number of conversions filled (0 when refused). Arguments
/// that no conversion uses are allowed.
[[nodiscard]] std::optional<std::string> checkedFormat(std::string_view format, std::initializer_list<FormatArg> args,
                                                       int* conversions = nullptr);

/// L_STR(key) filled by checkedFormat. A text that is refused falls back to the English table's text of the
/// key, and when that is refused too gives an empty text; each refusal is logged once per key and language,
/// naming the key only.
[[nodiscard]] std::string formatLocalized(const std::string& key, std::initializer_list<FormatArg> args);

} // namespace tessera
