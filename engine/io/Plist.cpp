/*
 * Builds a tree of PlistValue from an XML property list and supplies the lenient reads on it.
 * SaxParser replays the elements of a well-formed document to a Builder, which keeps a stack of
 * the containers still open and attaches each finished value to the innermost one, or makes it the
 * root. The first problem found is stored as the builder's error and turns the remaining events
 * into no-ops, so a caller gets the whole tree or a null value.
 */
#include "engine/io/Plist.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SaxParser.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// Allocated once and never freed, so references handed out by operator[] stay valid even while
// other statics are destroyed at exit.
const PlistValue& nullValue() {
    static const auto* v = new PlistValue();
    return *v;
}

// Text only has to begin with a number, so "12px" gives 12. Text without a leading number or
// outside the range of double is refused.
bool parseNumber(const std::string& text, double& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod leaves errno alone on success, so an old ERANGE would look like a failure here.
    errno = 0;
    out = std::strtod(begin, &end);
    return end != begin && errno != ERANGE;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

bool decodeBase64(const std::string& text, Data& out) {
    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        }
        if (c == '=') {
            padding = true;
            continue;
        }
        int d = base64Digit(c);
        if (d < 0 || padding) {
            return false;
        }
        // Each digit adds six bits, and a byte leaves once eight are waiting. "TW" is 19 then 22,
        // so acc is 1238 with 12 bits; shifting right by 4 gives 77, the letter M, and 4 bits wait
        // for the next digit. Bits already used are cut off by the cast to uint8_t.
        acc = (acc << 6) | static_cast<uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    // Bits still waiting here are only fill: "TQ==" yields one byte and drops four bits.
    out = Data(bytes.data(), bytes.size());
    return true;
}

// "2011-02-03T04:05:06Z"
bool parseDate(const std::string& text, std::time_t& out) {
    std::tm tm{};
    const char* end = ::strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    if (end == nullptr || *end != '\0') {
        return false;
    }
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone.
    out = ::timegm(&tm);
    return true;
}

class Builder : public SaxDelegator {
public:
    std::unique_ptr<PlistValue> root;
    std::string error;

    void startElement(const char* name, const char** /*atts*/) override {
        m_text.clear();
        if (!error.empty()) {
            return;
        }
        std::string tag(name);
        ++m_depth;
        if (m_depth == 1) {
            if (tag != "plist") {
                error = "root element is <" + tag + ">, not <plist>";
            }
            return;
        }
        if (tag == "dict") {
            // takeKey() runs before the push, while the parent is still on top. The entry holds on
            // to that key because m_key is reused for the keys inside the new container.
            m_open.push_back({PlistValue(PlistValue::Dict{}), takeKey()});
        } else if (tag == "array") {
            m_open.push_back({PlistValue(PlistValue::Array{}), takeKey()});
        }
    }

    void endElement(const char* name) override {
        --m_depth;
        if (!error.empty()) {
            return;
        }
        std::string tag(name);
        std::string text = std::move(m_text);
        m_text.clear();
        if (tag == "plist") {
            return;
        }
        if (tag == "key") {
            // A key must sit directly in a dictionary, and a second key before a value is an
            // error.
            if (m_open.empty() || m_open.back().value.getType() != PlistValue::Type::Dict || m_haveKey) {
                error = "misplaced <key>";
                return;
            }
            m_key = std::move(text);
            m_haveKey = true;
            return;
        }
        if (tag == "dict" || tag == "array") {
            Open done = std::move(m_open.back());
            m_open.pop_back();
            place(std::move(done.value), std::move(done.key));
            return;
        }
        PlistValue value;
        if (tag == "string") {
            value = PlistValue(std::move(text));
        } else if (tag == "integer") {
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(text.c_str(), &end, 10);
            // For empty text strtoll consumes nothing and still stops on the NUL, hence the
            // separate test. Unlike <real>, trailing characters fail, so "12px" is an error.
            if (text.empty() || *end != '\0' || errno == ERANGE) {
                error = "bad <integer> '" + text + "'";
                return;
            }
            value = PlistValue(static_cast<int64_t>(v));
        } else if (tag == "real") {
            double v = 0;
            if (!parseNumber(text, v)) {
                error = "bad <real> '" + text + "'";
                return;
            }
            value = PlistValue(v);
        } else if (tag == "true" || tag == "false") {
            value = PlistValue(tag == "true");
        } else if (tag == "data") {
            Data bytes;
            if (!decodeBase64(text, bytes)) {
                error = "bad <data>";
                return;
            }
            value = PlistValue(std::move(bytes));
        } else if (tag == "date") {
            std::time_t t = 0;
            if (!parseDate(text, t)) {
                error = "bad <date> '" + text + "'";
                return;
            }
            value = PlistValue(PlistValue::Date{t});
        } else {
            error = "unknown element <" + tag + ">";
            return;
        }
        // takeKey() runs first; if it finds a dictionary value without a key it sets the error,
        // and place() then discards the value.
        place(std::move(value), takeKey());
    }

    void textHandler(const char* text, size_t length) override { m_text.assign(text, length); }

private:
    struct Open {
        PlistValue value;
        std::string key;
    };

    // Inside an array or at the top level the result is an empty string, which place() ignores.
    std::string takeKey() {
        if (m_open.empty() || m_open.back().value.getType() != PlistValue::Type::Dict) {
            return {};
        }
        if (!m_haveKey) {
            error = "dictionary value without a <key>";
        }
        m_haveKey = false;
        return std::move(m_key);
    }

    void place(PlistValue value, std::string key) {
        if (!error.empty()) {
            return;
        }
        if (m_open.empty()) {
            if (root != nullptr) {
                error = "more than one top-level value";
                return;
            }
            root = std::make_unique<PlistValue>(std::move(value));
            return;
        }
        PlistValue& parent = m_open.back().value;
        if (PlistValue::Dict* dict = parent.getIfDict()) {
            // When a key is repeated, the last value wins.
            dict->insert_or_assign(std::move(key), std::move(value));
        } else if (PlistValue::Array* array = parent.getIfArray()) {
            array->push_back(std::move(value));
        }
    }

    std::vector<Open> m_open;
    std::string m_key;
    bool m_haveKey = false;
    std::string m_text;
    int m_depth = 0;
};

} // namespace

int64_t PlistValue::asInteger() const {
    switch (getType()) {
    case Type::Integer:
        return std::get<int64_t>(m_value);
    case Type::Real:
        return static_cast<int64_t>(std::get<double>(m_value));
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case Type::String: {
        double v = 0;
        return parseNumber(std::get<std::string>(m_value), v) ? static_cast<int64_t>(v) : 0;
    }
    default:
        return 0;
    }
}

double PlistValue::asReal() const {
    switch (getType()) {
    case Type::Real:
        return std::get<double>(m_value);
    case Type::Integer:
        return static_cast<double>(std::get<int64_t>(m_value));
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    case Type::String: {
        double v = 0;
        return parseNumber(std::get<std::string>(m_value), v) ? v : 0.0;
    }
    default:
        return 0.0;
    }
}

bool PlistValue::asBool() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(m_value);
    case Type::Integer:
        return std::get<int64_t>(m_value) != 0;
    case Type::Real:
        return std::get<double>(m_value) != 0.0;
    case Type::String: {
        const std::string& s = std::get<std::string>(m_value);
        // Other words are tried as numbers, so "2" is true, while "0.0" and "yes" are false
        // because asReal() gives 0.
        return s == "true" || s == "YES" || (!s.empty() && s != "0" && s != "false" && s != "NO" && asReal() != 0.0);
    }
    default:
        return false;
    }
}

std::string PlistValue::asString() const {
    switch (getType()) {
    case Type::String:
        return std::get<std::string>(m_value);
    case Type::Integer:
        return std::to_string(std::get<int64_t>(m_value));
    case Type::Real: {
        char buffer[32];
        // Seventeen significant digits read back as the same double, at the price of 0.1 printing
        // as 0.10000000000000001.
        std::snprintf(buffer, sizeof buffer, "%.17g", std::get<double>(m_value));
        return buffer;
    }
    case Type::Boolean:
        return std::get<bool>(m_value) ? "true" : "false";
    default:
        return {};
    }
}

// The reference points into this value or to a shared empty dictionary, so callers can iterate
// without a type check but must not hold it longer than the value lives.
const PlistValue::Dict& PlistValue::asDict() const {
    static const auto* empty = new Dict();
    const Dict* d = std::get_if<Dict>(&m_value);
    return d != nullptr ? *d : *empty;
}

const PlistValue::Array& PlistValue::asArray() const {
    static const auto* empty = new Array();
    const Array* a = std::get_if<Array>(&m_value);
    return a != nullptr ? *a : *empty;
}

const engine::Data& PlistValue::asData() const {
    static const auto* empty = new engine::Data();
    const engine::Data* d = std::get_if<engine::Data>(&m_value);
    return d != nullptr ? *d : *empty;
}

PlistValue::Date PlistValue::asDate() const {
    const Date* d = std::get_if<Date>(&m_value);
    return d != nullptr ? *d : Date{};
}

// A miss gives the shared null value, whose own lookups miss too, so root["a"]["b"] needs no check
// between the steps.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    const Dict& d = asDict();
    auto it = d.find(key);
    return it == d.end() ? nullValue() : it->second;
}

bool PlistValue::has(const std::string& key) const { return asDict().count(key) > 0; }

PlistValue readPlistData(const char* xml, size_t length) {
    Builder builder;
    SaxParser parser;
    parser.setDelegator(&builder);
    if (!parser.parse(xml, length)) {
        logLine(LogLevel::Warning, "Plist: not a well-formed document");
        return {};
    }
    // A well-formed document can still end here, either through the builder's error or because,
    // like <plist/>, it holds no value.
    if (!builder.error.empty() || builder.root == nullptr) {
        logAt(LogLevel::Warning, "Plist: %s", builder.error.empty() ? "no value" : builder.error.c_str());
        return {};
    }
    return std::move(*builder.root);
}

PlistValue readPlistFile(const std::string& filename) {
    Data bytes = FileUtils::shared().getDataFromFile(filename);
    if (bytes.isNull()) {
        logAt(LogLevel::Warning, "Plist: cannot read '%s'", filename.c_str());
        return {};
    }
    return readPlistData(reinterpret_cast<const char*>(bytes.getBytes()), bytes.getSize());
}

} // namespace engine
