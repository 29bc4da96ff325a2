#include "TextField.h"

namespace eng {

namespace {
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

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
    for (size_t i = 0; i < utf8.size();) {
        size_t len = 1;
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (maxChars_ > 0 && codePoints(next) >= static_cast<size_t>(maxChars_)) break;
        next += utf8.substr(i, len);
        i += len;
    }
    if (next == text_) return;
    setText(next);
    Event e{EventType::Change, this};
    dispatch(e);
}

void TextField::backspace() {
    if (!editable_ || text_.empty()) return;
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    setText(text_.substr(0, i));
    Event e{EventType::Change, this};
    dispatch(e);
}

}  // namespace eng
