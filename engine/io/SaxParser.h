#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Receives the events of one parse. Called only from inside SaxParser::parse, on the caller's thread.
class SaxDelegator {
public:
    virtual ~SaxDelegator() = default;
    /// `atts` alternates names and values and ends with a null entry; both stay valid during the call.
    virtual void startElement(const char* name, const char** atts) = 0;
    virtual void endElement(const char* name) = 0;
    /// One whole run of character data (entities decoded, pieces joined), not NUL-terminated.
    /// Runs of only whitespace between tags are not reported.
    virtual void textHandler(const char* text, size_t length) = 0;
};

/// SAX parsing of UTF-8 XML. All or nothing: the events are reported only after the whole document
/// parsed; on any syntax error no event is reported at all and parse() returns false (logging why).
/// External entities are never loaded; expat bounds the expansion of internal ones.
class SaxParser {
public:
    SaxParser() = default;
    SaxParser(const SaxParser&) = delete;
    SaxParser& operator=(const SaxParser&) = delete;

    /// The delegate is borrowed; it must outlive the parse calls.
    void setDelegator(SaxDelegator* delegator) { m_delegator = delegator; }

    /// Parses `length` bytes from `xmlData`.
    [[nodiscard]] bool parse(const char* xmlData, size_t length);
    /// Parses the whole file, resolved through FileUtils; a missing or empty file fails.
    [[nodiscard]] bool parse(const std::string& filename);

private:
    SaxDelegator* m_delegator = nullptr;
};

} // namespace engine
