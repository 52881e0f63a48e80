/*
 * Fills printf-style texts after checking their conversions against the arguments. checkedFormat()
 * works in two passes: the first parses each conversion with parseConversion() and records it as a
 * piece, the second copies the plain text and prints the pieces through appendInteger() or pad().
 * No output is built unless the whole format passes. formatLocalized() runs this on the current
 * language's text and, failing that, on the English one.
 */
#include "framework/i18n/TextFormat.h"

#include "engine/base/Log.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/StringLookup.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace tessera {

namespace {

// A position is read as a single digit, so this cannot go above 9.
constexpr int kMaxPosition = 9;
// Limits a width or precision to 999, which bounds the padding and keeps readNumber() far from int
// overflow.
constexpr int kMaxDigits = 3;

struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    // -1 when absent; 0 is a real precision, as in "%.0d".
    int precision = -1;
    char conversion = 0;
    int position = 0; // 1-based; 0 when sequential
};

// Independent of the locale and defined for UTF-8 bytes that are negative as char, unlike
// std::isdigit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads at most kMaxDigits digits at `i`; false when there are more.
bool readNumber(std::string_view format, size_t& i, int& value) {
    // Set even when no digit follows, so "%.d" means precision 0, as in printf.
    value = 0;
    int digits = 0;
    while (i < format.size() && isDigit(format[i])) {
        if (++digits > kMaxDigits) {
            return false;
        }
        value = value * 10 + (format[i] - '0');
        ++i;
    }
    return true;
}

// Parses the conversion after the '%' at `i`; leaves `i` on its last character.
bool parseConversion(std::string_view format, size_t& i, Conversion& conv) {
    ++i;
    // Looks ahead for the '$' so that a width is not taken for a position. In "%12$d" the '1' is
    // followed by '2', so 12 is read as a width and the '$' is then refused as a conversion.
    if (i + 1 < format.size() && format[i] >= '1' && format[i] <= '0' + kMaxPosition && format[i + 1] == '$') {
        conv.position = format[i] - '0';
        i += 2;
    }
    // A leading 0 is a flag, so "%05d" gives the zero flag and width 5. A space is a flag too:
    // "100% sure" contains the conversion "% s", so a literal percent sign must be written "%%".
    for (; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '-') {
            conv.left = true;
        } else if (c == '+') {
            conv.plus = true;
        } else if (c == ' ') {
            conv.space = true;
        } else if (c == '0') {
            conv.zero = true;
        } else if (c == '#') {
            conv.alternate = true;
        } else {
            break;
        }
    }
    if (!readNumber(format, i, conv.width)) {
        return false;
    }
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (!readNumber(format, i, conv.precision)) {
            return false;
        }
    }
    // The text ended inside a conversion, as in "100%".
    if (i >= format.size()) {
        return false;
    }
    conv.conversion = format[i];
    // Length modifiers, '*' and floating-point conversions land in the default case, so "%ld" and
    // "%.2f" are refused.
    switch (conv.conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
        return true;
    case 's':
        return conv.precision < 0;
    default:
        return false;
    }
}

std::string digitsOf(uint64_t value, unsigned base, bool upper) {
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        out.insert(out.begin(), symbols[value % base]);
        value /= base;
    } while (value != 0);
    return out;
}

// `zeroAt` is the index where zeros go, behind a sign or "0x"; npos means spaces only. For -42 in
// "%05d" the body "-42" is 2 short and gets the zeros at index 1: "-0042". The left flag beats the
// zero flag, and the width counts bytes, not characters.
void pad(std::string& out, std::string body, const Conversion& conv, size_t zeroAt) {
    const size_t width = static_cast<size_t>(conv.width);
    if (body.size() < width) {
        const size_t missing = width - body.size();
        if (conv.left) {
            body.append(missing, ' ');
        } else if (conv.zero && zeroAt != std::string::npos) {
            body.insert(zeroAt, missing, '0');
        } else {
            body.insert(0, missing, ' ');
        }
    }
    out += body;
}

void appendInteger(std::string& out, long long value, const Conversion& conv) {
    std::string prefix;
    uint64_t magnitude = 0;
    unsigned base = 10;
    if (conv.conversion == 'd' || conv.conversion == 'i') {
        // The magnitude of the lowest value does not fit in a long long.
        magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        prefix = value < 0 ? "-" : conv.plus ? "+" : conv.space ? " " : "";
    } else {
        // Keeps the low 32 bits: -1 prints as 4294967295 with u and as ffffffff with x.
        magnitude = static_cast<uint32_t>(value);
        if (conv.conversion != 'u') {
            base = 16;
            // As printf, zero gets no "0x".
            if (conv.alternate && magnitude != 0) {
                prefix = conv.conversion == 'X' ? "0X" : "0x";
            }
        }
    }
    // As printf, "%.0d" prints no digit for 0, while "%.3d" turns 7 into "007" in the step below.
    std::string digits =
        conv.precision == 0 && magnitude == 0 ? std::string() : digitsOf(magnitude, base, conv.conversion == 'X');
    if (conv.precision > 0 && digits.size() < static_cast<size_t>(conv.precision)) {
        digits.insert(0, static_cast<size_t>(conv.precision) - digits.size(), '0');
    }
    // As printf: a precision turns the zero flag off.
    const size_t zeroAt = conv.precision >= 0 ? std::string::npos : prefix.size();
    pad(out, prefix + digits, conv, zeroAt);
}

} // namespace

std::optional<std::string> checkedFormat(std::string_view format, std::initializer_list<FormatArg> args,
                                         int* conversions) {
    // Reset first, so that each early return reports 0.
    if (conversions != nullptr) {
        *conversions = 0;
    }
    // Read the whole format before any argument, so that a refused one reads nothing.
    struct Piece {
        size_t start; // the '%'
        size_t end;   // one past the conversion
        Conversion conv;
    };
    std::vector<Piece> pieces;
    bool positional = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        const size_t start = i;
        Conversion conv;
        if (!parseConversion(format, i, conv)) {
            return std::nullopt;
        }
        // The first conversion settles the numbering style; a mix such as "%d %2$d" is refused.
        if (pieces.empty()) {
            positional = conv.position != 0;
        } else if (positional != (conv.position != 0)) {
            return std::nullopt;
        }
        // Sequential conversions get their 1-based place, so both styles share the checks below.
        // This place may exceed kMaxPosition.
        if (!positional) {
            conv.position = static_cast<int>(pieces.size()) + 1;
        }
        if (static_cast<size_t>(conv.position) > args.size()) {
            return std::nullopt;
        }
        // The position is at least 1 and at most args.size() here, so the index is in range.
        const FormatArg& arg = args.begin()[conv.position - 1];
        const auto wanted = conv.conversion == 's' ? FormatArg::Kind::Text : FormatArg::Kind::Integer;
        if (arg.kind() != wanted) {
            return std::nullopt;
        }
        // parseConversion() left `i` on the conversion letter, so the piece ends one past it.
        pieces.push_back({start, i + 1, conv});
    }

    std::string out;
    out.reserve(format.size() + 16);
    size_t copied = 0;
    const auto copyPlain = [&](size_t until) {
        // After the first pass, a '%' outside the pieces is the start of a "%%" pair, so one is
        // kept and one skipped. "50%% of %d" with 8 has its piece at 8 to 10; the plain part gives
        // "50% of " and the result is "50% of 8".
        for (size_t i = copied; i < until; ++i) {
            out.push_back(format[i]);
            if (format[i] == '%') {
                ++i; // "%%"
            }
        }
    };
    for (const Piece& piece : pieces) {
        copyPlain(piece.start);
        const FormatArg& arg = args.begin()[piece.conv.position - 1];
        if (piece.conv.conversion == 's') {
            pad(out, std::string(arg.text()), piece.conv, std::string::npos);
        } else {
            appendInteger(out, arg.integer(), piece.conv);
        }
        copied = piece.end;
    }
    copyPlain(format.size());
    if (conversions != nullptr) {
        *conversions = static_cast<int>(pieces.size());
    }
    return out;
}

std::string formatLocalized(const std::string& key, std::initializer_list<FormatArg> args) {
    const auto refused = [&key](const std::string& language) {
        static std::set<std::pair<std::string, std::string>> logged;
        if (logged.emplace(key, language).second) {
            engine::logAt(engine::LogLevel::Error, "formatLocalized: the %s text of \"%s\" is not a valid format",
                          language.c_str(), key.c_str());
        }
    };
    // Also null when English is in effect, so the English text is not tried and logged twice.
    if (const std::string* text = detail::currentLanguageText(key)) {
        if (auto filled = checkedFormat(*text, args)) {
            return std::move(*filled);
        }
        refused(getLanguageCode());
    }
    // For a key in no table this formats the key itself: "score" comes back unchanged, since
    // unused arguments are allowed.
    if (auto filled = checkedFormat(detail::englishText(key), args)) {
        return std::move(*filled);
    }
    refused("en");
    return {};
}

} // namespace tessera
