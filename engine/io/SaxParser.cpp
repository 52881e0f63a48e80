/*
 * Runs XML through expat and reports it to a SaxDelegator in two passes. In the first, expat's
 * callbacks only record tags, attributes and text in a Recorder. Once the last byte has parsed
 * without error, the second pass walks the recorded events in document order and calls the
 * delegator.
 */
#include "engine/io/SaxParser.h"

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <expat.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace {

// The events of one parse, kept in one string pool so that a large document costs few allocations.
struct Recorder {
    enum class Kind : uint8_t { Start, End, Text };
    struct Event {
        Kind kind;
        uint32_t count; // attribute strings for Start
        size_t offset;  // first string in `pool` offsets
    };
    std::vector<Event> events;
    // Positions rather than pointers, because `text` may move in memory as it grows.
    std::vector<std::pair<size_t, size_t>> strings; // offset, length into `text`
    std::string text;
    std::string pendingText;

    size_t addString(const char* s, size_t length) {
        strings.emplace_back(text.size(), length);
        text.append(s, length);
        // The NUL lets names and attributes be passed on as C strings; the stored length leaves it
        // out.
        text.push_back('\0');
        return strings.size() - 1;
    }

    // Runs before a tag is recorded, so text keeps its place between tags. The joined run is
    // tested as a whole, so blanks around other characters are kept.
    void flushText() {
        if (pendingText.empty()) {
            return;
        }
        if (pendingText.find_first_not_of(" \t\r\n") != std::string::npos) {
            size_t at = addString(pendingText.data(), pendingText.size());
            events.push_back({Kind::Text, 0, at});
        }
        pendingText.clear();
    }
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts) {
    auto* r = static_cast<Recorder*>(user);
    r->flushText();
    // The name goes first and its attributes follow directly: <a x="1"> stores "a", "x", "1" with
    // a count of 2. The replay finds attributes by that order.
    size_t first = r->addString(name, std::char_traits<char>::length(name));
    uint32_t count = 0;
    for (const XML_Char** a = atts; *a != nullptr; ++a, ++count) {
        r->addString(*a, std::char_traits<char>::length(*a));
    }
    r->events.push_back({Recorder::Kind::Start, count, first});
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
    auto* r = static_cast<Recorder*>(user);
    r->flushText();
    r->events.push_back({Recorder::Kind::End, 0, r->addString(name, std::char_traits<char>::length(name))});
}

void XMLCALL onText(void* user, const XML_Char* s, int length) {
    // Expat may deliver one run in several pieces, for example around entities and line breaks, so
    // they are collected until the next tag.
    static_cast<Recorder*>(user)->pendingText.append(s, static_cast<size_t>(length));
}

} // namespace

bool SaxParser::parse(const char* xmlData, size_t length) {
    ENGINE_CHECK_RETURN(m_delegator != nullptr, false, "SaxParser: call setDelegator before parse");
    if (xmlData == nullptr || length == 0) {
        return false;
    }
    Recorder rec;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) {
        return false;
    }
    XML_SetUserData(parser, &rec);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);

    bool ok = true;
    const char* at = xmlData;
    size_t left = length;
    do {
        // XML_Parse takes an int length, so longer input goes in pieces of at most INT_MAX bytes.
        // Only the last is marked final, which is when expat reports elements left open.
        int chunk = left > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(left);
        left -= static_cast<size_t>(chunk);
        if (XML_Parse(parser, at, chunk, left == 0 ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        at += chunk;
    } while (left > 0);
    if (!ok) {
        // The error code and position live in the parser, so they are read before it is freed.
        logAt(LogLevel::Warning, "SaxParser: %s at line %lu, column %lu", XML_ErrorString(XML_GetErrorCode(parser)),
              static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
              static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser)));
        XML_ParserFree(parser);
        return false;
    }
    XML_ParserFree(parser);

    std::vector<const char*> atts;
    // The pool no longer grows, so these pointers hold for the whole replay.
    auto str = [&](size_t i) { return rec.text.data() + rec.strings[i].first; };
    for (const Recorder::Event& e : rec.events) {
        switch (e.kind) {
        case Recorder::Kind::Start:
            atts.clear();
            for (uint32_t i = 0; i < e.count; ++i) {
                atts.push_back(str(e.offset + 1 + i));
            }
            atts.push_back(nullptr);
            m_delegator->startElement(str(e.offset), atts.data());
            break;
        case Recorder::Kind::End:
            m_delegator->endElement(str(e.offset));
            break;
        case Recorder::Kind::Text:
            m_delegator->textHandler(str(e.offset), rec.strings[e.offset].second);
            break;
        }
    }
    return true;
}

bool SaxParser::parse(const std::string& filename) {
    Data data = FileUtils::shared().getDataFromFile(filename);
    return parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

} // namespace engine
