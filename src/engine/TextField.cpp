/*
 * Edits a field's text. Typing and backspace both end in setText(), which marks the content as
 * changed; only they raise Change, so text set by code stays silent.
 */
#include "TextField.h"

#include "Utf8.h"

namespace eng {

TextField::TextField(const TextData& data)
    : style_(data.style), text_(data.text), editable_(data.editable), maxChars_(data.maxChars) {}

void TextField::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    bumpContent();
}

void TextField::insertText(const std::string& utf8) {
    if (!editable_ || utf8.empty()) return;
    std::string next = text_;
    for (auto& ch : utf8::characters(utf8)) {
        // Typed control characters (tabs, line ends, escapes) never reach the text.
        if (utf8::isControl(ch)) continue;
        // The limit counts characters, not bytes, and 0 means none. Input beyond it is dropped.
        if (maxChars_ > 0 && utf8::length(next) >= static_cast<size_t>(maxChars_)) break;
        next += ch;
    }
    if (next == text_) return;
    setText(next);
    Event e{EventType::Change, this};
    dispatch(e);
}

void TextField::backspace() {
    if (!editable_ || text_.empty()) return;
    // Steps back over UTF-8 continuation bytes to remove a whole character: for C3 A9, A9 is
    // skipped and the cut falls at C3.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    setText(text_.substr(0, i));
    Event e{EventType::Change, this};
    dispatch(e);
}

}  // namespace eng
